// The scripted board that teaches the first steps of a sub-level: the level
// board's kitchen, heroine, customers and money without closing time, goal,
// HUD or results.  A script places customers, shows framed hints and
// blinking arrows, and waits for a click in a rectangle, on a customer, or
// for a time; the player's clicks count only where the script waits for
// them.  The first payment collected ends the tutorial: the board fades out
// and hands back to the game shell (GameHost::OnTutorialDone).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/board/PlayBoard.h"

class GameHost;

namespace Zuvi {
class ButtonWidget;
class Graphics;
class Image;
class WidgetManager;
struct XMLItem;
}  // namespace Zuvi

enum class TutorialEventType {
  AddCustomer = 0,           // a customer of type id enters with text as its order
  Timer = 1,                 // waits value seconds
  DrawRectText = 2,          // a framed hint text in (x, y, w, h), hint id id
  DrawArrow = 3,             // a blinking arrow at (x, y) turned by value radians
  WaitForClick = 4,          // waits for a click in (x, y, w, h)
  RemoveRectText = 5,        // fades out the hint text of hint id id
  RemoveArrow = 6,           // fades out the arrow of hint id id
  WaitForCustomerClick = 7,  // waits for a click on the customer of type id
};

// One step of a script.
struct TutorialEvent {
  int32_t x = 0, y = 0, w = 0, h = 0;
  float value = 0.0f;
  int32_t id = 0;
  std::string text;
  TutorialEventType type = TutorialEventType::Timer;
};

class TutorialBoard;

// A hint on the screen: a framed text or an arrow, fading in and out.
struct TutorialHint {
  enum Kind { Text = 0, Arrow = 1 };
  enum State { FadingIn = 0, Shown = 1, FadingOut = 2, Gone = 3 };

  // Draws the hint; with the fade its picture and text take the fade's alpha.
  // A text is word-wrapped in FONT_DIALOG16 inside the frame.
  void Draw(Zuvi::Graphics* g, TutorialBoard* board, bool useFade) const;

  float fadeTime = 0.5f;
  float shown = 0.0f;  // seconds of the fade reached, 0 to fadeTime
  Zuvi::Image* image = nullptr;
  int32_t x = 0, y = 0, w = 0, h = 0;
  float angle = 0.0f;  // arrows only, radians
  std::string text;
  int32_t id = 0;
  int kind = Text;
  int state = FadingIn;
};

class TutorialBoard : public PlayBoard {
 public:
  // The board in its opening state: the script waits for the opening fade;
  // it becomes TutorialBoard::current.
  explicit TutorialBoard(GameHost* app);
  ~TutorialBoard() override;

  // The script file the tutorial list gives to the index: the last Level
  // whose id is the index; "" when none does or the list cannot be read.
  static std::string FindScript(GameHost* app, const std::string& listFile, int index);
  // Reads the index's script into script and music.  False (logged) when
  // the list names none, the script cannot be read or is not a Sequence, or
  // it adds no customer (a tutorial that could never end): script is then
  // left empty.
  bool LoadScript(const std::string& listFile, int index);
  // One Event element: an absent attribute keeps its default; no type (or
  // an empty one) is a bare Timer, an unknown word a Timer with the other
  // attributes read.
  static TutorialEvent ReadEvent(const Zuvi::XMLItem& item);

  // --- widget and listener operations -------------------------------------------------
  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  void Update() override;
  void Draw(Zuvi::Graphics* g) override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int clickCode) override;
  void MouseUp(int x, int y, int clickCode) override;
  // The hidden "PAUSE" button: the tutorial offers no pause, so nothing.
  void ButtonClicked(int id) override;

  // --- clicks and errands (TutorialBoardClicks.cpp) ------------------------------------
  // The level board's choice of errand, except that a carried cake is not
  // stacked onto a display slot, customer errands walk to node 11, and a
  // gnome's machine is no walk target.
  void HandleClick(int x, int y) override;
  // The heroine's arrival callback: carries out her errand on
  // TutorialBoard::current.
  static void OnAvatarArrived(AvatarErrand errand);
  // The kitchen's layer callback: the heroine of TutorialBoard::current.
  static void DrawAvatarLayer(int layer, Zuvi::Graphics* g);

  // The latest tutorial board constructed; cleared by its destructor.
  static TutorialBoard* current;

  std::unique_ptr<Zuvi::ButtonWidget> pauseButton;
  std::string music;
  std::vector<TutorialEvent> script;  // the next event is at the end
  std::vector<std::unique_ptr<TutorialHint>> hints;
  bool advance = false;
  float waitTime = 0.0f;
  // A Timer is running: it goes on once waitTime has run down to 0 or below.
  bool timerRunning = false;
  int32_t waitX = 0, waitY = 0, waitW = 0, waitH = 0;
  int waitCustomer = -1;
  Zuvi::Image* hintImage = nullptr;
  Zuvi::Image* arrowImage = nullptr;
  int blinkAlpha = 255;
  float blinkTimer = 0.0f;
  float blinkPeriod = 0.03f;
  bool blinkRising = false;
  bool paid = false;
  // The hand-back has been made.
  bool handedBack = false;

 private:
  void StepHints();
  void StepBlink();
  void RunEvent(const TutorialEvent& event);
  bool InWaitRect(int x, int y) const;
  void ClearWaitRect();
  void CarryOut(const AvatarErrand& errand);
};

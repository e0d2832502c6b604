// The main menu: the screen after the title and whenever the game comes back
// from play or the high scores.
//
// It draws a fixed, animated backdrop (the shop wall, two suns turning in
// opposite directions, Posy with eyes that look about and blink, a
// translucent frame with the current player's name, a tooltip area) and, on
// the left, a column of rows that changes with the page.  Every page is one
// Layer of "MainMenu/definition.xml": its rows (buttons, sliders, check
// boxes), the four images that frame the column, decorative animations and
// its tooltip.  Every page but the players page also carries the user button
// at the lower right, which opens the players page.
//
// Pages: 0 main, 1 play, 6 quit, 13 options, 999 players.  A page's widgets
// are taken down inside their own notifications, so they are deleted at the
// end of the next update, never at once.  The command the menu hands to the
// game shell is `result` (5 none yet, 0 play on after a loaded slot, 3 the
// high scores, 4 a new career); once it is set the menu fades out, leaves the
// widget tree, schedules its own deletion and hands the command back.
//
// The page layout and drawing are in MainMenuScreen.cpp, the commands of
// the pages in MainMenuPages.cpp, the players page in MainMenuPlayers.cpp.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/graphics/Rect.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/SliderListener.h"
#include "game/common/GameTimer.h"
#include "game/dialogs/PlayersMenu.h"
#include "game/screens/GameScreen.h"

namespace Zuvi {
class ButtonWidget;
class Checkbox;
class EditWidget;
class Graphics;
class Image;
class Slider;
class Widget;
class WidgetManager;
}  // namespace Zuvi

struct MenuButtonEntry {
  int id = 0;
  std::string text;
  std::string deleteText;  // kept, not shown
  std::string tip;
  bool edit = false;  // a name slot of the players page
};

struct MenuControlEntry {
  int id = 0;
  std::string text;  // kept, not shown
};

struct MenuAnimation {
  int id = 0;
  Zuvi::Image* image = nullptr;
  int x = 0, y = 0;  // relative to the column's top-left corner
  float frameTime = 0.0f;
  float elapsed = 0.0f;
  int frame = 0;
};

// One page of the definition file.
struct MenuLayer {
  Zuvi::Image* normalImage = nullptr;
  Zuvi::Image* overImage = nullptr;
  Zuvi::Image* disabledImage = nullptr;
  // 0 the column's header, 1 odd rows (and every row's height), 2 even rows,
  // 3 the footer.
  std::array<Zuvi::Image*, 4> frameImages{};
  int id = 0;
  int count = 0;
  std::string tip;
  std::vector<MenuButtonEntry> buttons;
  std::vector<MenuControlEntry> sliders;
  std::vector<MenuControlEntry> checks;
  std::vector<MenuAnimation> animations;
};

class MainMenuScreen : public GameScreen,
                       public Zuvi::ButtonListener,
                       public Zuvi::EditListener,
                       public Zuvi::SliderListener,
                       public Zuvi::CheckboxListener,
                       public PlayersMenu {
 public:
  enum Result { kPlayOn = 0, kHighScores = 3, kNewCareer = 4, kNoCommand = 5 };
  enum Page { kMainPage = 0, kPlayPage = 1, kQuitPage = 6, kOptionsPage = 13, kPlayersPage = 999 };
  static constexpr int kUserButtonId = 1000;
  static constexpr int kSlotCount = 6;
  static constexpr int kConfirmRowId = 6;
  static constexpr int kDeleteIdOffset = 2000;

  // A row of the players page.  Its label stays the player's whole name (the
  // page knows its players by it); once the row has a "Delete" at its right
  // end, the name is drawn centred in the room left of it (nameLeft to
  // nameRight, from the row's left edge), cut short with dots when it is too
  // long for that room.
  class PlayerRow : public Zuvi::ButtonWidget {
   public:
    using ButtonWidget::ButtonWidget;
    int nameLeft = 0;
    int nameRight = 0;  // 0: the name is centred on the whole row
    // The name as drawn; `left` gets its left edge in the row.
    std::string ShownName(int* left = nullptr) const;
    void Draw(Zuvi::Graphics* g) override;
  };
  static constexpr int kMaxNameChars = 12;
  static constexpr int kMusicSlider = 0, kSoundSlider = 1, kFullScreenBox = 2;
  static constexpr const char* kEmptySlot = "...";
  static constexpr const char* kDefinitionFile = "MainMenu/definition.xml";
  static constexpr const char* kPlayersFile = "saved/playerslots.xml";
  static constexpr const char* kHelpPage = "help/introduction.htm";

  explicit MainMenuScreen(GameHost* app);
  ~MainMenuScreen() override;

  // Reads the definition file and keeps the career's player names; sets up
  // the eyes and the blink (both finished at first: the eyes start five
  // seconds from now, the blink a second later).
  void Init(const std::vector<std::string>& names);
  // Reads the definition file (configuration container first, then the
  // plain file); false when neither exists.  A parse error ends the
  // reading: what was read before it stays.
  bool LoadDefinition(const std::string& fileName);

  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  void Update() override;
  void Draw(Zuvi::Graphics* g) override;
  void MouseMove(int x, int y) override;
  bool IsClosing() const override { return result != kNoCommand; }

  // Shows page n's widgets (the caller has taken the previous page down);
  // an unknown page keeps the current one and only makes the user button
  // again.
  void ShowPage(int n);
  // Takes the page's widgets off the screen; they are deleted at the end of
  // the next update.
  void HidePage();
  // Sets columnY so that header, count rows and footer are centred on y 300.
  void CenterColumn();

  // --- pages and commands -----------------------------------------------------------
  void ButtonHoverEnter(int id) override;
  void ButtonClicked(int id) override;
  void SliderValueChanged(int id, double value) override;
  void CheckboxToggled(int id, bool checked) override;
  // Leaves full screen and opens the help page beside the program in the
  // desktop's browser.
  void OpenHelpPage();
  // The help page's file URL for a program folder (or the working folder).
  static std::string HelpPageUrl(const std::string& folder);

  // --- players page ------------------------------------------------------------------
  void ShowPlayersPage(int n);
  void OnPlayersPageButton(int id);
  void EditTextEntered(int id, const std::string& text) override;
  bool AcceptKey(int, int) override { return true; }
  bool AcceptChar(int, char) override { return true; }
  bool AcceptText(int, const std::string&) override { return true; }
  void AddPlayerRow(int id, int x, int y, int w, int h, const std::string& name);
  void DeletePlayerAt(int deleteId) override;
  void AddNamedPlayer(const std::string& name) override;
  void OpenNamePrompt();
  // The players page's edit handling, once per update.
  void UpdatePlayerEdits();
  // Whether an edit field of the page is being edited.
  bool AnyEditEditing() const;

  std::vector<Zuvi::ButtonWidget*> pageButtons;
  std::vector<Zuvi::EditWidget*> pageEdits;
  std::vector<Zuvi::Slider*> pageSliders;
  std::vector<Zuvi::Checkbox*> pageChecks;
  int columnX = 15, columnY = 10;
  int page = 0;
  std::vector<MenuLayer> layers;
  std::vector<std::string> playerNames;
  std::vector<std::string> slotNames;
  std::string currentPlayer;
  int tooltipX = 230, tooltipY = 115, tooltipW = 330, tooltipH = 60;
  std::string tooltipText;
  MenuLayer currentLayer;
  std::vector<Zuvi::Widget*> deferredDelete;
  int result = kNoCommand;
  GameTimer timer;
  float sunAngle = 0.0f;
  bool askName = false;
  int eyesFrame = 13, blinkFrame = 7;
  float eyesFrameTime = 0.0f, blinkFrameTime = 0.0f;
  float eyesCycleTime = 0.0f, blinkCycleTime = -1.0f;
  float eyesPeriod = 5.0f, blinkPeriod = 5.0f;
  Zuvi::Rect eyesRect, blinkRect;
  Zuvi::Image* eyesImage = nullptr;
  Zuvi::Image* blinkImage = nullptr;

 protected:
  void HandBack() override;

 private:
  // The layer of that page (the last one in the file wins), or none.
  const MenuLayer* FindLayer(int n) const;
  // The user button, from the first layer's last button entry.
  void AddUserButton();
  // Shows page n after taking the current one down.
  void SwitchTo(int n);
  // Makes a row button of the players page.
  Zuvi::ButtonWidget* MakePlayerButton(int id, const std::string& label, const Zuvi::Rect& rect, bool empty,
                                       Zuvi::Image* normal, Zuvi::Image* over);
  // Adds the "Delete" at the right end of a named row and keeps the row's
  // name clear of it.
  void AddDeleteButton(Zuvi::ButtonWidget& row, Zuvi::Image* rowImage);
  // Offers every named slot to the career, makes `currentPlayer` the
  // career's current player, saves the players file and shows page 0.
  void LeavePlayersPage();
  void OnMainPageButton(int id);
  void OnPlayPageButton(int id);
  void OnQuitPageButton(int id);
  void Discard(Zuvi::Widget* widget);
};

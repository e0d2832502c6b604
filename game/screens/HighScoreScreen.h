// The high-score screen: the best scores ten to a page, in one of five views
// (the local table, or the score service's daily, weekly, monthly or
// all-time list), with eight buttons in a column along the right edge that
// turn the pages, choose the view and leave.
//
// It opens on the all-time list, or on the local table when the score
// service cannot be reached; then the four online views stay disabled.  An
// online view that fails later shows the local table under its button.  The
// row of the score this screen's table last reported is drawn in red (the
// first such row only).  Its layout file gives the labels, the list's place
// and row height, the music and one decoration per view (images, and texts
// word-wrapped and centred in their rectangles).  When its closing fade is done it hands back through
// GameHost::ReturnToMainMenu and stays with its owner until deleted.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/widgets/ButtonListener.h"
#include "game/common/GameTimer.h"
#include "game/scores/HighScoreTable.h"
#include "game/screens/GameScreen.h"

namespace Zuvi {
class ButtonWidget;
class Font;
class Graphics;
class Image;
class WidgetManager;
}  // namespace Zuvi

class HighScoreScreen : public GameScreen, public Zuvi::ButtonListener {
 public:
  enum ButtonId {
    kNext = 0,
    kPrevious = 1,
    kLocal = 2,  // kLocal + view for the five views
    kDaily = 3,
    kWeekly = 4,
    kMonthly = 5,
    kAllTime = 6,
    kBack = 7,
    kButtonCount = 8,
  };
  static constexpr int kRowsPerPage = HighScoreTable::kRowsPerPage;

  // One view's decoration.
  struct ScreenPage {
    struct Picture {
      int x = 0, y = 0, w = 0, h = 0;
      Zuvi::Image* image = nullptr;
    };
    struct Text {
      std::string text;
      int x = 0, y = 0, w = 0, h = 0;
    };
    std::vector<Picture> images;
    std::vector<Text> texts;
  };

  // Fetches the first view: all-time when the service answers, else local.
  explicit HighScoreScreen(GameHost* app);
  ~HighScoreScreen() override;

  // Makes the eight buttons and reads the layout file (configuration
  // container first, then the plain file; a missing or damaged file leaves
  // no labels, no decoration, no music and the list at 0).  Always true.
  bool LoadLayout(const std::string& fileName);

  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  // The base's update, then the suns turn on.
  void Update() override;
  void Draw(Zuvi::Graphics* g) override;
  // Clicks on the screen itself do nothing; its buttons take them.
  void MouseDown(int, int, int) override {}

  void ButtonHoverEnter(int id) override;
  void ButtonClicked(int id) override;

  // Which buttons show and which are enabled, from the page, the page count
  // and whether the service answered at the start.
  void UpdateButtons();
  // The rows of the current page.
  void ShowPage();
  // The line drawn for a row: "rank. name " with dot leaders up to the
  // score's place in a list that wide (none once the name fills it), and
  // the score text " score".
  static void RowTexts(int rank, const HighScoreEntry& entry, int listWidth, Zuvi::Font* font, std::string& line,
                       std::string& score);

  bool leaving() const { return IsClosing(); }

  HighScoreTable table;
  int view = HighScoreTable::kAllTime;
  int page = 0;
  int pageCount = 0;
  bool online = false;
  std::vector<ScreenPage> screenLayouts;
  int listX = 0, listY = 0, listWidth = 0, listHeight = 0, rowSpacing = 0;
  std::vector<Zuvi::ButtonWidget*> screenButtons;  // by id, owned
  std::string prevLabel, nextLabel;
  std::vector<HighScoreEntry> shownEntries;
  // The two suns behind the board turn by half a radian a second, in
  // opposite directions, as on the main menu.
  GameTimer timer;
  float sunAngle = 0.0f;

 protected:
  void HandBack() override;
};

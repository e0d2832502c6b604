// The shipped end screens read by the game's results panel from the packed
// containers: every sub-level of every level has a success and a failure
// screen with texts, pictures that resolve, labels and button places on the
// screen.  Then the pictures scripts/shots.sh writes (to $SHOTS_DIR, else
// shots/board under the build folder): the panel after a won and after a
// lost day over the day's kitchen, and the save-slot dialog over it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameCakesFixture.h"
#include "GameTestKit.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/cakes/CakeList.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "game/board/LevelBoard.h"
#include "game/board/ResultsPanel.h"
#include "game/dialogs/SaveSlotDialog.h"
#include "game/resources/ResourceIds.h"
#include "platform/DebugOutput.h"

namespace {

const char* const kPlaceholders[] = {"[%CUSTOMERS_LOST_MONEY]", "[%CAKES_SERVED]",     "[%CAKES_LOST]",
                                     "[%CUSTOMER_TIP]",         "[%TOTAL_LEVEL_MONEY]", "[%TOTAL_MONEY]"};

class EndScreens : public GameCakesTest {
 protected:
  void SetUp() override {
    GameCakesTest::SetUp();
    ASSERT_TRUE(app->career.LoadLevels("MainConfig/levels_career.xml"));
    ASSERT_EQ(app->career.levels.size(), 4u);
    Platform::SetDebugOutputHook([this](const std::string& text) { log += text; });
  }
  void TearDown() override {
    Platform::SetDebugOutputHook(nullptr);
    GameCakesTest::TearDown();
  }

  // The panel of a sub-level (index 0..11) as the board makes it, with the
  // level's theme bound.
  std::unique_ptr<ResultsPanel> Panel(int level, int subLevel) {
    app->SwitchLevelGroup(level);
    auto panel = std::make_unique<ResultsPanel>();
    panel->level = level;
    panel->subLevel = subLevel;
    panel->app = app.get();
    EXPECT_TRUE(panel->LoadEndScreens(app->career.levels[static_cast<size_t>(level)].textFile));
    return panel;
  }

  std::string log;
};

TEST_F(EndScreens, EverySubLevelHasBothScreensWithTextsPicturesAndButtons) {
  const int w = IMAGE_BUTTON_MMENU_NORMAL->GetWidth();
  const int h = IMAGE_BUTTON_MMENU_NORMAL->GetHeight();
  // The font reports its final ascent once it has measured a character.
  FONT_DIALOG16->StringWidth("a");
  for (int level = 0; level < 4; ++level) {
    for (int subLevel = 0; subLevel < 12; ++subLevel) {
      SCOPED_TRACE("level " + std::to_string(level + 1) + " day " + std::to_string(subLevel + 1));
      log.clear();
      auto panel = Panel(level, subLevel);
      EXPECT_EQ(log, "") << "every name resolves";
      EXPECT_FALSE(panel->saveLabel.empty());
      const Zuvi::Rect save(static_cast<int>(panel->saveX), static_cast<int>(panel->saveY), w, h);
      const Zuvi::Rect next(static_cast<int>(panel->continueX), static_cast<int>(panel->continueY), w, h);
      for (const Zuvi::Rect& r : {save, next})
        EXPECT_TRUE(r.mX > 0 && r.mY > 0 && r.mX + w <= 800 && r.mY + h <= 600) << "a place written in the file";
      const Zuvi::Rect common = save.Intersection(next);
      EXPECT_TRUE(common.mWidth == 0 || common.mHeight == 0) << "the two buttons stand apart";
      for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side ? "failure" : "success");
        EXPECT_FALSE(panel->continueLabels[side].empty());
        ASSERT_FALSE(panel->texts[side].empty());
        EXPECT_FALSE(panel->images[side].empty());
        for (const EndScreenImage& image : panel->images[side]) EXPECT_NE(image.image, nullptr);
        int figures = 0;
        for (const EndScreenText& text : panel->texts[side]) {
          EXPECT_FALSE(text.text.empty());
          // Laid out as the panel draws it, with the figures at four digits.
          std::string widest = text.text;
          for (const char* mark : kPlaceholders) widest = ReplacePlaceholder(widest, mark, 8888);
          const int oldSpacing = FONT_DIALOG16->mLineSpacingOffset;
          FONT_DIALOG16->mLineSpacingOffset = text.spacing;
          Zuvi::Graphics measure;
          measure.SetFont(FONT_DIALOG16);
          const int height = measure.GetWrappedTextHeight(text.w, widest);
          FONT_DIALOG16->mLineSpacingOffset = oldSpacing;
          EXPECT_LE(height, text.h) << "fits its box: " << text.text;
          EXPECT_TRUE(text.w > 0 && text.h > 0 && text.x + text.w <= 800 && text.y + text.h <= 600) << text.text;
          std::string shown = text.text;
          for (const char* mark : kPlaceholders) shown = ReplacePlaceholder(shown, mark, 7);
          EXPECT_EQ(shown.find("[%"), std::string::npos) << "every placeholder is known and filled: " << text.text;
          figures += shown != text.text;
        }
        EXPECT_GT(figures, 0) << "the screen shows the day's money";
      }
    }
  }
}

// panel-won.png and panel-lost.png: the panel over a day's kitchen with its
// buttons; panel-save.png: the save-slot dialog over it with two slots
// filled.
class EndScreenShots : public EndScreens {
 protected:
  void TearDown() override {
    if (board) {
      for (Zuvi::ButtonWidget* button : {board->continueButton.get(), board->saveButton.get()})
        if (button) app->widgetManager->RemoveWidget(button);
      board.reset();
    }
    EndScreens::TearDown();
  }

  // The day's kitchen as the board draws it under the panel.
  void DrawKitchen(Zuvi::Graphics& g, int level, int subLevel) {
    app->career.level = level;
    app->career.subLevel = subLevel + 1;
    KitchenEnvironment kitchen;
    kitchen.application = app.get();
    kitchen.catalogue = &catalogue;
    ASSERT_TRUE(kitchen.Load(app->career.CurrentSubLevel().kitchenFile, true));
    kitchen.EnableAll();
    CakeList cakes;
    kitchen.Update(0.5f, cakes);
    kitchen.DrawBackground(g, [](int, Zuvi::Graphics&) {});
    kitchen.DrawTop(g);
  }
  // A widget drawn at its place, as the widget manager draws it.
  static void DrawWidget(Zuvi::Graphics& g, Zuvi::Widget* widget) {
    if (!widget->mVisible) return;
    Zuvi::Graphics placed(g);
    placed.Translate(widget->mX, widget->mY);
    widget->Draw(&placed);
  }
  // The panel of the day, shown after its backdrop has darkened.
  void DrawPanel(Zuvi::Graphics& g, ResultsPanel& panel) {
    for (int i = 0; i < 30 && panel.state == 0; ++i) {
      Zuvi::MemoryImage scratch;
      scratch.Create(800, 600);
      Zuvi::Graphics sg(&scratch);
      panel.Draw(&sg, board.get());
      app->Advance(100);
    }
    ASSERT_EQ(panel.state, 1);
    panel.Draw(&g, board.get());
    DrawWidget(g, board->continueButton.get());
    DrawWidget(g, board->saveButton.get());
  }

  std::unique_ptr<LevelBoard> board;
};

TEST_F(EndScreenShots, ResultsPanelWonAndLostAndTheSaveDialog) {
  LevelResults results;
  results.cakesServed = 420;
  results.tips = 36;
  results.lostMoney = 25;
  results.cakesLost = 40;
  results.levelMoney = 391;
  results.totalMoney = 1650;
  for (int failed : {0, 1}) {
    board = std::make_unique<LevelBoard>(app.get());
    board->money->goal = 350;
    board->money->total = failed ? 291 : 391;
    results.levelMoney = board->money->total;
    auto panel = Panel(0, 3);
    panel->failed = failed;
    panel->results = &results;

    Zuvi::MemoryImage screen;
    screen.Create(800, 600);
    Zuvi::Graphics g(&screen);
    ASSERT_NO_FATAL_FAILURE(DrawKitchen(g, 0, 3));
    const uint32_t before = screen.GetBits()[300 * 800 + 20];
    ASSERT_NO_FATAL_FAILURE(DrawPanel(g, *panel));
    const uint32_t after = screen.GetBits()[300 * 800 + 20];
    for (int shift : {0, 8, 16}) {
      const int was = (before >> shift) & 0xFF, is = (after >> shift) & 0xFF;
      EXPECT_NEAR(is, was * (255 - 125) / 255, 2) << "the kitchen beside the panel is darkened";
    }
    EXPECT_EQ(board->saveButton->mVisible, failed == 0);
    WriteSheet(screen, ShotsDir("board") + (failed ? "/panel-lost.png" : "/panel-won.png"));

    if (failed) continue;
    // The save button's dialog, with two of the player's slots filled.
    PlayerProfile& player = app->career.CurrentPlayer();
    player.lives = 3;
    player.cash = 1650;
    app->career.level = 0;
    app->career.subLevel = 4;
    player.results[0][3] = RESULT_OPEN;
    auto dialog = std::make_unique<SaveSlotDialog>("", "", app.get());
    dialog->Resize(136, 5, 528, 590);
    dialog->storing = true;
    dialog->LoadSlots("saved/playerslots.xml");
    dialog->slots.push_back(SaveSlot::Store(player, 1, dialog->StoreLabel()));
    dialog->slotButtons[1]->mLabel = dialog->slots.back().label;
    dialog->slotButtons[4]->mLabel = "Home Town, Day 2, 4 Lives, $180";
    DrawWidget(g, dialog.get());
    for (Zuvi::DialogButton* button : dialog->slotButtons) DrawWidget(g, button);
    DrawWidget(g, dialog->mYesButton);
    WriteSheet(screen, ShotsDir("board") + "/panel-save.png");
  }
}

}  // namespace

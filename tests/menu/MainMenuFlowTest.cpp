// The main menu in the running game, from the build's packed content: a new
// user's title is followed by the menu (asking for a name first), "Back to
// Main Menu" in a board and the high scores lead back to it, its commands
// do the career's bookkeeping; and the pictures of its pages for
// scripts/shots.sh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "framework/widgets/EditWidget.h"
#include "game/board/LevelBoard.h"
#include "game/dialogs/PlayerNameDialog.h"
#include "game/screens/HighScoreScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/resources/ResourceIds.h"

namespace {

class MainMenuFlow : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    StartApp(true);
    app->LoaderFinished();
    ASSERT_TRUE(app->fatalErrors.empty());
  }
  // Frames of 10 ms through the whole widget tree, until done() or 400 frames.
  template <typename Done>
  void RunUntil(Done done) {
    for (int i = 0; i < 400 && !done(); ++i) {
      GameTest::RecordingGraphics rg;
      Zuvi::PassFlags flags = app->widgetManager->GetPassFlags();
      for (Zuvi::Widget* w : app->widgetManager->mChildren)
        if (w->mVisible) w->DrawAll(&flags, &rg.g);
      app->Advance(10);
      app->widgetManager->UpdateWidgets();
      app->ProcessDeferredDeletions();
    }
  }
  void FinishMenuFadeIn() {
    RunUntil([&] { return app->mainMenu->fadeIn.IsDone(); });
  }

  // The title over, a player chosen (no name prompt), the menu's main page
  // faded in.
  MainMenuScreen* OpenMainPageWithAPlayer() {
    FinishTitle();
    app->career.noCurrentPlayer = false;
    MainMenuScreen* menu = app->mainMenu;
    menu->askName = false;
    menu->ShowPage(0);
    FinishMenuFadeIn();
    return menu;
  }

  // Every visible top-level widget of the tree, bottom first.
  void Draw(Zuvi::MemoryImage& screen) { DrawScreen(screen); }
  void Shot(const std::string& name) { ShotOfScreen("menu", name); }
};

TEST_F(MainMenuFlow, ANewUsersTitleIsFollowedByTheMenuAskingForAName) {
  FinishTitle();
  EXPECT_TRUE(app->career.noCurrentPlayer);
  ASSERT_NE(app->mainMenu, nullptr);
  EXPECT_TRUE(app->widgetManager->HasChild(app->mainMenu));
  EXPECT_EQ(app->mainMenu->layers.size(), 5u) << "the game's definition file";
  ASSERT_TRUE(app->mainMenu->askName) << "a fresh user folder names no current player";
  FinishMenuFadeIn();
  RunUntil([&] { return app->FindDialog(1) != nullptr; });
  auto* prompt = dynamic_cast<PlayerNameDialog*>(app->FindDialog(1));
  ASSERT_NE(prompt, nullptr);
  prompt->nameEdit->SetText("Posy");
  prompt->TryAccept();
  EXPECT_EQ(app->career.currentPlayerName, "Posy");
  EXPECT_EQ(app->mainMenu->page, 0);
}

TEST_F(MainMenuFlow, BackToMainMenuFromABoardOpensTheMenu) {
  FinishTitle();
  app->career.noCurrentPlayer = false;
  // The menu hands a new career over for its player; then a board is
  // played and left.
  MainMenuScreen* first = app->mainMenu;
  first->currentPlayer = "Ann";
  app->widgetManager->RemoveWidget(first);
  app->DeleteWidgetLater(first);
  app->OnMainMenuCommand(MainMenuScreen::kNewCareer);
  EXPECT_EQ(app->mainMenu, nullptr);
  EXPECT_EQ(app->career.level, 0);
  EXPECT_EQ(app->career.subLevel, 1);
  app->SwitchLevelGroup(0);
  app->StartCareerLevel();
  ASSERT_NE(app->board, nullptr);
  app->board->QuitFromPause();
  RunUntil([&] { return app->mainMenu != nullptr; });
  ASSERT_NE(app->mainMenu, nullptr);
  EXPECT_TRUE(app->widgetManager->HasChild(app->mainMenu));
  EXPECT_FALSE(app->widgetManager->HasChild(app->board));
  EXPECT_FALSE(app->levelGroupLoaded[0]) << "the level theme is freed";
  EXPECT_EQ(app->mainMenu->currentPlayer, "Ann");
}

TEST_F(MainMenuFlow, TheHighScoresLeadBackToTheMenu) {
  MainMenuScreen* menu = OpenMainPageWithAPlayer();
  menu->ButtonClicked(1);
  RunUntil([&] { return app->highScoreScreen && app->widgetManager->HasChild(app->highScoreScreen); });
  ASSERT_NE(app->highScoreScreen, nullptr);
  EXPECT_EQ(app->mainMenu, nullptr);
  RunUntil([&] { return app->highScoreScreen->fadeIn.IsDone(); });
  app->highScoreScreen->ButtonClicked(HighScoreScreen::kBack);
  RunUntil([&] { return app->mainMenu != nullptr; });
  ASSERT_NE(app->mainMenu, nullptr);
  EXPECT_TRUE(app->widgetManager->HasChild(app->mainMenu));
}

TEST_F(MainMenuFlow, APlayersNameKeepsClearOfItsDeleteAndStaysWholeUnderneath) {
  MainMenuScreen* menu = OpenMainPageWithAPlayer();
  // Short, at the old limit, the longest a name may be, and the widest letters.
  const std::vector<std::string> names = {"Mia", "Theodora", "Theodora Fox", "WWWWWWWWWWWW"};
  for (const std::string& name : names) app->career.AddPlayer(name);
  menu->ButtonClicked(1000);
  ASSERT_EQ(menu->page, MainMenuScreen::kPlayersPage);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    MainMenuScreen::PlayerRow* row = nullptr;
    Zuvi::ButtonWidget* remove = nullptr;
    for (Zuvi::ButtonWidget* b : menu->pageButtons)
      if (auto* r = dynamic_cast<MainMenuScreen::PlayerRow*>(b); r && r->mLabel == name) row = r;
    ASSERT_NE(row, nullptr) << "the row keeps the whole name: choosing and deleting go by it";
    for (Zuvi::ButtonWidget* b : menu->pageButtons)
      if (b->mId == row->mId + MainMenuScreen::kDeleteIdOffset) remove = b;
    ASSERT_NE(remove, nullptr);
    int left = 0;
    const std::string shown = row->ShownName(&left);
    const int width = FONT_DIALOG14->StringWidth(shown);
    EXPECT_GE(left, 10) << "clear of the row's left end";
    EXPECT_LE(row->mX + left + width, remove->mX - 10) << "\"" << shown << "\" runs into Delete";
    if (shown != name) {
      ASSERT_GE(shown.size(), 4u);
      EXPECT_EQ(shown.substr(shown.size() - 3), "...");
      EXPECT_EQ(name.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0) << "cut from the name's end";
    }
  }
}

// --- pictures for scripts/shots.sh --------------------------------------------------------

TEST_F(MainMenuFlow, ShotsOfThePagesAndTheNamePrompt) {
  FinishTitle();
  MainMenuScreen* menu = app->mainMenu;
  FinishMenuFadeIn();
  RunUntil([&] { return app->FindDialog(1) != nullptr; });
  ASSERT_NE(app->FindDialog(1), nullptr);
  auto* prompt = dynamic_cast<PlayerNameDialog*>(app->FindDialog(1));
  for (char c : std::string("Posy")) prompt->nameEdit->KeyChar(c);
  Shot("name-prompt.png");
  prompt->TryAccept();
  app->ProcessDeferredDeletions();
  // Let the eyes start, so that a page shows them mid-glance.
  RunUntil([&] { return menu->eyesFrame == 6; });
  menu->ButtonHoverEnter(3);
  Shot("page-0.png");
  menu->ButtonClicked(0);
  Shot("page-1.png");
  menu->ButtonClicked(2);
  menu->ButtonClicked(2);
  Shot("page-13.png");
  menu->ButtonClicked(3);
  app->career.AddPlayer("Mia");
  app->career.AddPlayer("Theodora Fox");
  menu->ButtonClicked(1000);
  Shot("page-999.png");
  Zuvi::EditWidget* edit = menu->pageEdits.front();
  app->widgetManager->SetFocus(edit);
  for (char c : std::string("Leo")) edit->KeyChar(c);
  menu->Update();
  Shot("page-999-typing.png");
}

}  // namespace

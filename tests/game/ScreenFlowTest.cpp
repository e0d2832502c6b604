// The screens handing over to each other in the started game, on the packed
// content, driven the way a player drives them: clicks on the screens' own
// buttons through the widget manager, the fades run by drawn frames, the
// hand-backs made by the screens themselves.  After every frame exactly one
// screen or board is in the widget tree; after every hand-over the new one is
// live (focused, taking clicks, drawn, the mouse free).  Along the way the
// resource groups are followed, the window is closed on every kind of screen
// (run this suite under the address and leak sanitizers too), and the
// developer's debug start is checked to stay out of the shipped content.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/DataPack.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/LevelBoard.h"
#include "game/board/ResultsPanel.h"
#include "game/board/TutorialBoard.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/dialogs/PlayerNameDialog.h"
#include "game/dialogs/SaveSlotDialog.h"
#include "game/screens/ComicsScreen.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/HighScoreScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/MapScreen.h"
#include "game/screens/ShopScreen.h"
#include "game/screens/ShopTutorialScreen.h"

namespace {

enum class Screen { None, Menu, Comics, Map, Tutorial, Slides, Shop, Board, GameOver, HighScores };

const char* Name(Screen s) {
  switch (s) {
    case Screen::Menu: return "menu";
    case Screen::Comics: return "comics";
    case Screen::Map: return "map";
    case Screen::Tutorial: return "tutorial board";
    case Screen::Slides: return "shop slides";
    case Screen::Shop: return "shop";
    case Screen::Board: return "level board";
    case Screen::GameOver: return "game over";
    case Screen::HighScores: return "high scores";
    default: return "none";
  }
}

Screen KindOf(Zuvi::Widget* w) {
  if (dynamic_cast<MainMenuScreen*>(w)) return Screen::Menu;
  if (dynamic_cast<ComicsScreen*>(w)) return Screen::Comics;
  if (dynamic_cast<MapScreen*>(w)) return Screen::Map;
  if (dynamic_cast<TutorialBoard*>(w)) return Screen::Tutorial;
  if (dynamic_cast<ShopTutorialScreen*>(w)) return Screen::Slides;
  if (dynamic_cast<ShopScreen*>(w)) return Screen::Shop;
  if (dynamic_cast<LevelBoard*>(w)) return Screen::Board;
  if (dynamic_cast<GameOverScreen*>(w)) return Screen::GameOver;
  if (dynamic_cast<HighScoreScreen*>(w)) return Screen::HighScores;
  return Screen::None;
}

// The game's screens and boards among the top-level widgets (dialogs and the
// screens' buttons are not counted).
int ScreensInTree(Zuvi::WidgetManager* manager) {
  int screens = 0;
  for (Zuvi::Widget* w : manager->mChildren)
    if (dynamic_cast<GameScreen*>(w) || dynamic_cast<PlayBoard*>(w)) ++screens;
  return screens;
}

// Every result locked but the days before (level, subLevel) passed and that
// day open.
void ResultsUpTo(PlayerProfile& player, int level, int subLevel) {
  for (int l = 0; l < kCareerLevels; ++l)
    for (int i = 0; i < kSubLevelsPerLevel; ++i) {
      const int day = l * kSubLevelsPerLevel + i, current = level * kSubLevelsPerLevel + subLevel - 1;
      player.results[l][i] = day < current ? RESULT_PASSED : day == current ? RESULT_OPEN : RESULT_LOCKED;
    }
}

class ScreenFlow : public StartedGameTest {
 protected:
  // One step of a walk: what the player does to the screen on top, the
  // screen that follows, and the resource groups after the hand-over.
  struct Step {
    const char* what;
    std::function<void()> act;
    Screen next;
    bool menuGroup;                   // "MainMenu" loaded
    int levelGroup;                   // the loaded level theme 0..3, -1 none
    std::vector<std::string> freed;  // the groups freed on the way
  };

  void SetUp() override {
    StartedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
  }

  // The game started, its title over, a new user named in the menu's prompt:
  // the menu's first page on the screen.
  void StartToMenu() {
    ASSERT_NO_FATAL_FAILURE(StartApp(true));
    app->hasFocus = true;
    app->LoaderFinished();
    app->resourceManager->groupFreed = [this, clear = app->resourceManager->groupFreed](const std::string& group) {
      clear(group);
      freed.push_back(group);
    };
    FinishTitle();
    ASSERT_NE(app->mainMenu, nullptr);
    RunUntil([&] { return app->FindDialog(1) != nullptr; });
    auto* prompt = dynamic_cast<PlayerNameDialog*>(app->FindDialog(1));
    ASSERT_NE(prompt, nullptr);
    prompt->nameEdit->SetText("Posy");
    prompt->TryAccept();
    ASSERT_EQ(app->career.currentPlayerName, "Posy");
    ASSERT_TRUE(app->fatalErrors.empty()) << app->fatalErrors[0];
    freed.clear();
  }

  // A new game in a fresh scratch folder, up to the menu.
  void Restart() {
    app.reset();
    GameFolderTest::TearDown();
    GameFolderTest::SetUp();
    treeFault = false;
    StartToMenu();
  }

  // One frame as the main loop runs it: the tree drawn (the fades advance
  // only while drawn), the clock, an update, the deferred deletions; then
  // the count of screens in the tree.
  void Frame() {
    {
      GameTest::RecordingGraphics rg;
      Zuvi::PassFlags flags = app->widgetManager->GetPassFlags();
      for (Zuvi::Widget* w : app->widgetManager->mChildren)
        if (w->mVisible) w->DrawAll(&flags, &rg.g);
    }
    app->Advance(20);
    app->widgetManager->UpdateWidgets();
    app->ProcessDeferredDeletions();
    const int screens = ScreensInTree(app->widgetManager);
    if (screens != 1 && !treeFault) {
      treeFault = true;
      ADD_FAILURE() << screens << " screens in the widget tree after a frame";
    }
  }
  template <typename Done>
  bool RunUntil(Done done, int frames = 3000) {
    // A second screen in the tree ends the wait: what follows is no flow.
    for (int i = 0; i < frames && !done() && !treeFault; ++i) Frame();
    return done();
  }

  // The one screen or board in the tree (none when there is not exactly one).
  Zuvi::Widget* OnTop() {
    Zuvi::Widget* found = nullptr;
    for (Zuvi::Widget* w : app->widgetManager->mChildren)
      if (dynamic_cast<GameScreen*>(w) || dynamic_cast<PlayBoard*>(w)) {
        if (found) return nullptr;
        found = w;
      }
    return found;
  }
  Screen Current() { return KindOf(OnTop()); }
  // The screen fades' block on the mouse buttons.
  bool MouseBlocked() const { return app->mouseBlocked; }

  // Ready for the player: the opening fade is over (a board has begun play).
  static bool Ready(Zuvi::Widget* w) {
    if (auto* board = dynamic_cast<LevelBoard*>(w)) return !board->playPending;
    if (auto* tutorial = dynamic_cast<TutorialBoard*>(w)) return tutorial->fadeIn.IsDone();
    if (auto* screen = dynamic_cast<GameScreen*>(w)) return screen->TakesClicks();
    return false;
  }

  // A press and release at (x, y) through the widget manager, as the mouse
  // makes them.
  void ClickAt(int x, int y) {
    app->widgetManager->MouseMove(x, y);
    app->widgetManager->MouseDown(x, y, Zuvi::CLICK_CODE_LEFT);
    app->widgetManager->MouseUp(x, y, Zuvi::CLICK_CODE_LEFT);
  }
  void Click(Zuvi::Widget* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->mVisible);
    ASSERT_FALSE(MouseBlocked()) << "a button shows while the mouse is blocked";
    int x = button->mWidth / 2, y = button->mHeight / 2;
    for (Zuvi::WidgetContainer* w = button; w; w = w->mParent) {
      x += w->mX;
      y += w->mY;
    }
    ClickAt(x, y);
  }
  // Clicks on the screen's middle until it begins to close.
  void ClickThrough() {
    auto* screen = dynamic_cast<GameScreen*>(OnTop());
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 10 && !screen->IsClosing(); ++i) {
      RunUntil([&] { return !MouseBlocked(); });
      ClickAt(400, 300);
      for (int f = 0; f < 40; ++f) Frame();
    }
    ASSERT_TRUE(screen->IsClosing());
  }
  void ClickPageButton(int id) {
    ASSERT_NE(app->mainMenu, nullptr);
    Zuvi::ButtonWidget* button = nullptr;
    for (Zuvi::ButtonWidget* b : app->mainMenu->pageButtons)
      if (b->mId == id && b->mVisible) button = b;
    Click(button);
  }

  // --- what the player does on each screen -------------------------------------------------

  void NewCareer() {
    ClickPageButton(0);  // "Play"
    Frame();
    ClickPageButton(0);  // "New game"
  }
  void HighScoresFromMenu() { ClickPageButton(1); }
  // What the save-slot dialog does once it has loaded a slot: the menu plays
  // on (here with the career where it stands, on its last life).
  void PlayOnWithOneLife() {
    app->career.CurrentPlayer().lives = 1;
    app->mainMenu->result = MainMenuScreen::kPlayOn;
  }
  void PlayOnMap() { Click(app->mapScreen->buttons.at(0)); }
  // The tutorial's first payment, which ends it (playing the tutorial's
  // script is the tutorial's own tests' part).
  void PayTutorial() { app->tutorialBoard->paid = true; }
  void FinishShop() { Click(app->shopScreen->buttons.at(ShopScreen::kFinish)); }
  void BackFromHighScores() { Click(app->highScoreScreen->screenButtons.at(HighScoreScreen::kBack)); }

  // Closing time now, the day's money at the goal (pass) or one short.
  void EndDay(bool pass) {
    LevelBoard* board = app->board;
    ASSERT_NE(board, nullptr);
    board->money->total = pass ? board->money->goal : board->money->goal - 1;
    board->endTime = board->levelClock.elapsed;
  }
  // The results panel's button once it shows: 1 continue ("Try Again" after
  // a miss), 2 save.
  void PanelButton(int id) {
    LevelBoard* board = app->board;
    ASSERT_NE(board, nullptr);
    auto shown = [&] {
      Zuvi::ButtonWidget* b = id == 1 ? board->continueButton.get() : board->saveButton.get();
      return board->resultsPanel && b && b->mVisible && !MouseBlocked();
    };
    ASSERT_TRUE(RunUntil(shown)) << "the results panel's button " << id << " shows";
    Click(id == 1 ? board->continueButton.get() : board->saveButton.get());
  }
  void EndDayAndContinue(bool pass) {
    EndDay(pass);
    PanelButton(1);
  }
  // The panel's save button, then in the save-slot dialog the first slot
  // (which stores the career and leaves the board) or "Return" (back to the
  // panel).
  void EndDayAndSave(bool store) {
    EndDay(true);
    PanelButton(2);
    auto* dialog = dynamic_cast<SaveSlotDialog*>(app->FindDialog(0));
    ASSERT_NE(dialog, nullptr) << "the save-slot dialog";
    Frame();
    Click(store ? static_cast<Zuvi::Widget*>(dialog->slotButtons[0]) : dialog->mYesButton);
    if (!store) PanelButton(1);
  }
  // The options button, then "Back to Main Menu".
  void QuitBoard() {
    Click(app->board->optionsButton.get());
    auto* dialog = dynamic_cast<OptionsDialog*>(app->FindDialog(OptionsDialog::OPTIONS_DIALOG_ID));
    ASSERT_NE(dialog, nullptr);
    Frame();
    Click(dialog->backButton.get());
  }

  // Plays the step on the screen on top and checks what follows: the next
  // screen, live, and the resource groups.
  void Play(const Step& step) {
    SCOPED_TRACE(step.what);
    Zuvi::Widget* before = OnTop();
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(RunUntil([&] { return Ready(before); })) << Name(KindOf(before)) << " never becomes ready";
    freed.clear();
    step.act();
    if (::testing::Test::HasFatalFailure()) return;
    Zuvi::Widget* next = nullptr;
    const bool handedOver = RunUntil([&] {
      next = OnTop();
      return next && next != before && Ready(next);
    });
    ASSERT_TRUE(handedOver) << "from the " << Name(KindOf(before)) << " no live screen follows (on top: "
                            << Name(Current()) << ")";
    ASSERT_EQ(KindOf(next), step.next);
    ExpectLive(next);
    EXPECT_EQ(app->mainMenuGroupLoaded, step.menuGroup);
    int level = -1;
    for (int i = 0; i < 4; ++i)
      if (app->levelGroupLoaded[i]) level = i;
    EXPECT_EQ(level, step.levelGroup);
    EXPECT_EQ(freed, step.freed);
    EXPECT_TRUE(app->fatalErrors.empty());
  }
  void Walk(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      ASSERT_NO_FATAL_FAILURE(Play(step));
    }
  }

  // A live screen: focused, taking the mouse, and drawing more than black.
  void ExpectLive(Zuvi::Widget* screen) {
    EXPECT_TRUE(app->widgetManager->HasChild(screen));
    EXPECT_EQ(app->widgetManager->mFocusWidget, screen);
    EXPECT_FALSE(MouseBlocked());
    Zuvi::MemoryImage image;
    DrawScreen(image);
    const uint32_t* pixels = image.GetBits();
    int lit = 0;
    for (int i = 0; i < 800 * 600; ++i)
      if (pixels[i] & 0x00F0F0F0) ++lit;
    EXPECT_GT(lit, 800 * 600 / 4) << Name(KindOf(screen)) << " draws a black screen";
  }

  // The walk of a new career through every screen: the comics and the map,
  // the first day's tutorial and board, the second day's tutorial, slides,
  // shop and board (missed and tried again: the slides again, the seen
  // tutorial skipped), the quit to the menu, the high scores twice, and a
  // game over on the last life through the high scores back to the menu.
  std::vector<Step> NewCareerWalk() {
    return {
        {"new career", [&] { NewCareer(); }, Screen::Comics, true, -1, {}},
        {"through the comics", [&] { ClickThrough(); }, Screen::Map, false, 0, {"MainMenu"}},
        {"day 1 from the map", [&] { PlayOnMap(); }, Screen::Tutorial, false, 0, {}},
        {"day 1's tutorial paid", [&] { PayTutorial(); }, Screen::Board, false, 0, {}},
        {"day 1 passed", [&] { EndDayAndContinue(true); }, Screen::Map, false, 0, {}},
        {"day 2 from the map", [&] { PlayOnMap(); }, Screen::Tutorial, false, 0, {}},
        {"day 2's tutorial paid", [&] { PayTutorial(); }, Screen::Slides, false, 0, {}},
        {"through the slides", [&] { ClickThrough(); }, Screen::Shop, false, 0, {}},
        {"out of the shop", [&] { FinishShop(); }, Screen::Board, false, 0, {}},
        {"day 2 missed: Try Again", [&] { EndDayAndContinue(false); }, Screen::Map, false, 0, {}},
        {"day 2 again: its tutorial seen", [&] { PlayOnMap(); }, Screen::Slides, false, 0, {}},
        {"the slides again", [&] { ClickThrough(); }, Screen::Shop, false, 0, {}},
        {"out of the shop again", [&] { FinishShop(); }, Screen::Board, false, 0, {}},
        {"Back to Main Menu", [&] { QuitBoard(); }, Screen::Menu, true, -1, {"Level1"}},
        {"high scores", [&] { HighScoresFromMenu(); }, Screen::HighScores, true, -1, {}},
        {"back from the high scores", [&] { BackFromHighScores(); }, Screen::Menu, true, -1, {}},
        {"high scores again", [&] { HighScoresFromMenu(); }, Screen::HighScores, true, -1, {}},
        {"back again", [&] { BackFromHighScores(); }, Screen::Menu, true, -1, {}},
        {"play on a loaded slot", [&] { PlayOnWithOneLife(); }, Screen::Map, false, 0, {"MainMenu"}},
        {"day 2 on the last life", [&] { PlayOnMap(); }, Screen::Slides, false, 0, {}},
        {"slides", [&] { ClickThrough(); }, Screen::Shop, false, 0, {}},
        {"shop", [&] { FinishShop(); }, Screen::Board, false, 0, {}},
        {"day 2 missed on the last life", [&] { EndDay(false); }, Screen::GameOver, true, 0, {}},
        {"out of the game over", [&] { ClickThrough(); }, Screen::HighScores, true, -1, {"Level1"}},
        {"back to the menu", [&] { BackFromHighScores(); }, Screen::Menu, true, -1, {}},
    };
  }

  std::vector<std::string> freed;  // the groups freed, in order
  bool treeFault = false;
};

TEST_F(ScreenFlow, ANewCareerWalksThroughEveryScreen) {
  const std::vector<Step> walk = NewCareerWalk();
  int lives = 0;
  for (size_t i = 0; i < walk.size(); ++i) {
    const Step& step = walk[i];
    HighScoreScreen* scoresBefore = app->highScoreScreen;
    ASSERT_NO_FATAL_FAILURE(Play(step));
    // A new career gives the player a fresh profile.
    const PlayerProfile& player = app->career.CurrentPlayer();
    const std::string what = step.what;
    if (what == "through the comics") {
      lives = player.lives;
      EXPECT_EQ(app->career.level, 0);
      EXPECT_EQ(app->career.subLevel, 1);
    } else if (what == "day 1's tutorial paid") {
      EXPECT_EQ(player.results[0][0], RESULT_OPEN);
    } else if (what == "day 1 passed") {
      EXPECT_EQ(app->career.subLevel, 2);
      EXPECT_EQ(player.results[0][1], RESULT_OPEN);
      EXPECT_EQ(player.tutorialsSeen, std::vector<int32_t>{0});
    } else if (what == "day 2 missed: Try Again") {
      EXPECT_EQ(app->career.subLevel, 2) << "the same day stays open";
      EXPECT_EQ(player.results[0][1], RESULT_OPEN);
      EXPECT_EQ(player.lives, lives - 1);
      EXPECT_EQ(player.tutorialsSeen, (std::vector<int32_t>{0, 1}));
    } else if (what == "high scores again") {
      EXPECT_NE(app->highScoreScreen, scoresBefore) << "a new screen";
      EXPECT_FALSE(app->widgetManager->HasChild(scoresBefore));
    } else if (what == "day 2 missed on the last life") {
      EXPECT_EQ(app->gameOverScreen->won, 0);
    }
  }
}

// What the map's play button leads to on each day: the day's tutorial when
// the tutorial list names one the player has not seen, the slides before
// the shop on level 1's second day, the shop before every other day but the
// first, then the board.
TEST_F(ScreenFlow, TheMapLeadsThroughTheDaysTutorialSlidesAndShopToTheBoard) {
  struct Case {
    const char* what;
    int level, subLevel;
    std::vector<int32_t> seen;
    std::vector<Screen> screens;  // after the map, up to the board
  } cases[] = {
      {"first day", 0, 1, {}, {Screen::Tutorial, Screen::Board}},
      {"first day, its tutorial seen", 0, 1, {0}, {Screen::Board}},
      {"second day", 0, 2, {}, {Screen::Tutorial, Screen::Slides, Screen::Shop, Screen::Board}},
      {"second day, its tutorial seen", 0, 2, {1}, {Screen::Slides, Screen::Shop, Screen::Board}},
      {"third day: the cookie oven's tutorial", 0, 3, {}, {Screen::Tutorial, Screen::Shop, Screen::Board}},
      {"fourth day: no tutorial listed", 0, 4, {}, {Screen::Shop, Screen::Board}},
      {"a later level", 2, 5, {}, {Screen::Shop, Screen::Board}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!app) {
      ASSERT_NO_FATAL_FAILURE(Restart());
    }
    PlayerProfile& player = app->career.CurrentPlayer();
    ResultsUpTo(player, c.level, c.subLevel);
    player.tutorialsSeen = c.seen;
    app->career.level = c.level;
    app->career.subLevel = c.subLevel;
    ASSERT_NO_FATAL_FAILURE(Play({"play on", [&] { app->mainMenu->result = MainMenuScreen::kPlayOn; },
                                  Screen::Map, false, c.level, {"MainMenu"}}));
    std::vector<Screen> shown;
    std::function<void()> act = [&] { PlayOnMap(); };
    while (shown.empty() || shown.back() != Screen::Board) {
      Zuvi::Widget* before = OnTop();
      ASSERT_TRUE(RunUntil([&] { return Ready(before); }));
      act();
      ASSERT_TRUE(RunUntil([&] { return OnTop() && OnTop() != before && Ready(OnTop()); }))
          << "after " << Name(KindOf(before));
      ExpectLive(OnTop());
      shown.push_back(Current());
      switch (shown.back()) {
        case Screen::Tutorial: act = [&] { PayTutorial(); }; break;
        case Screen::Slides: act = [&] { ClickThrough(); }; break;
        case Screen::Shop: act = [&] { FinishShop(); }; break;
        case Screen::Board: break;
        default: FAIL() << Name(shown.back()) << " before the board";
      }
    }
    EXPECT_EQ(shown, c.screens);
    EXPECT_EQ(app->career.level, c.level);
    EXPECT_EQ(app->career.subLevel, c.subLevel);
    app.reset();
  }
}

// The end of a day, from the board's results panel (or at once, without it)
// to the next screen, which is live.
TEST_F(ScreenFlow, EachDaysEndLeadsToItsNextScreen) {
  enum End { Continue, Store, ReturnAndContinue, AtOnce };
  struct Case {
    const char* what;
    int level, subLevel, lives;
    bool pass;
    End end;
    Screen next;
    int wantLevel, wantSubLevel, wantLives;
    int levelGroup;  // the theme loaded after
    int won;         // the game over's flag
  } cases[] = {
      {"missed with lives left: Try Again", 1, 4, 3, false, Continue, Screen::Map, 1, 4, 2, 1, -1},
      {"passed: stored in a slot", 0, 5, 3, true, Store, Screen::Map, 0, 6, 3, 0, -1},
      {"passed: the save dialog returned from, then Continue", 2, 9, 3, true, ReturnAndContinue, Screen::Map, 2, 10,
       3, 2, -1},
      {"missed on the last life", 2, 7, 1, false, AtOnce, Screen::GameOver, 2, 7, 0, 2, 0},
      {"level 1's last day passed", 0, 12, 2, true, Continue, Screen::Map, 1, 1, 2, 1, -1},
      {"the last day of the career passed", 3, 12, 2, true, AtOnce, Screen::GameOver, 3, 12, 2, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!app) {
      ASSERT_NO_FATAL_FAILURE(Restart());
    }
    PlayerProfile& player = app->career.CurrentPlayer();
    ResultsUpTo(player, c.level, c.subLevel);
    player.tutorialsSeen = {0, 1, 2, 4, 6};  // every tutorial of level 0
    player.lives = c.lives;
    app->career.level = c.level;
    app->career.subLevel = c.subLevel;
    ASSERT_NO_FATAL_FAILURE(Play({"play on", [&] { app->mainMenu->result = MainMenuScreen::kPlayOn; },
                                  Screen::Map, false, c.level, {"MainMenu"}}));
    ASSERT_NO_FATAL_FAILURE(Play({"from the map", [&] { PlayOnMap(); }, Screen::Shop, false, c.level, {}}));
    ASSERT_NO_FATAL_FAILURE(Play({"out of the shop", [&] { FinishShop(); }, Screen::Board, false, c.level, {}}));
    const PlayerProfile before = player;
    std::vector<std::string> themeFreed;
    if (c.levelGroup != c.level) themeFreed.push_back("Level" + std::to_string(c.level + 1));
    const bool gameOver = c.next == Screen::GameOver;
    ASSERT_NO_FATAL_FAILURE(Play({"the day's end",
                                  [&] {
                                    if (c.end == Store || c.end == ReturnAndContinue)
                                      EndDayAndSave(c.end == Store);
                                    else if (c.end == Continue)
                                      EndDayAndContinue(c.pass);
                                    else
                                      EndDay(c.pass);
                                  },
                                  c.next, gameOver, c.levelGroup, themeFreed}));
    EXPECT_EQ(app->career.level, c.wantLevel);
    EXPECT_EQ(app->career.subLevel, c.wantSubLevel);
    EXPECT_EQ(player.lives, c.wantLives);
    if (c.next == Screen::Map) {
      EXPECT_EQ(app->mapScreen->levelIndex, c.wantLevel);
      EXPECT_EQ(app->mapScreen->subLevelIndex, c.wantSubLevel - 1);
      EXPECT_EQ(player.results[c.wantLevel][c.wantSubLevel - 1], RESULT_OPEN);
    } else {
      EXPECT_EQ(app->gameOverScreen->won, c.won);
    }
    if (c.won == 1) {
      EXPECT_EQ(std::memcmp(player.results, before.results, sizeof player.results), 0) << "results unchanged";
    }
    if (gameOver) {
      // The game over hands on to the high scores, which free the theme.
      ASSERT_NO_FATAL_FAILURE(Play({"out of the game over", [&] { ClickThrough(); }, Screen::HighScores, true, -1,
                                    {"Level" + std::to_string(c.level + 1)}}));
      EXPECT_EQ(player.points, 0) << "reported and cleared";
    }
    app.reset();
  }
}

// Closing the window on each kind of screen, reached along the new career's
// walk: the program ends without a double delete or a leak (which the
// sanitized build of this suite reports).
TEST_F(ScreenFlow, ClosingTheWindowOnEveryKindOfScreen) {
  const Screen kinds[] = {Screen::Menu,     Screen::Comics, Screen::Map,      Screen::Shop,      Screen::Slides,
                          Screen::Tutorial, Screen::Board,  Screen::GameOver, Screen::HighScores};
  for (Screen kind : kinds) {
    SCOPED_TRACE(Name(kind));
    if (!app) {
      ASSERT_NO_FATAL_FAILURE(Restart());
    }
    const std::vector<Step> walk = NewCareerWalk();
    for (size_t i = 0; Current() != kind; ++i) {
      ASSERT_LT(i, walk.size()) << "the walk never reaches it";
      ASSERT_NO_FATAL_FAILURE(Play(walk[i]));
    }
    app->CloseOnRequest();
    bool updated = false;
    for (int i = 0; i < 100 && !app->shutDown; ++i) app->RunLoopStep(updated);
    EXPECT_TRUE(app->shutDown);
    app.reset();
  }
}

// The developer's debug start is read from the working folder by a game
// without its containers; it never ships.
TEST(ShippedContent, HoldsNoDebugStart) {
  const std::filesystem::path config = std::filesystem::path(PROJECT_SOURCE_DIR) / "content" / "config";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(config))
    EXPECT_NE(entry.path().filename(), "debug_level.xml") << entry.path();
  for (const char* container : {"images.dat", "config_eng.dat", "music.dat"}) {
    Zuvi::DataPack pack;
    ASSERT_TRUE(pack.Open((std::filesystem::path(TEST_BINARY_DIR) / "data" / container).string())) << container;
    for (const Zuvi::DataPackEntry& e : pack.Entries()) {
      std::string name = e.fullName;
      for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_EQ(name.find("debug_level"), std::string::npos) << container << " holds " << e.fullName;
    }
  }
}

}  // namespace

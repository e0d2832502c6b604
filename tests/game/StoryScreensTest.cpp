// The comics, the game-over screen and the shop tutorial on the game's test
// kit: their layout files, paging with clicks and buttons, the comics'
// cross-fade, the storm's flash, the opening fade that keeps the game-over
// screen's clicks out, and each screen's one hand-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/ComicsScreen.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/ShopTutorialScreen.h"

namespace {

using GameTest::RecordingGraphics;
using GameTest::SizedImage;
using GameTest::TestFont;

// The application with its hand-backs counted.
class FlowApp : public GameTest::TestGameApp {
 public:
  // Tests set the counter they watch back to 0 before each pass, so an expected value of 1 means
  // exactly one hand-back in that pass. The overrides do nothing but count, so no following screen
  // opens and the screen under test can be looked at after it has left.
  int comicsFinished = 0, highScores = 0, shops = 0;
  void ComicsFinished() override { ++comicsFinished; }
  void ShowHighScoresAfterGame() override { ++highScores; }
  void ShowShop() override { ++shops; }
};

// Sets a resource global for the test's lifetime.
class Bound {
 public:
  // Taking the slot by reference gives the address of the global itself. The address is kept as
  // void** so that one plain class serves images and fonts alike. The old value is saved in the
  // initializer list, before the body overwrites the slot.
  template <typename T>
  Bound(T*& slot, T* value) : slot_(reinterpret_cast<void**>(&slot)), saved_(slot) {
    slot = value;
  }
  // Puts the old pointer back. The bound object must outlive this, so images and fonts are
  // declared before their Bound: members and locals are destroyed in reverse order, and the global
  // stops pointing at them first. Copying is deleted because a copy would write the saved value
  // back a second time.
  ~Bound() { *slot_ = saved_; }
  Bound(const Bound&) = delete;

 private:
  void** slot_;
  void* saved_;
};

// Base of the three fixtures below. It owns the application, the opened screens and the pictures
// that stand behind the resource globals; a derived fixture adds its layout file and its bindings.
class StoryScreens : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    app = std::make_unique<FlowApp>();
    app->hasFocus = true;
  }
  // The order matters: first the widgets leave the tree, then the screens are destroyed, then the
  // application they were built with. Destroying a screen earlier would leave the widget manager
  // holding a dangling pointer. Derived fixtures' Bound members are still in force here, as gtest
  // calls TearDown before the destructor.
  void TearDown() override {
    const auto& children = app->widgetManager->mChildren;
    // The loop walks a copy because RemoveWidget changes the very list that children refers to.
    for (Zuvi::Widget* w : std::vector<Zuvi::Widget*>(children.begin(), children.end()))
      app->widgetManager->RemoveWidget(w);
    screens.clear();
    app.reset();
    SaveFolderTest::TearDown();
  }
  void Write(const std::string& path, const std::string& text) {
    // An output stream does not create folders, so the parent has to exist first. An existing file
    // is overwritten, which lets a test write the same layout again with other contents.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
  }
  // The screen made, loaded, sized and in the widget tree; kept till the end.
  template <typename Screen, typename Load>
  Screen* Open(Load load) {
    // The screen reads its file before it is sized and enters the tree. Ownership then moves into
    // screens, so the raw pointer returned stays valid until TearDown, even after the screen has
    // handed back or been removed from the tree.
    auto screen = std::make_unique<Screen>(app.get());
    load(*screen);
    screen->Resize(0, 0, 800, 600);
    app->widgetManager->AddWidget(screen.get());
    Screen* raw = screen.get();
    screens.push_back(std::move(screen));
    return raw;
  }
  // One frame as the main loop runs it: a draw, the clock, an update.
  void Frame(GameScreen* s, uint32_t ms = 20) {
    // The recording is thrown away; the draw is made for its effect on the screen's state. As the
    // clock moves after the draw, these milliseconds are first seen by a later draw, which the
    // cross-fade test has to count in.
    RecordingGraphics rg;
    s->Draw(&rg.g);
    app->Advance(ms);
    s->Update();
  }
  void PastOpeningFade(GameScreen* s) {
    // The limit of 200 frames, 4 seconds of game time at 20 ms each, makes a fade that never ends
    // a failure instead of a hang. ASSERT returns from this helper alone, so callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE to stop as well.
    for (int i = 0; i < 200 && !s->fadeIn.IsDone(); ++i) Frame(s);
    ASSERT_TRUE(s->fadeIn.IsDone());
  }
  // Frames until the screen has handed back.
  void ToHandBack(GameScreen* s) {
    // Gives the closing fade up to 300 frames, 6 seconds of game time. The counters are left to
    // the caller, who checks them after the extra frames below so that a repeated hand-back would
    // show.
    for (int i = 0; i < 300 && !s->HasHandedBack(); ++i) Frame(s);
    ASSERT_TRUE(s->HasHandedBack());
    EXPECT_FALSE(app->widgetManager->HasChild(s));
    for (int i = 0; i < 5; ++i) Frame(s);  // later updates hand back no more
  }
  bool InTree(Zuvi::Widget* w) const { return app->widgetManager->HasChild(w); }
  // Counts over everything played since the application was made or effects was last cleared.
  // Tests with several passes therefore clear the list or compare with an earlier count.
  int Count(int sound) const { return static_cast<int>(std::count(app->effects.begin(), app->effects.end(), sound)); }

  std::unique_ptr<FlowApp> app;
  std::vector<std::unique_ptr<GameScreen>> screens;
  // Built before the Bound members of the derived fixtures and destroyed after them, so their
  // bindings are nested inside its lifetime.
  UnboundImages unbound;
  SizedImage page1{800, 600}, page2{800, 600}, page3{800, 600}, other{800, 600};
  // The two button kinds differ in size so that a test can tell from the widget's width and height
  // which picture it was laid out for.
  SizedImage button{64, 40}, buttonOver{64, 40}, endButton{200, 50}, endButtonOver{200, 50};
};

// --- comics ---------------------------------------------------------------------------

const char kComics[] = "ComicsScreen/comics_screen.xml";
// Level 0 and level 1 entries are mixed on purpose. Level 0 must come out as three pages, passing
// over the unknown picture and the Page element, and with the later of its two Music entries;
// level 1 has a single page.
const char kComicsLayout[] =
    "<Screens button_text_prev=\"Prev\" button_text_next=\"Next\" button_text_back=\"Back\">"
    "<Screen idlevel=\"0\" img=\"IMAGE_COMICS_TUTORIAL_1\"/>"
    "<Screen idlevel=\"1\" img=\"IMAGE_COMICS_FINAL\"/>"
    "<Screen idlevel=\"0\" img=\"IMAGE_NO_SUCH_PICTURE\"/>"
    "<Screen idlevel=\"0\" img=\"IMAGE_COMICS_TUTORIAL_2\"/>"
    "<Music idlevel=\"0\" music=\"music\\first.ogg\"/><Music idlevel=\"1\" music=\"music\\end.ogg\"/>"
    "<Screen idlevel=\"0\" img=\"IMAGE_COMICS_TUTORIAL_3\"/><Page idlevel=\"0\" img=\"IMAGE_COMICS_FINAL\"/>"
    "<Music idlevel=\"0\" music=\"music\\comics.ogg\"/></Screens>";

class Comics : public StoryScreens {
 protected:
  void SetUp() override {
    StoryScreens::SetUp();
    Write(kComics, kComicsLayout);
  }
  ComicsScreen* OpenComics(int level) {
    // The level is handed to Load, which picks the page set. Each call makes a new screen, and
    // earlier ones stay alive in screens.
    return Open<ComicsScreen>([&](ComicsScreen& s) { s.Load(kComics, level); });
  }
  // The cast is needed because Bound deduces T from both arguments: a SizedImage pointer next to
  // an Image pointer slot would not compile.
  Bound b1{IMAGE_COMICS_TUTORIAL_1, static_cast<Zuvi::Image*>(&page1)};
  Bound b2{IMAGE_COMICS_TUTORIAL_2, static_cast<Zuvi::Image*>(&page2)};
  Bound b3{IMAGE_COMICS_TUTORIAL_3, static_cast<Zuvi::Image*>(&page3)};
  Bound b4{IMAGE_COMICS_FINAL, static_cast<Zuvi::Image*>(&other)};
  Bound b5{IMAGE_COMICS_BUTTON, static_cast<Zuvi::Image*>(&button)};
  Bound b6{IMAGE_COMICS_BUTTON_OVER, static_cast<Zuvi::Image*>(&buttonOver)};
};

// The page set's pages in file order (an unknown picture adds none), its
// last music, and the one button that shows.
TEST_F(Comics, PageSetsPickTheirPagesMusicAndButton) {
  // Levels 7 and -1 fall back to level 0 and show its pages. Level 4 is kept although the file has
  // nothing for it, so it ends up with no pages, no music and the back button.
  struct Case {
    int level;
    int keptLevel;
    std::vector<Zuvi::Image*> pages;
    std::string music;
    int shown;
  } cases[] = {
      {0, 0, {&page1, &page2, &page3}, "music\\comics.ogg", ComicsScreen::kNext},
      {1, 1, {&other}, "music\\end.ogg", ComicsScreen::kBack},
      {7, 0, {&page1, &page2, &page3}, "music\\comics.ogg", ComicsScreen::kNext},
      {-1, 0, {&page1, &page2, &page3}, "music\\comics.ogg", ComicsScreen::kNext},
      {4, 4, {}, "", ComicsScreen::kBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ComicsScreen* s = OpenComics(c.level);
    EXPECT_EQ(s->level, c.keptLevel);
    EXPECT_EQ(s->pages, c.pages);
    EXPECT_EQ(s->music, c.music);
    ASSERT_EQ(s->buttons.size(), 3u);
    // The three buttons share one place and one look, and the vector index is the button id. Being
    // hidden is not enough: a button that does not show must be out of the widget tree too.
    for (int id = 0; id < 3; ++id) {
      Zuvi::ButtonWidget* b = s->buttons[static_cast<size_t>(id)];
      EXPECT_EQ(b->mVisible, id == c.shown) << id;
      EXPECT_EQ(InTree(b), id == c.shown) << id;
      EXPECT_EQ(b->mX, 730);
      EXPECT_EQ(b->mY, 550);
      EXPECT_EQ(b->mWidth, 64);
      EXPECT_EQ(b->mButtonImage, &button);
      EXPECT_EQ(b->mOverImage, &buttonOver);
    }
    EXPECT_EQ(s->shown, s->buttons[static_cast<size_t>(c.shown)]);
    EXPECT_EQ(s->buttons[ComicsScreen::kBack]->mLabel, "Back");
    app->widgetManager->RemoveWidget(s);
  }
}

// Three pages: two clicks reach the last and swap the next button for the
// back button; the third leaves, and the fade-out hands back once.  One
// page: the first click leaves.
TEST_F(Comics, ClicksPageOnAndTheLastOneLeaves) {
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    app->comicsFinished = 0;
    ComicsScreen* s = OpenComics(level);
    ASSERT_NO_FATAL_FAILURE(PastOpeningFade(s));
    // With level 0 this is 2, so the loop clicks twice. With level 1 it is 0, the loop does not
    // run, and the back button must be there from the start.
    const int last = static_cast<int>(s->pages.size()) - 1;
    for (int click = 0; click < last; ++click) {
      EXPECT_FALSE(InTree(s->buttons[ComicsScreen::kBack]));
      s->MouseDown(100, 100, Zuvi::CLICK_CODE_LEFT);
      EXPECT_EQ(s->page, click + 1);
      EXPECT_FALSE(s->leaving());
    }
    EXPECT_TRUE(InTree(s->buttons[ComicsScreen::kBack]));
    EXPECT_FALSE(InTree(s->buttons[ComicsScreen::kNext]));
    EXPECT_FALSE(s->buttons[ComicsScreen::kNext]->mVisible);
    // Taken just before the last click, because earlier page clicks and the pass before this one
    // have left their sounds in the same list.
    const int selects = Count(SOUND_SELECT);
    s->MouseDown(100, 100, Zuvi::CLICK_CODE_LEFT);
    EXPECT_EQ(Count(SOUND_SELECT), selects + 1);
    EXPECT_TRUE(s->leaving());
    EXPECT_EQ(app->GetCursor(), Zuvi::CURSOR_ARROW);
    EXPECT_EQ(s->page, last);
    ASSERT_NO_FATAL_FAILURE(ToHandBack(s));
    EXPECT_EQ(app->comicsFinished, 1);
    EXPECT_TRUE(s->buttons.empty()) << "the buttons go with the screen's leaving";
  }
}

TEST_F(Comics, ButtonsPageBothWaysAndBackLeaves) {
  ComicsScreen* s = OpenComics(0);
  // No wait for the opening fade here: the comics' buttons work from the first moment, unlike the
  // game-over screen's.
  s->ButtonClicked(ComicsScreen::kNext);
  s->ButtonClicked(ComicsScreen::kPrevious);
  EXPECT_EQ(s->page, 0);
  // The page just left is remembered even when turning backwards, as the cross-fade draws it
  // underneath the new one.
  EXPECT_EQ(s->previousPage, 1);
  s->ButtonClicked(ComicsScreen::kPrevious);
  EXPECT_EQ(s->page, 0) << "nothing before the first page";
  // From page 0 the three presses give 1, 2 and again 2. The next button does not leave the
  // screen; that takes the back button.
  s->ButtonClicked(ComicsScreen::kNext);
  s->ButtonClicked(ComicsScreen::kNext);
  s->ButtonClicked(ComicsScreen::kNext);
  EXPECT_EQ(s->page, 2) << "nothing past the last page";
  EXPECT_FALSE(s->leaving());
  s->ButtonClicked(ComicsScreen::kBack);
  EXPECT_TRUE(s->leaving());
  // Seven presses, seven sounds: the two that turned no page are heard as well.
  EXPECT_EQ(Count(SOUND_SELECT), 7);
}

// The new page comes in over the old one in half a second, its alpha
// rising from 0 to 254 with the time; a click in the middle turns on from
// the page then shown and starts the cross-fade again.
TEST_F(Comics, PagesCrossFadeAndAClickMidFadeStartsOver) {
  ComicsScreen* s = OpenComics(0);
  ASSERT_NO_FATAL_FAILURE(PastOpeningFade(s));
  // Draws once and lists the page pictures with their alphas from bottom to top. The draw itself
  // moves the fade on by the time since the previous draw, so every call to this changes the
  // state.
  auto drawn = [&] {
    RecordingGraphics rg;
    s->Draw(&rg.g);
    std::vector<std::pair<Zuvi::Image*, int>> pages;
    for (const GameTest::DrawRecord& d : rg.screen.draws)
      if (d.source == &page1 || d.source == &page2 || d.source == &page3) pages.push_back({d.source, d.color.mAlpha});
    return pages;
  };
  s->MouseDown(10, 10, Zuvi::CLICK_CODE_LEFT);
  ASSERT_EQ(s->pageFade, 1.0f);
  // The steps add up. With the 20 ms left over from the last frame, 20, 120 and 220 of the 500 ms
  // have passed, so the fade stands at 0.96, 0.76 and 0.56. Alphas are cut to whole numbers: 0.24
  // x 254 = 60.96 gives 60.
  struct Step {
    uint32_t ms;
    std::vector<std::pair<Zuvi::Image*, int>> pages;
  } steps[] = {
      // The last frame's 20 ms: fade 0.96, alpha (1 - 0.96) x 254.
      {0, {{&page1, 255}, {&page2, 10}}},
      {100, {{&page1, 255}, {&page2, 60}}},   // 0.76
      {100, {{&page1, 255}, {&page2, 111}}},  // 0.56
  };
  for (const Step& step : steps) {
    app->Advance(step.ms);
    EXPECT_EQ(drawn(), step.pages) << s->pageFade;
  }
  // Clicked with the fade at 0.56. The half-shown second page, index 1, becomes the old page at
  // full alpha, and the first page is no longer drawn.
  s->MouseDown(10, 10, Zuvi::CLICK_CODE_LEFT);
  EXPECT_EQ(s->previousPage, 1);
  EXPECT_EQ(s->page, 2);
  EXPECT_EQ(s->pageFade, 1.0f);
  // Half of the 500 ms: (1 - 0.5) x 254 = 127.
  app->Advance(250);
  EXPECT_EQ(drawn(), (std::vector<std::pair<Zuvi::Image*, int>>{{&page2, 255}, {&page3, 127}}));
  // 550 ms in all, past the end. The fade stops at 0 instead of going negative, and the old page
  // drops out of the drawing.
  app->Advance(300);
  EXPECT_EQ(drawn(), (std::vector<std::pair<Zuvi::Image*, int>>{{&page3, 255}})) << "the fade is over";
  EXPECT_EQ(s->pageFade, 0.0f);
}

TEST_F(Comics, WithoutTheFileThereIsNothingToPageThrough) {
  // SetUp has written the file, so it must go before the screen loads. Drawing and clicking with
  // an empty page list must not index into it, and the first click has to leave.
  std::filesystem::remove(kComics);
  ComicsScreen* s = OpenComics(0);
  EXPECT_TRUE(s->pages.empty());
  EXPECT_TRUE(InTree(s->buttons[ComicsScreen::kBack]));
  RecordingGraphics rg;
  s->Draw(&rg.g);
  s->MouseDown(1, 1, Zuvi::CLICK_CODE_LEFT);
  EXPECT_TRUE(s->leaving());
}

// --- game over --------------------------------------------------------------------------

const char kGameOver[] = "GameOverScreen/gameover_screen.xml";
// The first Screen is the lost page and the second the won page, matching won as 0 and 1. The
// second cloud has count 0 to test that such an animation is dropped.
const char kGameOverLayout[] =
    "<Screens button_text_back=\"On\" music=\"music\\gameover.ogg\">"
    "<Screen><Image img=\"IMAGE_GAMEOVER\" x=\"0\" y=\"0\" w=\"800\" h=\"600\"/>"
    "<Text text=\"Lost\" x=\"40\" y=\"400\" w=\"300\" h=\"100\"/>"
    "<ImageAnimation img=\"IMAGE_GAMEOVER_CLOUD1\" type=\"curved\" count=\"4\" timing=\"0.2\" time=\"10\" "
    "starttime=\"0\" curve=\"0,0;800,0;\"/>"
    "<ImageAnimation img=\"IMAGE_GAMEOVER_CLOUD2\" type=\"curved\" count=\"0\" timing=\"0.2\" time=\"10\" "
    "curve=\"0,0;800,0;\"/></Screen>"
    "<Screen><Image img=\"IMAGE_COMICS_FINAL\" x=\"0\" y=\"0\" w=\"800\" h=\"600\"/>"
    "<Text text=\"Won\" x=\"40\" y=\"40\" w=\"300\" h=\"100\"/>"
    "<ImageAnimation img=\"IMAGE_GAMEOVER_CLOUD3\" type=\"curved\" count=\"2\" timing=\"0.2\" time=\"10\" "
    "curve=\"0,0;800,0;\"/></Screen></Screens>";

class GameOver : public StoryScreens {
 protected:
  void SetUp() override {
    StoryScreens::SetUp();
    Write(kGameOver, kGameOverLayout);
  }
  GameOverScreen* OpenGameOver(int won) {
    return Open<GameOverScreen>([&](GameOverScreen& s) {
      // Set before Load, so that the choice of page and button made while loading already has it.
      s.won = won;
      s.Load(kGameOver);
    });
  }
  // The glow's size enters the flash test: half of 300 is the 150 taken off its position there.
  SizedImage scene{800, 600}, dark{800, 600}, glow{300, 300}, posy{172, 300};
  SizedImage cloud1{200, 400}, cloud2{200, 100}, cloud3{200, 200};
  Bound b1{IMAGE_GAMEOVER, static_cast<Zuvi::Image*>(&scene)};
  Bound b2{IMAGE_GAMEOVER_DARK, static_cast<Zuvi::Image*>(&dark)};
  Bound b3{IMAGE_GAMEOVER_FLASH, static_cast<Zuvi::Image*>(&glow)};
  Bound b4{IMAGE_GAMEOVER_POSY, static_cast<Zuvi::Image*>(&posy)};
  Bound b5{IMAGE_GAMEOVER_CLOUD1, static_cast<Zuvi::Image*>(&cloud1)};
  Bound b6{IMAGE_GAMEOVER_CLOUD2, static_cast<Zuvi::Image*>(&cloud2)};
  Bound b7{IMAGE_GAMEOVER_CLOUD3, static_cast<Zuvi::Image*>(&cloud3)};
  Bound b8{IMAGE_COMICS_FINAL, static_cast<Zuvi::Image*>(&other)};
  Bound b9{IMAGE_COMICS_BUTTON, static_cast<Zuvi::Image*>(&button)};
  Bound b10{IMAGE_COMICS_BUTTON_OVER, static_cast<Zuvi::Image*>(&buttonOver)};
  Bound b11{IMAGE_COMICS_BUTTON_END, static_cast<Zuvi::Image*>(&endButton)};
  Bound b12{IMAGE_COMICS_BUTTON_END_OVER, static_cast<Zuvi::Image*>(&endButtonOver)};
};

// Each page: its picture and text, the button's place and look; the storm
// (dark picture, animations, glow, Posy) only on the lost page.  Animations
// of both pages are read; one of count 0 is left out and its picture's grid
// left alone.
TEST_F(GameOver, EachPageWithItsButtonAndTheStormOnlyWhenLost) {
  TestFont font;
  // Declared after the font, so the global is restored before the font goes.
  Bound boundFont(FONT_DEFAULT, static_cast<Zuvi::Font*>(&font));
  struct Case {
    int won;
    Zuvi::Image* picture;
    std::string text;
    int x, y;
    Zuvi::Image* face;
    Zuvi::Image* over;
    bool storm;
  } cases[] = {
      {0, &scene, "Lost", 730, 550, &button, &buttonOver, true},
      {1, &other, "Won", 560, 530, &endButton, &endButtonOver, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won);
    // The font lives across both cases, and each expects exactly one text in its log.
    font.log->clear();
    GameOverScreen* s = OpenGameOver(c.won);
    EXPECT_EQ(s->fadeIn.musicName, "music\\gameover.ogg");
    ASSERT_EQ(s->pages.size(), 2u);
    // Three animations in the file, less the one with count 0. Whichever page is shown, the list
    // holds those of both.
    ASSERT_EQ(s->animations.size(), 2u);
    EXPECT_EQ(s->animations[0]->image, &cloud1);
    EXPECT_EQ(s->animations[1]->image, &cloud3);
    // The animation's count becomes the number of rows in its picture's grid, here 4.
    EXPECT_EQ(cloud1.mNumRows, 4);
    EXPECT_EQ(cloud2.mNumRows, 1) << "count 0: left out, its grid untouched";
    EXPECT_NE(log.find("count below 1"), std::string::npos);

    ASSERT_EQ(s->buttons.size(), 1u);
    Zuvi::ButtonWidget* b = s->buttons[0];
    EXPECT_TRUE(InTree(b));
    EXPECT_EQ(std::vector<int>({b->mX, b->mY, b->mWidth, b->mHeight}),
              std::vector<int>({c.x, c.y, c.face->GetWidth(), c.face->GetHeight()}));
    EXPECT_EQ(b->mButtonImage, c.face);
    EXPECT_EQ(b->mDownImage, c.face);
    EXPECT_EQ(b->mOverImage, c.over);
    EXPECT_EQ(b->mLabel, "On");

    RecordingGraphics rg;
    s->Draw(&rg.g);
    ASSERT_EQ(rg.screen.Of(c.picture).size(), 1u);
    EXPECT_EQ(rg.screen.Of(c.picture)[0].dest, Zuvi::Rect(0, 0, 800, 600));
    // The storm does not follow the file's page blocks: the lost page also draws the cloud listed
    // under the won page, and the won page draws neither. The dark picture and the glow are
    // recorded on the lost page even with no flash running, at alpha 0.
    for (Zuvi::Image* storm : {static_cast<Zuvi::Image*>(&dark), static_cast<Zuvi::Image*>(&glow),
                               static_cast<Zuvi::Image*>(&posy), static_cast<Zuvi::Image*>(&cloud1),
                               static_cast<Zuvi::Image*>(&cloud3)})
      EXPECT_EQ(rg.screen.Of(storm).size(), c.storm ? 1u : 0u);
    ASSERT_EQ(font.log->size(), 1u);
    EXPECT_EQ((*font.log)[0].text, c.text);
    EXPECT_EQ((*font.log)[0].color, Zuvi::Color::Black);
    app->widgetManager->RemoveWidget(s);
  }
}

// The flash: thunder after every five seconds (lost page only); its alpha
// rises to 255 in the first fifth, then falls off from above 255, clamped
// when drawn; the glow turns with the time about its pivot.
TEST_F(GameOver, FlashAlphaAndThunder) {
  GameOverScreen* s = OpenGameOver(0);
  // 4.9 s is just short of the five seconds and 0.2 s more passes them. The flash then starts with
  // its full 0.3 s; the 0.1 s of overshoot is not taken off.
  s->Advance(4.9f);
  EXPECT_EQ(s->flashRemaining, 0.0f);
  EXPECT_EQ(Count(SOUND_THUNDER), 0);
  s->Advance(0.2f);
  EXPECT_FLOAT_EQ(s->flashRemaining, 0.3f);
  EXPECT_EQ(s->flashAlpha, 0);
  EXPECT_EQ(Count(SOUND_THUNDER), 1);
  // Half of the 5.1 seconds run so far.
  EXPECT_FLOAT_EQ(s->flashAngle, 2.55f);

  // The rise takes 0.06 s and slows towards its end: with 0.27 s left it is half over, and 255 x
  // (1 - 0.5 x 0.5) gives 191. The fall goes with the square of the time left: at 0.2 s, 255 x (2
  // x 0.2 / 0.3) squared gives 453, drawn as 255. It comes down to 255 at 0.15 s.
  struct Case {
    float remaining;
    int alpha;
    int drawn;
  } cases[] = {
      {0.3f, 0, 0}, {0.27f, 191, 191}, {0.255f, 239, 239}, {0.2f, 453, 255}, {0.16f, 290, 255},
      {0.075f, 63, 63}, {0.003f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remaining);
    // Each case places the flash by hand. Advancing by 0 seconds recomputes the alpha without
    // using up any of the time left, and the zeroed flashElapsed keeps a new flash from starting.
    s->flashRemaining = c.remaining;
    s->flashElapsed = 0.0f;
    s->Advance(0.0f);
    EXPECT_EQ(s->flashAlpha, c.alpha);
    RecordingGraphics rg;
    s->Draw(&rg.g);
    ASSERT_EQ(rg.screen.Of(&dark).size(), 1u);
    EXPECT_EQ(rg.screen.Of(&dark)[0].color.mAlpha, c.drawn);
    ASSERT_EQ(rg.screen.Of(&glow).size(), 1u);
    const GameTest::DrawRecord flash = rg.screen.Of(&glow)[0];
    EXPECT_EQ(flash.color.mAlpha, c.drawn);
    // The glow is centred on (598, 189), but it turns about a point 174 down from its top, not
    // about its middle at 150. The angle is passed on with its sign turned, and stays the same in
    // every case since no time passes.
    EXPECT_EQ(flash.dest.mX, 598 - 150);
    EXPECT_EQ(flash.dest.mY, 189 - 150);
    EXPECT_FLOAT_EQ(flash.centerX, 150.0f);
    EXPECT_FLOAT_EQ(flash.centerY, 174.0f);
    EXPECT_NEAR(flash.angle, -2.55, 1e-5);
    EXPECT_EQ(rg.screen.Of(&posy)[0].color.mAlpha, 255) << "Posy is drawn opaque";
  }
  // The last case left 0.003 s, less than the step.
  s->Advance(0.01f);
  EXPECT_EQ(s->flashRemaining, 0.0f) << "not below 0";

  GameOverScreen* won = OpenGameOver(1);
  // The flash timer runs on the won page as well; only the sound is held back. The one thunder
  // counted is still that of the lost screen above.
  won->Advance(5.1f);
  EXPECT_FLOAT_EQ(won->flashRemaining, 0.3f);
  EXPECT_EQ(Count(SOUND_THUNDER), 1) << "no thunder on the won page";
}

// Clicks and the button only sound during the opening fade; afterwards
// either leaves, and the fade-out hands back to the high scores once.
TEST_F(GameOver, ClicksWaitForTheOpeningFade) {
  for (bool byButton : {false, true}) {
    SCOPED_TRACE(byButton);
    app->highScores = 0;
    // Cleared for each pass, so that the count of 2 below covers just the two refused clicks,
    // which sound although they do nothing else.
    app->effects.clear();
    GameOverScreen* s = OpenGameOver(0);
    Frame(s);
    s->MouseDown(100, 100, Zuvi::CLICK_CODE_LEFT);
    s->ButtonClicked(0);
    EXPECT_FALSE(s->leaving());
    EXPECT_EQ(Count(SOUND_SELECT), 2);
    ASSERT_NO_FATAL_FAILURE(PastOpeningFade(s));
    if (byButton)
      s->ButtonClicked(0);
    else
      s->MouseDown(100, 100, Zuvi::CLICK_CODE_LEFT);
    EXPECT_TRUE(s->leaving());
    ASSERT_NO_FATAL_FAILURE(ToHandBack(s));
    EXPECT_EQ(app->highScores, 1);
    // The button list may be empty once the screen has left; the tree is then asked for a null
    // pointer, which it must not report as a child.
    EXPECT_FALSE(InTree(s->buttons.empty() ? nullptr : s->buttons[0]));
  }
}

// --- shop tutorial ---------------------------------------------------------------------

const char kSlides[] = "ShopTutorialScreen/screens.xml";

// Builds a file with the given number of slides. The Note in each slide and the Slide element at
// the end are names the loader has to pass over, so with 0 slides the file still has an element
// but must yield none.
std::string SlidesFile(int slides) {
  std::string text = "<Screens>";
  for (int i = 0; i < slides; ++i)
    text += "<Screen><Image img=\"IMAGE_COMICS_FINAL\" x=\"10\" y=\"20\" w=\"300\" h=\"200\"/><Note/>"
            "<Text text=\"Slide " + std::to_string(i + 1) + "\" x=\"40\" y=\"300\" w=\"500\" h=\"60\"/></Screen>";
  return text + "<Slide/></Screens>";
}

class Slides : public StoryScreens {
 protected:
  ShopTutorialScreen* OpenSlides(int count) {
    // Rewrites the same file on each call, so one test can open screens with different slide
    // counts.
    Write(kSlides, SlidesFile(count));
    return Open<ShopTutorialScreen>([](ShopTutorialScreen& s) { s.LoadSlides(kSlides); });
  }
  Bound b1{IMAGE_COMICS_FINAL, static_cast<Zuvi::Image*>(&other)};
  Bound b2{IMAGE_COMICS_BUTTON, static_cast<Zuvi::Image*>(&button)};
  // Must stay above its binding below: it has to exist when its address is taken and to outlive
  // the restore.
  SizedImage banner{440, 230};
  Bound b3{IMAGE_BAKERGOAL, static_cast<Zuvi::Image*>(&banner)};
};

// 0, 1 and 3 slides: the finish button from the start or on the last slide;
// clicks (right ones too) page on, the one on the last slide finishes, and
// the shop opens once.
TEST_F(Slides, ClicksPageToTheFinishAndTheShopOpensOnce) {
  for (int count : {0, 1, 3}) {
    SCOPED_TRACE(count);
    app->shops = 0;
    ShopTutorialScreen* s = OpenSlides(count);
    ASSERT_EQ(s->slides.size(), static_cast<size_t>(count));
    ASSERT_NO_FATAL_FAILURE(PastOpeningFade(s));
    // Runs for every slide but the last: twice with 3 slides, not at all with 1 or 0. The count is
    // a signed int, so 0 - 1 is -1 and the loop is simply skipped.
    for (int slide = 0; slide < count - 1; ++slide) {
      EXPECT_EQ(s->slideIndex, slide);
      EXPECT_TRUE(InTree(s->buttons[ShopTutorialScreen::kNext]));
      EXPECT_FALSE(InTree(s->buttons[ShopTutorialScreen::kFinish]));
      // The first page turn uses a right click and the second a left one, so both buttons are
      // covered.
      s->MouseDown(400, 300, slide == 0 ? Zuvi::CLICK_CODE_RIGHT : Zuvi::CLICK_CODE_LEFT);
      EXPECT_FALSE(s->finished());
    }
    EXPECT_EQ(s->shownButton, s->buttons[ShopTutorialScreen::kFinish]);
    EXPECT_TRUE(InTree(s->buttons[ShopTutorialScreen::kFinish]));
    EXPECT_FALSE(InTree(s->buttons[ShopTutorialScreen::kNext]));
    EXPECT_FALSE(InTree(s->buttons[ShopTutorialScreen::kUnused]));
    s->MouseDown(400, 300, Zuvi::CLICK_CODE_RIGHT);
    EXPECT_TRUE(s->finished());
    EXPECT_EQ(app->GetCursor(), Zuvi::CURSOR_ARROW);
    ASSERT_NO_FATAL_FAILURE(ToHandBack(s));
    EXPECT_EQ(app->shops, 1);
  }
}

TEST_F(Slides, ButtonsPageAndFinish) {
  ShopTutorialScreen* s = OpenSlides(3);
  s->ButtonClicked(ShopTutorialScreen::kNext);
  s->ButtonClicked(ShopTutorialScreen::kNext);
  EXPECT_EQ(s->slideIndex, 2);
  // Already on the last slide, so the index stays at 2. The next button does not finish the
  // tutorial, whereas a click on the screen there does.
  s->ButtonClicked(ShopTutorialScreen::kNext);
  EXPECT_EQ(s->slideIndex, 2);
  EXPECT_FALSE(s->finished());
  s->ButtonClicked(ShopTutorialScreen::kFinish);
  EXPECT_TRUE(s->finished());
  // Three presses on next, the last without effect, and one on finish.
  EXPECT_EQ(Count(SOUND_SELECT), 4);
}

// White, the goal banner, then the slide's pictures stretched and its texts
// in white.
TEST_F(Slides, ASlideDrawsOverTheBanner) {
  TestFont font;
  Bound boundFont(FONT_DIALOG14, static_cast<Zuvi::Font*>(&font));
  ShopTutorialScreen* s = OpenSlides(3);
  // Moves to the second slide, so that the text check shows the current slide being drawn and not
  // just the first.
  s->ButtonClicked(ShopTutorialScreen::kNext);
  RecordingGraphics rg;
  s->Draw(&rg.g);
  // An ASSERT, because the records are indexed right below and a shorter list would be read past
  // its end.
  ASSERT_GE(rg.screen.draws.size(), 3u);
  EXPECT_EQ(rg.screen.draws[0].kind, "fill");
  EXPECT_EQ(rg.screen.draws[0].color, Zuvi::Color::White);
  EXPECT_EQ(rg.screen.draws[1].source, &banner);
  EXPECT_EQ(rg.screen.draws[1].dest, Zuvi::Rect(0, 0, 440, 230));
  EXPECT_EQ(rg.screen.draws[2].source, &other);
  EXPECT_EQ(rg.screen.draws[2].dest, Zuvi::Rect(10, 20, 300, 200));
  ASSERT_EQ(font.log->size(), 1u);
  EXPECT_EQ((*font.log)[0].text, "Slide 2");
  EXPECT_EQ((*font.log)[0].color, Zuvi::Color::White);
}

}  // namespace

// The high-score screen on the game's test kit: its layout file, the page
// buttons on every kind of page, the rows (ranks, dot leaders, the one red
// row), the views with and without the score service, the opening fade that
// keeps clicks out, the way back, and the game shell's two ways in.  Then the
// screen drawn from the packed content for scripts/shots.sh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScoresFixture.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/HighScoreScreen.h"

namespace {

using namespace ScoresTest;
using GameTest::RecordingGraphics;
using GameTest::SizedImage;
using GameTest::TestFont;

const char kLayout[] = "HighScoresScreen/hscores_screen.xml";
const char kTestLayout[] =
    "<Screens button_text_next=\"Next\" button_text_prev=\"Prev\" button_text_local=\"Here\" "
    "button_text_day=\"Day\" button_text_week=\"Week\" button_text_month=\"Month\" button_text_all=\"All\" "
    "button_text_back=\"Back\" x=\"340\" y=\"180\" width=\"200\" height=\"300\" spacing=\"30\" "
    "music=\"music\\level1.ogg\">"
    "<Screen><Image img=\"IMAGE_HS_BGR\" x=\"0\" y=\"0\" w=\"800\" h=\"600\"/>"
    "<Text text=\"Local\" x=\"340\" y=\"100\" w=\"200\" h=\"40\"/><Note/>"
    "<Image img=\"FONT_DEFAULT\" x=\"1\" y=\"2\" w=\"3\" h=\"4\"/></Screen>"
    "<screen><Text text=\"not a Screen\"/></screen>"
    "<Screen><Text text=\"Day\"/></Screen></Screens>";

// Sets a resource global for the test's lifetime.
template <typename T>
class Bound {
 public:
  Bound(T*& slot, T* value) : slot_(slot), saved_(slot) { slot = value; }
  ~Bound() { slot_ = saved_; }

 private:
  T*& slot_;
  T* saved_;
};

// Ranked rows P<n> with scores 100 + n: the best is the last one seeded.
std::vector<Row> Ranked(int count) {
  std::vector<Row> rows;
  for (int i = 0; i < count; ++i) rows.push_back({"P" + std::to_string(i), 100 + i});
  return rows;
}

class ScreenTest : public ScoresFolder {
 protected:
  void SetUp() override {
    ScoresFolder::SetUp();
    WriteBytes(kLayout, kTestLayout);
  }
  void TearDown() override {
    Discard();
    ScoresFolder::TearDown();
  }

  HighScoreScreen* Open() {
    Discard();
    screen = new HighScoreScreen(app.get());
    screen->LoadLayout(kLayout);
    screen->Resize(0, 0, 800, 600);
    app->widgetManager->AddWidget(screen);
    return screen;
  }
  void Discard() {
    if (!screen) return;
    if (app->widgetManager->HasChild(screen)) app->widgetManager->RemoveWidget(screen);
    delete screen;
    screen = nullptr;
  }
  // One frame as the main loop runs it: a draw, 10 ms, an update.
  void Frame(HighScoreScreen* s) {
    RecordingGraphics rg;
    s->Draw(&rg.g);
    app->Advance(10);
    s->Update();
  }
  void FinishFadeIn(HighScoreScreen* s) {
    for (int frames = 0; frames < 200 && !s->fadeIn.IsDone(); ++frames) Frame(s);
    ASSERT_TRUE(s->fadeIn.IsDone());
  }
  static Zuvi::ButtonWidget* Button(HighScoreScreen* s, int id) { return s->screenButtons[static_cast<size_t>(id)]; }
  static std::vector<bool> Enabled(HighScoreScreen* s) {
    std::vector<bool> enabled;
    for (Zuvi::ButtonWidget* b : s->screenButtons) enabled.push_back(!b->mDisabled);
    return enabled;
  }

  HighScoreScreen* screen = nullptr;
};

TEST_F(ScreenTest, LayoutFileGivesLabelsListMusicAndOneDecorationPerScreen) {
  SizedImage face(160, 40), background(800, 600);
  Bound<Zuvi::Image> boundFace(IMAGE_BUTTON_HS_NORMAL, &face), boundBackground(IMAGE_HS_BGR, &background);
  Open();
  const std::vector<std::string> labels = {"Next", "Prev", "Here", "Day", "Week", "Month", "All", "Back"};
  for (int id = 0; id < HighScoreScreen::kButtonCount; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Button(screen, id)->mLabel, labels[static_cast<size_t>(id)]);
    // A column along the right edge, 5 px apart.
    EXPECT_EQ(Button(screen, id)->mX, 630);
    EXPECT_EQ(Button(screen, id)->mY, 160 + id * 45);
    EXPECT_EQ(Button(screen, id)->mWidth, 160);
    EXPECT_TRUE(Button(screen, id)->mWantsHandCursor);
  }
  EXPECT_EQ(std::vector<int>({screen->listX, screen->listY, screen->listWidth, screen->listHeight, screen->rowSpacing}),
            std::vector<int>({340, 180, 200, 300, 30}));
  EXPECT_EQ(screen->fadeIn.musicName, "music\\level1.ogg");
  EXPECT_EQ(screen->fadeIn.owner, app.get());
  EXPECT_EQ(screen->fadeOut.owner, app.get());
  // Only elements named exactly "Screen"; in each only Text and Image, an
  // image named by an id of another kind drawing nothing.
  ASSERT_EQ(screen->screenLayouts.size(), 2u);
  const HighScoreScreen::ScreenPage& local = screen->screenLayouts[0];
  ASSERT_EQ(local.images.size(), 2u);
  EXPECT_EQ(local.images[0].image, &background);
  EXPECT_EQ(local.images[1].image, nullptr);
  ASSERT_EQ(local.texts.size(), 1u);
  EXPECT_EQ(local.texts[0].text, "Local");
  EXPECT_EQ(screen->screenLayouts[1].texts[0].text, "Day");

  // Without the file: no labels, no list, no decoration, no music; the
  // buttons are still there.
  fs::remove(kLayout);
  Open();
  EXPECT_EQ(screen->screenButtons.size(), 8u);
  for (Zuvi::ButtonWidget* b : screen->screenButtons) EXPECT_EQ(b->mLabel, "");
  EXPECT_EQ(screen->listWidth + screen->rowSpacing, 0);
  EXPECT_TRUE(screen->screenLayouts.empty());
  EXPECT_EQ(screen->fadeIn.musicName, "");
}

// The page buttons for tables of 0, 10, 11 and 25 scores on the first,
// middle and last page; the rows shown follow the page.
// The suns turn about (598, 213), the inner one forward and the outer one
// back, by half a radian a second of the active time.
TEST_F(ScreenTest, TheSunsTurnInOppositeDirectionsAboutOnePoint) {
  SizedImage inner(190, 190), outer(320, 320);
  Bound<Zuvi::Image> boundInner(IMAGE_MMENU_SUN1, &inner), boundOuter(IMAGE_MMENU_SUN2, &outer);
  Open();
  for (int i = 0; i < 100; ++i) Frame(screen);  // one second
  RecordingGraphics rg;
  screen->Draw(&rg.g);
  const auto in = rg.screen.Of(&inner), out = rg.screen.Of(&outer);
  ASSERT_EQ(in.size(), 1u);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(in[0].angle, 0.5, 0.01);
  EXPECT_NEAR(out[0].angle, -0.5, 0.01);
  EXPECT_EQ(in[0].dest.mX + in[0].centerX, 598);
  EXPECT_EQ(in[0].dest.mY + in[0].centerY, 213);
  EXPECT_EQ(out[0].dest.mX + out[0].centerX, 598);
  EXPECT_EQ(out[0].dest.mY + out[0].centerY, 213);
}

TEST_F(ScreenTest, PageButtonsFollowThePage) {
  struct Case {
    int entries;
    int nextClicks;
    int pageCount;
    int page;
    bool next, prev;
    size_t rows;
  } cases[] = {
      {0, 0, 0, 0, false, false, 0},  {10, 0, 1, 0, false, false, 10}, {11, 0, 2, 0, true, false, 10},
      {11, 1, 2, 1, false, true, 1},  {25, 0, 3, 0, true, false, 10},  {25, 1, 3, 1, true, true, 10},
      {25, 2, 3, 2, false, true, 5},  {25, 4, 3, 2, false, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries, " + std::to_string(c.nextClicks) + " clicks");
    fs::remove(Container());
    if (c.entries) SeedLocal(Ranked(c.entries));
    Open();
    ASSERT_NO_FATAL_FAILURE(FinishFadeIn(screen));
    for (int i = 0; i < c.nextClicks; ++i) screen->ButtonClicked(HighScoreScreen::kNext);
    EXPECT_EQ(screen->pageCount, c.pageCount);
    EXPECT_EQ(screen->page, c.page);
    EXPECT_EQ(Button(screen, HighScoreScreen::kNext)->mVisible, c.next);
    EXPECT_EQ(Button(screen, HighScoreScreen::kPrevious)->mVisible, c.prev);
    EXPECT_EQ(Button(screen, HighScoreScreen::kNext)->mLabel, "Next");
    EXPECT_EQ(Button(screen, HighScoreScreen::kPrevious)->mLabel, "Prev");
    ASSERT_EQ(screen->shownEntries.size(), c.rows);
    if (c.rows) {
      EXPECT_EQ(screen->shownEntries[0].name, "P" + std::to_string(c.entries - 1 - c.page * 10));
    }
  }
  // And back again.
  screen->ButtonClicked(HighScoreScreen::kPrevious);
  EXPECT_EQ(screen->page, 1);
  EXPECT_TRUE(Button(screen, HighScoreScreen::kNext)->mVisible);
  EXPECT_TRUE(Button(screen, HighScoreScreen::kPrevious)->mVisible);
}

TEST(HighScoreRows, RankNameAndDotLeadersUpToTheScore) {
  TestFont font;  // 8 px a character
  struct Case {
    int rank;
    std::string name;
    int32_t count;
    int width;
    std::string line, score;
  } cases[] = {
      // " 300" takes 32 px of 200: dots while the line is under 168 px.
      {1, "Ann", 300, 200, "1. Ann ..............", " 300"},
      {10, "Ann", -5, 200, "10. Ann ..............", " -5"},
      // Exactly as wide as the room: no dot.
      {1, "Ann", 300, 88, "1. Ann ", " 300"},
      // A name wider than the row is cut short with dots, clear of its score
      // (168 - 32 = 136 px of room: 17 characters).
      {3, "Bartholomew Featherstonehaugh", 1234567, 200, "3. Bartholomew...", " 1234567"},
      // A narrow row (56 px of room: 7 characters) keeps what fits beside
      // the dots.
      {1, "Annabel", 300, 88, "1. A...", " 300"},
  };
  for (const Case& c : cases) {
    std::string line, score;
    HighScoreScreen::RowTexts(c.rank, {c.name, 0, 0, 0, c.count}, c.width, &font, line, score);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(score, c.score);
  }
}

// After a game over the page of the reported score opens and only its row is
// red, even beside an equal older score of the same name; from the menu no
// row is red.
TEST_F(ScreenTest, AfterAGameOverThePageOfTheScoreOpensWithItsRowRed) {
  std::vector<Row> rows = Ranked(25);
  rows.push_back({"Posy", 111});
  SeedLocal(rows);
  app->career.currentPlayerName = "Posy";
  app->career.CurrentPlayer().points = 111;
  TestFont font;
  Bound<Zuvi::Font> boundFont(FONT_DIALOG16, &font);

  app->ShowHighScoresAfterGame();
  HighScoreScreen* shown = app->highScoreScreen;
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(app->widgetManager->HasChild(shown));
  EXPECT_EQ(app->career.CurrentPlayer().points, 0) << "the points are reported once";
  EXPECT_EQ(LocalRows().back(), (Row{"Posy", 111}));
  // Ranks: P24..P12 (1-13), then of the scores of 111 the new Posy, the old
  // Posy and P11 (14-16): page 1, rows 4 to 6.
  EXPECT_EQ(shown->view, HighScoreTable::kLocal);
  EXPECT_EQ(shown->page, 1);
  EXPECT_EQ(shown->pageCount, 3);

  auto rowColours = [&](HighScoreScreen* s) {
    font.log->clear();
    RecordingGraphics rg;
    s->Draw(&rg.g);
    std::vector<std::string> drawn;
    for (const TestFont::Text& t : *font.log)
      if (t.text.find('.') != std::string::npos)
        drawn.push_back(t.text.substr(0, t.text.find(' ', 4)) + (t.color == Zuvi::Color(200, 0, 0) ? " red" : ""));
    return drawn;
  };
  std::vector<std::string> expected;
  for (int rank = 11; rank <= 20; ++rank) {
    std::string name = rank == 14 || rank == 15 ? "Posy" : "P" + std::to_string(rank <= 13 ? 25 - rank : 27 - rank);
    expected.push_back(std::to_string(rank) + ". " + name + (rank == 14 ? " red" : ""));
  }
  EXPECT_EQ(rowColours(shown), expected);

  // Row placement: the line at the list's left edge, the score right-aligned
  // to the list's width, one row height apart.
  font.log->clear();
  RecordingGraphics rg;
  shown->Draw(&rg.g);
  std::vector<TestFont::Text> scores;
  for (const TestFont::Text& t : *font.log)
    if (t.text == " 111") scores.push_back(t);
  ASSERT_EQ(scores.size(), 3u);
  EXPECT_EQ(scores[0].x, 340 + 200 - 4 * 8);
  EXPECT_EQ(scores[0].y, 30 * 3 + 180 - 3);
  EXPECT_EQ(scores[1].y, 30 * 4 + 180 - 3);

  app->OnMainMenuCommand(3);
  ASSERT_NE(app->highScoreScreen, nullptr);
  EXPECT_FALSE(app->highScoreScreen->table.lastReported) << "a new screen replaces the old one";
  EXPECT_EQ(app->widgetManager->mChildren.size(), 1u + HighScoreScreen::kButtonCount);
  EXPECT_EQ(app->highScoreScreen->page, 0);
  for (const std::string& row : rowColours(app->highScoreScreen))
    EXPECT_EQ(row.find(" red"), std::string::npos) << row;
  EXPECT_EQ(LocalRows().size(), 27u) << "nothing is reported from the menu";
}

TEST_F(ScreenTest, ClicksDuringTheOpeningFadeDoNothingAndBackHandsBack) {
  SeedLocal(Ranked(25));
  app->highScoreScreen = Open();
  screen = nullptr;  // the application owns it now
  HighScoreScreen* s = app->highScoreScreen;
  Frame(s);
  for (int id : {HighScoreScreen::kNext, HighScoreScreen::kDaily, HighScoreScreen::kBack}) s->ButtonClicked(id);
  EXPECT_EQ(s->page, 0);
  EXPECT_EQ(s->view, HighScoreTable::kLocal);
  EXPECT_FALSE(s->leaving());

  ASSERT_NO_FATAL_FAILURE(FinishFadeIn(s));
  s->ButtonClicked(HighScoreScreen::kNext);
  EXPECT_EQ(s->page, 1);
  s->ButtonClicked(HighScoreScreen::kBack);
  EXPECT_TRUE(s->leaving());
  s->ButtonClicked(HighScoreScreen::kNext);
  EXPECT_EQ(s->page, 1) << "a click while leaving";
  for (int frames = 0; frames < 300 && !s->HasHandedBack(); ++frames) Frame(s);
  ASSERT_TRUE(s->HasHandedBack());
  EXPECT_FALSE(app->widgetManager->HasChild(s));
  for (Zuvi::ButtonWidget* b : s->screenButtons) EXPECT_FALSE(app->widgetManager->HasChild(b));
  EXPECT_EQ(app->highScoreScreen, s) << "the screen stays with the application";
}

// The screen with the score service: it opens on the all-time list; a view
// that fails later shows the local table and leaves the online views on.
using OnlineScreen = OnlineScores;

TEST_F(OnlineScreen, OpensOnTheServersListAndFallsBackPerView) {
  HighScoreScreen s(app.get());
  s.LoadLayout(kLayout);
  s.Resize(0, 0, 800, 600);
  app->widgetManager->AddWidget(&s);
  EXPECT_TRUE(s.online);
  EXPECT_EQ(s.view, HighScoreTable::kAllTime);
  EXPECT_EQ(Rows(s.shownEntries), (std::vector<Row>{{"Ann", 300}, {"Bob", 200}}));
  for (Zuvi::ButtonWidget* b : s.screenButtons) EXPECT_FALSE(b->mDisabled);
  RecordingGraphics rg;
  for (int frames = 0; frames < 200 && !s.fadeIn.IsDone(); ++frames) {
    s.Draw(&rg.g);
    app->Advance(10);
  }

  server->InjectFault(SoapTestServer::Fault::SoapFault500);
  s.ButtonClicked(HighScoreScreen::kDaily);
  EXPECT_EQ(s.view, HighScoreTable::kDaily);
  EXPECT_EQ(Rows(s.shownEntries), (std::vector<Row>{{"Local", 42}}));
  EXPECT_TRUE(s.online);
  for (Zuvi::ButtonWidget* b : s.screenButtons) EXPECT_FALSE(b->mDisabled);
  app->widgetManager->RemoveWidget(&s);
}

TEST_F(ScreenTest, WithoutTheServiceTheOnlineViewsAreDisabled) {
  SeedLocal({{"Local", 42}});
  Open();
  EXPECT_FALSE(screen->online);
  EXPECT_EQ(screen->view, HighScoreTable::kLocal);
  EXPECT_EQ(Rows(screen->shownEntries), (std::vector<Row>{{"Local", 42}}));
  EXPECT_EQ(Enabled(screen), (std::vector<bool>{true, true, true, false, false, false, false, true}));
}

// The shipped layout: five views, each with the background and a title, and
// a list of ten rows that fits the paper of IMAGE_HS_LIST at (313, 72).
TEST_F(ScreenTest, ShippedLayoutFitsTheListPicture) {
  const fs::path content = fs::path(PROJECT_SOURCE_DIR) / "content";
  fs::copy_file(content / "config" / kLayout, kLayout, fs::copy_options::overwrite_existing);
  SizedImage background(800, 600);
  Bound<Zuvi::Image> bound(IMAGE_HS_BGR, &background);
  Open();
  ASSERT_EQ(screen->screenLayouts.size(), 5u);
  for (const HighScoreScreen::ScreenPage& page : screen->screenLayouts) {
    ASSERT_EQ(page.images.size(), 1u);
    EXPECT_EQ(page.images[0].image, &background);
    ASSERT_EQ(page.texts.size(), 1u);
    EXPECT_FALSE(page.texts[0].text.empty());
  }
  for (Zuvi::ButtonWidget* b : screen->screenButtons) EXPECT_FALSE(b->mLabel.empty());
  EXPECT_FALSE(screen->fadeIn.musicName.empty());

  const std::string png = ReadBytes(content / "images" / "hscores" / "list.png");
  ASSERT_GE(png.size(), 24u);
  auto be32 = [&](size_t at) {
    return (static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
           (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]);
  };
  const int w = be32(16), h = be32(20);
  EXPECT_GE(screen->listX, 313 + 10);
  EXPECT_LE(screen->listX + screen->listWidth, 313 + w - 10);
  // Text rows hang about 16 px above their baseline.
  EXPECT_GE(screen->listY - 3 - 16, 72);
  EXPECT_LE(screen->listY - 3 + 9 * screen->rowSpacing, 72 + h - 40);
  // The list keeps clear of the column of buttons.
  EXPECT_LT(313 + w, 630);
}

// --- pictures for scripts/shots.sh ---------------------------------------------------

// The game started on the packed content, the screen's layout and the score
// service's settings as plain files (the configuration container closed).
class ScreenShots : public OnlineScores {
 protected:
  void SetUp() override {
    OnlineScores::SetUp();
    fs::create_directories("data");
    for (const char* name : {"images.dat", "config_eng.dat", "music.dat"})
      fs::create_symlink(fs::path(TEST_BINARY_DIR) / "data" / name, fs::path("data") / name);
    const std::string folder = app->appFolder;
    app->Init();
    ASSERT_TRUE(app->fatalErrors.empty()) << app->fatalErrors[0];
    app->LoaderBody();
    app->LoadMainMenuGroup();
    ASSERT_TRUE(app->fatalErrors.empty()) << app->fatalErrors[0];
    app->appFolder = folder;
    delete app->configPack;
    app->configPack = nullptr;
    fs::copy_file(fs::path(PROJECT_SOURCE_DIR) / "content" / "config" / kLayout, kLayout);
    ASSERT_NE(IMAGE_HS_LIST, nullptr);
    ASSERT_NE(FONT_DIALOG16, nullptr);
  }

  static std::string ShotsDir() {
    const char* dir = std::getenv("SHOTS_DIR");
    std::string path = dir && *dir ? dir : std::string(TEST_BINARY_DIR) + "/shots/hscores";
    fs::create_directories(path);
    return path;
  }
  // The screen and its buttons, past the opening fade, into <name>.
  void Shoot(HighScoreScreen* s, const std::string& name) {
    RecordingGraphics scratch;
    for (int frames = 0; frames < 200 && !s->fadeIn.IsDone(); ++frames) {
      s->Draw(&scratch.g);
      app->Advance(10);
    }
    Zuvi::MemoryImage image;
    image.Create(800, 600);
    Zuvi::Graphics g(&image);
    s->Draw(&g);
    for (Zuvi::ButtonWidget* b : s->screenButtons) {
      if (!b->mVisible) continue;
      Zuvi::Graphics c(g);
      c.Translate(b->mX, b->mY);
      c.ClipRect(0, 0, b->mWidth, b->mHeight);
      b->Draw(&c);
    }
    Zuvi::ImageLib::Image out;
    out.width = 800;
    out.height = 600;
    out.pixels = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * 800 * 600));
    std::memcpy(out.pixels, image.GetBits(), sizeof(uint32_t) * 800 * 600);
    EXPECT_TRUE(Zuvi::ImageLib::WritePng(ShotsDir() + "/" + name, &out));
  }
};

TEST_F(ScreenShots, LocalWithTheReportedRowOnlineAndOffline) {
  SeedLocal({{"Ann", 320}, {"Posy", 180}, {"Baker Bob", 410}, {"Mia", 95}, {"Theodora Featherstonehaugh", 260},
             {"Leo", 150}, {"Zo\xEB", 275}, {"Sam", 60}, {"Ivy", 205}, {"Max", 130}, {"Nell", 90}, {"Ola", 40}});
  server->AddScore(kGame, "alltime", {"Crumb Queen", 98760, 0, ""});
  server->AddScore(kGame, "alltime", {"Sprinkles", 54321, 0, ""});
  app->career.currentPlayerName = "Posy";
  app->career.CurrentPlayer().points = 180;

  app->ShowHighScoresAfterGame();
  HighScoreScreen* s = app->highScoreScreen;
  ASSERT_TRUE(s->online);
  Shoot(s, "online.png");
  s->ButtonClicked(HighScoreScreen::kLocal);
  ASSERT_EQ(s->view, HighScoreTable::kLocal);
  Shoot(s, "local-reported.png");

  ASSERT_EQ(UnregisterServerLibrary(VLMSVC_PATH), S_OK);
  app->OnMainMenuCommand(3);
  ASSERT_FALSE(app->highScoreScreen->online);
  Shoot(app->highScoreScreen, "offline.png");
}

}  // namespace

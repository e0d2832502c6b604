// The map screen on the game's test kit, from small map, walk-graph, text and
// panel files written into the test's working folder: what the map file and
// the start panel give, the goals in the texts, where the heroine sets off
// and the reveal sounds, the blinking candle, the play button's hand-back
// and a map file shorter than the career.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/GameFixture.h"
#include "game/kitchen/Avatar.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/MapScreen.h"

// Points read as (x, y) in failure messages.
inline void PrintTo(const FloatPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace {

namespace fs = std::filesystem;
using GameTest::RecordingGraphics;
using GameTest::SizedImage;
using GameTest::TestFont;

// Sets a resource global for the test's lifetime.
template <typename T>
class Bound {
 public:
  Bound(T& slot, T value) : slot_(slot), saved_(slot) { slot = value; }
  ~Bound() { slot_ = saved_; }

 private:
  T& slot_;
  T saved_;
};

// A recording screen that also logs the candles' sub-pixel draws.
struct MapRecording {
  struct Screen : GameTest::RecordingImage {
    Screen() : RecordingImage(800, 600) {}
    void BlitAtFloat(Zuvi::Image* src, float x, float y, const Zuvi::Rect& srcRect, const Zuvi::Rect&,
                     const Zuvi::Color& c, int) override {
      draws.push_back({"float", src, Zuvi::Rect(int(x), int(y), srcRect.mWidth, srcRect.mHeight), srcRect, c});
    }
  } screen;
  Zuvi::Graphics g{&screen};
};

// The application with the map's hand-back counted instead of played.
class MapTestApp : public GameTest::TestGameApp {
 public:
  std::vector<bool> handBacks;
  void PlayCurrentSubLevel(bool backToMenu) override { handBacks.push_back(backToMenu); }
};

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// The candles of level i stand in a row at y = 100 + 100 i, 40 px apart,
// the even levels' from left to right and the odd levels' back, so that the
// road snakes down in straight lines; the map's points run in play order,
// 12 a level, and the walk graph has a node on each, joined both ways in
// one chain.
float CandleX(int i, int j) { return 100.0f + 40.0f * (i % 2 == 0 ? j : 11 - j); }
float CandleY(int i) { return 100.0f + 100.0f * i; }
FloatPoint Candle(int i, int j) { return {CandleX(i, j), CandleY(i)}; }

std::string MapFile(int levelCount) {
  std::string points = "<Points>";
  for (int i = 0; i < levelCount; ++i)
    for (int j = 0; j < 12; ++j)
      points += "<Point x=\"" + std::to_string(int(CandleX(i, j))) + "\" y=\"" + std::to_string(int(CandleY(i))) + "\"/>";
  points += "</Points>\n";
  std::string levels = "<Levels>";
  for (int i = 0; i < levelCount; ++i) {
    levels += "<Level id=\"" + std::to_string(i) +
              "\" img=\"IMAGE_MAPSCREEN_BK_LEVEL" + std::to_string(i + 1) +
              "\" x=\"0\" y=\"0\" img_button=\"IMAGE_MAPSCREEN_BUTTON\" img_over_button=\"IMAGE_MAPSCREEN_BUTTON_OVER\" "
              "img_candle=\"IMAGE_MAPSCREEN_RING_L1\" img_hl_candle=\"IMAGE_MAPSCREEN_RING_HL_L1\" music=\"music\\map.ogg\">";
    for (int j = 0; j < 12; ++j)
      levels += "<Candle id=\"" + std::to_string(j) + "\" point=\"" + std::to_string(i * 12 + j) + "\"/>";
    levels += "</Level>";
  }
  return points + levels + "</Levels>\n";
}

std::string WalkGraphFile(int nodes) {
  std::string text = "<Nodes count=\"" + std::to_string(nodes) + "\">";
  for (int n = 0; n < nodes; ++n)
    text += "<Point id=\"" + std::to_string(n) + "\" x=\"" + std::to_string(int(CandleX(n / 12, n % 12))) + "\" y=\"" +
            std::to_string(int(CandleY(n / 12))) + "\"/>";
  text += "</Nodes>\n<Connections>";
  for (int n = 0; n < nodes; ++n) {
    std::string data;
    if (n > 0) data += std::to_string(n - 1) + ",";
    if (n + 1 < nodes) data += std::to_string(n + 1) + ",";
    text += "<Connection id=\"" + std::to_string(n) + "\" data=\"" + data + "\"/>";
  }
  return text + "</Connections>\n";
}

class MapTest : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    app = std::make_unique<MapTestApp>();
    app->hasFocus = true;
    Write("MapScreen/map_env.xml", MapFile(4));
    Write("MapScreen/pathes.xml", WalkGraphFile(48));
    Write("Map/avatar.xml", "<Avatar speed=\"4.2\" cakelines=\"9\"></Avatar>\n");
    for (int level = 0; level < 4; ++level) {
      CareerLevel record;
      record.id = level;
      record.textFile = "Level" + std::to_string(level + 1) + "/text.xml";
      app->career.levels.push_back(record);
    }
  }
  void TearDown() override {
    Discard();
    app.reset();
    SaveFolderTest::TearDown();
  }

  PlayerProfile& Player() { return app->career.CurrentPlayer(); }
  // Levels before `level` passed, `passed` sub-levels of it passed, the next
  // one open, the rest locked.
  void CareerAt(int level, int passed) {
    for (int i = 0; i < kCareerLevels; ++i)
      for (int j = 0; j < kSubLevelsPerLevel; ++j)
        Player().results[i][j] = i < level || (i == level && j < passed) ? RESULT_PASSED
                                 : i == level && j == passed          ? RESULT_OPEN
                                                                      : RESULT_LOCKED;
    app->career.level = level;
    app->career.subLevel = passed + 1;
  }

  // A map screen as the game shell opens it, in the widget tree.
  MapScreen* Open(int level, int subLevelIndex, const std::string& mapFile = "MapScreen/map_env.xml") {
    Discard();
    screen = new MapScreen(app.get());
    screen->subLevelIndex = subLevelIndex;
    screen->Resize(0, 0, 800, 600);
    EXPECT_TRUE(screen->heroine->Load("Map/avatar.xml", "MapScreen/pathes.xml"));
    screen->levelIndex = level;
    screen->LoadMapFile(mapFile);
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
  void Frame() {
    RecordingGraphics rg;
    screen->Draw(&rg.g);
    app->Advance(10);
    screen->Update();
  }
  void FinishFadeIn() {
    for (int frames = 0; frames < 200 && !screen->fadeIn.IsDone(); ++frames) Frame();
    ASSERT_TRUE(screen->fadeIn.IsDone());
  }
  FloatPoint Heroine() const { return {screen->heroine->x, screen->heroine->y}; }

  std::unique_ptr<MapTestApp> app;
  MapScreen* screen = nullptr;
};

TEST_F(MapTest, MapFileTakesCandlesFromEarlierPointsOnly) {
  SizedImage background(800, 600);
  Bound<Zuvi::Image*> bound(IMAGE_MAPSCREEN_BK_LEVEL2, &background);
  Write("Map/one.xml",
        "<Points><Point x=\"10\" y=\"20\"/><Point x=\"30\" y=\"40\"/></Points>\n"
        "<Levels><Level id=\"7\" img=\"IMAGE_MAPSCREEN_BK_LEVEL2\" x=\"5\" y=\"6\" music=\"music\\a.ogg\">"
        // Point 2 is the number of points; ids 12 and -1 name no sub-level.
        "<Candle id=\"0\" point=\"1\"/><Candle id=\"1\" point=\"2\"/><Candle id=\"12\" point=\"0\"/>"
        "<Candle id=\"-1\" point=\"0\"/><Candle id=\"11\" point=\"0\"/><Candle id=\"2\" point=\"-1\"/></Level>"
        "<Level id=\"8\" music=\"music\\b.ogg\"/></Levels>\n");
  Open(0, 0, "Map/one.xml");
  ASSERT_EQ(screen->levels.size(), 2u);
  const MapScreen::MapLevel& first = screen->levels[0];
  EXPECT_EQ(first.id, 7);
  EXPECT_EQ(first.image, &background);
  EXPECT_EQ(std::vector<int>({first.x, first.y}), std::vector<int>({5, 6}));
  std::vector<int> xs(first.candleX.begin(), first.candleX.end()), ys(first.candleY.begin(), first.candleY.end());
  EXPECT_EQ(xs, std::vector<int>({30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}));
  EXPECT_EQ(ys, std::vector<int>({40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20}));
  EXPECT_EQ(screen->fadeIn.musicName, "music\\b.ogg") << "the last level's music plays";

  // Points after the levels: no candle finds its point.
  Write("Map/late.xml",
        "<Levels><Level id=\"0\"><Candle id=\"0\" point=\"0\"/></Level></Levels>\n"
        "<Points><Point x=\"10\" y=\"20\"/></Points>\n");
  Open(0, 0, "Map/late.xml");
  ASSERT_EQ(screen->levels.size(), 1u);
  EXPECT_EQ(screen->points.size(), 1u);
  EXPECT_EQ(screen->levels[0].candleX[0] + screen->levels[0].candleY[0], 0);

  // No map file: nothing to show, and the answer says so.
  Discard();
  screen = new MapScreen(app.get());
  EXPECT_FALSE(screen->LoadMapFile("Map/missing.xml"));
  EXPECT_TRUE(screen->levels.empty());
}

TEST_F(MapTest, StartPanelIsTheOneOfTheOpenSubLevel) {
  SizedImage card(360, 190);
  Bound<Zuvi::Image*> bound(IMAGE_BEGINSCREEN, &card);
  // The level's text file names a panel file per level; the last with the
  // level's id wins.
  Write("Level2/text.xml",
        "<Levels><Level id=\"0\" xml=\"Panel/a.xml\"/><Level id=\"1\" xml=\"Panel/b.xml\"/>"
        "<Level id=\"1\" xml=\"Panel/c.xml\"/></Levels>\n");
  Write("Panel/c.xml",
        "<Levels><Level id=\"1\" x_play=\"506\" y_play=\"230\">"
        "<SubLevel id=\"0\"><StartScreen spacing=\"2\"><Text text=\"zero\"/><Button text=\"No\"/></StartScreen></SubLevel>"
        "<SubLevel id=\"1\"><StartScreen spacing=\"5\">"
        "<Image img=\"IMAGE_BEGINSCREEN\" x=\"420\" y=\"30\" w=\"360\" h=\"190\"/>"
        "<Text text=\"Goal $[%BAKER_GOAL]\" x=\"440\" y=\"48\" w=\"320\" h=\"26\"/><Button text=\"Play\"/>"
        "</StartScreen><EndScreenSuccess><Text text=\"end\"/></EndScreenSuccess></SubLevel>"
        "<SubLevel id=\"2\"><StartScreen><Text text=\"two\"/></StartScreen></SubLevel></Level></Levels>\n");
  app->career.level = 1;
  Open(1, 1);
  EXPECT_EQ(screen->FindStartPanelFile("Level2/text.xml"), "Panel/c.xml");
  EXPECT_EQ(screen->playX, 506.0f);
  EXPECT_EQ(screen->playY, 230.0f);
  EXPECT_EQ(screen->buttonText, "Play");
  ASSERT_EQ(screen->startTexts.size(), 1u);
  const MapScreen::StartText& text = screen->startTexts[0];
  EXPECT_EQ(text.text, "Goal $[%BAKER_GOAL]");
  EXPECT_EQ(std::vector<int>({text.x, text.y, text.w, text.h, text.spacing}),
            std::vector<int>({440, 48, 320, 26, 5}));
  ASSERT_EQ(screen->startImages.size(), 1u);
  EXPECT_EQ(screen->startImages[0].image, &card);

  // The play button stands where the panel puts it, with its label.
  SizedImage face(180, 50);
  Bound<Zuvi::Image*> boundFace(IMAGE_MAPSCREEN_BUTTON, &face);
  Open(1, 1);
  ASSERT_EQ(screen->buttons.size(), 1u);
  Zuvi::ButtonWidget* play = screen->buttons[0];
  EXPECT_TRUE(app->widgetManager->HasChild(play));
  EXPECT_EQ(std::vector<int>({play->mX, play->mY, play->mWidth, play->mHeight}),
            std::vector<int>({506, 230, 180, 50}));
  EXPECT_EQ(play->mLabel, "Play");
  EXPECT_EQ(play->mId, MapScreen::kPlayButton);

  // A text file that names no panel for the level, or none at all: no
  // panel, an empty label, the button at the corner.
  app->career.level = 2;
  Open(2, 1);
  EXPECT_TRUE(screen->startTexts.empty());
  EXPECT_EQ(screen->buttonText, "");
  EXPECT_EQ(screen->playX + screen->playY, 0.0f);
}

TEST_F(MapTest, GoalsFillTheFirstPlaceholderOfEachKind) {
  TestFont font;
  Bound<Zuvi::Font*> boundFont(FONT_DIALOG16, &font);
  Open(0, 0);
  screen->bakerGoal = 1500;
  screen->masterBakerGoal = 0;
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"[%BAKER_GOAL] to earn", "1500 to earn"},
      {"Earn $[%BAKER_GOAL] today!", "Earn $1500 today!"},
      {"[%BAKER_GOAL] or [%BAKER_GOAL]", "1500 or [%BAKER_GOAL]"},
      {"[%MASTER_BAKER_GOAL]/[%BAKER_GOAL]", "0/1500"},
      {"No goal here", "No goal here"},
  };
  for (const Case& c : cases) {
    screen->startTexts = {{c.text, 0, 0, 780, 40, 0}};
    font.log->clear();
    RecordingGraphics rg;
    screen->Draw(&rg.g);
    std::vector<std::string> drawn;
    for (const TestFont::Text& t : *font.log) drawn.push_back(t.text);
    EXPECT_EQ(drawn, std::vector<std::string>({c.shown})) << c.text;
  }
}

// Where she sets off, where she walks to once the opening fade is done, and
// the reveal sound of a level just reached.
TEST_F(MapTest, HeroineWalksFromThePreviousCandleToTheOpenOne) {
  Bound<int> beach(SOUND_REVEALBEACH, 501), circus(SOUND_REVEALCIRCUS, 502), casino(SOUND_REVEALCASINO, 503);
  struct Case {
    int level, passed;
    FloatPoint start, target;
    std::vector<int> sounds;
  } cases[] = {
      {0, 0, Candle(0, 0), Candle(0, 0), {}},
      {0, 5, Candle(0, 4), Candle(0, 5), {}},
      {1, 0, Candle(0, 11), Candle(1, 0), {501}},
      {2, 0, Candle(1, 11), Candle(2, 0), {502}},
      {3, 0, Candle(2, 11), Candle(3, 0), {503}},
      {2, 1, Candle(2, 0), Candle(2, 1), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.passed) + " passed");
    CareerAt(c.level, c.passed);
    app->effects.clear();
    Open(c.level, c.passed);
    EXPECT_EQ(Heroine(), c.start);
    EXPECT_EQ(screen->heroine->speed, MapScreen::kWalkSpeed);
    // She waits for the fade.
    Frame();
    EXPECT_EQ(Heroine(), c.start);
    ASSERT_NO_FATAL_FAILURE(FinishFadeIn());
    for (int frames = 0; frames < 1000 && screen->heroine->errand.walkState != 0; ++frames) Frame();
    EXPECT_EQ(screen->heroine->errand.walkState, 0);
    EXPECT_EQ(Heroine(), c.target);
    for (int frames = 0; frames < 100; ++frames) Frame();
    EXPECT_EQ(app->effects, c.sounds) << "the reveal sound plays once";
  }
}

TEST_F(MapTest, OpenCandleBlinksPassedOnesStayLitLockedOnesAreNotDrawn) {
  SizedImage ring(21, 31), lit(21, 31);
  Bound<Zuvi::Image*> boundRing(IMAGE_MAPSCREEN_RING_L1, &ring), boundLit(IMAGE_MAPSCREEN_RING_HL_L1, &lit);
  CareerAt(1, 3);
  Open(1, 3);
  std::string pattern;
  std::vector<Zuvi::Rect> litAt, ringAt;
  for (int frame = 0; frame < 120; ++frame) {
    MapRecording rg;
    screen->Draw(&rg.g);
    const size_t rings = rg.screen.Of(&ring).size(), highlights = rg.screen.Of(&lit).size();
    // Twelve of level 0 and three of level 1 passed, always lit.
    ASSERT_EQ(rings + highlights, 16u);
    pattern += highlights ? 'H' : 'n';
    if (frame == 0) {
      for (const GameTest::DrawRecord& d : rg.screen.Of(&ring)) ringAt.push_back(d.dest);
    }
    if (highlights) litAt = {rg.screen.Of(&lit)[0].dest};
  }
  EXPECT_EQ(pattern, std::string(29, 'n') + std::string(31, 'H') + std::string(29, 'n') + std::string(31, 'H'));
  // Centred on the candle's point (integer halves).
  ASSERT_EQ(litAt.size(), 1u);
  EXPECT_EQ(litAt[0].mX, int(CandleX(1, 3)) - 10);
  EXPECT_EQ(litAt[0].mY, int(CandleY(1)) - 15);
  ASSERT_EQ(ringAt.size(), 16u);
  EXPECT_EQ(ringAt[12].mX, int(CandleX(1, 0)) - 10);
  EXPECT_EQ(ringAt[12].mY, int(CandleY(1)) - 15);
}

TEST_F(MapTest, PlayFadesOutAndHandsBackOnce) {
  SizedImage face(180, 50);
  Bound<Zuvi::Image*> boundFace(IMAGE_MAPSCREEN_BUTTON, &face);
  Bound<int> select(SOUND_SELECT, 77);
  CareerAt(0, 2);
  Open(0, 2);
  ASSERT_EQ(screen->buttons.size(), 1u);
  Zuvi::ButtonWidget* play = screen->buttons[0];
  Frame();
  screen->ButtonClicked(MapScreen::kPlayButton);
  EXPECT_EQ(screen->state, 0) << "a click during the opening fade";

  ASSERT_NO_FATAL_FAILURE(FinishFadeIn());
  app->effects.clear();
  screen->ButtonClicked(MapScreen::kPlayButton);
  EXPECT_EQ(app->effects, std::vector<int>({77}));
  EXPECT_EQ(screen->state, 2);
  const FloatPoint stopped = Heroine();
  for (int frames = 0; frames < 300 && !screen->HasHandedBack(); ++frames) Frame();
  ASSERT_TRUE(screen->HasHandedBack());
  EXPECT_EQ(Heroine(), stopped) << "she stops once play is pressed";
  EXPECT_FALSE(app->widgetManager->HasChild(screen));
  EXPECT_FALSE(app->widgetManager->HasChild(play));
  EXPECT_TRUE(screen->buttons.empty());
  for (int frames = 0; frames < 20; ++frames) screen->Update();
  EXPECT_EQ(app->handBacks, std::vector<bool>({false}));
}

// A map of two levels on a career at level 3: the two levels are drawn, the
// heroine is neither placed nor drawn and there is no play button.
TEST_F(MapTest, MapShorterThanTheCareerDrawsWhatItHas) {
  SizedImage one(800, 600), two(800, 600), three(800, 600), ring(21, 31), face(180, 50);
  Bound<Zuvi::Image*> b1(IMAGE_MAPSCREEN_BK_LEVEL1, &one), b2(IMAGE_MAPSCREEN_BK_LEVEL2, &two),
      b3(IMAGE_MAPSCREEN_BK_LEVEL3, &three), b4(IMAGE_MAPSCREEN_RING_L1, &ring), b5(IMAGE_MAPSCREEN_BUTTON, &face);
  Write("Map/short.xml", MapFile(2));
  CareerAt(3, 0);
  Open(3, 0, "Map/short.xml");
  EXPECT_FALSE(screen->heroinePlaced);
  EXPECT_TRUE(screen->buttons.empty());
  ASSERT_NO_FATAL_FAILURE(FinishFadeIn());
  MapRecording rg;
  screen->Draw(&rg.g);
  EXPECT_EQ(rg.screen.Of(&one).size(), 1u);
  EXPECT_EQ(rg.screen.Of(&two).size(), 1u);
  EXPECT_EQ(rg.screen.Of(&ring).size(), 24u);
}

}  // namespace

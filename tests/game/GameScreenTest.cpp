// The screens' base: the opening fade keeps clicks out, the closing fade ends
// in exactly one hand-back with the screen out of the tree, and only a screen
// that deletes itself schedules its deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GameTestKit.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/GameScreen.h"

namespace {

using GameTest::RecordingGraphics;
using GameTest::TestGameApp;

// A screen with nothing to show but its fades. It counts the clicks that TakesClicks lets through
// and the hand-backs, so the tests can tell a refused click from a taken one and a second
// hand-back from the first.
class ProbeScreen : public GameScreen {
 public:
  ProbeScreen(GameHost* host, Deletion deletion) : GameScreen(host, deletion) {}

  void Draw(Zuvi::Graphics* g) override { DrawFades(g); }
  void MouseDown(int, int, int) override {
    if (TakesClicks()) ++clicks;
  }

  int handBacks = 0;
  int clicks = 0;
  // Starts true, so a HandBack that never ran cannot pass for one made outside the tree.
  bool inTreeAtHandBack = true;

 protected:
  void HandBack() override {
    ++handBacks;
    inTreeAtHandBack = mWidgetManager != nullptr;
  }
};

class GameScreenTest : public ::testing::Test {
 protected:
  ProbeScreen* Open(GameScreen::Deletion deletion) {
    screen = new ProbeScreen(&app, deletion);
    screen->Resize(0, 0, 800, 600);
    app.widgetManager->AddWidget(screen);
    // The hook only records the widget; the fixture or the test still has to delete the screen.
    app.deleteWidgetHook = [this](Zuvi::Widget* w) { deleted.push_back(w); };
    return screen;
  }
  // One frame as the main loop runs it: a draw, 10 ms, an update.
  // Answers the overlay's alpha, or -1 when no fade was drawn.
  int Frame() {
    RecordingGraphics rg;
    // Drawn before the clock moves, so the alpha answered belongs to the time before this frame's
    // 10 ms.
    screen->Draw(&rg.g);
    app.Advance(10);
    screen->Update();
    auto fills = rg.screen.Fills();
    return fills.empty() ? -1 : fills.back().color.mAlpha;
  }
  void TearDown() override {
    // The tree must let go of the screen before it is deleted below. A test whose closing fade
    // ended has it out already.
    if (app.widgetManager->HasChild(screen)) app.widgetManager->RemoveWidget(screen);
    app.deleteWidgetHook = nullptr;
    delete screen;
  }

  TestGameApp app;
  ProbeScreen* screen = nullptr;
  std::vector<Zuvi::Widget*> deleted;
};

TEST_F(GameScreenTest, ClicksWaitForTheOpeningFadeAndStopWhenTheScreenCloses) {
  Open(GameScreen::Deletion::ByOwner);
  int frames = 0;
  int first = Frame();
  EXPECT_GE(first, 250) << "the opening fade starts from black";
  EXPECT_TRUE(app.mouseBlocked);
  screen->MouseDown(400, 300, 1);
  EXPECT_EQ(screen->clicks, 0) << "a click during the opening fade";
  while (!screen->fadeIn.IsDone() && ++frames < 200) Frame();
  // The loop gives up after 199 frames, which with the first one makes 2 s of clock, so a fade
  // that never ends fails here instead of hanging.
  ASSERT_TRUE(screen->fadeIn.IsDone());
  EXPECT_FALSE(app.mouseBlocked);
  screen->MouseDown(400, 300, 1);
  EXPECT_EQ(screen->clicks, 1);

  screen->Close();
  // No frame runs between Close and this click: clicks stop at once, not when the closing fade
  // first draws.
  screen->MouseDown(400, 300, 1);
  EXPECT_EQ(screen->clicks, 1) << "a click once the screen closes";
}

TEST_F(GameScreenTest, TheClosingFadeHandsBackOnceWithTheScreenOutOfTheTree) {
  struct Case {
    GameScreen::Deletion deletion;
    size_t scheduled;
  } cases[] = {{GameScreen::Deletion::ByOwner, 0}, {GameScreen::Deletion::ItSelf, 1}};
  for (const Case& c : cases) {
    deleted.clear();
    Open(c.deletion);
    screen->opensWithFade = false;
    EXPECT_EQ(Frame(), -1) << "no opening fade asked for";
    screen->Close();
    int lastAlpha = 0;
    for (int frame = 0; frame < 300 && screen->handBacks == 0; ++frame) {
      // Without the max, the -1 of a frame with no fill would fall below the starting lastAlpha of
      // 0 and fail the check.
      int alpha = std::max(Frame(), 0);  // a clear overlay draws nothing
      ASSERT_GE(alpha, lastAlpha) << "darkening only";
      lastAlpha = alpha;
    }
    // The update that hands back follows the draw in the same Frame, so this is the overlay as it
    // stood 10 ms before the end.
    EXPECT_EQ(lastAlpha, 254);
    EXPECT_EQ(screen->handBacks, 1);
    EXPECT_FALSE(screen->inTreeAtHandBack) << "the screen leaves the tree before it hands back";
    EXPECT_FALSE(app.widgetManager->HasChild(screen));
    for (int frame = 0; frame < 5; ++frame) screen->Update();
    EXPECT_EQ(screen->handBacks, 1) << "once only";
    app.ProcessDeferredDeletions();
    EXPECT_EQ(deleted.size(), c.scheduled);
    app.deleteWidgetHook = nullptr;
    // Each pass frees its own screen, as the next Open overwrites the pointer.
    delete screen;
    screen = nullptr;
  }
  screen = new ProbeScreen(&app, GameScreen::Deletion::ByOwner);  // for TearDown
}

TEST_F(GameScreenTest, ClosingDuringTheOpeningFadeDarkensFromTheClosingFade) {
  Open(GameScreen::Deletion::ByOwner);
  Frame();
  Frame();
  screen->Close();
  // The opening fade's first frame is 250 or more, so a value under 100 can't be its overlay
  // carried on.
  EXPECT_LT(Frame(), 100) << "the closing fade starts from clear";
  for (int frame = 0; frame < 300 && screen->handBacks == 0; ++frame) Frame();
  EXPECT_EQ(screen->handBacks, 1);
  EXPECT_FALSE(app.mouseBlocked) << "the mouse is free again once both fades are over";
}

}  // namespace

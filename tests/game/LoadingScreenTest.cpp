// The loading screen: the bar and the door follow the progress; finishing
// fades to black and hands over once.
#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "framework/widgets/WidgetManager.h"
#include "game/resources/ResourceIds.h"
#include "game/shell/LoadingScreen.h"

namespace {

using GameTest::RecordingGraphics;
using GameTest::RecordingImage;
using GameTest::TestGameApp;

// The title pictures as plain images of known sizes.
class LoadingScreenTest : public ::testing::Test {
 protected:
  // The loader pictures are globals, so each test swaps in its own and puts the old ones back
  // afterwards. The order in saved_ must match the indices used in TearDown.
  void SetUp() override {
    saved_ = {IMAGE_LOADER_BACKGROUND, IMAGE_LOADER_DOOR, IMAGE_LOADER_LOGO,
              IMAGE_LOADER_BAR,        IMAGE_LOADER_VELMORA, IMAGE_LOADER_OTHER};
    IMAGE_LOADER_BACKGROUND = &background;
    IMAGE_LOADER_DOOR = &door;
    IMAGE_LOADER_LOGO = &logo;
    IMAGE_LOADER_BAR = &bar;
    IMAGE_LOADER_VELMORA = &studio;
    IMAGE_LOADER_OTHER = &badge;
    screen = new LoadingScreen(&app);
    screen->Resize(0, 0, 800, 600);
    app.widgetManager->AddWidget(screen);
    app.loadingScreen = screen;
    // Deletions asked of the application are only noted here. The fixture owns the screen and
    // deletes it in TearDown.
    app.deleteWidgetHook = [this](Zuvi::Widget* w) { deleted.push_back(w); };
  }
  void TearDown() override {
    IMAGE_LOADER_BACKGROUND = saved_[0];
    IMAGE_LOADER_DOOR = saved_[1];
    IMAGE_LOADER_LOGO = saved_[2];
    IMAGE_LOADER_BAR = saved_[3];
    IMAGE_LOADER_VELMORA = saved_[4];
    IMAGE_LOADER_OTHER = saved_[5];
    // A completed fade has already taken the screen out of the manager, so it is removed only when
    // still a child. It must be out before the delete, or the manager would keep a dangling
    // pointer.
    if (app.widgetManager->HasChild(screen)) app.widgetManager->RemoveWidget(screen);
    app.loadingScreen = nullptr;
    delete screen;
  }

  TestGameApp app;
  // The sizes matter to the expected rectangles below; the bar's 280 pixels are its length at full
  // progress.
  RecordingImage background{800, 600}, door{300, 400}, logo{301, 121}, bar{280, 24}, studio{90, 40}, badge{60, 30};
  LoadingScreen* screen = nullptr;
  std::vector<Zuvi::Widget*> deleted;

 private:
  std::vector<Zuvi::Image*> saved_;
};

// The bar grows and the door fades linearly with done / total. At 5 of 10 the bar is 280 / 2 = 140
// long and the door's alpha is 127.5 cut to 127.
TEST_F(LoadingScreenTest, BarGrowsAndDoorFadesWithTheProgress) {
  struct Case {
    int done;
    int barLength;  // -1: no bar drawn
    int doorAlpha;
  } cases[] = {{0, -1, 255}, {5, 140, 127}, {10, 280, 0}};
  // The thread has started (and, for the destructor, finished) but has not
  // been handed over yet.
  app.loaderStarted = true;
  app.loaderFinished = true;
  app.loaderTotal = 10;
  for (const Case& c : cases) {
    app.loaderDone = c.done;
    // A fresh recorder for each case keeps the draw counts to a single frame.
    RecordingGraphics rg;
    screen->Draw(&rg.g);
    auto& draws = rg.screen.draws;
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].kind, "fill") << "black first";
    EXPECT_EQ(draws[0].color, Zuvi::Color::Black);
    EXPECT_EQ(rg.screen.Of(&background).at(0).dest, Zuvi::Rect(0, 0, 800, 600));

    auto doorDraws = rg.screen.Of(&door);
    if (c.doorAlpha == 0) {
      // At full progress the door may be skipped or drawn fully transparent; both look the same.
      EXPECT_TRUE(doorDraws.empty() || doorDraws[0].color.mAlpha == 0) << c.done;
    } else {
      ASSERT_EQ(doorDraws.size(), 1u);
      EXPECT_EQ(doorDraws[0].dest.mX, 86);
      EXPECT_EQ(doorDraws[0].dest.mY, 110);
      EXPECT_EQ(doorDraws[0].color, Zuvi::Color(255, 255, 255, c.doorAlpha)) << c.done;
    }

    auto barDraws = rg.screen.Of(&bar);
    if (c.barLength < 0) {
      EXPECT_TRUE(barDraws.empty()) << c.done;
    } else {
      ASSERT_EQ(barDraws.size(), 1u);
      EXPECT_EQ(barDraws[0].dest, Zuvi::Rect(261, 376, c.barLength, 24)) << c.done;
      // Source and destination have the same width, so the bar is uncovered from the left and not
      // stretched.
      EXPECT_EQ(barDraws[0].src, Zuvi::Rect(0, 0, c.barLength, 24)) << c.done;
      EXPECT_EQ(barDraws[0].color, Zuvi::Color::White) << "tinting is off again after the door";
    }

    // The logo is centred across the 800 pixels: (800 - 301) / 2 is 249.5, placed at 250. The next
    // two pictures keep 50 pixels from the sides and the bottom: 660 + 90 is 750, and both 510 +
    // 40 and 520 + 30 are 550.
    EXPECT_EQ(rg.screen.Of(&logo).at(0).dest, Zuvi::Rect(250, 230, 301, 121));
    EXPECT_EQ(rg.screen.Of(&studio).at(0).dest, Zuvi::Rect(660, 510, 90, 40));
    EXPECT_EQ(rg.screen.Of(&badge).at(0).dest, Zuvi::Rect(50, 520, 60, 30));
    EXPECT_EQ(rg.screen.Fills().size(), 1u) << "no fade before loading has finished";
  }
}

TEST_F(LoadingScreenTest, FinishingFadesToBlackAndHandsOverOnce) {
  // Loading has been handed over; "MainMenu" counts as loaded already.
  app.loadingHandedOver = true;
  app.mainMenuGroupLoaded = true;
  app.LoaderFinished();
  EXPECT_TRUE(screen->finished);
  EXPECT_EQ(app.effects, std::vector<int>{SOUND_CAKEREADY}) << "the chime plays when loading finishes";

  int lastAlpha = 0;
  bool blocked = false;
  // The frame limit ends the loop if the fade never completes, and the HasChild check below then
  // fails instead of the test hanging.
  for (int frame = 0; frame < 200 && app.widgetManager->HasChild(screen); ++frame) {
    RecordingGraphics rg;
    screen->Draw(&rg.g);
    auto fills = rg.screen.Fills();
    // The first fill is the black ground under the pictures, so a second one is the fade laid over
    // them.
    if (fills.size() == 2) {
      EXPECT_GE(fills[1].color.mAlpha, lastAlpha) << "darkening only";
      lastAlpha = fills[1].color.mAlpha;
    }
    // The mouse is free again once the fade is over, so the block has to be noted while the frames
    // run.
    blocked = blocked || app.mouseBlocked;
    app.Advance(10);
    screen->Update();
  }
  EXPECT_TRUE(blocked);
  EXPECT_FALSE(app.mouseBlocked);
  // Each frame is drawn before it is updated, and the update that ends the fade removes the
  // screen. The last alpha seen is therefore 254, and a full 255 is never drawn.
  EXPECT_EQ(lastAlpha, 254);
  EXPECT_FALSE(app.widgetManager->HasChild(screen));
  EXPECT_EQ(app.loadingScreen, nullptr) << "TitleFinished cleared it";
  EXPECT_EQ(app.effects.size(), 1u) << "no second chime at the end of the fade";
  // The screen scheduled its own deletion exactly once.
  app.ProcessDeferredDeletions();
  EXPECT_EQ(deleted, std::vector<Zuvi::Widget*>{screen});
}

}  // namespace

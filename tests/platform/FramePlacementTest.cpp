// Where the 800 x 600 frame lies on desktops of common sizes, and how a
// pointer position there maps back into the frame.
#include <gtest/gtest.h>

#include "platform/WindowSystem.h"

namespace {

using Platform::FitFrame;
using Platform::FramePlacement;

TEST(FramePlacement, LargestScaleThatFitsCentredWithBars) {
  struct Case {
    int areaWidth, areaHeight;
    int left, top, width, height;
  } cases[] = {
      {800, 600, 0, 0, 800, 600},        // a window of the frame's size
      {1024, 768, 0, 0, 1024, 768},      // 4:3, no bars
      {1280, 1024, 0, 32, 1280, 960},    // 5:4, bars above and below
      {1920, 1080, 240, 0, 1440, 1080},  // 16:9, bars left and right
      {2560, 1440, 320, 0, 1920, 1440},
      {640, 400, 53, 0, 533, 400},       // smaller than the frame
  };
  for (const Case& c : cases) {
    FramePlacement p = FitFrame(c.areaWidth, c.areaHeight, 800, 600);
    EXPECT_EQ(p.left, c.left) << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(p.top, c.top) << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(p.width, c.width) << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(p.height, c.height) << c.areaWidth << "x" << c.areaHeight;
  }
}

TEST(FramePlacement, PointerPositionsMapIntoTheFrame) {
  const FramePlacement p = FitFrame(1920, 1080, 800, 600);  // scale 1.8
  struct Case {
    int screenX, screenY, frameX, frameY;
    bool inside;
  } cases[] = {
      {240, 0, 0, 0, true},        // first pixel of the frame
      {1679, 1079, 799, 599, true},  // last one
      {241, 1, 0, 0, true},        // still the first: a frame pixel is 1.8 screen pixels wide
      {242, 2, 1, 1, true},
      {960, 540, 400, 300, true},  // the middle
      {239, 500, -1, 277, false},  // the bar on the left
      {1680, 500, 800, 277, false},  // the bar on the right
  };
  for (const Case& c : cases) {
    int x = c.screenX, y = c.screenY;
    p.ToFrame(x, y);
    EXPECT_EQ(x, c.frameX) << c.screenX << "," << c.screenY;
    EXPECT_EQ(y, c.frameY) << c.screenX << "," << c.screenY;
    EXPECT_EQ(p.Contains(c.screenX, c.screenY), c.inside) << c.screenX << "," << c.screenY;
  }
  // 4:3 at 1.28, where the cursor used to be drawn at 1.28 times the
  // pointer's position: the pointer at (340, 180) is frame pixel (265, 140),
  // drawn back at (339.2, 179.2), under the pointer.
  int x = 340, y = 180;
  FitFrame(1024, 768, 800, 600).ToFrame(x, y);
  EXPECT_EQ(x, 265);
  EXPECT_EQ(y, 140);
}

}  // namespace

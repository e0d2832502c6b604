// Image animations: the reader, the cycle and frame clocks, the travelling
// and the swinging draws, and the values that would divide by nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestKit.h"
#include "KitchenTestKit.h"
#include "framework/resources/XMLParser.h"
#include "game/kitchen/ImageAnimation.h"
#include "game/resources/ResourceCatalogue.h"
#include "platform/DebugOutput.h"

namespace {

using KitchenTest::Tag;

// An image standing in for IMAGE_CLOCK while a test runs.
class ImageAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picture.mWidth = 40;
    picture.mHeight = 80;
    saved = IMAGE_CLOCK;
    IMAGE_CLOCK = &picture;
    Platform::SetDebugOutputHook([this](const std::string& text) { log.push_back(text); });
  }
  void TearDown() override {
    IMAGE_CLOCK = saved;
    Platform::SetDebugOutputHook(nullptr);
  }

  // The one draw the animation made, if any.
  std::vector<GameTest::DrawRecord> DrawsOf(const ImageAnimation& a) {
    GameTest::RecordingGraphics rg;
    a.Draw(&rg.g);
    return rg.screen.Of(&picture);
  }

  Zuvi::Image picture;
  Zuvi::Image* saved = nullptr;
  std::vector<std::string> log;
};

TEST_F(ImageAnimationTest, ReaderTakesEveryAttributeAndGridsTheImage) {
  auto a = ImageAnimation::Create(Tag(R"(<ImageAnimation img="IMAGE_CLOCK" timing="0.25" count="4" time="2.5"
      starttime="0.5" curve="0,0;30,40;30,50;99,99" type="curved"/>)"));
  EXPECT_EQ(a->image, &picture);
  EXPECT_EQ(picture.GetRows(), 4);
  EXPECT_EQ(picture.GetColumns(), 1);
  EXPECT_EQ(a->timing, 0.25f);
  EXPECT_EQ(a->count, 4);
  EXPECT_EQ(a->frame, 0);
  EXPECT_EQ(a->time, 2.5f);
  EXPECT_EQ(a->elapsed, 0.5f);
  // The last point has no semicolon after it and is not read.
  EXPECT_EQ(a->curve, (std::vector<FloatPoint>{{0, 0}, {30, 40}, {30, 50}}));
  EXPECT_EQ(a->length, 60.0f);
  EXPECT_EQ(a->type, "curved");
}

TEST_F(ImageAnimationTest, ReaderOddValues) {
  struct Case {
    const char* xml;
    bool hasImage;
    int count;
    float length;
    std::vector<FloatPoint> curve;
  } cases[] = {
      // Nothing given: one frame, no curve, no image, nothing logged.
      {R"(<ImageAnimation/>)", false, 1, 0, {}},
      {R"(<ImageAnimation img="IMAGE_CLOCK" count="-3" curve="5,6;"/>)", true, 1, 0, {{5, 6}}},
      // A point without a comma is (-1, n); with two commas the last two
      // numbers count; fractions are cut.
      {R"(<ImageAnimation img="NO_SUCH_IMAGE" curve="7;1,2,3;2.5,4;;"/>)", false, 1, 11,
       {{-1, 7}, {2, 3}, {2, 4}, {-1, 0}}},
      // A sound's name is no image.
      {R"(<ImageAnimation img="SOUND_TIMER"/>)", false, 1, 0, {}},
  };
  for (const Case& c : cases) {
    picture.mNumRows = 9;
    auto a = ImageAnimation::Create(Tag(c.xml));
    EXPECT_EQ(a->image != nullptr, c.hasImage) << c.xml;
    EXPECT_EQ(a->count, c.count) << c.xml;
    EXPECT_EQ(a->curve, c.curve) << c.xml;
    EXPECT_EQ(a->length, c.length) << c.xml;
    if (c.hasImage) {
      EXPECT_EQ(picture.GetRows(), 1) << c.xml;
    }
  }
  // Only the two names that are not images were logged.
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ImageAnimationTest, CycleAndFrameClocks) {
  ImageAnimation a;
  a.count = 3;
  a.timing = 0.5f;
  a.time = 1.0f;
  // Each row: the step, then elapsed, frame and frame timer after it.
  struct Step {
    float seconds, elapsed;
    int frame;
    float timer;
  } steps[] = {
      {0.25f, 0.25f, 0, 0.25f},
      {0.25f, 0.5f, 0, 0.5f},  // a timer equal to the timing does not change the frame
      {0.25f, 0.75f, 1, 0.0f},
      {0.25f, 1.0f, 1, 0.25f},  // equal to the cycle's time: not yet over
      {0.5f, 0.0f, 2, 0.0f},    // past it: back to the start, the excess dropped
      {0.75f, 0.75f, 0, 0.0f},  // past the last frame: the first
  };
  for (const Step& s : steps) {
    a.Advance(s.seconds);
    EXPECT_EQ(a.elapsed, s.elapsed);
    EXPECT_EQ(a.frame, s.frame);
    EXPECT_EQ(a.frameTimer, s.timer);
  }

  // Starting at the end of the cycle, the first update starts it over.
  a.elapsed = a.time;
  a.Advance(0.01f);
  EXPECT_EQ(a.elapsed, 0.0f);
}

TEST_F(ImageAnimationTest, CurvedTravelsTheCurveShowingTheFramesFromTheLastRow) {
  auto a = ImageAnimation::Create(
      Tag(R"(<ImageAnimation img="IMAGE_CLOCK" count="4" time="3" curve="0,0;100,0;100,50;" type="curved"/>)"));
  a->timing = 100.0f;  // the frame stays
  struct Case {
    float elapsed;
    int frame;
    int x, y;
    int row;
  } cases[] = {
      {0.0f, 0, 0, 0, 3},  {1.0f, 0, 50, 0, 3},  {2.0f, 1, 100, 0, 2},
      {2.5f, 3, 100, 25, 0}, {3.0f, 2, 100, 50, 1},
  };
  for (const Case& c : cases) {
    a->elapsed = c.elapsed;
    a->frame = c.frame;
    auto draws = DrawsOf(*a);
    ASSERT_EQ(draws.size(), 1u) << c.elapsed;
    EXPECT_EQ(draws[0].dest, Zuvi::Rect(c.x, c.y, 40, 20)) << c.elapsed;
    EXPECT_EQ(draws[0].src, Zuvi::Rect(0, 20 * c.row, 40, 20)) << c.elapsed;
  }
  // The position is cut to whole pixels: a third of 10 is 3.
  a->curve = {{0, 0}, {10, 0}};
  a->length = 10;
  a->elapsed = 1.0f;
  EXPECT_EQ(DrawsOf(*a)[0].dest.mX, 3);
}

TEST_F(ImageAnimationTest, RotatedSwingsAboutThePivot) {
  auto a = ImageAnimation::Create(
      Tag(R"(<ImageAnimation img="IMAGE_CLOCK" time="1" curve="10,20;5,7;30,0;" type="rotated"/>)"));
  const double amplitude = 30 * 0.017444444444444446;
  struct Case {
    float elapsed;
    double angle;
  } cases[] = {
      {0.0f, amplitude}, {0.25f, 0.0}, {0.5f, -amplitude}, {0.75f, 0.0}, {1.0f, amplitude},
      {0.125f, amplitude * 0.75},  // a parabolic arc, not a straight line
  };
  for (const Case& c : cases) {
    a->elapsed = c.elapsed;
    auto draws = DrawsOf(*a);
    ASSERT_EQ(draws.size(), 1u) << c.elapsed;
    EXPECT_EQ(draws[0].kind, "rotated");
    EXPECT_NEAR(draws[0].angle, c.angle, 1e-6) << c.elapsed;
    EXPECT_EQ(draws[0].dest, Zuvi::Rect(10, 20, 40, 80));
    EXPECT_EQ(draws[0].centerX, 5.0f);
    EXPECT_EQ(draws[0].centerY, 7.0f);
  }
  EXPECT_NEAR(amplitude, 0.5233, 1e-4);

  // The swing is divided by the cycle's time, and the rest angle added.
  a->time = 2.0f;
  a->curve[2] = {30, 90};
  a->elapsed = 0.0f;
  EXPECT_NEAR(DrawsOf(*a)[0].angle, 90 * 0.017444444444444446 + amplitude / 2, 1e-6);
}

TEST_F(ImageAnimationTest, DegenerateValuesDrawSafelyOrNothing) {
  auto curved = ImageAnimation::Create(
      Tag(R"(<ImageAnimation img="IMAGE_CLOCK" count="2" time="0" curve="10,10;50,10;" type="curved"/>)"));
  // A cycle of no time stands at the start of the curve, and stays there.
  curved->Advance(0.3f);
  ASSERT_EQ(DrawsOf(*curved).size(), 1u);
  EXPECT_EQ(DrawsOf(*curved)[0].dest, Zuvi::Rect(10, 10, 40, 40));
  // Too many frames for the image's rows.
  curved->frame = 5;
  EXPECT_TRUE(DrawsOf(*curved).empty());
  curved->frame = 0;
  // A count that was set below 1 after reading is one frame.
  curved->count = 0;
  curved->time = 1.0f;
  ASSERT_EQ(DrawsOf(*curved).size(), 1u);
  EXPECT_EQ(DrawsOf(*curved)[0].dest.mHeight, 80);

  auto rotated = ImageAnimation::Create(
      Tag(R"(<ImageAnimation img="IMAGE_CLOCK" time="0" curve="0,0;0,0;30,45;" type="rotated"/>)"));
  rotated->Advance(0.2f);
  ASSERT_EQ(DrawsOf(*rotated).size(), 1u);
  EXPECT_NEAR(DrawsOf(*rotated)[0].angle, 45 * 0.017444444444444446, 1e-6);

  struct Case {
    const char* xml;
    float elapsed;
  } none[] = {
      {R"(<ImageAnimation img="IMAGE_CLOCK" time="1" curve="0,0;" type="curved"/>)", 0.0f},
      {R"(<ImageAnimation img="IMAGE_CLOCK" time="1" curve="0,0;9,0;" type="curved"/>)", 2.0f},
      {R"(<ImageAnimation img="IMAGE_CLOCK" time="1" curve="0,0;1,1;2,2;3,3;" type="rotated"/>)", 0.0f},
      {R"(<ImageAnimation img="IMAGE_CLOCK" time="1" curve="0,0;9,0;" type="Curved"/>)", 0.0f},
      {R"(<ImageAnimation img="NONE" time="1" curve="0,0;9,0;" type="curved"/>)", 0.0f},
  };
  for (const Case& c : none) {
    auto a = ImageAnimation::Create(Tag(c.xml));
    a->elapsed = c.elapsed;
    EXPECT_TRUE(DrawsOf(*a).empty()) << c.xml;
  }
}

}  // namespace

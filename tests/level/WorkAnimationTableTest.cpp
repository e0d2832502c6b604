// The work animation of a machine's button: start frames, whole loops of
// the middle frames, end frames, and strips or times too short for that.
#include <gtest/gtest.h>

#include "game/kitchen/WorkAnimationTable.h"

namespace {

TEST(WorkAnimationTable, FrosterTimingPlaysStartLoopsAndEnd) {
  // 32 frames, 12 to start, 14 to end, 1.9 s for the strip, a 3 s work:
  // 0.059375 s a frame, so the start phase lasts 0.7125 s, the end phase
  // the last 0.83125 s, and four loops of the 6 middle frames fit between.
  WorkAnimationTable table;
  EXPECT_EQ(table.AnimationFrame(1.0f, 3.0f, 32, 12, 14, false, 1.9f), 15);  // built on first use
  ASSERT_EQ(table.points.size(), 2u + 4 * 2);
  EXPECT_EQ(table.builtFor, 3.0f);
  const float loop = (2.16875f - 0.7125f) / 4;
  EXPECT_FLOAT_EQ(table.points[1].x, 0.7125f);
  EXPECT_EQ(table.points[1].y, 12.0f);
  EXPECT_FLOAT_EQ(table.points[2].x, 0.7125f + loop);
  EXPECT_EQ(table.points[2].y, 17.0f);
  EXPECT_FLOAT_EQ(table.points[8].x, 2.16875f);
  EXPECT_EQ(table.points[9].x, 3.0f);
  EXPECT_EQ(table.points[9].y, 31.0f);

  struct Case {
    float elapsed;
    int frame;
  } cases[] = {
      {0.0f, 31},                    // not working: the last frame
      {3.0f, 31},                    // done: the last frame
      {3.5f, 31},
      {-1.0f, 31},
      {0.4f, 6},                     // the start phase: 6.74
      {0.72f, 12},                   // a loop begins: 12.1
      {0.7125f + loop * 0.5f, 14},   // half a loop: 14.5
      {0.7125f + loop * 1.5f, 14},   // the second loop
      {2.2f, 17},                    // the end phase: 17.5
      {2.9999f, 30},
  };
  for (const Case& c : cases) EXPECT_EQ(table.AnimationFrame(c.elapsed, 3.0f, 32, 12, 14, false, 1.9f), c.frame) << c.elapsed;
}

TEST(WorkAnimationTable, PingPongPlaysTheMiddleForwardsAndBack) {
  // 8 frames, 1 to start, 1 to end, 1.8 s: 0.225 s a frame, 12 frames a
  // loop there and back, two loops of 2.775 s in a 6 s work.
  WorkAnimationTable table;
  struct Case {
    float elapsed;
    int frame;
  } cases[] = {
      {0.3f, 1},                      // 1.27
      {0.225f + 2.775f * 0.45f, 5},   // forwards: 5.5
      {0.225f + 2.775f * 0.75f, 3},   // and back: 3.5
      {0.225f + 2.775f * 1.15f, 2},   // the second loop: 2.5
      {0.225f + 2.775f * 1.45f, 5},   // 5.5
      {6.0f - 0.225f, 6},             // the last loop stops at the top and runs on to the end: 6.86
  };
  for (const Case& c : cases) EXPECT_EQ(table.AnimationFrame(c.elapsed, 6.0f, 8, 1, 1, true, 1.8f), c.frame) << c.elapsed;
}

TEST(WorkAnimationTable, ANewTotalRebuildsTheTable) {
  WorkAnimationTable table;
  EXPECT_EQ(table.AnimationFrame(2.9f, 3.0f, 32, 12, 14, false, 1.9f), 29);
  EXPECT_EQ(table.AnimationFrame(2.9f, 6.0f, 32, 12, 14, false, 1.9f), 16);
  EXPECT_EQ(table.builtFor, 6.0f);
  EXPECT_EQ(table.AnimationFrame(2.9f, 3.0f, 32, 12, 14, false, 1.9f), 29);
}

TEST(WorkAnimationTable, StripsAndTimesWithoutRoomForTheLoops) {
  struct Case {
    const char* what;
    float elapsed, total;
    int frames, start, end;
    float frameTime;
    int frame;
    size_t points;
  } cases[] = {
      // No middle frames: straight from the first frame to the last.
      {"start and end fill the strip", 1.0f, 2.0f, 8, 4, 4, 1.0f, 3, 2},
      {"more start and end than frames", 1.0f, 2.0f, 8, 6, 6, 1.0f, 3, 2},
      {"no frame time", 1.0f, 2.0f, 9, 1, 1, 0.0f, 4, 2},
      {"negative start frames", 1.0f, 2.0f, 9, -2, 1, 1.0f, 4, 2},
      // The start and end phases take the whole work.
      {"start and end longer than the work", 0.5f, 1.0f, 10, 3, 3, 4.0f, 4, 2},
      // Less than one loop's room: the middle frames play once, quicker.
      {"room for half a loop", 0.6f, 1.2f, 12, 1, 1, 2.0f, 5, 4},
      {"a single frame", 0.5f, 1.0f, 1, 0, 0, 1.0f, 0, 0},
      {"no frames", 0.5f, 1.0f, 0, 0, 0, 1.0f, 0, 0},
  };
  for (const Case& c : cases) {
    WorkAnimationTable table;
    EXPECT_EQ(table.AnimationFrame(c.elapsed, c.total, c.frames, c.start, c.end, false, c.frameTime), c.frame)
        << c.what;
    if (c.points) {
      EXPECT_EQ(table.points.size(), c.points) << c.what;
    }
  }
}

TEST(WorkAnimationTable, AnEndlessWorkHasABoundedTable) {
  WorkAnimationTable table;
  int frame = table.AnimationFrame(1e8f, 1e9f, 32, 12, 14, false, 1.9f);
  EXPECT_GE(frame, 12);
  EXPECT_LE(frame, 17);
  EXPECT_EQ(table.points.size(), 2u + 2 * WorkAnimationTable::kMaxLoops);
}

TEST(WorkAnimationTable, InterpolateFrame) {
  WorkAnimationTable table;
  EXPECT_EQ(table.InterpolateFrame(0.5f), 0.0f);  // no points
  table.points = {{0, 0}, {1, 4}, {1, 7}, {2, 9}};
  struct Case {
    float t, frame;
  } cases[] = {{0.5f, 2}, {1.0f, 4}, {1.5f, 8}, {2.0f, 9}, {2.5f, 0}, {-1.0f, 0}};
  for (const Case& c : cases) EXPECT_EQ(table.InterpolateFrame(c.t), c.frame) << c.t;
}

}  // namespace

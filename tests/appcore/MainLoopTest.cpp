// The main loop's timing on a fake clock: fixed updates, catch-up cap,
// forced draws, pausing, deferred deletion and the loading hand-off.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>
#include <vector>

#include "support/TestApp.h"

namespace Zuvi::Test {
namespace {

TEST(MainLoop, OneSecondAtSpeedOneGivesHundredUpdates) {
  TestApp app;
  app.RunFor(50);  // settle the timing bookkeeping
  int before = app.updateCount;
  app.RunFor(1000);
  EXPECT_NEAR(app.updateCount - before, 100, 1);
}

TEST(MainLoop, DoubleSpeedGivesTwoHundredUpdates) {
  TestApp app;
  app.speed = 2.0;
  app.RunFor(50);
  int before = app.updateCount;
  app.RunFor(1000);
  EXPECT_NEAR(app.updateCount - before, 200, 1);
}

// Runs a steady loop, stalls the clock by one second, then counts the updates
// that run before the loop sleeps again.
int UpdatesAfterStall(TestApp& app) {
  app.RunFor(100);
  app.now += 1000;
  app.drawsAtUpdate.clear();
  int before = app.updateCount;
  int sleeps = app.sleepCount;
  bool updated = false;
  for (int guard = 0; app.sleepCount == sleeps && guard < 10000; ++guard) app.RunLoopStep(updated);
  return app.updateCount - before;
}

TEST(MainLoop, OneSecondStallIsCaughtUpByTwentyUpdates) {
  TestApp app;
  EXPECT_EQ(UpdatesAfterStall(app), 20);
  // Before the loaded resources are handed over the catch-up is not broken
  // up by draws: the only draw is the one after the last update.
  EXPECT_EQ(app.drawsAtUpdate.size(), 1u);
}

TEST(MainLoop, DrawIsForcedInLongRunsOfUpdatesOnceLoadingHandedOver) {
  struct Case {
    double speed;
    int longestRun;
  } cases[] = {{1.0, 10}, {2.0, 20}};
  for (const Case& c : cases) {
    TestApp app;
    app.speed = c.speed;
    app.loadingHandedOver = true;
    int start = app.updateCount;
    UpdatesAfterStall(app);
    start = app.updateCount - 20 * static_cast<int>(c.speed);
    ASSERT_GE(app.drawsAtUpdate.size(), 2u) << "speed " << c.speed;
    int last = start;
    int longest = 0;
    for (int at : app.drawsAtUpdate) {
      longest = std::max(longest, at - last);
      last = at;
    }
    EXPECT_LE(longest, c.longestRun) << "speed " << c.speed;
    EXPECT_GE(longest, c.longestRun - 1) << "speed " << c.speed;
  }
}

TEST(MainLoop, SpeedZeroOrPausedTakesMessagesButRunsNoUpdates) {
  for (int variant = 0; variant < 2; ++variant) {
    TestApp app;
    if (variant == 0)
      app.speed = 0;
    else
      app.paused = true;
    for (int i = 0; i < 3; ++i) app.WindowProc(1, Platform::WM_KEYDOWN, 'A' + i, 0);
    ASSERT_EQ(app.MessageQueue().size(), 3u);
    bool updated = false;
    for (int i = 0; i < 50; ++i) {
      app.RunLoopStep(updated);
      app.now += 10;
    }
    EXPECT_TRUE(app.MessageQueue().empty());
    // Input arriving while standing still is still taken (the key that
    // ends a pause must get through).
    app.WindowProc(1, Platform::WM_KEYDOWN, 'P', 0);
    for (int i = 0; i < 5; ++i) {
      app.RunLoopStep(updated);
      app.now += 10;
    }
    EXPECT_TRUE(app.MessageQueue().empty());
    EXPECT_EQ(app.updateCount, 0);
    EXPECT_TRUE(app.drawsAtUpdate.empty());
  }
}

TEST(MainLoop, DeferredDeletionWaitsForItsLoopDepth) {
  TestApp app;
  std::vector<Widget*> deleted;
  app.deleteWidgetHook = [&](Widget* w) { deleted.push_back(w); };
  Widget* outer = reinterpret_cast<Widget*>(0x10);
  Widget* inner = reinterpret_cast<Widget*>(0x20);

  app.loopDepth = 1;
  app.DeleteWidgetLater(outer);
  app.loopDepth = 2;  // a dialog's nested loop
  app.DeleteWidgetLater(inner);
  app.loopDepth = 3;
  app.ProcessDeferredDeletions();
  EXPECT_TRUE(deleted.empty());
  app.loopDepth = 2;
  app.ProcessDeferredDeletions();
  EXPECT_EQ(deleted, std::vector<Widget*>{inner});
  app.loopDepth = 1;
  app.ProcessDeferredDeletions();
  EXPECT_EQ(deleted, (std::vector<Widget*>{inner, outer}));
  EXPECT_TRUE(app.deferredDeletions.empty());
}

TEST(MainLoop, WidgetQueuedDuringUpdateIsDeletedByTheSameLoop) {
  struct App : TestApp {
    Widget* victim = reinterpret_cast<Widget*>(0x30);
    void AdvanceFrame() override {
      TestApp::AdvanceFrame();
      if (updateCount == 1) DeleteWidgetLater(victim);
    }
  } app;
  std::vector<Widget*> deleted;
  app.deleteWidgetHook = [&](Widget* w) { deleted.push_back(w); };
  app.RunFor(30);
  EXPECT_EQ(deleted, std::vector<Widget*>{app.victim});
}

TEST(MainLoop, LoadingHandOffRunsOnTheMainThread) {
  struct App : TestApp {
    std::thread::id bodyThread, finishedThread;
    std::atomic<bool> release{false};
    ~App() override { StopLoader(); }
    void LoaderBody() override {
      bodyThread = std::this_thread::get_id();
      loaderTotal = 4;
      loaderDone = 4;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void LoaderFinished() override { finishedThread = std::this_thread::get_id(); }
  } app;
  EXPECT_EQ(app.GetLoaderProgress(), 0.0);
  app.StartLoader();
  EXPECT_TRUE(app.priorityRaised);
  app.RunFor(100);
  EXPECT_FALSE(app.loadingHandedOver);
  app.release = true;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!app.loadingHandedOver && std::chrono::steady_clock::now() < deadline) app.RunFor(10);
  ASSERT_TRUE(app.loadingHandedOver);
  EXPECT_EQ(app.finishedThread, std::this_thread::get_id());
  EXPECT_NE(app.bodyThread, std::this_thread::get_id());
  EXPECT_FALSE(app.priorityRaised);
  EXPECT_EQ(app.GetLoaderProgress(), 1.0);
  app.WaitForLoader();
}

// While loading, a present is at least 50 ms after the last (its drawing
// time, at least 15 ms, plus 35 ms), leaving the loading thread the
// processor; once loading is over every due draw presents.
TEST(MainLoop, PresentsAreFiftyMillisecondsApartWhileLoading) {
  TestApp app;
  app.loaderStarted = true;  // loading, without a thread
  app.nextPresentTime = app.now.load();
  const uint32_t start = app.now;
  std::vector<uint32_t> presents;
  auto drawEvery5ms = [&](uint32_t until) {
    for (; app.now < start + until; app.now += 5) {
      int before = app.drawCount;
      app.cursorImageChanged = true;  // always something new to show
      app.DrawFrame();
      if (app.drawCount != before) presents.push_back(app.now - start);
    }
  };
  drawEvery5ms(200);
  EXPECT_EQ(presents, (std::vector<uint32_t>{0, 50, 100, 150}));
  app.loaderFinished = true;
  presents.clear();
  drawEvery5ms(220);
  EXPECT_EQ(presents, (std::vector<uint32_t>{200, 205, 210, 215}));
}

TEST(MainLoop, LoaderProgressFollowsTheCounters) {
  TestApp app;
  app.loaderStarted = true;
  EXPECT_EQ(app.GetLoaderProgress(), 0.0);  // total still 0
  app.loaderTotal = 4;
  app.loaderDone = 1;
  EXPECT_DOUBLE_EQ(app.GetLoaderProgress(), 0.25);
  app.loaderDone = 9;
  EXPECT_DOUBLE_EQ(app.GetLoaderProgress(), 1.0);
  app.loaderStarted = false;
}

TEST(MainLoop, ShutdownFromAnotherThreadOnlyRequestsIt) {
  TestApp app;
  app.primaryThreadId = 1;  // as after Init on this thread
  app.Init();               // records this thread; windows open on the dummy driver
  std::thread([&] { app.Shutdown(); }).join();
  EXPECT_FALSE(app.shutDown);
  EXPECT_TRUE(app.shutdownRequested);
  app.RunFor(20);
  EXPECT_TRUE(app.shutDown);
}

}  // namespace
}  // namespace Zuvi::Test

namespace Zuvi::Test {
namespace {

// An update that cannot run (a played demo waiting for a loading that never
// ends) must neither keep the loop from its messages nor run its counter
// past the largest int.
TEST(MainLoop, UpdateThatCannotRunLeavesTheLoopTakingMessages) {
  TestApp app;
  app.playingDemo = true;
  app.demoLoadingMark = true;
  app.updatesSinceDraw = std::numeric_limits<int>::max() - 5;
  app.pendingTime = 200;  // updates are due all the time
  bool updated = false;
  for (int i = 0; i < 10; ++i) app.RunLoopStep(updated);
  for (int i = 0; i < 3; ++i) app.WindowProc(1, Platform::WM_KEYDOWN, 'A' + i, 0);
  for (int i = 0; i < 100; ++i) app.RunLoopStep(updated);
  EXPECT_TRUE(app.MessageQueue().empty());
  EXPECT_EQ(app.updateCount, 0);
  EXPECT_EQ(app.updatesSinceDraw, std::numeric_limits<int>::max());
}

TEST(MainLoop, PlaybackHandsLoadingOverOnlyAtTheRecordedMark) {
  TestApp app;
  app.playingDemo = true;
  app.demoRecordUpdate = -1;
  app.loaderFinished = true;
  // The recorded run had not finished loading yet: the played one goes on
  // updating without handing over.
  EXPECT_TRUE(app.DoOneUpdate());
  EXPECT_FALSE(app.loadingHandedOver);

  // The demo reached its loading mark but the loader here is still busy:
  // updates wait for it.
  app.loaderFinished = false;
  app.demoLoadingMark = true;
  EXPECT_FALSE(app.DoOneUpdate());
  EXPECT_EQ(app.updateCount, 1);

  app.loaderFinished = true;
  EXPECT_TRUE(app.DoOneUpdate());
  EXPECT_TRUE(app.loadingHandedOver);
  EXPECT_EQ(app.updateCount, 2);

  app.demoRecordUpdate = 2;  // records of this update still to dispatch
  app.demoNeedHeader = false;
  EXPECT_FALSE(app.DoOneUpdate());
  EXPECT_EQ(app.updateCount, 2);

  // With the stream used up the run goes on without input instead of
  // waiting for records that never come.
  app.demoNeedHeader = true;
  EXPECT_TRUE(app.DoOneUpdate());
  EXPECT_EQ(app.updateCount, 3);
}

}  // namespace
}  // namespace Zuvi::Test

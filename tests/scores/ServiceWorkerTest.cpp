/*
 * Tests the worker thread that waits on a table of events and runs the callback of whichever is
 * set, along with the event type beneath it. Callbacks log their number in a shared recorder,
 * whose gate can hold one in mid-run while the test sets more signals. Handlers must be added
 * before Start, and Stop raises a flag that a long callback is expected to poll. Waits for
 * expected runs are made on a condition variable with a time limit, so a broken worker fails the
 * test instead of hanging there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/WaitableEvent.h"
#include "support/RealTime.h"
#include "services/support/ServiceWorker.h"

using namespace Vlmsvc;

using namespace std::chrono_literals;
using Platform::WaitableEvent;

namespace {

// What the callbacks of one test saw, with a gate a callback can wait at.
struct Recorder {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> runs;
  bool gateOpen = true;
  bool sawStopFlag = false;

  // The run is logged and announced before the wait at the gate, so a test can see that a callback
  // has begun while it is still held. Waiting gives up the mutex, which lets SetGate and Runs work
  // meanwhile.
  void Record(int id) {
    std::unique_lock<std::mutex> lock(mutex);
    runs.push_back(id);
    changed.notify_all();
    changed.wait(lock, [&] { return gateOpen; });
  }
  bool WaitForRuns(size_t n) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, 5s, [&] { return runs.size() >= n; });
  }
  void SetGate(bool open) {
    std::lock_guard<std::mutex> lock(mutex);
    gateOpen = open;
    changed.notify_all();
  }
  std::vector<int> Runs() {
    std::lock_guard<std::mutex> lock(mutex);
    return runs;
  }
};

// First and Second are registered with null data and find the recorder here, so it has to be set
// before a worker starts.
Recorder* g_recorder = nullptr;
int32_t First(void*) {
  g_recorder->Record(1);
  return 1;
}
int32_t Second(void*) {
  g_recorder->Record(2);
  return 1;
}
// Runs like a transfer would: until the worker's stop flag rises.
int32_t UntilStopped(void* data) {
  auto* recorder = static_cast<Recorder*>(data);
  // Must be asked on the worker's own thread; on other threads the answer is null, and the loop
  // below would not run at all.
  const std::atomic<bool>* stop = ServiceWorker::CurrentStopFlag();
  recorder->Record(3);
  while (stop && !stop->load()) std::this_thread::sleep_for(5ms);
  std::lock_guard<std::mutex> lock(recorder->mutex);
  recorder->sawStopFlag = stop != nullptr;
  return 1;
}

class ServiceWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override { g_recorder = &recorder; }
  void TearDown() override { g_recorder = nullptr; }
  // The workers are locals of the test bodies, so their threads have ended before the recorder and
  // the events are destroyed.
  Recorder recorder;
  WaitableEvent first, second;
};

}  // namespace

TEST(WaitableEventTest, ReportsTheLowestSetEventAndClearsOnlyIt) {
  WaitableEvent a, b, c;
  WaitableEvent* events[] = {&a, &b, &c};
  c.Set();
  b.Set();
  b.Set();  // still one signal
  // Position in the array decides, not the order of signalling: c was set first, yet b at index 1
  // is reported.
  EXPECT_EQ(WaitableEvent::WaitForAny(events, 3), 1);
  EXPECT_EQ(WaitableEvent::WaitForAny(events, 3), 2);
  EXPECT_FALSE(a.TryTake());
  // The two Set calls on b were used up by the single wait that reported it.
  EXPECT_FALSE(b.TryTake());
  WaitableEvent* withNull[] = {&a, nullptr};
  EXPECT_EQ(WaitableEvent::WaitForAny(withNull, 2), -1);
  EXPECT_EQ(WaitableEvent::WaitForAny(events, 0), -1);
}

TEST_F(ServiceWorkerTest, StopWithoutAThreadAnswersTrueAndDoesNothing) {
  ServiceWorker worker;
  EXPECT_TRUE(worker.Stop());
  EXPECT_TRUE(worker.Stop());
  // Stop without a thread does not raise the stopping state, whereas stopping a started worker
  // leaves it raised.
  EXPECT_FALSE(worker.Stopping());
  EXPECT_FALSE(worker.Running());
}

TEST_F(ServiceWorkerTest, HandlerTableIsFixedAtStartAndHoldsSixtyFourEntries) {
  ServiceWorker worker;
  WaitableEvent events[ServiceWorker::kMaxHandlers];
  // Counting from 1 adds one handler fewer than kMaxHandlers, and the next is refused: one place
  // in the table is not available to callers.
  for (size_t i = 1; i < ServiceWorker::kMaxHandlers; ++i) EXPECT_TRUE(worker.AddHandler(&events[i], First, nullptr));
  EXPECT_FALSE(worker.AddHandler(&events[0], First, nullptr));

  ServiceWorker started;
  int normal = 0;
  started.Start(normal);
  EXPECT_FALSE(started.AddHandler(&first, First, nullptr));
  EXPECT_TRUE(started.Stop());
}

TEST_F(ServiceWorkerTest, PendingWorkRunsInTableOrder) {
  ServiceWorker worker;
  worker.AddHandler(&first, First, nullptr);
  worker.AddHandler(&second, Second, nullptr);
  // Both events are set before the thread starts, the second one first, so only the table order
  // can produce 1, 2.
  second.Set();
  first.Set();
  int normal = 0;
  worker.Start(normal);
  ASSERT_TRUE(recorder.WaitForRuns(2));
  EXPECT_EQ(recorder.Runs(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(worker.Stop());
  EXPECT_FALSE(worker.Running());
  // A second Stop finds no thread.
  EXPECT_TRUE(worker.Stop());
}

TEST_F(ServiceWorkerTest, SignalsDuringARunCauseExactlyOneMoreRun) {
  ServiceWorker worker;
  worker.AddHandler(&first, First, nullptr);
  int normal = 0;
  worker.Start(normal);
  // Closed before the signal, so the first run is sure to be held when the next three arrive.
  recorder.SetGate(false);
  first.Set();
  ASSERT_TRUE(recorder.WaitForRuns(1));
  first.Set();
  first.Set();
  first.Set();
  recorder.SetGate(true);
  ASSERT_TRUE(recorder.WaitForRuns(2));
  // Gives a wrong third run time to show itself before the count is taken.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(recorder.Runs().size(), 2u);
  worker.Stop();
}

TEST_F(ServiceWorkerTest, StopEndsARunningCallbackThroughTheStopFlagAndSkipsPendingWork) {
  ServiceWorker worker;
  worker.AddHandler(&first, UntilStopped, &recorder);
  worker.AddHandler(&second, Second, nullptr);
  int normal = 0;
  worker.Start(normal);
  EXPECT_EQ(ServiceWorker::CurrentStopFlag(), nullptr);  // not on this thread
  first.Set();
  ASSERT_TRUE(recorder.WaitForRuns(1));
  second.Set();  // pending behind the running callback

  auto start = std::chrono::steady_clock::now();
  // The callback polls the flag every 5 ms, so Stop, which waits for it to return, should end well
  // within the limit. The stop also takes precedence over the second event, although that was
  // already set.
  EXPECT_TRUE(worker.Stop());
  EXPECT_LT(std::chrono::steady_clock::now() - start, Zuvi::Test::RealTimeLimit(500ms));
  EXPECT_FALSE(worker.Running());
  EXPECT_TRUE(worker.Stopping());
  std::lock_guard<std::mutex> lock(recorder.mutex);
  EXPECT_TRUE(recorder.sawStopFlag);
  EXPECT_EQ(recorder.runs, (std::vector<int>{3}));  // the pending work never ran
}

TEST_F(ServiceWorkerTest, DestructionStopsTheThread) {
  auto worker = std::make_unique<ServiceWorker>();
  worker->AddHandler(&first, UntilStopped, &recorder);
  int normal = 0;
  worker->Start(normal);
  first.Set();
  ASSERT_TRUE(recorder.WaitForRuns(1));
  worker.reset();  // joins: the callback has returned
  std::lock_guard<std::mutex> lock(recorder.mutex);
  // The callback writes this only after its loop has ended, so destroying the worker must have
  // raised the flag as Stop does.
  EXPECT_TRUE(recorder.sawStopFlag);
}

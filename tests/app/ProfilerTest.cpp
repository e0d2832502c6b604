#include "framework/app/Profiler.h"

#include <gtest/gtest.h>

namespace {

// A clock the test moves by hand: 1000 ticks per millisecond.
uint64_t g_now = 0;
uint64_t FakeClock() { return g_now; }
void Advance(double ms) { g_now += uint64_t(ms * 1000.0); }

class ProfilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 5000000;
    Zuvi::SetProfileClock(&FakeClock, 1000000);
  }
  void TearDown() override {
    if (Zuvi::IsProfiling()) Zuvi::ProfileStop();
    Zuvi::SetProfileClock(nullptr, 0);
  }
};

TEST_F(ProfilerTest, ReportLinesForCallsSharesAndLongest) {
  Zuvi::ProfileStart();
  EXPECT_TRUE(Zuvi::IsProfiling());
  for (int i = 0; i < 4; ++i) {
    Zuvi::ProfileBegin("Start_Of_Draw");
    Advance(2.5);
    Zuvi::ProfileEnd("Start_Of_Draw");
    Advance(5.0);
  }
  Zuvi::ProfileBegin("Start_Of_Update");
  Advance(10.0);
  Zuvi::ProfileEnd("Start_Of_Update");
  Zuvi::ProfileBegin("Start_Of_Update");
  Advance(30.0);
  Zuvi::ProfileEnd("Start_Of_Update");
  Advance(30.0);  // 4 x 7.5 + 40 + 30 = 100 ms
  Zuvi::ProfileStop();
  EXPECT_FALSE(Zuvi::IsProfiling());
  EXPECT_EQ(Zuvi::ProfileReport(),
            "Total Time: 100.00\n"
            "Start_Of_Draw (4 calls, %10.00 time): 10.00 (2.50 avg, 2.50 longest)\n"
            "Start_Of_Update (2 calls, %40.00 time): 40.00 (20.00 avg, 30.00 longest)\n");
  // A second stop must not convert the figures again.
  Zuvi::ProfileStop();
  EXPECT_NE(Zuvi::ProfileReport().find("30.00 longest"), std::string::npos);
}

TEST_F(ProfilerTest, NestingCaseAndUnmatchedEnds) {
  Zuvi::ProfileStart();
  Zuvi::ProfileBegin("Frame");
  Advance(1);
  Zuvi::ProfileBegin("blit");  // same entry as "Blit" below
  Advance(2);
  Zuvi::ProfileBegin("Blit");  // recursive: counted, not timed again
  Advance(3);
  Zuvi::ProfileEnd("BLIT");
  Advance(4);
  Zuvi::ProfileEnd("blit");
  Zuvi::ProfileEnd("Ghost");  // never begun: ignored
  Zuvi::ProfileEnd("Frame");
  Advance(10);
  Zuvi::ProfileStop();
  EXPECT_EQ(Zuvi::ProfileReport(),
            "Total Time: 20.00\n"
            "blit (2 calls, %45.00 time): 9.00 (4.50 avg, 9.00 longest)\n"
            "Frame (1 calls, %50.00 time): 10.00 (10.00 avg, 10.00 longest)\n");
}

TEST_F(ProfilerTest, OffMeansNoSamplesAndStartClears) {
  Zuvi::ProfileBegin("Idle");  // profiling off: nothing recorded
  Advance(1);
  Zuvi::ProfileEnd("Idle");
  Zuvi::ProfileStart();
  Zuvi::ProfileBegin("Work");
  Advance(4);
  Zuvi::ProfileEnd("Work");
  Zuvi::ProfileStop();
  EXPECT_EQ(Zuvi::ProfileReport(),
            "Total Time: 4.00\n"
            "Work (1 calls, %100.00 time): 4.00 (4.00 avg, 4.00 longest)\n");
  // Statistics survive until the next start, which empties them.
  Zuvi::ProfileStart();
  Zuvi::ProfileStop();
  EXPECT_EQ(Zuvi::ProfileReport(), "Total Time: 0.00\n");
}

// With the real time-stamp counter, the rate is measured on first need and
// the figures come out in plausible milliseconds.
TEST(Profiler, RealClockMeasuresItsRate) {
  Zuvi::SetProfileClock(nullptr, 0);
  Zuvi::ProfileStart();
  Zuvi::ProfileBegin("Spin");
  volatile uint64_t spin = 0;
  for (int i = 0; i < 2000000; ++i) spin = spin + 1;
  Zuvi::ProfileEnd("Spin");
  Zuvi::ProfileStop();
  const std::string report = Zuvi::ProfileReport();
  double total = -1;
  ASSERT_EQ(std::sscanf(report.c_str(), "Total Time: %lf", &total), 1);
  EXPECT_GT(total, 0.0);
  EXPECT_LT(total, 10000.0);
  EXPECT_NE(report.find("Spin (1 calls, %"), std::string::npos);
}

}  // namespace

/*
 * Drives the score service's asynchronous calls against a test server and checks both what arrives
 * at the message window and what must stay away from it. A test starts a call with a window and a
 * message number, then waits with WaitForMessage, where a short wait that runs out is the proof of
 * silence. Stalling the server holds a call open, so that stopping or releasing the service can be
 * timed while its worker is busy. Worker threads are counted by name through the proc file system.
 */
#include <gtest/gtest.h>
#include <dirent.h>

#include <fstream>

#include "support/RealTime.h"
#include "support/ServiceFixture.h"
#include "platform/WindowMessages.h"
#include "services/module/ServiceModule.h"
#include "services/support/ServiceWorker.h"

using namespace Vlmsvc;

using namespace std::chrono_literals;

namespace {

// The two calls get different numbers, so a test can tell from the message alone which of them
// finished.
constexpr uint32_t kFetched = Platform::WM_USER + 5;
constexpr uint32_t kReported = Platform::WM_USER + 6;

// The live worker threads of the services in this process.
int WorkerThreads() {
  // Each entry under task is one thread of this process, and its comm file holds the thread's
  // name. A thread that ends during the walk just fails to open or read and is not counted. The
  // result is -1, never a valid count, when the folder cannot be opened.
  int count = 0;
  DIR* dir = ::opendir("/proc/self/task");
  if (!dir) return -1;
  while (dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string name;
    if (std::getline(comm, name) && name == ServiceWorker::kThreadName) ++count;
  }
  ::closedir(dir);
  return count;
}

// A new thread names itself when it starts; give it the time to.
bool WorkerThreadsBecome(int n) {
  // The five seconds are only an upper bound: the loop leaves as soon as the count matches, and a
  // last count decides the answer.
  auto end = std::chrono::steady_clock::now() + 5s;
  while (WorkerThreads() != n && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
  return WorkerThreads() == n;
}

}  // namespace

TEST_F(ScoreServiceTest, AsyncFetchAndReportPostTheirMessagesToTheLow32BitsOfTheWindow) {
  IVLHighScoreService* s = NewService();
  Bstr cert(kCertificate), login("posy@example.com"), password("secret"), name("Posy"), description("");
  int64_t wide = (int64_t(0x5A) << 32) | window;  // the high half is ignored
  ASSERT_EQ(s->BeginGetHighScores(cert, kGame, 100, login, password, wide, kFetched), S_OK);
  ASSERT_TRUE(WaitForMessage());
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, kFetched);
  EXPECT_EQ(received[0].wParam, 0u);
  EXPECT_EQ(received[0].lParam, 0);
  EXPECT_EQ(ErrorOf(s), 0);
  EXPECT_EQ(ListOf(s, List::Alltime), (Entries{{"Cy", 100}, {"Bob", 200}, {"Ann", 300}}));

  // Without this, received[0] below would still be the fetch's message.
  received.clear();
  ASSERT_EQ(s->BeginReportHighScore(cert, kGame, 0, name, 150, description, login, password, window, kReported),
            S_OK);
  ASSERT_TRUE(WaitForMessage());
  EXPECT_EQ(received[0].message, kReported);
  EXPECT_EQ(ErrorOf(s), 0);
  ASSERT_EQ(server->Reports().size(), 1u);
  EXPECT_EQ(server->Reports()[0].second.value, 150);
  s->Release();
}

TEST_F(ScoreServiceTest, AsyncStartsThatFailTheirChecksPostNothing) {
  IVLHighScoreService* s = NewService();
  // This certificate has 15 characters, and the first call below must refuse it.
  Bstr shortCert("0123456789abcde"), cert(kCertificate), empty("");
  EXPECT_EQ(s->BeginGetHighScores(shortCert, kGame, 100, empty, empty, window, kFetched), E_INVALIDARG);
  EXPECT_EQ(ErrorOf(s), 11);
  EXPECT_EQ(s->BeginReportHighScore(cert, kGame, 0, empty, 10, empty, empty, empty, window, kReported),
            E_INVALIDARG);
  EXPECT_EQ(ErrorOf(s), 27);
  // Neither a message nor a request may follow, so the refusal has to come before any work reaches
  // the worker.
  EXPECT_FALSE(WaitForMessage(200ms));
  EXPECT_EQ(server->RequestCount(), 0u);
  s->Release();
}

TEST_F(ScoreServiceTest, StopReturnsPromptlyWhileTheServerStallsAndEndsAsyncWork) {
  IVLHighScoreService* s = NewService();
  server->InjectFault(SoapTestServer::Fault::Stall);
  Bstr cert(kCertificate), login(""), password(""), name("Posy");
  ASSERT_EQ(s->BeginGetHighScores(cert, kGame, 100, login, password, window, kFetched), S_OK);
  // Stopping before the request arrives would only test a call that has not reached the server
  // yet.
  ASSERT_TRUE(WaitForRequests(1));  // the call now waits for an answer that never comes

  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(s->StopGetHighScores(), S_OK);
  // The worker's stop is bounded to half a second, far below the call's
  // socket wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, Zuvi::Test::RealTimeLimit(500ms));
  EXPECT_FALSE(WaitForMessage(300ms));  // the abandoned call announces nothing

  // The asynchronous starts still check and answer, but nothing runs them.
  EXPECT_EQ(s->BeginReportHighScore(cert, kGame, 0, name, 10, nullptr, login, password, window, kReported), S_OK);
  EXPECT_EQ(s->StopReportHighScore(), S_OK);
  EXPECT_FALSE(WaitForMessage(300ms));
  // The one request is the stalled fetch; the report answered S_OK but never reached the server.
  EXPECT_EQ(server->RequestCount(), 1u);
  // The synchronous calls are not affected.
  EXPECT_EQ(Fetch(s), S_OK);
  s->Release();
}

TEST_F(ScoreServiceTest, ReleasingTheServiceDuringACallEndsItsWorker) {
  // Both baselines are taken before the service exists, so the checks at the end compare
  // differences and not absolute counts.
  long locks = ServiceModule::LockCount();
  int workers = WorkerThreads();
  IVLHighScoreService* s = NewService();
  EXPECT_TRUE(WorkerThreadsBecome(workers + 1));
  server->InjectFault(SoapTestServer::Fault::Stall);
  Bstr cert(kCertificate), login(""), password("");
  ASSERT_EQ(s->BeginGetHighScores(cert, kGame, 100, login, password, window, kFetched), S_OK);
  ASSERT_TRUE(WaitForRequests(1));

  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(s->Release(), 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, Zuvi::Test::RealTimeLimit(500ms));
  // Counted once, without polling: the thread must already be gone when Release returns.
  EXPECT_EQ(WorkerThreads(), workers);
  EXPECT_EQ(ServiceModule::LockCount(), locks);
  EXPECT_FALSE(WaitForMessage(300ms));
}

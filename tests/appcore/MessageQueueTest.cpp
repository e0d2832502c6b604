// The window procedure and the message queue, fed with synthesised SDL
// events on the dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "support/TestApp.h"
#include "framework/graphics/DDInterface.h"
#include "platform/FramePresenter.h"

namespace Zuvi::Test {
namespace {

using namespace Platform;

// Gives each test its own TestApp with an open window. Events pushed into SDL's queue become
// window messages in PumpMessages, and Queue then shows what the application has stored.
class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These conditions outlive a single test, so they are reset before Init and again in TearDown.
    TestDisplayConditions() = DisplayConditions();
    app.Init();
    ASSERT_TRUE(app.initialized);
    // SDL events name their window by this id, so the helpers below put it into each event they
    // build.
    sdlId = SDL_GetWindowID(static_cast<SDL_Window*>(GetNativeWindow(app.mainWindow)));
    // The window's frame timer runs on the wall clock and would slip a
    // WM_TIMER into any pump that comes late on a loaded machine; the tests
    // post their timers themselves (Timer).
    KillWindowTimer(app.mainWindow, 100);
    // Pumping comes before clearing: events raised by opening the window would otherwise still
    // arrive during the test.
    PumpMessages();
    app.messageQueue.clear();
  }
  void TearDown() override { TestDisplayConditions() = DisplayConditions(); }

 public:
  // The helpers are public because the table's lambdas call them through a MessageQueueTest
  // reference; a class derived by TEST_F may not reach protected members of its base that way.
  void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = sdlId;
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
  }
  // The modifiers travel inside the event, so a test can send Ctrl+C without pressing Ctrl first.
  void PushKey(SDL_Scancode sc, Uint16 mod, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = sdlId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void PushButton(Uint8 button, Uint8 clicks, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = sdlId;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // Reduces each entry to message and wParam; lParam is left out and therefore not checked by the
  // comparisons.
  std::vector<std::pair<uint32_t, uintptr_t>> Queue() const {
    std::vector<std::pair<uint32_t, uintptr_t>> out;
    for (const QueuedMessage& m : app.MessageQueue()) out.push_back({m.message, m.wParam});
    return out;
  }
  // Stands in for the frame timer stopped in SetUp, using the same id, 100.
  void Timer() {
    PostWindowMessage(app.mainWindow, WM_TIMER, 100, 0);
    PumpMessages();
  }

  TestApp app;
  uint32_t sdlId = 0;
};

using Queued = std::vector<std::pair<uint32_t, uintptr_t>>;

// A timer is dropped only if the last entry is a timer too. The two posts leave one entry; once X
// is queued behind it, the next timer is stored again.
TEST_F(MessageQueueTest, TimerBehindTimerIsDroppedButTimerBehindKeyStays) {
  PostWindowMessage(app.mainWindow, WM_TIMER, 100, 0);
  PostWindowMessage(app.mainWindow, WM_TIMER, 100, 0);
  PumpMessages();
  EXPECT_EQ(Queue(), (Queued{{WM_TIMER, 100}}));
  PushKey(SDL_SCANCODE_X, KMOD_NONE);
  PumpMessages();
  Timer();
  EXPECT_EQ(Queue(), (Queued{{WM_TIMER, 100}, {WM_KEYDOWN, 'X'}, {WM_TIMER, 100}}));
}

// The A queued before the close stays, while the B, the loss of focus and the timer that follow
// are all dropped.
TEST_F(MessageQueueTest, NothingIsQueuedBehindAClose) {
  PushKey(SDL_SCANCODE_A, KMOD_NONE);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  PushKey(SDL_SCANCODE_B, KMOD_NONE);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PumpMessages();
  Timer();
  EXPECT_EQ(Queue(), (Queued{{WM_KEYDOWN, 'A'}, {WM_CLOSE, 0}}));
  // Taking the close shuts the application down.
  while (app.ProcessQueuedMessages(true)) {
  }
  EXPECT_TRUE(app.closeReceived);
  EXPECT_TRUE(app.shutDown);
}

TEST_F(MessageQueueTest, KeysAndClicksArriveInTheWindowsVocabulary) {
  struct Case {
    const char* what;
    std::function<void(MessageQueueTest&)> feed;
    Queued expected;
  } cases[] = {
      {"Ctrl+C gives character 3",
       [](MessageQueueTest& t) { t.PushKey(SDL_SCANCODE_C, KMOD_LCTRL); },
       {{WM_KEYDOWN, 'C'}, {WM_CHAR, 3}}},
      {"Enter gives character 13",
       [](MessageQueueTest& t) { t.PushKey(SDL_SCANCODE_RETURN, KMOD_NONE); },
       {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
      {"key release",
       [](MessageQueueTest& t) { t.PushKey(SDL_SCANCODE_LEFT, KMOD_NONE, false); },
       {{WM_KEYUP, VK_LEFT}}},
      {"right double click",
       [](MessageQueueTest& t) {
         // The second press carries a click count of 2, which must give WM_RBUTTONDBLCLK in place
         // of another WM_RBUTTONDOWN.
         t.PushButton(SDL_BUTTON_RIGHT, 1, true, 5, 6);
         t.PushButton(SDL_BUTTON_RIGHT, 1, false, 5, 6);
         t.PushButton(SDL_BUTTON_RIGHT, 2, true, 5, 6);
       },
       {{WM_RBUTTONDOWN, 0}, {WM_RBUTTONUP, 0}, {WM_RBUTTONDBLCLK, 0}}},
      {"typed text arrives in Windows-1252",
       [](MessageQueueTest& t) {
         SDL_Event e{};
         e.type = SDL_TEXTINPUT;
         e.text.windowID = t.sdlId;
         // The two UTF-8 bytes C3 A9 must arrive as the single character 0xE9, so two WM_CHAR
         // messages are expected for three bytes.
         std::strcpy(e.text.text, "a\xC3\xA9");  // "aé" in UTF-8
         SDL_PushEvent(&e);
       },
       {{WM_CHAR, 'a'}, {WM_CHAR, 0xE9}}},
      {"Alt+F4 asks the window to close",
       [](MessageQueueTest& t) {
         t.PushKey(SDL_SCANCODE_F4, KMOD_LALT);
         PumpMessages();  // the close is posted while the key is handled
       },
       {{WM_SYSKEYDOWN, VK_F4}, {WM_CLOSE, 0}}},
      {"middle click",
       [](MessageQueueTest& t) { t.PushButton(SDL_BUTTON_MIDDLE, 1, true, 1, 1); },
       {{WM_MBUTTONDOWN, 0}}},
  };
  for (const Case& c : cases) {
    app.messageQueue.clear();
    c.feed(*this);
    PumpMessages();
    Queued got;
    // Mouse messages carry button and modifier state in wParam; it is replaced by 0 here so that
    // the table compares only the kind of message.
    for (const QueuedMessage& m : app.MessageQueue())
      got.push_back({m.message, m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONDBLCLK ? uintptr_t{0} : m.wParam});
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST_F(MessageQueueTest, AltEnterDiscardsQueuedInputAndTogglesTheMode) {
  // The mode switch sets the window's frame timer going again, and on a
  // loaded machine it may be due before the pump ends: only the input counts.
  auto input = [&] {
    Queued out;
    for (const auto& m : Queue())
      if (m.first != WM_TIMER) out.push_back(m);
    return out;
  };
  // The mode switch must discard both the A queued earlier and the Alt+Enter that caused it.
  PushKey(SDL_SCANCODE_A, KMOD_NONE);
  PushKey(SDL_SCANCODE_RETURN, KMOD_LALT);
  PumpMessages();
  EXPECT_EQ(input(), Queued{});
  EXPECT_FALSE(app.windowed);
  EXPECT_FALSE(app.isWindowed);

  // The application is in full screen by now, so Alt+Enter would have to go to the windowed mode.
  // As that is unavailable, the mode stays and no input is discarded.
  app.windowedUnavailable = true;
  PushKey(SDL_SCANCODE_A, KMOD_NONE);
  PushKey(SDL_SCANCODE_RETURN, KMOD_LALT);
  PumpMessages();
  EXPECT_FALSE(app.windowed);
  // The key and Alt+Enter stay.
  EXPECT_EQ(input(), (Queued{{WM_KEYDOWN, 'A'}, {WM_SYSKEYDOWN, VK_RETURN}}));
}

TEST_F(MessageQueueTest, ActiveTimeStandsStillWhileInactive) {
  struct Case {
    SDL_WindowEventID leave, back;
  } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
               {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}};
  // Both rounds use the same application, so focus, clocks and totals are set again at the start
  // of each; otherwise the second would inherit the first one's inactive time.
  for (const Case& c : cases) {
    TestApp& a = app;
    a.mainLoopRunning = true;
    a.hasFocus = true;
    a.minimized = false;
    a.UpdateActiveState();
    a.lastTimerTick = a.now;
    a.inactiveTotal = 0;
    a.activeTime = a.now;
    auto take = [&] {
      while (a.ProcessQueuedMessages(false)) {
      }
    };
    a.now += 100;
    Timer();
    take();
    // Read after a timer has been processed, so that the 100 ms just passed are already counted in
    // the reference value.
    uint32_t before = a.activeTime;
    PushWindowEvent(c.leave);
    PumpMessages();
    take();
    EXPECT_FALSE(a.isActive);
    // These 500 ms pass while inactive and must add nothing; after the return, 300 ms must add
    // exactly 300.
    for (int i = 0; i < 5; ++i) {
      a.now += 100;
      Timer();
      take();
    }
    EXPECT_EQ(a.activeTime, before);
    PushWindowEvent(c.back);
    PumpMessages();
    take();
    EXPECT_TRUE(a.isActive);
    a.now += 300;
    Timer();
    take();
    EXPECT_EQ(a.activeTime, before + 300);
  }
}

TEST_F(MessageQueueTest, InputTimeUsesTheTickCount) {
  // After a while without focus the active time lags the tick count; the
  // time of the last input must still be on the tick count's base, which the
  // idle check compares it with.
  app.mainLoopRunning = true;
  app.lastTimerTick = app.now;
  // The 5000 ms step is processed without focus, which makes the active time fall behind the tick
  // count before the key arrives.
  app.hasFocus = false;
  app.now += 5000;
  Timer();
  while (app.ProcessQueuedMessages(false)) {
  }
  app.hasFocus = true;
  PushKey(SDL_SCANCODE_A, KMOD_NONE);
  PumpMessages();
  while (app.ProcessQueuedMessages(false)) {
  }
  // Makes sure the two clocks really differ; if they were equal, the next check could not tell
  // which one was used.
  EXPECT_LT(app.activeTime, app.now.load());
  EXPECT_EQ(app.lastInputTime, app.now.load());
}

TEST_F(MessageQueueTest, PowerAndScreenSaverRequestsWaitForTheHandOff) {
  // Calling WindowProc directly gives access to its return value. The hand-off has not happened
  // here, so the request must return 0.
  EXPECT_EQ(app.WindowProc(app.mainWindow, WM_SYSCOMMAND, SC_MONITORPOWER, 2), 0);
  app.loadingHandedOver = true;
  app.isWindowed = false;
  // Refused in full screen even after the hand-off.
  EXPECT_EQ(app.WindowProc(app.mainWindow, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
}

}  // namespace
}  // namespace Zuvi::Test

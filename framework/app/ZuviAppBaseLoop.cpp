// The application's window procedure, message queue, main loop and threads.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Rect.h"
#include "platform/Clock.h"
#include "platform/CloseSignals.h"
#include "platform/SingleInstance.h"
#include "platform/ThreadPriority.h"

namespace Zuvi {

using namespace Platform;

namespace {

// The range runs from mouse move to middle double click. The wheel message lies just past it,
// which is why it is named separately elsewhere.
bool IsMouseMessage(uint32_t message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }

// Kinds that are not listed skip the queue, and WindowProc gives them to the default procedure.
bool IsQueuedKind(uint32_t message) {
  switch (message) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_CLOSE:
    case WM_ACTIVATEAPP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER:
    case WM_MOUSEWHEEL:
      return true;
    default:
      return IsMouseMessage(message);
  }
}

// The click code of a mouse button message; press tells down from up.
int ClickCodeOf(uint32_t message, bool& press) {
  press = true;
  switch (message) {
    case WM_LBUTTONDOWN: return CLICK_LEFT;
    case WM_LBUTTONDBLCLK: return CLICK_LEFT_DOUBLE;
    case WM_RBUTTONDOWN: return CLICK_RIGHT;
    case WM_RBUTTONDBLCLK: return CLICK_RIGHT_DOUBLE;
    // A middle double click has no code of its own and counts as one more press.
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return CLICK_MIDDLE;
    case WM_LBUTTONUP: press = false; return CLICK_LEFT;
    case WM_RBUTTONUP: press = false; return CLICK_RIGHT;
    case WM_MBUTTONUP: press = false; return CLICK_MIDDLE;
    // A code of 0 means that no button is involved, as for a plain move.
    default: press = false; return 0;
  }
}

void DebugOutput(const std::string& text) { std::fputs(text.c_str(), stderr); }

}  // namespace

// ---------------------------------------------------------------------------
// Window procedure
// ---------------------------------------------------------------------------

intptr_t ZuviAppBase::WindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // In screensaver mode the filter sees the message first, and its true answer ends the handling
  // with the result it filled in.
  if (screensaverMode) {
    intptr_t result = 0;
    if (ScreensaverMessageFilter(window, message, wParam, lParam, result)) return result;
  }
  switch (message) {
    case WM_DESTROY:
      DebugOutput(FormatString("DESTROYED HWND: %d\r\n", static_cast<int>(window)));
      return DefaultWindowProcedure(window, message, wParam, lParam);
    case WM_PAINT:
      if (initialized && !hidden) {
        // Before the main loop runs, the paint message is swallowed without drawing.
        if (mainLoopRunning) RedrawScreen(nullptr);
        return 0;
      }
      return DefaultWindowProcedure(window, message, wParam, lParam);
    case WM_ENDSESSION:
      Shutdown();
      return DefaultWindowProcedure(window, message, wParam, lParam);
    case WM_SETCURSOR:
      if (!hidden) ApplyCursor();
      return 1;
    case WM_ERASEBKGND:
      return 1;
    case WM_NCLBUTTONDOWN: {
      // On a title bar drag the default procedure does not return until the drag ends. The clock
      // is restarted afterwards, so the time spent there is not caught up with a burst of updates.
      intptr_t result = DefaultWindowProcedure(window, message, wParam, lParam);
      lastTimingTime = TimeNow();
      pendingTime = 0;
      return result;
    }
    case WM_SYSCHAR:
      if (HandleAltKey(static_cast<int>(wParam))) return 0;
      return DefaultWindowProcedure(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam for itself, so they are masked off before the
      // compare. Returning 0 keeps the monitor on until the loading has been handed over.
      if ((wParam & 0xFFF0) == SC_MONITORPOWER) {
        monitorPowerOffTime = TimeNow();
        if (!loadingHandedOver) return 0;
        return DefaultWindowProcedure(window, message, wParam, lParam);
      }
      if ((wParam & 0xFFF0) == SC_SCREENSAVE) {
        // The same condition as in ApplyScreenSaverRule: the screen saver may start only after
        // loading and only over a windowed game.
        if (!loadingHandedOver || !isWindowed) return 0;
        return DefaultWindowProcedure(window, message, wParam, lParam);
      }
      return DefaultWindowProcedure(window, message, wParam, lParam);
    default:
      break;
  }

  // RunLoopStep posts this message when the instance mutex reports a notify. Zero means that no
  // such message is set.
  if (notifyMessage != 0 && message == notifyMessage) {
    if (mainWindow) {
      if (IsAppWindowMinimized(mainWindow)) ShowAppWindow(mainWindow, SW_RESTORE);
      RaiseAppWindow(mainWindow);
    }
    return 0;
  }

  if (!IsQueuedKind(message)) return DefaultWindowProcedure(window, message, wParam, lParam);

  // The focus flag changes at once, while its consequences wait until the message leaves the
  // queue. Playback leaves the flag alone, because AdvanceFrame counts active time by it.
  if (message == WM_ACTIVATEAPP && !playingDemo && window == mainWindow) hasFocus = wParam != 0;

  // Queueing.
  if (popupShowing) return DefaultWindowProcedure(window, message, wParam, lParam);

  const bool keyDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (keyDown || message == WM_KEYUP || message == WM_SYSKEYUP) {
    // The modifier states are brought up to date before KeyHook sees them. A key the hook takes is
    // neither queued nor recorded.
    if (wParam == static_cast<uintptr_t>(VK_CONTROL)) ctrlDown = keyDown;
    if (wParam == static_cast<uintptr_t>(VK_MENU)) altDown = keyDown;
    if (keyDown && KeyHook(static_cast<int>(wParam), ctrlDown, altDown)) return 0;
  }
  // While a demo plays, the user's typing drives the playback; the queue
  // ignores the user's input.
  if (playingDemo && !demoDialogOpen && message == WM_CHAR) HandleDemoKey(static_cast<int>(wParam));
  // The developer keys work only then; the key is still queued.
  if (playingDemo && message == WM_KEYDOWN) HandleDebugKey(static_cast<int>(wParam));

  bool queued = false;
  // Nothing is queued behind a close, and timer messages in a row collapse into one: timer, timer,
  // key, timer is kept as timer, key, timer. A slow frame therefore cannot pile up timer messages.
  if (!(!messageQueue.empty() && messageQueue.back().message == WM_CLOSE) &&
      !(message == WM_TIMER && !messageQueue.empty() && messageQueue.back().message == WM_TIMER)) {
    messageQueue.push_back({window, message, wParam, lParam});
    queued = true;
  }

  if (message == WM_SYSKEYDOWN) {
    if (wParam == static_cast<uintptr_t>(VK_RETURN)) {
      if (!windowedUnavailable && !fullScreenUnavailable) {
        // The switch destroys the window that the waiting messages name, so they are dropped. Key
        // releases may be among them, hence the clearing of the widgets' key states afterwards.
        if (queued && !messageQueue.empty()) messageQueue.clear();
        SetWindowed(!windowed);
        WidgetsClearKeyStates();
      }
      return 0;
    }
    // The default procedure turns Alt+F4 into a close request. Other Alt combinations stop here,
    // so they do not open the system menu.
    if (wParam == static_cast<uintptr_t>(VK_F4)) return DefaultWindowProcedure(window, message, wParam, lParam);
    return 0;
  }
  if (message == WM_CLOSE) {
    // The default procedure would destroy the window at once. The queued copy of the message shuts
    // the program down later, in ProcessQueuedMessages.
    CloseRequestedHook();
    return 0;
  }
  return DefaultWindowProcedure(window, message, wParam, lParam);
}

// Called as a message leaves the queue, so the records stand in the order in which the game
// handled the input. Moves of the window and timer messages write nothing.
void ZuviAppBase::DemoRecordMessage(const QueuedMessage& m) {
  switch (m.message) {
    case WM_SIZE:
      if (m.window != mainWindow) return;
      DemoWriteHeader(2);
      demoBuffer.WriteBits(m.wParam == SIZE_MINIMIZED ? 1 : 0, 8);
      return;
    case WM_CLOSE:
      if (m.window == mainWindow || m.window == invisibleWindow) DemoWriteHeader(6);
      return;
    case WM_ACTIVATEAPP:
      if (m.window != mainWindow) return;
      DemoWriteHeader(1);
      demoBuffer.WriteBits(m.wParam != 0 ? 1 : 0, 1);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
      // Alt keys share the codes of plain keys: 3 for down, 4 for up, and 5 for a typed character.
      DemoWriteHeader(m.message == WM_CHAR ? 5 : (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) ? 3 : 4);
      demoBuffer.WriteBits(static_cast<int>(m.wParam), 8);
      return;
    case WM_MOUSEWHEEL:
      DemoWriteHeader(21);
      // The wheel is stored in whole notches of 120: a turn of 240 gives 2, and one of 60 gives 0.
      demoBuffer.WriteBits(HighWordSigned(static_cast<intptr_t>(m.wParam)) / WHEEL_DELTA, 8);
      return;
    default:
      break;
  }
  if (!IsMouseMessage(m.message)) return;
  // Positions travel as 12 signed bits: -2048 to 2047.
  int x = std::clamp(LowWordSigned(m.lParam), -2048, 2047), y = std::clamp(HighWordSigned(m.lParam), -2048, 2047);
  // Small steps use a short record with 6 signed bits an axis, which holds -32 to 31. From (100,
  // 100), a move to (110, 95) stores 10 and -5, while a move to (140, 100) needs the full
  // position. No record is written if the mouse stood still.
  if (std::abs(x - demoMouseX) >= 32 || std::abs(y - demoMouseY) >= 32) {
    DemoWriteHeader(0);
    demoBuffer.WriteBits(x, 12);
    demoBuffer.WriteBits(y, 12);
  } else if (x != demoMouseX || y != demoMouseY) {
    DemoWriteHeader(0, true);
    demoBuffer.WriteBits(x - demoMouseX, 6);
    demoBuffer.WriteBits(y - demoMouseY, 6);
  }
  // The click follows the position, so playback has the mouse in place before the button acts.
  bool press = false;
  int click = ClickCodeOf(m.message, press);
  if (click != 0) {
    DemoWriteHeader(1, true);
    demoBuffer.WriteBits(press ? 1 : 0, 1);
    demoBuffer.WriteBits(click, 3);
  }
  demoMouseX = x;
  demoMouseY = y;
}

// Handles one message or the whole queue, and returns whether any are left.
bool ZuviAppBase::ProcessQueuedMessages(bool oneOnly) {
  while (!messageQueue.empty()) {
    // The message is copied and taken off before it is handled, because a handler may run a nested
    // loop that works on the same queue.
    QueuedMessage m = messageQueue.front();
    messageQueue.pop_front();

    if (recordingDemo && !shutDown) DemoRecordMessage(m);
    // A playback dialog takes the user's own mouse and keys.
    const bool userInput = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN || m.message == WM_KEYUP ||
                           m.message == WM_SYSKEYUP || m.message == WM_CHAR || m.message == WM_MOUSEWHEEL ||
                           IsMouseMessage(m.message);
    if (!playingDemo || (demoDialogOpen && userInput)) {
      switch (m.message) {
        case WM_MOVE:
          if (m.window == mainWindow && windowed) {
            WindowPlacement placement;
            // Only a normally shown window updates the preferred position. CreateGameWindow uses
            // it to place the next window, so a minimized one must not overwrite it.
            if (GetAppWindowPlacement(mainWindow, placement) &&
                (placement.showCommand == SW_SHOW || placement.showCommand == SW_SHOWNORMAL)) {
              preferredX = placement.left;
              preferredY = placement.top;
            }
          }
          break;
        case WM_SIZE:
          if (m.window == mainWindow && !shutDown) {
            bool nowMinimized = m.wParam == SIZE_MINIMIZED;
            // Repeated size messages with the same state must not mute or unmute a second time.
            if (nowMinimized != minimized) {
              minimized = nowMinimized;
              if (minimized) {
                if (muteWhenInactive) Mute(true);
              } else {
                if (muteWhenInactive) Unmute(true);
                WidgetsMarkAllDirty();
              }
            }
            UpdateActiveState();
          }
          break;
        case WM_ACTIVATEAPP:
          if (m.window == mainWindow && !hidden && !shutDown) {
            UpdateActiveState();
            if (hasFocus && !windowed) WidgetsMarkAllDirty();
            // Losing the focus while a URL is being opened is taken as the sign that something
            // else came up to show it.
            if (urlOpenPending && !hasFocus) OpenUrlDoneHook(pendingUrl);
          }
          break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
          lastInputTime = TimeNow();
          WidgetsKeyDown(static_cast<int>(m.wParam));
          break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
          lastInputTime = TimeNow();
          WidgetsKeyUp(static_cast<int>(m.wParam));
          break;
        case WM_CHAR:
          lastInputTime = TimeNow();
          WidgetsKeyChar(static_cast<int>(m.wParam));
          break;
        case WM_TIMER:
          if (mainLoopRunning && !hidden) OnTimerMessage();
          break;
        case WM_MOUSEWHEEL:
          WidgetsMouseWheel(HighWordSigned(static_cast<intptr_t>(m.wParam)) / WHEEL_DELTA);
          break;
        default:
          if (IsMouseMessage(m.message) && !hidden) {
            int x = LowWordSigned(m.lParam), y = HighWordSigned(m.lParam);
            lastInputTime = TimeNow();
            // The move goes first, so that a click finds the widgets already told of the new
            // position.
            WidgetsMouseMove(x, y);
            if (!mouseInWindow) {
              if (recordingDemo) DemoWriteHeader(7);
              mouseInWindow = true;
              ApplyCursor();
            }
            bool press = false;
            int click = ClickCodeOf(m.message, press);
            if (click != 0) {
              if (press) {
                // Capture brings the button release here even if the mouse has left the window. It
                // is given up only when the widgets hold no button any more.
                CaptureMouse(m.window, true);
                WidgetsMouseDown(x, y, click);
              } else {
                WidgetsMouseUp(x, y, click);
                if (!WidgetsHoldMouseButton()) CaptureMouse(m.window, false);
              }
            }
          }
          break;
      }
    }

    // Outside the playback test above, so a close works during playback too.
    if (m.message == WM_CLOSE && (m.window == mainWindow || m.window == invisibleWindow)) {
      closeReceived = true;
      Shutdown();
    }
    if (oneOnly) break;
  }
  return !messageQueue.empty();
}

// Runs once for each timer message taken off the queue and keeps the clocks, the pending URL and
// the mouse's presence in the window up to date.
void ZuviAppBase::OnTimerMessage() {
  uint32_t now = TimeNow();
  // A pending URL open is judged only after five seconds of regular timer
  // messages: a gap of more than half a second (the program stood still or
  // was switched away) starts the grace period again.
  if (now - lastTimerTick > 500) urlGraceStart = now;
  // The time since the last tick counts as inactive when minimized or without focus. At time
  // 100000 with 20000 of it inactive, activeTime is 80000.
  if (minimized || !hasFocus) inactiveTotal += now - lastTimerTick;
  // A recorded or played run counts its active time in updates instead.
  if (!recordingDemo && !playingDemo) activeTime = now - inactiveTotal;
  lastTimerTick = now;

  if (urlOpenPending && now - urlGraceStart > 5000) {
    // Counted from the request itself: more than 8 seconds without focus means done, more than 12
    // with focus means failed. A focused window at 10 seconds is still left waiting.
    uint32_t elapsed = now - urlOpenTime;
    if (elapsed > 8000 && !hasFocus)
      OpenUrlDoneHook(pendingUrl);
    else if (elapsed > 12000 && hasFocus)
      OpenUrlFailedHook(pendingUrl);
  }

  // No mouse message tells that the mouse has left, so the position is polled here. Code 7 records
  // entering and 8 leaving.
  bool inside = mainWindow && IsCursorInClient(mainWindow);
  if (inside != mouseInWindow) {
    if (recordingDemo && !shutDown) DemoWriteHeader(inside ? 7 : 8);
    if (!inside) {
      int x = 0, y = 0;
      GetCursorClientPos(mainWindow, x, y);
      WidgetsMouseExit(x, y);
    }
    mouseInWindow = inside;
    ApplyCursor();
  }
}

// Safe to call after any change of focus or minimizing: the early return makes the hooks run once
// for each real change.
void ZuviAppBase::UpdateActiveState() {
  bool active = hasFocus && !minimized;
  if (active == isActive) return;
  isActive = active;
  if (active) {
    if (muteWhenInactive) Unmute(true);
    WidgetsGotFocus();
    GotFocusHook();
  } else {
    if (muteWhenInactive) Mute(true);
    WidgetsLostFocus();
    LostFocusHook();
    // A button held while the focus goes may never report its release here, so both the window's
    // and the widgets' capture are dropped.
    if (mainWindow) CaptureMouse(mainWindow, false);
    WidgetsReleaseMouseCapture();
  }
}

// ---------------------------------------------------------------------------
// Main loop
// ---------------------------------------------------------------------------

void ZuviAppBase::RunMainLoop() {
  while (!shutDown) {
    // Cleared on each round, so a request to leave the loops ends the running one but not the
    // program; only shutDown does that.
    exitLoops = false;
    RunUntilUpdated();
  }
}

// A close asked for from outside the program (a signal) goes the way of the
// window's close button: the close message through the queue, recorded in a
// recorded run, then the shut-down.
void ZuviAppBase::CloseOnRequest() {
  WindowHandle window = mainWindow ? mainWindow : invisibleWindow;
  if (window)
    PostWindowMessage(window, WM_CLOSE, 0, 0);
  else
    Shutdown();
}

// Repeats single steps until one of them has run an update. False means that exitLoops cut the
// wait short.
bool ZuviAppBase::RunUntilUpdated() {
  bool updated = false;
  while (!updated)
    if (!RunLoopStep(updated)) return false;
  return true;
}

// One step of a cycle held in loopState: 0 takes messages, 1 decides between update and draw, 2
// finishes an update, and 3 wraps round to 0. A nested loop raises loopDepth, which
// ProcessDeferredDeletions relies on.
bool ZuviAppBase::RunLoopStep(bool& updated) {
  updated = false;
  if (exitLoops) return false;
  if (loopState == 3) loopState = 0;
  ++loopDepth;

  if (loopState == 0) {
    if (TakeCloseSignal()) CloseOnRequest();
    // The notify is posted rather than acted on here, so WindowProc handles it like any other
    // window message.
    if (instanceMutex && instanceMutex->PollNotify() && notifyMessage && mainWindow)
      PostWindowMessage(mainWindow, notifyMessage, 0, 0);
    PumpMessages([this] { return shutDown.load(); });
    DemoPlaybackStep();
    // The cursor thread works out the mouse position from where the frame
    // is on the screen, which only this thread may ask for.
    {
      FramePlacement placement;
      const bool known = mainWindow && GetFramePlacement(mainWindow, placement);
      std::lock_guard<std::mutex> lock(framePlacementLock_);
      framePlacementKnown_ = known;
      framePlacement_ = placement;
    }
    // One message a step, and the state advances only once the queue is empty, so waiting input is
    // handled before the next update.
    ProcessQueuedMessages(true);
    if (messageQueue.empty()) loopState = 1;
  } else {
    // Mode 0 runs normally. Mode 1 does one update, draws it and moves on to mode 2, which only
    // sleeps and takes messages.
    switch (singleStepMode) {
      case 0: {
        int64_t before = updateCount;
        RunTimingStep(true);
        updated = updateCount != before;
        break;
      }
      case 1:
        singleStepMode = 2;
        DoOneUpdate();
        AdvanceByFraction(1.0f);
        DrawFrame();
        break;
      default:
        SleepFor(static_cast<uint32_t>(frameTime));
        loopState = 3;
        break;
    }
  }
  --loopDepth;
  return true;
}

// Adds the time since the last call to what the updates still owe. The first call merely starts
// the clock.
void ZuviAppBase::AccumulateElapsedTime() {
  uint32_t now = TimeNow();
  if (lastTimingTime == 0) {
    lastTimingTime = now;
    return;
  }
  // The cap limits catching up: after a stall of 3 seconds, 200 ms are owed, which is 20 updates
  // at an interval of 10 ms.
  pendingTime = std::min(pendingTime + static_cast<double>(now - lastTimingTime), 200.0);
  lastTimingTime = now;
}

// Does one piece of timed work. It returns false only where it would have to sleep and allowSleep
// forbids it. The interval shrinks with speed: a frameTime of 10 at speed 2 gives 5 ms.
bool ZuviAppBase::RunTimingStep(bool allowSleep) {
  const double interval = frameTime / speed;
  if (shutdownRequested) Shutdown();

  auto fastForwarding = [this] { return playingDemo && (updateCount < demoTargetUpdate || demoRunToEnd); };
  if (fastForwarding()) {
    // The flag makes sure that the muting happens once and is undone once, after the fast forward
    // ends.
    if (!fastForwardMuted && !demoStepDraw) {
      fastForwardMuted = true;
      Mute(true);
    }
    static bool clockStarted = false;
    static uint32_t drawClock = 0;
    if (!clockStarted) {
      clockStarted = true;
      drawClock = TimeNow();
    }
    while (updateCount < demoTargetUpdate || demoRunToEnd) {
      // A close asked for from outside is taken by the next message step.
      if (CloseSignalPending()) {
        // State 3 wraps to 0, and that step reads the close signal.
        loopState = 3;
        return true;
      }
      uint32_t now = TimeNow();
      // Fast forwarding ignores real time, so nothing may be left owing when normal speed returns.
      pendingTime = 0;
      lastTimingTime = now;
      int64_t before = updateCount;
      DemoPlaybackStep();
      if (DoOneUpdate()) {
        ProcessDeferredDeletions();
        AdvanceByFraction(1.0f);
        ProcessDeferredDeletions();
        if (DemoDrawDue()) DrawFrame();
        SaveDemoFrameIfDue();
      }
      if (updateCount == before) return true;
      // A single step shows its one update and returns. The draw is skipped if DemoDrawDue already
      // had this update drawn.
      if (demoStepDraw) {
        demoStepDraw = false;
        drawClock = now;
        if (!DemoDrawDue()) DrawFrame();
        return true;
      }
      // The screen was drawn at the updates the recorded run drew; once a
      // second the loop takes its messages.
      if (now - drawClock >= 1000) {
        drawClock = now;
        return true;
      }
    }
  }

  if (fastForwardMuted && !fastForwarding()) {
    fastForwardMuted = false;
    // Sounds begun silently during the fast forward are stopped first, or they would be heard on
    // unmuting.
    SoundStopAllInstances();
    Unmute(true);
  }

  if (!paused && speed > 0) {
    uint32_t now = TimeNow();
    uint32_t slept = 0;
    AccumulateElapsedTime();

    // A recorded or played run draws after the updates DemoDrawDue names
    // and at no other time (the game's fades advance as they are drawn).
    const bool demoRun = recordingDemo || playingDemo;
    bool draw = false;
    if (loopState == 1) {
      if (updatesSinceDraw < std::numeric_limits<int>::max()) ++updatesSinceDraw;
      // When updates fall behind, a draw is forced now and then: at speed 1 the tenth pass since
      // the last one draws instead of updating. Recorded runs are left out, and so is the time
      // before the hand-over.
      if (!demoRun && updatesSinceDraw >= static_cast<int>(std::ceil(speed * 10)) && loadingHandedOver) {
        draw = true;
      } else if (pendingTime < interval) {
        draw = true;
      } else {
        // An update that cannot run yet (a demo waiting for its records or
        // for the loading) hands the step back to the messages, so the loop
        // never spins without taking them.
        loopState = DoOneUpdate() ? 2 : 3;
        updatedSinceDraw = true;
      }
    } else if (loopState == 2) {
      loopState = 3;
      // Widgets queued by the update go before the fraction step can reach them, and those queued
      // by that step go before the draw.
      ProcessDeferredDeletions();
      AdvanceByFraction(1.0f);
      ProcessDeferredDeletions();
      if (DemoDrawDue()) DrawFrame();
      SaveDemoFrameIfDue();
      // Only one interval is paid off and the rest carries over: with 23 ms owed at an interval of
      // 10, two updates run and 3 ms remain.
      pendingTime -= interval;
    } else {
      draw = true;
    }

    if (draw) {
      loopState = 3;
      updatesSinceDraw = 0;
      // A frame is drawn only if an update ran since the last one. Otherwise the step sleeps until
      // the next update is due: with 4 of 10 ms owed, for 6 ms.
      if (updatedSinceDraw && !demoRun) {
        DrawFrame();
      } else {
        int ms = static_cast<int>(interval - pendingTime);
        if (ms > 0) {
          if (!allowSleep) return false;
          ++sleepCount;
          SleepFor(static_cast<uint32_t>(ms));
          slept = static_cast<uint32_t>(ms);
        }
      }
    }

    // While the loader works, this thread has the raised priority, so it yields time in return:
    // twice its busy time less what it has slept, at most 250 ms. With 20 ms busy and 6 slept it
    // sleeps another 34.
    if (priorityRaised && loaderStarted && !loaderFinished) {
      int t = 2 * static_cast<int>(TimeNow() - slept - now) - static_cast<int>(slept);
      t = std::min(t, 250);
      if (t >= 0) {
        if (!allowSleep) return false;
        SleepFor(static_cast<uint32_t>(t));
      }
    }
  } else {
    // Standing still (paused, or a playback dialog open): the loop keeps
    // taking messages, one interval apart, and draws only the dialog.
    if (!allowSleep) return false;
    loopState = 3;
    if (demoDialogOpen) DrawFrame();
    SleepFor(static_cast<uint32_t>(frameTime));
  }

  ProcessDeferredDeletions();
  return true;
}

// Runs one update, or returns false without counting it if the run has to wait.
bool ZuviAppBase::DoOneUpdate() {
  if (screenSaverDue_) return false;
  auto handOff = [this] {
    SetCurrentThreadPriority(THREAD_PRIORITY_NORMAL);
    // Set before the next calls, since ApplyScreenSaverRule reads it to decide whether the screen
    // saver is allowed.
    loadingHandedOver = true;
    priorityRaised = false;
    ApplyScreenSaverRule();
    LoaderFinished();
  };
  if (playingDemo) {
    // A played run hands the loading over at the update the recorded run
    // did, and waits while records of this update are still to come.
    if (loaderFinished && !loadingHandedOver && demoLoadingMark) handOff();
    // Once the stream is used up the run goes on without input.
    if (loadingHandedOver != demoLoadingMark || (updateCount == demoRecordUpdate && !DemoStreamExhausted()))
      return false;
  } else if (loaderFinished && !loadingHandedOver) {
    handOff();
    // This mark lets playback hand its loading over at the same update.
    if (recordingDemo) DemoWriteHeader(9);
  }
  AdvanceFrame();
  return true;
}

// The count and the music go on while minimized; only the widgets stand still.
void ZuviAppBase::AdvanceFrame() {
  ++updateCount;
  // Recorded and played runs advance the game's timers by one interval an
  // active update, so a replay at any speed sees the same times.
  if ((recordingDemo || playingDemo) && hasFocus && !minimized) activeTime += static_cast<uint32_t>(frameTime);
  if (!minimized) WidgetsUpdate();
  MusicUpdate();
}

bool ZuviAppBase::DrawFrame() {
  // On a lost display nothing is drawn, and RedrawScreen tries to bring it back. Clearing
  // updatedSinceDraw sends the loop to its sleep instead of straight into another attempt.
  if (displayLost_) {
    RedrawScreen(nullptr);
    updatedSinceDraw = false;
    return false;
  }
  uint32_t now = TimeNow();
  if (now - lastScreenSaverCheck_ > 1000) CheckSystemScreenSaver(now);
  if (screenSaverDue_) {
    updatedSinceDraw = false;
    return false;
  }

  // Keeps a paint message that arrives during the drawing from showing a half-drawn frame, as
  // RedrawScreen returns at once while this is set.
  drawingWidgets = true;
  bool changed = WidgetsDraw();
  drawingWidgets = false;
  if (showOverlay) DrawOverlays();

  // Presents on a change, on a new cursor image or after a second without one, but not before
  // nextPresentTime. The difference is read as signed, so the test holds when the 32-bit clock
  // wraps.
  if ((changed || TimeNow() - lastPresentTime >= 1000 || cursorImageChanged) &&
      static_cast<int32_t>(TimeNow() - nextPresentTime) >= 0) {
    ++drawCount;
    drawTime += static_cast<int>(TimeNow() - now);
    if (waitForVSync && isWindowed && display) {
      uint32_t since = TimeNow() - lastPresentTime;
      // With 16 ms a frame and 5 ms gone since the last present, this waits for 11.
      if (since < display->mMillisecondsPerFrame) SleepFor(display->mMillisecondsPerFrame - since);
    }
    lastPresentTime = TimeNow();
    RedrawScreen(nullptr);
    AccumulateElapsedTime();
    uint32_t t = TimeNow();
    screenBltTime = static_cast<int>(t - lastPresentTime);
    if (loaderStarted && !loaderFinished) {
      // While loading, presents are spaced out to leave time for the loader: by 50 ms after a draw
      // of 5 ms, by 75 after one of 40. If that moment has already passed, the next present may
      // come at once.
      nextPresentTime += std::max<uint32_t>(t - now, 15) + 35;
      if (static_cast<int32_t>(nextPresentTime - t) <= 0) nextPresentTime = t;
    } else {
      nextPresentTime = t;
    }
    updatedSinceDraw = false;
    cursorImageChanged = false;
    return true;
  }
  // The cursor thread moved the cursor on the screen since the last present.
  if (display) display->PresentPendingCursor();
  updatedSinceDraw = false;
  return false;
}

// Puts the drawn screen on the window and, if that fails, tries to set the display up again.
// displayLost_ stays set even after a good Init; only the next successful Redraw clears it.
void ZuviAppBase::RedrawScreen(const Rect* area) {
  if (drawingWidgets || shutDown || screenSaverDue_ || !display) return;
  if (display->Redraw(area)) {
    if (displayLost_) {
      displayLost_ = false;
      lastReinitTime_ = 0;
    }
    return;
  }
  D3DInterface::gRenderFailure = false;
  displayLost_ = true;
  if (minimized || (mainWindow && IsAppWindowMinimized(mainWindow))) return;
  uint32_t now = TimeNow();
  // With the focus a new attempt may follow at once. Without it, only a windowed game tries, and
  // no more than once a second.
  if (!(hasFocus || (isWindowed && now - lastReinitTime_ > 1000))) return;
  lastReinitTime_ = now;
  // The widgets let go of the screen image before Init and get it back only after it has
  // succeeded.
  WidgetsUseScreenImage(false);
  DisplayReinitHook();
  FreeNativeCachesOfAllImages();
  int result = display->Init(mainWindow, isWindowed);
  UpdateRefreshRate();
  if (windowed && result == RESULT_INVALID_COLORDEPTH) {
    if (hasFocus) {
      SetWindowed(false);
      windowedUnavailable = true;
    }
    return;
  }
  if (result == RESULT_3D_INIT_FAIL) {
    SetHardware3D(false, true);
    return;
  }
  // Other failures are not fatal here: displayLost_ is still set, so DrawFrame comes back to try
  // again.
  if (result != RESULT_OK) return;
  ApplyStorageOptionsToAllImages();
  WidgetsUseScreenImage(true);
  WidgetsMarkAllDirty();
}

// Must be called again whenever either value changes, as CreateGameWindow and DoOneUpdate do.
void ZuviAppBase::ApplyScreenSaverRule() { AllowScreenSaver(loadingHandedOver && isWindowed); }

void ZuviAppBase::CheckSystemScreenSaver(uint32_t now) {
  lastScreenSaverCheck_ = now;
  // The desktop reports neither a screen-saver time-out nor the last input
  // time here, so the system screen saver is never due.
  uint32_t lastInput = 0;
  // A reported input time later than now is cut to now, so the last input never lies in the
  // future.
  if (GetLastInputTime(lastInput)) lastInputTime = std::min(lastInput, now);
  screenSaverDue_ = false;
}

// ---------------------------------------------------------------------------
// Deferred deletion
// ---------------------------------------------------------------------------

void ZuviAppBase::DeleteWidgetLater(Widget* widget) { deferredDeletions.push_back({loopDepth, widget}); }

// Frees the widgets queued at this loop depth or deeper. One queued at depth 1 survives a nested
// loop at depth 2, because the code that closed it may still be waiting below that loop.
void ZuviAppBase::ProcessDeferredDeletions() {
  for (auto it = deferredDeletions.begin(); it != deferredDeletions.end();) {
    if (it->first >= loopDepth) {
      Widget* widget = it->second;
      it = deferredDeletions.erase(it);
      DeleteWidget(widget);
    } else {
      ++it;
    }
  }
}

// ---------------------------------------------------------------------------
// Loading thread and cursor thread
// ---------------------------------------------------------------------------

void ZuviAppBase::StartLoader() {
  // The loader is started once only. This thread's raised priority lasts until DoOneUpdate hands
  // the loading over.
  if (loaderStarted) return;
  priorityRaised = true;
  SetCurrentThreadPriority(THREAD_PRIORITY_ABOVE_NORMAL);
  loaderStarted = true;
  loaderThread_ = std::thread([this] { LoaderEntry(); });
}

void ZuviAppBase::LoaderEntry() {
  LoaderBody();
  DebugOutput(FormatString("Resource Loading Time: %d\r\n", static_cast<int>(TickCount() - timeLoaded)));
  // Written last, because the main thread takes it as the sign that the loader's work is complete.
  loaderFinished = true;
}

void ZuviAppBase::StopLoader() {
  Shutdown();
  WaitForLoader();
}

void ZuviAppBase::WaitForLoader() {
  while (loaderStarted && !loaderFinished) SleepMilliseconds(20);
  // The flag is set just before the thread ends, so the join is still needed. If the loader was
  // never started, both steps fall through.
  if (loaderThread_.joinable()) loaderThread_.join();
}

double ZuviAppBase::GetLoaderProgress() {
  if (loadingHandedOver) return 1.0;
  if (!loaderStarted) return 0.0;
  // Read once, so the value tested against zero is the one divided by. With 30 of 120 done the
  // progress is 0.25, and it never exceeds 1.
  int total = loaderTotal;
  if (total == 0) return 0.0;
  return std::min(1.0, static_cast<double>(loaderDone) / total);
}

// Compares the mouse with the drawn cursor about every 10 ms until shut-down, so the cursor can
// move between the game's own frames.
void ZuviAppBase::CursorTrackerBody() {
  SetCurrentThreadPriority(THREAD_PRIORITY_ABOVE_NORMAL);
  int lastX = 0, lastY = 0;
  while (!shutDown) {
    SleepMilliseconds(10);
    if (shutDown || !display) continue;
    int x = 0, y = 0;
    // In playback the cursor follows the recorded mouse, not the user's.
    if (playingDemo) {
      x = demoMouseX;
      y = demoMouseY;
    } else {
      FramePlacement placement;
      {
        std::lock_guard<std::mutex> lock(framePlacementLock_);
        // Without a known frame the screen position cannot be converted, so this round is skipped.
        if (!framePlacementKnown_) continue;
        placement = framePlacement_;
      }
      GetGlobalCursorPos(x, y);
      placement.ToFrame(x, y);
    }
    int cx = lastX, cy = lastY;
    // Once a frame has been presented, the comparison is with where the cursor was really drawn,
    // not with what this thread last asked for.
    if (drawCount != 0) {
      cx = display->mCursorDrawnX;
      cy = display->mCursorDrawnY;
    }
    if (x != cx || y != cy) {
      // If the present is overdue by more than a frame and 5 ms, the cursor is set directly.
      // Otherwise the position is only stored in the display.
      if (TimeNow() - nextPresentTime > display->mMillisecondsPerFrame + 5) {
        display->SetCursorPos(x, y);
      } else {
        display->mCursorX = x;
        display->mCursorY = y;
      }
      lastX = x;
      lastY = y;
    }
  }
  // Cleared as the last act, when this thread no longer touches the display.
  cursorThreadRunning = false;
}

}  // namespace Zuvi

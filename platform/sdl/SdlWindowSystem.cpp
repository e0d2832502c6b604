// The window system over SDL2.
//
// SDL events become the framework's window messages: key presses and
// releases become WM_KEYDOWN/WM_KEYUP (WM_SYSKEYDOWN/WM_SYSKEYUP while Alt is
// held), and each press that produces a character also produces WM_CHAR
// (Ctrl + a letter its control code, Alt + a key WM_SYSCHAR); typed text
// arrives as WM_CHAR in Windows-1252.  Mouse buttons become the button
// messages, second clicks the double-click messages for windows that ask for
// them; window events become WM_ACTIVATEAPP, WM_SIZE, WM_MOVE, WM_PAINT and
// WM_CLOSE; SDL_QUIT closes the first window.  SDL leaves the signals alone:
// SIGINT and SIGTERM are taken by platform/CloseSignals.h.
//
// Everything here runs on the thread that created the windows, except
// PostWindowMessage, which may be called from any thread.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/Clock.h"
#include "platform/TextEncoding.h"
#include "platform/WindowSystem.h"
#include "platform/sdl/SdlKeyTable.h"

namespace Platform {
namespace {

// Keeps the windows, timers and posted messages of the program and turns SDL events into
// Windows-style messages. Callers hold a number, which Find turns into a WindowRecord in the state
// behind S(). PumpMessages drives it: posted messages first, then SDL events through
// DispatchSdlEvent, then due timers, with Deliver handing each to the window procedure. The posted
// queue has a mutex of its own; the rest of the state has none and belongs to one thread. A window
// may exist without an SDL window, so the functions that need one check for it.
struct WindowRecord {
  // Null for a window made invisible: it has messages, timers and user data but nothing on the
  // screen.
  SDL_Window* sdl = nullptr;
  void* userData = nullptr;
  bool doubleClicks = false;
  bool visible = false;
  bool fullScreen = false;
  int frameWidth = 0, frameHeight = 0;  // 0: the client size
};

// A repeating timer, known by window and id together. lastFired is a TickCount value, set at the
// start and again at each firing.
struct TimerRecord {
  WindowHandle window;
  uint32_t id;
  uint32_t period;
  uint32_t lastFired;
};

struct PostedMessage {
  WindowHandle window;
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};

struct State {
  bool videoStarted = false;
  std::string error;
  WindowProcedure procedure;
  std::map<WindowHandle, WindowRecord> windows;
  // Counts up from 1 and is not reset, so an old handle does not come to mean a new window; 0
  // stands for no window.
  WindowHandle nextHandle = 1;
  std::vector<TimerRecord> timers;
  std::map<std::string, uint32_t> registered;
  uint32_t nextRegistered = WM_REGISTERED_FIRST;
  // Made on first use by SetCursorShape, freed by ShutdownWindowSystem.
  std::map<SystemCursor, SDL_Cursor*> systemCursors;
  CursorShapeState cursorShape;
};

// A local static, made at the first call, so it does not depend on the order in which globals are
// set up.
State& S() {
  static State state;
  return state;
}

// Guards Posted() and nothing else. It must not be held while a message is delivered, since a
// handler that posts would lock it again.
std::mutex& PostedMutex() {
  static std::mutex m;
  return m;
}
std::deque<PostedMessage>& Posted() {
  static std::deque<PostedMessage> q;
  return q;
}

// The pointer holds until that window is erased; adding windows to the map does not move it. After
// a Deliver it has to be looked up again, because the handler may have destroyed the window.
WindowRecord* Find(WindowHandle window) {
  auto it = S().windows.find(window);
  return it == S().windows.end() ? nullptr : &it->second;
}

// Gives 0 for an id of no window here, such as one destroyed while its events were still queued.
WindowHandle HandleOfSdlId(uint32_t windowId) {
  for (auto& [handle, record] : S().windows)
    if (record.sdl && SDL_GetWindowID(record.sdl) == windowId) return handle;
  return 0;
}

// Goes by the SDL window, not by the visible flag: a hidden window counts as well. Without one it
// falls back to the lowest handle, and to 0 when there are no windows.
WindowHandle FirstVisibleWindow() {
  for (auto& [handle, record] : S().windows)
    if (record.sdl) return handle;
  return S().windows.empty() ? 0 : S().windows.begin()->first;
}

// Where the window's frame lies in its client area.
FramePlacement ClientPlacement(const WindowRecord& rec) {
  int w = 0, h = 0;
  SDL_GetWindowSize(rec.sdl, &w, &h);
  // Without a frame size the client area is its own frame. The record must have an SDL window.
  if (rec.frameWidth <= 0 || rec.frameHeight <= 0) return FitFrame(w, h, w, h);
  return FitFrame(w, h, rec.frameWidth, rec.frameHeight);
}

// A mouse position of the window's client area as lParam, in frame pixels.
intptr_t FrameLParam(WindowHandle window, int x, int y) {
  if (WindowRecord* rec = Find(window); rec && rec->sdl) ClientPlacement(*rec).ToFrame(x, y);
  return MakeLParam(x, y);
}

// Messages for a window that has gone are dropped here, so a queued message or a due timer may
// outlive its window. Without a procedure the default one answers.
void Deliver(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!window || !Find(window)) return;
  if (S().procedure)
    S().procedure(window, message, wParam, lParam);
  else
    DefaultWindowProcedure(window, message, wParam, lParam);
}

uintptr_t MouseKeyFlags() {
  uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
  SDL_Keymod mods = SDL_GetModState();
  uintptr_t flags = 0;
  if (buttons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
  if (buttons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
  if (buttons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
  if (mods & KMOD_SHIFT) flags |= MK_SHIFT;
  if (mods & KMOD_CTRL) flags |= MK_CONTROL;
  return flags;
}

// The character a key press types by itself, for the keys that produce no
// text event (Enter, Backspace, Tab, Escape) and for Ctrl/Alt combinations.
int CharacterOfKey(const SDL_KeyboardEvent& key, int virtualKey, bool& system) {
  system = false;
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  // Modifiers type nothing themselves; without this Alt alone would be taken for a system
  // character.
  if (virtualKey == VK_MENU || virtualKey == VK_CONTROL || virtualKey == VK_SHIFT) return 0;
  // Ctrl and Alt together do not count as a system key, the same rule as for the message in
  // DispatchSdlEvent.
  if (alt && !ctrl) {
    system = true;
    // The bit turns the capital into a small letter: A, 0x41, becomes 0x61.
    if (virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey | 0x20;
    if (virtualKey >= '0' && virtualKey <= '9') return virtualKey;
    if (virtualKey == VK_RETURN) return CHAR_RETURN;
    if (virtualKey == VK_SPACE) return ' ';
    return 0;
  }
  if (ctrl && virtualKey >= 'A' && virtualKey <= 'Z') return ControlCharacter(virtualKey);
  switch (virtualKey) {
    case VK_RETURN: return CHAR_RETURN;
    case VK_BACK: return CHAR_BACKSPACE;
    case VK_TAB: return CHAR_TAB;
    case VK_ESCAPE: return CHAR_ESCAPE;
    default: return 0;
  }
}

void DispatchSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Deliver(FirstVisibleWindow(), WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT: {
      WindowHandle w = HandleOfSdlId(e.window.windowID);
      WindowRecord* rec = Find(w);
      // A late event for a window already destroyed ends here.
      if (!rec) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: Deliver(w, WM_ACTIVATEAPP, 1, 0); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Deliver(w, WM_ACTIVATEAPP, 0, 0); break;
        case SDL_WINDOWEVENT_MINIMIZED: Deliver(w, WM_SIZE, SIZE_MINIMIZED, 0); break;
        case SDL_WINDOWEVENT_RESTORED: {
          int cw = 0, ch = 0;
          // Asked from SDL, since the restored event does not carry the size. rec is used before
          // Deliver, while it still holds.
          SDL_GetWindowSize(rec->sdl, &cw, &ch);
          Deliver(w, WM_SIZE, SIZE_RESTORED, MakeLParam(cw, ch));
          break;
        }
        case SDL_WINDOWEVENT_MOVED: Deliver(w, WM_MOVE, 0, MakeLParam(e.window.data1, e.window.data2)); break;
        case SDL_WINDOWEVENT_EXPOSED: Deliver(w, WM_PAINT, 0, 0); break;
        case SDL_WINDOWEVENT_CLOSE: Deliver(w, WM_CLOSE, 0, 0); break;
        default: break;
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      WindowHandle w = HandleOfSdlId(e.key.windowID);
      // A key without a known window goes to the first one instead of being lost.
      if (!w) w = FirstVisibleWindow();
      int vk = VirtualKeyOfScancode(e.key.keysym.scancode);
      if (!vk) break;
      // The key's own number is tested as well, because the modifier state may no longer show Alt
      // when Alt itself is released.
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
      const bool down = e.type == SDL_KEYDOWN;
      // lParam bit 30: the key was down before (auto-repeat); bit 31: release.
      intptr_t lParam = 1;
      // A repeated press gives lParam 0x40000001; a release gives 0xC0000001, with both bits set.
      if (down && e.key.repeat) lParam |= 1 << 30;
      if (!down) lParam |= static_cast<intptr_t>(0xC0000000u);
      const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      uint32_t message = down ? (alt && !ctrl ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt && !ctrl ? WM_SYSKEYUP : WM_KEYUP);
      Deliver(w, message, static_cast<uintptr_t>(vk), lParam);
      // The character follows its key message and has the same lParam. Keys that type ordinary
      // text give 0 here and get theirs from SDL_TEXTINPUT, so a letter does not arrive twice.
      if (down) {
        bool system = false;
        int c = CharacterOfKey(e.key, vk, system);
        if (c) Deliver(w, system ? WM_SYSCHAR : WM_CHAR, static_cast<uintptr_t>(c), lParam);
      }
      break;
    }
    case SDL_TEXTINPUT: {
      // Alt and Ctrl combinations were already turned into characters.
      if (SDL_GetModState() & (KMOD_ALT | KMOD_CTRL)) break;
      WindowHandle w = HandleOfSdlId(e.text.windowID);
      if (!w) w = FirstVisibleWindow();
      // One message a character. Codes below 32 are left out, because CharacterOfKey has already
      // sent Enter, Tab and the like.
      for (unsigned char c : Utf8ToCp1252(e.text.text))
        if (c >= 32) Deliver(w, WM_CHAR, c, 1);
      break;
    }
    case SDL_MOUSEMOTION: {
      WindowHandle w = HandleOfSdlId(e.motion.windowID);
      Deliver(w, WM_MOUSEMOVE, MouseKeyFlags(), FrameLParam(w, e.motion.x, e.motion.y));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      WindowHandle w = HandleOfSdlId(e.button.windowID);
      WindowRecord* rec = Find(w);
      if (!rec) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Even clicks are the double ones: in a quick run of four, the second and fourth press give
      // the double-click message, the first and third a plain press.
      const bool dbl = down && rec->doubleClicks && e.button.clicks >= 2 && e.button.clicks % 2 == 0;
      uint32_t base;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: base = WM_LBUTTONDOWN; break;
        case SDL_BUTTON_RIGHT: base = WM_RBUTTONDOWN; break;
        case SDL_BUTTON_MIDDLE: base = WM_MBUTTONDOWN; break;
        // Other buttons, such as the side ones, have no message here.
        default: return;
      }
      // Relies on the numbers lying in a row: press, release, double click.
      uint32_t message = down ? (dbl ? base + 2 : base) : base + 1;
      Deliver(w, message, MouseKeyFlags(), FrameLParam(w, e.button.x, e.button.y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      WindowHandle w = HandleOfSdlId(e.wheel.windowID);
      // A flipped wheel reports the opposite sign, so it is turned back to the usual direction.
      int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      int gx = 0, gy = 0;
      SDL_GetGlobalMouseState(&gx, &gy);
      // The signed distance goes into the high word by way of 16 bits: with a WHEEL_DELTA of 120,
      // one notch down is -120, stored as 0xFF88. The low word has buttons and modifiers.
      uintptr_t wParam = (static_cast<uintptr_t>(static_cast<uint16_t>(y * WHEEL_DELTA)) << 16) |
                         (MouseKeyFlags() & 0xFFFF);
      // Screen coordinates, unlike the other mouse messages, which give frame pixels.
      Deliver(w, WM_MOUSEWHEEL, wParam, MakeLParam(gx, gy));
      break;
    }
    default:
      break;
  }
}

// Copies the message out and frees the lock on return, so the handler runs without it and may
// post.
bool TakePosted(PostedMessage& out) {
  std::lock_guard<std::mutex> lock(PostedMutex());
  if (Posted().empty()) return false;
  out = Posted().front();
  Posted().pop_front();
  return true;
}

}  // namespace

// May be called again at no cost: after a success it returns at once, and after a failure it tries
// afresh. The reason for a failure stays in S().error.
bool InitWindowSystem() {
  if (S().videoStarted) return true;
  // SIGINT and SIGTERM are the application's (platform/CloseSignals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Where no desktop can be reached SDL falls back to a driver that shows
  // nothing; only a run that asks for a driver (tests do) gets such a one.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool driverAsked = asked && *asked;
  auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
  };
  if (!driverAsked && !named("DISPLAY") && !named("WAYLAND_DISPLAY")) {
    S().error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    S().error = SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL can start and still have fallen back to a driver without a screen, so the driver it chose
  // is checked too and the start undone.
  if (!driverAsked && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    S().error = "the display cannot be reached";
    return false;
  }
  S().videoStarted = true;
  return true;
}

// Windows are destroyed without WM_DESTROY, so their owners hear nothing. Cursors and windows go
// before the video subsystem that made them. The procedure, the registered message numbers and the
// handle counter stay.
void ShutdownWindowSystem() {
  if (!S().videoStarted) return;
  for (auto& [kind, cursor] : S().systemCursors) SDL_FreeCursor(cursor);
  S().systemCursors.clear();
  for (auto& [handle, record] : S().windows)
    if (record.sdl) SDL_DestroyWindow(record.sdl);
  S().windows.clear();
  S().timers.clear();
  {
    std::lock_guard<std::mutex> lock(PostedMutex());
    Posted().clear();
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  S().videoStarted = false;
}

std::string WindowSystemError() { return S().error; }

void SetWindowProcedure(WindowProcedure procedure) { S().procedure = std::move(procedure); }

// Posts the close instead of delivering it, so the window is not torn down inside the handling of
// its own key message.
intptr_t DefaultWindowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t) {
  // Alt+F4 asks the window to close, as the desktop does.
  if (message == WM_SYSKEYDOWN && wParam == static_cast<uintptr_t>(VK_F4))
    PostWindowMessage(window, WM_CLOSE, 0, 0);
  return 0;
}

// The same name gives the same number for the life of the program; a new name takes the next one.
uint32_t RegisterWindowMessage(const std::string& name) {
  auto it = S().registered.find(name);
  if (it != S().registered.end()) return it->second;
  uint32_t number = S().nextRegistered++;
  S().registered[name] = number;
  return number;
}

// Returns 0 on failure, with the reason in WindowSystemError. An invisible window needs no video
// at all, so it can be made where there is no display.
WindowHandle CreateAppWindow(const WindowDesc& desc) {
  WindowRecord record;
  record.doubleClicks = desc.doubleClicks;
  record.fullScreen = desc.fullScreen;
  if (!desc.invisible) {
    if (!InitWindowSystem()) return 0;
    // Hidden until ShowAppWindow, so the caller can finish setting up first.
    uint32_t flags = SDL_WINDOW_HIDDEN;
    int x = desc.x, y = desc.y, w = desc.width, h = desc.height;
    SDL_Rect desktop;
    if (desc.fullScreen) {
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
      // Made at the desktop's size from the start: without a window manager
      // nobody would enlarge it, and the frame would be drawn for a desktop-
      // sized window into a window of the frame's size.
      if (SDL_GetDisplayBounds(0, &desktop) == 0) {
        x = desktop.x;
        y = desktop.y;
        w = desktop.w;
        h = desktop.h;
      }
    }
    record.sdl = SDL_CreateWindow(Cp1252ToUtf8(desc.title).c_str(), x, y, w, h, flags);
    if (!record.sdl) {
      S().error = SDL_GetError();
      return 0;
    }
  }
  // Taken after SDL has succeeded, so a failed call leaves no record and uses up no handle.
  WindowHandle handle = S().nextHandle++;
  S().windows[handle] = record;
  return handle;
}

void DestroyAppWindow(WindowHandle window) {
  WindowRecord* rec = Find(window);
  if (!rec) return;
  // Sent while the record still exists, so the handler can read the user data.
  Deliver(window, WM_DESTROY, 0, 0);
  // The handler may have destroyed the window itself, which would leave the first pointer
  // dangling.
  rec = Find(window);
  if (!rec) return;
  if (rec->sdl) SDL_DestroyWindow(rec->sdl);
  S().windows.erase(window);
  // Timers leave with their window; posted messages stay queued and are dropped by Deliver.
  std::erase_if(S().timers, [&](const TimerRecord& t) { return t.window == window; });
}

bool IsAppWindow(WindowHandle window) { return Find(window) != nullptr; }

void SetWindowUserData(WindowHandle window, void* data) {
  if (WindowRecord* rec = Find(window)) rec->userData = data;
}

void* GetWindowUserData(WindowHandle window) {
  WindowRecord* rec = Find(window);
  return rec ? rec->userData : nullptr;
}

// Looks without taking anything. Timers that are due do not count, so a loop that sleeps on a
// false answer has to wake for them itself.
bool MessagesPending() {
  {
    std::lock_guard<std::mutex> lock(PostedMutex());
    if (!Posted().empty()) return true;
  }
  if (!S().videoStarted) return false;
  // Gathers the system's input into SDL's queue first; peeking alone would see just what was
  // already there.
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// Returns the number of messages handled. stop may be empty; otherwise it is asked before each
// message, so a handler can end the pump.
int PumpMessages(const std::function<bool()>& stop) {
  int count = 0;
  auto stopped = [&] { return stop && stop(); };
  PostedMessage posted;
  // stop is asked before the take, so a message is not removed and then left undelivered. Messages
  // posted by these handlers are still handled in this loop; those posted later wait for the next
  // pump.
  while (!stopped() && TakePosted(posted)) {
    Deliver(posted.window, posted.message, posted.wParam, posted.lParam);
    ++count;
  }
  if (S().videoStarted) {
    SDL_Event e;
    while (!stopped() && SDL_PollEvent(&e)) {
      DispatchSdlEvent(e);
      ++count;
    }
  }
  // Timers come last and at most once each per pump, like the desktop's
  // low-priority timer messages.
  if (!stopped()) {
    uint32_t now = TickCount();
    // Copies, because a handler may set or kill timers and so move the vector that is being
    // walked.
    std::vector<TimerRecord> due;
    for (TimerRecord& t : S().timers) {
      // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
      // ms.
      if (now - t.lastFired >= t.period) {
        // Counted from now and not from the missed moment, so a long pause brings one message and
        // no burst.
        t.lastFired = now;
        due.push_back(t);
      }
    }
    for (const TimerRecord& t : due) {
      if (stopped()) break;
      Deliver(t.window, WM_TIMER, t.id, 0);
      ++count;
    }
  }
  return count;
}

void PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  std::lock_guard<std::mutex> lock(PostedMutex());
  Posted().push_back({window, message, wParam, lParam});
}

void SetWindowTimer(WindowHandle window, uint32_t id, uint32_t periodMs) {
  // Setting a timer again replaces it, so a window has at most one for an id.
  KillWindowTimer(window, id);
  // A period of 0 becomes 1 ms, or the timer would be due at each pump. The first message comes
  // after a full period.
  S().timers.push_back({window, id, std::max<uint32_t>(periodMs, 1), TickCount()});
}

void KillWindowTimer(WindowHandle window, uint32_t id) {
  std::erase_if(S().timers, [&](const TimerRecord& t) { return t.window == window && t.id == id; });
}

void ShowAppWindow(WindowHandle window, int showCommand) {
  WindowRecord* rec = Find(window);
  if (!rec || !rec->sdl) return;
  switch (showCommand) {
    case SW_HIDE:
      SDL_HideWindow(rec->sdl);
      rec->visible = false;
      break;
    case SW_SHOWMINIMIZED:
      SDL_ShowWindow(rec->sdl);
      SDL_MinimizeWindow(rec->sdl);
      rec->visible = true;
      break;
    case SW_RESTORE:
      SDL_RestoreWindow(rec->sdl);
      SDL_ShowWindow(rec->sdl);
      rec->visible = true;
      break;
    // Other commands simply show the window.
    default:
      SDL_ShowWindow(rec->sdl);
      rec->visible = true;
      break;
  }
}

void RaiseAppWindow(WindowHandle window) {
  WindowRecord* rec = Find(window);
  if (!rec || !rec->sdl) return;
  SDL_RaiseWindow(rec->sdl);
}

void SetAppWindowTitle(WindowHandle window, const std::string& title) {
  WindowRecord* rec = Find(window);
  if (rec && rec->sdl) SDL_SetWindowTitle(rec->sdl, Cp1252ToUtf8(title).c_str());
}

void MoveAppWindow(WindowHandle window, int clientX, int clientY) {
  WindowRecord* rec = Find(window);
  // A full-screen window stays where it is, as it has to cover its display.
  if (rec && rec->sdl && !rec->fullScreen) SDL_SetWindowPosition(rec->sdl, clientX, clientY);
}

bool GetAppWindowPlacement(WindowHandle window, WindowPlacement& placement) {
  WindowRecord* rec = Find(window);
  if (!rec || !rec->sdl) return false;
  uint32_t flags = SDL_GetWindowFlags(rec->sdl);
  if (flags & SDL_WINDOW_HIDDEN)
    placement.showCommand = SW_HIDE;
  else if (flags & SDL_WINDOW_MINIMIZED)
    placement.showCommand = SW_SHOWMINIMIZED;
  else
    placement.showCommand = SW_SHOWNORMAL;
  // The outer left and top, which CreateGameWindow expects back.
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowPosition(rec->sdl, &placement.left, &placement.top);
  SDL_GetWindowBordersSize(rec->sdl, &top, &left, &bottom, &right);
  // SDL gives the client corner, so the border comes off: a client at 100, 130 with a border of 4
  // on the left and 30 on top gives 96, 100.
  placement.left -= left;
  placement.top -= top;
  return true;
}

bool IsAppWindowMinimized(WindowHandle window) {
  WindowRecord* rec = Find(window);
  return rec && rec->sdl && (SDL_GetWindowFlags(rec->sdl) & SDL_WINDOW_MINIMIZED);
}

bool GetClientOrigin(WindowHandle window, int& x, int& y) {
  WindowRecord* rec = Find(window);
  if (!rec || !rec->sdl) return false;
  SDL_GetWindowPosition(rec->sdl, &x, &y);
  return true;
}

ScreenRect GetWindowFrame(WindowHandle window) {
  ScreenRect frame;
  WindowRecord* rec = Find(window);
  if (rec && rec->sdl)
    SDL_GetWindowBordersSize(rec->sdl, &frame.top, &frame.left, &frame.bottom, &frame.right);
  return frame;
}

// Sets the size of the picture the window shows, not of the window; mouse positions are converted
// by it from then on. Zero or less goes back to the client size.
void SetWindowFrameSize(WindowHandle window, int width, int height) {
  if (WindowRecord* rec = Find(window)) {
    rec->frameWidth = width;
    rec->frameHeight = height;
  }
}

bool GetFramePlacement(WindowHandle window, FramePlacement& placement) {
  WindowRecord* rec = Find(window);
  if (!rec || !rec->sdl) return false;
  placement = ClientPlacement(*rec);
  int x = 0, y = 0;
  SDL_Rect desktop;
  // A full-screen window covers its display; the position SDL keeps for it
  // may still be the one the window manager gave it before.
  if ((SDL_GetWindowFlags(rec->sdl) & SDL_WINDOW_FULLSCREEN) &&
      SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(rec->sdl), 0), &desktop) == 0) {
    x = desktop.x;
    y = desktop.y;
  } else {
    SDL_GetWindowPosition(rec->sdl, &x, &y);
  }
  // ClientPlacement counts from the client area, so adding its corner gives screen coordinates.
  placement.left += x;
  placement.top += y;
  return true;
}

// Null for an unknown handle and for an invisible window alike; RenderDevice::Open gives up on
// either.
void* GetNativeWindow(WindowHandle window) {
  WindowRecord* rec = Find(window);
  return rec ? rec->sdl : nullptr;
}

ScreenRect GetWorkArea() {
  ScreenRect area;
  SDL_Rect r;
  // Starts the window system if need be, so it can be asked before the first window is made.
  // Without a display, 1024 by 768 stands in.
  if (InitWindowSystem() && SDL_GetDisplayUsableBounds(0, &r) == 0) {
    area.left = r.x;
    area.top = r.y;
    area.right = r.x + r.w;
    area.bottom = r.y + r.h;
  } else {
    area.right = 1024;
    area.bottom = 768;
  }
  return area;
}

void GetDesktopSize(int& width, int& height) {
  SDL_DisplayMode mode;
  if (InitWindowSystem() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  } else {
    width = 1024;
    height = 768;
  }
}

bool GetCursorClientPos(WindowHandle window, int& x, int& y) {
  FramePlacement placement;
  // The placement is in screen coordinates, as is SDL's global mouse position, so the two can be
  // combined directly.
  if (!GetFramePlacement(window, placement)) return false;
  SDL_GetGlobalMouseState(&x, &y);
  placement.ToFrame(x, y);
  return true;
}

void GetGlobalCursorPos(int& x, int& y) {
  x = y = 0;
  SDL_GetGlobalMouseState(&x, &y);
}

bool IsCursorInClient(WindowHandle window) {
  WindowRecord* rec = Find(window);
  // Mouse focus comes first: the position alone would also be inside when another window covers
  // this one.
  if (!rec || !rec->sdl || SDL_GetMouseFocus() != rec->sdl) return false;
  FramePlacement placement;
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  return GetFramePlacement(window, placement) && placement.Contains(x, y);
}

void CaptureMouse(WindowHandle, bool capture) {
  if (S().videoStarted) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

// Makes a cursor from rows of characters: X is black, a dot white, anything else transparent.
// There must be height rows of at least width characters. The caller frees the result with
// DestroyCursor.
CursorHandle CreateMonochromeCursor(const char* const* rows, int width, int height, int hotX, int hotY) {
  // Eight pixels share a byte, so a width that is not a multiple of 8 is refused.
  if (!InitWindowSystem() || width % 8 != 0) return nullptr;
  std::vector<uint8_t> data(static_cast<size_t>(width / 8 * height)), mask(data.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      char c = rows[y][x];
      // The leftmost pixel is the highest bit. At width 32, the pixel x = 10, y = 2 is in byte 2 *
      // 4 + 1 = 9, bit 0x20.
      size_t byte = static_cast<size_t>(y * (width / 8) + x / 8);
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      if (c == 'X' || c == '.') mask[byte] |= bit;
      if (c == 'X') data[byte] |= bit;
    }
  }
  return SDL_CreateCursor(data.data(), mask.data(), width, height, hotX, hotY);
}

// For cursors from CreateMonochromeCursor; the system ones belong to the shared state.
void DestroyCursor(CursorHandle cursor) {
  if (cursor) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}

void SetCursorShape(SystemCursor cursor) {
  if (!S().videoStarted) return;
  // A reference into the map, so a cursor made below is kept for the next call. One that could not
  // be made stays null and is tried again.
  SDL_Cursor*& c = S().systemCursors[cursor];
  if (!c) {
    SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
    if (cursor == SystemCursor::IBeam) id = SDL_SYSTEM_CURSOR_IBEAM;
    if (cursor == SystemCursor::No) id = SDL_SYSTEM_CURSOR_NO;
    if (cursor == SystemCursor::Hand) id = SDL_SYSTEM_CURSOR_HAND;
    c = SDL_CreateSystemCursor(id);
  }
  if (c) SDL_SetCursor(c);
  // Choosing a shape also shows a hidden cursor, and the recorded state says so.
  SDL_ShowCursor(SDL_ENABLE);
  S().cursorShape = CursorShapeState{true, cursor, nullptr};
}

void SetCursorShape(CursorHandle cursor) {
  if (!S().videoStarted) return;
  // A cursor that could not be made shows as the arrow.
  if (!cursor) {
    SetCursorShape(SystemCursor::Arrow);
    return;
  }
  SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
  SDL_ShowCursor(SDL_ENABLE);
  // The handle marks the shape as a custom one; the Arrow beside it just fills the field.
  S().cursorShape = CursorShapeState{true, SystemCursor::Arrow, cursor};
}

// Changes the shown flag alone, so the shape is still there when the cursor comes back.
void ShowCursorShape(bool show) {
  if (!S().videoStarted) return;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  S().cursorShape.shown = show;
}

CursorShapeState GetCursorShapeState() { return S().cursorShape; }

bool GetLastInputTime(uint32_t&) {
  // The desktop's idle time is not available through SDL.
  return false;
}

void AllowScreenSaver(bool allow) {
  if (allow)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

bool ScreenSaverAllowed() { return SDL_IsScreenSaverEnabled() == SDL_TRUE; }

}  // namespace Platform

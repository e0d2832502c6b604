// Windows, their messages, timers, the mouse and cursors.
//
// The application core is written against a small window system in the
// style of the classic desktop one: windows are numbered handles, one window
// procedure (set once) receives every message, messages are pumped by
// PumpMessages, timers arrive as WM_TIMER, and a message number can be
// registered by name.  Keys, characters and clicks use the vocabulary of
// platform/WindowMessages.h.
//
// The back-end is SDL2 (platform/sdl/SdlWindowSystem.cpp).  A window may be
// "invisible": it has a handle and receives messages but no screen window.
// Tests run on SDL's "dummy" video driver and feed synthesised SDL events
// with SDL_PushEvent.
//
// A window shows frames of a fixed size (SetWindowFrameSize).  When its
// client area is of another size (full screen, or a window the desktop
// resized) the frame is scaled by the largest factor that fits, centred,
// with black bars around it, and every mouse position the window reports is
// in the frame's pixels, so the pointer and what is drawn under it agree.
//
// Limits: only one visible window is expected; full screen is desktop full
// screen; the work area is the desktop's usable bounds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/WindowMessages.h"

namespace Platform {

using WindowHandle = uint32_t;  // 0: no window
using CursorHandle = void*;     // nullptr: no cursor

using WindowProcedure =
    std::function<intptr_t(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)>;

struct WindowDesc {
  std::string title;  // Windows-1252
  int x = 0, y = 0;   // client origin in screen coordinates
  int width = 0, height = 0;  // client size
  bool invisible = false;     // no screen window at all
  bool fullScreen = false;
  bool doubleClicks = false;  // deliver WM_xBUTTONDBLCLK for second clicks
};

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

struct WindowPlacement {
  int showCommand = SW_HIDE;  // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_HIDE
  int left = 0, top = 0;      // outer left and top of the normal position
};

// Where a frame lies in an area: its top-left corner, size and scale.
struct FramePlacement {
  int left = 0, top = 0, width = 0, height = 0;
  double scale = 1.0;
  // A point of the area's coordinates in the frame's pixels (outside the
  // frame for the bars).
  void ToFrame(int& x, int& y) const;
  bool Contains(int x, int y) const { return x >= left && y >= top && x < left + width && y < top + height; }
};
// A frame of frameWidth x frameHeight in an area of areaWidth x areaHeight:
// scaled by the largest factor that fits, centred.
FramePlacement FitFrame(int areaWidth, int areaHeight, int frameWidth, int frameHeight);

// Starts the video part of the back-end.  False (with a text in
// WindowSystemError) when no video driver can start.
bool InitWindowSystem();
void ShutdownWindowSystem();
std::string WindowSystemError();

// The one window procedure for every window.
void SetWindowProcedure(WindowProcedure procedure);
// What happens to a message the procedure does not handle itself.
intptr_t DefaultWindowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Same name, same number, for the life of the process.
uint32_t RegisterWindowMessage(const std::string& name);

WindowHandle CreateAppWindow(const WindowDesc& desc);
void DestroyAppWindow(WindowHandle window);
bool IsAppWindow(WindowHandle window);
void SetWindowUserData(WindowHandle window, void* data);
void* GetWindowUserData(WindowHandle window);

// Takes every pending event, due timer and posted message of the thread and
// hands each to the window procedure (translation included: key presses also
// produce WM_CHAR / WM_SYSCHAR).  Stops early when stop() returns true.
// Returns the number of messages dispatched.
int PumpMessages(const std::function<bool()>& stop = {});
void PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Any message waiting (posted, or an event in the back-end's queue)?
bool MessagesPending();

// WM_TIMER (wParam = id) every period milliseconds.  A due timer is delivered
// after the other waiting messages, at most once per pump, so missed periods
// never pile up.
void SetWindowTimer(WindowHandle window, uint32_t id, uint32_t periodMs);
void KillWindowTimer(WindowHandle window, uint32_t id);

void ShowAppWindow(WindowHandle window, int showCommand);  // SW_*
void RaiseAppWindow(WindowHandle window);  // to the front, with the keyboard focus
void MoveAppWindow(WindowHandle window, int clientX, int clientY);
void SetAppWindowTitle(WindowHandle window, const std::string& title);
bool GetAppWindowPlacement(WindowHandle window, WindowPlacement& placement);
bool IsAppWindowMinimized(WindowHandle window);
// Client origin in screen coordinates.
bool GetClientOrigin(WindowHandle window, int& x, int& y);
// The size of the frames the window shows (0 x 0, the default: its client
// size).  Mouse positions are reported in the frame's pixels.
void SetWindowFrameSize(WindowHandle window, int width, int height);
// Where the window shows its frame, left and top in screen coordinates;
// FramePlacement::ToFrame then turns a screen position (GetGlobalCursorPos)
// into the frame's pixels.
bool GetFramePlacement(WindowHandle window, FramePlacement& placement);
// Size of the decorations around the client area (left, top, right, bottom).
ScreenRect GetWindowFrame(WindowHandle window);
void* GetNativeWindow(WindowHandle window);  // the back-end's window, for message boxes

// The desktop's usable area and its full size (the client size of a full
// screen window).
ScreenRect GetWorkArea();
void GetDesktopSize(int& width, int& height);

// Mouse: the cursor position in the window's frame, and whether the cursor
// is over that frame right now (not over the bars around it).
bool GetCursorClientPos(WindowHandle window, int& x, int& y);
// The cursor in screen coordinates; may be called from any thread.
void GetGlobalCursorPos(int& x, int& y);
bool IsCursorInClient(WindowHandle window);
void CaptureMouse(WindowHandle window, bool capture);

// Cursors.  A monochrome cursor is given as rows of characters: 'X' black,
// '.' white, anything else transparent.
enum class SystemCursor { Arrow, IBeam, No, Hand };
CursorHandle CreateMonochromeCursor(const char* const* rows, int width, int height, int hotX, int hotY);
void DestroyCursor(CursorHandle cursor);
void SetCursorShape(SystemCursor cursor);
void SetCursorShape(CursorHandle cursor);  // null: the arrow
void ShowCursorShape(bool show);
// The shape the calls above last set: shown or hidden, and a system cursor
// or (handle not null) a made one.
struct CursorShapeState {
  bool shown = true;
  SystemCursor system = SystemCursor::Arrow;
  CursorHandle handle = nullptr;
};
CursorShapeState GetCursorShapeState();

// Last user input in the back-end's tick count, when the desktop offers it.
bool GetLastInputTime(uint32_t& tick);

// Whether the desktop's screen saver may start while the program runs.  The
// window system holds it off from InitWindowSystem on; without a window
// system the desktop decides (ScreenSaverAllowed answers true).
void AllowScreenSaver(bool allow);
bool ScreenSaverAllowed();

}  // namespace Platform

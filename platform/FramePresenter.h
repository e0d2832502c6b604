// Puts CPU frames on a window.
//
// The display keeps its frame in a CPU pixel buffer (16-bit 565 or 32-bit
// xRGB) and hands it here to be shown; the back-end (SDL2: a renderer with a
// streaming texture) copies it to the window.  Every call must come from the
// thread that created the window.
//
// Tests and the fallbacks of the display need conditions a real desktop
// rarely offers; DisplayConditions sets them: the desktop's colour depth,
// refused full-screen modes and a lost display.
#pragma once

#include <cstdint>
#include <string>

#include "platform/WindowSystem.h"

namespace Platform {

struct DisplayConditions {
  int desktopDepth = 0;          // 0: the real desktop's depth
  bool refuseExclusive = false;  // full screen cannot be taken
  bool refuseModeChange = false; // the full-screen mode cannot be set
  bool lost = false;             // every present fails until cleared
  int monitorFrequency = 0;      // 0: the real refresh rate
};
DisplayConditions& TestDisplayConditions();

// Bits per pixel of the desktop (after TestDisplayConditions).
int DesktopColorDepth();
// The monitor's refresh rate in Hz, 0 when unknown.
int MonitorFrequency();

class FramePresenter {
 public:
  FramePresenter() = default;
  ~FramePresenter();
  FramePresenter(const FramePresenter&) = delete;
  FramePresenter& operator=(const FramePresenter&) = delete;

  // Prepares presenting frames of width x height to the window.  False with
  // a text in Error() on failure.
  bool Open(WindowHandle window, int width, int height, int bitsPerPixel);
  void Close();
  bool IsOpen() const { return renderer_ != nullptr; }

  // Shows the area (x, y, w, h) of the frame; pitch in bytes.  False when the
  // display is lost or the copy failed.
  bool Present(const void* pixels, int pitch, int x, int y, int w, int h);
  const std::string& Error() const { return error_; }

 private:
  void* renderer_ = nullptr;
  void* texture_ = nullptr;
  int width_ = 0, height_ = 0, bitsPerPixel_ = 0;
  std::string error_;
};

}  // namespace Platform

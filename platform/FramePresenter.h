// Puts CPU frames on a window (the top byte of 32-bit pixels is ignored).
//
// The display keeps its frame in a CPU pixel buffer (16-bit 565 or 32-bit
// xRGB) and hands it here to be shown; the back-end (SDL2: a renderer with a
// streaming texture) copies it to the window.  Every call must come from the
// thread that created the window.
//
// Tests and the fallbacks of the display need conditions a real desktop
// rarely offers; DisplayConditions sets them: the desktop's colour depth and
// 16-bit layout, refused full-screen modes, a lost display, exhausted video
// memory and failing surfaces.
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
  bool layout555 = false;        // 16-bit pixels are 5-5-5 instead of 5-6-5
  bool noVideoMemory = false;    // video-memory surfaces cannot be made
  uint32_t refuseSurfaceCaps = 0;  // surfaces asking any of these caps fail
  bool refuseDevice = false;     // the display device cannot be created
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
  // A 16-bit frame is 5-6-5, or 5-5-5 with layout555.
  bool Open(WindowHandle window, int width, int height, int bitsPerPixel, bool layout555 = false);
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

// Puts CPU frames on a window (the top byte of 32-bit pixels is ignored).
//
// The display keeps its frame in a CPU pixel buffer (16-bit 565 or 32-bit
// xRGB) and hands it here to be shown.  Two ways reach the window:
//   WindowPixels: the frame is copied (scaled and converted where needed)
//     into the window's own pixel buffer and only the changed part of it is
//     sent to the desktop; no graphics driver is loaded for it.  2D uses it.
//   Renderer: the window's renderer (SDL2, hardware when there is one) with
//     a streaming texture; the 3D device draws through that same renderer.
// Every call must come from the thread that created the window.
//
// Tests and the fallbacks of the display need conditions a real desktop
// rarely offers; DisplayConditions sets them: the desktop's colour depth and
// 16-bit layout, refused full-screen modes, a lost display, exhausted video
// memory and failing surfaces.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FrameScaler.h"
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

// An area of a frame to show.
struct FrameArea {
  int x = 0, y = 0, w = 0, h = 0;
};

class FramePresenter {
 public:
  enum class Path { WindowPixels, Renderer };

  FramePresenter() = default;
  ~FramePresenter();
  FramePresenter(const FramePresenter&) = delete;
  FramePresenter& operator=(const FramePresenter&) = delete;

  // Prepares presenting frames of width x height to the window.  False with
  // a text in Error() on failure.
  // A 16-bit frame is 5-6-5, or 5-5-5 with layout555.
  bool Open(WindowHandle window, int width, int height, int bitsPerPixel, bool layout555 = false,
            Path path = Path::WindowPixels);
  void Close();
  bool IsOpen() const { return open_; }
  Path UsedPath() const { return path_; }

  // Shows the area (x, y, w, h) of the frame; pitch in bytes.  False when the
  // display is lost or the copy failed.
  bool Present(const void* pixels, int pitch, int x, int y, int w, int h);
  // Shows several areas of the frame in one update of the window (areas
  // reaching outside the frame are clipped).  A frame scaled to the window
  // has each area rescaled on its own, with the pixels a whole rescale gives.
  bool Present(const void* pixels, int pitch, const FrameArea* areas, int count);
  const std::string& Error() const { return error_; }

  // The window (SDL's number) lost its pixels or changed size: the next
  // present sends all of them.  Any thread.
  void WindowWantsAllPixels(uint32_t windowId);

 private:
  bool PresentThroughRenderer(const void* pixels, int pitch, const FrameArea& area);
  bool PresentToWindowPixels(const void* pixels, int pitch, const FrameArea* areas, int count);

  // The changed parts of the areas, as bands of rows, against the frame
  // shown last (kept in shown_), which they then update.
  void FindChanges(const uint8_t* pixels, int pitch, const FrameArea& area, std::vector<FrameArea>& changes);

  bool open_ = false;
  Path path_ = Path::WindowPixels;
  WindowHandle window_ = 0;
  void* renderer_ = nullptr;
  void* texture_ = nullptr;
  uint32_t format_ = 0;  // the frame's pixel format (SDL's numbering)
  int width_ = 0, height_ = 0, bitsPerPixel_ = 0;
  FrameScaler scaler_;
  std::vector<uint32_t> converted_[2];  // two frame rows as xRGB (16-bit frames)
  std::vector<uint32_t> staging_;       // a scaled area before conversion to the window's format
  std::vector<uint8_t> shown_;          // the frame as last shown scaled
  bool shownValid_ = false;
  // Set (from any thread) when the window asks for all of its pixels again.
  std::atomic<bool> resendAll_{true};
  std::atomic<uint32_t> windowId_{0};  // SDL's number of the window, 0 when closed
  bool watching_ = false;
  const void* lastSurface_ = nullptr;
  int lastSurfaceWidth_ = 0, lastSurfaceHeight_ = 0;
  std::string error_;
};

}  // namespace Platform

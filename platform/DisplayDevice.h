// The display device and its surfaces: what the framework's display asks of
// a two-dimensional drawing interface, over CPU pixel buffers.
//
// A surface is a pixel buffer in the display's format (16-bit 5-6-5 or
// 5-5-5, or 32-bit x8-8-8), reference counted, lockable, with an optional
// source colour key; surfaces copy and stretch between each other with Blt.
// The primary surface is the window's content: a blit or flip into it marks
// a present due, and PresentPrimary (main thread only) shows it through the
// FramePresenter (the window's pixels in 2D, the window's renderer for a 3D
// primary, whose renderer the 3D device shares).  The cursor thread may draw
// into the primary under the caller's lock; it only marks the present due.
//
// Results are 32-bit codes in the same numbering the framework's error
// names use (0 success, negative failure).
//
// Tests inject the conditions of a real display through
// TestDisplayConditions (platform/FramePresenter.h): the desktop's depth and
// 16-bit layout, refused full-screen or mode changes, surfaces lost, video
// memory exhausted, and surface creation failing.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/FramePresenter.h"
#include "platform/WindowSystem.h"

namespace Platform {

// Result codes.
constexpr int32_t kSurfaceOk = 0;
constexpr int32_t kSurfaceGeneric = static_cast<int32_t>(0x80004005u);
constexpr int32_t kSurfaceInvalidParams = static_cast<int32_t>(0x80070057u);
constexpr int32_t kSurfaceOutOfMemory = static_cast<int32_t>(0x8007000Eu);
constexpr int32_t kSurfaceInvalidPixelFormat = static_cast<int32_t>(0x88760091u);
constexpr int32_t kSurfaceInvalidRect = static_cast<int32_t>(0x88760096u);
constexpr int32_t kSurfaceNoExclusiveMode = static_cast<int32_t>(0x887600E1u);
constexpr int32_t kSurfaceOutOfVideoMemory = static_cast<int32_t>(0x8876017Cu);
constexpr int32_t kSurfaceLost = static_cast<int32_t>(0x887601C2u);
constexpr int32_t kSurfaceNotLocked = static_cast<int32_t>(0x88760248u);
constexpr int32_t kSurfaceUnsupportedMode = static_cast<int32_t>(0x8876024Eu);
constexpr int32_t kSurfaceNoColorKey = static_cast<int32_t>(0x887600D7u);

// Surface capabilities.
constexpr uint32_t kCapsBackBuffer = 0x4;
constexpr uint32_t kCapsComplex = 0x8;
constexpr uint32_t kCapsFlip = 0x10;
constexpr uint32_t kCapsOffscreenPlain = 0x40;
constexpr uint32_t kCapsPrimary = 0x200;
constexpr uint32_t kCapsSystemMemory = 0x800;
constexpr uint32_t kCaps3DDevice = 0x2000;
constexpr uint32_t kCapsVideoMemory = 0x4000;

// Blt flags.
constexpr uint32_t kBltWait = 0x01000000;
constexpr uint32_t kBltKeySrc = 0x00008000;

// Cooperative levels.
constexpr uint32_t kLevelFullScreen = 0x1;
constexpr uint32_t kLevelExclusive = 0x10;
constexpr uint32_t kLevelNormal = 0x8;

struct SurfaceDesc {
  uint32_t caps = 0;
  int width = 0, height = 0;  // ignored for the primary: the display's size
  int backBufferCount = 0;
};

// What a lock gives: the pixels and their layout.
struct LockedSurface {
  int width = 0, height = 0;
  int pitch = 0;  // bytes between rows
  void* pixels = nullptr;
  int bitsPerPixel = 0;
  uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

struct SurfaceRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class DisplayDevice;

class DisplaySurface {
 public:
  void AddRef() { ++refs_; }
  // Deletes the surface when the last reference goes.
  void Release();

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bits_; }
  uint32_t Caps() const { return caps_; }
  void Describe(LockedSurface& desc) const;  // everything but the pixels

  int32_t Lock(LockedSurface& out);
  int32_t Unlock();
  bool IsLocked() const { return locked_; }
  bool IsLost() const;

  // Copies (stretching nearest-neighbour when the sizes differ) the source
  // rectangle of src to the destination rectangle; null rectangles mean the
  // whole surface.  With kBltKeySrc, source pixels equal to the source's
  // colour key are left out.  Rectangles reaching outside either surface
  // are refused (kSurfaceInvalidRect).
  int32_t Blt(const SurfaceRect* destRect, DisplaySurface* src, const SurfaceRect* srcRect, uint32_t flags);

  void SetColorKey(uint32_t key);
  bool GetColorKey(uint32_t& key) const;

  // The back buffer of a flipping primary (one reference added), or null.
  DisplaySurface* GetAttachedBackBuffer();
  // Exchanges the pictures of a flipping primary and its back buffer.
  int32_t Flip();

 private:
  friend class DisplayDevice;
  DisplaySurface(DisplayDevice* device, const SurfaceDesc& desc, int width, int height, int bits, uint32_t r,
                 uint32_t g, uint32_t b);
  ~DisplaySurface();
  uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t v);

  std::atomic<int> refs_{1};
  DisplayDevice* device_;  // owner of the primary's presenting; null once the device is gone
  uint32_t caps_;
  int width_, height_, bits_;
  uint32_t redMask_, greenMask_, blueMask_;
  int pitch_;
  std::vector<uint8_t> pixels_;
  bool locked_ = false;
  bool hasKey_ = false;
  uint32_t key_ = 0;
  unsigned generation_;  // surfaces of an older generation are lost
  DisplaySurface* backBuffer_ = nullptr;  // owned reference (flipping primary)
};

class DisplayDevice {
 public:
  // A new device (one reference), or null with the result in `result`.
  static DisplayDevice* Create(int32_t& result);
  void AddRef() { ++refs_; }
  void Release();

  int32_t SetCooperativeLevel(WindowHandle window, uint32_t flags);
  int32_t SetDisplayMode(int width, int height, int bitsPerPixel);
  int32_t GetMonitorFrequency(unsigned& hz);
  // Surfaces are made in the display's format.  The primary is the window's
  // content at the window's size (the display mode's, full screen).
  int32_t CreateSurface(const SurfaceDesc& desc, DisplaySurface** out);

  // Uploads the primary's area to the window.  Main thread only.
  int32_t PresentPrimary(int x, int y, int w, int h);
  // The primary was changed outside a present (the cursor thread).
  void MarkPresentDue() { presentDue_ = true; }
  bool TakePresentDue() { return presentDue_.exchange(false); }

 private:
  friend class DisplaySurface;
  DisplayDevice() = default;
  ~DisplayDevice();
  void ForgetPrimary(DisplaySurface* primary);

  std::atomic<int> refs_{1};
  WindowHandle window_ = 0;
  bool exclusive_ = false;
  int modeWidth_ = 0, modeHeight_ = 0, modeBits_ = 0;
  DisplaySurface* primary_ = nullptr;  // not owned
  FramePresenter presenter_;
  std::atomic<bool> presentDue_{false};
};

// Makes every surface alive now lost, except those in system memory, which
// keep their pictures: locks, blits and flips on them fail until the display
// makes new ones.  Surfaces made later are fine.  While the `lost` condition
// is set, every surface but the system-memory ones is lost.
void LoseAllDisplaySurfaces();

}  // namespace Platform

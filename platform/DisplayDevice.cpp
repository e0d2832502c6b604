/*
 * Keeps display surfaces as pixel arrays in memory and shows one of them, the primary, in a window
 * through presenter_. Blits and flips on the primary only mark a present as due; PresentPrimary
 * does the transfer. Device and primary point at each other without owning, so whichever is
 * destroyed first clears the other's pointer. A global generation counter makes surfaces lost
 * without visiting them, and the test conditions can force the failures a display may report.
 */
#include "platform/DisplayDevice.h"

#include <cstring>
#include <utility>

namespace Platform {

namespace {

// Surfaces made before the current generation are lost.
std::atomic<unsigned> gGeneration{0};

}  // namespace

// Each surface remembers the counter from when it was made, so one increment loses all earlier
// ones outside system memory.
void LoseAllDisplaySurfaces() { ++gGeneration; }

// ---------------------------------------------------------------------------
// DisplaySurface
// ---------------------------------------------------------------------------

DisplaySurface::DisplaySurface(DisplayDevice* device, const SurfaceDesc& desc, int width, int height, int bits,
                               uint32_t r, uint32_t g, uint32_t b)
    : device_(device),
      caps_(desc.caps),
      width_(width),
      height_(height),
      bits_(bits),
      redMask_(r),
      greenMask_(g),
      blueMask_(b),
      generation_(gGeneration.load()) {
  // Rows are padded to a multiple of 4 bytes: width 5 at 16 bits is 10 bytes, and (10 + 3) & ~3
  // gives a pitch of 12. Step between rows by pitch_, not by width.
  int bytes = (bits + 7) / 8;
  pitch_ = ((width * bytes) + 3) & ~3;
  pixels_.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height), 0);
}

DisplaySurface::~DisplaySurface() {
  // The surface owns one reference to its back buffer. device_ is null for surfaces other than a
  // primary, and for a primary that outlived its device.
  if (backBuffer_) backBuffer_->Release();
  if (device_) device_->ForgetPrimary(this);
}

void DisplaySurface::Release() {
  if (--refs_ == 0) delete this;
}

bool DisplaySurface::IsLost() const {
  // System-memory surfaces keep their pictures through a display loss.
  if (caps_ & kCapsSystemMemory) return false;
  return generation_ != gGeneration.load() || TestDisplayConditions().lost;
}

void DisplaySurface::Describe(LockedSurface& desc) const {
  desc.width = width_;
  desc.height = height_;
  desc.pitch = pitch_;
  // Only Lock gives out the pixel address, after its loss check.
  desc.pixels = nullptr;
  desc.bitsPerPixel = bits_;
  desc.redMask = redMask_;
  desc.greenMask = greenMask_;
  desc.blueMask = blueMask_;
}

int32_t DisplaySurface::Lock(LockedSurface& out) {
  if (IsLost()) return kSurfaceLost;
  Describe(out);
  // Points straight into pixels_; after a Flip the same memory belongs to the other surface of the
  // pair.
  out.pixels = pixels_.data();
  locked_ = true;
  return kSurfaceOk;
}

int32_t DisplaySurface::Unlock() {
  // locked_ is a flag, not a count: one Unlock ends any number of Locks, and the next one fails.
  if (!locked_) return kSurfaceNotLocked;
  locked_ = false;
  return kSurfaceOk;
}

// Does no range check and treats any depth but 16 as 32; Blt checks rectangles and depth before it
// calls this.
uint32_t DisplaySurface::Pixel(int x, int y) const {
  const uint8_t* row = pixels_.data() + static_cast<size_t>(y) * pitch_;
  if (bits_ == 16) {
    uint16_t v;
    std::memcpy(&v, row + x * 2, 2);
    return v;
  }
  uint32_t v;
  std::memcpy(&v, row + x * 4, 4);
  return v;
}

void DisplaySurface::SetPixel(int x, int y, uint32_t v) {
  uint8_t* row = pixels_.data() + static_cast<size_t>(y) * pitch_;
  if (bits_ == 16) {
    uint16_t p = static_cast<uint16_t>(v);
    std::memcpy(row + x * 2, &p, 2);
  } else {
    std::memcpy(row + x * 4, &v, 4);
  }
}

// Copies or stretches; a null rectangle means the whole surface. Nothing is clipped: a rectangle
// reaching outside its surface is refused as a whole.
int32_t DisplaySurface::Blt(const SurfaceRect* destRect, DisplaySurface* src, const SurfaceRect* srcRect,
                            uint32_t flags) {
  if (src == nullptr) return kSurfaceInvalidParams;
  if (IsLost() || src->IsLost()) return kSurfaceLost;
  if (bits_ != src->bits_ || (bits_ != 16 && bits_ != 32)) return kSurfaceInvalidPixelFormat;
  SurfaceRect d = destRect ? *destRect : SurfaceRect{0, 0, width_, height_};
  SurfaceRect s = srcRect ? *srcRect : SurfaceRect{0, 0, src->width_, src->height_};
  auto inside = [](const SurfaceRect& r, int w, int h) {
    // Right and bottom are exclusive, so 0, 0, w, h is the full surface. Empty rectangles pass
    // here.
    return r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h && r.left <= r.right && r.top <= r.bottom;
  };
  if (!inside(d, width_, height_) || !inside(s, src->width_, src->height_)) return kSurfaceInvalidRect;
  int dw = d.right - d.left, dh = d.bottom - d.top;
  int sw = s.right - s.left, sh = s.bottom - s.top;
  // An empty source would otherwise make the stretch read a pixel outside its rectangle.
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return kSurfaceOk;
  // The flag alone does nothing on a source without a key.
  bool keyed = (flags & kBltKeySrc) != 0 && src->hasKey_;
  uint32_t key = src->key_;

  if (!keyed && dw == sw && dh == sh) {
    int bytes = bits_ / 8;
    // memmove: source and destination may be the same surface.
    for (int y = 0; y < dh; ++y)
      std::memmove(pixels_.data() + static_cast<size_t>(d.top + y) * pitch_ + static_cast<size_t>(d.left) * bytes,
                   src->pixels_.data() + static_cast<size_t>(s.top + y) * src->pitch_ +
                       static_cast<size_t>(s.left) * bytes,
                   static_cast<size_t>(dw) * bytes);
  } else {
    // Overlapping stretches within one surface read a copy of the source.
    DisplaySurface* from = src;
    std::vector<uint8_t> saved;
    if (src == this) saved = pixels_;
    for (int y = 0; y < dh; ++y) {
      // Picks the source row by scaling down: 2 rows stretched to 5 read rows 0, 0, 0, 1, 1. The
      // 64-bit product keeps large sizes from overflowing.
      int sy = s.top + static_cast<int>(static_cast<int64_t>(y) * sh / dh);
      for (int x = 0; x < dw; ++x) {
        int sx = s.left + static_cast<int>(static_cast<int64_t>(x) * sw / dw);
        uint32_t v;
        if (src == this) {
          const uint8_t* row = saved.data() + static_cast<size_t>(sy) * pitch_;
          // At 16 bits the copy fills only two of the four bytes, while the key comparison looks
          // at all of them.
          v = 0;
          std::memcpy(&v, row + sx * (bits_ / 8), bits_ / 8);
        } else {
          v = from->Pixel(sx, sy);
        }
        // Pixels equal to the key leave the destination as it was. At 32 bits the top byte takes
        // part in the comparison too.
        if (keyed && v == key) continue;
        SetPixel(d.left + x, d.top + y, v);
      }
    }
  }
  if ((caps_ & kCapsPrimary) && device_) device_->MarkPresentDue();
  return kSurfaceOk;
}

void DisplaySurface::SetColorKey(uint32_t key) {
  key_ = key;
  hasKey_ = true;
}

bool DisplaySurface::GetColorKey(uint32_t& key) const {
  if (!hasKey_) return false;
  key = key_;
  return true;
}

DisplaySurface* DisplaySurface::GetAttachedBackBuffer() {
  // The caller gets a reference of its own and must release it.
  if (backBuffer_) backBuffer_->AddRef();
  return backBuffer_;
}

int32_t DisplaySurface::Flip() {
  if (!backBuffer_) return kSurfaceInvalidParams;
  if (IsLost() || backBuffer_->IsLost()) return kSurfaceLost;
  // Exchanges the arrays rather than copying, so the back buffer then holds the former front
  // picture. This relies on CreateSurface giving both the same size and depth.
  std::swap(pixels_, backBuffer_->pixels_);
  if (device_) device_->MarkPresentDue();
  return kSurfaceOk;
}

// ---------------------------------------------------------------------------
// DisplayDevice
// ---------------------------------------------------------------------------

DisplayDevice* DisplayDevice::Create(int32_t& result) {
  if (TestDisplayConditions().refuseDevice) {
    result = kSurfaceGeneric;
    return nullptr;
  }
  result = kSurfaceOk;
  return new DisplayDevice();
}

DisplayDevice::~DisplayDevice() {
  // The primary may outlive the device; with the pointer left in place, its destructor would call
  // into a deleted object.
  if (primary_) primary_->device_ = nullptr;
  presenter_.Close();
}

void DisplayDevice::Release() {
  if (--refs_ == 0) delete this;
}

void DisplayDevice::ForgetPrimary(DisplaySurface* primary) {
  // Only the registered primary closes the presenter; after that CreateSurface can make a new one.
  if (primary_ != primary) return;
  primary_ = nullptr;
  presenter_.Close();
}

int32_t DisplayDevice::SetCooperativeLevel(WindowHandle window, uint32_t flags) {
  bool exclusive = (flags & kLevelExclusive) != 0;
  // A refusal leaves the previous window and level in force.
  if (exclusive && TestDisplayConditions().refuseExclusive) return kSurfaceNoExclusiveMode;
  window_ = window;
  exclusive_ = exclusive;
  // Leaving exclusive mode forgets the display mode, so new surfaces take the desktop's depth
  // again.
  if (!exclusive) modeBits_ = 0;
  return kSurfaceOk;
}

int32_t DisplayDevice::SetDisplayMode(int width, int height, int bitsPerPixel) {
  // Needs SetCooperativeLevel with the exclusive flag first. The mode is only noted here;
  // CreateSurface applies it.
  if (!exclusive_) return kSurfaceNoExclusiveMode;
  if (TestDisplayConditions().refuseModeChange) return kSurfaceUnsupportedMode;
  if (width <= 0 || height <= 0 || (bitsPerPixel != 16 && bitsPerPixel != 32)) return kSurfaceUnsupportedMode;
  modeWidth_ = width;
  modeHeight_ = height;
  modeBits_ = bitsPerPixel;
  return kSurfaceOk;
}

int32_t DisplayDevice::GetMonitorFrequency(unsigned& hz) {
  int f = MonitorFrequency();
  if (f <= 0) return kSurfaceGeneric;
  hz = static_cast<unsigned>(f);
  return kSurfaceOk;
}

int32_t DisplayDevice::CreateSurface(const SurfaceDesc& desc, DisplaySurface** out) {
  *out = nullptr;
  const DisplayConditions& conditions = TestDisplayConditions();
  if (conditions.refuseSurfaceCaps & desc.caps) return kSurfaceOutOfMemory;
  if ((desc.caps & kCapsVideoMemory) && conditions.noVideoMemory) return kSurfaceOutOfVideoMemory;

  // The display's format: the mode's depth full screen, the desktop's in a
  // window.
  int bits = modeBits_ ? modeBits_ : DesktopColorDepth();
  uint32_t r, g, b;
  if (bits == 16) {
    // 5-5-5 leaves the top bit unused; 5-6-5 gives green a sixth bit, 0x07E0 instead of 0x03E0.
    if (conditions.layout555) {
      r = 0x7C00, g = 0x03E0, b = 0x001F;
    } else {
      r = 0xF800, g = 0x07E0, b = 0x001F;
    }
  } else {
    r = 0xFF0000, g = 0x00FF00, b = 0x0000FF;
  }

  if (desc.caps & kCapsPrimary) {
    if (primary_) return kSurfaceGeneric;  // one primary at a time
    // With a mode set full screen, the primary takes the mode's size and the requested size is
    // ignored.
    int w = modeWidth_, h = modeHeight_;
    if (!exclusive_ || modeBits_ == 0) {
      // Windowed: the primary is the window's content.
      w = desc.width;
      h = desc.height;
    }
    if (w <= 0 || h <= 0) return kSurfaceInvalidParams;
    auto* primary = new DisplaySurface(this, desc, w, h, bits, r, g, b);
    // A 3D display draws through the window's renderer, which then shows
    // the frames too; 2D frames go to the window's pixels.
    const FramePresenter::Path path =
        (desc.caps & kCaps3DDevice) ? FramePresenter::Path::Renderer : FramePresenter::Path::WindowPixels;
    if ((bits == 16 || bits == 32) && !presenter_.Open(window_, w, h, bits, bits == 16 && conditions.layout555, path)) {
      // primary_ is not set yet, so a failed open leaves the device free for another attempt.
      primary->device_ = nullptr;
      primary->Release();
      return kSurfaceGeneric;
    }
    if (desc.caps & kCapsFlip) {
      SurfaceDesc backDesc;
      backDesc.caps = kCapsBackBuffer | (desc.caps & kCaps3DDevice);
      // The back buffer gets no device, so drawing on it marks no present; its picture shows only
      // after Flip.
      primary->backBuffer_ = new DisplaySurface(nullptr, backDesc, w, h, bits, r, g, b);
    }
    // A plain pointer without a reference: the caller's Release can destroy the primary, which
    // then reports through ForgetPrimary.
    primary_ = primary;
    *out = primary;
    return kSurfaceOk;
  }
  if (desc.width <= 0 || desc.height <= 0) return kSurfaceInvalidParams;
  *out = new DisplaySurface(nullptr, desc, desc.width, desc.height, bits, r, g, b);
  return kSurfaceOk;
}

int32_t DisplayDevice::PresentPrimary(int x, int y, int w, int h) {
  if (!primary_) return kSurfaceGeneric;
  if (primary_->IsLost()) return kSurfaceLost;
  // Cleared before the transfer, so a failed one does not stay due.
  presentDue_ = false;
  if (!presenter_.Present(primary_->pixels_.data(), primary_->pitch_, x, y, w, h)) return kSurfaceLost;
  return kSurfaceOk;
}

}  // namespace Platform

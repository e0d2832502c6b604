// The surface image's lifecycle and the choice of drawing path.
#include "framework/graphics/DDImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDInterface.h"

namespace Zuvi {

using Platform::DisplaySurface;
using Platform::SurfaceRect;

namespace {

// Without a display the image still gets an application to belong to, the global one.
ZuviAppBase* AppOf(DDInterface* display) { return display ? display->mApp : gZuviApp; }

// The colour key for a picture's transparent pixels: `key` (the first
// transparent pixel's colour) unless an opaque pixel has that colour too;
// then a colour of the `valueCount` no visible pixel has, the lowest free one
// of the first (or, with `lastFreeWord`, the last) 32-value word that has
// one.  `value` gives a pixel's colour as the surface stores it.
template <typename Value>
uint32_t ColorKeyFor(const uint32_t* bits, size_t count, uint32_t key, uint32_t valueCount, bool lastFreeWord,
                     Value value) {
  // Only fully opaque pixels are tested here, and the scan stops at the first match, so the table
  // of used values is built only when the cheap key fails.
  bool collides = false;
  for (size_t i = 0; i < count && !collides; ++i) collides = (bits[i] >> 24) == 255 && value(bits[i]) == key;
  if (!collides) return key;
  // One bit per possible colour: 65536 values need 2048 words, 2^24 values need 524288.
  std::vector<uint32_t> used(valueCount / 32, 0);
  // Pixels with alpha 0 are left out, since their colour will be replaced by the key and so does
  // not block a value.
  for (size_t i = 0; i < count; ++i)
    if (bits[i] >> 24) {
      uint32_t n = value(bits[i]);
      used[n >> 5] |= 1u << (n & 31);
    }
  // If colours 0 and 1 are used and 2 is free, the first-word search returns 2. With
  // `lastFreeWord` the loop runs on and each later word with a gap overwrites the key: if nothing
  // in word 2047 is used, the result is 2047 * 32 = 65504.
  for (size_t w = 0; w < used.size(); ++w)
    if (used[w] != 0xFFFFFFFFu) {
      int bit = 0;
      while (used[w] & (1u << bit)) ++bit;
      key = static_cast<uint32_t>(w * 32 + bit);
      if (!lastFreeWord) break;
    }
  return key;
}

}  // namespace

// The display keeps a list of its images, so construction and destruction must stay paired: the
// destructor takes the image off the same list.
DDImage::DDImage(DDInterface* display) : MemoryImage(AppOf(display)), mDDInterface(display) {
  if (mDDInterface) mDDInterface->AddDDImage(this);
}

DDImage::DDImage() : DDImage(gZuviApp ? gZuviApp->display : nullptr) {}

DDImage::~DDImage() {
  if (mSurface) mSurface->Release();
  mSurface = nullptr;
  if (mDDInterface) mDDInterface->RemoveDDImage(this);
}

// The draw surface belongs to the renderer while 3D is on: the frame is
// drawn into the render target and read back into it at the present.
bool DDImage::On3DScreen() const {
  // The test for a non-null surface matters: without it an image with no surface would match a
  // display whose draw surface is null too.
  return mDDInterface && mDDInterface->mIs3D && mSurface && mSurface == mDDInterface->mDrawSurface;
}

D3DInterface* DDImage::Renderer() const { return mDDInterface->mD3DInterface; }

bool DDImage::DisplayIs3D() const { return mDDInterface && mDDInterface->mIs3D; }

// The answer is only as fresh as the transparency flags, which this does not update itself.
bool DDImage::NotSurfaceDrawable() const { return mHasAlpha || mHasTrans || DisplayIs3D(); }

// ---------------------------------------------------------------------------
// Surface services
// ---------------------------------------------------------------------------

bool DDImage::LockSurface() {
  // A refused lock leaves the count alone, and UnlockSurface refuses under the same condition, so
  // the two stay balanced on the 3D screen.
  if (On3DScreen()) return false;
  if (mLockCount > 0) {
    ++mLockCount;
    return true;
  }
  mLockedSurfaceDesc = Platform::LockedSurface();
  // EnsureSurface locks and unlocks through these same methods while filling. It has set mSurface
  // by then, so the inner call does not come back here, and the count is 0 again on return.
  if (!mSurface) {
    EnsureSurface();
    if (!mSurface) return false;
  }
  if (mSurface->Lock(mLockedSurfaceDesc) < 0) return false;
  ++mLockCount;
  return true;
}

bool DDImage::UnlockSurface() {
  if (On3DScreen()) return false;
  // Only the unlock that brings the count to 0 reaches the surface; a surplus call finds 0 and
  // changes nothing.
  if (mLockCount > 0 && --mLockCount == 0 && mSurface) mSurface->Unlock();
  return true;
}

bool DDImage::EnsureSurface() {
  if (mSurface) return true;
  // There is no surface at this point, so the flags are really recomputed from the memory forms
  // before they decide anything below.
  UpdateTransparencyFlags();
  // One colour key can only say drawn or not drawn, so a picture with partial alpha stays in
  // memory and callers get false.
  if (mHasAlpha) return false;
  // Set before the creation is tried, so the wish survives a failure and DropBits or
  // ApplyStorageOptions will try again.
  mWantDDSurface = true;
  // The fill below copies from mBits alone, so palette indices have to be expanded first.
  if (InPaletteForm()) GetBits();
  if (!mDDInterface) return false;

  Platform::SurfaceDesc desc;
  desc.width = mWidth;
  desc.height = mHeight;
  desc.caps = mVideoMemory ? Platform::kCapsVideoMemory : Platform::kCapsSystemMemory;

  CriticalLockGuard guard(mDDInterface->mCritSect);
  if (mDDInterface->CreateSurface(desc, &mSurface) < 0) {
    mSurface = nullptr;
    return false;
  }
  if (!LockSurface()) {
    // An unfilled surface must never stand for the picture.
    mSurface->Release();
    mSurface = nullptr;
    return false;
  }

  if (mBits) {
    const DDInterface& d = *mDDInterface;
    const Platform::LockedSurface& locked = mLockedSurfaceDesc;
    // Each channel at its nearest step, as the 16-bit blitters pack (on
    // 8-bit channels the value itself).
    auto step = [](uint32_t v, int bits) { return (v * ((1u << bits) - 1) + 127) / 255; };
    // A 5-bit channel stores 200 as (200 * 31 + 127) / 255 = 24. GetBits widens that to 198, which
    // packs to 24 again, so repeated round trips do not drift.
    auto native = [&](uint32_t p) -> uint32_t {
      return ((step((p >> 16) & 0xFF, d.mRedBits) << d.mRedShift) & locked.redMask) |
             ((step((p >> 8) & 0xFF, d.mGreenBits) << d.mGreenShift) & locked.greenMask) |
             ((step(p & 0xFF, d.mBlueBits) << d.mBlueShift) & locked.blueMask);
    };
    size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
    bool keyed = mHasTrans;
    uint32_t key = 0;
    if (keyed) {
      size_t first = 0;
      while (first < count && (mBits[first] >> 24) == 255) ++first;
      if (first == count) {
        keyed = false;  // nothing is transparent after all
      } else if (locked.bitsPerPixel == 16) {
        // The search is done on packed 16-bit values because different 32-bit colours can fall on
        // the same stored one, and a key chosen before packing could then hide opaque pixels.
        key = ColorKeyFor(mBits, count, native(mBits[first]), 1u << 16, true,
                          [&](uint32_t p) { return native(p) & 0xFFFF; });
      } else {
        key = ColorKeyFor(mBits, count, mBits[first], 1u << 24, false, [](uint32_t p) { return p & 0xFFFFFF; });
      }
    }
    uint8_t* row = static_cast<uint8_t*>(locked.pixels);
    const uint32_t* src = mBits;
    // Surface rows advance by the pitch in bytes, which may exceed the row's pixels; the source
    // rows are packed at mWidth.
    for (int y = 0; y < mHeight; ++y, row += locked.pitch, src += mWidth) {
      if (locked.bitsPerPixel == 16) {
        uint16_t* out = reinterpret_cast<uint16_t*>(row);
        for (int x = 0; x < mWidth; ++x)
          out[x] = static_cast<uint16_t>(keyed && (src[x] >> 24) != 255 ? key : native(src[x]));
      } else {
        uint32_t* out = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < mWidth; ++x) out[x] = keyed && (src[x] >> 24) != 255 ? key : native(src[x]);
      }
    }
    // A picture with nothing transparent gets no key, so GetBits later reads all of its pixels
    // back as opaque.
    if (keyed) mSurface->SetColorKey(key);
  }
  UnlockSurface();
  return true;
}

DisplaySurface* DDImage::GetSurface() {
  if (!mSurface) EnsureSurface();
  return mSurface;
}

uint32_t* DDImage::GetBits() {
  if (mBits) return mBits;
  if (!mSurface) return MemoryImage::GetBits();
  // Null is a normal result here: for a hardware-only surface, for the 3D screen and for a lock
  // that failed.
  if (mHardwareOnly || !LockSurface()) return nullptr;

  const DDInterface& d = *mDDInterface;
  const Platform::LockedSurface& locked = mLockedSurfaceDesc;
  uint32_t* bits = AllocBits(mWidth, mHeight);
  // Pixels written as the colour key are the transparent ones: they come
  // back transparent, so a keyed picture keeps its transparency when it is
  // read back at a display change.
  uint32_t key = 0;
  bool keyed = mSurface->GetColorKey(key);
  // Each channel widened to 8 bits by repeating its top bits, so that the
  // nearest step of the widened value is the surface's own.
  auto wide = [](uint32_t v, int shift, int bits) -> uint32_t {
    // Five bits holding 24 become 24 << 3 | 24 >> 2 = 192 | 6 = 198, and 31 becomes 255, so full
    // intensity stays full. The max keeps the second shift from going negative for channels under
    // four bits.
    const uint32_t c = (v >> shift) & ((1u << bits) - 1);
    return bits >= 8 ? c & 0xFF : (c << (8 - bits) | c >> std::max(2 * bits - 8, 0)) & 0xFF;
  };
  auto argb = [&](uint32_t v) -> uint32_t {
    uint32_t r = wide(v, d.mRedShift, d.mRedBits) << 16;
    uint32_t g = wide(v, d.mGreenShift, d.mGreenBits) << 8;
    uint32_t b = wide(v, d.mBlueShift, d.mBlueBits);
    // A key pixel gets alpha 0 but keeps its colour bits.
    return ((keyed && v == key) ? 0u : 0xFF000000u) | r | g | b;
  };
  const uint8_t* row = static_cast<const uint8_t*>(locked.pixels);
  uint32_t* out = bits;
  for (int y = 0; y < mHeight; ++y, row += locked.pitch, out += mWidth) {
    if (locked.bitsPerPixel == 16) {
      const uint16_t* in = reinterpret_cast<const uint16_t*>(row);
      for (int x = 0; x < mWidth; ++x) out[x] = argb(in[x]);
    } else {
      const uint32_t* in = reinterpret_cast<const uint32_t*>(row);
      for (int x = 0; x < mWidth; ++x) out[x] = argb(in[x]);
    }
  }
  // Assigned directly, without OnPixelsChanged: the pixels only mirror the surface, and that call
  // would release the surface while it is still locked.
  mBits = bits;
  UnlockSurface();
  return mBits;
}

void DDImage::ReleaseSurface() {
  if (!mSurface) return;
  // The surface may hold the only copy of the picture, so it is read back first unless a palette
  // form, the bits or mD3DData already exists.
  if (!InPaletteForm() && !mBits && !mD3DData) GetBits();
  mSurface->Release();
  mSurface = nullptr;
  // Locks still counted belonged to the released surface; a leftover count would make the next
  // LockSurface succeed without locking the new one.
  mLockCount = 0;
}

// Call this only when the surface holds the current picture, because nothing is saved first.
void DDImage::DropMemoryCopies() {
  FreeBits(mBits);
  mBits = nullptr;
  FreeNative();
  FreeRunTables();
  FreePalette();
}

void DDImage::SetSurface(DisplaySurface* surface) {
  mAttached = true;
  // The new reference is taken before the old one is dropped, so passing the surface already held
  // cannot destroy it in between.
  if (surface) surface->AddRef();
  if (mSurface) mSurface->Release();
  mSurface = surface;
  mWidth = surface ? surface->Width() : 0;
  mHeight = surface ? surface->Height() : 0;
  mHardwareOnly = false;
}

void DDImage::SetVideoMemory(bool videoMemory) {
  if (videoMemory == mVideoMemory) return;
  mVideoMemory = videoMemory;
  // The pixels are fetched first because ReleaseSurface skips the read-back when mD3DData exists.
  // The next EnsureSurface then builds the surface in the newly chosen kind of memory.
  GetBits();
  ReleaseSurface();
}

// The key is set while a surface is being filled, so this has an effect only when there is no
// surface yet.
void DDImage::ApplyColorKey() { EnsureSurface(); }

// ---------------------------------------------------------------------------
// Storage
// ---------------------------------------------------------------------------

void DDImage::Create(int width, int height) {
  FreeBits(mBits);
  mBits = nullptr;
  // Palette indices of the old size must not outlive it.
  FreePalette();
  // Negative sizes become 0. No pixels are allocated here.
  mWidth = std::max(width, 0);
  mHeight = std::max(height, 0);
  OnPixelsChanged();
}

void DDImage::OnPixelsChanged() {
  MemoryImage::OnPixelsChanged();
  // Unlike ReleaseSurface this reads nothing back: the memory form has just changed and the
  // surface holds the outdated picture.
  if (mSurface && !mAttached) {
    mSurface->Release();
    mSurface = nullptr;
    mLockCount = 0;
  }
}

void DDImage::UpdateTransparencyFlags() {
  // While a surface exists the bits may already be freed, so the flags keep their last values
  // instead of being worked out from nothing.
  if (TransparencyFollowsBits()) MemoryImage::UpdateTransparencyFlags();
}

void DDImage::DropBits() {
  if (mAttached) return;
  mPurgeBits = true;
  // This must come before any bits are freed, as the flags can no longer be derived afterwards.
  UpdateTransparencyFlags();
  if (DisplayIs3D()) {
    if (mSurface) {
      // Fetched explicitly because ReleaseSurface would not read back a picture that has mD3DData.
      GetBits();
      ReleaseSurface();
    }
    MemoryImage::DropBits();
    return;
  }
  // In 2D the surface can take over as the sole copy, but only once it exists. If it cannot be
  // made, as for a picture with alpha, the base class decides what to keep.
  if (mWantDDSurface && EnsureSurface()) {
    FreeBits(mBits);
    mBits = nullptr;
    FreePalette();
    return;
  }
  MemoryImage::DropBits();
}

void DDImage::FreeNativeCaches() {
  if (mAttached) return;
  MemoryImage::FreeNativeCaches();
  // Runs after the base class has freed its caches, so the read-back inside sees which memory
  // forms are left.
  ReleaseSurface();
}

void DDImage::FreeDerivedData() {
  if (mAttached) return;
  MemoryImage::FreeDerivedData();
  ReleaseSurface();
}

void DDImage::ApplyStorageOptions() {
  // The order counts: a successful conversion releases the surface, so the surface is made last.
  // If DropBits has already made it, EnsureSurface returns at once.
  if (mWantPal) ConvertToPalette();
  if (mPurgeBits) DropBits();
  if (mWantDDSurface) EnsureSurface();
}

bool DDImage::ConvertToPalette() {
  bool converted = MemoryImage::ConvertToPalette();
  // A failed conversion leaves the surface alone, since it may be the picture's only copy.
  if (converted) ReleaseSurface();
  return converted;
}

// ---------------------------------------------------------------------------
// Drawing paths
// ---------------------------------------------------------------------------

bool DDImage::FillPolygon(const Point* vertices, int count, const Rect& clip, const Color& color, int drawMode,
                          int tx, int ty) {
  // Polygons are drawn only by the 3D renderer.
  if (!On3DScreen()) return false;
  // True tells the caller the polygon is done; the false above means nothing was drawn.
  Renderer()->FillPolygon(vertices, count, &clip, color, drawMode, tx, ty);
  return true;
}

void DDImage::FillRect(const Rect& rect, const Color& color, int drawMode) {
  if (On3DScreen()) {
    Renderer()->FillRect(rect, color, drawMode);
    return;
  }
  // Refreshed before the path is chosen, because a picture that has gained transparency must not
  // be drawn through its surface.
  UpdateTransparencyFlags();
  if (NotSurfaceDrawable()) {
    MemoryImage::FillRect(rect, color, drawMode);
    return;
  }
  if (drawMode == DRAWMODE_NORMAL)
    FillRectOnSurface(rect, color);
  else if (drawMode == DRAWMODE_ADDITIVE)
    FillRectOnSurfaceAdditive(rect, color);
  // The surface is now newer than the memory forms, and GetBits would return old pixels if they
  // stayed.
  DropMemoryCopies();
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (On3DScreen()) {
    Renderer()->DrawLine(x1, y1, x2, y2, color, drawMode);
    return;
  }
  if (NotSurfaceDrawable()) {
    MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
    return;
  }
  if (FillStraightLine(x1, y1, x2, y2, color, drawMode)) return;
  UpdateTransparencyFlags();
  if (drawMode == DRAWMODE_NORMAL)
    DrawLineOnSurface(x1, y1, x2, y2, color);
  else if (drawMode == DRAWMODE_ADDITIVE)
    DrawLineOnSurfaceAdditive(x1, y1, x2, y2, color);
  DropMemoryCopies();
}

void DDImage::Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  UpdateTransparencyFlags();
  if (On3DScreen()) {
    // The render target is not a surface the CPU can blit into, so even an
    // opaque, untinted surface picture is drawn from its textures.
    if (MemoryImage* source = src ? src->AsMemoryImage() : nullptr)
      Renderer()->Blit(source, static_cast<float>(x), static_cast<float>(y), srcRect, color, drawMode, false);
    return;
  }
  // The cursor area images keep to the surface path even in 3D mode, provided they have no alpha
  // or transparency.
  bool isCursorArea =
      mDDInterface && (this == mDDInterface->mOldCursorAreaImage || this == mDDInterface->mNewCursorAreaImage);
  if (mHasAlpha || mHasTrans || (DisplayIs3D() && !isCursorArea)) {
    MemoryImage* source = src ? src->AsMemoryImage() : nullptr;
    if (!source) return;
    if (drawMode == DRAWMODE_NORMAL)
      BlitNormal(source, x, y, srcRect, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
      BlitAdditive(source, x, y, srcRect, color);
    return;
  }
  if (drawMode == DRAWMODE_NORMAL)
    BlitOnSurface(src, x, y, srcRect, color);
  else if (drawMode == DRAWMODE_ADDITIVE)
    BlitOnSurfaceAdditive(src, x, y, srcRect, color);
  DropMemoryCopies();
}

void DDImage::BlitAtFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                          int drawMode) {
  if (On3DScreen()) {
    MemoryImage* source = src ? src->AsMemoryImage() : nullptr;
    if (!source) return;
    RectD dest(x, y, srcRect.mWidth, srcRect.mHeight);
    // With a clip 100 wide, a 20-wide picture at x = 90 shows only 10 columns and goes to the
    // clipping BlitF. At x = 50 it fits and takes the plain Blit, and at x = 120 nothing is drawn.
    RectD shown = dest.Intersection(RectD(clip.mX, clip.mY, clip.mWidth, clip.mHeight));
    if (shown.mX == dest.mX && shown.mY == dest.mY && shown.mWidth == dest.mWidth && shown.mHeight == dest.mHeight)
      Renderer()->Blit(source, x, y, srcRect, color, drawMode, true);
    else if (shown.mWidth > 0 && shown.mHeight > 0)
      Renderer()->BlitF(source, x, y, srcRect, clip, color, drawMode);
    return;
  }
  // Off the 3D screen a fractional position is handled as a rotation by angle 0, which reuses that
  // path's clipping and choice of blitter.
  BlitRotated(src, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void DDImage::BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                          int drawMode, double angle, float centerX, float centerY) {
  // Tested before the 3D path, so a hardware-only image ignores rotated draws in either mode.
  if (mHardwareOnly) return;
  UpdateTransparencyFlags();
  if (On3DScreen()) {
    if (MemoryImage* source = src ? src->AsMemoryImage() : nullptr)
      Renderer()->BlitRotated(source, x, y, clip, color, drawMode, angle, centerX, centerY, srcRect);
    return;
  }
  if (NotSurfaceDrawable()) {
    MemoryImage::BlitRotated(src, x, y, srcRect, clip, color, drawMode, angle, centerX, centerY);
    return;
  }
  MemoryImage* source = src ? src->AsMemoryImage() : nullptr;
  if (!source) return;
  RotateOnSurface(source, x, y, srcRect, clip, color, drawMode, angle, centerX, centerY);
}

void DDImage::BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  UpdateTransparencyFlags();
  if (On3DScreen()) {
    if (MemoryImage* source = src ? src->AsMemoryImage() : nullptr)
      Renderer()->BlitMirrored(source, static_cast<float>(x), static_cast<float>(y), srcRect, color, drawMode, false);
    return;
  }
  if (drawMode == DRAWMODE_NORMAL)
    BlitMirroredOnSurface(src, x, y, srcRect, color);
  else if (drawMode == DRAWMODE_ADDITIVE)
    BlitMirroredOnSurfaceAdditive(src, x, y, srcRect, color);
  DropMemoryCopies();
}

}  // namespace Zuvi

#include "framework/graphics/SysFont.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "platform/DisplayDevice.h"
#include "platform/SystemFonts.h"

namespace Zuvi {

namespace {

// a x b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
  long long p = static_cast<long long>(a) * b;
  long long half = c / 2;
  return static_cast<int>((p >= 0 ? p + half : p - half) / c);
}

// One colour channel of a surface pixel format: where its bits lie.
struct Channel {
  int shift = 0;
  int bits = 0;
  explicit Channel(uint32_t mask) : shift(mask ? std::countr_zero(mask) : 0), bits(std::popcount(mask)) {}
  int Get(uint32_t v) const {
    if (bits == 0) return 0;
    int c = static_cast<int>((v >> shift) & ((1u << bits) - 1));
    return bits >= 8 ? c >> (bits - 8) : (c << (8 - bits)) | (c >> (2 * bits - 8 > 0 ? 2 * bits - 8 : 0));
  }
  // Narrower channels (16-bit surfaces) take the nearest step.
  uint32_t Put(int c) const {
    if (bits == 0) return 0;
    if (bits < 8) return (static_cast<uint32_t>(c * ((1 << bits) - 1) + 127) / 255) << shift;
    return (static_cast<uint32_t>(c) >> (8 - std::min(bits, 8))) << shift;
  }
  // The coverage a (out of 255) of colour over under: on narrower channels
  // rounded to the nearest, as the 16-bit blitters blend.
  int Mix(int under, int over, int a) const {
    if (bits < 8) return (under * (255 - a) + over * a + 127) / 255;
    return under + (over - under) * a / 255;
  }
};

// Blends the text's coverage in the colour into locked surface pixels,
// inside the clip.
void BlendText(Platform::SystemFont& font, const Platform::LockedSurface& surface, int left, int top,
               const std::string& text, const Color& color, const Rect& clip) {
  const Channel red(surface.redMask), green(surface.greenMask), blue(surface.blueMask);
  const uint32_t keep = ~(surface.redMask | surface.greenMask | surface.blueMask);
  const int bytes = surface.bitsPerPixel / 8;
  if (bytes != 2 && bytes != 4) return;
  auto* base = static_cast<uint8_t*>(surface.pixels);
  font.RenderText(text, [&](int x, int y, uint8_t a) {
    int px = left + x, py = top + y;
    if (px < clip.mX || py < clip.mY || px >= clip.mX + clip.mWidth || py >= clip.mY + clip.mHeight) return;
    uint8_t* p = base + static_cast<ptrdiff_t>(py) * surface.pitch + static_cast<ptrdiff_t>(px) * bytes;
    uint32_t v = bytes == 2 ? *reinterpret_cast<uint16_t*>(p) : *reinterpret_cast<uint32_t*>(p);
    uint32_t out = (v & keep) | red.Put(red.Mix(red.Get(v), color.mRed, a)) |
                   green.Put(green.Mix(green.Get(v), color.mGreen, a)) | blue.Put(blue.Mix(blue.Get(v), color.mBlue, a));
    if (bytes == 2)
      *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(out);
    else
      *reinterpret_cast<uint32_t*>(p) = out;
  });
}

}  // namespace

SysFont::SysFont(ZuviAppBase* app, const std::string& faceName, int pointSize, int /*charSet*/, bool bold,
                 bool italic, bool underline)
    : mApp(app) {
  Platform::SystemFontDesc desc;
  desc.family = faceName;
  desc.pixelSize = MulDiv(pointSize, Platform::kLogicalPixelsPerInch, 72);
  desc.bold = bold;
  desc.italic = italic;
  desc.underline = underline;
  mHFont = Platform::SystemFont::Open(desc);
  if (mHFont) {
    mAscent = mHFont->Ascent();
    mHeight = mHFont->Height();
  }
}

SysFont::SysFont(const SysFont& other) : Font(), mApp(other.mApp) {
  if (other.mHFont) mHFont = other.mHFont->Clone();
  mHeight = other.mHeight;
  mAscent = other.mAscent;
}

SysFont::~SysFont() = default;

Font* SysFont::Duplicate() { return new SysFont(*this); }

// Measured as the text's rectangle: a line feed starts a new line, and the
// widest line gives the width.
int SysFont::StringWidth(const std::string& text) {
  if (!mHFont) return 0;
  int widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
    widest = std::max(widest, mHFont->TextWidth(text.substr(start, stop - start)));
    start = end + 1;
  }
  return widest;
}

void SysFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                         const Rect& clip) {
  auto* image = dynamic_cast<DDImage*>(g->mDestImage);
  if (image == nullptr || !mHFont) return;  // no text into memory images
  if (!image->EnsureSurface()) return;
  Platform::DisplaySurface* surface = image->GetSurface();
  if (surface == nullptr) return;

  // The text goes to the surface's own pixels: a lock the image holds is set
  // aside for the output and taken again afterwards.
  bool wasLocked = image->mLockCount > 0;
  if (wasLocked) surface->Unlock();
  Platform::LockedSurface pixels;
  if (surface->Lock(pixels) >= 0) {
    Rect area = clip.Intersection(Rect(0, 0, pixels.width, pixels.height));
    int left = static_cast<int>(static_cast<float>(x) + g->mTransX);
    int top = static_cast<int>(static_cast<float>(y - mAscent + 1) + g->mTransY);
    BlendText(*mHFont, pixels, left, top, text, Color::Opaque(color), area);
    surface->Unlock();
  }
  if (wasLocked) surface->Lock(image->mLockedSurfaceDesc);
  image->DropMemoryCopies();
}

}  // namespace Zuvi

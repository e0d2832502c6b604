#include "framework/graphics/SysFont.h"

#include "framework/graphics/Graphics.h"
#include "platform/SystemFonts.h"

namespace Zuvi {

namespace {

// a x b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
  long long p = static_cast<long long>(a) * b;
  long long half = c / 2;
  return static_cast<int>((p >= 0 ? p + half : p - half) / c);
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

int SysFont::StringWidth(const std::string& text) { return mHFont ? mHFont->TextWidth(text) : 0; }

void SysFont::DrawString(Graphics*, int, int, const std::string&, const Color&, const Rect&) {}

}  // namespace Zuvi

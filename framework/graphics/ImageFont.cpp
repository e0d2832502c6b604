/*
 * Picks the layers of a font's data that suit its current settings, scales their glyphs where
 * needed, and measures and draws text with them. PrepareLayers does the picking and scaling and
 * gathers the metrics; the setters clear mPrepared, and EnsurePrepared rebuilds before a measure
 * or a draw. DrawStringEx runs in two passes: it places and queues the glyphs in buckets by order,
 * then draws the used buckets from lowest to highest. All active layers share one pen, which moves
 * by the widest of them.
 */
#include "framework/graphics/ImageFont.h"

#include <algorithm>
#include <limits>

#include "framework/app/CriticalLock.h"
#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

namespace Zuvi {

namespace {

// One queued character draw.
struct RenderCommand {
  // May be null for a layer without a picture; the command is then skipped when drawing, though
  // its character has moved the pen.
  Image* mImage = nullptr;
  int mDest[2] = {0, 0};
  Rect mSrc;
  int mMode = -1;  // -1: keep the Graphics' mode
  int mColor[4] = {0, 0, 0, 255};
  // Next command of the same bucket. Appending at the tail keeps commands of equal order in the
  // sequence they were queued, so later characters lie over earlier ones.
  RenderCommand* mNext = nullptr;
};

// The shared pool and its order buckets (head and tail of a chain each);
// used only under the bitmap-font lock, and reused by every draw so that
// drawing text allocates nothing.
RenderCommand gRenderCommandPool[ImageFont::kPoolSize];
RenderCommand* gRenderHead[ImageFont::kNumBuckets];
RenderCommand* gRenderTail[ImageFont::kNumBuckets];
// The buckets a draw has used so far, lowest and highest: only those are
// walked and emptied again.
int gUsedLow = 0, gUsedHigh = ImageFont::kNumBuckets - 1;

// What a draw works out once a layer rather than once a character: the
// layer's scale and the colour its commands draw in.
struct LayerDraw {
  const ActiveFontLayer* mActive;
  const FontLayer* mLayer;
  double mScale;
  int mColor[4];
};
// Reused by every draw, under the bitmap-font lock.
std::vector<LayerDraw> gLayerDraws;

// Scaled layer images larger than this are not built: a descriptor asking
// for a point size far above its layers' would otherwise exhaust memory.
constexpr double kMaxScaledSide = 16384.0;
constexpr double kMaxScaledPixels = 16.0 * 1024 * 1024;

// Positions and widths from outside data may be anything: sums saturate
// instead of overflowing.
int Saturate(long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// trunc(k x v) kept inside the int range.
int Scaled(double k, double v) {
  double r = k * v;
  // Written as a negated test so that NaN, which fails the comparison, ends here too instead of
  // reaching the cast, which is undefined for it. 1.5 x 7 gives 10 and 1.5 x -7 gives -10.
  if (!(r > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

// Works in whole numbers: mult 128, given 200 and add 10 give 25600 / 255 = 100, plus 10, so 110.
// Sums above 255 become 255.
int ColorComponent(int mult, int given, int add) {
  int v = mult * given / 255 + add;
  return v > 254 ? 255 : v;
}

}  // namespace

ImageFont::ImageFont(ZuviAppBase* app, const std::string& descriptorPath) : mFontData(new FontData()) {
  mFontData->mRefCount = 1;
  mFontData->Load(app, descriptorPath);
  FinishConstruction();
}

ImageFont::ImageFont(ZuviAppBase* app, const std::string& descriptorText, const std::string& name)
    : mFontData(new FontData()) {
  mFontData->mRefCount = 1;
  mFontData->LoadFromText(app, descriptorText, name);
  FinishConstruction();
}

ImageFont::ImageFont(Image* image, const std::string& widthsPath) : mFontData(new FontData()) {
  mFontData->mRefCount = 1;
  mFontData->LoadLegacy(image, widthsPath);
  FinishConstruction();
}

ImageFont::ImageFont(Image* image, const std::string& widthsText, const std::string& name)
    : mFontData(new FontData()) {
  mFontData->mRefCount = 1;
  mFontData->LoadLegacyFromText(image, widthsText, name);
  FinishConstruction();
}

// Takes the default point size before PrepareLayers, which tests the layers' size ranges against
// it. If the data was not initialized, PrepareLayers returns at once and the font has no active
// layers, so its character widths are 0.
void ImageFont::FinishConstruction() {
  mPointSize = mFontData->mDefaultPointSize;
  PrepareLayers();
  mPrepared = true;
}

// Shares the font data and copies the settings. Active layers are copied only when they are
// current; otherwise the copy stays unprepared and builds its own at the next measure or draw.
ImageFont::ImageFont(const ImageFont& other)
    : Font(other),
      mFontData(other.mFontData),
      mPointSize(other.mPointSize),
      mTagVector(other.mTagVector),
      mPrepared(other.mPrepared),
      mScale(other.mScale) {
  ++mFontData->mRefCount;
  if (mPrepared)
    for (const ActiveFontLayer& active : other.mActiveLayerList) mActiveLayerList.push_back(active);
}

ImageFont::~ImageFont() {
  // Cleared here rather than by the member's own destruction, which would come after the body,
  // when the font layers these entries point at may already be deleted.
  mActiveLayerList.clear();
  mTagVector.clear();
  if (--mFontData->mRefCount == 0) delete mFontData;
}

Font* ImageFont::Duplicate() { return new ImageFont(*this); }

// A layer without a point size follows the font's scale alone. A layer made for size 20 in a font
// of size 30 at scale 0.5 gets 0.5 x 30 / 20 = 0.75. PrepareLayers sizes the glyphs by the same
// formula, and the two must stay in step.
double ImageFont::LayerScale(const FontLayer* layer) const {
  if (layer->mPointSize != 0) return mScale * mPointSize / layer->mPointSize;
  return mScale;
}

void ImageFont::PrepareLayers() {
  if (!mFontData->mInitialized) return;
  mActiveLayerList.clear();
  mAscent = 0;
  mAscentPadding = 0;
  mHeight = 0;
  mLineSpacingOffset = 0;

  bool first = true;
  for (FontLayer& layer : mFontData->mFontLayerList) {
    // Both ends of the size range are included, and a maximum of -1 means no upper end.
    if (mPointSize < layer.mMinPointSize) continue;
    if (layer.mMaxPointSize != -1 && layer.mMaxPointSize < mPointSize) continue;
    bool usable = true;
    // A layer needs all its required tags among the font's tags and none of the font's tags among
    // its excluded ones. The match is case-sensitive and the font's tags are upper-cased, so the
    // layer's must be too.
    for (const std::string& tag : layer.mRequiredTags)
      if (std::find(mTagVector.begin(), mTagVector.end(), tag) == mTagVector.end()) usable = false;
    for (const std::string& tag : mTagVector)
      if (std::find(layer.mExcludedTags.begin(), layer.mExcludedTags.end(), tag) != layer.mExcludedTags.end())
        usable = false;
    if (!usable) continue;

    mActiveLayerList.emplace_back();
    ActiveFontLayer& active = mActiveLayerList.back();
    active.mBaseFontLayer = &layer;

    double k = 1.0;
    if (mScale != 1.0 || (layer.mPointSize != 0 && layer.mPointSize != mPointSize)) {
      double m = layer.mPointSize != 0 ? mPointSize * mScale : mScale;
      double d = layer.mPointSize != 0 ? layer.mPointSize : 1.0;
      k = m / d;
      double width = 0.0, height = 0.0;
      for (int c = 0; c < 256; ++c) {
        const Rect& r = layer.mCharData[c].mImageRect;
        width += std::max(0.0, m * r.mWidth / d);
        height = std::max(height, m * r.mHeight / d);
      }
      // Lays the glyphs out in one row. Source widths 7 and 5 at a factor of 1.5 become 10 and 7,
      // so the first three rectangles start at 0, 10 and 17. They are filled in even when the
      // strip is too large to build, and DrawStringEx reports its rectangles from them.
      int x = 0, maxHeight = 0;
      for (int c = 0; c < 256; ++c) {
        const Rect& r = layer.mCharData[c].mImageRect;
        int w = Scaled(m / d, r.mWidth);
        int h = Scaled(m / d, r.mHeight);
        active.mScaledCharImageRects[c] = Rect(x, 0, w, h);
        x = Saturate(static_cast<long long>(x) + w);
        maxHeight = std::max(maxHeight, h);
      }
      if (width <= kMaxScaledSide && height <= kMaxScaledSide && width * height <= kMaxScaledPixels) {
        // A strip-image font has no application of its own: its scaled
        // image registers with the process's application.
        ZuviAppBase* app = mFontData->mApp ? mFontData->mApp : gZuviApp;
        auto* image = new MemoryImage(app);
        image->Create(x, maxHeight);
        if (layer.mImage) {
          Graphics g(image);
          for (int c = 0; c < 256; ++c) {
            const Rect& dest = active.mScaledCharImageRects[c];
            if (dest.mWidth > 0 && dest.mHeight > 0) g.DrawImage(layer.mImage, dest, layer.mCharData[c].mImageRect);
          }
        }
        image->ConvertToPalette();
        active.mScaledImage = image;
        active.mOwnsImage = true;
      }
    } else {
      active.mScaledImage = layer.mImage;
      // The picture belongs to the shared font data, so the active layer must not free it.
      active.mOwnsImage = false;
      for (int c = 0; c < 256; ++c) active.mScaledCharImageRects[c] = layer.mCharData[c].mImageRect;
    }

    mAscent = std::max(mAscent, Scaled(k, layer.mAscent));
    int layerHeight = layer.mHeight != 0 ? layer.mHeight : layer.mDefaultHeight;
    mHeight = std::max(mHeight, Scaled(k, layerHeight));
    int padding = Scaled(k, layer.mAscentPadding);
    // The first layer sets these two outright: a minimum starting at 0 could not rise to a
    // positive padding, and a maximum starting at 0 could not fall to a negative offset.
    if (first) {
      mAscentPadding = padding;
      mLineSpacingOffset = layer.mLineSpacingOffset;
    } else {
      mAscentPadding = std::min(mAscentPadding, padding);
      mLineSpacingOffset = std::max(mLineSpacingOffset, layer.mLineSpacingOffset);
    }
    first = false;
  }
}

int ImageFont::GetAscent() {
  EnsurePrepared();
  return Font::GetAscent();
}

int ImageFont::GetAscentPadding() {
  EnsurePrepared();
  return Font::GetAscentPadding();
}

int ImageFont::GetDescent() {
  EnsurePrepared();
  return Font::GetDescent();
}

int ImageFont::GetHeight() {
  EnsurePrepared();
  return Font::GetHeight();
}

int ImageFont::GetLineSpacingOffset() {
  EnsurePrepared();
  return Font::GetLineSpacingOffset();
}

int ImageFont::GetLineSpacing() {
  EnsurePrepared();
  return Font::GetLineSpacing();
}

// Sets the flag even when PrepareLayers gave up on uninitialized data, so that case costs one
// attempt and not one a call.
void ImageFont::EnsurePrepared() {
  if (!mPrepared) {
    PrepareLayers();
    mPrepared = true;
  }
}

// The width a character adds after the given previous one, 0 meaning none. Kerning comes from the
// previous character's table, indexed by this one: at scale 1, width 9, kerning -2 and spacing 1
// give 8. The widest active layer decides, and without layers the result is 0.
int ImageFont::CharWidthKerned(char c, char previous) {
  EnsurePrepared();
  uint8_t mapped = mFontData->mCharMap[static_cast<uint8_t>(c)];
  uint8_t before = previous ? mFontData->mCharMap[static_cast<uint8_t>(previous)] : 0;
  int best = 0;
  bool any = false;
  for (const ActiveFontLayer& active : mActiveLayerList) {
    const FontLayer* layer = active.mBaseFontLayer;
    double k = LayerScale(layer);
    long long w = Scaled(k, layer->mCharData[mapped].mWidth);
    if (previous)
      w += Scaled(k, static_cast<double>(layer->mCharData[before].mKerningOffsets[mapped]) + layer->mSpacing);
    best = any ? std::max(best, Saturate(w)) : Saturate(w);
    any = true;
  }
  return best;
}

int ImageFont::CharWidth(char c) { return CharWidthKerned(c, 0); }

// Counts a pair's kerning with its second character, where DrawStringEx adds it with the first.
int ImageFont::StringWidth(const std::string& text) {
  long long width = 0;
  char previous = 0;
  for (char c : text) {
    width += CharWidthKerned(c, previous);
    previous = c;
  }
  return Saturate(width);
}

void ImageFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                           const Rect& clip) {
  DrawStringEx(g, x, y, text, color, clip, nullptr, nullptr);
}

// Holds the lock through both passes, since the pool, the buckets and gLayerDraws are shared by
// all fonts. The rectangles are listed in text order, not in drawing order. Uninitialized data
// gives an empty list and a width of 0.
void ImageFont::DrawStringEx(Graphics* g, int x, int y, const std::string& text, const Color& color,
                             const Rect& /*clip: the Graphics clips*/, std::list<Rect>* rects, int* width) {
  CriticalLockGuard lock(ImageFontLock());
  for (int i = gUsedLow; i <= gUsedHigh; ++i) gRenderHead[i] = gRenderTail[i] = nullptr;
  // An empty range, low above high: the first queued command sets both ends, and a string that
  // queues nothing leaves the drawing loop with nothing to do.
  gUsedLow = kNumBuckets;
  gUsedHigh = -1;
  int nextFree = 0;
  if (rects) rects->clear();

  if (!mFontData->mInitialized) {
    if (width) *width = 0;
    return;
  }
  EnsurePrepared();
  bool wasTinting = g->GetTintImages();
  g->SetTintImages(true);

  gLayerDraws.clear();
  for (const ActiveFontLayer& active : mActiveLayerList) {
    const FontLayer* layer = active.mBaseFontLayer;
    gLayerDraws.push_back({&active, layer, LayerScale(layer),
                           {ColorComponent(layer->mColorMult.mRed, color.mRed, layer->mColorAdd.mRed),
                            ColorComponent(layer->mColorMult.mGreen, color.mGreen, layer->mColorAdd.mGreen),
                            ColorComponent(layer->mColorMult.mBlue, color.mBlue, layer->mColorAdd.mBlue),
                            ColorComponent(layer->mColorMult.mAlpha, color.mAlpha, layer->mColorAdd.mAlpha)}});
  }

  int pen = x;
  bool poolFull = false;
  const uint8_t* charMap = mFontData->mCharMap;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = charMap[static_cast<uint8_t>(text[i])];
    uint8_t n = i + 1 < text.size() ? charMap[static_cast<uint8_t>(text[i + 1])] : 0;
    // Starts at pen, so a negative kerning larger than the advance leaves the pen in place instead
    // of moving it left.
    int nextPen = pen;
    for (const LayerDraw& draw : gLayerDraws) {
      const ActiveFontLayer& active = *draw.mActive;
      const FontLayer* layer = draw.mLayer;
      const FontCharData& data = layer->mCharData[c];
      const double k = draw.mScale;
      int drawX, drawY, advance, kern;
      if (k != 1.0) {
        // Offsets are summed before scaling so that truncation happens once: offsets 1 and 1 at a
        // factor of 0.5 move the glyph by 1, while scaling them one by one would give 0.
        drawX = Saturate(Scaled(k, static_cast<double>(layer->mOffsetX) + data.mOffsetX) + pen);
        // The height above the baseline is scaled and taken from y: ascent 20, offset 4 and factor
        // 0.5 put a glyph for y = 100 at 92.
        drawY = Saturate(y - static_cast<long long>(
                                 Scaled(k, static_cast<double>(layer->mAscent) - data.mOffsetY - layer->mOffsetY)));
        advance = Scaled(k, data.mWidth);
        kern = n != 0 ? Scaled(k, static_cast<double>(data.mKerningOffsets[n]) + layer->mSpacing) : 0;
      } else {
        drawX = Saturate(static_cast<long long>(layer->mOffsetX) + data.mOffsetX + pen);
        drawY = Saturate(static_cast<long long>(y) + data.mOffsetY + layer->mOffsetY - layer->mAscent);
        advance = data.mWidth;
        kern = n != 0 ? Saturate(static_cast<long long>(data.mKerningOffsets[n]) + layer->mSpacing) : 0;
      }

      // Once the pool is used up, further glyphs are neither queued nor listed, but the pen still
      // advances, so the width covers the whole text. Two layers fill it after 2048 characters.
      if (nextFree >= kPoolSize) poolFull = true;
      if (!poolFull) {
        RenderCommand& cmd = gRenderCommandPool[nextFree++];
        int order = layer->mBaseOrder + data.mOrder;
        // Orders -128 to 127 get a bucket each; those beyond share the end buckets. Order 0 goes
        // to 128 and order -200 to 0.
        int bucket = std::clamp(order + 128, 0, kNumBuckets - 1);
        cmd.mImage = active.mScaledImage;
        cmd.mDest[0] = drawX;
        cmd.mDest[1] = drawY;
        cmd.mSrc = active.mScaledCharImageRects[c];
        cmd.mMode = layer->mDrawMode;
        for (int ch = 0; ch < 4; ++ch) cmd.mColor[ch] = draw.mColor[ch];
        cmd.mNext = nullptr;
        gUsedLow = std::min(gUsedLow, bucket);
        gUsedHigh = std::max(gUsedHigh, bucket);
        if (gRenderTail[bucket])
          gRenderTail[bucket]->mNext = &cmd;
        else
          gRenderHead[bucket] = &cmd;
        gRenderTail[bucket] = &cmd;
        if (rects) rects->push_back(Rect(drawX, drawY, cmd.mSrc.mWidth, cmd.mSrc.mHeight));
      }
      nextPen = std::max(nextPen, Saturate(static_cast<long long>(pen) + advance + kern));
    }
    pen = nextPen;
  }
  if (width) *width = Saturate(static_cast<long long>(pen) - x);

  Color oldColor = g->GetColor();
  int oldMode = g->GetDrawMode();
  for (int b = gUsedLow; b <= gUsedHigh; ++b) {
    for (RenderCommand* cmd = gRenderHead[b]; cmd; cmd = cmd->mNext) {
      if (cmd->mMode != -1) g->SetDrawMode(cmd->mMode);
      g->SetColor(Color(cmd->mColor[0], cmd->mColor[1], cmd->mColor[2], cmd->mColor[3]));
      if (cmd->mImage) g->DrawImage(cmd->mImage, cmd->mDest[0], cmd->mDest[1], cmd->mSrc);
      // Put back after each command, because one with mode -1 sets no mode and must draw in the
      // caller's.
      g->SetDrawMode(oldMode);
    }
  }
  g->SetColor(oldColor);
  g->SetTintImages(wasTinting);
}

void ImageFont::SetPointSize(int pointSize) {
  mPointSize = pointSize;
  mPrepared = false;
}

int ImageFont::GetPointSize() { return mPointSize; }

void ImageFont::SetScale(double scale) {
  mScale = scale;
  mPrepared = false;
}

int ImageFont::GetDefaultPointSize() { return mFontData->mDefaultPointSize; }

// Tags are kept in upper case and added once at most, which lets RemoveTag erase a single entry. A
// tag already present leaves the prepared layers as they are.
bool ImageFont::AddTag(const std::string& tag) {
  if (HasTag(tag)) return false;
  mTagVector.push_back(ToUpperCase(tag));
  mPrepared = false;
  return true;
}

bool ImageFont::RemoveTag(const std::string& tag) {
  auto it = std::find(mTagVector.begin(), mTagVector.end(), ToUpperCase(tag));
  if (it == mTagVector.end()) return false;
  mTagVector.erase(it);
  mPrepared = false;
  return true;
}

bool ImageFont::HasTag(const std::string& tag) {
  return std::find(mTagVector.begin(), mTagVector.end(), ToUpperCase(tag)) != mTagVector.end();
}

std::string ImageFont::GetDefine(const std::string& name) {
  DataElement* element = mFontData->FindDefine(name);
  return element ? mFontData->FormatElement(element) : std::string();
}

}  // namespace Zuvi

/*
 * Supplies the basic behaviour of an image that has a size, a cell grid and optional animation
 * data but no pixels. Its fills and blits do nothing, while outlines and spans are broken down
 * into FillRect calls. Each image owns its animation data, so copying duplicates it.
 */
#include "framework/graphics/Image.h"

namespace Zuvi {

// The animation data is duplicated because both destructors delete their own pointer.
Image::Image(const Image& other)
    : mWidth(other.mWidth),
      mHeight(other.mHeight),
      mNumRows(other.mNumRows),
      mNumCols(other.mNumCols),
      mAnimInfo(other.mAnimInfo ? new AnimationInfo(*other.mAnimInfo) : nullptr) {}

Image::~Image() { delete mAnimInfo; }

void Image::CopyAttributes(const Image* other) {
  mNumRows = other->mNumRows;
  mNumCols = other->mNumCols;
  // Copied before the old data is deleted, so passing the image itself works. The size is not
  // taken over.
  AnimationInfo* copy = other->mAnimInfo ? new AnimationInfo(*other->mAnimInfo) : nullptr;
  delete mAnimInfo;
  mAnimInfo = copy;
}

// Returns false because nothing was filled.
bool Image::FillPolygon(const Point*, int, const Rect&, const Color&, int, int, int) { return false; }

void Image::FillRect(const Rect&, const Color&, int) {}

void Image::DrawRect(const Rect& r, const Color& color, int drawMode) {
  FillRect(Rect(r.mX, r.mY, r.mWidth + 1, 1), color, drawMode);
  FillRect(Rect(r.mX, r.mY + r.mHeight, r.mWidth + 1, 1), color, drawMode);
  // The sides leave out the corner rows, which the horizontal edges already cover. For a height of
  // 3 they fill the 2 rows between them.
  FillRect(Rect(r.mX, r.mY + 1, 1, r.mHeight - 1), color, drawMode);
  FillRect(Rect(r.mX + r.mWidth, r.mY + 1, 1, r.mHeight - 1), color, drawMode);
}

void Image::ClearRect(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, int) {}

void Image::FillSpans(const Span* spans, int count, const Color& color, int drawMode) {
  // Each span is a strip one pixel high; a count of zero or less draws nothing.
  for (int i = 0; i < count; ++i) FillRect(Rect(spans[i].mX, spans[i].mY, spans[i].mWidth, 1), color, drawMode);
}

// The blits ignore their arguments, so the source image is never read here.
void Image::Blit(Image*, int, int, const Rect&, const Color&, int) {}
void Image::BlitAtFloat(Image*, float, float, const Rect&, const Rect&, const Color&, int) {}
void Image::BlitRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double, float, float) {}
void Image::BlitStretched(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}
void Image::BlitTransformed(Image*, float, float, const Matrix3&, const Rect&, const Color&, int, const Rect&, bool) {}
void Image::BlitTriangles(Image*, const TriangleVertex (*)[3], int, const Rect&, const Color&, int, float, float,
                          bool) {}
void Image::BlitMirrored(Image*, int, int, const Rect&, const Color&, int) {}
void Image::BlitStretchedMirrored(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

}  // namespace Zuvi

// The abstract picture every draw goes to and comes from: a size, a grid of
// equal cells and an optional animation description, plus the virtual drawing
// operations the drawing context calls.  The base draws nothing itself; the
// outline and span operations are built on its own FillRect.
//
// Positions given to FillRect, DrawRect, FillSpans and Blit are already
// translated and clipped by the caller; the float, rotated, stretched,
// transformed and triangle operations get the clip and cut themselves.
#pragma once

#include "framework/graphics/AnimationInfo.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/TriangleVertex.h"

namespace Zuvi {

class MemoryImage;

// One horizontal run of FillSpans.
struct Span {
  int mY = 0;
  int mX = 0;
  int mWidth = 0;
};

class Image {
 public:
  int mWidth = 0;
  int mHeight = 0;
  int mNumRows = 1;
  int mNumCols = 1;
  AnimationInfo* mAnimInfo = nullptr;  // owned

  Image() = default;
  Image(const Image& other);
  Image& operator=(const Image&) = delete;
  virtual ~Image();

  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  int GetRows() const { return mNumRows; }
  int GetColumns() const { return mNumCols; }

  // Takes the other's rows, columns and a copy of its animation description.
  void CopyAttributes(const Image* other);

  // This picture as a memory image, or null when it is none: the cast a
  // blit makes of its source on every draw, without walking the class tree.
  virtual MemoryImage* AsMemoryImage() { return nullptr; }

  virtual bool FillPolygon(const Point* vertices, int count, const Rect& clip, const Color& color, int drawMode,
                           int tx, int ty);
  virtual void FillRect(const Rect& rect, const Color& color, int drawMode);
  virtual void DrawRect(const Rect& rect, const Color& color, int drawMode);
  virtual void ClearRect(const Rect& rect);
  virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
  virtual void FillSpans(const Span* spans, int count, const Color& color, int drawMode);
  virtual void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
  virtual void BlitAtFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                           int drawMode);
  virtual void BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                           int drawMode, double angle, float centerX, float centerY);
  virtual void BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                             const Color& color, int drawMode, bool nearest);
  virtual void BlitTransformed(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip,
                               const Color& color, int drawMode, const Rect& srcRect, bool filtered);
  // `triangles` holds count triangles of three vertices each.
  virtual void BlitTriangles(Image* src, const TriangleVertex (*triangles)[3], int count, const Rect& clip,
                             const Color& color, int drawMode, float tx, float ty, bool filtered);
  virtual void BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
  virtual void BlitStretchedMirrored(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                     const Color& color, int drawMode, bool nearest);
};

}  // namespace Zuvi

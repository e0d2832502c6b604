// The 3D renderer's screen-space vertex and the polygon clipping it does
// before drawing: each polygon is cut against one boundary at a time
// (x, y, or the texture coordinates u, v) into a working list that keeps up
// to 100 vertices in place.
#pragma once

#include <cstdint>

namespace Zuvi {

class Rect;

// A transformed and lit vertex: screen position, depth 0, reciprocal w 1,
// diffuse colour 0xAARRGGBB, specular 0 and texture coordinates.
struct D3DTLVertex {
  float sx = 0, sy = 0, sz = 0, rhw = 1;
  uint32_t color = 0, specular = 0;
  float tu = 0, tv = 0;

  D3DTLVertex() = default;
  D3DTLVertex(float x, float y, uint32_t c, float u, float v) : sx(x), sy(y), color(c), tu(u), tv(v) {}
  // Component by number: 0 x, 1 y, 2 z, 3 u, 4 v.
  float Component(int which) const;
};

class VertexList {
 public:
  static constexpr int kInPlace = 100;

  VertexList() = default;
  VertexList(const VertexList&) = delete;
  VertexList& operator=(const VertexList&) = delete;
  ~VertexList();

  void Add(const D3DTLVertex& v);
  void Clear() { mSize = 0; }
  int Size() const { return mSize; }
  int Capacity() const { return mCapacity; }
  D3DTLVertex& operator[](int i) { return mData[i]; }
  const D3DTLVertex& operator[](int i) const { return mData[i]; }
  D3DTLVertex* Data() { return mData; }
  const D3DTLVertex* Data() const { return mData; }
  void Swap(VertexList& other);

 private:
  D3DTLVertex mInPlace[kInPlace];
  D3DTLVertex* mData = mInPlace;
  int mSize = 0;
  int mCapacity = kInPlace;
};

// The point a fraction t of the way from a to b: position and texture
// coordinates interpolated, depth, reciprocal w and specular taken from a,
// the colour channel by channel (truncated toward zero) when the two differ.
D3DTLVertex InterpolateVertex(const D3DTLVertex& a, const D3DTLVertex& b, float t);

// One Sutherland-Hodgman pass: keeps the side where component >= bound
// (lower) or component < bound (upper).
void ClipPolygonPass(const VertexList& in, VertexList& out, int component, float bound, bool lower);

// Cuts the polygon in place to the clip rectangle (x >= left, y >= top,
// x < right, y < bottom).
void ClipPolygonToRect(VertexList& polygon, const Rect& clip);
// Cuts the polygon in place to 0 <= u < 1, 0 <= v < 1.
void ClipToUnitTexSquare(VertexList& polygon);

}  // namespace Zuvi

// Sutherland-Hodgman clipping of one triangle against the four bounds of a
// clip rectangle.  New vertices come from one shared pool of 64 entries,
// reset at the start of every triangle, so clipping allocates nothing (and
// the rasterizer is not re-entrant).  A pass at most doubles its vertex
// count, so a triangle needs at most 45 new vertices and lists of 48.
#pragma once

#include "framework/graphics/TriangleVertex.h"

namespace Zuvi {

// An ordered, closed list of references to vertices (the last joins the first).
struct ClipVertexList {
  static constexpr int kCapacity = 64;
  const TriangleVertex* vertex[kCapacity];
  int count = 0;
};

struct ClipVertexPool {
  static constexpr int kCapacity = 64;
  TriangleVertex entry[kCapacity];
  int count = 0;
};

// The program's one pool.
ClipVertexPool& GetClipVertexPool();

// Fill out with the point of the edge O..I at the bound (O outside, I inside);
// the colour's four channels are interpolated and truncated toward zero.
void LerpVertexAtX(const TriangleVertex& outside, const TriangleVertex& inside, float x, TriangleVertex& out);
void LerpVertexAtY(const TriangleVertex& outside, const TriangleVertex& inside, float y, TriangleVertex& out);

// One pass each: keeps x >= bound, x <= bound, y >= bound, y <= bound (a
// vertex on the bound is inside).  Returns the number of vertices written.
int ClipPolygonMinX(const ClipVertexList& in, ClipVertexList& out, float bound);
int ClipPolygonMaxX(const ClipVertexList& in, ClipVertexList& out, float bound);
int ClipPolygonMinY(const ClipVertexList& in, ClipVertexList& out, float bound);
int ClipPolygonMaxY(const ClipVertexList& in, ClipVertexList& out, float bound);

// Clips the triangle (a, b, c) to [left, right] x [top, bottom]; returns the
// vertex count of out, 0 when nothing of it lies inside, else at least 3.
int ClipTriangleToRect(const TriangleVertex& a, const TriangleVertex& b, const TriangleVertex& c,
                       ClipVertexList& out, float left, float right, float top, float bottom);

}  // namespace Zuvi

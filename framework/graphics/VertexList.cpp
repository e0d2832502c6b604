/*
 * Cuts a screen-space polygon to a rectangle or to the unit texture square in four half-plane
 * passes. Each pass reads one list and writes another, and the two are then swapped, so the
 * caller's list holds the latest result. A list starts on storage inside the object and moves to
 * the heap when it outgrows it, which is why destruction, growth and swapping compare mData with
 * mInPlace.
 */
#include "framework/graphics/VertexList.h"

#include <algorithm>
#include <utility>

#include "framework/graphics/Rect.h"

namespace Zuvi {

float D3DTLVertex::Component(int which) const {
  switch (which) {
    case 0: return sx;
    case 1: return sy;
    case 2: return sz;
    case 3: return tu;
    default: return tv;
  }
}

VertexList::~VertexList() {
  if (mData != mInPlace) delete[] mData;
}

// v must not refer to an element of this list: when a heap buffer is full, it is freed before v is
// read.
void VertexList::Add(const D3DTLVertex& v) {
  if (mSize == mCapacity) {
    int capacity = mCapacity * 2;
    auto* data = new D3DTLVertex[capacity];
    std::copy(mData, mData + mSize, data);
    if (mData != mInPlace) delete[] mData;
    mData = data;
    mCapacity = capacity;
  }
  mData[mSize++] = v;
}

void VertexList::Swap(VertexList& other) {
  // Lists in place swap contents; heap buffers swap pointers.
  VertexList* lists[2] = {this, &other};
  // Both lists' pointers and capacities are noted before either changes, since mData is what tells
  // whether a list is in place.
  D3DTLVertex* heap[2];
  int capacity[2];
  for (int i = 0; i < 2; ++i) {
    heap[i] = lists[i]->mData != lists[i]->mInPlace ? lists[i]->mData : nullptr;
    capacity[i] = lists[i]->mCapacity;
  }
  std::swap_ranges(mInPlace, mInPlace + kInPlace, other.mInPlace);
  std::swap(mSize, other.mSize);
  for (int i = 0; i < 2; ++i) {
    VertexList* to = lists[1 - i];
    // A list that was in place cannot hand over its pointer, which leads into its own object; the
    // receiver uses its own array, whose contents were exchanged above.
    to->mData = heap[i] ? heap[i] : to->mInPlace;
    to->mCapacity = capacity[i];
  }
}

D3DTLVertex InterpolateVertex(const D3DTLVertex& a, const D3DTLVertex& b, float t) {
  D3DTLVertex out = a;
  out.sx = a.sx + t * (b.sx - a.sx);
  out.sy = a.sy + t * (b.sy - a.sy);
  out.tu = a.tu + t * (b.tu - a.tu);
  out.tv = a.tv + t * (b.tv - a.tv);
  if (a.color != b.color) {
    uint32_t color = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      int ca = static_cast<int>((a.color >> shift) & 0xFF);
      int cb = static_cast<int>((b.color >> shift) & 0xFF);
      // Going from 10 to 20 at t = 0.25 gives 12.5, stored as 12.
      int c = static_cast<int>(static_cast<float>(ca) + t * static_cast<float>(cb - ca));
      color |= static_cast<uint32_t>(c & 0xFF) << shift;
    }
    out.color = color;
  }
  return out;
}

void ClipPolygonPass(const VertexList& in, VertexList& out, int component, float bound, bool lower) {
  // in and out must be different lists, because the output is emptied before the input is read.
  out.Clear();
  int n = in.Size();
  if (n < 2) return;
  auto inside = [&](const D3DTLVertex& v) {
    float c = v.Component(component);
    return lower ? c >= bound : c < bound;
  };
  auto crossing = [&](const D3DTLVertex& s, const D3DTLVertex& e) {
    float cs = s.Component(component), ce = e.Component(component);
    // The two components differ, because this is called only with one end inside and the other
    // outside. From -10 to 30 with bound 0, t is 10 / 40 = 0.25.
    return InterpolateVertex(s, e, (bound - cs) / (ce - cs));
  };
  for (int i = 0; i < n; ++i) {
    // For i = 0 this is the last vertex, which closes the polygon.
    const D3DTLVertex& start = in[(i + n - 1) % n];
    const D3DTLVertex& end = in[i];
    bool startIn = inside(start), endIn = inside(end);
    if (!startIn && endIn) {
      out.Add(crossing(start, end));
      out.Add(end);
    } else if (startIn && !endIn) {
      out.Add(crossing(start, end));
    } else if (startIn && endIn) {
      out.Add(end);
    }
  }
}

namespace {

void ClipPasses(VertexList& polygon, const float bounds[4], int xComponent, int yComponent) {
  VertexList work;
  const int components[4] = {xComponent, yComponent, xComponent, yComponent};
  for (int pass = 0; pass < 4; ++pass) {
    // Passes 0 and 1 cut at the lower bounds, 2 and 3 at the upper ones, matching the order of
    // bounds.
    ClipPolygonPass(polygon, work, components[pass], bounds[pass], pass < 2);
    polygon.Swap(work);
  }
}

}  // namespace

void ClipPolygonToRect(VertexList& polygon, const Rect& clip) {
  const float bounds[4] = {static_cast<float>(clip.mX), static_cast<float>(clip.mY),
                           static_cast<float>(clip.mX + clip.mWidth), static_cast<float>(clip.mY + clip.mHeight)};
  ClipPasses(polygon, bounds, 0, 1);
}

void ClipToUnitTexSquare(VertexList& polygon) {
  const float bounds[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  ClipPasses(polygon, bounds, 3, 4);
}

}  // namespace Zuvi

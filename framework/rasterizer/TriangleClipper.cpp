/*
 * Clips a triangle in four passes, left, right, top and bottom, each walking a closed list of
 * vertex pointers once. Surviving vertices are passed on by address, while crossings are written
 * into one shared pool. A result therefore refers both to the caller's three vertices and to the
 * pool, and holds only while those vertices live and until the next triangle is clipped.
 * ClipTriangleToRect empties the pool first; a single pass called on its own goes on using what is
 * left of it.
 */
#include "framework/rasterizer/TriangleClipper.h"

#include <cstdint>

namespace Zuvi {

namespace {

ClipVertexPool gClipVertexPool;

uint32_t LerpColor(uint32_t o, uint32_t i, double t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double oc = static_cast<double>((o >> shift) & 0xFFu);
    const double ic = static_cast<double>((i >> shift) & 0xFFu);
    // t lies in [0, 1] for a real crossing; a non-finite t (an infinite or
    // undefined vertex) gives channel 0 rather than an undefined conversion.
    double c = oc + t * (ic - oc);
    // The negated test also catches NaN, for which a plain c < 0.0 would be false.
    if (!(c >= 0.0)) c = 0.0;
    if (c > 255.0) c = 255.0;
    out |= static_cast<uint32_t>(c) << shift;
  }
  return out;
}

void LerpVertex(const TriangleVertex& o, const TriangleVertex& i, double t, TriangleVertex& out) {
  // Widening one operand makes the whole expression double, so the result is rounded to float
  // once, at the cast.
  out.x = static_cast<float>(o.x + (static_cast<double>(i.x) - o.x) * t);
  out.y = static_cast<float>(o.y + (static_cast<double>(i.y) - o.y) * t);
  out.u = static_cast<float>(o.u + (static_cast<double>(i.u) - o.u) * t);
  out.v = static_cast<float>(o.v + (static_cast<double>(i.v) - o.v) * t);
  out.color = LerpColor(o.color, i.color, t);
}

// A new vertex from the pool, or none when the pool is spent (which the
// doubling bound rules out).
TriangleVertex* NewVertex() {
  ClipVertexPool& pool = gClipVertexPool;
  if (pool.count >= ClipVertexPool::kCapacity) return nullptr;
  return &pool.entry[pool.count++];
}

// One pass over the list; Outside tells whether a vertex lies beyond the
// bound, Lerp makes the crossing.
template <class Outside, class Lerp>
int ClipPass(const ClipVertexList& in, ClipVertexList& out, Outside outside, Lerp lerp) {
  out.count = 0;
  auto emit = [&out](const TriangleVertex* v) {
    // Skips the null that cross returns when the pool is spent, and drops a vertex that would
    // overrun the list.
    if (v && out.count < ClipVertexList::kCapacity) out.vertex[out.count++] = v;
  };
  auto cross = [&](const TriangleVertex& o, const TriangleVertex& i) {
    TriangleVertex* nv = NewVertex();
    if (nv) lerp(o, i, *nv);
    return nv;
  };
  for (int k = 0; k < in.count; ++k) {
    const TriangleVertex* v = in.vertex[k];
    const TriangleVertex* w = in.vertex[k + 1 < in.count ? k + 1 : 0];
    const bool vOut = outside(*v);
    const bool wOut = outside(*w);
    // Each step writes the edge's start if it is inside, then any crossing. The end w is left to
    // the next step, where it is the start, so an inside vertex is written once.
    if (!vOut && !wOut) {
      emit(v);
    } else if (vOut && !wOut) {
      emit(cross(*v, *w));
    } else if (!vOut && wOut) {
      emit(v);
      // The arguments are turned round so that the outside vertex still comes first. Two triangles
      // that share this edge in opposite directions then compute the same crossing.
      emit(cross(*w, *v));
    }
  }
  return out.count;
}

}  // namespace

ClipVertexPool& GetClipVertexPool() { return gClipVertexPool; }

void LerpVertexAtX(const TriangleVertex& o, const TriangleVertex& i, float x, TriangleVertex& out) {
  // The ends must differ in x, which holds in the passes because one end is beyond the bound and
  // the other is not. With o at -10, i at 30 and x = 0, t is 10 / 40 = 0.25.
  LerpVertex(o, i, (static_cast<double>(x) - o.x) / (static_cast<double>(i.x) - o.x), out);
}

void LerpVertexAtY(const TriangleVertex& o, const TriangleVertex& i, float y, TriangleVertex& out) {
  LerpVertex(o, i, (static_cast<double>(y) - o.y) / (static_cast<double>(i.y) - o.y), out);
}

int ClipPolygonMinX(const ClipVertexList& in, ClipVertexList& out, float bound) {
  return ClipPass(
      in, out, [bound](const TriangleVertex& v) { return v.x < bound; },
      [bound](const TriangleVertex& o, const TriangleVertex& i, TriangleVertex& nv) { LerpVertexAtX(o, i, bound, nv); });
}

int ClipPolygonMaxX(const ClipVertexList& in, ClipVertexList& out, float bound) {
  return ClipPass(
      in, out, [bound](const TriangleVertex& v) { return v.x > bound; },
      [bound](const TriangleVertex& o, const TriangleVertex& i, TriangleVertex& nv) { LerpVertexAtX(o, i, bound, nv); });
}

int ClipPolygonMinY(const ClipVertexList& in, ClipVertexList& out, float bound) {
  return ClipPass(
      in, out, [bound](const TriangleVertex& v) { return v.y < bound; },
      [bound](const TriangleVertex& o, const TriangleVertex& i, TriangleVertex& nv) { LerpVertexAtY(o, i, bound, nv); });
}

int ClipPolygonMaxY(const ClipVertexList& in, ClipVertexList& out, float bound) {
  return ClipPass(
      in, out, [bound](const TriangleVertex& v) { return v.y > bound; },
      [bound](const TriangleVertex& o, const TriangleVertex& i, TriangleVertex& nv) { LerpVertexAtY(o, i, bound, nv); });
}

int ClipTriangleToRect(const TriangleVertex& a, const TriangleVertex& b, const TriangleVertex& c,
                       ClipVertexList& out, float left, float right, float top, float bottom) {
  // From here on, crossings in a list returned for an earlier triangle may be overwritten.
  gClipVertexPool.count = 0;
  ClipVertexList in;
  in.vertex[0] = &a;
  in.vertex[1] = &b;
  in.vertex[2] = &c;
  in.count = 3;
  // mid and out take turns as input and output, since a pass empties its output first; with four
  // passes, the last one writes out.
  ClipVertexList mid;
  // Fewer than three vertices enclose no area. On a return of 0, out may be untouched or hold an
  // intermediate polygon, so the returned count decides, not out.count.
  if (ClipPolygonMinX(in, mid, left) < 3) return 0;
  if (ClipPolygonMaxX(mid, out, right) < 3) return 0;
  if (ClipPolygonMinY(out, mid, top) < 3) return 0;
  if (ClipPolygonMaxY(mid, out, bottom) < 3) return 0;
  return out.count;
}

}  // namespace Zuvi

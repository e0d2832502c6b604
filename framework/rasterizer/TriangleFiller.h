// The scan-conversion skeleton shared by every triangle filler.
//
// FillTriangle<Format, Key> fills one triangle of three FixedVertex into a
// destination of the pixel format Format.  Key is the TriangleFillKey of the
// member (tint, vertex-coloured, blend, textured, bilinear bits); every
// feature test is resolved at compile time, so each member's pixel loop only
// does the work of its own key.  A Format supplies the pixel type, the pitch
// shift and five operations on one destination pixel:
//   StoreWord(p, s)                  a texel or sample stored unchanged
//   StoreTinted(p, rgb, sa)          a tinted value stored unblended
//   StoreVertexOpaque(p, rgb)        the opaque store of a vertex colour
//   BlendStraight(p, rgb, sa)        blend of a straight colour
//   BlendPremultiplied<Scaled>(p, rgb, sa)
//                                    blend of a premultiplied colour; Scaled
//                                    marks a source that a tint alpha has
//                                    rescaled, whose rounding may exceed sa
//
// Set-up is done in 64-bit (and 128-bit for products that can exceed 64
// bits), so slivers whose edges cannot be held as 16.16 slopes cannot
// overflow.  Every span is also held inside the triangle's own horizontal
// extent: the vertices lie inside the clip rectangle, so no rounding of an
// edge can carry a write past the rectangle, not even at its last column.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "framework/rasterizer/RasterTypes.h"

namespace Zuvi {

namespace RasterMath {

// The row or column of a 16.16 value rounded up.
inline int32_t Ceil16(int32_t v) { return static_cast<int32_t>((static_cast<int64_t>(v) + 0xFFFF) >> 16); }

// 2^48 / d truncated toward zero: 1/d in 32.32 for a 16.16 difference d.
inline int64_t Reciprocal(int64_t d) { return (int64_t{1} << 48) / d; }

// Far beyond any slope a clip rectangle can use (2^24 pixels a row), small
// enough that 65536 rows of it stay far inside 64 bits.
constexpr int64_t kSlopeLimit = int64_t{1} << 40;

inline int64_t Saturate(__int128 v, int64_t limit) {
  if (v > limit) return limit;
  if (v < -limit) return -limit;
  return static_cast<int64_t>(v);
}

// D over the reciprocal of d: D/d in 16.16.
inline int64_t Slope(int64_t D, int64_t reciprocal) {
  return Saturate((static_cast<__int128>(D) * reciprocal) >> 32, kSlopeLimit);
}

// D scaled by the 16.16 value s.
inline int64_t Scale(int64_t D, int64_t s) {
  return Saturate((static_cast<__int128>(D) * s) >> 16, kSlopeLimit);
}

inline int32_t Saturate32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace RasterMath

// The nearest texel of (u, v): upper halves taken unsigned, no clamping
// within a row, and an index past the array reads transparent black.
inline uint32_t FetchNearest(const TextureDesc& tex, uint32_t u, uint32_t v) {
  const uint32_t index = (v >> 16) * static_cast<uint32_t>(tex.width) + (u >> 16);
  return index < tex.count ? tex.texels[index] : 0;
}

// The 2x2 bilinear sample centred on (u, v) in 16.16 texels.  The colour of
// the result is premultiplied by its alpha (at most 254).  Neighbours outside
// the texel array read 0; a column past either end of a row reaches into the
// neighbouring row.
inline uint32_t SampleBilinear(const uint32_t* texels, int32_t width, uint32_t count, int32_t u, int32_t v) {
  const uint32_t us = static_cast<uint32_t>(u) - 0x8000u;
  const uint32_t vs = static_cast<uint32_t>(v) - 0x8000u;
  const int32_t col = static_cast<int32_t>(us) >> 16;
  const int32_t row = static_cast<int32_t>(vs) >> 16;
  const uint32_t fu = (us & 0xFFFEu) | 1u;
  const uint32_t fv = (vs & 0xFFFEu) | 1u;
  const uint32_t w = static_cast<uint32_t>(width);
  const uint32_t i = static_cast<uint32_t>(row) * w + static_cast<uint32_t>(col);
  uint32_t t00, t01, t10, t11;
  if (count > w + 1 && i < count - w - 1) {  // all four inside the array
    t00 = texels[i];
    t01 = texels[i + 1];
    t10 = texels[i + w];
    t11 = texels[i + w + 1];
  } else {
    const uint32_t i01 = i + 1, i10 = i + w, i11 = i + w + 1;
    t00 = i < count ? texels[i] : 0;
    t01 = i01 < count ? texels[i01] : 0;
    t10 = i10 < count ? texels[i10] : 0;
    t11 = i11 < count ? texels[i11] : 0;
  }
  const uint32_t ru = 0x10000u - fu, rv = 0x10000u - fv;
  const uint32_t w00 = (((ru * rv) >> 16) * (t00 >> 24)) >> 16;
  const uint32_t w01 = (((fu * rv) >> 16) * (t01 >> 24)) >> 16;
  const uint32_t w10 = (((ru * fv) >> 16) * (t10 >> 24)) >> 16;
  const uint32_t w11 = (((fu * fv) >> 16) * (t11 >> 24)) >> 16;
  // Blue, red and green in 16-bit lanes of one 64-bit word (bits 0, 16 and
  // 32): every lane's sum stays below 255 x 255, so one product a texel
  // weights all three channels exactly.
  auto spread = [](uint32_t t) { return uint64_t{t & 0x00FF00FFu} | (uint64_t{t & 0x0000FF00u} << 24); };
  const uint64_t sum = spread(t00) * w00 + spread(t01) * w01 + spread(t10) * w10 + spread(t11) * w11;
  const uint32_t rgb = static_cast<uint32_t>((sum >> 8) & 0x00FF00FFu) | static_cast<uint32_t>((sum >> 32) & 0x0000FF00u);
  return ((w00 + w01 + w10 + w11) << 24) | rgb;
}

// The filler for keys that no draw forms: writes nothing.
void FillTriangleNone(const FixedVertex& v0, const FixedVertex& v1, const FixedVertex& v2, void* dest, int pitch,
                      const TextureDesc& texture, const FillColor& color);

namespace FillerDetail {

// Per-triangle constants of the pixel path.
struct PixelConstants {
  uint32_t tintR, tintG, tintB;
  uint32_t saUnblended;   // (A x 255) >> 8, the source alpha of tinted members without the blend bit
  uint32_t tintA;         // A
  uint32_t premulWeight;  // A + (A >> 7): 256 at A = 255, so an opaque tint leaves a sample unchanged
};

inline uint32_t Tint(uint32_t s, const PixelConstants& k) {
  return ((((s >> 16) & 0xFFu) * k.tintR >> 8) << 16) | ((((s >> 8) & 0xFFu) * k.tintG >> 8) << 8) |
         ((s & 0xFFu) * k.tintB >> 8);
}

// Weights a premultiplied colour by the weight w/256.
inline uint32_t WeightPremultiplied(uint32_t rgb, uint32_t w) {
  return ((((rgb & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu) | ((((rgb & 0x0000FF00u) * w) >> 8) & 0x0000FF00u);
}

template <class Format, int Key, std::size_t N>
inline void FillSpan(typename Format::Pixel* px, int64_t count, std::array<uint32_t, N> c,
                     const std::array<int32_t, N>& grad, const TextureDesc& tex, const PixelConstants& k) {
  constexpr bool kTint = (Key & FILL_KEY_TINT) != 0;
  constexpr bool kBlend = (Key & FILL_KEY_BLEND) != 0;
  constexpr bool kTextured = (Key & FILL_KEY_TEXTURED) != 0;
  constexpr bool kBilinear = (Key & FILL_KEY_BILINEAR) != 0;

  if constexpr (kTextured) {
    // Local copies: the stores below cannot alias them.
    const TextureDesc t = tex;
    uint32_t u = c[0], v = c[1];
    const uint32_t du = static_cast<uint32_t>(grad[0]), dv = static_cast<uint32_t>(grad[1]);
    for (int64_t n = 0; n < count; ++n, ++px, u += du, v += dv) {
      uint32_t s;
      if constexpr (kBilinear) {
        s = SampleBilinear(t.texels, t.width, t.count, static_cast<int32_t>(u), static_cast<int32_t>(v));
      } else {
        s = FetchNearest(t, u, v);
      }
      if constexpr (!kTint && !kBlend) {
        Format::StoreWord(px, s);
      } else {
        const uint32_t ta = s >> 24;
        if constexpr (kBlend) {
          if (ta <= 8) continue;
        }
        if constexpr (kTint) {
          const uint32_t rgb = Tint(s, k);
          const uint32_t sa = kBlend ? (k.tintA * ta) >> 8 : k.saUnblended;
          if (sa >= 0xF0) {
            Format::StoreTinted(px, rgb, sa);
          } else if constexpr (kBilinear) {
            // The sample carries only its texels' alphas; the tint's alpha
            // weights it too, so it is premultiplied by sa as the blend expects.
            Format::template BlendPremultiplied<true>(px, WeightPremultiplied(rgb, k.premulWeight), sa);
          } else {
            Format::BlendStraight(px, rgb, sa);
          }
        } else {
          if (ta >= 0xF0) {
            Format::StoreWord(px, s);
          } else if constexpr (kBilinear) {
            Format::template BlendPremultiplied<false>(px, s & 0x00FFFFFFu, ta);
          } else {
            Format::BlendStraight(px, s & 0x00FFFFFFu, ta);
          }
        }
      }
    }
  } else {
    uint32_t a = c[0], r = c[1], g = c[2], b = c[3];
    const uint32_t da = static_cast<uint32_t>(grad[0]), dr = static_cast<uint32_t>(grad[1]),
                   dg = static_cast<uint32_t>(grad[2]), db = static_cast<uint32_t>(grad[3]);
    for (int64_t n = 0; n < count; ++n, ++px, a += da, r += dr, g += dg, b += db) {
      if (a <= 0x00080000u) continue;
      const uint32_t rgb = (r & 0x00FF0000u) | ((g >> 8) & 0x0000FF00u) | ((b >> 16) & 0x000000FFu);
      if (a > 0x00F00000u) {
        Format::StoreVertexOpaque(px, rgb);
      } else {
        Format::BlendStraight(px, rgb, a >> 16);
      }
    }
  }
}

}  // namespace FillerDetail

// One member of the filler family: the destination format and the key are
// template parameters.  The vertices may come in any order and are not changed.
template <class Format, int Key>
void FillTriangle(const FixedVertex& v0, const FixedVertex& v1, const FixedVertex& v2, void* dest, int pitch,
                  const TextureDesc& tex, const FillColor& color) {
  using namespace RasterMath;
  using Pixel = typename Format::Pixel;
  constexpr bool kTint = (Key & FILL_KEY_TINT) != 0;
  constexpr bool kVertex = (Key & FILL_KEY_VERTEX_COLORED) != 0;
  constexpr bool kTextured = (Key & FILL_KEY_TEXTURED) != 0;
  static_assert(kVertex != kTextured, "a member is either textured or vertex-coloured");
  constexpr std::size_t N = kTextured ? 2 : 4;

  // Top, Mid, Bot by y; equal ys keep their input order.
  const FixedVertex* top = &v0;
  const FixedVertex* mid = &v1;
  const FixedVertex* bot = &v2;
  if (top->y > mid->y) std::swap(top, mid);
  if (mid->y > bot->y) std::swap(mid, bot);
  if (top->y > mid->y) std::swap(top, mid);

  const int32_t yTop = Ceil16(top->y);
  const int32_t yMid = Ceil16(mid->y);
  const int32_t yBot = Ceil16(bot->y);
  if (yTop == yBot) return;

  // The interpolants of each vertex; a tinted vertex-coloured member works
  // on tinted copies, never on the caller's vertices.
  auto load = [&](const FixedVertex& vx) {
    std::array<int64_t, N> out{};
    if constexpr (kTextured) {
      out = {vx.u, vx.v};
    } else if constexpr (kTint) {
      auto t = [](int32_t c, int ch) {
        return static_cast<int64_t>((static_cast<uint32_t>(c) * static_cast<uint32_t>(ch)) >> 8);
      };
      out = {t(vx.a, color.a), t(vx.r, color.r), t(vx.g, color.g), t(vx.b, color.b)};
    } else {
      out = {vx.a, vx.r, vx.g, vx.b};
    }
    return out;
  };
  const std::array<int64_t, N> cTop = load(*top), cMid = load(*mid), cBot = load(*bot);

  // The long edge, Top to Bot.
  const int64_t recipLong = Reciprocal(static_cast<int64_t>(bot->y) - top->y);
  const int64_t slopeXLong = Slope(static_cast<int64_t>(bot->x) - top->x, recipLong);
  const int64_t midDy = static_cast<int64_t>(mid->y) - top->y;
  const int64_t xLongAtMid = top->x + Scale(midDy, slopeXLong);
  if (mid->x == xLongAtMid) return;

  const int64_t prestep = (static_cast<int64_t>(yTop) << 16) - top->y;
  int64_t xLong = top->x + Scale(prestep, slopeXLong);

  const int64_t recipWidth = Reciprocal(mid->x - xLongAtMid);
  std::array<int32_t, N> slopeC{};
  std::array<uint32_t, N> cLong{};
  std::array<int32_t, N> grad{};
  for (std::size_t i = 0; i < N; ++i) {
    slopeC[i] = Saturate32(Slope(cBot[i] - cTop[i], recipLong));
    cLong[i] = static_cast<uint32_t>(cTop[i] + Scale(prestep, slopeC[i]));
    const int64_t across = cMid[i] - cTop[i] - Scale(midDy, slopeC[i]);
    grad[i] = Saturate32(Slope(across, recipWidth));
  }
  const bool longIsLeft = xLongAtMid < mid->x;

  // Spans never leave the triangle's own horizontal extent.
  const int64_t minX = std::min({v0.x, v1.x, v2.x});
  const int64_t maxX = std::max({v0.x, v1.x, v2.x});

  FillerDetail::PixelConstants k{};
  if constexpr (kTextured && kTint) {
    k.tintR = static_cast<uint32_t>(color.r);
    k.tintG = static_cast<uint32_t>(color.g);
    k.tintB = static_cast<uint32_t>(color.b);
    k.tintA = static_cast<uint32_t>(color.a);
    k.saUnblended = (k.tintA * 255u) >> 8;
    k.premulWeight = k.tintA + (k.tintA >> 7);
  }

  const std::ptrdiff_t rowPixels = pitch >> Format::kPitchShift;
  Pixel* row = static_cast<Pixel*>(dest) + static_cast<std::ptrdiff_t>(yTop) * rowPixels;

  auto walk = [&](int32_t rows, int64_t xShort, int64_t slopeShort) {
    for (; rows > 0; --rows) {
      const int64_t left = std::max(longIsLeft ? xLong : xShort, minX);
      const int64_t right = std::min(longIsLeft ? xShort : xLong, maxX);
      const int64_t xStart = (left + 0xFFFF) & ~int64_t{0xFFFF};
      const int64_t xEnd = (right + 0xFFFF) & ~int64_t{0xFFFF};
      const int64_t count = (xEnd - xStart) >> 16;
      if (count > 0) {
        const int64_t step = xStart - xLong;
        std::array<uint32_t, N> c;
        for (std::size_t i = 0; i < N; ++i) {
          c[i] = cLong[i] + static_cast<uint32_t>(static_cast<int64_t>((static_cast<__int128>(step) * grad[i]) >> 16));
        }
        FillerDetail::FillSpan<Format, Key, N>(row + (xStart >> 16), count, c, grad, tex, k);
      }
      xLong += slopeXLong;
      xShort += slopeShort;
      for (std::size_t i = 0; i < N; ++i) cLong[i] += static_cast<uint32_t>(slopeC[i]);
      row += rowPixels;
    }
  };

  if (yMid > yTop) {
    const int64_t slope = Slope(static_cast<int64_t>(mid->x) - top->x, Reciprocal(midDy));
    walk(yMid - yTop, top->x + Scale(prestep, slope), slope);
  }
  if (yBot > yMid) {
    const int64_t slope = Slope(static_cast<int64_t>(bot->x) - mid->x, Reciprocal(static_cast<int64_t>(bot->y) - mid->y));
    walk(yBot - yMid, mid->x + Scale((static_cast<int64_t>(yMid) << 16) - mid->y, slope), slope);
  }
}

// Builds a format's dispatch table: one member per key that a draw forms,
// the vertex-coloured members also for their blend and bilinear variants,
// FillTriangleNone for every key no draw forms.
template <class Format, class Key8Format = Format>
constexpr FillerTable MakeFillerTable() {
  FillerTable t{};
  for (auto& f : t.fill) f = &FillTriangleNone;
  for (int key : {2, 6, 18, 22}) t.fill[key] = &FillTriangle<Format, 2>;
  for (int key : {3, 7, 19, 23}) t.fill[key] = &FillTriangle<Format, 3>;
  t.fill[8] = &FillTriangle<Key8Format, 8>;
  t.fill[9] = &FillTriangle<Format, 9>;
  t.fill[12] = &FillTriangle<Format, 12>;
  t.fill[13] = &FillTriangle<Format, 13>;
  t.fill[28] = &FillTriangle<Format, 28>;
  t.fill[29] = &FillTriangle<Format, 29>;
  return t;
}

}  // namespace Zuvi

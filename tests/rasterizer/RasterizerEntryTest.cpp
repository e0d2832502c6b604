// The strip entry: clipping, strip order, key forming and the guarantee that
// nothing is written outside the clip rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "RasterTestSupport.h"
#include "framework/graphics/DrawMode.h"
#include "framework/rasterizer/TriangleClipper.h"
#include "framework/rasterizer/TriangleRasterizer.h"

using namespace RasterTest;
using Zuvi::Color;
using Zuvi::RasterizeTriangleStrip;
using Zuvi::RasterTexture;
using Zuvi::Rect;
using Zuvi::TriangleVertex;

namespace {

const RasterTexture* const kNoTexture = nullptr;

TriangleVertex V(float x, float y, float u = 0, float v = 0, uint32_t color = 0xFFFFFFFF) {
  return TriangleVertex{x, y, u, v, color};
}

// A quad strip over (x0, y0)-(x1, y1) with u, v over the whole texture.
std::vector<TriangleVertex> Quad(float x0, float y0, float x1, float y1, uint32_t color = 0xFFFFFFFF) {
  return {V(x0, y0, 0, 0, color), V(x1, y0, 1, 0, color), V(x0, y1, 0, 1, color), V(x1, y1, 1, 1, color)};
}

struct FormatCase {
  int format;
  uint32_t dest;      // opaque black
  uint32_t halfWhite; // white at alpha 128 blended once over it
};

const FormatCase kFormats[] = {
    {0x888, 0xFF000000, 0xFF7F7F7F},
    {0x565, 0, Rgb565(15, 31, 15)},
    {0x555, 0, Rgb555(15, 15, 15)},
    {0x8888, 0xFF000000, 0xFF7F7F7F},
};

// Every pixel inside `inside` holds `in`, every other pixel `out`.
void ExpectRect(const Canvas& c, const Rect& inside, uint32_t in, uint32_t out, const char* what, int format) {
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const bool isIn = x >= inside.mX && x < inside.mX + inside.mWidth && y >= inside.mY && y < inside.mY + inside.mHeight;
      ASSERT_EQ(c.at(x, y), isIn ? in : out) << what << " format " << std::hex << format << std::dec << " at " << x
                                             << "," << y;
    }
}

}  // namespace

// An axis-aligned quad at 50% alpha, larger than the clip rectangle, fills
// exactly that rectangle, its last column and row included, and blends each
// pixel once: a gap or a double write on the shared diagonal would show.
TEST(RasterizerEntry, QuadFillsExactlyItsClippedRectangleOnce) {
  const uint32_t halfTexel[4] = {0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF};
  const RasterTexture half{halfTexel, 2, 2, true, false};
  const Rect clip(2, 3, 10, 8);
  for (const FormatCase& f : kFormats) {
    {
      Canvas c(16, 14, BytesPerPixel(f.format), f.dest);
      const auto q = Quad(-5, -4, 30, 25, 0x80FFFFFF);
      RasterizeTriangleStrip(q.data(), 4, kNoTexture, Color::White, 0, clip, c.data(), c.pitch(), f.format, false);
      ExpectRect(c, clip, f.halfWhite, f.dest, "vertex-coloured, clipped", f.format);
    }
    {
      Canvas c(16, 14, BytesPerPixel(f.format), f.dest);
      const auto q = Quad(-5, -4, 30, 25);
      RasterizeTriangleStrip(q.data(), 4, &half, Color::White, 0, clip, c.data(), c.pitch(), f.format, false);
      ExpectRect(c, clip, f.halfWhite, f.dest, "textured, clipped", f.format);
    }
    {
      // Inside the clip, the quad's own integer edges bound it.
      Canvas c(16, 14, BytesPerPixel(f.format), f.dest);
      const auto q = Quad(3, 4, 9, 7, 0x80FFFFFF);
      RasterizeTriangleStrip(q.data(), 4, kNoTexture, Color::White, 0, clip, c.data(), c.pitch(), f.format, false);
      ExpectRect(c, Rect(3, 4, 6, 3), f.halfWhite, f.dest, "vertex-coloured, inside", f.format);
    }
  }
}

// The strip V0..V5 gives (V0, V1, V2), (V1, V3, V2), (V2, V3, V4), (V3, V5, V4):
// a band of three squares is covered once.
TEST(RasterizerEntry, StripOfSixCoversItsBandOnce) {
  const std::vector<TriangleVertex> strip = {V(0, 0, 0, 0, 0x80FFFFFF), V(0, 4, 0, 0, 0x80FFFFFF),
                                             V(4, 0, 0, 0, 0x80FFFFFF), V(4, 4, 0, 0, 0x80FFFFFF),
                                             V(8, 0, 0, 0, 0x80FFFFFF), V(8, 4, 0, 0, 0x80FFFFFF)};
  Canvas c(10, 6, 4, 0xFF000000);
  RasterizeTriangleStrip(strip.data(), 6, kNoTexture, Color::White, 0, Rect(0, 0, 10, 6), c.data(), c.pitch(), 0x888,
                         false);
  ExpectRect(c, Rect(0, 0, 8, 4), 0xFF7F7F7F, 0xFF000000, "strip", 0x888);
}

TEST(RasterizerEntry, NothingDrawnForShortStripsEmptyClipOrUnknownFormat) {
  const auto q = Quad(0, 0, 8, 8, 0xFFFF0000);
  struct Row {
    const char* what;
    int count;
    Rect clip;
    int format;
  } rows[] = {
      {"two vertices", 2, Rect(0, 0, 8, 8), 0x888},
      {"no vertices", 0, Rect(0, 0, 8, 8), 0x888},
      {"clip width 0", 4, Rect(0, 0, 0, 8), 0x888},
      {"clip height -3", 4, Rect(0, 0, 8, -3), 0x888},
      {"clip beside the quad", 4, Rect(8, 0, 4, 8), 0x888},
      {"format 0x777", 4, Rect(0, 0, 8, 8), 0x777},
      {"format 0", 4, Rect(0, 0, 8, 8), 0},
  };
  for (const Row& r : rows) {
    Canvas c(12, 8, 4, 0x12345678);
    RasterizeTriangleStrip(q.data(), r.count, kNoTexture, Color::White, 0, r.clip, c.data(), c.pitch(), r.format, false);
    ExpectRect(c, Rect(), 0, 0x12345678, r.what, r.format);
  }
}

// The key follows from the texture's flags, the colour and filtering.
TEST(RasterizerEntry, KeyFormedFromTextureColourAndFiltering) {
  const uint32_t texels[4] = {0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF};
  const uint32_t opaque[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  struct Row {
    const char* what;
    RasterTexture texture;
    Color color;
    bool filtered;
    uint32_t expected;  // pixel (1, 1) over opaque black, 0x888
  } rows[] = {
      {"flags clear: copy", {texels, 2, 2, false, false}, Color::White, false, 0x80FFFFFF},
      {"has alpha: blend", {texels, 2, 2, true, false}, Color::White, false, 0xFF7F7F7F},
      {"has transparency: blend", {texels, 2, 2, false, true}, Color::White, false, 0xFF7F7F7F},
      {"alpha 254 colour tints", {texels, 2, 2, false, false}, Color(255, 255, 255, 254), false, 0x00FEFEFE},
      {"filtered: bilinear blend", {opaque, 2, 2, false, false}, Color::White, true, 0xFEFDFDFD},
  };
  for (const Row& r : rows) {
    Canvas c(4, 4, 4, 0xFF000000);
    // Shifted by half a pixel so pixel (i, j) samples texel centre (i, j).
    const auto q = Quad(-0.5f, -0.5f, 1.5f, 1.5f);
    RasterizeTriangleStrip(q.data(), 4, &r.texture, r.color, 0, Rect(0, 0, 4, 4), c.data(), c.pitch(), 0x888,
                           r.filtered);
    EXPECT_EQ(c.at(1, 1), r.expected) << r.what;
    EXPECT_EQ(c.at(2, 2), 0xFF000000u) << r.what;
  }
}

// Filtering an untextured strip draws as without it, and the draw mode is
// not read.
TEST(RasterizerEntry, FilteringUntexturedAndDrawModeChangeNothing) {
  const std::vector<TriangleVertex> tri = {V(0.3f, 0.1f, 0, 0, 0xFFFF0000), V(9.6f, 2.2f, 0, 0, 0x8000FF00),
                                           V(3.1f, 8.9f, 0, 0, 0xC00000FF)};
  Canvas plain(10, 10, 4, 0xFF202020), filtered(10, 10, 4, 0xFF202020), additive(10, 10, 4, 0xFF202020);
  const Color tint(200, 100, 50, 230);
  RasterizeTriangleStrip(tri.data(), 3, kNoTexture, tint, Zuvi::DRAWMODE_NORMAL, Rect(0, 0, 10, 10), plain.data(), 40,
                         0x888, false);
  RasterizeTriangleStrip(tri.data(), 3, kNoTexture, tint, Zuvi::DRAWMODE_NORMAL, Rect(0, 0, 10, 10), filtered.data(),
                         40, 0x888, true);
  RasterizeTriangleStrip(tri.data(), 3, kNoTexture, tint, Zuvi::DRAWMODE_ADDITIVE, Rect(0, 0, 10, 10),
                         additive.data(), 40, 0x888, false);
  EXPECT_EQ(plain.px32, filtered.px32);
  EXPECT_EQ(plain.px32, additive.px32);
  EXPECT_NE(plain.px32, Canvas(10, 10, 4, 0xFF202020).px32);
}

TEST(TriangleClipper, PolygonsOfTheClip) {
  auto clip = [](TriangleVertex a, TriangleVertex b, TriangleVertex c) {
    Zuvi::ClipVertexList out;
    const int n = Zuvi::ClipTriangleToRect(a, b, c, out, 0, 100, 0, 100);
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < n; ++i) pts.emplace_back(out.vertex[i]->x, out.vertex[i]->y);
    return pts;
  };
  using P = std::vector<std::pair<float, float>>;
  EXPECT_EQ(clip(V(-10, -10), V(50, 5), V(5, 50)), (P{{30, 0}, {50, 5}, {5, 50}, {0, 30}, {0, 0}}));
  // The bound is the rectangle's far edge (100): the hypotenuse meets the
  // corner, which the two last passes both keep (a degenerate fan triangle).
  EXPECT_EQ(clip(V(-100, -100), V(300, -100), V(-100, 300)), (P{{100, 0}, {100, 100}, {100, 100}, {0, 100}, {0, 0}}));
  EXPECT_TRUE(clip(V(-30, 0), V(-1, 5), V(-20, 50)).empty());
  EXPECT_TRUE(clip(V(101, 0), V(150, 5), V(120, 50)).empty());
  EXPECT_TRUE(clip(V(0, -30), V(50, -1), V(20, -50)).empty());
  EXPECT_TRUE(clip(V(0, 130), V(50, 101), V(20, 150)).empty());

  // Vertices on the bounds stay themselves; no new vertex is made.
  const TriangleVertex a = V(0, 0), b = V(100, 0), c = V(0, 100);
  Zuvi::ClipVertexList out;
  ASSERT_EQ(Zuvi::ClipTriangleToRect(a, b, c, out, 0, 100, 0, 100), 3);
  EXPECT_EQ(out.vertex[0], &a);
  EXPECT_EQ(out.vertex[1], &b);
  EXPECT_EQ(out.vertex[2], &c);
  EXPECT_EQ(Zuvi::GetClipVertexPool().count, 0);
}

// A crossing is interpolated from the outside vertex toward the inside one,
// whichever way the edge is walked, so two triangles sharing it agree.
TEST(TriangleClipper, CrossingIsTheSameBothWays) {
  const TriangleVertex outside = V(-2, 0, 0.25f, 0.5f, 0x00FF0000), inside = V(2, 4, 0.75f, 1.0f, 0xFF0000FF);
  TriangleVertex lerped;
  Zuvi::LerpVertexAtX(outside, inside, 0, lerped);
  EXPECT_EQ(lerped.color, 0x7F7F007Fu);  // every channel 127.5 truncated
  EXPECT_FLOAT_EQ(lerped.x, 0);
  EXPECT_FLOAT_EQ(lerped.y, 2);
  EXPECT_FLOAT_EQ(lerped.u, 0.5f);

  // The closed list (O, I) crosses the bound twice, walking O to I and I to O.
  Zuvi::ClipVertexList edge, out;
  edge.vertex[0] = &outside;
  edge.vertex[1] = &inside;
  edge.count = 2;
  ASSERT_EQ(Zuvi::ClipPolygonMinX(edge, out, 0), 3);
  EXPECT_EQ(out.vertex[1], &inside);
  const TriangleVertex a = *out.vertex[0], b = *out.vertex[2];
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_EQ(a.color, 0x7F7F007Fu);
}

// Triangles far outside, huge, degenerate, undefined or thin as slivers never
// write outside the clip rectangle, in any format or key.
TEST(RasterizerEntry, NoWriteOutsideTheClip) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> near(-20.0f, 60.0f), frac(0.0f, 1.0f), tiny(0.0f, 1e-4f);
  std::uniform_int_distribution<int> pick(0, 9);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  auto coord = [&]() -> float {
    switch (pick(rng)) {
      case 0: return 1e9f * (frac(rng) - 0.5f);
      case 1: return 40000.0f * (frac(rng) - 0.5f);
      case 2: return pick(rng) < 5 ? inf : -inf;
      case 3: return pick(rng) == 0 ? nan : 10.0f;
      default: return near(rng);
    }
  };
  std::vector<uint32_t> texels(7 * 5);
  for (auto& t : texels) t = rng();
  const RasterTexture textures[] = {{texels.data(), 7, 5, true, true}, {texels.data(), 7, 5, false, false}};
  const Rect clip(10, 8, 21, 17);
  const uint32_t kGuard = 0xA5A5A5A5;
  for (int format : {0x888, 0x565, 0x555, 0x8888}) {
    const uint32_t guard = BytesPerPixel(format) == 4 ? kGuard : (kGuard & 0xFFFF);
    for (int i = 0; i < 1500; ++i) {
      std::vector<TriangleVertex> strip(3 + i % 4);
      for (auto& v : strip) {
        v = V(coord(), coord(), frac(rng) * 3 - 1, frac(rng) * 3 - 1, rng());
        if (i % 5 == 0) v.y = strip[0].y + tiny(rng);  // near-horizontal sliver
      }
      const RasterTexture* tex = (i % 3 == 0) ? nullptr : &textures[i % 2];
      const Color color = (i % 4 == 0) ? Color::White : Color(rng() & 255, rng() & 255, rng() & 255, rng() & 255);
      Canvas c(48, 36, BytesPerPixel(format), guard);
      RasterizeTriangleStrip(strip.data(), static_cast<int>(strip.size()), tex, color, 0, clip, c.data(), c.pitch(),
                             format, (i & 8) != 0);
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
          const bool inClip = x >= 10 && x < 31 && y >= 8 && y < 25;
          if (!inClip) {
            ASSERT_EQ(c.at(x, y), guard) << "format " << std::hex << format << std::dec << " case " << i;
          }
        }
    }
  }
}

// Rows are stepped in whole pixels: a pitch with a spare byte draws as the
// pitch without it.
TEST(RasterizerEntry, PitchRoundedDownToWholePixels) {
  const std::vector<TriangleVertex> tri = {V(0.2f, 0.4f, 0, 0, 0xFFFF8040), V(7.7f, 1.1f, 0, 0, 0x80FFFFFF),
                                           V(2.5f, 5.9f, 0, 0, 0xC0102030)};
  for (int format : {0x888, 0x565}) {
    const int bpp = BytesPerPixel(format);
    const int pitch = 8 * bpp;
    std::vector<uint8_t> exact(pitch * 6, 0x11), spare((pitch + 1) * 6, 0x11);
    RasterizeTriangleStrip(tri.data(), 3, kNoTexture, Color::White, 0, Rect(0, 0, 8, 6), exact.data(), pitch, format,
                           false);
    RasterizeTriangleStrip(tri.data(), 3, kNoTexture, Color::White, 0, Rect(0, 0, 8, 6), spare.data(), pitch + 1,
                           format, false);
    EXPECT_TRUE(std::equal(exact.begin(), exact.end(), spare.begin())) << std::hex << format;
    EXPECT_TRUE(std::all_of(spare.begin() + pitch * 6, spare.end(), [](uint8_t b) { return b == 0x11; }));
    EXPECT_FALSE(std::all_of(exact.begin(), exact.end(), [](uint8_t b) { return b == 0x11; }));
  }
}

// The scan-conversion skeleton: coverage, vertex order, empty triangles,
// slivers, the nearest fetch and the bilinear sampler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "RasterTestSupport.h"
#include "framework/rasterizer/Format888.h"
#include "framework/rasterizer/TriangleFiller.h"

using namespace RasterTest;
using Zuvi::FillColor;
using Zuvi::FillTriangle;
using Zuvi::TextureDesc;

namespace {

// A destination whose every store adds one: shows exactly which pixels a
// member writes, and how often.
struct CountFormat {
  using Pixel = uint32_t;
  static constexpr int kPitchShift = 2;
  static void StoreWord(Pixel* p, uint32_t) { ++*p; }
  static void StoreTinted(Pixel* p, uint32_t, uint32_t) { ++*p; }
  static void StoreVertexOpaque(Pixel* p, uint32_t) { ++*p; }
  static void BlendStraight(Pixel* p, uint32_t, uint32_t) { ++*p; }
  template <bool>
  static void BlendPremultiplied(Pixel* p, uint32_t, uint32_t) { ++*p; }
};

constexpr uint32_t kOpaque = 0xFFFFFFFF;

// The write counts of an opaque vertex-coloured fill, with a guard border of
// `border` pixels around a w x h area whose origin is pixel (0, 0).
struct CountGrid {
  int w, h, border;
  std::vector<uint32_t> px;
  CountGrid(int w_, int h_, int b_ = 2) : w(w_), h(h_), border(b_), px((w_ + 2 * b_) * (h_ + 2 * b_), 0) {}
  void* origin() { return px.data() + border * (w + 2 * border) + border; }
  int pitch() const { return (w + 2 * border) * 4; }
  uint32_t at(int x, int y) const { return px[(y + border) * (w + 2 * border) + x + border]; }
  void fill(const FixedVertex& a, const FixedVertex& b, const FixedVertex& c) {
    FillTriangle<CountFormat, 2>(a, b, c, origin(), pitch(), {}, {});
  }
  std::vector<std::pair<int, int>> written() const {
    std::vector<std::pair<int, int>> out;
    for (int y = -border; y < h + border; ++y)
      for (int x = -border; x < w + border; ++x)
        for (uint32_t n = 0; n < at(x, y); ++n) out.emplace_back(x, y);
    return out;
  }
};

}  // namespace

TEST(FillerSkeleton, TopLeftCoverage) {
  CountGrid g(6, 6);
  g.fill(Col(0, 0, kOpaque), Col(4, 0, kOpaque), Col(0, 4, kOpaque));
  const std::vector<std::pair<int, int>> ten = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1},
                                                {2, 1}, {0, 2}, {1, 2}, {0, 3}};
  EXPECT_EQ(g.written(), ten);

  CountGrid h(6, 6);
  h.fill(Col(0.5, 0.5, kOpaque), Col(4.5, 0.5, kOpaque), Col(0.5, 4.5, kOpaque));
  const std::vector<std::pair<int, int>> six = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {1, 3}};
  EXPECT_EQ(h.written(), six);
}

TEST(FillerSkeleton, SharedDiagonalWrittenExactlyOnce) {
  CountGrid g(4, 4);
  g.fill(Col(0, 0, kOpaque), Col(4, 0, kOpaque), Col(4, 4, kOpaque));
  g.fill(Col(0, 0, kOpaque), Col(4, 4, kOpaque), Col(0, 4, kOpaque));
  for (int y = -2; y < 6; ++y)
    for (int x = -2; x < 6; ++x) EXPECT_EQ(g.at(x, y), (x >= 0 && x < 4 && y >= 0 && y < 4) ? 1u : 0u) << x << "," << y;
}

// Every order of the same three vertices writes the same pixels with the
// same values when their ys differ.
TEST(FillerSkeleton, VertexOrderDoesNotMatter) {
  const uint32_t texels[16] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006,
                               0xFF000007, 0xFF000008, 0xFF000009, 0xFF00000A, 0xFF00000B, 0xFF00000C,
                               0xFF00000D, 0xFF00000E, 0xFF00000F, 0xFF000010};
  const TextureDesc tex{texels, 4, 16};
  FixedVertex v[3] = {Tex(0.3, 0.2, 0, 0), Tex(9.7, 3.1, 3.9, 0.5), Tex(2.2, 9.6, 1.0, 3.9)};
  std::vector<uint32_t> first;
  int perm[3] = {0, 1, 2};
  do {
    std::vector<uint32_t> px(12 * 12, 0);
    FillTriangle<Zuvi::Format888, 8>(v[perm[0]], v[perm[1]], v[perm[2]], px.data(), 48, tex, {});
    if (first.empty()) first = px;
    else EXPECT_EQ(px, first);
  } while (std::next_permutation(perm, perm + 3));
  EXPECT_GT(std::count_if(first.begin(), first.end(), [](uint32_t p) { return p != 0; }), 30);
}

TEST(FillerSkeleton, TrianglesWithoutRowsOrAreaDrawNothing) {
  struct Tri {
    const char* what;
    double p[3][2];
  } tris[] = {
      {"one ceiling row", {{0, 2.25}, {5, 2.5}, {1, 3.0}}},
      {"collinear", {{0, 0}, {2, 2}, {4, 4}}},
      {"all one point", {{3, 3}, {3, 3}, {3, 3}}},
      {"vertical line", {{2, 0}, {2, 3}, {2, 5}}},
  };
  for (const Tri& t : tris) {
    CountGrid g(8, 8);
    g.fill(Col(t.p[0][0], t.p[0][1], kOpaque), Col(t.p[1][0], t.p[1][1], kOpaque), Col(t.p[2][0], t.p[2][1], kOpaque));
    EXPECT_TRUE(g.written().empty()) << t.what;
  }
  // A flat-topped triangle draws only its lower half.
  CountGrid g(8, 8);
  g.fill(Col(0, 0, kOpaque), Col(4, 0, kOpaque), Col(2, 2, kOpaque));
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}};
  EXPECT_EQ(g.written(), expected);
}

// Slivers far thinner than a pixel whose edges cannot be held as 16.16 slopes
// write only inside the triangle's bounding box.
TEST(FillerSkeleton, SliversStayInsideTheirBox) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> x(0.0, 200.0), y(1.0, 30.0), tiny(1.0 / 65536.0, 8.0 / 65536.0);
  for (int i = 0; i < 2000; ++i) {
    const double y0 = y(rng);
    FixedVertex a = Col(x(rng), y0, kOpaque), b = Col(x(rng), y0 + tiny(rng), kOpaque),
                c = Col(x(rng), y0 + (i % 2 ? tiny(rng) : 0.0), kOpaque);
    if (i % 3 == 0) b.y = a.y + 1;  // one 16.16 unit high
    CountGrid g(200, 32, 4);
    g.fill(a, b, c);
    const int32_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const int32_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    for (auto [px, py] : g.written()) {
      ASSERT_GE(int64_t{px} << 16, minX) << i;
      ASSERT_LT(int64_t{px} << 16, maxX) << i;
      ASSERT_GE(int64_t{py} << 16, minY) << i;
      ASSERT_LT(int64_t{py} << 16, maxY) << i;
    }
  }
}

TEST(FillerSkeleton, NearestFetch) {
  std::vector<uint32_t> texels(4 * 3);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | static_cast<uint32_t>(i + 1);
  const TextureDesc tex{texels.data(), 4, 12};
  EXPECT_EQ(Zuvi::FetchNearest(tex, 0x18000, 0x28000), texels[9]);
  EXPECT_EQ(Zuvi::FetchNearest(tex, 4u << 16, 0), texels[4]);  // past the row: next row
  EXPECT_EQ(Zuvi::FetchNearest(tex, 0, 3u << 16), 0u);        // past the last row
  EXPECT_EQ(Zuvi::FetchNearest(tex, 0xFFFFFFFFu, 0), 0u);     // u = -1: column 0xFFFF
  std::vector<uint32_t> big(0x10000 + 1, 0xFF00FF00);
  const TextureDesc wide{big.data(), 0x10001, 0x10001};
  EXPECT_EQ(Zuvi::FetchNearest(wide, 0xFFFFFFFFu, 0), 0xFF00FF00u);
}

TEST(FillerSkeleton, BilinearSample) {
  const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  struct Row {
    const char* what;
    const uint32_t* texels;
    int32_t width;
    uint32_t count;
    int32_t u, v;
    uint32_t expected;
  };
  const uint32_t red128 = 0x80FF0000;
  const uint32_t twoCols[2] = {0xFF0000FF, 0xFFFF0000};
  const Row rows[] = {
      {"texel centre", white, 2, 4, 0x8000, 0x8000, 0xFEFDFDFD},
      {"between four", white, 2, 4, 0x10000, 0x10000, 0xFCFBFBFB},
      {"top-left corner", white, 2, 4, 0, 0, 0x3F3E3E3E},
      {"alpha 128 red at centre", &red128, 1, 1, 0x8000, 0x8000, 0x7F7E0000},
      {"centre of column 0 takes column 0 only", twoCols, 2, 2, 0x8000, 0x8000, 0xFE0000FD},
      {"far outside reads nothing", white, 2, 4, -0x7000000, 0x7000000, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(Zuvi::SampleBilinear(r.texels, r.width, r.count, r.u, r.v), r.expected) << r.what;
}

// A tinted vertex-coloured member works on copies: the caller's vertices,
// reused for every triangle of a fan, are not changed.
TEST(FillerSkeleton, TintedGouraudKeepsCallerVertices) {
  FixedVertex v[3] = {Col(0, 0, 0xFF808080), Col(6, 0, 0xFF808080), Col(0, 6, 0xFF808080)};
  const FixedVertex before[3] = {v[0], v[1], v[2]};
  std::vector<uint32_t> px(64, 0);
  const FillColor half{255, 128, 128, 128};
  FillTriangle<Zuvi::Format888, 3>(v[0], v[1], v[2], px.data(), 32, {}, half);
  FillTriangle<Zuvi::Format888, 3>(v[0], v[1], v[2], px.data(), 32, {}, half);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, std::memcmp(&v[i], &before[i], sizeof(FixedVertex)));
  EXPECT_EQ(px[0], 0xFF404040u);  // 0x80 x 128 >> 8 = 0x40 each time, not 0x20
}

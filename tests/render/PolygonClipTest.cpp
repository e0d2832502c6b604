// Cutting polygons to a clip rectangle and to the unit texture square.
#include <gtest/gtest.h>

#include "framework/graphics/Rect.h"
#include "framework/graphics/VertexList.h"

namespace Zuvi::Test {
namespace {

// Refills the list with the corners top-left, bottom-left, bottom-right, top-right. u and v run 0
// to 1 across the sides, so a cut partway along an edge shows the same fraction in its texture
// coordinate.
VertexList& Square(VertexList& list, float x0, float y0, float x1, float y1) {
  list.Clear();
  list.Add(D3DTLVertex(x0, y0, 0xFF000000, 0, 0));
  list.Add(D3DTLVertex(x0, y1, 0xFF000000, 0, 1));
  list.Add(D3DTLVertex(x1, y1, 0xFF000000, 1, 1));
  list.Add(D3DTLVertex(x1, y0, 0xFF000000, 1, 0));
  return list;
}

TEST(PolygonClipTest, CutToTheClipRectangle) {
  VertexList p;
  Square(p, 0, 0, 10, 10);
  ClipPolygonToRect(p, Rect(5, 0, 10, 10));
  ASSERT_EQ(p.Size(), 4);
  // Each row is sx, sy, tu in Square's corner order; the cut at x = 5 is halfway across 0 to 10,
  // hence u = 0.5.
  const float expect[4][3] = {{5, 0, 0.5f}, {5, 10, 0.5f}, {10, 10, 1}, {10, 0, 1}};
  // The corners come back rotated; find the first expected one.
  int start = 0;
  while (start < 4 && !(p[start].sx == 5 && p[start].sy == 0)) ++start;
  ASSERT_LT(start, 4);
  for (int i = 0; i < 4; ++i) {
    // The index wraps, so any starting corner is accepted but a reversed order is not.
    const D3DTLVertex& v = p[(start + i) % 4];
    EXPECT_FLOAT_EQ(v.sx, expect[i][0]);
    EXPECT_FLOAT_EQ(v.sy, expect[i][1]);
    EXPECT_FLOAT_EQ(v.tu, expect[i][2]);
  }
  // Corners on the right and bottom edges of the clip are outside it.
  Square(p, 0, 0, 10, 10);
  ClipPolygonToRect(p, Rect(0, 0, 10, 10));
  EXPECT_EQ(p.Size(), 4);
  for (int i = 0; i < p.Size(); ++i) EXPECT_LE(p[i].sx, 10.0f);

  Square(p, 20, 20, 30, 30);
  ClipPolygonToRect(p, Rect(0, 0, 10, 10));
  EXPECT_EQ(p.Size(), 0);
}

TEST(PolygonClipTest, CutToTheUnitTextureSquare) {
  VertexList p;
  p.Add(D3DTLVertex(0, 0, 0, -0.5f, 0.5f));
  p.Add(D3DTLVertex(10, 0, 0, 1.5f, 0.5f));
  p.Add(D3DTLVertex(10, 10, 0, 1.5f, 0.75f));
  ClipToUnitTexSquare(p);
  // An emptied list would otherwise pass, since the loop would have nothing to check.
  ASSERT_GT(p.Size(), 2);
  for (int i = 0; i < p.Size(); ++i) {
    EXPECT_GE(p[i].tu, 0.0f);
    EXPECT_LE(p[i].tu, 1.0f);
    // At all three corners u = x / 5 - 0.5, so both cut edges reach u = 0 at x = 2.5 and u = 1 at
    // x = 7.5.
    EXPECT_GE(p[i].sx, 2.5f - 1e-4f);  // u = 0 lies a quarter of the way along
    EXPECT_LE(p[i].sx, 7.5f + 1e-4f);
  }
}

TEST(PolygonClipTest, InterpolatedColoursTruncate) {
  D3DTLVertex a(0, 0, 0xFF000000u, 0, 0), b(2, 4, 0x00FF00FFu, 1, 1);
  a.specular = 7;
  D3DTLVertex m = InterpolateVertex(a, b, 0.5f);
  // Alpha, red and blue each lie halfway between 0 and 255: 127.5 is cut to 0x7F, where rounding
  // would give 0x80.
  EXPECT_EQ(m.color, 0x7F7F007Fu);
  EXPECT_FLOAT_EQ(m.sx, 1);
  EXPECT_FLOAT_EQ(m.sy, 2);
  EXPECT_FLOAT_EQ(m.tv, 0.5f);
  EXPECT_EQ(m.specular, 7u);
  // Equal colours stay as they are.
  EXPECT_EQ(InterpolateVertex(a, D3DTLVertex(5, 5, 0xFF000000u, 0, 0), 0.3f).color, 0xFF000000u);
}

TEST(PolygonClipTest, ListsGrowPastTheirPlaceAndSwap) {
  VertexList big, small;
  for (int i = 0; i < 250; ++i) big.Add(D3DTLVertex(static_cast<float>(i), 0, 0, 0, 0));
  small.Add(D3DTLVertex(-1, 0, 0, 0, 0));
  ASSERT_EQ(big.Size(), 250);
  EXPECT_EQ(big.Capacity(), 400);
  EXPECT_FLOAT_EQ(big[249].sx, 249);
  big.Swap(small);
  EXPECT_EQ(big.Size(), 1);
  EXPECT_FLOAT_EQ(big[0].sx, -1);
  EXPECT_EQ(big.Capacity(), 100);
  EXPECT_EQ(small.Size(), 250);
  // Index 100 is the first past the 100 places a one-vertex list has, so this reads a vertex added
  // after growth.
  EXPECT_FLOAT_EQ(small[100].sx, 100);
}

}  // namespace
}  // namespace Zuvi::Test

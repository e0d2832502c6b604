/*
 * Pins down the conventions of the small value types that drawing code builds on: how a packed
 * colour reads its alpha, what an intersection returns when rectangles touch or lie apart, and in
 * which order matrix operations apply. Most checks are tables of inputs with their expected
 * values. The matrix cases use numbers for which a swapped order would give a different result.
 */
#include "framework/graphics/Color.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/RectD.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Zuvi;

TEST(ColorTest, PackedValues) {
  struct Case {
    uint32_t packed;
    int r, g, b, a;
  } cases[] = {
      {0x00FF0000u, 255, 0, 0, 255},  // zero top byte reads as opaque
      {0x80FF0000u, 255, 0, 0, 128},
      {0xFF000000u, 0, 0, 0, 255},
      {0x01123456u, 0x12, 0x34, 0x56, 1},
      {0x00000000u, 0, 0, 0, 255},
  };
  for (const Case& c : cases) {
    Color col(c.packed);
    EXPECT_EQ(col, Color(c.r, c.g, c.b, c.a)) << std::hex << c.packed;
  }
  EXPECT_EQ(Color(0x12, 0x34, 0x56, 0x78).ToInt(), 0x78123456u);
  EXPECT_EQ(Color(1, 2, 3).ToInt(), 0xFF010203u);
}

TEST(ColorTest, EqualityAndDefaults) {
  EXPECT_NE(Color(1, 2, 3), Color(1, 2, 3, 254));
  EXPECT_EQ(Color(1, 2, 3), Color(1, 2, 3, 255));
  EXPECT_EQ(Color(), Color::Black);
  EXPECT_EQ(Color::White, Color(255, 255, 255, 255));
  EXPECT_NE(Color::White, Color(255, 255, 255, 254));
  EXPECT_EQ(Color::Opaque(Color(9, 8, 7, 0)), Color(9, 8, 7, 255));
}

TEST(RectTest, Intersection) {
  struct Case {
    Rect a, b, want;
  } cases[] = {
      {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), Rect(10, 0, 0, 5)},  // touching: empty at the edge
      {Rect(0, 0, 10, 10), Rect(11, 0, 5, 5), Rect(0, 0, 0, 0)},   // apart: zeros
      {Rect(0, 0, 10, 10), Rect(2, 3, 4, 20), Rect(2, 3, 4, 7)},
      {Rect(0, 0, 10, 10), Rect(0, 12, 5, 5), Rect(0, 0, 0, 0)},
      {Rect(-5, -5, 10, 10), Rect(0, 0, 100, 100), Rect(0, 0, 5, 5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Intersection(c.b), c.want);
    // The result must not depend on which rectangle is asked.
    EXPECT_EQ(c.b.Intersection(c.a), c.want);
  }
  // The lower edge is the smaller of 10 and 3 + 20, so the height is 10 - 3 = 7.
  RectD d = RectD(0, 0, 10, 10).Intersection(RectD(2.5, 3, 4, 20));
  EXPECT_DOUBLE_EQ(d.mX, 2.5);
  EXPECT_DOUBLE_EQ(d.mHeight, 7.0);
  RectD z = RectD(0, 0, 1, 1).Intersection(RectD(1.5, 0, 1, 1));
  EXPECT_DOUBLE_EQ(z.mX, 0.0);
  EXPECT_DOUBLE_EQ(z.mWidth, 0.0);
}

TEST(Matrix3Test, RotateTranslateScaleOrder) {
  Matrix3 m;
  // With y growing downwards, a positive angle turns counterclockwise as seen: (1, 0) goes to (0,
  // -1).
  m.Rotate(static_cast<float>(M_PI / 2));
  float x, y;
  m.TransformPoint(1, 0, x, y);
  EXPECT_NEAR(x, 0.0f, 1e-6);
  EXPECT_NEAR(y, -1.0f, 1e-6);  // up on the screen

  Matrix3 t;
  t.Translate(5, 0);
  // Later calls act on the result of earlier ones: x is (1 + 5) x 2 = 12, where scaling first
  // would give 7.
  t.Scale(2, 2);
  t.TransformPoint(1, 1, x, y);
  EXPECT_FLOAT_EQ(x, 12.0f);
  EXPECT_FLOAT_EQ(y, 2.0f);

  // A z of 0 leaves the translation out, so x is only scaled, to 2.
  Vector3 v = t.TransformVector(Vector3(1, 1, 0));
  EXPECT_FLOAT_EQ(v.x, 2.0f);
  EXPECT_FLOAT_EQ(v.z, 0.0f);
}

TEST(Matrix3Test, MultiplyMayWriteIntoAnOperand) {
  Matrix3 a, b;
  a.Translate(3, 4);
  b.Scale(2, 5);
  Matrix3 expected;
  Matrix3::Multiply(a, b, expected);
  // The result is written over the first operand, so its old values must all be used before they
  // are replaced.
  Matrix3::Multiply(a, b, a);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(a.m[r][c], expected.m[r][c]);
  // The product applies b first and a second, so the offset stays 3; the other way round it would
  // be scaled to 6.
  EXPECT_FLOAT_EQ(expected.m[0][2], 3.0f);
  EXPECT_FLOAT_EQ(expected.m[1][1], 5.0f);
}

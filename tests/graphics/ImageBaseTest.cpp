/*
 * Checks, without a real screen, the arithmetic that image drawing rests on: the timing tables of
 * an animation, the fills that outlines and spans break down into, the copying of image
 * attributes, and the shifts and widths found in colour masks. Animation cases set the fields
 * first and then call Compute, which derives the step map, the delays and the total from them.
 * Drawing cases go through a subclass that overrides FillRect, so the base class's calls end up as
 * a list of rectangles in call order.
 */
#include "framework/graphics/Image.h"
#include "framework/graphics/NativeDisplay.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Zuvi;

namespace {
// Records the fills the base outline and span operations make.
class FillRecorder : public Image {
 public:
  std::vector<Rect> fills;
  void FillRect(const Rect& r, const Color&, int) override { fills.push_back(r); }
};
}  // namespace

TEST(AnimationInfoTest, Compute) {
  AnimationInfo pp;
  pp.mAnimType = ANIM_PINGPONG;
  pp.mFrameDelay = 100;
  pp.mFrameMap = {7, 7};  // overwritten
  // Four cells run 0 to 3 and back through 2 and 1 without repeating either end: 4 + 2 = 6 steps
  // of 100, 600 in all.
  pp.Compute(4, 0, 0);
  EXPECT_EQ(pp.mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
  EXPECT_EQ(pp.mNumFrames, 6);
  EXPECT_EQ(pp.mTotalAnimTime, 600);

  AnimationInfo loop;
  loop.mAnimType = ANIM_LOOP;
  loop.mFrameDelay = 100;
  // The begin delay replaces the first step's delay only: 500 + 100 + 100 = 700.
  loop.Compute(3, 500, 0);
  EXPECT_EQ(loop.mPerFrameDelay, (std::vector<int>{500, 100, 100}));
  EXPECT_EQ(loop.mTotalAnimTime, 700);

  AnimationInfo one;
  one.mAnimType = ANIM_PINGPONG;
  // A single cell has no way back to walk, so even ping-pong leaves the map empty.
  one.Compute(1, 0, 0);
  EXPECT_TRUE(one.mFrameMap.empty());

  AnimationInfo zero;
  zero.mFrameDelay = 0;
  // Both the frame count and the delay are raised from 0 to 1.
  zero.Compute(0, 0, 0);
  EXPECT_EQ(zero.mNumFrames, 1);
  EXPECT_EQ(zero.mFrameDelay, 1);
  EXPECT_EQ(zero.mTotalAnimTime, 1);

  AnimationInfo cut;
  cut.mFrameDelay = 10;
  cut.mPerFrameDelay = {5, 6, 7, 8, 9};
  // Delays beyond the frame count are cut off before summing: 5 + 6 + 7 = 18.
  cut.Compute(3, 0, 0);
  EXPECT_EQ(cut.mPerFrameDelay, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(cut.mTotalAnimTime, 18);

  // The end delay lengthens the last step, which for ping-pong is the return to cell 1.
  AnimationInfo end;
  end.mAnimType = ANIM_PINGPONG;
  end.mFrameDelay = 10;
  end.Compute(3, 0, 50);
  EXPECT_EQ(end.mPerFrameDelay, (std::vector<int>{10, 10, 10, 50}));
  EXPECT_EQ(end.mFrameMap.back(), 1);
  EXPECT_EQ(end.mTotalAnimTime, 80);
}

TEST(ImageTest, DrawRectAndSpansUseFillRect) {
  FillRecorder img;
  img.DrawRect(Rect(10, 10, 0, 0), Color::Black, DRAWMODE_NORMAL);
  ASSERT_EQ(img.fills.size(), 4u);
  EXPECT_EQ(img.fills[0], Rect(10, 10, 1, 1));
  EXPECT_EQ(img.fills[1], Rect(10, 10, 1, 1));
  // The side strips start one row below the top and are one shorter than the height, so a height
  // of 0 gives -1 here.
  EXPECT_EQ(img.fills[2], Rect(10, 11, 1, -1));
  EXPECT_EQ(img.fills[3], Rect(10, 11, 1, -1));

  img.fills.clear();
  // A span is row, left edge, width: {3, 1, 4} fills Rect(1, 3, 4, 1).
  Span spans[2] = {{3, 1, 4}, {4, 2, 5}};
  img.FillSpans(spans, 2, Color::Black, DRAWMODE_NORMAL);
  ASSERT_EQ(img.fills.size(), 2u);
  EXPECT_EQ(img.fills[0], Rect(1, 3, 4, 1));
  EXPECT_EQ(img.fills[1], Rect(2, 4, 5, 1));
}

TEST(ImageTest, CopiesCarryADeepAnimationCopy) {
  Image a;
  a.mWidth = 8;
  a.mNumCols = 4;
  a.mAnimInfo = new AnimationInfo();
  a.mAnimInfo->mFrameDelay = 42;
  Image b(a);
  ASSERT_NE(b.mAnimInfo, nullptr);
  EXPECT_NE(b.mAnimInfo, a.mAnimInfo);
  EXPECT_EQ(b.mAnimInfo->mFrameDelay, 42);
  EXPECT_EQ(b.GetWidth(), 8);

  Image c;
  c.mNumRows = 3;
  // The target's own 3 rows must give way to the 1 of the source.
  c.CopyAttributes(&a);
  EXPECT_EQ(c.mNumRows, 1);
  EXPECT_EQ(c.mNumCols, 4);
  ASSERT_NE(c.mAnimInfo, nullptr);
  EXPECT_EQ(c.mAnimInfo->mFrameDelay, 42);
  Image none;
  // A source without animation clears the target's animation too.
  c.CopyAttributes(&none);
  EXPECT_EQ(c.mAnimInfo, nullptr);
}

TEST(NativeDisplayTest, PixelFormats) {
  NativeDisplay d;
  EXPECT_EQ(d.mRGBBits, 0);
  EXPECT_EQ(d.mRedMask, 0u);
  d.SetPixelFormat(16, 0xF800, 0x07E0, 0x001F);
  // The shift is the position of a mask's lowest set bit and the width its count of set bits:
  // 0xF800 starts at bit 11 and has five.
  EXPECT_EQ(d.mRedShift, 11);
  EXPECT_EQ(d.mGreenShift, 5);
  EXPECT_EQ(d.mBlueShift, 0);
  EXPECT_EQ(d.mRedBits, 5);
  EXPECT_EQ(d.mGreenBits, 6);
  EXPECT_EQ(d.mBlueBits, 5);
  d.SetPixelFormat(16, 0x7C00, 0x03E0, 0x001F);
  EXPECT_EQ(d.mGreenBits, 5);
  EXPECT_EQ(d.mRedShift, 10);
  d.SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
  EXPECT_EQ(d.mRGBBits, 32);
  EXPECT_EQ(d.mRedShift, 16);
  EXPECT_EQ(d.mGreenShift, 8);
  EXPECT_EQ(d.mRedBits, 8);
  EXPECT_EQ(d.mBlueBits, 8);
}

// The frame scaled to fit a window: bilinear values, edges, and a changed
// area rescaled on its own matching the whole frame rescaled.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/FrameScaler.h"

namespace {

using Platform::FrameScaler;
using Platform::ScaleRect;

struct Frame {
  int width, height;
  std::vector<uint32_t> pixels;
  Frame(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  FrameScaler::RowSource Rows() const {
    return [this](int y) { return pixels.data() + static_cast<size_t>(y) * width; };
  }
};

std::vector<uint32_t> ScaleWhole(FrameScaler& scaler, const Frame& frame) {
  std::vector<uint32_t> out(static_cast<size_t>(scaler.OutWidth()) * scaler.OutHeight(), 0xDEADBEEFu);
  scaler.Scale(frame.Rows(), ScaleRect{0, 0, scaler.OutWidth(), scaler.OutHeight()}, out.data(),
               scaler.OutWidth() * 4);
  return out;
}

TEST(FrameScaler, SameSizeCopiesAndOneColourStaysOneColour) {
  Frame frame(7, 5);
  std::mt19937 random(3);
  for (uint32_t& p : frame.pixels) p = random() & 0xFFFFFFu;
  FrameScaler scaler;
  scaler.SetSizes(7, 5, 7, 5);
  EXPECT_EQ(ScaleWhole(scaler, frame), frame.pixels);

  // Every blend of one colour with itself is that colour, at any scale; the
  // frame's top byte never reaches the output.
  Frame flat(8, 6);
  for (uint32_t& p : flat.pixels) p = 0xAA8040C0u;
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{13, 11}, std::pair{5, 3}}) {
    scaler.SetSizes(8, 6, w, h);
    for (uint32_t p : ScaleWhole(scaler, flat)) ASSERT_EQ(p, 0x8040C0u) << w << "x" << h;
  }
}

TEST(FrameScaler, DoubledRowBlendsNeighboursAndRepeatsTheEdges) {
  // Two pixels shown four wide: output centres fall at -1/4, 1/4, 3/4 and
  // 5/4 of the frame's pixels, so the outer two repeat the edge pixels and
  // the inner two are 1/4 and 3/4 of the way from the first to the second.
  Frame frame(2, 1);
  frame.pixels = {0x000000u, 0xFF8040u};
  FrameScaler scaler;
  scaler.SetSizes(2, 1, 4, 1);
  const std::vector<uint32_t> out = ScaleWhole(scaler, frame);
  EXPECT_EQ(out, (std::vector<uint32_t>{0x000000u, 0x3F2010u, 0xBF6030u, 0xFF8040u}));
}

// A frame of random pixels, scaled whole; then one area of it changed and
// only the output the area reaches rescaled: the output equals the changed
// frame scaled whole, for enlarging, shrinking and uneven scales.
TEST(FrameScaler, ChangedAreaRescaledAloneEqualsWholeRescale) {
  struct Case {
    int outWidth, outHeight;
    ScaleRect changed;
  } cases[] = {
      {1024, 768, {100, 50, 30, 20}},   // 1.28, as on a 1024 x 768 desktop
      {1440, 1080, {0, 0, 1, 1}},       // 1.8, the first pixel
      {1440, 1080, {799, 599, 1, 1}},   // the last one
      {1920, 1440, {400, 300, 200, 1}}, // 2.4, one row
      {533, 400, {17, 33, 3, 5}},       // shrunk
      {801, 601, {798, 0, 2, 600}},     // nearly the same size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.outWidth) + "x" + std::to_string(c.outHeight));
    Frame frame(800, 600);
    std::mt19937 random(c.outWidth);
    for (uint32_t& p : frame.pixels) p = random() & 0xFFFFFFu;
    FrameScaler scaler;
    scaler.SetSizes(800, 600, c.outWidth, c.outHeight);
    std::vector<uint32_t> shown = ScaleWhole(scaler, frame);

    for (int y = c.changed.y; y < c.changed.y + c.changed.h; ++y)
      for (int x = c.changed.x; x < c.changed.x + c.changed.w; ++x)
        frame.pixels[static_cast<size_t>(y) * 800 + x] = random() & 0xFFFFFFu;
    const ScaleRect reach = scaler.Reach(c.changed);
    ASSERT_GT(reach.w, 0);
    ASSERT_GT(reach.h, 0);
    ASSERT_LE(reach.x + reach.w, c.outWidth);
    ASSERT_LE(reach.y + reach.h, c.outHeight);
    scaler.Scale(frame.Rows(), reach, shown.data() + static_cast<size_t>(reach.y) * c.outWidth + reach.x,
                 c.outWidth * 4);
    const std::vector<uint32_t> expected = ScaleWhole(scaler, frame);
    size_t wrong = 0, first = 0;
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i] != expected[i] && wrong++ == 0) first = i;
    EXPECT_EQ(wrong, 0u) << "first at (" << first % c.outWidth << ", " << first / c.outWidth << ")";
    // The reach is no larger than the changed area scaled plus a pixel of
    // blending on each side.
    const double sx = c.outWidth / 800.0, sy = c.outHeight / 600.0;
    EXPECT_LE(reach.w, (c.changed.w + 2) * sx + 2);
    EXPECT_LE(reach.h, (c.changed.h + 2) * sy + 2);
  }
}

// Every output pixel against a one-pixel model of the scale: each output
// column and row blends the two frame pixels about its centre (in 1/512 of
// a pixel, the second weighing its fraction out of 256), across and then
// down, channel by channel rounded down.  Areas of every width up to past
// three groups of four, from even and odd output columns, at enlarging,
// shrinking and uneven scales, over frames with a top byte set.
TEST(FrameScaler, AreasMatchTheOnePixelModelAtEveryWidth) {
  struct Tap {
    int first, second;
    uint32_t weight;
  };
  auto tap = [](int i, int frameSize, int outSize) {
    const int64_t at = ((2 * static_cast<int64_t>(i) + 1) * frameSize * 256) / outSize - 256;
    if (at <= 0) return Tap{0, 0, 0};
    const int first = static_cast<int>(at >> 9);
    if (first >= frameSize - 1) return Tap{frameSize - 1, frameSize - 1, 0};
    return Tap{first, first + 1, static_cast<uint32_t>(((at & 511) + 1) >> 1)};
  };
  auto blend = [](uint32_t a, uint32_t b, uint32_t w) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16})
      out |= ((((a >> shift) & 0xFF) * (256 - w) + ((b >> shift) & 0xFF) * w) >> 8) << shift;
    return out;
  };
  struct Case {
    int frameW, frameH, outW, outH;
  } cases[] = {{800, 600, 1024, 768}, {40, 30, 53, 40}, {40, 30, 27, 19}, {33, 21, 99, 64}, {9, 7, 10, 8}};
  for (const Case& c : cases) {
    Frame frame(c.frameW, c.frameH);
    std::mt19937 random(static_cast<uint32_t>(c.outW));
    for (uint32_t& p : frame.pixels) p = random();
    FrameScaler scaler;
    scaler.SetSizes(c.frameW, c.frameH, c.outW, c.outH);
    for (int x0 : {0, 1, 6})
      for (int width = 1; width <= 14 && x0 + width <= c.outW; ++width) {
        const int y0 = c.outH / 3, height = 3;
        std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0xDEADBEEFu);
        scaler.Scale(frame.Rows(), ScaleRect{x0, y0, width, height}, out.data(), width * 4);
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) {
            const Tap col = tap(x0 + x, c.frameW, c.outW), row = tap(y0 + y, c.frameH, c.outH);
            auto across = [&](int fy) {
              const uint32_t* line = frame.pixels.data() + static_cast<size_t>(fy) * c.frameW;
              return blend(line[col.first], line[col.second], col.weight);
            };
            const uint32_t want = blend(across(row.first), across(row.second), row.weight);
            ASSERT_EQ(out[static_cast<size_t>(y) * width + x], want)
                << c.outW << "x" << c.outH << " from " << x0 << " width " << width << " at " << x << "," << y;
          }
      }
  }
}

TEST(FrameScaler, AreasOutsideTheOutputReachAndWriteNothing) {
  Frame frame(4, 4);
  FrameScaler scaler;
  scaler.SetSizes(4, 4, 8, 8);
  EXPECT_EQ(scaler.Reach(ScaleRect{4, 0, 2, 2}).w, 0);
  EXPECT_EQ(scaler.Reach(ScaleRect{1, 1, 0, 3}).w, 0);
  std::vector<uint32_t> out(4, 7u);
  scaler.Scale(frame.Rows(), ScaleRect{7, 7, 2, 2}, out.data(), 8);
  scaler.Scale(frame.Rows(), ScaleRect{-1, 0, 2, 2}, out.data(), 8);
  EXPECT_EQ(out, std::vector<uint32_t>(4, 7u));
}

}  // namespace

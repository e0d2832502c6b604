// The surface blitters' own values in 5-6-5, 5-5-5 and x8-8-8 surfaces:
// fills, additive fills, alpha runs, tints and colour keys, each checked
// against hand-computed surface values.
#include <functional>

#include "support/DisplayTestKit.h"

namespace Zuvi::Test {
namespace {

struct BlitCase {
  const char* what;
  uint32_t destArgb;  // every destination pixel before the draw
  std::function<void(DisplayFixture&, DDImage&)> draw;
  uint32_t expect[3][4];  // per layout (565, 555, x888), destination pixels 0..3
};

std::vector<uint32_t> Row(const uint32_t (&values)[4]) { return std::vector<uint32_t>(values, values + 4); }

TEST(SurfaceBlitters, ValuesInEachLayout) {
  const uint32_t white = 0xFFFFFFFF, black = 0xFF000000;
  const BlitCase cases[] = {
      {"opaque white fill (32 bits write 254)", black,
       [](DisplayFixture&, DDImage& d) { d.FillRect(Rect(0, 0, 4, 1), Color(255, 255, 255), DRAWMODE_NORMAL); },
       {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF}, {0xFEFEFE, 0xFEFEFE, 0xFEFEFE, 0xFEFEFE}}},
      {"half-transparent blue fill over white", white,
       [](DisplayFixture&, DDImage& d) { d.FillRect(Rect(1, 0, 2, 1), Color(0, 0, 255, 128), DRAWMODE_NORMAL); },
       {{0xFFFF, 0x7BFE, 0x7BFE, 0xFFFF}, {0x7FFF, 0x3DFE, 0x3DFE, 0x7FFF}, {0xFFFFFF, 0x7F7FFE, 0x7F7FFE, 0xFFFFFF}}},
      {"fill of alpha 0 leaves the pixels", white,
       [](DisplayFixture&, DDImage& d) { d.FillRect(Rect(0, 0, 4, 1), Color(10, 200, 30, 0), DRAWMODE_NORMAL); },
       {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF}, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}}},
      {"additive half red over black, and over full red (saturates)", black,
       [](DisplayFixture&, DDImage& d) {
         d.FillRect(Rect(2, 0, 2, 1), Color(255, 0, 0), DRAWMODE_NORMAL);
         d.FillRect(Rect(0, 0, 4, 1), Color(255, 0, 0, 128), DRAWMODE_ADDITIVE);
       },
       {{0x8000, 0x8000, 0xF800, 0xF800}, {0x4000, 0x4000, 0x7C00, 0x7C00}, {0x800000, 0x800000, 0xFF0000, 0xFF0000}}},
      {"alpha runs 0, 0, 255, 128: skipped, skipped, copied, blended", white,
       [](DisplayFixture& fx, DDImage& d) {
         auto src = fx.MakeImage(4, 1, {0x00000000, 0x00000000, 0xFF00FF00, 0x80FF0000});
         d.Blit(src.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, DRAWMODE_NORMAL);
       },
       {{0xFFFF, 0xFFFF, 0x07E0, 0xFBEF}, {0x7FFF, 0x7FFF, 0x03E0, 0x7DEF}, {0xFFFFFF, 0xFFFFFF, 0xFF00FF00, 0x80FF7F7F}}},
      {"opaque white source tinted red", black,
       [](DisplayFixture& fx, DDImage& d) {
         auto src = fx.MakeFilled(2, 1, 0xFFFFFFFF);
         d.Blit(src.get(), 1, 0, Rect(0, 0, 2, 1), Color(255, 0, 0), DRAWMODE_NORMAL);
       },
       {{0, 0xF000, 0xF000, 0}, {0, 0x7800, 0x7800, 0}, {0, 0xFE0000, 0xFE0000, 0}}},
      {"colour-keyed surface copied by the surfaces' blit", white,
       [](DisplayFixture& fx, DDImage& d) {
         auto src = fx.MakeImage(3, 1, {0xFF0000FF, 0x00000000, 0xFFFF0000});
         ASSERT_TRUE(src->EnsureSurface());
         d.Blit(src.get(), 1, 0, Rect(0, 0, 3, 1), Color::White, DRAWMODE_NORMAL);
       },
       {{0xFFFF, 0x001F, 0xFFFF, 0xF800}, {0x7FFF, 0x001F, 0x7FFF, 0x7C00}, {0xFFFFFF, 0x0000FF, 0xFFFFFF, 0xFF0000}}},
      {"transparent source without a surface: native copy of the opaque pixels", white,
       [](DisplayFixture& fx, DDImage& d) {
         auto src = fx.MakeImage(3, 1, {0xFF0000FF, 0x00000000, 0xFFFF0000});
         d.Blit(src.get(), 1, 0, Rect(0, 0, 3, 1), Color::White, DRAWMODE_NORMAL);
       },
       {{0xFFFF, 0x001F, 0xFFFF, 0xF800}, {0x7FFF, 0x001F, 0x7FFF, 0x7C00}, {0xFFFFFF, 0xFF0000FF, 0xFFFFFF, 0xFFFF0000}}},
      {"additive blit of a black source changes nothing", white,
       [](DisplayFixture& fx, DDImage& d) {
         d.FillRect(Rect(0, 0, 4, 1), Color(16, 32, 64), DRAWMODE_NORMAL);
         auto src = fx.MakeFilled(4, 1, 0xFF000000);
         d.Blit(src.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, DRAWMODE_ADDITIVE);
       },
       {{0x1107, 0x1107, 0x1107, 0x1107}, {0x0867, 0x0867, 0x0867, 0x0867}, {0x0F1F3F, 0x0F1F3F, 0x0F1F3F, 0x0F1F3F}}},
      {"mirrored blit writes the row backwards", black,
       [](DisplayFixture& fx, DDImage& d) {
         auto src = fx.MakeImage(3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
         d.BlitMirrored(src.get(), 1, 0, Rect(0, 0, 3, 1), Color::White, DRAWMODE_NORMAL);
       },
       {{0, 0x001F, 0x07E0, 0xF800}, {0, 0x001F, 0x03E0, 0x7C00}, {0, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000}}},
  };
  for (int layout = 0; layout < 3; ++layout) {
    DisplayFixture fx(kLayouts[layout]);
    ASSERT_TRUE(fx.Display()->mInitialized) << kLayouts[layout].name;
    for (const BlitCase& c : cases) {
      auto dest = fx.MakeFilled(4, 1, c.destArgb);
      c.draw(fx, *dest);
      EXPECT_EQ(SurfaceRow(*dest, 0), Row(c.expect[layout])) << kLayouts[layout].name << ": " << c.what;
    }
  }
}

}  // namespace
}  // namespace Zuvi::Test

namespace Zuvi::Test {
namespace {

// Long partly transparent runs are blended several pixels at a time; each
// pixel must still be its native value plus the destination faded by
// 256 - alpha, channel by channel.
TEST(SurfaceBlitters, LongBlendedRunsMatchThePerPixelRule) {
  for (const PixelLayout& layout : kLayouts) {
    DisplayFixture fx(layout);
    std::vector<uint32_t> src, dst;
    for (int i = 0; i < 11; ++i) {
      src.push_back(static_cast<uint32_t>(1 + i * 23) << 24 | static_cast<uint32_t>(i * 0x1F2E3D));
      dst.push_back(0xFF000000u | static_cast<uint32_t>(0xC0FFEE + i * 0x0A0B0C));
    }
    auto source = fx.MakeImage(11, 1, src);
    auto dest = fx.MakeImage(11, 1, dst);
    std::vector<uint32_t> before = SurfaceRow(*dest, 0);
    const uint32_t* native = source->GetNativeData(fx.Display());
    dest->Blit(source.get(), 0, 0, Rect(0, 0, 11, 1), Color::White, DRAWMODE_NORMAL);
    const DDInterface& d = *fx.Display();
    for (int i = 0; i < 11; ++i) {
      uint32_t inv = 256 - (native[i] >> 24), faded = 0;
      for (uint32_t m : {d.mRedMask, d.mGreenMask, d.mBlueMask}) faded += (((before[i] & m) * inv) >> 8) & m;
      uint32_t want = native[i] + faded;
      if (layout.depth == 16) want &= 0xFFFF;
      EXPECT_EQ(SurfacePixel(*dest, i, 0), want) << layout.name << " pixel " << i;
    }
  }
}

}  // namespace
}  // namespace Zuvi::Test

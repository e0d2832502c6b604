// An image whose picture lived only in a video-memory surface has nothing to
// read once the display loses that surface: every drawing with it as source
// or destination draws nothing, and every derived form is absent.
#include <functional>

#include "support/DisplayTestKit.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/TriangleVertex.h"

namespace Zuvi::Test {
namespace {

// Runs a table of drawing calls against an image whose only pixels sat in a surface that is then
// lost, and checks that no pixels come back and no intact image changes. A helper builds the image
// with its surface as sole copy; each test then triggers the loss itself, so the order is build,
// lose, draw or query. The first test feeds each table entry the lost image as destination and,
// where a source is read, as source too. The second asks for native data, run tables, a palette
// and a copy.
constexpr int kSize = 16;

// A surface image whose pixels were purged into a video-memory surface that
// the display then lost.  `keyed` gives it a transparent pixel, which sends
// draws into it down the software paths.
std::unique_ptr<DDImage> MakeLost(DisplayFixture& fx, bool keyed) {
  // Alpha is 255 everywhere, or 0 in the one keyed pixel, because EnsureSurface refuses a picture
  // with partly transparent pixels.
  std::vector<uint32_t> pixels(kSize * kSize, 0xFF336699);
  if (keyed) pixels[0] = 0;
  auto image = fx.MakeImage(kSize, kSize, pixels);
  // Must precede EnsureSurface: changing this setting on an image that has a surface releases it
  // and moves the picture back into memory.
  image->SetVideoMemory(true);
  EXPECT_TRUE(image->EnsureSurface());
  image->DropBits();
  // Looks at the field, since GetBits would read the picture back from the still intact surface
  // and undo the drop.
  EXPECT_EQ(image->mBits, nullptr);
  return image;
}

const TriangleVertex kTriangle[1][3] = {{{1, 1, 0, 0, 0}, {14, 1, 1, 0, 0}, {1, 14, 0, 1, 0}}};
const Rect kAll(0, 0, kSize, kSize);
// Neither white nor opaque, so the same colour serves for blended fills and for tinted blits.
const Color kTint(200, 100, 50, 128);

struct Op {
  const char* name;
  // False for fills, clears and lines, which ignore their second argument.
  bool readsSource;
  std::function<void(Image& dest, Image& src)> run;
};

const Op kOps[] = {
    {"fill", false, [](Image& d, Image&) { d.FillRect(Rect(2, 2, 8, 8), Color(10, 20, 30), DRAWMODE_NORMAL); }},
    {"fill blend", false, [](Image& d, Image&) { d.FillRect(Rect(2, 2, 8, 8), kTint, DRAWMODE_NORMAL); }},
    {"fill additive", false, [](Image& d, Image&) { d.FillRect(Rect(2, 2, 8, 8), kTint, DRAWMODE_ADDITIVE); }},
    {"clear", false, [](Image& d, Image&) { d.ClearRect(Rect(2, 2, 8, 8)); }},
    {"line", false, [](Image& d, Image&) { d.DrawLine(0, 0, 15, 9, kTint, DRAWMODE_NORMAL); }},
    {"line additive", false, [](Image& d, Image&) { d.DrawLine(0, 0, 15, 9, kTint, DRAWMODE_ADDITIVE); }},
    {"blit", true, [](Image& d, Image& s) { d.Blit(&s, 1, 1, kAll, Color::White, DRAWMODE_NORMAL); }},
    {"blit tinted", true, [](Image& d, Image& s) { d.Blit(&s, 1, 1, kAll, kTint, DRAWMODE_NORMAL); }},
    {"blit additive", true, [](Image& d, Image& s) { d.Blit(&s, 1, 1, kAll, Color::White, DRAWMODE_ADDITIVE); }},
    {"blit additive tinted", true, [](Image& d, Image& s) { d.Blit(&s, 1, 1, kAll, kTint, DRAWMODE_ADDITIVE); }},
    {"mirrored", true, [](Image& d, Image& s) { d.BlitMirrored(&s, 1, 1, kAll, Color::White, DRAWMODE_NORMAL); }},
    {"mirrored additive", true,
     [](Image& d, Image& s) { d.BlitMirrored(&s, 1, 1, kAll, Color::White, DRAWMODE_ADDITIVE); }},
    {"at float", true,
     [](Image& d, Image& s) { d.BlitAtFloat(&s, 0.5f, 0.5f, kAll, kAll, Color::White, DRAWMODE_NORMAL); }},
    {"rotated", true,
     [](Image& d, Image& s) { d.BlitRotated(&s, 0, 0, kAll, kAll, Color::White, DRAWMODE_NORMAL, 0.5, 8, 8); }},
    {"rotated additive", true,
     [](Image& d, Image& s) { d.BlitRotated(&s, 0, 0, kAll, kAll, kTint, DRAWMODE_ADDITIVE, 0.5, 8, 8); }},
    {"stretched nearest", true,
     [](Image& d, Image& s) {
       d.BlitStretched(&s, Rect(0, 0, 12, 12), kAll, kAll, Color::White, DRAWMODE_NORMAL, true);
     }},
    {"stretched filtered", true,
     [](Image& d, Image& s) {
       d.BlitStretched(&s, Rect(0, 0, 12, 12), kAll, kAll, Color::White, DRAWMODE_NORMAL, false);
     }},
    {"stretched filtered additive", true,
     [](Image& d, Image& s) { d.BlitStretched(&s, Rect(0, 0, 12, 12), kAll, kAll, kTint, DRAWMODE_ADDITIVE, false); }},
    {"stretched mirrored", true,
     [](Image& d, Image& s) {
       d.BlitStretchedMirrored(&s, Rect(0, 0, 12, 12), kAll, kAll, Color::White, DRAWMODE_NORMAL, true);
     }},
    {"transformed", true,
     [](Image& d, Image& s) {
       d.BlitTransformed(&s, 8, 8, Matrix3(), kAll, Color::White, DRAWMODE_NORMAL, kAll, false);
     }},
    {"triangles", true,
     [](Image& d, Image& s) { d.BlitTriangles(&s, kTriangle, 1, kAll, Color::White, DRAWMODE_NORMAL, 0, 0, true); }},
};

TEST(LostPicture, DrawsNothingAsSourceOrDestination) {
  for (bool keyed : {false, true}) {
    DisplayFixture fx(kLayouts[0]);
    auto lost = MakeLost(fx, keyed);
    auto surfacePeer = fx.MakeFilled(kSize, kSize, 0xFF804020);
    ASSERT_TRUE(surfacePeer->EnsureSurface());
    // Comes after both surfaces exist; until this call the lost image could still be read back.
    Platform::LoseAllDisplaySurfaces();
    ASSERT_EQ(lost->GetBits(), nullptr);

    for (const Op& op : kOps) {
      SCOPED_TRACE(std::string(op.name) + (keyed ? " keyed" : " opaque"));
      // Made anew for each operation, so no earlier drawing carries over; surfacePeer is shared,
      // which is why its row is sampled just before its draw.
      MemoryImage memoryPeer;
      memoryPeer.SetBits(std::vector<uint32_t>(kSize * kSize, 0xFF804020).data(), kSize, kSize);

      op.run(*lost, memoryPeer);
      op.run(*lost, *surfacePeer);
      EXPECT_EQ(lost->GetBits(), nullptr);  // nothing was written through a missing picture

      // A fill or line would rightly paint an intact destination, so the unchanged checks below
      // hold only for operations that need the source.
      if (!op.readsSource) continue;
      std::vector<uint32_t> before(memoryPeer.GetBits(), memoryPeer.GetBits() + kSize * kSize);
      op.run(memoryPeer, *lost);
      EXPECT_EQ(std::vector<uint32_t>(memoryPeer.GetBits(), memoryPeer.GetBits() + kSize * kSize), before);
      // Row 5 is crossed by the blits at 1, 1 (rows 1 to 15) and by the 12-pixel stretches (rows 0
      // to 11), so a stray draw would show there.
      std::vector<uint32_t> surfaceBefore = SurfaceRow(*surfacePeer, 5);
      op.run(*surfacePeer, *lost);
      EXPECT_EQ(SurfaceRow(*surfacePeer, 5), surfaceBefore);
    }
  }
}

TEST(LostPicture, DerivedFormsAreAbsent) {
  for (bool keyed : {false, true}) {
    DisplayFixture fx(kLayouts[2]);
    auto lost = MakeLost(fx, keyed);
    Platform::LoseAllDisplaySurfaces();
    EXPECT_EQ(lost->GetNativeData(fx.Display()), nullptr);
    EXPECT_EQ(lost->GetAlphaRunTable(), nullptr);
    EXPECT_EQ(lost->GetAdditiveRunTable(fx.Display()), nullptr);
    EXPECT_FALSE(lost->ConvertToPalette());
    // Clearing must not conjure up a blank picture: GetBits still has to return null afterwards.
    lost->ClearBits();
    EXPECT_EQ(lost->GetBits(), nullptr);
    MemoryImage copy(*lost);
    EXPECT_EQ(copy.mBits, nullptr);
  }
}

}  // namespace
}  // namespace Zuvi::Test

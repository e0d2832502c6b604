// The memory image's software blitters beside pixman doing the nearest
// equivalent operation on the same sizes (pixman works on premultiplied
// pixels, so its pictures are premultiplied copies of ours).  The 800 x 600
// destination is opaque and marked so, as the display's screen image is.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchSupport.h"
#include "framework/graphics/MemoryImage.h"

using namespace Zuvi;

namespace {

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kSprite = 128;

struct Ours {
  MemoryImage screen, sprite;
  explicit Ours(std::vector<uint32_t> (*makeSprite)(int) = Bench::MakeSprite) {
    std::vector<uint32_t> s = Bench::MakeScreen(kScreenW, kScreenH);
    screen.SetBits(s.data(), kScreenW, kScreenH);
    screen.SetTransparencyFlags(false, false);
    std::vector<uint32_t> sp = makeSprite(kSprite);
    sprite.SetBits(sp.data(), kSprite, kSprite);
  }
};

struct Peer {
  std::vector<uint32_t> screenPx, spritePx;
  pixman_image_t* screen;
  pixman_image_t* sprite;
  explicit Peer(std::vector<uint32_t> (*makeSprite)(int) = Bench::MakeSprite)
      : screenPx(Bench::MakeScreen(kScreenW, kScreenH)), spritePx(Bench::Premultiply(makeSprite(kSprite))) {
    screen = pixman_image_create_bits(PIXMAN_x8r8g8b8, kScreenW, kScreenH, screenPx.data(), kScreenW * 4);
    sprite = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite, spritePx.data(), kSprite * 4);
  }
  ~Peer() {
    pixman_image_unref(screen);
    pixman_image_unref(sprite);
  }
};

pixman_color_t PixColor(int r, int g, int b, int a) {
  // Premultiplied, 16 bits a channel.
  auto c = [a](int v) { return static_cast<uint16_t>(v * a / 255 * 257); };
  return pixman_color_t{c(r), c(g), c(b), static_cast<uint16_t>(a * 257)};
}

// --- normal alpha blit ---------------------------------------------------------
void NormalOurs(benchmark::State& st) {
  Ours o;
  for (auto _ : st) o.screen.Blit(&o.sprite, 300, 200, Rect(0, 0, kSprite, kSprite), Color::White, DRAWMODE_NORMAL);
}
void NormalPeer(benchmark::State& st) {
  Peer p;
  for (auto _ : st)
    pixman_image_composite32(PIXMAN_OP_OVER, p.sprite, nullptr, p.screen, 0, 0, 0, 0, 300, 200, kSprite, kSprite);
}

// --- additive blit -----------------------------------------------------------------
void AdditiveOurs(benchmark::State& st) {
  Ours o;
  for (auto _ : st)
    o.screen.Blit(&o.sprite, 300, 200, Rect(0, 0, kSprite, kSprite), Color::White, DRAWMODE_ADDITIVE);
}
void AdditivePeer(benchmark::State& st) {
  Peer p;
  for (auto _ : st)
    pixman_image_composite32(PIXMAN_OP_ADD, p.sprite, nullptr, p.screen, 0, 0, 0, 0, 300, 200, kSprite, kSprite);
}

// --- tinted blit -------------------------------------------------------------------
void TintedOurs(benchmark::State& st) {
  Ours o;
  Color tint(255, 200, 100, 200);
  for (auto _ : st) o.screen.Blit(&o.sprite, 300, 200, Rect(0, 0, kSprite, kSprite), tint, DRAWMODE_NORMAL);
}
// Its peer, TintedSamePeer, is below beside the translucent sprite's.

// --- alpha fill ----------------------------------------------------------------------
void FillOurs(benchmark::State& st) {
  Ours o;
  Color c(40, 120, 200, 128);
  for (auto _ : st) o.screen.FillRect(Rect(100, 100, 200, 200), c, DRAWMODE_NORMAL);
}
void FillPeer(benchmark::State& st) {
  Peer p;
  pixman_color_t c = PixColor(40, 120, 200, 128);
  pixman_image_t* solid = pixman_image_create_solid_fill(&c);
  for (auto _ : st)
    pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, p.screen, 0, 0, 0, 0, 100, 100, 200, 200);
  pixman_image_unref(solid);
}

// --- bilinear stretch 128 -> 256 ----------------------------------------------------------
void StretchOurs(Ours& o) {
  o.screen.BlitStretched(&o.sprite, Rect(200, 100, 256, 256), Rect(0, 0, kSprite, kSprite),
                         Rect(0, 0, kScreenW, kScreenH), Color::White, DRAWMODE_NORMAL, false);
}
// Ours puts the first and last source pixels' centres on the first and last
// destination pixels' centres (a step of 127/255 a pixel); the peer is given
// the same sample positions (pixman's pixel centres lie at + 0.5).
void StretchSetUp(Peer& p) {
  const double step = (kSprite - 1) / (2.0 * kSprite - 1);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(step), pixman_double_to_fixed(step));
  pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(0.5 * (1 - step)),
                             pixman_double_to_fixed(0.5 * (1 - step)));
  pixman_image_set_transform(p.sprite, &t);
  pixman_image_set_filter(p.sprite, PIXMAN_FILTER_BILINEAR, nullptr, 0);
}
void StretchPeer(Peer& p) {
  pixman_image_composite32(PIXMAN_OP_OVER, p.sprite, nullptr, p.screen, 0, 0, 0, 0, 200, 100, 256, 256);
}
void StretchOurs(benchmark::State& st) {
  Ours o;
  for (auto _ : st) StretchOurs(o);
}
void StretchPeer(benchmark::State& st) {
  Peer p;
  StretchSetUp(p);
  for (auto _ : st) StretchPeer(p);
}

// --- rotation by 30 degrees -------------------------------------------------------------------
const double kAngle = M_PI / 6;

void RotateOurs(Ours& o) {
  o.screen.BlitRotated(&o.sprite, 300.0f, 200.0f, Rect(0, 0, kSprite, kSprite), Rect(0, 0, kScreenW, kScreenH),
                       Color::White, DRAWMODE_NORMAL, kAngle, 64.0f, 64.0f);
}
// The turned sprite's bounding box on the screen, where the peer composites.
struct RotateBox {
  int x, y, w, h;
  RotateBox() {
    RectD box;
    MemoryImage::GetRotatedBounds(300.0f, 200.0f, Rect(0, 0, kSprite, kSprite), Rect(0, 0, kScreenW, kScreenH),
                                  kAngle, box, 64.0f, 64.0f);
    x = static_cast<int>(box.mX);
    y = static_cast<int>(box.mY);
    w = static_cast<int>(box.mWidth);
    h = static_cast<int>(box.mHeight);
  }
};
void RotateSetUp(Peer& p) {
  // Destination pixel -> source position: the inverse of the turn about the
  // centre, (364, 264) on the screen and (64, 64) in the sprite, with ours
  // sampling pixel corners where pixman samples centres (at + 0.5).
  RotateBox b;
  pixman_transform_t t;
  pixman_transform_init_identity(&t);
  pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(b.x - 364.5), pixman_double_to_fixed(b.y - 264.5));
  pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(kAngle)),
                          pixman_double_to_fixed(std::sin(kAngle)));
  pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(64.5), pixman_double_to_fixed(64.5));
  pixman_image_set_transform(p.sprite, &t);
  pixman_image_set_filter(p.sprite, PIXMAN_FILTER_BILINEAR, nullptr, 0);
}
void RotatePeer(Peer& p, const RotateBox& b) {
  pixman_image_composite32(PIXMAN_OP_OVER, p.sprite, nullptr, p.screen, 0, 0, 0, 0, b.x, b.y, b.w, b.h);
}
void RotateOurs(benchmark::State& st) {
  Ours o;
  for (auto _ : st) RotateOurs(o);
}
void RotatePeer(benchmark::State& st) {
  Peer p;
  RotateSetUp(p);
  RotateBox b;
  for (auto _ : st) RotatePeer(p, b);
}

// --- a fully translucent sprite: alpha, additive and tinted -------------------------
// The same operation on both sides, checked on the whole screen first.  The
// tinted peer multiplies the sprite by the tint into a scratch picture (SRC
// through a component-alpha solid mask), then lays that OVER the screen: the
// colour and the alpha scaled as ours scales them.
constexpr int kTolerance = 3;  // rounding of premultiplied against straight pixels
const Color kTint(255, 200, 100, 200);

void OursTranslucent(Ours& o, int mode, bool tinted) {
  o.screen.Blit(&o.sprite, 300, 200, Rect(0, 0, kSprite, kSprite), tinted ? kTint : Color::White, mode);
}

struct TintScratch {
  std::vector<uint32_t> px = std::vector<uint32_t>(kSprite * kSprite);
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite, px.data(), kSprite * 4);
  pixman_color_t color = PixColor(kTint.mRed, kTint.mGreen, kTint.mBlue, kTint.mAlpha);
  pixman_image_t* mask = pixman_image_create_solid_fill(&color);
  TintScratch() { pixman_image_set_component_alpha(mask, 1); }
  ~TintScratch() {
    pixman_image_unref(image);
    pixman_image_unref(mask);
  }
};

void PeerTranslucent(Peer& p, TintScratch* tint, pixman_op_t op) {
  pixman_image_t* source = p.sprite;
  if (tint) {
    pixman_image_composite32(PIXMAN_OP_SRC, p.sprite, tint->mask, tint->image, 0, 0, 0, 0, 0, 0, kSprite, kSprite);
    source = tint->image;
  }
  pixman_image_composite32(op, source, nullptr, p.screen, 0, 0, 0, 0, 300, 200, kSprite, kSprite);
}

template <int Mode, bool Tinted>
void TranslucentOurs(benchmark::State& st) {
  Ours o(Bench::MakeTranslucentSprite);
  for (auto _ : st) OursTranslucent(o, Mode, Tinted);
}

template <int Mode, bool Tinted>
void TranslucentPeer(benchmark::State& st) {
  Peer p(Bench::MakeTranslucentSprite);
  TintScratch tint;
  for (auto _ : st) PeerTranslucent(p, Tinted ? &tint : nullptr, Mode == DRAWMODE_ADDITIVE ? PIXMAN_OP_ADD : PIXMAN_OP_OVER);
}

// Ours and the peer's screens after one draw each, colour channels only (the
// peer's x888 screen leaves its top byte as it was), within tolerance.
bool SameScreens(Ours& o, Peer& p, std::string& why, int tolerance = kTolerance) {
  std::vector<uint32_t> ours(o.screen.GetBits(), o.screen.GetBits() + kScreenW * kScreenH), peer = p.screenPx;
  for (size_t i = 0; i < ours.size(); ++i) {
    ours[i] &= 0xFFFFFFu;
    peer[i] &= 0xFFFFFFu;
  }
  return Bench::CountDifferentPixels(ours.data(), peer.data(), ours.size(), tolerance, why) == 0;
}

template <int Mode, bool Tinted>
bool TranslucentCheck(std::string& why) {
  Ours o(Bench::MakeTranslucentSprite);
  Peer p(Bench::MakeTranslucentSprite);
  TintScratch tint;
  OursTranslucent(o, Mode, Tinted);
  PeerTranslucent(p, Tinted ? &tint : nullptr, Mode == DRAWMODE_ADDITIVE ? PIXMAN_OP_ADD : PIXMAN_OP_OVER);
  return SameScreens(o, p, why);
}

// --- the first draw of a sprite changed since its last draw -------------------------
// Each draw follows a change of one pixel's colour (as a game does to a
// sprite it paints into), so ours finds its run table stale every time.
constexpr size_t kChangedPixel = kSprite * (kSprite / 2) + kSprite / 2;

void ChangeAndDrawOurs(Ours& o) {
  o.sprite.GetBits()[kChangedPixel] ^= 0x010101u;
  o.sprite.OnPixelsChanged();
  o.screen.Blit(&o.sprite, 300, 200, Rect(0, 0, kSprite, kSprite), Color::White, DRAWMODE_NORMAL);
}

void ChangeAndDrawPeer(Peer& p) {
  p.spritePx[kChangedPixel] ^= 0x010101u;
  pixman_image_composite32(PIXMAN_OP_OVER, p.sprite, nullptr, p.screen, 0, 0, 0, 0, 300, 200, kSprite, kSprite);
}

void ChangedOurs(benchmark::State& st) {
  Ours o;
  for (auto _ : st) ChangeAndDrawOurs(o);
}

void ChangedPeer(benchmark::State& st) {
  Peer p;
  for (auto _ : st) ChangeAndDrawPeer(p);
}

bool ChangedCheck(std::string& why) {
  Ours o;
  Peer p;
  ChangeAndDrawOurs(o);
  ChangeAndDrawPeer(p);
  return SameScreens(o, p, why);
}

// --- checks of the soft-edged sprite's lines -------------------------------------
// One iteration of each side on fresh screens, compared as the translucent
// sprite's are.
template <int Mode, pixman_op_t Op>
bool SoftSpriteCheck(std::string& why) {
  Ours o;
  Peer p;
  o.screen.Blit(&o.sprite, 300, 200, Rect(0, 0, kSprite, kSprite), Color::White, Mode);
  pixman_image_composite32(Op, p.sprite, nullptr, p.screen, 0, 0, 0, 0, 300, 200, kSprite, kSprite);
  return SameScreens(o, p, why);
}

// The tinted blit's peer does what ours does, as the translucent sprite's:
// the sprite times the tint into a scratch picture, then that over the screen.
void TintedSamePeer(benchmark::State& st) {
  Peer p;
  TintScratch tint;
  for (auto _ : st) PeerTranslucent(p, &tint, PIXMAN_OP_OVER);
}

bool TintedCheck(std::string& why) {
  Ours o;
  Peer p;
  TintScratch tint;
  OursTranslucent(o, DRAWMODE_NORMAL, true);
  PeerTranslucent(p, &tint, PIXMAN_OP_OVER);
  return SameScreens(o, p, why);
}

// Both filter the soft-edged sprite, whose outer ring is transparent, so
// the outside of the sprite never counts; they differ by the rounding of
// straight against premultiplied pixels and of the filters' weights (the
// peer's in 7 bits).  The turn takes 5: ours draws a sample whose alpha
// comes to 251 or more as opaque, which leaves out up to 4/255 of the
// screen below.
bool StretchCheck(std::string& why) {
  Ours o;
  Peer p;
  StretchSetUp(p);
  StretchOurs(o);
  StretchPeer(p);
  return SameScreens(o, p, why);
}

bool RotateCheck(std::string& why) {
  Ours o;
  Peer p;
  RotateSetUp(p);
  RotateOurs(o);
  RotatePeer(p, RotateBox());
  return SameScreens(o, p, why, 5);
}

bool FillCheck(std::string& why) {
  Ours o;
  Peer p;
  o.screen.FillRect(Rect(100, 100, 200, 200), Color(40, 120, 200, 128), DRAWMODE_NORMAL);
  pixman_color_t c = PixColor(40, 120, 200, 128);
  pixman_image_t* solid = pixman_image_create_solid_fill(&c);
  pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, p.screen, 0, 0, 0, 0, 100, 100, 200, 200);
  pixman_image_unref(solid);
  return SameScreens(o, p, why);
}

[[maybe_unused]] const bool kRegistered = Bench::RegisterPairs({
    {"normal_blit_128_on_800x600", NormalOurs, NormalPeer, SoftSpriteCheck<DRAWMODE_NORMAL, PIXMAN_OP_OVER>},
    {"additive_blit_128_on_800x600", AdditiveOurs, AdditivePeer,
     SoftSpriteCheck<DRAWMODE_ADDITIVE, PIXMAN_OP_ADD>},
    {"tinted_blit_128_on_800x600", TintedOurs, TintedSamePeer, TintedCheck},
    {"alpha_fill_200x200", FillOurs, FillPeer, FillCheck},
    {"bilinear_stretch_128_to_256", StretchOurs, StretchPeer, StretchCheck},
    {"rotate_30deg_128", RotateOurs, RotatePeer, RotateCheck},
    {"normal_blit_128_translucent", TranslucentOurs<DRAWMODE_NORMAL, false>, TranslucentPeer<DRAWMODE_NORMAL, false>,
     TranslucentCheck<DRAWMODE_NORMAL, false>},
    {"additive_blit_128_translucent", TranslucentOurs<DRAWMODE_ADDITIVE, false>,
     TranslucentPeer<DRAWMODE_ADDITIVE, false>, TranslucentCheck<DRAWMODE_ADDITIVE, false>},
    {"tinted_blit_128_translucent", TranslucentOurs<DRAWMODE_NORMAL, true>, TranslucentPeer<DRAWMODE_NORMAL, true>,
     TranslucentCheck<DRAWMODE_NORMAL, true>},
    {"changed_sprite_first_draw_128", ChangedOurs, ChangedPeer, ChangedCheck},
});

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv); }

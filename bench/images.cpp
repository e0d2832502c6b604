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
  Ours() {
    std::vector<uint32_t> s = Bench::MakeScreen(kScreenW, kScreenH);
    screen.SetBits(s.data(), kScreenW, kScreenH);
    screen.SetTransparencyFlags(false, false);
    std::vector<uint32_t> sp = Bench::MakeSprite(kSprite);
    sprite.SetBits(sp.data(), kSprite, kSprite);
  }
};

struct Peer {
  std::vector<uint32_t> screenPx, spritePx;
  pixman_image_t* screen;
  pixman_image_t* sprite;
  Peer()
      : screenPx(Bench::MakeScreen(kScreenW, kScreenH)), spritePx(Bench::Premultiply(Bench::MakeSprite(kSprite))) {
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
void TintedPeer(benchmark::State& st) {
  Peer p;
  pixman_color_t c = PixColor(255, 200, 100, 200);
  pixman_image_t* mask = pixman_image_create_solid_fill(&c);
  pixman_image_set_component_alpha(mask, 1);
  for (auto _ : st)
    pixman_image_composite32(PIXMAN_OP_OVER, p.sprite, mask, p.screen, 0, 0, 0, 0, 300, 200, kSprite, kSprite);
  pixman_image_unref(mask);
}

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
void StretchOurs(benchmark::State& st) {
  Ours o;
  Rect screen(0, 0, kScreenW, kScreenH);
  for (auto _ : st)
    o.screen.BlitStretched(&o.sprite, Rect(200, 100, 256, 256), Rect(0, 0, kSprite, kSprite), screen, Color::White,
                           DRAWMODE_NORMAL, false);
}
void StretchPeer(benchmark::State& st) {
  Peer p;
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  pixman_image_set_transform(p.sprite, &t);
  pixman_image_set_filter(p.sprite, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : st)
    pixman_image_composite32(PIXMAN_OP_OVER, p.sprite, nullptr, p.screen, 0, 0, 0, 0, 200, 100, 256, 256);
}

// --- rotation by 30 degrees -------------------------------------------------------------------
const double kAngle = M_PI / 6;

void RotateOurs(benchmark::State& st) {
  Ours o;
  Rect screen(0, 0, kScreenW, kScreenH);
  for (auto _ : st)
    o.screen.BlitRotated(&o.sprite, 300.0f, 200.0f, Rect(0, 0, kSprite, kSprite), screen, Color::White,
                         DRAWMODE_NORMAL, kAngle, 64.0f, 64.0f);
}
void RotatePeer(benchmark::State& st) {
  Peer p;
  // Destination pixel -> source position: the inverse of the turn about the centre.
  RectD box;
  MemoryImage::GetRotatedBounds(300.0f, 200.0f, Rect(0, 0, kSprite, kSprite), Rect(0, 0, kScreenW, kScreenH),
                                kAngle, box, 64.0f, 64.0f);
  int bx = static_cast<int>(box.mX), by = static_cast<int>(box.mY);
  int bw = static_cast<int>(box.mWidth), bh = static_cast<int>(box.mHeight);
  pixman_transform_t t;
  pixman_transform_init_identity(&t);
  pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(bx - 364.0), pixman_double_to_fixed(by - 264.0));
  pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(kAngle)),
                          pixman_double_to_fixed(std::sin(kAngle)));
  pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(64.0), pixman_double_to_fixed(64.0));
  pixman_image_set_transform(p.sprite, &t);
  pixman_image_set_filter(p.sprite, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : st)
    pixman_image_composite32(PIXMAN_OP_OVER, p.sprite, nullptr, p.screen, 0, 0, 0, 0, bx, by, bw, bh);
}

[[maybe_unused]] const bool kRegistered = Bench::RegisterPairs({
    {"normal_blit_128_on_800x600", NormalOurs, NormalPeer},
    {"additive_blit_128_on_800x600", AdditiveOurs, AdditivePeer},
    {"tinted_blit_128_on_800x600", TintedOurs, TintedPeer},
    {"alpha_fill_200x200", FillOurs, FillPeer},
    {"bilinear_stretch_128_to_256", StretchOurs, StretchPeer},
    {"rotate_30deg_128", RotateOurs, RotatePeer},
});

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv); }

// The surface blitters on an 800 x 600 screen surface (x8-8-8 and 5-6-5)
// beside pixman doing the same into x8r8g8b8 and r5g6b5: the full-screen
// translucent fill of a fade, the alpha blit of a soft-edged 128 x 128
// sprite, and the alpha, additive and tinted blits of a sprite whose every
// pixel is partly transparent.  Our sprite draws from its native data,
// premultiplied once in the surface's format, as every loaded image does;
// the screen stays locked across the draws, as it is for a whole widget
// draw pass.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "platform/FramePresenter.h"

using namespace Zuvi;

namespace {

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kSprite = 128;

// A display in the given depth with its surfaces, without a window.
struct Ours {
  DDInterface display{nullptr};
  DDImage* screen = nullptr;
  MemoryImage sprite;

  explicit Ours(int depth, std::vector<uint32_t> (*makeSprite)(int) = Bench::MakeSprite) {
    Platform::TestDisplayConditions().desktopDepth = depth;
    int32_t result = 0;
    display.mDD = Platform::DisplayDevice::Create(result);
    if (depth == 16)
      display.SetPixelFormat(16, 0xF800, 0x07E0, 0x001F);
    else
      display.SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
    auto table = [](int bits) {
      int max = (1 << bits) - 1;
      int* t = new int[2 * max + 1];
      for (int i = 0; i <= 2 * max; ++i) t[i] = std::min(i, max);
      return t;
    };
    display.mRedAddTable = table(display.mRedBits);
    display.mGreenAddTable = table(display.mGreenBits);
    display.mBlueAddTable = table(display.mBlueBits);
    screen = new DDImage(&display);
    std::vector<uint32_t> s = Bench::MakeScreen(kScreenW, kScreenH);
    screen->SetBits(s.data(), kScreenW, kScreenH);
    screen->SetTransparencyFlags(false, false);
    screen->EnsureSurface();
    screen->LockSurface();
    std::vector<uint32_t> sp = makeSprite(kSprite);
    sprite.SetBits(sp.data(), kSprite, kSprite);
    sprite.GetNativeData(&display);
  }
  ~Ours() {
    screen->UnlockSurface();
    delete screen;
  }
};

struct Peer {
  std::vector<uint32_t> screen32, spritePx;
  std::vector<uint16_t> screen16;
  pixman_image_t* screen;
  pixman_image_t* sprite;
  explicit Peer(int depth, std::vector<uint32_t> (*makeSprite)(int) = Bench::MakeSprite)
      : screen32(Bench::MakeScreen(kScreenW, kScreenH)), spritePx(Bench::Premultiply(makeSprite(kSprite))) {
    if (depth == 16) {
      screen16.resize(screen32.size());
      for (size_t i = 0; i < screen32.size(); ++i) {
        uint32_t p = screen32[i];
        screen16[i] = static_cast<uint16_t>(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
      }
      screen = pixman_image_create_bits(PIXMAN_r5g6b5, kScreenW, kScreenH,
                                        reinterpret_cast<uint32_t*>(screen16.data()), kScreenW * 2);
    } else {
      screen = pixman_image_create_bits(PIXMAN_x8r8g8b8, kScreenW, kScreenH, screen32.data(), kScreenW * 4);
    }
    sprite = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite, spritePx.data(), kSprite * 4);
  }
  ~Peer() {
    pixman_image_unref(screen);
    pixman_image_unref(sprite);
  }
};

template <int Depth>
void AlphaBlitOurs(benchmark::State& st) {
  Ours o(Depth);
  for (auto _ : st) o.screen->Blit(&o.sprite, 300, 200, Rect(0, 0, kSprite, kSprite), Color::White, DRAWMODE_NORMAL);
}

template <int Depth>
void AlphaBlitPeer(benchmark::State& st) {
  Peer p(Depth);
  for (auto _ : st)
    pixman_image_composite32(PIXMAN_OP_OVER, p.sprite, nullptr, p.screen, 0, 0, 0, 0, 300, 200, kSprite, kSprite);
}

// Both screens as the channels of their own format (8 bits, or 5, 6 and 5):
// the count of pixels further apart than tolerance in a channel is 0.
template <int Depth>
bool SameScreens(Ours& o, Peer& p, int tolerance, std::string& why) {
  const Platform::LockedSurface& locked = o.screen->mLockedSurfaceDesc;
  std::vector<uint32_t> ours, peer;
  auto channels = [](uint32_t v) {
    return Depth == 16 ? ((v >> 11) & 31) << 16 | ((v >> 5) & 63) << 8 | (v & 31) : v & 0xFFFFFFu;
  };
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      const char* row = static_cast<const char*>(locked.pixels) + static_cast<size_t>(y) * locked.pitch;
      size_t i = static_cast<size_t>(y) * kScreenW + x;
      if (Depth == 16) {
        ours.push_back(channels(reinterpret_cast<const uint16_t*>(row)[x]));
        peer.push_back(channels(p.screen16[i]));
      } else {
        ours.push_back(channels(reinterpret_cast<const uint32_t*>(row)[x]));
        peer.push_back(channels(p.screen32[i]));
      }
    }
  return Bench::CountDifferentPixels(ours.data(), peer.data(), ours.size(), tolerance, why) == 0;
}

// Both screens after one draw each, within the rounding of their format:
// the 8-bit screen 3 (premultiplied against straight pixels); the 5-6-5 one
// 2 steps, one for our sprite premultiplied in 5-6-5 and one for the blend's
// result.
template <int Depth>
bool AlphaBlitCheck(std::string& why) {
  Ours o(Depth);
  Peer p(Depth);
  o.screen->Blit(&o.sprite, 300, 200, Rect(0, 0, kSprite, kSprite), Color::White, DRAWMODE_NORMAL);
  pixman_image_composite32(PIXMAN_OP_OVER, p.sprite, nullptr, p.screen, 0, 0, 0, 0, 300, 200, kSprite, kSprite);
  return SameScreens<Depth>(o, p, Depth == 16 ? 2 : 3, why);
}

// --- a fully translucent sprite: alpha, additive and tinted -----------------------
// No pixel can be copied or skipped.  The tinted peer multiplies the sprite
// by the tint into a scratch picture (SRC through a component-alpha solid
// mask), then lays that OVER the screen: the colour and the alpha scaled as
// ours scales them.
const Color kTint(255, 200, 100, 200);

// The tint premultiplied, 16 bits a channel, as pixman's solid colours are.
pixman_color_t PixTint() {
  auto c = [](int v) { return static_cast<uint16_t>(v * kTint.mAlpha / 255 * 257); };
  return pixman_color_t{c(kTint.mRed), c(kTint.mGreen), c(kTint.mBlue), static_cast<uint16_t>(kTint.mAlpha * 257)};
}

struct TintScratch {
  std::vector<uint32_t> px = std::vector<uint32_t>(kSprite * kSprite);
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite, px.data(), kSprite * 4);
  pixman_color_t color = PixTint();
  pixman_image_t* mask = pixman_image_create_solid_fill(&color);
  TintScratch() { pixman_image_set_component_alpha(mask, 1); }
  ~TintScratch() {
    pixman_image_unref(image);
    pixman_image_unref(mask);
  }
};

enum class Draw { kAlpha, kAdditive, kTinted };

void DrawOurs(Ours& o, Draw draw) {
  o.screen->Blit(&o.sprite, 300, 200, Rect(0, 0, kSprite, kSprite), draw == Draw::kTinted ? kTint : Color::White,
                 draw == Draw::kAdditive ? DRAWMODE_ADDITIVE : DRAWMODE_NORMAL);
}

void DrawPeer(Peer& p, TintScratch& tint, Draw draw) {
  pixman_image_t* source = p.sprite;
  if (draw == Draw::kTinted) {
    pixman_image_composite32(PIXMAN_OP_SRC, p.sprite, tint.mask, tint.image, 0, 0, 0, 0, 0, 0, kSprite, kSprite);
    source = tint.image;
  }
  pixman_image_composite32(draw == Draw::kAdditive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, source, nullptr, p.screen, 0, 0,
                           0, 0, 300, 200, kSprite, kSprite);
}

template <int Depth, Draw D>
void TranslucentOurs(benchmark::State& st) {
  Ours o(Depth, Bench::MakeTranslucentSprite);
  for (auto _ : st) DrawOurs(o, D);
}

template <int Depth, Draw D>
void TranslucentPeer(benchmark::State& st) {
  Peer p(Depth, Bench::MakeTranslucentSprite);
  TintScratch tint;
  for (auto _ : st) DrawPeer(p, tint, D);
}

// How far the two may differ in a channel, and why.
//  - 8-bit alpha and tinted: 3, as the memory image's lines: our sprite is
//    premultiplied with (c (a + 1)) >> 8 and blended with 256 - a, pixman's
//    with the rounded c a / 255 and 255 - a; tinted, ours scales the colour
//    once by the tint times its alpha out of 255 where pixman scales it
//    twice (the tint's colour, then the IN), each rounding on its own.
//  - 8-bit additive: 1.  Both add and clip at 255 exactly; only the
//    premultiplied channel may round one unit apart.
//  - 5-6-5 alpha and tinted: 2 steps, as the soft sprite's.
//  - 5-6-5 additive: 2 steps.  Ours adds the 5- or 6-bit premultiplied
//    channel, truncated, to the screen's; pixman widens the screen's channel
//    to 8 bits by repeating its top bits (up to 7 more below the step), adds
//    the 8-bit channel and truncates the sum, so it may land a step higher,
//    and our premultiplied value may round a unit either side of pixman's,
//    which can cross one more step.
template <int Depth, Draw D>
bool TranslucentCheck(std::string& why) {
  Ours o(Depth, Bench::MakeTranslucentSprite);
  Peer p(Depth, Bench::MakeTranslucentSprite);
  TintScratch tint;
  DrawOurs(o, D);
  DrawPeer(p, tint, D);
  int tolerance = Depth == 16 ? 2 : (D == Draw::kAdditive ? 1 : 3);
  return SameScreens<Depth>(o, p, tolerance, why);
}

// --- the full-screen translucent fill -------------------------------------------
// The fade overlay: the whole screen under a constant colour at alpha 128,
// as a screen fade draws it each frame.  The peer composites the solid
// colour (premultiplied, as pixman's solid colours are) OVER the screen.
const Color kVeil(20, 10, 40, 128);

void VeilOurs(Ours& o) { o.screen->FillRect(Rect(0, 0, kScreenW, kScreenH), kVeil, DRAWMODE_NORMAL); }

struct PeerVeil {
  pixman_image_t* solid;
  PeerVeil() {
    auto c = [](int v) { return static_cast<uint16_t>(v * kVeil.mAlpha / 255 * 257); };
    pixman_color_t colour{c(kVeil.mRed), c(kVeil.mGreen), c(kVeil.mBlue), static_cast<uint16_t>(kVeil.mAlpha * 257)};
    solid = pixman_image_create_solid_fill(&colour);
  }
  ~PeerVeil() { pixman_image_unref(solid); }
  void Draw(Peer& p) {
    pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, p.screen, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
  }
};

template <int Depth>
void VeilFillOurs(benchmark::State& st) {
  Ours o(Depth);
  for (auto _ : st) VeilOurs(o);
}

template <int Depth>
void VeilFillPeer(benchmark::State& st) {
  Peer p(Depth);
  PeerVeil veil;
  for (auto _ : st) veil.Draw(p);
}

// One fill each: the 8-bit screens within 2 (ours scales the colour with
// (c A + 127) >> 8, plus one, and fades with 256 - A; pixman rounds c A / 255
// and fades with 255 - A), the 5-6-5 ones within a step.
template <int Depth>
bool VeilFillCheck(std::string& why) {
  Ours o(Depth);
  Peer p(Depth);
  PeerVeil veil;
  VeilOurs(o);
  veil.Draw(p);
  return SameScreens<Depth>(o, p, Depth == 16 ? 1 : 2, why);
}

[[maybe_unused]] const bool kRegistered = Bench::RegisterPairs({
    {"surface_alpha_blit_128_on_800x600_x888", AlphaBlitOurs<32>, AlphaBlitPeer<32>, AlphaBlitCheck<32>},
    {"surface_alpha_blit_128_on_800x600_565", AlphaBlitOurs<16>, AlphaBlitPeer<16>, AlphaBlitCheck<16>},
    {"surface_alpha_blit_128_translucent_x888", TranslucentOurs<32, Draw::kAlpha>, TranslucentPeer<32, Draw::kAlpha>,
     TranslucentCheck<32, Draw::kAlpha>},
    {"surface_alpha_blit_128_translucent_565", TranslucentOurs<16, Draw::kAlpha>, TranslucentPeer<16, Draw::kAlpha>,
     TranslucentCheck<16, Draw::kAlpha>},
    {"surface_additive_blit_128_translucent_x888", TranslucentOurs<32, Draw::kAdditive>,
     TranslucentPeer<32, Draw::kAdditive>, TranslucentCheck<32, Draw::kAdditive>},
    {"surface_additive_blit_128_translucent_565", TranslucentOurs<16, Draw::kAdditive>,
     TranslucentPeer<16, Draw::kAdditive>, TranslucentCheck<16, Draw::kAdditive>},
    {"surface_tinted_blit_128_translucent_x888", TranslucentOurs<32, Draw::kTinted>,
     TranslucentPeer<32, Draw::kTinted>, TranslucentCheck<32, Draw::kTinted>},
    {"surface_tinted_blit_128_translucent_565", TranslucentOurs<16, Draw::kTinted>,
     TranslucentPeer<16, Draw::kTinted>, TranslucentCheck<16, Draw::kTinted>},
    {"surface_translucent_fill_800x600_x888", VeilFillOurs<32>, VeilFillPeer<32>, VeilFillCheck<32>},
    {"surface_translucent_fill_800x600_565", VeilFillOurs<16>, VeilFillPeer<16>, VeilFillCheck<16>},
});

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv); }

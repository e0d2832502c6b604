// The surface blitters' alpha blit of a 128 x 128 sprite onto an 800 x 600
// screen surface (x8-8-8 and 5-6-5) beside pixman's OVER of the same
// premultiplied sprite into x8r8g8b8 and r5g6b5.  Our sprite draws from its
// native data, premultiplied once in the surface's format, as every loaded
// image does; the screen stays locked across the draws, as it is for a
// whole widget draw pass.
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

  explicit Ours(int depth) {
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
    std::vector<uint32_t> sp = Bench::MakeSprite(kSprite);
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
  explicit Peer(int depth)
      : screen32(Bench::MakeScreen(kScreenW, kScreenH)), spritePx(Bench::Premultiply(Bench::MakeSprite(kSprite))) {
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

// Both screens after one draw each, as the channels of their own format
// (8 bits, or 5, 6 and 5), within the rounding of that format: the 8-bit
// screen 3 (premultiplied against straight pixels); the 5-6-5 one 2 steps,
// one for our sprite premultiplied in 5-6-5 and one for the blend's result.
template <int Depth>
bool AlphaBlitCheck(std::string& why) {
  Ours o(Depth);
  Peer p(Depth);
  o.screen->Blit(&o.sprite, 300, 200, Rect(0, 0, kSprite, kSprite), Color::White, DRAWMODE_NORMAL);
  pixman_image_composite32(PIXMAN_OP_OVER, p.sprite, nullptr, p.screen, 0, 0, 0, 0, 300, 200, kSprite, kSprite);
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
  return Bench::CountDifferentPixels(ours.data(), peer.data(), ours.size(), Depth == 16 ? 2 : 3, why) == 0;
}

[[maybe_unused]] const bool kRegistered = Bench::RegisterPairs({
    {"surface_alpha_blit_128_on_800x600_x888", AlphaBlitOurs<32>, AlphaBlitPeer<32>, AlphaBlitCheck<32>},
    {"surface_alpha_blit_128_on_800x600_565", AlphaBlitOurs<16>, AlphaBlitPeer<16>, AlphaBlitCheck<16>},
});

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv); }

// Frames shown through the window's pixels (the 2D path): pixel for pixel,
// scaled to fit with black bars, in both frame depths; only what changed is
// redrawn; and a window whose size changes gets a fresh picture of the
// right size.  The dummy video driver keeps the window's pixels in memory,
// where the test reads them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/FramePresenter.h"
#include "platform/WindowSystem.h"

namespace {

using Platform::FramePresenter;

// A frame of the given depth whose pixel (x, y) has red x*16, green y*16.
struct Frame {
  int width, height, bits;
  std::vector<uint8_t> pixels;
  Frame(int w, int h, int bits) : width(w), height(h), bits(bits), pixels(static_cast<size_t>(w) * h * bits / 8) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Set(x, y, x * 16, y * 16, 0x80);
  }
  int Pitch() const { return width * bits / 8; }
  void Set(int x, int y, int r, int g, int b) {
    uint8_t* at = pixels.data() + static_cast<size_t>(y) * Pitch() + static_cast<size_t>(x) * bits / 8;
    if (bits == 32) {
      const uint32_t v = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
      std::memcpy(at, &v, 4);
    } else {
      const uint16_t v = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
      std::memcpy(at, &v, 2);
    }
  }
};

struct Rgb {
  int r, g, b;
};

Rgb WindowPixel(SDL_Window* window, int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {-1, -1, -1};
  uint32_t v = 0;
  std::memcpy(&v, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
  uint8_t r, g, b;
  SDL_GetRGB(v, surface->format, &r, &g, &b);
  return {r, g, b};
}

// Within the rounding of 5- and 6-bit channels and of the blends.
bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

class WindowPixels : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    Platform::TestDisplayConditions() = Platform::DisplayConditions();
    ASSERT_TRUE(Platform::InitWindowSystem()) << Platform::WindowSystemError();
  }
  Platform::WindowHandle MakeWindow(int w, int h) {
    Platform::WindowDesc desc;
    desc.title = "frames";
    desc.width = w;
    desc.height = h;
    return Platform::CreateAppWindow(desc);
  }
};

// The frame (16 x 12) in windows of its size, twice its size, and wider
// than its shape: every frame pixel lands where FitFrame puts it, bars are
// black.
TEST_P(WindowPixels, FrameLandsWhereItsPlacementSaysWithBlackBars) {
  const int bits = GetParam();
  struct Case {
    int windowWidth, windowHeight;
  } cases[] = {{16, 12}, {32, 24}, {40, 24}, {16, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
    const Platform::WindowHandle window = MakeWindow(c.windowWidth, c.windowHeight);
    ASSERT_NE(window, 0u);
    SDL_Window* sdl = static_cast<SDL_Window*>(Platform::GetNativeWindow(window));
    // Whatever the window held before is not taken for the bars.
    SDL_FillRect(SDL_GetWindowSurface(sdl), nullptr, 0xFFFFFFFFu);
    Frame frame(16, 12, bits);
    FramePresenter presenter;
    ASSERT_TRUE(presenter.Open(window, 16, 12, bits)) << presenter.Error();
    EXPECT_EQ(presenter.UsedPath(), FramePresenter::Path::WindowPixels);
    ASSERT_TRUE(presenter.Present(frame.pixels.data(), frame.Pitch(), 0, 0, 16, 12)) << presenter.Error();
    const Platform::FramePlacement p = Platform::FitFrame(c.windowWidth, c.windowHeight, 16, 12);
    for (int y = 0; y < c.windowHeight; ++y)
      for (int x = 0; x < c.windowWidth; ++x) {
        const Rgb got = WindowPixel(sdl, x, y);
        if (!p.Contains(x, y)) {
          ASSERT_TRUE(Near(got, {0, 0, 0})) << "bar at " << x << "," << y << ": " << got.r << "," << got.g << "," << got.b;
          continue;
        }
        // The frame pixel under the window pixel's centre; scaled, a blend
        // of it with neighbours, within one step of the gradient.
        const double fx = (x - p.left + 0.5) / p.scale - 0.5, fy = (y - p.top + 0.5) / p.scale - 0.5;
        const Rgb want{static_cast<int>(std::clamp(fx, 0.0, 15.0) * 16), static_cast<int>(std::clamp(fy, 0.0, 11.0) * 16), 0x80};
        ASSERT_TRUE(Near(got, want)) << x << "," << y << ": " << got.r << "," << got.g << "," << got.b << " for "
                                     << want.r << "," << want.g;
      }
    presenter.Close();
    Platform::DestroyAppWindow(window);
  }
}

// After a first present, only what changes is drawn again: window pixels
// outside the changed part's reach keep what the test wrote over them,
// while the changed part is shown right, even when the area handed over is
// the whole frame.
TEST_P(WindowPixels, OnlyTheChangedPartIsDrawnAgain) {
  const int bits = GetParam();
  const Platform::WindowHandle window = MakeWindow(32, 24);
  SDL_Window* sdl = static_cast<SDL_Window*>(Platform::GetNativeWindow(window));
  Frame frame(16, 12, bits);
  FramePresenter presenter;
  ASSERT_TRUE(presenter.Open(window, 16, 12, bits));
  ASSERT_TRUE(presenter.Present(frame.pixels.data(), frame.Pitch(), 0, 0, 16, 12));
  SDL_Surface* surface = SDL_GetWindowSurface(sdl);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 255));
  for (int y = 3; y < 5; ++y)
    for (int x = 12; x < 14; ++x) frame.Set(x, y, 255, 255, 255);
  ASSERT_TRUE(presenter.Present(frame.pixels.data(), frame.Pitch(), 0, 0, 16, 12));
  EXPECT_TRUE(Near(WindowPixel(sdl, 25, 7), {255, 255, 255}));
  EXPECT_TRUE(Near(WindowPixel(sdl, 26, 8), {255, 255, 255}));
  EXPECT_TRUE(Near(WindowPixel(sdl, 2, 20), {0, 0, 255})) << "far from the change: drawn again";
  EXPECT_TRUE(Near(WindowPixel(sdl, 24, 14), {0, 0, 255})) << "below the change: drawn again";
  // Nothing changed: nothing drawn, the present still succeeds.
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 255));
  ASSERT_TRUE(presenter.Present(frame.pixels.data(), frame.Pitch(), 0, 0, 16, 12));
  EXPECT_TRUE(Near(WindowPixel(sdl, 25, 7), {0, 0, 255}));
  presenter.Close();
  Platform::DestroyAppWindow(window);
}

// The window changes size between presents (as a mode switch or the
// desktop does): the next present, even of a small area, fills the new
// window's pixels with the whole frame at its new placement.
TEST_P(WindowPixels, ResizedWindowGetsTheWholeFrameAtItsNewSize) {
  const int bits = GetParam();
  const Platform::WindowHandle window = MakeWindow(16, 12);
  SDL_Window* sdl = static_cast<SDL_Window*>(Platform::GetNativeWindow(window));
  Frame frame(16, 12, bits);
  FramePresenter presenter;
  ASSERT_TRUE(presenter.Open(window, 16, 12, bits));
  ASSERT_TRUE(presenter.Present(frame.pixels.data(), frame.Pitch(), 0, 0, 16, 12));
  for (auto [w, h] : {std::pair{48, 24}, std::pair{8, 6}, std::pair{16, 12}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SDL_SetWindowSize(sdl, w, h);
    Platform::PumpMessages();
    ASSERT_TRUE(presenter.Present(frame.pixels.data(), frame.Pitch(), 3, 3, 1, 1)) << presenter.Error();
    SDL_Surface* surface = SDL_GetWindowSurface(sdl);
    ASSERT_EQ(surface->w, w);
    ASSERT_EQ(surface->h, h);
    const Platform::FramePlacement p = Platform::FitFrame(w, h, 16, 12);
    EXPECT_TRUE(Near(WindowPixel(sdl, p.left, p.top), {0, 0, 0x80}));
    EXPECT_TRUE(Near(WindowPixel(sdl, p.left + p.width - 1, p.top + p.height - 1), {240, 176, 0x80}));
    if (p.left > 0) {
      EXPECT_TRUE(Near(WindowPixel(sdl, 0, h / 2), {0, 0, 0}));
    }
  }
  presenter.Close();
  Platform::DestroyAppWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Depths, WindowPixels, ::testing::Values(16, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bit"; });

}  // namespace

// A full 800 x 600 frame through the display: an opaque backdrop and 200
// soft-edged sprites (one in four additive), then the present.  Ours is the
// 3D path (the renderer's textured quads into the render target, read back
// at the present); the peer is the software path the display takes in 2D
// (the surface blitters into the locked screen surface).  Both draw the
// same scene on the same display and window, and their frames are compared
// before any timing.  The label names the renderer SDL picked.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Rect.h"
#include "platform/FramePresenter.h"

using namespace Zuvi;

namespace {

constexpr int kW = 800, kH = 600, kSprites = 200, kSprite = 64;

class BenchApp : public ZuviAppBase {
 public:
  BenchApp() {
    onlyOneInstance = false;
    useLoadingThread = false;
    exitHook = [](int) {};
  }
  bool SkipFolderChangeHook(const std::string&) override { return true; }
};

struct Scene {
  BenchApp app;
  std::unique_ptr<DDImage> backdrop, sprite;
  std::string renderer;
  bool ready = false;

  Scene() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    Platform::TestDisplayConditions().desktopDepth = 32;
    app.width = kW;
    app.height = kH;
    app.display = new DDInterface(&app);
    app.display->mIs3D = true;
    app.Init();
    ready = app.display->mInitialized && app.display->mIs3D;
    if (ready && app.display->mD3DInterface->mDevice)
      renderer = app.display->mD3DInterface->mDevice->Identity().description;
    std::vector<uint32_t> screen = Bench::MakeScreen(kW, kH);
    backdrop = std::make_unique<DDImage>(app.display);
    backdrop->SetBits(screen.data(), kW, kH);
    std::vector<uint32_t> px = Bench::MakeSprite(kSprite);
    sprite = std::make_unique<DDImage>(app.display);
    sprite->SetBits(px.data(), kSprite, kSprite);
  }

  void Use3D(bool on) { app.SetHardware3D(on, true); }

  void DrawFrame() {
    // Drawn as a widget draw pass does: through a Graphics, with the screen
    // locked for the whole pass.
    DDImage* screen = app.display->GetScreenImage();
    bool locked = screen->LockSurface();
    Graphics g(screen);
    g.DrawImage(backdrop.get(), 0, 0);
    for (int i = 0; i < kSprites; ++i) {
      int x = static_cast<int>((i * 397u) % (kW - kSprite / 2)) - kSprite / 4;
      int y = static_cast<int>((i * 211u) % (kH - kSprite / 2)) - kSprite / 4;
      g.SetDrawMode(i % 4 == 3 ? DRAWMODE_ADDITIVE : DRAWMODE_NORMAL);
      g.DrawImage(sprite.get(), x, y);
    }
    if (locked) screen->UnlockSurface();
    app.display->Redraw(nullptr);
  }

  std::vector<uint32_t> Frame() {
    std::vector<uint32_t> out;
    Platform::LockedSurface locked;
    if (app.display->mDrawSurface->Lock(locked) < 0) return out;
    for (int y = 0; y < locked.height; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pixels) +
                                                              static_cast<size_t>(y) * locked.pitch);
      for (int x = 0; x < locked.width; ++x) out.push_back(row[x] & 0xFFFFFF);
    }
    app.display->mDrawSurface->Unlock();
    return out;
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Both paths draw the same frame: channels within the rounding of the
// backdrop's 16-bit texture and of the blends.
bool SameFrames(Scene& s, std::string& why) {
  if (!s.ready) {
    why = "no 3D display";
    return false;
  }
  s.Use3D(true);
  s.DrawFrame();
  std::vector<uint32_t> hardware = s.Frame();
  s.Use3D(false);
  s.DrawFrame();
  std::vector<uint32_t> software = s.Frame();
  if (hardware.size() != software.size() || hardware.empty()) {
    why = "frames of different sizes";
    return false;
  }
  long total = 0;
  int worst = 0;
  for (size_t i = 0; i < hardware.size(); ++i)
    for (int sh = 0; sh < 24; sh += 8) {
      int d = std::abs(static_cast<int>((hardware[i] >> sh) & 255) - static_cast<int>((software[i] >> sh) & 255));
      total += d;
      worst = std::max(worst, d);
    }
  if (worst > 12 || total > static_cast<long>(hardware.size()) * 3 * 3) {
    why = "frames differ: worst channel " + std::to_string(worst);
    return false;
  }
  return true;
}

bool FrameCheck(std::string& why) { return SameFrames(TheScene(), why); }

void Frame(benchmark::State& state, bool threeD) {
  Scene& s = TheScene();
  if (!s.ready) {
    state.SkipWithError("no 3D display");
    return;
  }
  s.Use3D(threeD);
  for (auto _ : state) s.DrawFrame();
  state.SetLabel(s.renderer);
}

void Ours(benchmark::State& state) { Frame(state, true); }
void Peer(benchmark::State& state) { Frame(state, false); }

const bool registered = (::setenv("SDL_AUDIODRIVER", "dummy", 0), Bench::RegisterPairs({{"frame_800x600_200_sprites_3d_vs_software", Ours, Peer, FrameCheck}}));

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv); }

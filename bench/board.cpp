// One busy board frame as the game draws it in 2D beside pixman compositing
// the same list of draws.
//
// The game starts headless on its packed containers, its display in the
// depth of this program (x8-8-8, or 5-6-5 for bench_board565), a level-3
// day is started as the shell starts one, six customers are let in on a
// queue of six places and handed the menu so that each waits with its order
// bubble and hearts, the oven is set baking and money popups rise; then the
// clock stands still.  Ours is LevelBoard::Draw onto the display's 800 x 600
// screen surface as the widget manager's draw pass makes it: the surface
// locked for the pass, nearest stretches in 2D, the backdrop included.
// The peer replays the draws that frame made, as recorded at the screen
// image (every fill, blit, stretch and rotated blit with its source
// rectangle, colour and mode; the text's glyph blits among them), with
// pixman_image_composite32 onto an 800 x 600 x8r8g8b8 (r5g6b5) image from
// premultiplied copies of the same pictures: OVER, or ADD for additive
// draws, an alpha mask for a faded draw, and for a tinted one OUT_REVERSE by
// the alpha then ADD through a component-alpha mask of the tint.  Every
// shortcut that gives the same pixels is the peer's too: a whole-pixel
// float blit and a same-size stretch on whole pixels are plain composites.
// A draw of a kind the replay does not know fails the check, so that both
// sides do the same work.  BENCH_BOARD_DUMP=<folder> writes both screens,
// the pixels apart, and the list of draws, for looking at a difference.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/BenchSupport.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"
#include "game/customers/Customer.h"
#include "game/kitchen/KitchenElement.h"
#include "game/board/LevelBoard.h"
#include "platform/FramePresenter.h"
#include "tests/support/GameTestKit.h"

using namespace Zuvi;

namespace {

constexpr int kScreenW = 800, kScreenH = 600;
#ifndef BENCH_BOARD_DEPTH
#define BENCH_BOARD_DEPTH 32
#endif
constexpr int kDepth = BENCH_BOARD_DEPTH;
using ScreenPixel = std::conditional_t<kDepth == 16, uint16_t, uint32_t>;

// One draw as it reached the screen image.
struct DrawCall {
  enum Kind { kFill, kBlit, kFloat, kStretch, kRotated, kOther } kind = kOther;
  int picture = -1;  // the source's pixels as drawn, in the recording's store
  Rect src, dest, clip;
  Color color;
  int mode = DRAWMODE_NORMAL;
  float x = 0, y = 0;
  double angle = 0;
  float centerX = 0, centerY = 0;
  bool nearest = false;
};

// A memory screen that logs each draw and then draws it.
// Sources are kept as copies of their pixels at the time of the draw: some
// pictures (a string's layer, say) live only for the draw.
struct Picture {
  std::vector<uint32_t> px;
  int width = 0, height = 0;
};

class RecordingScreen : public MemoryImage {
 public:
  std::vector<DrawCall> draws;
  std::vector<Picture> pictures;
  RecordingScreen() { Create(kScreenW, kScreenH); }

  void FillRect(const Rect& r, const Color& c, int mode) override {
    Record(DrawCall::kFill, nullptr, {}, r, {}, c, mode);
    MemoryImage::FillRect(r, c, mode);
  }
  void Blit(Image* s, int x, int y, const Rect& sr, const Color& c, int mode) override {
    Record(DrawCall::kBlit, s, sr, Rect(x, y, sr.mWidth, sr.mHeight), {}, c, mode);
    MemoryImage::Blit(s, x, y, sr, c, mode);
  }
  void BlitAtFloat(Image* s, float x, float y, const Rect& sr, const Rect& clip, const Color& c,
                   int mode) override {
    Record(DrawCall::kFloat, s, sr, {}, clip, c, mode).x = x;
    draws.back().y = y;
    MemoryImage::BlitAtFloat(s, x, y, sr, clip, c, mode);
  }
  void BlitStretched(Image* s, const Rect& dest, const Rect& sr, const Rect& clip, const Color& c, int mode,
                     bool nearest) override {
    Record(DrawCall::kStretch, s, sr, dest, clip, c, mode).nearest = nearest;
    MemoryImage::BlitStretched(s, dest, sr, clip, c, mode, nearest);
  }
  void BlitRotated(Image* s, float x, float y, const Rect& sr, const Rect& clip, const Color& c, int mode,
                   double angle, float cx, float cy) override {
    DrawCall& d = Record(DrawCall::kRotated, s, sr, {}, clip, c, mode);
    d.x = x;
    d.y = y;
    d.angle = angle;
    d.centerX = cx;
    d.centerY = cy;
    MemoryImage::BlitRotated(s, x, y, sr, clip, c, mode, angle, cx, cy);
  }
  // Everything else the replay does not cover.
  void DrawRect(const Rect& r, const Color& c, int mode) override {
    Other();
    MemoryImage::DrawRect(r, c, mode);
  }
  void DrawLine(double x1, double y1, double x2, double y2, const Color& c, int mode) override {
    Other();
    MemoryImage::DrawLine(x1, y1, x2, y2, c, mode);
  }
  void FillSpans(const Span* spans, int count, const Color& c, int mode) override {
    Other();
    MemoryImage::FillSpans(spans, count, c, mode);
  }
  bool FillPolygon(const Point* v, int n, const Rect& clip, const Color& c, int mode, int tx, int ty) override {
    Other();
    return MemoryImage::FillPolygon(v, n, clip, c, mode, tx, ty);
  }
  void BlitTransformed(Image* s, float x, float y, const Matrix3& m, const Rect& clip, const Color& c, int mode,
                       const Rect& sr, bool filtered) override {
    Other();
    MemoryImage::BlitTransformed(s, x, y, m, clip, c, mode, sr, filtered);
  }
  void BlitTriangles(Image* s, const TriangleVertex (*t)[3], int n, const Rect& clip, const Color& c, int mode,
                     float tx, float ty, bool filtered) override {
    Other();
    MemoryImage::BlitTriangles(s, t, n, clip, c, mode, tx, ty, filtered);
  }
  void BlitMirrored(Image* s, int x, int y, const Rect& sr, const Color& c, int mode) override {
    Other();
    MemoryImage::BlitMirrored(s, x, y, sr, c, mode);
  }
  void BlitStretchedMirrored(Image* s, const Rect& dest, const Rect& sr, const Rect& clip, const Color& c, int mode,
                             bool nearest) override {
    Other();
    MemoryImage::BlitStretchedMirrored(s, dest, sr, clip, c, mode, nearest);
  }

 private:
  DrawCall& Record(DrawCall::Kind kind, Image* s, const Rect& sr, const Rect& dest, const Rect& clip, const Color& c,
                   int mode) {
    DrawCall d;
    d.kind = kind;
    d.picture = Keep(dynamic_cast<MemoryImage*>(s));
    d.src = sr;
    d.dest = dest;
    d.clip = clip;
    d.color = c;
    d.mode = mode;
    draws.push_back(d);
    return draws.back();
  }
  void Other() { draws.emplace_back(); }
  int Keep(MemoryImage* image) {
    const uint32_t* bits = image ? image->GetBits() : nullptr;
    if (!bits) return -1;
    const size_t n = size_t(image->mWidth) * image->mHeight;
    auto last = lastOf.find(image);
    if (last != lastOf.end()) {
      const Picture& p = pictures[last->second];
      if (p.width == image->mWidth && p.height == image->mHeight && std::equal(bits, bits + n, p.px.begin()))
        return last->second;
    }
    pictures.push_back({std::vector<uint32_t>(bits, bits + n), image->mWidth, image->mHeight});
    return lastOf[image] = int(pictures.size()) - 1;
  }
  std::map<MemoryImage*, int> lastOf;
};

// The game started on its containers in a scratch folder, a level-3 day
// under way.
struct Game {
  std::filesystem::path root;
  std::unique_ptr<GameTest::TestGameApp> app;
  LevelBoard* board = nullptr;
  std::string failure;

  Game() { failure = Start(); }
  // Empty when the day is under way, else what went wrong.
  std::string Start() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    root = std::filesystem::temp_directory_path() / ("bench_board_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    for (const char* d : {"data", "config", "share"}) std::filesystem::create_directories(root / d);
    for (const char* name : {"images.dat", "config_eng.dat", "music.dat"})
      std::filesystem::create_symlink(std::filesystem::path(BENCH_DATA_DIR) / name, root / "data" / name);
    if (::chdir(root.c_str()) != 0) std::abort();
    ::setenv("HOME", root.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);

    // The desktop and the full screen (where a first run goes after the
    // title) both in this program's depth.
    Platform::TestDisplayConditions().desktopDepth = kDepth;
    app = std::make_unique<GameTest::TestGameApp>();
    app->fullScreenDepth = kDepth;
    app->Init();
    if (!app->display || !app->display->GetScreenImage()) return "the game has no screen surface";
    if (app->IsHardware3DOn()) return "the game's display is in 3D";
    if (!app->fatalErrors.empty()) return app->fatalErrors[0];
    app->LoaderBody();
    if (!app->fatalErrors.empty()) return app->fatalErrors[0];
    app->TitleFinished();
    if (app->career.levels.size() < 3) return "the career has no third level";
    app->career.level = 2;
    app->career.subLevel = 6;
    app->career.CurrentPlayer().lives = 3;
    app->SwitchLevelGroup(2);
    app->StartCareerLevel();
    board = app->board;
    if (!board) return "no board started";
    Play();
    DDImage* screen = app->display->GetScreenImage();
    if (!screen || !screen->LockSurface()) return "the screen surface cannot be locked";
    const int bits = screen->mLockedSurfaceDesc.bitsPerPixel;
    screen->UnlockSurface();
    if (bits != kDepth) return "the screen surface has " + std::to_string(bits) + " bits a pixel";
    return "";
  }
  ~Game() {
    app.reset();
    std::filesystem::remove_all(root);
  }
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
      app->Advance(10);
      board->Update();
    }
  }

  // The opening fade skipped, six customers let in on a queue of six
  // places (the day's four spread over the screen's width), each handed
  // the menu so that all of them order, the machines started, money
  // earned.
  void Play() {
    board->fadeIn.progress = board->fadeIn.duration + 1.0f;
    auto& path = board->customers.pathPoints;
    if (!path.empty() && path.size() < 6) {
      const CustomerPathPoint front = path.front();
      path.resize(6);
      for (int i = 0; i < 6; ++i) {
        const int x = 720 - 125 * i;
        path[size_t(i)] = {x, front.y, x + front.xMoney - front.x, front.yMoney};
      }
    }
    Tick(2);
    for (int i = 0; i < 6; ++i) {
      board->customers.AddCustomer(*board->catalogue, -1);
      Tick(100);
    }
    // Only the six: a scheduled arrival meanwhile is sent away.
    auto& queue = board->customers.customers;
    while (queue.size() > 6) queue.pop_back();
    for (auto& c : queue) c->menuGiven = true;
    Tick(400);
    // The oven set going as a click on its first button does: she walks there and starts
    // it; the frame catches it two seconds into its bake.  The customers
    // are given the patience to wait for it.
    for (auto& c : queue) c->AddHearts(2);
    for (auto& e : board->kitchen.elements) {
      if (e->kind != KitchenElementKind::CakeOven || e->options.empty()) continue;
      const Form& button = *e->options.front();
      board->HandleClick(e->xGlobal + button.x + button.width / 2, e->yGlobal + button.y + button.height / 2);
      for (int i = 0; i < 1000 && e->timeLeft == 0.0f; ++i) Tick(1);
    }
    Tick(200);
    for (int i = 0; i < 4; ++i) board->money->AddPopup(25 + 10 * i, 150 + 140 * i, 300 + 20 * i);
    Tick(20);
    board->levelClock.paused = true;
    // A drawn frame settles what drawing places (the cakes in the order
    // bubbles); every frame after it is the same.
    DrawOn(app->display->GetScreenImage());
  }
  // The board drawn as the widget manager's pass draws it: the screen
  // locked for the pass, a fresh context with the 2D display's nearest
  // stretches, placed at the board's position.
  void DrawOn(Image* screen) {
    DDImage* surface = dynamic_cast<DDImage*>(screen);
    const bool locked = surface && surface->LockSurface();
    Graphics g(screen);
    Graphics child(g);
    child.SetNearestStretch(!app->IsHardware3DOn());
    child.Translate(board->mX, board->mY);
    board->Draw(&child);
    if (locked) surface->UnlockSurface();
  }
};

Game& TheGame() {
  static Game game;
  return game;
}

// Our side: the board drawn onto the display's screen surface.
struct OursScreen {
  DDImage* screen = TheGame().app->display->GetScreenImage();
  void Draw() { TheGame().DrawOn(screen); }
  // The surface's pixels, one value a pixel as the surface holds it.
  std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> out;
    if (!screen->LockSurface()) return out;
    const Platform::LockedSurface& d = screen->mLockedSurfaceDesc;
    for (int y = 0; y < kScreenH; ++y) {
      const auto* row = reinterpret_cast<const ScreenPixel*>(static_cast<const char*>(d.pixels) + size_t(y) * d.pitch);
      out.insert(out.end(), row, row + kScreenW);
    }
    screen->UnlockSurface();
    return out;
  }
};

// The frame's draws and pictures as the board makes them; made once.
struct Frame {
  std::vector<DrawCall> draws;
  std::vector<Picture> pictures;
};
const Frame& TheFrame() {
  static Frame frame = [] {
    RecordingScreen screen;
    TheGame().DrawOn(&screen);
    return Frame{screen.draws, screen.pictures};
  }();
  return frame;
}
const std::vector<DrawCall>& FrameDraws() { return TheFrame().draws; }

pixman_color_t PixmanColor(const Color& c, int a) {
  auto ch = [&](int v) { return uint16_t(v * a / 255 * 257); };
  return {ch(c.mRed), ch(c.mGreen), ch(c.mBlue), uint16_t(a * 257)};
}

// The peer: the same draws, composited by pixman.
struct PeerScreen {
  std::vector<ScreenPixel> px = std::vector<ScreenPixel>(size_t(kScreenW) * kScreenH, 0);
  pixman_image_t* screen =
      pixman_image_create_bits(kDepth == 16 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8, kScreenW, kScreenH,
                               reinterpret_cast<uint32_t*>(px.data()), kScreenW * int(sizeof(ScreenPixel)));
  std::vector<std::pair<std::vector<uint32_t>, pixman_image_t*>> images;
  // Per draw: the source, its mask (tint and alpha), and for a tint the
  // mask of the destination's share.
  struct Step {
    const DrawCall* draw;
    pixman_image_t* src = nullptr;
    pixman_image_t* mask = nullptr;
    pixman_image_t* keep = nullptr;
    pixman_op_t op = PIXMAN_OP_OVER;
    // A filtered shrink: pixman's separable convolution (box reconstruction
    // and sampling: each source pixel weighed by its overlap with the
    // destination pixel, as ours does), its kernels made once.
    std::vector<pixman_fixed_t> kernel;
  };
  std::vector<Step> steps;

  PeerScreen() {
    for (const Picture& p : TheFrame().pictures) {
      images.emplace_back(Bench::Premultiply(p.px), nullptr);
      images.back().second = pixman_image_create_bits(PIXMAN_a8r8g8b8, p.width, p.height,
                                                      images.back().first.data(), p.width * 4);
    }
    for (const DrawCall& d : FrameDraws()) {
      Step s;
      s.draw = &d;
      const bool add = d.mode == DRAWMODE_ADDITIVE;
      s.op = add ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
      if (d.kind == DrawCall::kFill) {
        pixman_color_t c = PixmanColor(d.color, d.color.mAlpha);
        s.src = pixman_image_create_solid_fill(&c);
      } else if (d.picture >= 0) {
        s.src = images[size_t(d.picture)].second;
        const bool tinted = d.color.mRed != 255 || d.color.mGreen != 255 || d.color.mBlue != 255;
        if (tinted) {
          // dest * (1 - srcA * a) + src * tint * a: the source's alpha takes
          // out the destination's share, then the tinted source is added.
          pixman_color_t a = {0, 0, 0, uint16_t(d.color.mAlpha * 257)};
          s.keep = pixman_image_create_solid_fill(&a);
          pixman_color_t t = PixmanColor(d.color, d.color.mAlpha);
          s.mask = pixman_image_create_solid_fill(&t);
          pixman_image_set_component_alpha(s.mask, true);
        } else if (d.color.mAlpha != 255) {
          pixman_color_t a = {0, 0, 0, uint16_t(d.color.mAlpha * 257)};
          s.mask = pixman_image_create_solid_fill(&a);
        }
      }
      if (d.kind == DrawCall::kStretch && !d.nearest &&
          (d.dest.mWidth < d.src.mWidth || d.dest.mHeight < d.src.mHeight)) {
        int n = 0;
        pixman_fixed_t* params = pixman_filter_create_separable_convolution(
            &n, pixman_double_to_fixed(double(d.src.mWidth) / d.dest.mWidth),
            pixman_double_to_fixed(double(d.src.mHeight) / d.dest.mHeight), PIXMAN_KERNEL_BOX,
            PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
        s.kernel.assign(params, params + n);
        std::free(params);
      }
      steps.push_back(s);
    }
  }
  ~PeerScreen() {
    for (Step& s : steps) {
      if (s.draw->kind == DrawCall::kFill && s.src) pixman_image_unref(s.src);
      if (s.mask) pixman_image_unref(s.mask);
      if (s.keep) pixman_image_unref(s.keep);
    }
    for (auto& image : images) pixman_image_unref(image.second);
    pixman_image_unref(screen);
  }
  void Composite(const Step& s, int sx, int sy, int dx, int dy, int w, int h) {
    if (s.keep) {
      pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, s.src, s.keep, screen, sx, sy, 0, 0, dx, dy, w, h);
      pixman_image_composite32(PIXMAN_OP_ADD, s.src, s.mask, screen, sx, sy, 0, 0, dx, dy, w, h);
    } else {
      pixman_image_composite32(s.op, s.src, s.mask, screen, sx, sy, 0, 0, dx, dy, w, h);
    }
  }

  // A transformed draw: dest pixel -> source point, clipped to the clip and
  // the destination box.
  void Transformed(const Step& s, const pixman_transform_t& t, pixman_filter_t filter, Rect box) {
    box = box.Intersection(s.draw->clip).Intersection(Rect(0, 0, kScreenW, kScreenH));
    if (box.mWidth <= 0 || box.mHeight <= 0) return;
    pixman_image_set_transform(s.src, &t);
    if (!s.kernel.empty())
      pixman_image_set_filter(s.src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, s.kernel.data(), int(s.kernel.size()));
    else
      pixman_image_set_filter(s.src, filter, nullptr, 0);
    pixman_image_set_repeat(s.src, PIXMAN_REPEAT_NONE);
    Composite(s, box.mX, box.mY, box.mX, box.mY, box.mWidth, box.mHeight);
    pixman_image_set_transform(s.src, nullptr);
    pixman_image_set_filter(s.src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  }

  void Draw() {
    for (const Step& s : steps) {
      const DrawCall& d = *s.draw;
      switch (d.kind) {
        case DrawCall::kFill:
          Composite(s, 0, 0, d.dest.mX, d.dest.mY, d.dest.mWidth, d.dest.mHeight);
          break;
        case DrawCall::kBlit:
          if (s.src) Composite(s, d.src.mX, d.src.mY, d.dest.mX, d.dest.mY, d.src.mWidth, d.src.mHeight);
          break;
        case DrawCall::kFloat:
        case DrawCall::kStretch:
        case DrawCall::kRotated: {
          if (!s.src) break;
          pixman_transform_t t;
          Rect box;
          pixman_filter_t filter = PIXMAN_FILTER_BILINEAR;
          if (d.kind == DrawCall::kFloat) {
            // A whole-pixel position is a plain blit.
            if (d.x == std::floor(d.x) && d.y == std::floor(d.y)) {
              Rect dr(int(d.x), int(d.y), d.src.mWidth, d.src.mHeight);
              dr = dr.Intersection(d.clip);
              if (dr.mWidth > 0 && dr.mHeight > 0)
                Composite(s, d.src.mX + dr.mX - int(d.x), d.src.mY + dr.mY - int(d.y), dr.mX, dr.mY, dr.mWidth,
                          dr.mHeight);
              break;
            }
            pixman_transform_init_translate(&t, pixman_double_to_fixed(d.src.mX - d.x),
                                            pixman_double_to_fixed(d.src.mY - d.y));
            box = Rect(int(std::floor(d.x)), int(std::floor(d.y)), d.src.mWidth + 2, d.src.mHeight + 2);
          } else if (d.kind == DrawCall::kStretch) {
            // The same size: a plain composite of the clipped area.
            if (d.dest.mWidth == d.src.mWidth && d.dest.mHeight == d.src.mHeight) {
              Rect dr = d.dest.Intersection(d.clip).Intersection(Rect(0, 0, kScreenW, kScreenH));
              if (dr.mWidth > 0 && dr.mHeight > 0)
                Composite(s, d.src.mX + dr.mX - d.dest.mX, d.src.mY + dr.mY - d.dest.mY, dr.mX, dr.mY, dr.mWidth,
                          dr.mHeight);
              break;
            }
            // A shrink maps the destination onto the source edge to edge;
            // ours spreads a filtered enlargement from the first source
            // pixel to the last, so that one maps pixel 0 to pixel 0 and
            // pixel n - 1 to pixel m - 1 (in pixman's frame, pixel centres
            // at +0.5).
            auto axis = [&](int from, int fromSize, int to, int toSize, double& scale, double& offset) {
              if (d.nearest) {
                // Ours takes the source pixel under the destination
                // pixel's left (top) edge, stepping in 16.16; pixman
                // samples at the pixel's centre and takes the pixel that
                // holds the point.
                scale = double(fromSize) / toSize;
                offset = from - (to + 0.5) * scale + 1.0 / 65536;
              } else if (toSize <= fromSize) {
                scale = double(fromSize) / toSize;
                offset = from - to * scale;
              } else {
                scale = toSize > 1 ? double(fromSize - 1) / (toSize - 1) : 0.0;
                offset = from + 0.5 - (to + 0.5) * scale;
              }
            };
            double sx, ox, sy, oy;
            axis(d.src.mX, d.src.mWidth, d.dest.mX, d.dest.mWidth, sx, ox);
            axis(d.src.mY, d.src.mHeight, d.dest.mY, d.dest.mHeight, sy, oy);
            pixman_f_transform_t f;
            pixman_f_transform_init_scale(&f, sx, sy);
            f.m[0][2] = ox;
            f.m[1][2] = oy;
            pixman_transform_from_pixman_f_transform(&t, &f);
            box = d.dest;
            filter = d.nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR;
          } else {
            // Ours maps screen pixel q to the source point
            //   centre + M (q - (x, y) - centre),  M = [c -s; s c],
            // read bilinearly with whole coordinates on the pixels; pixman
            // maps pixel centres and puts the pixels' centres at +0.5.
            const double c = std::cos(d.angle), sn = std::sin(d.angle);
            const double ox = d.x + d.centerX + 0.5, oy = d.y + d.centerY + 0.5;
            pixman_f_transform_t f;
            pixman_f_transform_init_identity(&f);
            f.m[0][0] = c;
            f.m[0][1] = -sn;
            f.m[1][0] = sn;
            f.m[1][1] = c;
            f.m[0][2] = -(c * ox - sn * oy) + d.centerX + 0.5 + d.src.mX;
            f.m[1][2] = -(sn * ox + c * oy) + d.centerY + 0.5 + d.src.mY;
            pixman_transform_from_pixman_f_transform(&t, &f);
            const double r = std::hypot(d.src.mWidth, d.src.mHeight) + 2;
            box = Rect(int(ox - r), int(oy - r), int(2 * r), int(2 * r));
          }
          Transformed(s, t, filter, box);
          break;
        }
        case DrawCall::kOther:
          break;
      }
    }
  }
};

void FrameOurs(benchmark::State& st) {
  OursScreen o;
  o.Draw();  // the images' caches made outside the loop
  for (auto _ : st) o.Draw();
}

void FramePeer(benchmark::State& st) {
  PeerScreen p;
  p.Draw();
  for (auto _ : st) p.Draw();
}

// The frame checked: it is busy (six customers with orders), its draws are
// all covered by the replay, and both screens agree in every channel within
// kTolerance (rounding: ours blends its pictures premultiplied in the
// surface's format with 256 - alpha, the peer premultiplied 8-bit copies
// with 255 - alpha; on 5-6-5 both round to the channel's steps at every
// translucent layer, the board stacks them two deep, and a tinted glyph's
// edge is tinted from its 5-bit premultiplied channel where pixman tints
// 8 bits: four steps of a 5-bit channel, widened) but for at most
// kResampledPixels
// pixels, all inside resampled draws (stretched to another size, turned, or
// placed between pixels), where the two sides' sampling differs: ours
// steps through the source in 16.16 fixed point and turns with its own
// bilinear steps.
constexpr int kTolerance = kDepth == 16 ? 33 : 6;
constexpr size_t kResampledPixels = 2500;

// Marks the screen pixels that resampled draws may reach.
std::vector<bool> ResampledArea() {
  std::vector<bool> area(size_t(kScreenW) * kScreenH, false);
  for (const DrawCall& d : FrameDraws()) {
    Rect box;
    if (d.kind == DrawCall::kStretch && (d.dest.mWidth != d.src.mWidth || d.dest.mHeight != d.src.mHeight))
      box = d.dest;
    else if (d.kind == DrawCall::kRotated || d.kind == DrawCall::kFloat) {
      const double r = std::hypot(d.src.mWidth, d.src.mHeight) + 2;
      box = Rect(int(d.x + d.centerX - r), int(d.y + d.centerY - r), int(2 * r), int(2 * r));
    } else {
      continue;
    }
    box = box.Intersection(Rect(0, 0, kScreenW, kScreenH));
    for (int y = box.mY; y < box.mY + box.mHeight; ++y)
      for (int x = box.mX; x < box.mX + box.mWidth; ++x) area[size_t(y) * kScreenW + x] = true;
  }
  return area;
}

bool FrameCheck(std::string& why) {
  Game& game = TheGame();
  if (!game.failure.empty()) {
    why = "the game did not start: " + game.failure;
    return false;
  }
  if (game.board->customers.customers.size() != 6) {
    why = std::to_string(game.board->customers.customers.size()) + " customers in the shop, not 6";
    return false;
  }
  std::map<int, int> kinds;
  for (const DrawCall& d : FrameDraws()) ++kinds[d.kind];
  if (kinds[DrawCall::kOther]) {
    why = std::to_string(kinds[DrawCall::kOther]) + " draws of a kind the replay does not cover";
    return false;
  }
  OursScreen o;
  PeerScreen p;
  o.Draw();
  p.Draw();
  // Both screens as 8-bit channels (a 5-6-5 channel widened by repeating
  // its top bits).
  auto rgb = [](uint32_t v) -> uint32_t {
    if constexpr (kDepth == 16) {
      const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
      return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
    } else {
      return v & 0xFFFFFFu;
    }
  };
  std::vector<uint32_t> ours = o.Pixels(), peer(p.px.begin(), p.px.end());
  if (ours.size() != peer.size()) {
    why = "the screen surface could not be read";
    return false;
  }
  for (size_t i = 0; i < ours.size(); ++i) {
    ours[i] = rgb(ours[i]);
    peer[i] = rgb(peer[i]);
  }
  if (const char* dump = std::getenv("BENCH_BOARD_DUMP")) {
    for (const DrawCall& d : FrameDraws())
      std::fprintf(stderr, "draw %d pic %d src %d,%d %dx%d dest %d,%d %dx%d at %.2f,%.2f angle %.3f centre %.1f,%.1f "
                   "colour %d,%d,%d,%d mode %d%s\n", d.kind, d.picture, d.src.mX, d.src.mY, d.src.mWidth,
                   d.src.mHeight, d.dest.mX, d.dest.mY, d.dest.mWidth, d.dest.mHeight, d.x, d.y, d.angle,
                   d.centerX, d.centerY, d.color.mRed, d.color.mGreen, d.color.mBlue, d.color.mAlpha, d.mode,
                   d.nearest ? " nearest" : "");
    // Both screens as pictures, to look at a difference.
    for (int side = 0; side < 3; ++side) {
      ImageLib::Image png;
      png.width = kScreenW;
      png.height = kScreenH;
      png.pixels = static_cast<uint32_t*>(std::malloc(ours.size() * sizeof(uint32_t)));
      for (size_t i = 0; i < ours.size(); ++i) {
        std::string unused;
        const bool apart = Bench::CountDifferentPixels(&ours[i], &peer[i], 1, 3, unused) != 0;
        png.pixels[i] = 0xFF000000u | (side == 2 ? (apart ? 0xFF0000u : (ours[i] >> 2) & 0x3F3F3Fu)
                                       : side   ? peer[i]
                                                : ours[i]);
      }
      ImageLib::WritePng(std::string(dump) + (side == 2 ? "/apart.png" : side ? "/peer.png" : "/ours.png"), &png);
    }
  }
  const std::vector<bool> resampled = ResampledArea();
  size_t inside = 0, outside = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    std::string unused;
    if (Bench::CountDifferentPixels(&ours[i], &peer[i], 1, kTolerance, unused) == 0) continue;
    if (resampled[i]) {
      ++inside;
    } else if (outside++ == 0) {
      why = "pixel " + std::to_string(i % kScreenW) + "," + std::to_string(i / kScreenW) + " differs: " + unused;
    }
  }
  std::string detail;
  Bench::CountDifferentPixels(ours.data(), peer.data(), ours.size(), kTolerance, detail);
  std::fprintf(stderr,
               "board frame: %zu draws (fill %d, blit %d, float %d, stretch %d, rotated %d), %zu customers; "
               "beyond %d apart: %zu pixels in resampled draws, %zu elsewhere%s%s\n",
               FrameDraws().size(), kinds[DrawCall::kFill], kinds[DrawCall::kBlit], kinds[DrawCall::kFloat],
               kinds[DrawCall::kStretch], kinds[DrawCall::kRotated], game.board->customers.customers.size(),
               kTolerance, inside, outside, inside + outside ? "; " : "", detail.c_str());
  if (outside) {
    why += " outside the resampled draws (" + std::to_string(outside) + " such pixels)";
    return false;
  }
  if (inside > kResampledPixels) {
    why = std::to_string(inside) + " pixels of resampled draws differ by more than " + std::to_string(kTolerance) +
          " (at most " + std::to_string(kResampledPixels) + " allowed): " + detail;
    return false;
  }
  return true;
}

[[maybe_unused]] const bool kRegistered = Bench::RegisterPairs({
    {kDepth == 16 ? "board_frame_level3_six_customers_surface_565" : "board_frame_level3_six_customers_surface_x888",
     FrameOurs, FramePeer, FrameCheck},
});

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv); }

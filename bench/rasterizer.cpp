// The software triangle rasterizer against its peers, in one run:
//  - a 256 x 256 image turned by 30 degrees into an 800 x 600 32-bit ARGB
//    target, nearest and bilinear, against pixman's affine-transformed OVER
//    composite of the same image;
//  - 10,000 small textured triangles into the same target, against
//    SDL_RenderGeometry on SDL's software renderer.
// Each pair's targets are compared first.  The sides place a pixel on an
// edge by their own rules (ours by the triangle's edges, pixman by filtering
// against the transparent outside, SDL by its own edge test), so pixels
// within kEdgeBand of an edge are left out; every other pixel must be within
// a tolerance a channel.  The picture changes smoothly (one step a texel), so
// 2 takes a sampling position a texel apart, and no more; bilinear takes 4,
// as our sample weighs its four texels in 8 bits and a full channel comes
// out up to 3 below the peer's.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/rasterizer/RasterTypes.h"

namespace {

constexpr int kTexSize = 256;
constexpr int kDestW = 800, kDestH = 600;
constexpr float kAngle = 0.5235988f;  // 30 degrees
constexpr int kTriangles = 10000;

constexpr float kEdgeBand = 2.0f;

// An opaque picture with detail in every channel, each a step a texel at most.
std::vector<uint32_t> MakePicture() {
  std::vector<uint32_t> px(kTexSize * kTexSize);
  for (int y = 0; y < kTexSize; ++y)
    for (int x = 0; x < kTexSize; ++x)
      px[y * kTexSize + x] = 0xFF000000u | (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) |
                             static_cast<uint32_t>((x + y) / 2);
  return px;
}

// Marks the target's pixels whose centre lies within kEdgeBand of the
// segment (x0, y0)-(x1, y1).
void MarkNearSegment(std::vector<uint8_t>& near, float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  const int left = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - kEdgeBand)));
  const int right = std::min(kDestW - 1, static_cast<int>(std::ceil(std::max(x0, x1) + kEdgeBand)));
  const int top = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - kEdgeBand)));
  const int bottom = std::min(kDestH - 1, static_cast<int>(std::ceil(std::max(y0, y1) + kEdgeBand)));
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      const float px = x + 0.5f - x0, py = y + 0.5f - y0;
      const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
      const float ex = px - t * dx, ey = py - t * dy;
      if (ex * ex + ey * ey <= kEdgeBand * kEdgeBand) near[static_cast<size_t>(y) * kDestW + x] = 1;
    }
}

// Both targets, off the marked pixels, within tolerance a channel; and
// ours drew something.
bool SameOffEdges(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& peer,
                  const std::vector<uint8_t>& near, int tolerance, std::string& why) {
  size_t compared = 0, changed = 0, bad = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    changed += ours[i] != 0xFF336699u;
    if (near[i]) continue;
    ++compared;
    for (int sh = 0; sh < 32; sh += 8) {
      const int d = std::abs(static_cast<int>(ours[i] >> sh & 255) - static_cast<int>(peer[i] >> sh & 255));
      if (d <= tolerance) continue;
      if (bad++ == 0)
        why = "pixel (" + std::to_string(i % kDestW) + ", " + std::to_string(i / kDestW) + ") differs by " +
              std::to_string(d) + " (tolerance " + std::to_string(tolerance) + ")";
      break;
    }
  }
  if (bad) why += ", " + std::to_string(bad) + " of " + std::to_string(compared) + " pixels";
  if (changed == 0) why = "ours drew nothing";
  return bad == 0 && changed != 0;
}

struct Scene {
  std::vector<uint32_t> picture = MakePicture();
  Zuvi::MemoryImage texture;
  std::vector<uint32_t> dest = std::vector<uint32_t>(kDestW * kDestH, 0xFF336699u);
  Zuvi::TriangleVertex triangles[kTriangles][3];

  Scene() {
    texture.SetBits(picture.data(), kTexSize, kTexSize);
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> px(0.0f, kDestW - 16.0f), py(0.0f, kDestH - 16.0f), d(4.0f, 16.0f),
        uv(0.0f, 0.9f);
    for (auto& t : triangles) {
      const float x = px(rng), y = py(rng), u = uv(rng), v = uv(rng);
      t[0] = {x, y, u, v, 0};
      t[1] = {x + d(rng), y + d(rng) * 0.3f, u + 0.05f, v, 0};
      t[2] = {x + d(rng) * 0.3f, y + d(rng), u, v + 0.05f, 0};
    }
  }
};

Scene& GetScene() {
  static Scene scene;
  return scene;
}

void DrawOursQuad(std::vector<uint32_t>& dest, bool filtered) {
  Scene& s = GetScene();
  Zuvi::Matrix3 m;
  m.Rotate(kAngle);
  Zuvi::MemoryImage::BlitTransformedTo(&s.texture, kDestW / 2.0f, kDestH / 2.0f, m, Zuvi::Rect(0, 0, kDestW, kDestH),
                                       Zuvi::Color::White, 0, Zuvi::Rect(0, 0, kTexSize, kTexSize), dest.data(),
                                       kDestW * 4, Zuvi::RASTER_FORMAT_8888, filtered);
}

void OursQuad(benchmark::State& state, bool filtered) {
  Scene& s = GetScene();
  for (auto _ : state) {
    DrawOursQuad(s.dest, filtered);
    benchmark::DoNotOptimize(s.dest.data());
  }
}

// pixman's picture turned about the target's centre, over dest.
struct PeerQuadScene {
  pixman_image_t* src;
  pixman_image_t* dst;
  int x0, y0, side;

  PeerQuadScene(std::vector<uint32_t>& dest, bool filtered) {
    Scene& s = GetScene();
    src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTexSize, kTexSize, s.picture.data(), kTexSize * 4);
    dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kDestW, kDestH, dest.data(), kDestW * 4);
    // Destination to source: turn back by the angle about the target's
    // centre, then move to the picture's centre.
    const double c = std::cos(kAngle), sn = std::sin(kAngle);
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(c);
    t.matrix[0][1] = pixman_double_to_fixed(-sn);
    t.matrix[0][2] = pixman_double_to_fixed(kTexSize / 2.0 - c * kDestW / 2.0 + sn * kDestH / 2.0);
    t.matrix[1][0] = pixman_double_to_fixed(sn);
    t.matrix[1][1] = pixman_double_to_fixed(c);
    t.matrix[1][2] = pixman_double_to_fixed(kTexSize / 2.0 - sn * kDestW / 2.0 - c * kDestH / 2.0);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, filtered ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    // Only the turned picture's bounding box is composited.
    const int half = static_cast<int>(std::ceil((kTexSize / 2.0) * (c + sn))) + 1;
    x0 = kDestW / 2 - half;
    y0 = kDestH / 2 - half;
    side = 2 * half;
  }
  ~PeerQuadScene() {
    pixman_image_unref(src);
    pixman_image_unref(dst);
  }
  void Draw() { pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, x0, y0, 0, 0, x0, y0, side, side); }
};

void PeerQuad(benchmark::State& state, bool filtered) {
  std::vector<uint32_t> dest(kDestW * kDestH, 0xFF336699u);
  PeerQuadScene peer(dest, filtered);
  for (auto _ : state) {
    peer.Draw();
    benchmark::DoNotOptimize(dest.data());
  }
}

template <bool Filtered>
bool QuadCheck(std::string& why) {
  std::vector<uint32_t> ours(kDestW * kDestH, 0xFF336699u), peer = ours;
  DrawOursQuad(ours, Filtered);
  PeerQuadScene(peer, Filtered).Draw();
  // The picture's four edges, turned as ours turns them.
  Zuvi::Matrix3 m;
  m.Rotate(kAngle);
  const float h = kTexSize / 2.0f;
  const float corner[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  float at[4][2];
  for (int k = 0; k < 4; ++k) {
    const Zuvi::Vector3 p = m.TransformVector(Zuvi::Vector3(corner[k][0], corner[k][1], 1.0f));
    at[k][0] = p.x + kDestW / 2.0f;
    at[k][1] = p.y + kDestH / 2.0f;
  }
  std::vector<uint8_t> near(ours.size(), 0);
  for (int k = 0; k < 4; ++k) MarkNearSegment(near, at[k][0], at[k][1], at[(k + 1) % 4][0], at[(k + 1) % 4][1]);
  return SameOffEdges(ours, peer, near, Filtered ? 4 : 2, why);
}


void DrawOursTriangles(std::vector<uint32_t>& dest) {
  Scene& s = GetScene();
  Zuvi::MemoryImage::BlitTrianglesTo(&s.texture, s.triangles, kTriangles, Zuvi::Rect(0, 0, kDestW, kDestH),
                                     Zuvi::Color::White, 0, dest.data(), kDestW * 4, Zuvi::RASTER_FORMAT_8888, 0.0f,
                                     0.0f, false);
}

void OursTriangles(benchmark::State& state) {
  Scene& s = GetScene();
  for (auto _ : state) {
    DrawOursTriangles(s.dest);
    benchmark::DoNotOptimize(s.dest.data());
  }
}

// SDL's software renderer drawing the same triangles into dest.
struct PeerTriangleScene {
  SDL_Surface* target = nullptr;
  SDL_Surface* picture = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<SDL_Vertex> vertices;

  explicit PeerTriangleScene(std::vector<uint32_t>& dest) {
    Scene& s = GetScene();
    target = SDL_CreateRGBSurfaceWithFormatFrom(dest.data(), kDestW, kDestH, 32, kDestW * 4, SDL_PIXELFORMAT_ARGB8888);
    picture = SDL_CreateRGBSurfaceWithFormatFrom(s.picture.data(), kTexSize, kTexSize, 32, kTexSize * 4,
                                                 SDL_PIXELFORMAT_ARGB8888);
    renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    texture = renderer && picture ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
    if (!texture) return;
    // The picture is opaque: it is copied, as the rasterizer copies it.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    vertices.reserve(kTriangles * 3);
    for (const auto& t : s.triangles)
      for (const auto& v : t) vertices.push_back({{v.x, v.y}, {255, 255, 255, 255}, {v.u, v.v}});
  }
  ~PeerTriangleScene() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (picture) SDL_FreeSurface(picture);
    if (target) SDL_FreeSurface(target);
  }
  void Draw() {
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    SDL_RenderFlush(renderer);
  }
};

void PeerTriangles(benchmark::State& state) {
  std::vector<uint32_t> dest(kDestW * kDestH, 0xFF336699u);
  PeerTriangleScene peer(dest);
  if (!peer.texture) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) {
    peer.Draw();
    benchmark::DoNotOptimize(dest.data());
  }
}

bool TrianglesCheck(std::string& why) {
  std::vector<uint32_t> ours(kDestW * kDestH, 0xFF336699u), peer = ours;
  DrawOursTriangles(ours);
  {
    PeerTriangleScene scene(peer);
    if (!scene.texture) {
      why = SDL_GetError();
      return false;
    }
    scene.Draw();
  }
  std::vector<uint8_t> near(ours.size(), 0);
  for (const auto& t : GetScene().triangles)
    for (int k = 0; k < 3; ++k) MarkNearSegment(near, t[k].x, t[k].y, t[(k + 1) % 3].x, t[(k + 1) % 3].y);
  return SameOffEdges(ours, peer, near, 2, why);
}

}  // namespace

int main(int argc, char** argv) {
  Bench::RegisterPairs({
      {"rotated 256x256 nearest", [](benchmark::State& s) { OursQuad(s, false); },
       [](benchmark::State& s) { PeerQuad(s, false); }, QuadCheck<false>},
      {"rotated 256x256 bilinear", [](benchmark::State& s) { OursQuad(s, true); },
       [](benchmark::State& s) { PeerQuad(s, true); }, QuadCheck<true>},
      {"10000 small triangles", OursTriangles, PeerTriangles, TrianglesCheck},
  });
  return Bench::Main(argc, argv);
}

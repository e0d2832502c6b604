// The software triangle rasterizer against its peers, in one run:
//  - a 256 x 256 image turned by 30 degrees into an 800 x 600 32-bit ARGB
//    target, nearest and bilinear, against pixman's affine-transformed OVER
//    composite of the same image;
//  - 10,000 small textured triangles into the same target, against
//    SDL_RenderGeometry on SDL's software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <random>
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

// An opaque picture with detail in every channel.
std::vector<uint32_t> MakePicture() {
  std::vector<uint32_t> px(kTexSize * kTexSize);
  for (int y = 0; y < kTexSize; ++y)
    for (int x = 0; x < kTexSize; ++x)
      px[y * kTexSize + x] = 0xFF000000u | (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) |
                             static_cast<uint32_t>((x ^ y) & 0xFF);
  return px;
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

void OursQuad(benchmark::State& state, bool filtered) {
  Scene& s = GetScene();
  Zuvi::Matrix3 m;
  m.Rotate(kAngle);
  for (auto _ : state) {
    Zuvi::MemoryImage::BlitTransformedTo(&s.texture, kDestW / 2.0f, kDestH / 2.0f, m, Zuvi::Rect(0, 0, kDestW, kDestH),
                                         Zuvi::Color::White, 0, Zuvi::Rect(0, 0, kTexSize, kTexSize), s.dest.data(),
                                         kDestW * 4, Zuvi::RASTER_FORMAT_8888, filtered);
    benchmark::DoNotOptimize(s.dest.data());
  }
}

void PeerQuad(benchmark::State& state, bool filtered) {
  Scene& s = GetScene();
  std::vector<uint32_t> dest(kDestW * kDestH, 0xFF336699u);
  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kTexSize, kTexSize, s.picture.data(), kTexSize * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kDestW, kDestH, dest.data(), kDestW * 4);
  // Destination to source: turn back by the angle about the target's centre,
  // then move to the picture's centre.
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
  const int x0 = kDestW / 2 - half, y0 = kDestH / 2 - half;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, x0, y0, 0, 0, x0, y0, 2 * half, 2 * half);
    benchmark::DoNotOptimize(dest.data());
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

void OursTriangles(benchmark::State& state) {
  Scene& s = GetScene();
  for (auto _ : state) {
    Zuvi::MemoryImage::BlitTrianglesTo(&s.texture, s.triangles, kTriangles, Zuvi::Rect(0, 0, kDestW, kDestH),
                                       Zuvi::Color::White, 0, s.dest.data(), kDestW * 4, Zuvi::RASTER_FORMAT_8888,
                                       0.0f, 0.0f, false);
    benchmark::DoNotOptimize(s.dest.data());
  }
}

void PeerTriangles(benchmark::State& state) {
  Scene& s = GetScene();
  std::vector<uint32_t> dest(kDestW * kDestH, 0xFF336699u);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(dest.data(), kDestW, kDestH, 32, kDestW * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(s.picture.data(), kTexSize, kTexSize, 32, kTexSize * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  SDL_Texture* texture = renderer && picture ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
  if (!texture) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  // The picture is opaque: it is copied, as the rasterizer copies it.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(kTriangles * 3);
  for (const auto& t : s.triangles)
    for (const auto& v : t) vertices.push_back({{v.x, v.y}, {255, 255, 255, 255}, {v.u, v.v}});
  for (auto _ : state) {
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    SDL_RenderFlush(renderer);
    benchmark::DoNotOptimize(dest.data());
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(picture);
  SDL_FreeSurface(target);
}

}  // namespace

int main(int argc, char** argv) {
  // No output check: the peers sample and round on their own terms, so the
  // pictures differ at edges by design; the lines are marked unchecked.
  Bench::RegisterPairs({
      {"rotated 256x256 nearest", [](benchmark::State& s) { OursQuad(s, false); },
       [](benchmark::State& s) { PeerQuad(s, false); }},
      {"rotated 256x256 bilinear", [](benchmark::State& s) { OursQuad(s, true); },
       [](benchmark::State& s) { PeerQuad(s, true); }},
      {"10000 small triangles", OursTriangles, PeerTriangles},
  });
  return Bench::Main(argc, argv);
}

// What the picture benchmarks share: the test pictures both sides draw, and
// the registration of each figure as an "ours" and a "peer" benchmark that
// bench/run pairs by name.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Bench {

// A sprite as the game has them: an opaque disc with a soft edge, fully
// transparent corners, colour everywhere (ARGB, not premultiplied).
inline std::vector<uint32_t> MakeSprite(int size) {
  std::vector<uint32_t> px(size * size);
  double c = (size - 1) / 2.0, r = size / 2.0 - 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double d = std::hypot(x - c, y - c);
      double cover = d < r - 6 ? 1.0 : std::clamp((r - d) / 6.0, 0.0, 1.0);
      uint32_t a = static_cast<uint32_t>(cover * 255 + 0.5);
      uint32_t rgb = ((x * 2) & 255) << 16 | ((y * 2) & 255) << 8 | ((x + y) & 255);
      px[y * size + x] = a << 24 | rgb;
    }
  return px;
}

// The premultiplied copy pixman works on.
inline std::vector<uint32_t> Premultiply(const std::vector<uint32_t>& px) {
  std::vector<uint32_t> out(px.size());
  for (size_t i = 0; i < px.size(); ++i) {
    uint32_t a = px[i] >> 24;
    auto ch = [&](int s) { return (((px[i] >> s) & 255) * a + 127) / 255; };
    out[i] = a << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
  }
  return out;
}

// An opaque screen of scattered colours.
inline std::vector<uint32_t> MakeScreen(int width, int height) {
  std::vector<uint32_t> px(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  return px;
}

struct Pair {
  const char* name;
  void (*ours)(benchmark::State&);
  void (*peer)(benchmark::State&);
};

// Registers "<name>:ours" and "<name>:peer" for each pair; true, so that a
// file can do it in a static initialiser.
inline bool RegisterPairs(std::initializer_list<Pair> pairs) {
  for (const Pair& p : pairs) {
    benchmark::RegisterBenchmark((std::string(p.name) + ":ours").c_str(), p.ours);
    benchmark::RegisterBenchmark((std::string(p.name) + ":peer").c_str(), p.peer);
  }
  return true;
}

}  // namespace Bench

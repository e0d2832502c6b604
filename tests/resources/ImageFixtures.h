#pragma once
// Small pictures made in memory with the libraries directly (and a minimal
// GIF writer), so the decoders are checked against known pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

// A PNG of the given form; rows hold the raw samples (big-endian for 16 bits).
std::vector<uint8_t> MakePng(int width, int height, int bitDepth, int colorType, bool interlaced,
                             const std::vector<std::vector<uint8_t>>& rows,
                             const std::vector<uint8_t>& palette = {}, const std::vector<uint8_t>& trns = {});

// A JPEG with 1 (grey) or 3 (RGB) components from interleaved samples.
std::vector<uint8_t> MakeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                              bool progressive = false);

// A GIF of indices into a palette of RGB triples; each code is sent with
// clear codes often enough that the code width never grows.
std::vector<uint8_t> MakeGif(int width, int height, const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& indices,
                             bool interlaced, int transparent = -1, bool localTable = false);

}  // namespace fixtures

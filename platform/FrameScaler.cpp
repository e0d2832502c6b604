/*
 * Stretches xRGB frames bilinearly in two passes, first across and then down. SetSizes turns the
 * sizes into one table of taps for the columns and one for the rows; Reach searches these tables
 * and Scale reads its pixels through them. Until SetSizes has run, Reach answers an empty area and
 * Scale writes nothing. The SSE2 and the plain loops round alike, so a pixel comes out the same
 * wherever a partial area starts. Scale works in the shared across_ rows, so one object must not
 * scale on two threads at once.
 */
#include "platform/FrameScaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform {

namespace {

// a and b blended, b weighing w/256; red and blue share one multiply.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t w) {
  // The weights add up to 256, so a channel reaches at most 255 * 256 = 65280 and never carries
  // into the next one. With w = 0 the result is exactly a and with w = 256 exactly b, the top byte
  // cleared in both cases.
  const uint32_t v = 256 - w;
  const uint32_t rb = ((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8;
  const uint32_t g = ((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8;
  return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

// Two rows blended, the second weighing w/256, pixel by pixel.
void BlendRows(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, size_t count) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // The sums reach 65280, beyond a signed 16-bit lane, but only their low 16 bits matter and the
  // logical shift reads them as unsigned. Unlike Blend this loop blends the top byte too; it stays
  // zero because ScaleRow has cleared it in both rows.
  const __m128i wb = _mm_set1_epi16(static_cast<short>(w));
  const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - w));
  for (; i + 4 <= count; i += 4) {
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                                                    _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb)),
                                      8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                                                    _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb)),
                                      8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  // The last one to three pixels, or the whole row without SSE2.
  for (; i < count; ++i) out[i] = Blend(a[i], b[i], w);
}

}  // namespace

void FrameScaler::MakeTaps(int frameSize, int outSize, std::vector<Tap>& taps) {
  taps.resize(static_cast<size_t>(outSize));
  // Example, 2 frame pixels to 4 output pixels: the positions are -128, 128, 384 and 640, giving
  // the taps {0,0,0}, {0,1,64}, {0,1,192} and {1,1,0}. With equal sizes each position is a
  // multiple of 512, so all weights are 0 and the pixels are copied unchanged.
  for (int i = 0; i < outSize; ++i) {
    // The output pixel's centre in the frame, in 1/512 of a pixel:
    // (i + 1/2) * frameSize / outSize - 1/2.
    const int64_t at = ((2 * static_cast<int64_t>(i) + 1) * frameSize * 256) / outSize - 256;
    Tap& tap = taps[static_cast<size_t>(i)];
    if (at <= 0) {
      tap = Tap{0, 0, 0};
      continue;
    }
    tap.first = static_cast<int>(at >> 9);
    // Rounds 1/512 steps to 1/256 steps. A remainder of 511 becomes 256, which takes the second
    // pixel alone, so the weight needs more than eight bits.
    tap.weight = static_cast<uint32_t>(((at & 511) + 1) >> 1);
    tap.second = std::min(tap.first + 1, frameSize - 1);
    // From the centre of the last frame pixel on there is no right neighbour: that pixel stands
    // alone with weight 0.
    if (tap.first >= frameSize - 1) tap = Tap{frameSize - 1, frameSize - 1, 0};
  }
}

void FrameScaler::SetSizes(int frameWidth, int frameHeight, int outWidth, int outHeight) {
  // At least 1 keeps MakeTaps from dividing by zero. It also makes the first call build the
  // tables, as the stored sizes start at 0.
  frameWidth = std::max(frameWidth, 1);
  frameHeight = std::max(frameHeight, 1);
  outWidth = std::max(outWidth, 1);
  outHeight = std::max(outHeight, 1);
  if (frameWidth == frameWidth_ && frameHeight == frameHeight_ && outWidth == outWidth_ && outHeight == outHeight_)
    return;
  frameWidth_ = frameWidth;
  frameHeight_ = frameHeight;
  outWidth_ = outWidth;
  outHeight_ = outHeight;
  MakeTaps(frameWidth, outWidth, columns_);
  MakeTaps(frameHeight, outHeight, rows_);
}

ScaleRect FrameScaler::Reach(const ScaleRect& frameArea) const {
  // Both frame pixels of a tap grow with the output position, so the
  // output reached by frame pixels [from, to) is one run, found by halving.
  auto reach = [](const std::vector<Tap>& taps, int from, int to, int& start, int& end) {
    // Skips outputs whose farthest frame pixel lies before the area. A second pixel of weight 0
    // adds nothing and is not counted. With 2 pixels stretched to 4, frame pixel 1 reaches the
    // outputs 1 to 3 and frame pixel 0 the outputs 0 to 2.
    start = static_cast<int>(std::partition_point(taps.begin(), taps.end(), [&](const Tap& t) {
                              return std::max(t.first, t.weight ? t.second : t.first) < from;
                            }) - taps.begin());
    end = static_cast<int>(
        std::partition_point(taps.begin(), taps.end(), [&](const Tap& t) { return t.first < to; }) - taps.begin());
  };
  ScaleRect out;
  // Without tables there is no output to reach.
  if (frameArea.w <= 0 || frameArea.h <= 0 || columns_.empty()) return out;
  int x0, x1, y0, y1;
  reach(columns_, frameArea.x, frameArea.x + frameArea.w, x0, x1);
  reach(rows_, frameArea.y, frameArea.y + frameArea.h, y0, y1);
  if (x1 <= x0 || y1 <= y0) return out;
  return ScaleRect{x0, y0, x1 - x0, y1 - y0};
}

void FrameScaler::ScaleRow(const uint32_t* line, int x0, int x1, uint32_t* out) const {
  const Tap* columns = columns_.data();
  int x = x0;
#if defined(__SSE2__)
  // Four output pixels at a time, each channel as Blend has it: the two
  // neighbours' bytes times 256 - w and w stay below 65536 in 16-bit lanes.
  const __m128i zero = _mm_setzero_si128();
  const __m128i channels = _mm_set1_epi32(0x00FFFFFF);
  const __m128i full = _mm_set1_epi16(256);
  for (; x + 4 <= x1; x += 4) {
    const Tap* t = columns + x;
    auto at = [line](int i) { return static_cast<int>(line[i]); };
    const __m128i a = _mm_setr_epi32(at(t[0].first), at(t[1].first), at(t[2].first), at(t[3].first));
    const __m128i b = _mm_setr_epi32(at(t[0].second), at(t[1].second), at(t[2].second), at(t[3].second));
    auto weight = [t](int i) { return static_cast<short>(t[i].weight); };
    // An unpacked pixel fills four 16-bit lanes, so each weight is repeated four times; wLo serves
    // the output pixels 0 and 1, wHi 2 and 3.
    const __m128i wLo = _mm_setr_epi16(weight(0), weight(0), weight(0), weight(0), weight(1), weight(1), weight(1),
                                       weight(1));
    const __m128i wHi = _mm_setr_epi16(weight(2), weight(2), weight(2), weight(2), weight(3), weight(3), weight(3),
                                       weight(3));
    const __m128i lo =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, wLo)),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wLo)),
                       8);
    const __m128i hi =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, wHi)),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wHi)),
                       8);
    // Clearing the top byte matches Blend and lets Scale copy or blend these rows with no further
    // masking.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x - x0)), _mm_and_si128(_mm_packus_epi16(lo, hi), channels));
  }
#endif
  for (; x < x1; ++x) {
    const Tap& c = columns[x];
    out[x - x0] = Blend(line[c.first], line[c.second], c.weight);
  }
}

void FrameScaler::Scale(const RowSource& source, const ScaleRect& area, uint32_t* out, int outPitch) {
  const int x0 = area.x, x1 = area.x + area.w, y0 = area.y, y1 = area.y + area.h;
  if (x0 < 0 || y0 < 0 || x1 > outWidth_ || y1 > outHeight_ || x1 <= x0 || y1 <= y0) return;
  // Frame rows are scaled across once each into two rows kept by the
  // row's parity (an output row blends two neighbours), then blended down.
  const size_t width = static_cast<size_t>(x1 - x0);
  // Starts empty on each call, since the source may hold new pixels and the rows in across_ may
  // cover other columns.
  int kept[2] = {-1, -1};
  for (std::vector<uint32_t>& row : across_) row.resize(width);
  auto across = [&](int frameRow) -> const uint32_t* {
    // The two rows of a blend are neighbours, one even and one odd, so fetching the second never
    // overwrites the first. Going from rows 3 and 4 to rows 4 and 5, row 4 is reused and 5
    // replaces 3.
    const int slot = frameRow & 1;
    if (kept[slot] != frameRow) {
      ScaleRow(source(frameRow), x0, x1, across_[slot].data());
      kept[slot] = frameRow;
    }
    return across_[slot].data();
  };
  for (int y = y0; y < y1; ++y) {
    const Tap& tap = rows_[static_cast<size_t>(y)];
    uint32_t* row =
        reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(y - y0) * outPitch);
    const uint32_t* upper = across(tap.first);
    // A weight of 0 needs the upper row alone. Asking for the second could replace a kept row for
    // nothing.
    if (tap.weight == 0) {
      std::memcpy(row, upper, width * 4);
    } else {
      BlendRows(upper, across(tap.second), tap.weight, row, width);
    }
  }
}

}  // namespace Platform

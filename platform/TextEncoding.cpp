/*
 * Converts text one character at a time in both directions through kHighTable, which covers the
 * only range where Windows-1252 differs from Latin-1. CodePointOf and AppendUtf8 serve the way
 * out; the way back decodes a sequence and hands its code point to ByteOf.
 */
#include "platform/TextEncoding.h"

#include <cstdint>

namespace Platform {

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 marks the five unassigned bytes,
// which map to the C1 control of the same number.
const uint16_t kHighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// 0x80 gives 0x20AC, while the unassigned 0x81 gives 0x81.
uint32_t CodePointOf(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0 && kHighTable[byte - 0x80] != 0) return kHighTable[byte - 0x80];
  return byte;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    // Three bytes suffice, since no table entry exceeds 0xFFFF: 0x20AC becomes E2 82 AC.
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

char ByteOf(uint32_t cp) {
  // U+0080 is not returned here because byte 0x80 already means 0x20AC; it ends as '?'.
  if (cp < 0x100 && !(cp >= 0x80 && cp < 0xA0 && kHighTable[cp - 0x80] != 0)) return char(cp);
  for (int i = 0; i < 32; ++i)
    if (kHighTable[i] == cp) return char(0x80 + i);
  return '?';
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) AppendUtf8(out, CodePointOf(c));
  return out;
}

std::string Utf8ToCp1252(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const uint8_t c = uint8_t(text[i]);
    int extra = 0;
    uint32_t cp = c;
    // C0, C1 and F5 upwards never start valid UTF-8, so they leave extra at 0.
    if (c >= 0xC2 && c < 0xE0) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c < 0xF0) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c < 0xF5) {
      extra = 3;
      cp = c & 0x07;
    }
    bool ok = extra > 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= n || (uint8_t(text[i + k]) & 0xC0) != 0x80) {
        ok = false;
      } else {
        cp = (cp << 6) | (uint8_t(text[i + k]) & 0x3F);
      }
    }
    if (c < 0x80) {
      out += char(c);
      ++i;
    } else if (ok) {
      out += ByteOf(cp);
      i += extra + 1;
    } else {
      // Only one byte is consumed, so the bytes after a broken sequence are examined afresh: E9
      // before 't' stays E9 and 't' follows.
      out += char(c);
      ++i;
    }
  }
  return out;
}

}  // namespace Platform

/*
 * Turns text from content files into numbers, pairs and lists, holds values to a range, and does
 * small geometry sums. The text parsers gather characters in a buffer and convert it with
 * ParseInt, and ParsePairList hands each piece to ParsePair. What is left after the last separator
 * becomes the second value in ParsePair and ParseNamedNumber, but the two list parsers drop it.
 */
#include "game/common/LevelUtils.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "framework/app/GameServices.h"
#include "framework/app/ZuviAppBase.h"

int ParseInt(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  // strtol itself saturates at the range of long; these tests matter where long is wider than int.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int ClampRead(int value, int low, int high, const std::string& what) {
  if (value >= low && value <= high) return value;
  const int held = value < low ? low : high;
  Zuvi::DebugLog(what + " " + std::to_string(value) + " is out of range; " + std::to_string(held) + " is used");
  return held;
}

float ClampRead(float value, float low, float high, const std::string& what) {
  // Every comparison with a NaN is false, so it fails this test and the next one and ends as low.
  if (value >= low && value <= high) return value;
  const float held = value > high ? high : low;
  Zuvi::DebugLog(what + " " + std::to_string(value) + " is out of range; " + std::to_string(held) + " is used");
  return held;
}

bool PointInRect(int x, int y, int width, int height, float px, float py) {
  // Without an application the focus is not considered and only the geometry decides.
  if (Zuvi::gZuviApp != nullptr && !Zuvi::gZuviApp->hasFocus) return false;
  // Summed wide: an edge near the end of the int range does not wrap.
  const double right = static_cast<double>(x) + width, bottom = static_cast<double>(y) + height;
  return static_cast<double>(x) <= px && px <= right && static_cast<double>(y) <= py && py <= bottom;
}

float LerpRounded(float rangeStart, float rangeEnd, float valueAtStart, float valueAtEnd, float x) {
  // rangeStart and rangeEnd must differ, or this divides by zero. For 200 to 600 mapped to 0.5 to
  // 1, x = 433 gives 0.79125, which is rounded to 0.79.
  const float value = valueAtStart + (valueAtEnd - valueAtStart) / (rangeEnd - rangeStart) * (x - rangeStart);
  // Divided, not multiplied by 0.01f: the product misses the nearest float
  // (60 * 0.01f is just below 0.6f), and a scale a hair low loses a pixel
  // wherever a scaled size is truncated.
  return std::floor(value * 100.0f + 0.5f) / 100.0f;
}

float AngleOf(float dx, float dy) {
  if (dx == 0.0f && dy == 0.0f) return -1.0f;
  if (dx == 0.0f) return dy > 0.0f ? 90.0f : 270.0f;
  // atan covers only -90 to 90 degrees, so the left half needs 180 added and the upper right 360:
  // (-1, 1) gives -45, then 135.
  const float a = std::atan(dy / dx) * 57.29578f;
  if (dx < 0.0f) return a + 180.0f;
  if (dy >= 0.0f) return a;
  return a + 360.0f;
}

std::pair<float, float> ParsePair(std::string text) {
  std::pair<float, float> pair(-1.0f, 0.0f);
  std::string buffer;
  for (char c : text) {
    if (c == ',') {
      // Each comma overwrites first, so "1,2,3" gives (2, 3).
      pair.first = static_cast<float>(ParseInt(buffer));
      buffer.clear();
    } else {
      buffer += c;
    }
  }
  pair.second = static_cast<float>(ParseInt(buffer));
  return pair;
}

NamedNumber ParseNamedNumber(int tag, std::string text) {
  NamedNumber record;
  record.tag = tag;
  std::string buffer;
  for (char c : text) {
    if (c == ',') {
      record.name = buffer;
      buffer.clear();
    } else {
      buffer += c;
    }
  }
  record.number = ParseInt(buffer);
  return record;
}

std::vector<std::pair<float, float>> ParsePairList(std::string text) {
  std::vector<std::pair<float, float>> pairs;
  std::string buffer;
  for (char c : text) {
    if (c == ';') {
      // An empty piece still adds an entry, (-1, 0).
      pairs.push_back(ParsePair(buffer));
      buffer.clear();
    } else {
      buffer += c;
    }
  }
  return pairs;
}

std::vector<int> ParseIntList(std::string text) {
  std::vector<int> values;
  std::string buffer;
  for (char c : text) {
    if (c == ',') {
      // Nothing between two commas reads as 0: "5,,7," gives 5, 0, 7.
      values.push_back(ParseInt(buffer));
      buffer.clear();
    } else {
      buffer += c;
    }
  }
  return values;
}

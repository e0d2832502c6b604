// Small helpers shared by level play and the game shell: the click test, the
// depth-scale interpolation, movement direction and the list parsers for the
// number lists the game's XML files carry in attributes.
//
// The list grammars are terminator-based: every element, the last included, is
// followed by its separator; text after the last separator is ignored.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct NamedNumber {
  int tag = 0;
  std::string name;
  int number = 0;
};

// True when (px, py) lies in the rectangle, both edges included; always false
// while the application window does not have the focus.
bool PointInRect(int x, int y, int width, int height, float px, float py);

// Linear interpolation rounded half-up to two decimals; no clamping.
float LerpRounded(float rangeStart, float rangeEnd, float valueAtStart, float valueAtEnd, float x);

// Direction of (dx, dy) in screen coordinates in degrees, [0, 360): 0 right,
// 90 down, 180 left, 270 up; -1 for no movement.
float AngleOf(float dx, float dy);

// The C library's decimal integer conversion (leading blanks, a sign, the
// digits up to the first other character, 0 without digits), saturated at
// the int range where a bare atoi would be undefined.
int ParseInt(const std::string& text);

// "a,b" -> (a, b) with integer conversion; first is -1 without a comma.
std::pair<float, float> ParsePair(std::string text);

// "name,number" -> {tag, name, number}.
NamedNumber ParseNamedNumber(int tag, std::string text);

// "a,b;c,d;" -> [(a, b), (c, d)].
std::vector<std::pair<float, float>> ParsePairList(std::string text);

// "1,2,3," -> [1, 2, 3].
std::vector<int> ParseIntList(std::string text);

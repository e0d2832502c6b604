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

// What the game's numbers from content files are held to when they are read:
// past these, the arithmetic of play would overflow, and a clock counting in
// float seconds could no longer reach a time.
constexpr int kMaxContentCoordinate = 100000;  // positions, sizes and offsets in pixels
constexpr int kMaxContentSeconds = 3600;       // closing, arrival and raid times
constexpr int kMaxContentCount = 10000;        // hearts, patience, shares, gnomes, strips

// The value held to [low, high]; one outside is logged, naming what it is.
int ClampRead(int value, int low, int high, const std::string& what);
// The same for a float; a NaN becomes low.
float ClampRead(float value, float low, float high, const std::string& what);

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

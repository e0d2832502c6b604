#include "framework/resources/XMLAttributes.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

using Zuvi::XMLAttributes;

namespace {

using Map = std::map<std::string, std::string>;

std::string Show(const XMLAttributes& attributes) {
  std::string s;
  for (const auto& [name, value] : attributes) s += name + "=" + value + ";";
  return s;
}

std::string Show(const Map& map) {
  std::string s;
  for (const auto& [name, value] : map) s += name + "=" + value + ";";
  return s;
}

}  // namespace

// Every operation the callers use, done at random on the attributes and on an
// ordered map side by side: after each, both hold the same entries in the
// same order and answer every look-up alike.  The names share prefixes, run
// past eight bytes and hold bytes above 0x7F, which order as unsigned.
TEST(XMLAttributes, BehavesAsAnOrderedMap) {
  const std::vector<std::string> names = {"", "a", "b", "ab", "id", "position", "position_x", "position_y",
                                          "positionx", "\xe9", "Z", "a\xff", "zzzzzzzzzzzzzzzzzzzzz"};
  std::mt19937 random(7);
  auto anyName = [&] { return names[random() % names.size()]; };
  auto anyValue = [&] { return std::string(random() % 30, char('a' + random() % 26)); };
  XMLAttributes attributes, other;
  Map map, otherMap;
  for (int step = 0; step < 20000; ++step) {
    const std::string name = anyName();
    const std::string value = anyValue();
    switch (random() % 12) {
      case 0:
      case 1:
        attributes[name] = value, map[name] = value;
        break;
      case 2:
        EXPECT_EQ(attributes.erase(name), map.erase(name));
        break;
      case 3: {
        auto it = attributes.find(name);
        auto mapIt = map.find(name);
        ASSERT_EQ(it == attributes.end(), mapIt == map.end());
        if (it != attributes.end()) {
          auto next = attributes.erase(it);
          auto mapNext = map.erase(mapIt);
          ASSERT_EQ(next == attributes.end(), mapNext == map.end());
          if (next != attributes.end()) {
            EXPECT_EQ(next->first, mapNext->first);
          }
        }
        break;
      }
      case 4: {
        auto placed = attributes.insert({name, value});
        auto mapPlaced = map.insert({name, value});
        EXPECT_EQ(placed.second, mapPlaced.second);
        EXPECT_EQ(placed.first->second, mapPlaced.first->second);
        break;
      }
      case 5:
        attributes.insert_or_assign(name, value), map.insert_or_assign(name, value);
        break;
      case 6:
        if (random() % 8 == 0) attributes.clear(), map.clear();
        break;
      case 7:
        // Through copies, moves and swaps with a second pair.
        switch (random() % 3) {
          case 0: other = attributes, otherMap = map; break;
          case 1: attributes.swap(other), map.swap(otherMap); break;
          default: other = std::move(attributes), otherMap = std::move(map), attributes.clear(), map.clear(); break;
        }
        break;
      case 8: {
        auto low = attributes.lower_bound(name);
        auto mapLow = map.lower_bound(name);
        ASSERT_EQ(low == attributes.end(), mapLow == map.end());
        if (low != attributes.end()) {
          EXPECT_EQ(low->first, mapLow->first);
        }
        break;
      }
      default: {
        const XMLAttributes& reading = attributes;
        auto it = reading.find(name);
        auto mapIt = map.find(name);
        ASSERT_EQ(it == reading.end(), mapIt == map.end()) << name;
        if (it != reading.end()) {
          EXPECT_EQ(it->second, mapIt->second);
        }
        EXPECT_EQ(reading.count(name), map.count(name));
        break;
      }
    }
    ASSERT_EQ(Show(attributes), Show(map)) << "step " << step;
    ASSERT_EQ(attributes.size(), map.size());
    ASSERT_EQ(attributes.empty(), map.empty());
    ASSERT_TRUE(attributes == map);
    ASSERT_EQ(attributes.ToMap(), map);
    ASSERT_EQ(Show(other), Show(otherMap));
  }
}

// Emptied attributes keep their entries' room, but never their contents: a
// copy, a comparison or a look-up sees the live entries only.
TEST(XMLAttributes, KeptEntriesNeverShow) {
  XMLAttributes attributes{{"a", "1"}, {"b", "2"}, {"c", "3"}};
  attributes.erase("b");
  attributes.clear();
  attributes["b"];
  EXPECT_EQ(Show(attributes), "b=;");
  EXPECT_EQ(attributes.count("a") + attributes.count("c"), 0u);
  XMLAttributes copy = attributes;
  EXPECT_EQ(Show(copy), "b=;");
  EXPECT_TRUE(copy == (XMLAttributes{{"b", ""}}));
  EXPECT_FALSE(copy == (XMLAttributes{{"b", ""}, {"c", "3"}}));
  EXPECT_THROW(attributes.at("a"), std::out_of_range);
  EXPECT_EQ(attributes.at("b"), "");
}

/*
 * Reads XML attributes as text or numbers; a missing one gives empty text, 0 or false, and
 * HasAttribute tells it from an empty one.
 */
#include "game/level/ItemAttributes.h"

#include <climits>
#include <cstdlib>

#include "framework/resources/XMLParser.h"

std::string Attribute(const Zuvi::XMLItem& item, const char* name) {
  auto it = item.attributeMap.find(name);
  return it == item.attributeMap.end() ? std::string() : it->second;
}

bool HasAttribute(const Zuvi::XMLItem& item, const char* name) { return item.attributeMap.count(name) != 0; }

int IntAttribute(const Zuvi::XMLItem& item, const char* name) {
  const long value = std::strtol(Attribute(item, name).c_str(), nullptr, 10);
  // Clamps where long is wider than int: "3000000000" becomes 2147483647 instead of being cut to
  // other bits.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

float FloatAttribute(const Zuvi::XMLItem& item, const char* name) {
  return std::strtof(Attribute(item, name).c_str(), nullptr);
}

// Only a nonzero number counts as true; the word "true" parses as 0 and gives false.
bool BoolAttribute(const Zuvi::XMLItem& item, const char* name) { return IntAttribute(item, name) != 0; }

#include "game/common/ItemAttributes.h"

#include <tinyxml.h>

#include <cstdlib>

#include "framework/resources/DataPack.h"
#include "framework/resources/XMLParser.h"
#include "game/common/LevelUtils.h"

std::string Attribute(const Zuvi::XMLItem& item, const char* name) {
  auto it = item.attributeMap.find(name);
  return it == item.attributeMap.end() ? std::string() : it->second;
}

bool HasAttribute(const Zuvi::XMLItem& item, const char* name) { return item.attributeMap.count(name) != 0; }

int IntAttribute(const Zuvi::XMLItem& item, const char* name) { return ParseInt(Attribute(item, name)); }

int CoordinateAttribute(const Zuvi::XMLItem& item, const char* name) {
  return ClampRead(IntAttribute(item, name), -kMaxContentCoordinate, kMaxContentCoordinate,
                   item.value + " " + name);
}

float FloatAttribute(const Zuvi::XMLItem& item, const char* name) {
  return std::strtof(Attribute(item, name).c_str(), nullptr);
}

bool BoolAttribute(const Zuvi::XMLItem& item, const char* name) { return IntAttribute(item, name) != 0; }

AttributeMap OwnAttributes(const TiXmlElement& element) {
  Zuvi::XMLParser parser;
  parser.OpenText(Zuvi::XmlNodeToText(element));
  Zuvi::XMLItem item;
  while (parser.ReadNext(item))
    if (item.type == Zuvi::XML_ITEM_START) return item.attributeMap;
  return {};
}

void ParseDocumentText(TiXmlDocument& document, const std::string& text) {
  // A UTF-8 lead byte announces at most three more bytes.
  std::string padded;
  padded.reserve(text.size() + 4);
  padded.append(text).append(4, '\0');
  document.Parse(padded.c_str());
}

const std::string* Present(const AttributeMap& attributes, const char* name) {
  auto it = attributes.find(name);
  return (it == attributes.end() || it->second.empty()) ? nullptr : &it->second;
}

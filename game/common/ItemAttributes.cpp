#include "game/common/ItemAttributes.h"

#include <tinyxml.h>

#include <cstdlib>

#include "framework/app/GameServices.h"
#include "framework/resources/DataPack.h"
#include "framework/resources/XMLParser.h"
#include "framework/resources/XmlShape.h"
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
    if (item.type == Zuvi::XML_ITEM_START) return item.attributeMap.ToMap();
  return {};
}

void ParseDocumentText(TiXmlDocument& document, const std::string& text) {
  // Far more than any of the game's files uses (a kitchen is 5 levels deep,
  // 21 attributes wide, 573 elements long): a file beyond it is damaged or
  // hostile, and would exhaust the recursive reader's stack or time.
  static const Zuvi::XmlShapeLimits kGameDocument{16, 64, 1 << 16};
  std::string error;
  if (Zuvi::ParseXmlWithin(text, document, kGameDocument, error)) return;
  if (!document.Error()) {
    // Refused for its shape before the reader saw it: an error all the same.
    Zuvi::DebugLog("XML document", error + "; not read");
    document.SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
  }
}

const std::string* Present(const AttributeMap& attributes, const char* name) {
  auto it = attributes.find(name);
  return (it == attributes.end() || it->second.empty()) ? nullptr : &it->second;
}

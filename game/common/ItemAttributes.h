// Reading the attributes of a start tag of the game's XML files: an absent
// attribute reads as an empty text, so 0 for a number.
#pragma once

#include <map>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace Zuvi {
struct XMLItem;
}

using AttributeMap = std::map<std::string, std::string>;

std::string Attribute(const Zuvi::XMLItem& item, const char* name);
bool HasAttribute(const Zuvi::XMLItem& item, const char* name);
// A decimal integer (leading blanks, a sign, the digits up to the first other
// character), saturated at the int range.
int IntAttribute(const Zuvi::XMLItem& item, const char* name);
float FloatAttribute(const Zuvi::XMLItem& item, const char* name);
// A position, size or offset in pixels, held to +-kMaxContentCoordinate
// (logged when it is not).
int CoordinateAttribute(const Zuvi::XMLItem& item, const char* name);
// A flag: a number that is not 0.
bool BoolAttribute(const Zuvi::XMLItem& item, const char* name);
// The attributes of the element's own start tag, as the framework's parser
// reads them from the element printed back to text.
AttributeMap OwnAttributes(const TiXmlElement& element);
// Parses the text of an outside file (content, players) into the document.
// A text nested or spread beyond what the game's files can use is refused
// before the recursive reader sees it: the document then reports an error.
void ParseDocumentText(TiXmlDocument& document, const std::string& text);
// The value of a present, non-empty attribute; null otherwise (the field
// keeps its default).
const std::string* Present(const AttributeMap& attributes, const char* name);

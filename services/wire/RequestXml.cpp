/*
 * Writes single elements as strings, with the name placed in both tags as given. Text passes
 * through Escape first; numbers do not, since digits and a minus sign need no escaping.
 */
#include "services/wire/RequestXml.h"

namespace Vlmsvc {

std::string RequestXml::Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input, so the ampersand of an entity just written is not escaped again.
  // Quotes stay as they are, which is enough for element content but not for attribute values.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string RequestXml::WriteElement(const char* name, const std::string& text) {
  return std::string("<") + name + ">" + Escape(text) + "</" + name + ">";
}

std::string RequestXml::WriteIntElement(const char* name, int32_t value) {
  return std::string("<") + name + ">" + std::to_string(value) + "</" + name + ">";
}

std::string RequestXml::WriteInt64Element(const char* name, int64_t value) {
  return std::string("<") + name + ">" + std::to_string(value) + "</" + name + ">";
}

}  // namespace Vlmsvc

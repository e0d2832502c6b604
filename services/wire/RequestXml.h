// The element writers of the request documents: elements only, no
// declaration, attributes or whitespace.  Text content is escaped as XML
// character data (&, <, > become entities); the parameters element takes the
// markup of the other writers unchanged.
#pragma once

#include <cstdint>
#include <string>

namespace Vlmsvc {

class RequestXml {
 public:
  static std::string WriteElement(const char* name, const std::string& text);
  static std::string WriteIntElement(const char* name, int32_t value);
  static std::string WriteInt64Element(const char* name, int64_t value);

  static std::string Id(int32_t game) { return WriteIntElement("id", game); }
  static std::string Count(int32_t count) { return WriteIntElement("count", count); }
  static std::string Number(int32_t number) { return WriteIntElement("number", number); }
  static std::string Mode(int32_t mode) { return WriteIntElement("mode", mode); }
  static std::string Value(int64_t value) { return WriteInt64Element("value", value); }
  static std::string Name(const std::string& text) { return WriteElement("name", text); }
  static std::string Description(const std::string& text) { return WriteElement("description", text); }
  static std::string Email(const std::string& text) { return WriteElement("email", text); }
  static std::string Password(const std::string& text) { return WriteElement("password", text); }
  static std::string Data(const std::string& text) { return WriteElement("data", text); }
  static std::string Parameters(const std::string& markup) { return "<parameters>" + markup + "</parameters>"; }

  static std::string Escape(const std::string& text);
};

}  // namespace Vlmsvc

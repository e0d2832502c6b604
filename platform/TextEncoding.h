// Conversions between the framework's 8-bit text and UTF-8.
//
// The framework's text is Windows-1252.  Where it crosses to SDL (window
// titles, message boxes, the clipboard) it is converted to UTF-8 and back.
// Characters with no Windows-1252 form become '?'; malformed UTF-8 bytes are
// taken as Windows-1252 bytes themselves.
#pragma once

#include <string>

namespace Platform {

std::string Cp1252ToUtf8(const std::string& text);
std::string Utf8ToCp1252(const std::string& text);

}  // namespace Platform

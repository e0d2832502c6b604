// String, path and number helpers shared by every part of the framework.
//
// All text is 8-bit (Windows-1252), one byte a character.  Case mapping and
// white space follow the C locale: only A-Z/a-z change case, and white space
// is space, tab, line feed, vertical tab, form feed and carriage return.
// Nothing here keeps state or takes a lock, so any thread may call it.
#pragma once

#include <cstdarg>
#include <string>

namespace Zuvi {

// printf-style formatting.  The output is cut to 1,310,720 characters; a
// format the C runtime cannot convert gives the empty string.  "%hs" is a
// narrow string, as "%s".
std::string FormatString(const char* format, ...);
std::string FormatStringV(const char* format, va_list args);

// Decimal digits with a comma before every group of three from the right
// (1234567 -> "1,234,567").  A negative value gets a leading '-'.
std::string NumberWithCommas(int value);

std::string ToUpperCase(const std::string& text);
std::string ToLowerCase(const std::string& text);
std::string TrimSpaces(const std::string& text);
// Index of the first occurrence of pattern in text, ASCII letters compared
// without regard to case; -1 when absent (always for an empty text).
int FindNoCase(const std::string& text, const std::string& pattern);
std::string AppendChar(const std::string& text, char c);

// Number parsers.  Each sets value to 0 first and leaves it 0 on failure.
// ParseInt: optional '-', decimal digits, or "0x"/"0X" and hex digits; the
// whole string must be the number.  32-bit arithmetic that wraps.
bool ParseInt(const std::string& text, int& value);
// ParseDouble: optional '-', digits, optionally '.' and more digits.
bool ParseDouble(const std::string& text, double& value);
// As ParseInt, but the number must end at a ')' (the rest is not read).
bool ParseMacroInt(const char* text, int& value);
// As ParseDouble, but the number must end at ')' or at "f)".
bool ParseMacroDouble(const char* text, double& value);
// Hexadecimal digits only, no prefix; the empty string gives 0.
bool ParseHexText(const std::string& text, int& value);

// Paths: '\' and '/' are both separators.
std::string FileNameOfPath(const std::string& path, bool withoutExtension = false);
std::string DirectoryOfPath(const std::string& path, bool keepSeparator = false);
std::string AppendTrailingSlash(const std::string& path, bool backslash = false);
std::string StripTrailingSlash(const std::string& path);
// Resolves the leading "." and ".." components of relativePath against
// baseFolder; an absolute relativePath keeps the base's drive letter.
std::string ResolvePath(const std::string& relativePath, const std::string& baseFolder);

}  // namespace Zuvi

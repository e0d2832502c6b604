/*
 * Formats text, reads numbers and edits paths, keeping no state between calls. The two scanners
 * report where they stopped, and their callers judge by that: ParseInt and ParseDouble demand that
 * the whole text was used, while the macro forms demand a closing parenthesis at that point.
 * Letter case and spaces are tested by ASCII ranges without the locale, so bytes above 127 pass
 * through unchanged.
 */
#include "framework/app/StringHelpers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Zuvi {

namespace {

// First buffer size, and the size at which growth stops; doubling 160 takes
// the last buffer to 160 x 2^13 = 1,310,720 characters.
constexpr int kFirstFormatCapacity = 160;
constexpr int kFormatGrowthLimit = 1000000;

bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Value of a hexadecimal digit, or -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The integer scanner shared by ParseInt and ParseMacroInt.  Reads from text
// until end; returns the index of the first character that is not part of
// the number (end when all of it is).  Arithmetic is unsigned so it wraps.
size_t ScanInt(const char* text, size_t end, int& value) {
  size_t i = 0;
  bool negative = false;
  if (i < end && text[i] == '-') {
    negative = true;
    ++i;
  }
  uint32_t v = 0;
  uint32_t base = 10;
  for (; i < end; ++i) {
    char c = text[i];
    int digit = HexDigit(c);
    // The letters a to f count as digits only after the base has become 16; in a decimal number
    // they end the scan.
    if (digit >= 0 && (digit < 10 || base == 16)) {
      v = v * base + uint32_t(digit);
    } else if ((c == 'x' || c == 'X') && i == 1 && v == 0) {
      // The x must be the second character and follow a zero. For "0x1F" the value goes 0, 1, then
      // 1 * 16 + 15 = 31. After a minus sign the x is at index 2 and ends the scan, so signed
      // numbers are decimal.
      base = 16;
    } else {
      break;
    }
  }
  // Unsigned negation also covers the lowest int: 2147483648 negated is the bit pattern of
  // -2147483648.
  value = int(negative ? 0u - v : v);
  return i;
}

// The decimal scanner shared by ParseDouble and ParseMacroDouble.
size_t ScanDouble(const char* text, size_t end, double& value) {
  size_t i = 0;
  bool negative = false;
  if (i < end && text[i] == '-') {
    negative = true;
    ++i;
  }
  double v = 0.0;
  bool afterPoint = false;
  double fraction = 0.1;  // weight of the next fraction digit
  for (; i < end; ++i) {
    char c = text[i];
    if (IsDigit(c)) {
      if (!afterPoint) {
        v = v * 10.0 + (c - '0');
      } else {
        // "2.75" adds 7 * 0.1 and then 5 * 0.01 to 2. An exponent is not read; its letter ends the
        // scan.
        v += (c - '0') * fraction;
        fraction *= 0.1;
      }
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else {
      break;
    }
  }
  value = negative ? -v : v;
  return i;
}

}  // namespace

std::string FormatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string result = FormatStringV(format, args);
  va_end(args);
  return result;
}

std::string FormatStringV(const char* format, va_list args) {
  if (!format) return {};
  char local[kFirstFormatCapacity + 1];
  va_list pass;
  // Formatting uses up an argument list, and the text may be formatted twice, so each pass works
  // on a fresh copy.
  va_copy(pass, args);
  int needed = std::vsnprintf(local, sizeof local, format, pass);
  va_end(pass);
  if (needed < 0) return {};
  // The length does not count the terminator, so exactly 160 characters still fit the local
  // buffer.
  if (needed <= kFirstFormatCapacity) return std::string(local, size_t(needed));

  // The C runtime here tells the length it needs, so the doubling is done on
  // the number and the text is formatted once more into the final buffer.
  int capacity = kFirstFormatCapacity;
  while (needed > capacity && capacity < kFormatGrowthLimit) capacity *= 2;
  // A text of 500 characters takes the capacity from 160 through 320 to 640; the extra character
  // is for the terminator.
  std::string result(size_t(capacity) + 1, '\0');
  va_copy(pass, args);
  int written = std::vsnprintf(result.data(), result.size(), format, pass);
  va_end(pass);
  if (written < 0) return {};
  // The C runtime returns the full length even when it cut the text, so the size is held to what
  // the buffer can contain.
  result.resize(size_t(std::min(written, capacity)));
  return result;
}

std::string NumberWithCommas(int value) {
  if (value == 0) return "0";
  bool negative = value < 0;
  // Negating as unsigned gives the lowest int its magnitude, 2147483648, which an int cannot hold.
  uint32_t magnitude = negative ? 0u - uint32_t(value) : uint32_t(value);
  std::string reversed;
  for (int position = 0; magnitude != 0; ++position, magnitude /= 10) {
    // Digits come out lowest first, so a comma goes in before every third one: 1234567 builds
    // "765,432,1", which is then turned round to "1,234,567".
    if (position > 0 && position % 3 == 0) reversed += ',';
    reversed += char('0' + magnitude % 10);
  }
  if (negative) reversed += '-';
  return std::string(reversed.rbegin(), reversed.rend());
}

std::string ToUpperCase(const std::string& text) {
  std::string result = text;
  for (char& c : result) c = Upper(c);
  return result;
}

std::string ToLowerCase(const std::string& text) {
  std::string result = text;
  for (char& c : result) c = Lower(c);
  return result;
}

std::string TrimSpaces(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsSpace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && IsSpace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// An empty pattern matches at 0, except in an empty text, where the loop never runs and the result
// is -1.
int FindNoCase(const std::string& text, const std::string& pattern) {
  for (size_t i = 0; i < text.size(); ++i) {
    size_t j = 0;
    while (j < pattern.size() && i + j < text.size() && Lower(text[i + j]) == Lower(pattern[j])) ++j;
    if (j == pattern.size()) return int(i);
  }
  return -1;
}

std::string AppendChar(const std::string& text, char c) { return text + c; }

bool ParseInt(const std::string& text, int& value) {
  value = 0;
  if (text.empty()) return false;
  int parsed = 0;
  // Trailing characters make the parse fail, and value then stays 0: "12 " is refused.
  if (ScanInt(text.data(), text.size(), parsed) != text.size()) return false;
  value = parsed;
  return true;
}

bool ParseDouble(const std::string& text, double& value) {
  value = 0.0;
  if (text.empty()) return false;
  double parsed = 0.0;
  if (ScanDouble(text.data(), text.size(), parsed) != text.size()) return false;
  value = parsed;
  return true;
}

bool ParseMacroInt(const char* text, int& value) {
  value = 0;
  if (!text) return false;
  int parsed = 0;
  size_t stop = ScanInt(text, std::char_traits<char>::length(text), parsed);
  // The scan stops at the terminator at the latest, so this index can always be read.
  if (text[stop] != ')') return false;
  value = parsed;
  return true;
}

bool ParseMacroDouble(const char* text, double& value) {
  value = 0.0;
  if (!text) return false;
  double parsed = 0.0;
  size_t stop = ScanDouble(text, std::char_traits<char>::length(text), parsed);
  // A float suffix is accepted, as in "1.5f)". The character after it is read only when an f was
  // found, so the read goes no further than the terminator.
  if (text[stop] != ')' && !(text[stop] == 'f' && text[stop + 1] == ')')) return false;
  value = parsed;
  return true;
}

// Empty text succeeds with 0. Beyond eight digits only the low 32 bits remain: "123456789" gives
// 0x23456789.
bool ParseHexText(const std::string& text, int& value) {
  value = 0;
  uint32_t v = 0;
  for (char c : text) {
    int digit = HexDigit(c);
    if (digit < 0) return false;
    v = v * 16 + uint32_t(digit);
  }
  value = int(v);
  return true;
}

std::string FileNameOfPath(const std::string& path, bool withoutExtension) {
  size_t separator = path.find_last_of("\\/");
  std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  if (withoutExtension) {
    // The folder is already cut off, so a dot in a folder name does not matter. Only the last
    // extension goes: "b.tar.gz" becomes "b.tar".
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
  }
  return name;
}

std::string DirectoryOfPath(const std::string& path, bool keepSeparator) {
  size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return {};
  return path.substr(0, keepSeparator ? separator + 1 : separator);
}

std::string AppendTrailingSlash(const std::string& path, bool backslash) {
  // An empty path stays empty, since a lone separator would turn it into the root.
  if (path.empty() || IsSeparator(path.back())) return path;
  return path + (backslash ? '\\' : '/');
}

std::string StripTrailingSlash(const std::string& path) {
  // One separator is removed at most, and the root "/" becomes empty.
  if (!path.empty() && IsSeparator(path.back())) return path.substr(0, path.size() - 1);
  return path;
}

// Leading "." and ".." parts of the relative path are worked off against the base until the first
// ordinary part; the rest is appended as it stands. Base "/a/b" with "../c/d.txt" goes "/a/b/",
// "/a/", "/a/c/" and ends as "/a/c/d.txt". A ".." after an ordinary part, or one with no separator
// behind it, is kept in the result.
std::string ResolvePath(const std::string& relativePath, const std::string& baseFolder) {
  if (relativePath.size() >= 2 && relativePath[1] == ':') return relativePath;

  char sep = '/';
  // One backslash in either input makes the whole result use backslashes.
  if (relativePath.find('\\') != std::string::npos || baseFolder.find('\\') != std::string::npos) sep = '\\';

  std::string base = baseFolder;
  std::string drive;
  if (base.size() >= 2 && base[1] == ':') {
    // The drive is set aside so that no ".." can remove it.
    drive = base.substr(0, 2);
    base.erase(0, 2);
  }
  if (!base.empty() && !IsSeparator(base.back())) base += sep;

  std::string rest = relativePath;
  while (!base.empty()) {
    size_t cut = rest.find_first_of("\\/");
    if (cut == std::string::npos) break;
    std::string component = rest.substr(0, cut);
    rest.erase(0, cut + 1);

    if (component.empty()) {  // the relative path starts at the root
      // The root replaces the base but the drive stays: base "C:\x" with "\y\z" gives "C:\y\z".
      base = std::string(1, sep);
      break;
    }
    if (component == "..") {
      if (base.size() == 1) continue;  // the root is its own parent
      // base ends in a separator; its last component lies before that one.
      size_t previous = base.find_last_of("\\/", base.size() - 2);
      size_t start = previous == std::string::npos ? 0 : previous + 1;
      // A base that already climbs cannot be shortened, so "../" grows to "../../".
      if (base.substr(start, base.size() - 1 - start) == "..") {
        base += "..";
        base += sep;
      } else {
        base.erase(start);
      }
      // The base is used up, and the remaining text stays relative: base "a" with "../../b" gives
      // "../b".
      if (base.empty()) break;
    } else if (component != ".") {
      base += component;
      base += sep;
      break;
    }
  }

  std::string result = drive + base + rest;
  for (char& c : result)
    if (IsSeparator(c)) c = sep;
  return result;
}

}  // namespace Zuvi

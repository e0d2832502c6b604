// The attribute text of one install object: "Key=Value" pairs joined by ';'.
//
// A backslash takes the next character literally, so a value may hold ';',
// '=' or '\' written as "\;", "\=" and "\\"; Escape writes a value that way.
// Keys are 1 to 32 ASCII letters or digits, each at most once.  The empty
// text holds no pair.  Anything else (an empty pair, a pair without '=', a
// trailing lone backslash) is malformed.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Vlmsvc {

class InstallAttributes {
 public:
  // Replaces the pairs; false, with no pairs, when the text is malformed.
  bool Parse(const std::string& text);
  // The value of a key (compared exactly), or null.
  const std::string* Find(const std::string& key) const;
  const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }

  static std::string Escape(const std::string& value);

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace Vlmsvc

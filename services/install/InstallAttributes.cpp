/*
 * Reads attribute text into pairs in one pass, and escapes values for it. Parse collects into a
 * local list and swaps it in only at the end, so no failure leaves half the pairs.
 */
#include "services/install/InstallAttributes.h"

namespace Vlmsvc {

namespace {

bool IsKey(const std::string& key) {
  if (key.empty() || key.size() > 32) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

std::string InstallAttributes::Escape(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    // The value a;b=c becomes a\;b\=c, which Parse reads back as a;b=c.
    if (c == '\\' || c == ';' || c == '=') out += '\\';
    out += c;
  }
  return out;
}

bool InstallAttributes::Parse(const std::string& text) {
  pairs_.clear();
  if (text.empty()) return true;
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string key, value;
  bool inValue = false;
  // Closes the pair read so far, at each ';' and once at the end. "A=" gives an empty value, but
  // "A=1;" fails, because nothing follows the last ';'.
  auto finish = [&]() -> bool {
    if (!inValue || !IsKey(key)) return false;
    for (const auto& p : pairs)
      if (p.first == key) return false;
    pairs.emplace_back(std::move(key), std::move(value));
    // A moved-from string has unspecified content, so both are emptied for the next pair.
    key.clear();
    value.clear();
    inValue = false;
    return true;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      if (++i == text.size() || !inValue) return false;  // keys hold no escapes
      value += text[i];
    } else if (c == ';') {
      if (!finish()) return false;
    } else if (c == '=' && !inValue) {
      inValue = true;
    } else if (c == '=') {
      return false;  // a second '=' must be escaped
    } else {
      (inValue ? value : key) += c;
    }
  }
  if (!finish()) return false;
  pairs_.swap(pairs);
  return true;
}

const std::string* InstallAttributes::Find(const std::string& key) const {
  for (const auto& p : pairs_)
    if (p.first == key) return &p.second;
  return nullptr;
}

}  // namespace Vlmsvc

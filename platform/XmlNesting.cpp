#include "platform/XmlNesting.h"

#include <climits>
#include <cstring>
#include <vector>

namespace Platform {

namespace {

bool StartsWith(const std::string& text, size_t at, const char* prefix) {
  return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// Behind the first occurrence of what from at, or the end of the text.
size_t Behind(const std::string& text, size_t at, const char* what) {
  size_t found = text.find(what, at);
  return found == std::string::npos ? text.size() : found + std::strlen(what);
}

bool OpensElement(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 127;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool Refuse(std::string* reason, const std::string& text) {
  if (reason) *reason = text;
  return false;
}

}  // namespace

bool XmlShapeFits(const std::string& text, const XmlShapeLimits& limits, std::string* reason) {
  // children[d]: the elements met so far directly inside the open element
  // of level d (0: the document).
  std::vector<size_t> children(1, 0);
  int depth = 0;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    size_t open = text.find('<', i);
    if (open == std::string::npos || open + 1 >= n) break;
    i = open + 1;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (StartsWith(text, i, "!--")) {
      i = Behind(text, i + 3, "-->");
      continue;
    }
    if (StartsWith(text, i, "![CDATA[")) {
      i = Behind(text, i + 8, "]]>");
      continue;
    }
    if (c == '/') {
      // A stray end tag at the top closes nothing.
      if (depth > 0) --depth;
      i = Behind(text, i, ">");
      continue;
    }
    if (!OpensElement(c)) {
      // Declarations, processing instructions, DOCTYPE and unknown markup.
      i = Behind(text, i, ">");
      continue;
    }
    if (depth >= limits.maxDepth)
      return Refuse(reason, "elements nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    if (++children[size_t(depth)] > size_t(limits.maxChildren))
      return Refuse(reason, "more than " + std::to_string(limits.maxChildren) + " elements inside one element");
    ++depth;
    if (children.size() <= size_t(depth)) children.push_back(0);
    children[size_t(depth)] = 0;
    // The start tag up to its '>', quoted values passed over whole.
    size_t attributes = 0;
    char last = 0;  // the last character of the tag that is not a space
    while (i < n) {
      const char t = text[i];
      if ((t == '"' || t == '\'') && last == '=') {
        size_t close = text.find(t, i + 1);
        i = close == std::string::npos ? n : close + 1;
        last = t;
        continue;
      }
      ++i;
      if (t == '>') {
        if (last == '/') --depth;
        break;
      }
      if (t == '=' && ++attributes > size_t(limits.maxAttributes))
        return Refuse(reason, "more than " + std::to_string(limits.maxAttributes) + " attributes on one element");
      if (!IsSpace(t)) last = t;
    }
  }
  return true;
}

bool XmlNestedDeeperThan(const std::string& text, int maxDepth) {
  XmlShapeLimits limits;
  limits.maxDepth = maxDepth;
  limits.maxAttributes = INT_MAX;
  limits.maxChildren = INT_MAX;
  return !XmlShapeFits(text, limits);
}

}  // namespace Platform

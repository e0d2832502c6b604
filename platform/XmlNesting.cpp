#include "platform/XmlNesting.h"

namespace Platform {

bool XmlNestedDeeperThan(const std::string& text, int maxDepth) {
  int depth = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '<') {
      char next = text[i + 1];
      if (next == '/') --depth;
      else if (next != '!' && next != '?' && ++depth > maxDepth) return true;
    } else if (text[i] == '/' && text[i + 1] == '>') {
      --depth;
    }
  }
  return false;
}

}  // namespace Platform

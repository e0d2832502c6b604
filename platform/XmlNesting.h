// A quick scan of XML text for element nesting, before it reaches a reader
// that recurses once per level: text nested far deeper than its format ever
// is, is damaged or hostile and would only exhaust the stack.
#pragma once

#include <string>

namespace Platform {

// True when some element opens more than maxDepth levels deep.
bool XmlNestedDeeperThan(const std::string& text, int maxDepth);

}  // namespace Platform

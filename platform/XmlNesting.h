// A quick scan of XML text for its shape, before it reaches a reader that
// recurses once per level or searches an element's attributes one by one:
// text nested far deeper, or far wider, than its format ever is, is damaged
// or hostile and would only exhaust the stack or the time of that reader.
//
// The scan is linear in the text and keeps no more than one counter per open
// level.  It reads elements the way the recursive reader does (a '<' before
// a letter, '_' or a byte from 127 up opens one; comments, CDATA sections,
// declarations and other markup open none; quotes count only after '=') and
// where the two could differ it counts more, never fewer.
#pragma once

#include <string>

namespace Platform {

struct XmlShapeLimits {
  int maxDepth = 32;           // levels of elements, the root being level 1
  int maxAttributes = 64;      // attributes on one element
  int maxChildren = 1 << 20;   // elements directly inside one element (or the document)
};

// True when the text keeps within the limits; otherwise false with the
// reason in *reason (when given), e.g. "elements nested deeper than 32 levels".
bool XmlShapeFits(const std::string& text, const XmlShapeLimits& limits, std::string* reason = nullptr);

// True when some element opens more than maxDepth levels deep.
bool XmlNestedDeeperThan(const std::string& text, int maxDepth);

}  // namespace Platform

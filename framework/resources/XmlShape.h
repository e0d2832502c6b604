// Outside XML text (a players file, a content file, a container's index)
// checked for its shape before TinyXML reads it.  TinyXML recurses once per
// level of elements and looks for a duplicate attribute among all of an
// element's attributes: text nested or spread far beyond what its reader
// can use would exhaust the stack or take hours.  The check is a linear
// scan without recursion (Platform::XmlShapeFits).
#pragma once

#include <string>

#include "platform/XmlNesting.h"

class TiXmlDocument;

namespace Zuvi {

using XmlShapeLimits = Platform::XmlShapeLimits;

// Parses the text into the document when its shape keeps within the limits
// and TinyXML reads it without error (a multi-byte character cut off by the
// end of the text is refused without reading past it).  Otherwise false, the document left
// empty, and error says why ("elements nested deeper than 32 levels", or
// TinyXML's own description).
bool ParseXmlWithin(const std::string& text, TiXmlDocument& document, const XmlShapeLimits& limits,
                    std::string& error);

}  // namespace Zuvi

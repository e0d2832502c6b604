#include "framework/resources/XmlShape.h"

#include <tinyxml.h>

namespace Zuvi {

bool ParseXmlWithin(const std::string& text, TiXmlDocument& document, const XmlShapeLimits& limits,
                    std::string& error) {
  document.Clear();
  document.ClearError();
  if (!Platform::XmlShapeFits(text, limits, &error)) return false;
  // The reader may step over the end of a multi-byte character that the end
  // of the text cuts off (a UTF-8 lead byte announces at most three more
  // bytes): it is given zero bytes behind the text to land on.
  std::string padded;
  padded.reserve(text.size() + 4);
  padded.append(text).append(4, '\0');
  document.Parse(padded.c_str());
  if (!document.Error()) return true;
  error = document.ErrorDesc() ? document.ErrorDesc() : "XML error";
  document.Clear();
  return false;
}

}  // namespace Zuvi

#include "framework/resources/XmlShape.h"

#include <tinyxml.h>

namespace Zuvi {

bool ParseXmlWithin(const std::string& text, TiXmlDocument& document, const XmlShapeLimits& limits,
                    std::string& error) {
  document.Clear();
  document.ClearError();
  if (!Platform::XmlShapeFits(text, limits, &error)) return false;
  document.Parse(text.c_str());
  if (!document.Error()) return true;
  error = document.ErrorDesc() ? document.ErrorDesc() : "XML error";
  document.Clear();
  return false;
}

}  // namespace Zuvi

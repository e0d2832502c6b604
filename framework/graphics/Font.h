// The abstract font every text operation goes through.  The y of DrawString
// is the baseline; the font applies the translation of the Graphics itself.
#pragma once

#include <string>

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

namespace Zuvi {

class Graphics;

class Font {
 public:
  int mAscent = 0;
  int mAscentPadding = 0;
  int mHeight = 0;
  int mLineSpacingOffset = 0;

  Font() = default;
  Font(const Font&) = default;
  Font& operator=(const Font&) = default;
  virtual ~Font();

  virtual int GetAscent();
  virtual int GetAscentPadding();
  virtual int GetDescent();
  virtual int GetHeight();
  virtual int GetLineSpacingOffset();
  virtual int GetLineSpacing();
  virtual int StringWidth(const std::string& text);
  virtual int CharWidth(char c);
  virtual int CharWidthKerned(char c, char previous);
  virtual void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                          const Rect& clip);
  // A new copy of this font, owned by the caller.
  virtual Font* Duplicate() = 0;
};

}  // namespace Zuvi

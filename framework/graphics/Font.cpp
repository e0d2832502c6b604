/*
 * Answers the base font's metrics from its stored fields, with text that has no width and draws
 * nothing until a derived font overrides StringWidth and DrawString.
 */
#include "framework/graphics/Font.h"

namespace Zuvi {

Font::~Font() = default;

int Font::GetAscent() { return mAscent; }
int Font::GetAscentPadding() { return mAscentPadding; }
int Font::GetDescent() { return mHeight - mAscent; }
int Font::GetHeight() { return mHeight; }
int Font::GetLineSpacingOffset() { return mLineSpacingOffset; }
int Font::GetLineSpacing() { return mHeight + mLineSpacingOffset; }
int Font::StringWidth(const std::string&) { return 0; }
// Measures through the virtual StringWidth, so overriding that one also serves CharWidth and
// CharWidthKerned.
int Font::CharWidth(char c) { return StringWidth(std::string(1, c)); }
int Font::CharWidthKerned(char c, char) { return CharWidth(c); }
void Font::DrawString(Graphics*, int, int, const std::string&, const Color&, const Rect&) {}

}  // namespace Zuvi

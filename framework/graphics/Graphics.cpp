/*
 * Draws onto a destination image by adding the current translation to coordinates and keeping the
 * result inside a clip rectangle held in destination pixels. Plain fills and unscaled blits are
 * cut to the clip here, while stretched, rotated and sub-pixel draws pass the clip on to the
 * image. Wrapped text goes through three levels: wrapping picks the lines, line drawing splits
 * them at colour codes, and the font draws each run. Colour, font, clip and translation are state
 * that later calls read, so a temporary change belongs between a push and a pop, or on a copy.
 */
#include "framework/graphics/Graphics.h"

#include <algorithm>

#include "framework/graphics/Font.h"

namespace Zuvi {

namespace {

// The destination of a Graphics made over no image: 0 x 0, draws nothing.
Image& EmptyImage() {
  // Built on first use and shared by every Graphics made without an image.
  static Image empty;
  return empty;
}

// Value of one hex digit in either case. Any other character counts as 0, so a malformed colour
// code still gives a colour.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

// The clip starts as the whole destination. With no image it is 0 x 0, which leaves nothing for
// the clipped draws to touch.
Graphics::Graphics(Image* dest) {
  mDestImage = dest ? dest : &EmptyImage();
  mClipRect = Rect(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight());
}

// Copies only the state part, so the new object starts with an empty stack and popping it cannot
// disturb the source.
Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics::~Graphics() = default;

// The caller owns the returned copy and must delete it.
Graphics* Graphics::Create() { return new Graphics(*this); }

// Stores only the GraphicsState part of this object; the stack itself is not saved.
void Graphics::PushState() { mStateStack.push_back(*this); }

void Graphics::PopState() {
  if (mStateStack.empty()) return;
  // Assigning through the base class replaces the state and leaves the stack intact. An unmatched
  // pop does nothing.
  static_cast<GraphicsState&>(*this) = mStateStack.back();
  mStateStack.pop_back();
}

void Graphics::Translate(int dx, int dy) {
  mTransX += dx;
  mTransY += dy;
}

void Graphics::ClipRect(int x, int y, int w, int h) {
  // Intersecting means a clip can only shrink here. To widen it again, push the state first and
  // pop it afterwards.
  mClipRect = mClipRect.Intersection(Rect(TX(x), TY(y), w, h));
}

void Graphics::FillRect(int x, int y, int w, int h) {
  if (mColor.mAlpha == 0) return;
  Rect r = Rect(TX(x), TY(y), w, h).Intersection(mClipRect);
  mDestImage->FillRect(r, mColor, mDrawMode);
}

void Graphics::DrawRect(int x, int y, int w, int h) {
  if (mColor.mAlpha == 0) return;
  // The outline covers w + 1 by h + 1 pixels: w = 4 and h = 3 touch 5 columns and 4 rows. The
  // containment test must use this larger size.
  Rect outline(TX(x), TY(y), w + 1, h + 1);
  const Rect& c = mClipRect;
  bool inside = outline.mX >= c.mX && outline.mY >= c.mY && outline.mX + outline.mWidth <= c.mX + c.mWidth &&
                outline.mY + outline.mHeight <= c.mY + c.mHeight;
  if (inside) {
    mDestImage->DrawRect(Rect(outline.mX, outline.mY, w, h), mColor, mDrawMode);
    return;
  }
  // An outline that crosses the clip is drawn as four separately clipped edges. The side edges
  // start one row down and are h - 1 tall, so the corners are not blended twice with a translucent
  // colour.
  FillRect(x, y, w + 1, 1);
  FillRect(x, y + h, w + 1, 1);
  FillRect(x, y + 1, 1, h - 1);
  FillRect(x + w, y + 1, 1, h - 1);
}

void Graphics::DrawImage(Image* image, int x, int y) {
  int dx = TX(x), dy = TY(y);
  Rect dest = Rect(dx, dy, image->GetWidth(), image->GetHeight()).Intersection(mClipRect);
  if (dest.mWidth < 1 || dest.mHeight < 1) return;
  // The source starts as far into the image as the clip cut off. With dx = -3 and a clip starting
  // at 0, dest.mX is 0 and the source begins at column 3.
  mDestImage->Blit(image, dest.mX, dest.mY, Rect(dest.mX - dx, dest.mY - dy, dest.mWidth, dest.mHeight),
                   ImageColor(), mDrawMode);
}

void Graphics::DrawImage(Image* image, int x, int y, const Rect& src) {
  // A source rectangle reaching past the right or bottom edge of the image draws nothing, not a
  // trimmed part.
  if (src.mX + src.mWidth > image->GetWidth() || src.mY + src.mHeight > image->GetHeight()) return;
  int dx = TX(x), dy = TY(y);
  Rect dest = Rect(dx, dy, src.mWidth, src.mHeight).Intersection(mClipRect);
  if (dest.mWidth < 1 || dest.mHeight < 1) return;
  mDestImage->Blit(image, dest.mX, dest.mY,
                   Rect(src.mX + dest.mX - dx, src.mY + dest.mY - dy, dest.mWidth, dest.mHeight), ImageColor(),
                   mDrawMode);
}

void Graphics::DrawImage(Image* image, int x, int y, int w, int h) {
  // The clip travels separately because cutting the destination here would change the scale
  // between source and destination.
  mDestImage->BlitStretched(image, Rect(TX(x), TY(y), w, h), Rect(0, 0, image->GetWidth(), image->GetHeight()),
                            mClipRect, ImageColor(), mDrawMode, mFastStretch);
}

void Graphics::DrawImage(Image* image, const Rect& destRect, const Rect& srcRect) {
  mDestImage->BlitStretched(image, Rect(TX(destRect.mX), TY(destRect.mY), destRect.mWidth, destRect.mHeight),
                            srcRect, mClipRect, ImageColor(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageAtFloat(Image* image, float x, float y) {
  // The translation is added without the truncation of TX and TY, so fractional positions survive.
  mDestImage->BlitAtFloat(image, x + mTransX, y + mTransY, Rect(0, 0, image->GetWidth(), image->GetHeight()),
                          mClipRect, ImageColor(), mDrawMode);
}

void Graphics::DrawImageRotatedAtFloat(Image* image, float x, float y, double angle, float centerX, float centerY,
                                       const Rect* srcRect) {
  Rect src = srcRect ? *srcRect : Rect(0, 0, image->GetWidth(), image->GetHeight());
  mDestImage->BlitRotated(image, x + mTransX, y + mTransY, src, mClipRect, ImageColor(), mDrawMode, angle, centerX,
                          centerY);
}

void Graphics::DrawImageRotatedAtFloat(Image* image, float x, float y, double angle, const Rect* srcRect) {
  int w = srcRect ? srcRect->mWidth : image->GetWidth();
  int h = srcRect ? srcRect->mHeight : image->GetHeight();
  // The default centre comes from integer halves: a width of 5 turns about 2.0, not 2.5.
  DrawImageRotatedAtFloat(image, x, y, angle, static_cast<float>(w / 2), static_cast<float>(h / 2), srcRect);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY,
                                const Rect* srcRect) {
  DrawImageRotatedAtFloat(image, static_cast<float>(x), static_cast<float>(y), angle, static_cast<float>(centerX),
                          static_cast<float>(centerY), srcRect);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, const Rect* srcRect) {
  DrawImageRotatedAtFloat(image, static_cast<float>(x), static_cast<float>(y), angle, srcRect);
}

void Graphics::DrawImageCell(Image* image, const Rect& destRect, int column, int row) {
  // These tests also reject an image with zero columns or rows before the divisions below.
  if (column < 0 || column >= image->GetColumns() || row < 0 || row >= image->GetRows()) return;
  int cw = image->GetWidth() / image->GetColumns();
  int ch = image->GetHeight() / image->GetRows();
  DrawImage(image, destRect, Rect(column * cw, row * ch, cw, ch));
}

void Graphics::DrawImageCell(Image* image, const Rect& destRect, int cellIndex) {
  int cols = image->GetColumns();
  if (cols <= 0 || cellIndex < 0) return;
  // Cells are numbered row by row: index 7 with 4 columns is column 3 of row 1. An index past the
  // last row is rejected by the overload called here.
  DrawImageCell(image, destRect, cellIndex % cols, cellIndex / cols);
}

void Graphics::DrawNinePartBox(const Rect& s, const Rect& d, Image* image) {
  if (s.mWidth <= 0 || s.mHeight <= 0) return;
  int e = s.mWidth / 3, f = s.mHeight / 3;
  // The middle part takes the remainder of the division by three: a width of 10 gives parts of 3,
  // 4 and 3. It is at least 1 for any positive size, so the divisions by m and n below never
  // divide by zero.
  int m = s.mWidth - 2 * e, n = s.mHeight - 2 * f;

  DrawImage(image, d.mX, d.mY, Rect(s.mX, s.mY, e, f));
  DrawImage(image, d.mX + d.mWidth - e, d.mY, Rect(s.mX + e + m, s.mY, e, f));
  DrawImage(image, d.mX, d.mY + d.mHeight - f, Rect(s.mX, s.mY + f + n, e, f));
  DrawImage(image, d.mX + d.mWidth - e, d.mY + d.mHeight - f, Rect(s.mX + e + m, s.mY + f + n, e, f));

  int across = d.mWidth - 2 * e;
  int down = d.mHeight - 2 * f;
  // Rounded up so that the tiles cover the whole gap: 10 pixels with m = 4 need 3 tiles, and the
  // clip cuts off the last 2 pixels.
  int columns = across > 0 ? (across + m - 1) / m : 0;
  int rows = down > 0 ? (down + n - 1) / n : 0;

  // Each group of tiles is drawn through its own copy, so narrowing the clip for one affects
  // neither the others nor this object.
  Graphics edges(*this);
  edges.ClipRect(d.mX + e, d.mY, across, d.mHeight);
  for (int k = 0; k < columns; ++k) {
    edges.DrawImage(image, d.mX + e + k * m, d.mY, Rect(s.mX + e, s.mY, m, f));
    edges.DrawImage(image, d.mX + e + k * m, d.mY + d.mHeight - f, Rect(s.mX + e, s.mY + f + n, m, f));
  }
  Graphics sides(*this);
  sides.ClipRect(d.mX, d.mY + f, d.mWidth, down);
  for (int k = 0; k < rows; ++k) {
    sides.DrawImage(image, d.mX, d.mY + f + k * n, Rect(s.mX, s.mY + f, e, n));
    sides.DrawImage(image, d.mX + d.mWidth - e, d.mY + f + k * n, Rect(s.mX + e + m, s.mY + f, e, n));
  }
  Graphics centre(*this);
  centre.ClipRect(d.mX + e, d.mY + f, across, down);
  for (int k = 0; k < columns; ++k)
    for (int j = 0; j < rows; ++j)
      centre.DrawImage(image, d.mX + e + k * m, d.mY + f + j * n, Rect(s.mX + e, s.mY + f, m, n));
}

void Graphics::DrawNinePartBox(const Rect& destRect, Image* image) {
  DrawNinePartBox(Rect(0, 0, image->GetWidth(), image->GetHeight()), destRect, image);
}

void Graphics::DrawString(const std::string& text, int x, int y) {
  if (mFont) mFont->DrawString(this, x, y, text, mColor, mClipRect);
}

// Draws or measures one line, collecting plain characters into a run that is flushed at each
// colour code. When drawing, the last colour stays in mColor after the call; wrapped text relies
// on this to carry a colour onto the next line.
int Graphics::DrawJustifiedLine(const std::string& text, int x, int y, int width, int justification, bool draw,
                                int offset, int length) {
  if (mFont == nullptr) return 0;
  if (draw && (justification == 0 || justification == 1)) {
    // Measures the same part of the text first, with a justification that skips this block, so the
    // recursion is one level deep. A text 40 wide in a width of 100 moves by 30 when centred and
    // by 60 when right-aligned.
    int measured = DrawJustifiedLine(text, x, y, width, -1, false, offset, length);
    x += justification == 0 ? (width - measured) / 2 : width - measured;
  }
  int size = static_cast<int>(text.size());
  offset = std::clamp(offset, 0, size);
  int end = (length < 0 || offset + length > size) ? size : offset + length;

  std::string run;
  int widthSoFar = 0;
  int i = offset;
  while (i < end) {
    char c = text[i];
    if (c == '^' && mWriteColoredString) {
      if (i > end - 8) break;  // a code that does not fit stops the line
      if (text[i + 1] == '^') {
        run += '^';
        i += 2;
        continue;
      }
      if (draw) {
        // The pending run must go out before the colour changes, since it belongs to the previous
        // colour.
        DrawString(run, x + widthSoFar, y);
        // Six hex digits follow the caret: "FF8000" gives 255, 128 and 0. Alpha is kept, and the
        // eighth character of the code is skipped unread.
        mColor.mRed = HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]);
        mColor.mGreen = HexDigit(text[i + 3]) * 16 + HexDigit(text[i + 4]);
        mColor.mBlue = HexDigit(text[i + 5]) * 16 + HexDigit(text[i + 6]);
      }
      widthSoFar += mFont->StringWidth(run);
      run.clear();
      i += 8;
      continue;
    }
    run += c;
    ++i;
  }
  if (draw) DrawString(run, x + widthSoFar, y);
  return widthSoFar + mFont->StringWidth(run);
}

// Breaks greedily: characters are added until the line is too wide, then the line ends at the last
// space or newline seen. The colour is restored at the end, whatever codes the text held.
int Graphics::DrawWrappedText(const Rect& rect, const std::string& text, int lineSpacing, int justification,
                              int* maxWidth) {
  if (mFont == nullptr) {
    if (maxWidth) *maxWidth = 0;
    return 0;
  }
  Color saved = mColor;
  // Text is placed by its baseline, so the first line starts the padded-off ascent below the top
  // of the rectangle.
  int yOffset = mFont->GetAscent() - mFont->GetAscentPadding();
  int spacing = lineSpacing == -1 ? mFont->GetLineSpacing() : lineSpacing;
  int size = static_cast<int>(text.size());

  int lineStart = 0;
  int lastSpace = -1;
  int lineWidth = 0;
  char previous = 0;
  int widest = 0;
  int i = 0;
  while (i < size) {
    char c = text[i];
    if (c == '^' && mWriteColoredString && i < size - 1 && text[i + 1] != '^') {
      i += 8;  // a colour code takes no width
      continue;
    }
    int advance = 1;
    if (c == ' ') lastSpace = i;
    if (c == '\n') {
      lastSpace = i;
      // Makes the line too wide on purpose, so a newline takes the same path as an overflow.
      lineWidth = rect.mWidth + 1;
    }
    if (c == '^' && mWriteColoredString) advance = 2;  // a doubled caret is one caret
    lineWidth += mFont->CharWidthKerned(c, previous);
    previous = c;

    if (lineWidth > rect.mWidth) {
      int count;
      int next;
      if (lastSpace < 0) {
        // With no space to break at, the line ends before the character that overflowed. Taking at
        // least one character keeps the loop advancing even when the rectangle is narrower than a
        // single glyph.
        count = std::max(i - lineStart, 1);
        next = lineStart + count;
      } else {
        // The break character itself is not drawn. Further spaces are swallowed after a wrap but
        // kept after a newline, where they act as indentation.
        count = lastSpace - lineStart;
        next = lastSpace + 1;
        if (text[lastSpace] != '\n')
          while (next < size && text[next] == ' ') ++next;
      }
      int drawn = DrawJustifiedLine(text, rect.mX, rect.mY + yOffset, rect.mWidth, justification, true, lineStart,
                                    count);
      widest = std::max(widest, drawn);
      yOffset += spacing;
      lastSpace = -1;
      lineWidth = 0;
      previous = 0;
      // The next line is measured from its own start.
      lineStart = next;
      i = next;
      continue;
    }
    i += advance;
  }
  // The remainder forms the last line. Text ending in a newline leaves nothing here, so it gains
  // no extra blank line.
  if (lineStart < size) {
    int drawn =
        DrawJustifiedLine(text, rect.mX, rect.mY + yOffset, rect.mWidth, justification, true, lineStart, -1);
    widest = std::max(widest, drawn);
    yOffset += spacing;
  }
  mColor = saved;
  if (maxWidth) *maxWidth = widest;
  // Last baseline plus descent. With a first baseline at 10, spacing 15 and descent 3, two lines
  // leave yOffset at 40 and return 28.
  return yOffset - spacing + mFont->GetDescent();
}

int Graphics::GetWrappedTextHeight(int width, const std::string& text, int lineSpacing, int* maxWidth) {
  // Runs the real layout over the shared empty image, so the height follows the same line breaks
  // while nothing is painted and this object's state is untouched.
  Graphics measure(nullptr);
  measure.SetFont(mFont);
  return measure.DrawWrappedText(Rect(0, 0, width, 0), text, lineSpacing, -1, maxWidth);
}

}  // namespace Zuvi

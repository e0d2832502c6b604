/*
 * Gives widgets their default behaviour: visibility, colours, geometry, event hooks, text helpers
 * and flag-driven layout. ResizeTo, Move and Layout all go through Resize, which marks the old and
 * new areas for redrawing and has the manager look at the mouse again. Presses and releases carry
 * one signed click code, which is split into button and count for the MouseDownButton and
 * MouseUpButton hooks. mWidgetManager may be null, so it is tested before use.
 */
#include "framework/widgets/Widget.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/WindowMessages.h"

namespace Zuvi {

bool Widget::sWriteColoredString = true;

namespace {

// Sets the colour-codes flag of a Graphics for one call and puts the
// previous value back afterwards.
class ColoredStringScope {
 public:
  explicit ColoredStringScope(Graphics* g) : mG(g), mSaved(g->mWriteColoredString) {
    g->mWriteColoredString = Widget::sWriteColoredString;
  }
  ~ColoredStringScope() { mG->mWriteColoredString = mSaved; }
  ColoredStringScope(const ColoredStringScope&) = delete;
  ColoredStringScope& operator=(const ColoredStringScope&) = delete;

 private:
  Graphics* mG;
  bool mSaved;
};

}  // namespace

Widget::Widget() = default;

Widget::~Widget() = default;

void Widget::OrderChanged() {}

void Widget::SetVisible(bool visible) {
  if (mVisible == visible) return;
  mVisible = visible;
  // A hidden widget leaves its area to whatever lies beneath, so that has to be redrawn too.
  if (visible)
    Invalidate();
  else
    InvalidateWithBelow();
  if (mWidgetManager) mWidgetManager->RecheckMouse();
}

void Widget::SetColorsRgba(const int (*rows)[4], int count) {
  // Cleared first so that a shorter table leaves no old entries behind.
  mColors.clear();
  for (int i = 0; i < count; ++i) SetColor(i, Color(rows[i][0], rows[i][1], rows[i][2], rows[i][3]));
  Invalidate();
}

void Widget::SetColorsRgb(const int (*rows)[3], int count) {
  mColors.clear();
  for (int i = 0; i < count; ++i) SetColor(i, Color(rows[i][0], rows[i][1], rows[i][2], 255));
  Invalidate();
}

void Widget::SetColor(int index, const Color& color) {
  if (index < 0) return;
  // Fills a gap with opaque black, the default of GetColor: setting index 3 in an empty list makes
  // entries 0 to 2 black.
  if (static_cast<size_t>(index) >= mColors.size()) mColors.resize(static_cast<size_t>(index) + 1, Color(0, 0, 0, 255));
  mColors[static_cast<size_t>(index)] = color;
  Invalidate();
}

Color Widget::GetColorOr(int index, const Color& defaultColor) {
  if (index < 0 || static_cast<size_t>(index) >= mColors.size()) return defaultColor;
  return mColors[static_cast<size_t>(index)];
}

Color Widget::GetColor(int index) { return GetColorOr(index, Color(0, 0, 0, 255)); }

void Widget::SetDisabled(bool disabled) {
  if (mDisabled == disabled) return;
  mDisabled = disabled;
  if (disabled && mWidgetManager) mWidgetManager->ForgetWidget(this);
  Invalidate();
  // Enabling brings no mouse event, so the last known position is given to the manager again when
  // it lies inside the widget.
  if (!disabled && mWidgetManager && Contains(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY))
    mWidgetManager->SetMousePosition(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
}

void Widget::ShowHandCursor(bool show) {
  ZuviAppBase* app = gZuviApp;
  if (!app) return;
  app->SetCursor(show && app->hasFocus ? CURSOR_HAND : CURSOR_ARROW);
}

void Widget::ResizeTo(const Rect& rect) { Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

void Widget::Resize(int x, int y, int width, int height) {
  if (mX == x && mY == y && mWidth == width && mHeight == height) return;
  // Has to come before the fields change, so that the area being left is the one marked.
  InvalidateWithBelow();
  mX = x;
  mY = y;
  mWidth = width;
  mHeight = height;
  Invalidate();
  if (mWidgetManager) mWidgetManager->RecheckMouse();
}

void Widget::Move(int x, int y) { Resize(x, y, mWidth, mHeight); }

void Widget::LocalToGlobal(int x, int y, int* globalX, int* globalY) {
  // Starts with the widget's own offset: at (10, 5) in a topmost parent at (100, 50), local (1, 1)
  // becomes (111, 56).
  for (WidgetContainer* c = this; c; c = c->mParent) {
    x += c->mX;
    y += c->mY;
  }
  *globalX = x;
  *globalY = y;
}

void Widget::GlobalToLocal(int x, int y, int* localX, int* localY) {
  for (WidgetContainer* c = this; c; c = c->mParent) {
    x -= c->mX;
    y -= c->mY;
  }
  *localX = x;
  *localY = y;
}

bool Widget::AcceptsFocus() { return false; }

void Widget::DrawOverlay(Graphics*) {}

void Widget::GotFocus() { mHasFocus = true; }

void Widget::LostFocus() { mHasFocus = false; }

void Widget::KeyChar(char) {}

void Widget::KeyDown(int virtualKey) {
  if (virtualKey != Platform::VK_TAB || !mWidgetManager) return;
  Widget* next = mWidgetManager->IsKeyDown(Platform::VK_SHIFT) ? mTabPrev : mTabNext;
  if (next) mWidgetManager->SetFocus(next);
}

void Widget::KeyUp(int) {}
void Widget::MouseEnter() {}
void Widget::MouseLeave() {}
void Widget::MouseMove(int, int) {}
void Widget::MouseDownButton(int, int, int, int) {}

void Widget::ButtonOfClickCode(int clickCode, int* button, int* clickCount) {
  // The middle code is tested first, or it would be read as a click count. Otherwise the sign
  // picks the button: 2 is a double click of button 0, -1 a single click of button 1.
  if (clickCode == CLICK_CODE_MIDDLE) {
    *button = 2;
    *clickCount = 1;
  } else if (clickCode >= 0) {
    *button = 0;
    *clickCount = clickCode;
  } else {
    *button = 1;
    *clickCount = -clickCode;
  }
}

void Widget::MouseDown(int x, int y, int clickCode) {
  int button = 0, count = 0;
  ButtonOfClickCode(clickCode, &button, &count);
  MouseDownButton(x, y, button, count);
}

void Widget::MouseUpButton(int, int, int, int) {}

void Widget::MouseUp(int x, int y, int clickCode) {
  MouseUpAt(x, y);
  int button = 0, count = 0;
  ButtonOfClickCode(clickCode, &button, &count);
  MouseUpButton(x, y, button, count);
}

void Widget::MouseUpAt(int, int) {}
void Widget::MouseDrag(int, int) {}
void Widget::MouseWheel(int) {}

bool Widget::AcceptsMouseAt(int, int) { return true; }

// ---------------------------------------------------------------------------
// Text helpers
// ---------------------------------------------------------------------------

Rect Widget::DrawCenteredTextShadowed(Graphics* g, int y, const std::string& text, const Color& textColor,
                                      const Color& shadowColor, const Point& offset) {
  Font* font = g->GetFont();
  int sw = font ? font->StringWidth(text) : 0;
  int ascent = font ? font->GetAscent() : 0;
  int height = font ? font->GetHeight() : 0;
  int x = (mWidth - sw) / 2;
  g->SetColor(shadowColor);
  g->DrawString(text, x + offset.mX, y + offset.mY);
  g->SetColor(textColor);
  g->DrawString(text, x, y);
  // The baseline is y, so the top lies one ascent higher. The shadow widens the box on its own
  // side: an offset of (-2, 3) moves the left edge 2 left and adds 2 to the width and 3 to the
  // height.
  return Rect(x + std::min(offset.mX, 0), y + std::min(offset.mY, 0) - ascent, sw + std::abs(offset.mX),
              height + std::abs(offset.mY));
}

Rect Widget::DrawCenteredText(Graphics* g, int y, const std::string& text) {
  Font* font = g->GetFont();
  int sw = font ? font->StringWidth(text) : 0;
  int ascent = font ? font->GetAscent() : 0;
  int height = font ? font->GetHeight() : 0;
  int x = (mWidth - sw) / 2;
  g->DrawString(text, x, y);
  return Rect(x, y - ascent, sw, height);
}

int Widget::DrawJustifiedLine(Graphics* g, const std::string& text, int x, int y, int width, int justification,
                              bool draw, int offset, int length) {
  ColoredStringScope scope(g);
  return g->DrawJustifiedLine(text, x, y, width, justification, draw, offset, length);
}

int Widget::DrawWrappedText(Graphics* g, const Rect& rect, const std::string& text, int lineSpacing,
                            int justification) {
  ColoredStringScope scope(g);
  return g->DrawWrappedText(rect, text, lineSpacing, justification, nullptr);
}

int Widget::GetWrappedTextHeight(Graphics* g, int width, const std::string& text, int lineSpacing) {
  return g->GetWrappedTextHeight(width, text, lineSpacing, nullptr);
}

int Widget::CountDigits(int n) {
  int count = 1;
  // The power needs 64 bits because for a ten-digit n it has to pass the int range before the loop
  // ends. 1000 gives 4, and 0 gives 1.
  for (int64_t power = 10; power <= n; power *= 10) ++count;
  return count;
}

void Widget::DrawNumber(Graphics* g, int number, int x, int y, Image* digits, int spacing) {
  if (!digits || number < 0) return;
  int cellWidth = digits->GetWidth() / 10;
  int count = CountDigits(number);
  int64_t divisor = 1;
  // Ends at the power of ten of the first digit: 304 has 3 digits and gives 100, so the loop below
  // yields 3, 0 and 4.
  for (int i = 1; i < count; ++i) divisor *= 10;
  int offset = 0;
  for (; divisor > 0; divisor /= 10) {
    int digit = static_cast<int>((number / divisor) % 10);
    std::unique_ptr<Graphics> cell(g->Create());
    cell->ClipRect(x + offset, y, cellWidth, digits->GetHeight());
    // The strip holds ten equal cells from 0 to 9. It is shifted left until the wanted digit sits
    // in the clip: digit 4 with cells of 12 moves it by 48.
    cell->DrawImage(digits, x + offset - digit * cellWidth, y);
    offset += cellWidth + spacing;
  }
}

bool Widget::Contains(int x, int y) { return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight; }

Rect Widget::GetInsetRect() {
  return Rect(mX + mInsetLeft, mY + mInsetTop, mWidth - mInsetLeft - mInsetRight, mHeight - mInsetTop - mInsetBottom);
}

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

void Widget::Layout(int flags, Widget* reference, int dx, int dy, int dw, int dh) {
  int rx = 0, ry = 0, rw = 0, rh = 0;
  if (reference) {
    // Positions are relative to the parent, so the parent itself counts as lying at 0, 0, while a
    // sibling is taken at its own mX and mY. Without a reference all four values stay 0.
    bool isParent = static_cast<WidgetContainer*>(reference) == mParent;
    rx = isParent ? 0 : reference->mX;
    ry = isParent ? 0 : reference->mY;
    rw = reference->mWidth;
    rh = reference->mHeight;
  }
  int rr = rx + rw, rb = ry + rh;
  int x = mX, y = mY, w = mWidth, h = mHeight;

  // Goes from the lowest flag up, and each case works on x, y, w and h as the lower ones left
  // them. The order of the flag values therefore matters: placing by a right edge or a centre
  // needs the final width first.
  for (int bit = 1; bit <= LAYOUT_CENTER_VERTICAL; bit <<= 1) {
    if (!(flags & bit)) continue;
    switch (bit) {
      case LAYOUT_SAME_WIDTH: w = rw + dw; break;
      case LAYOUT_SAME_HEIGHT: h = rh + dh; break;
      case LAYOUT_SET_LEFT: x = dx; break;
      case LAYOUT_SET_TOP: y = dy; break;
      case LAYOUT_SET_WIDTH: w = dw; break;
      case LAYOUT_SET_HEIGHT: h = dh; break;
      case LAYOUT_ABOVE: y = ry - h + dy; break;
      case LAYOUT_BELOW: y = rb + dy; break;
      case LAYOUT_RIGHT_OF: x = rr + dx; break;
      case LAYOUT_LEFT_OF: x = rx - w + dx; break;
      case LAYOUT_SAME_LEFT: x = rx + dx; break;
      case LAYOUT_SAME_RIGHT: x = rr - w + dx; break;
      case LAYOUT_SAME_TOP: y = ry + dy; break;
      case LAYOUT_SAME_BOTTOM: y = rb - h + dy; break;
      // The grow cases keep x and y and move the far edge: with rr 180, x 130 and dw 0 the width
      // becomes 50.
      case LAYOUT_GROW_TO_RIGHT: w = rr - x + dw; break;
      case LAYOUT_GROW_TO_LEFT: w = rx - x + dw; break;
      case LAYOUT_GROW_TO_TOP: h = ry - y + dh; break;
      case LAYOUT_GROW_TO_BOTTOM: h = rb - y + dh; break;
      // A 20-wide widget centred on a reference at 100 with width 80 and dx 0 lands at 130.
      case LAYOUT_CENTER_HORIZONTAL: x = rx + dx + (rw - w) / 2; break;
      case LAYOUT_CENTER_VERTICAL: y = ry + dy + (rh - h) / 2; break;
      default: break;
    }
  }
  Resize(x, y, w, h);
}

}  // namespace Zuvi

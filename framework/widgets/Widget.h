// A widget: a container with visibility, enabled state, focus, hover and
// press flags, a colour table, hit insets and tab neighbours, and the input
// hooks the widget manager calls.  The game's screens, boards and dialogs
// derive from it and override the hooks.
//
// Positions are relative to the parent; the manager hands mouse positions
// over in the coordinates of the widget that receives them.
#pragma once

#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/WidgetContainer.h"

namespace Zuvi {

class Image;

// Mouse click codes as the manager passes them.
enum ClickCode {
  CLICK_CODE_LEFT = 1,
  CLICK_CODE_LEFT_DOUBLE = 2,
  CLICK_CODE_RIGHT = -1,
  CLICK_CODE_RIGHT_DOUBLE = -2,
  CLICK_CODE_MIDDLE = 3
};

// Layout flags, applied in ascending bit order (0x4 and 0x8 are unused).
enum LayoutFlags {
  LAYOUT_SAME_WIDTH = 0x1,
  LAYOUT_SAME_HEIGHT = 0x2,
  LAYOUT_SET_LEFT = 0x10,
  LAYOUT_SET_TOP = 0x20,
  LAYOUT_SET_WIDTH = 0x40,
  LAYOUT_SET_HEIGHT = 0x80,
  LAYOUT_ABOVE = 0x100,
  LAYOUT_BELOW = 0x200,
  LAYOUT_RIGHT_OF = 0x400,
  LAYOUT_LEFT_OF = 0x800,
  LAYOUT_SAME_LEFT = 0x1000,
  LAYOUT_SAME_RIGHT = 0x2000,
  LAYOUT_SAME_TOP = 0x4000,
  LAYOUT_SAME_BOTTOM = 0x8000,
  LAYOUT_GROW_TO_RIGHT = 0x10000,
  LAYOUT_GROW_TO_LEFT = 0x20000,
  LAYOUT_GROW_TO_TOP = 0x40000,
  LAYOUT_GROW_TO_BOTTOM = 0x80000,
  LAYOUT_CENTER_HORIZONTAL = 0x100000,
  LAYOUT_CENTER_VERTICAL = 0x200000
};

class Widget : public WidgetContainer {
 public:
  // Whether the text helpers let text carry colour codes.
  static bool sWriteColoredString;

  Widget();
  ~Widget() override;

  // --- virtual operations, in slot order (after the container's) ---------------
  virtual void OrderChanged();
  virtual void SetVisible(bool visible);
  virtual void SetColorsRgba(const int (*rows)[4], int count);
  virtual void SetColorsRgb(const int (*rows)[3], int count);
  virtual void SetColor(int index, const Color& color);
  virtual Color GetColorOr(int index, const Color& defaultColor);
  virtual Color GetColor(int index);
  virtual void SetDisabled(bool disabled);
  virtual void ShowHandCursor(bool show);
  virtual void ResizeTo(const Rect& rect);
  virtual void Resize(int x, int y, int width, int height);
  virtual void Move(int x, int y);
  virtual void LocalToGlobal(int x, int y, int* globalX, int* globalY);
  virtual void GlobalToLocal(int x, int y, int* localX, int* localY);
  virtual bool AcceptsFocus();
  virtual void DrawOverlay(Graphics* g);
  virtual void GotFocus();
  virtual void LostFocus();
  virtual void KeyChar(char c);
  virtual void KeyDown(int virtualKey);
  virtual void KeyUp(int virtualKey);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseMove(int x, int y);
  virtual void MouseDownButton(int x, int y, int button, int clickCount);
  virtual void MouseDown(int x, int y, int clickCode);
  virtual void MouseUpButton(int x, int y, int button, int clickCount);
  virtual void MouseUp(int x, int y, int clickCode);
  virtual void MouseUpAt(int x, int y);
  virtual void MouseDrag(int x, int y);
  virtual void MouseWheel(int delta);
  virtual bool AcceptsMouseAt(int x, int y);
  // y is the baseline; the result is the rectangle the text covers.
  virtual Rect DrawCenteredTextShadowed(Graphics* g, int y, const std::string& text, const Color& textColor,
                                        const Color& shadowColor, const Point& offset);
  virtual Rect DrawCenteredText(Graphics* g, int y, const std::string& text);
  virtual int DrawJustifiedLine(Graphics* g, const std::string& text, int x, int y, int width, int justification,
                                bool draw, int offset, int length);
  virtual int DrawWrappedText(Graphics* g, const Rect& rect, const std::string& text, int lineSpacing,
                              int justification);
  virtual int GetWrappedTextHeight(Graphics* g, int width, const std::string& text, int lineSpacing);
  virtual int CountDigits(int n);
  // digits: a strip of ten equal cells "0" to "9".
  virtual void DrawNumber(Graphics* g, int number, int x, int y, Image* digits, int spacing);
  virtual bool Contains(int x, int y);
  virtual Rect GetInsetRect();

  // Places this widget relative to the reference (its parent counts as at
  // (0, 0)), then resizes it.
  void Layout(int flags, Widget* reference, int dx, int dy, int dw, int dh);

  // Click code -> (button 0 left, 1 right, 2 middle; click count).
  static void ButtonOfClickCode(int clickCode, int* button, int* clickCount);

  // --- fields, in order ---------------------------------------------------------
  bool mVisible = true;
  bool mMouseVisible = true;
  bool mDisabled = false;
  bool mHasFocus = false;
  bool mIsDown = false;
  bool mIsOver = false;
  bool mHasTransparencies = false;
  std::vector<Color> mColors;
  int mInsetLeft = 0, mInsetTop = 0, mInsetRight = 0, mInsetBottom = 0;
  bool mWantsHandCursor = false;
  Widget* mTabPrev = nullptr;
  Widget* mTabNext = nullptr;
};

}  // namespace Zuvi

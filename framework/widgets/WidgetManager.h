// The root of the widget tree and the only way input reaches widgets.
//
// The application feeds it the mouse, wheel, key and window-focus events of
// its message queue, calls UpdateWidgets once per fixed update and
// DrawWidgets once per frame.  It keeps the keyboard focus, the widget under
// the mouse, the widget holding pressed buttons (the captured widget), the
// key states, a stack of modal layers that take the mouse and the focus from
// the widgets below them, and a list of deferred overlay draws.
//
// Main thread only.
#pragma once

#include <climits>
#include <list>
#include <utility>
#include <vector>

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetContainer.h"

namespace Zuvi {

class Graphics;
class Image;
class ZuviAppBase;

struct ModalLayerRecord {
  Widget* mWidget = nullptr;
  Widget* mPrevBaseModalWidget = nullptr;
  Widget* mPrevFocusWidget = nullptr;
  FlagsModifier mPrevBelowModalFlagsMod;
};

class WidgetManager : public WidgetContainer {
 public:
  static constexpr int kDefaultFlags = WIDGET_UPDATED | WIDGET_DRAWN | WIDGET_CLIPPED | WIDGET_MOUSE_TARGET |
                                       WIDGET_FOCUS_TARGET;  // 0x3D
  static constexpr int kNumKeys = 255;

  explicit WidgetManager(ZuviAppBase* app);
  ~WidgetManager() override;

  void SetScreenSize(int width, int height);

  // --- focus and modal layers ----------------------------------------------------
  void SetFocus(Widget* widget);
  void GotFocus();   // the window got the keyboard focus
  void LostFocus();  // the window lost it: every held key is let go
  void PushModalLayer(Widget* widget, const FlagsModifier& belowModifier);
  void PushModalLayer(Widget* widget);
  void PopModalLayer(Widget* widget);
  void ForgetWidget(Widget* widget);

  // --- passes ------------------------------------------------------------------------
  bool UpdateWidgets();
  bool UpdateWidgetsByFraction(double fraction);
  bool DrawWidgets();
  void FlushDeferredOverlays(int priorityLimit);
  PassFlags GetPassFlags() const;

  // The widget under a screen position with the pass flags, and the position
  // in its coordinates.
  Widget* GetWidgetAt(int x, int y, int* localX, int* localY);
  using WidgetContainer::GetWidgetAt;

  // --- mouse (screen coordinates) ----------------------------------------------------
  void MouseMove(int x, int y);
  void MouseDrag(int x, int y);
  void MouseDown(int x, int y, int clickCode);
  void MouseUp(int x, int y, int clickCode);
  bool MouseExit();
  void MouseWheel(int delta);
  void RecheckMouse();
  void SetMousePosition(int x, int y);
  void BeginHover(Widget* widget);
  void EndHover(Widget* widget);
  void ReleaseHeldButtons(Widget* widget, int buttonBits);
  void ReleaseMouseCapture();

  // --- keys --------------------------------------------------------------------------
  bool KeyDown(int virtualKey);
  bool KeyUp(int virtualKey);
  bool KeyChar(char c);
  bool IsKeyDown(int virtualKey) const;
  void ClearKeyStates();

  // --- modal layers (internal steps, exposed for the dialogs) -----------------------
  void ApplyModalLayer(Widget* widget, const FlagsModifier& belowModifier);
  bool PrecedesInTree(Widget* widget);

  // --- fields, in order ------------------------------------------------------------
  Widget* mTabCtrlWidget = nullptr;
  Graphics* mCurrentGraphics = nullptr;
  ZuviAppBase* mApp;
  Image* mImage = nullptr;
  int mScreenWidth = 0, mScreenHeight = 0;
  Widget* mPopupWidget = nullptr;
  std::vector<std::pair<Widget*, int>> mDeferredOverlayWidgets;
  int mMinDeferredOverlayPriority = INT_MAX;
  bool mHasFocus = true;
  Widget* mFocusWidget = nullptr;
  Widget* mCapturedWidget = nullptr;  // got the last press and still holds a button
  Widget* mOverWidget = nullptr;
  Widget* mBaseModalWidget = nullptr;
  FlagsModifier mLostFocusFlagsMod;
  FlagsModifier mBelowModalFlagsMod;
  FlagsModifier mStandingBelowModalFlagsMod{0, WIDGET_MOUSE_TARGET | WIDGET_FOCUS_TARGET};
  std::list<ModalLayerRecord> mModalLayerStack;
  bool mMouseInWindow = false;
  int mLastMouseX = 0, mLastMouseY = 0;
  int mCapturedButtons = 0;  // buttons pressed on the captured widget and not yet released
  int mButtonsHeld = 0;  // buttons currently down anywhere
  int mLastInputUpdate = 0;
  bool mKeyDown[kNumKeys] = {};
  int mLastPressedButton = 0;
  int mDefaultFlags = kDefaultFlags;

 private:
  bool AppActive() const;
  bool MouseBlocked() const;
  bool PrecedesInTree(WidgetContainer* container, Widget* widget, bool* decided);
  // Drops a button the application did not let through (a release during a
  // screen fade) without leaving the widget captured or drawn pressed.
  void DropBlockedRelease(int clickCode);
  // Marks the button up; the captured widget it held (no longer drawn
  // pressed, no longer captured once no button holds it), or null.
  Widget* ReleaseButton(int clickCode);
  // Dims the rectangles redrawn this frame, each pixel once.
  void DimRedrawnAreas(Graphics* g, const std::vector<Rect>& drawn);

  int mPrevMouseX = 0, mPrevMouseY = 0;
  bool mDimmedLastDraw = false;
};

}  // namespace Zuvi

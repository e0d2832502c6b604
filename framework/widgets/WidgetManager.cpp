/*
 * Turns mouse and key events into widget hooks and starts the update and draw passes from the root
 * of the tree. Its main state is the hovered, captured, focused and base modal widget. Mouse
 * events go through a hit test unless a press has captured a widget, which then receives the drags
 * and releases; keys and the wheel go to the focus widget. Modal layers take flags from the
 * widgets behind their base. EndHover and ReleaseHeldButtons are called after the matching pointer
 * has been cleared, so a hook that calls back finds no stale entry.
 */
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "platform/WindowMessages.h"

namespace Zuvi {

namespace {

// Button bit of a click code: 1 left, 2 right, 4 middle.
int ButtonBit(int clickCode) {
  // Both right codes are negative; a left double click, code 2, falls through to bit 1 like a
  // single one.
  if (clickCode < 0) return 2;
  if (clickCode == CLICK_CODE_MIDDLE) return 4;
  return 1;
}

// Clears the published pass Graphics when the draw pass ends, also when an
// exception leaves it.
class CurrentGraphicsScope {
 public:
  CurrentGraphicsScope(Graphics** slot, Graphics* g) : mSlot(slot) { *slot = g; }
  ~CurrentGraphicsScope() { *mSlot = nullptr; }
  CurrentGraphicsScope(const CurrentGraphicsScope&) = delete;
  CurrentGraphicsScope& operator=(const CurrentGraphicsScope&) = delete;

 private:
  Graphics** mSlot;
};

// Appends the parts of a that lie outside e.
void Subtract(const Rect& a, const Rect& e, std::vector<Rect>& out) {
  // Cuts a into up to four pieces: full-width strips above and below e, then the left and right
  // parts of the band between. a (0, 0, 10, 10) with e (2, 3, 4, 4) gives (0, 0, 10, 3), (0, 7,
  // 10, 3), (0, 3, 2, 4) and (6, 3, 4, 4). If e covers a, nothing is appended.
  int ax2 = a.mX + a.mWidth, ay2 = a.mY + a.mHeight;
  int ex2 = e.mX + e.mWidth, ey2 = e.mY + e.mHeight;
  if (e.mX >= ax2 || ex2 <= a.mX || e.mY >= ay2 || ey2 <= a.mY) {
    out.push_back(a);
    return;
  }
  if (e.mY > a.mY) out.emplace_back(a.mX, a.mY, a.mWidth, e.mY - a.mY);
  if (ey2 < ay2) out.emplace_back(a.mX, ey2, a.mWidth, ay2 - ey2);
  int bandTop = std::max(a.mY, e.mY), bandBottom = std::min(ay2, ey2);
  if (e.mX > a.mX) out.emplace_back(a.mX, bandTop, e.mX - a.mX, bandBottom - bandTop);
  if (ex2 < ax2) out.emplace_back(ex2, bandTop, ax2 - ex2, bandBottom - bandTop);
}

}  // namespace

// The root is its own manager, so the inherited container code works on it unchanged; its null
// mParent is what ends the climb of an Invalidate.
WidgetManager::WidgetManager(ZuviAppBase* app) : mApp(app) { mWidgetManager = this; }

WidgetManager::~WidgetManager() = default;

void WidgetManager::SetScreenSize(int width, int height) {
  mScreenWidth = width;
  mScreenHeight = height;
  // The root covers the screen: what lies below a widget is searched within it.
  mWidth = width;
  mHeight = height;
}

bool WidgetManager::AppActive() const { return !mApp || mApp->hasFocus; }

bool WidgetManager::MouseBlocked() const { return mApp && mApp->mouseBlocked; }

// ---------------------------------------------------------------------------
// Focus and modal layers
// ---------------------------------------------------------------------------

void WidgetManager::SetFocus(Widget* widget) {
  if (widget == mFocusWidget) return;
  if (mFocusWidget) mFocusWidget->LostFocus();
  if (widget && widget->mWidgetManager == this) {
    mFocusWidget = widget;
    // Without window focus the call is put off until WidgetManager::GotFocus.
    if (mHasFocus) widget->GotFocus();
  } else {
    mFocusWidget = nullptr;
  }
}

void WidgetManager::GotFocus() {
  if (mHasFocus) return;
  mHasFocus = true;
  if (mFocusWidget) mFocusWidget->GotFocus();
}

void WidgetManager::LostFocus() {
  if (!mHasFocus) return;
  mButtonsHeld = 0;
  // Keys still held get a KeyUp now, because their release may go to another window. Tab (9) comes
  // before Control (17) in the loop, so the Ctrl+Tab test still sees Control down.
  for (int k = 0; k < kNumKeys; ++k) {
    if (!mKeyDown[k]) continue;
    mLastInputUpdate = mUpdateCount;
    mKeyDown[k] = false;
    bool ctrlTab = k == Platform::VK_TAB && mKeyDown[Platform::VK_CONTROL];
    if (!ctrlTab && mFocusWidget) mFocusWidget->KeyUp(k);
  }
  mHasFocus = false;
  // mFocusWidget is kept, so GotFocus can give the focus back to the same widget.
  if (mFocusWidget) mFocusWidget->LostFocus();
}

void WidgetManager::PushModalLayer(Widget* widget, const FlagsModifier& belowModifier) {
  // The state must be saved before ApplyModalLayer, which replaces base and modifier and may drop
  // the focus.
  ModalLayerRecord record;
  record.mWidget = widget;
  record.mPrevBaseModalWidget = mBaseModalWidget;
  record.mPrevFocusWidget = mFocusWidget;
  record.mPrevBelowModalFlagsMod = mBelowModalFlagsMod;
  mModalLayerStack.push_back(record);
  ApplyModalLayer(widget, belowModifier);
}

void WidgetManager::PushModalLayer(Widget* widget) { PushModalLayer(widget, mStandingBelowModalFlagsMod); }

void WidgetManager::PopModalLayer(Widget* widget) {
  if (mModalLayerStack.empty() || mModalLayerStack.back().mWidget != widget) return;
  // With layers A and B open and A removed from the tree, B's record has lost its previous base,
  // so popping B also pops A's record and restores what was there before A.
  while (!mModalLayerStack.empty()) {
    ModalLayerRecord record = mModalLayerStack.back();
    ApplyModalLayer(record.mPrevBaseModalWidget, record.mPrevBelowModalFlagsMod);
    // The earlier focus returns if nothing holds the focus now; a dialog that still has it keeps
    // it.
    if (!mFocusWidget && record.mPrevFocusWidget) {
      mFocusWidget = record.mPrevFocusWidget;
      mFocusWidget->GotFocus();
    }
    mModalLayerStack.pop_back();
    // A layer whose previous base has gone takes the record below with it.
    if (record.mPrevBaseModalWidget) break;
  }
}

void WidgetManager::ApplyModalLayer(Widget* widget, const FlagsModifier& belowModifier) {
  // Set first, since PrecedesInTree compares against the new base.
  mBaseModalWidget = widget;
  mBelowModalFlagsMod = belowModifier;
  // Widgets behind the new base that may no longer take the mouse are let go at once: the hover
  // ends and each held button gets a MouseUp, so none stays pressed.
  if (belowModifier.mRemoveFlags & WIDGET_MOUSE_TARGET) {
    if (mOverWidget && PrecedesInTree(mOverWidget)) {
      Widget* over = mOverWidget;
      mOverWidget = nullptr;
      EndHover(over);
    }
    if (mCapturedWidget && PrecedesInTree(mCapturedWidget)) {
      Widget* down = mCapturedWidget;
      int buttons = mCapturedButtons;
      mCapturedButtons = 0;
      mCapturedWidget = nullptr;
      ReleaseHeldButtons(down, buttons);
    }
  }
  if ((belowModifier.mRemoveFlags & WIDGET_FOCUS_TARGET) && mFocusWidget && PrecedesInTree(mFocusWidget)) {
    Widget* focus = mFocusWidget;
    mFocusWidget = nullptr;
    focus->LostFocus();
  }
}

bool WidgetManager::PrecedesInTree(Widget* widget) {
  bool decided = false;
  return PrecedesInTree(this, widget, &decided);
}

bool WidgetManager::PrecedesInTree(WidgetContainer* container, Widget* widget, bool* decided) {
  // Depth-first, a parent before its children, the order in which the passes meet the base. For
  // children A, M, B with base M, a child of A precedes, while M, its children and B do not.
  // decided ends the search in the outer calls; a widget that is not found counts as not
  // preceding.
  for (Widget* w : container->mChildren) {
    if (w == mBaseModalWidget) {
      *decided = true;
      return false;
    }
    if (w == widget) {
      *decided = true;
      return true;
    }
    bool result = PrecedesInTree(w, widget, decided);
    if (*decided) return result;
  }
  return false;
}

void WidgetManager::ForgetWidget(Widget* widget) {
  if (!widget) return;
  // The widget must still be alive, since it gets the closing MouseLeave, MouseUp and LostFocus.
  // Each pointer is cleared before its hook.
  if (widget == mOverWidget) {
    mOverWidget = nullptr;
    EndHover(widget);
  }
  if (widget == mCapturedWidget) {
    int buttons = mCapturedButtons;
    mCapturedWidget = nullptr;
    mCapturedButtons = 0;
    ReleaseHeldButtons(widget, buttons);
  }
  if (widget == mFocusWidget) {
    mFocusWidget = nullptr;
    widget->LostFocus();
  }
  // Without a base, GetPassFlags treats all widgets as above the layer, so the limits end here
  // although the layer's record stays on the stack until it is popped.
  if (widget == mBaseModalWidget) mBaseModalWidget = nullptr;
  if (widget == mPopupWidget) mPopupWidget = nullptr;
}

// ---------------------------------------------------------------------------
// Passes
// ---------------------------------------------------------------------------

PassFlags WidgetManager::GetPassFlags() const {
  PassFlags p;
  p.mFlags = mHasFocus ? mDefaultFlags : mLostFocusFlagsMod.Apply(mDefaultFlags);
  p.mBelowFlags = mBelowModalFlagsMod.Apply(p.mFlags);
  p.mIsAboveModal = mBaseModalWidget == nullptr;
  return p;
}

bool WidgetManager::UpdateWidgets() {
  ++mUpdateCount;
  // Marks the manager itself as updated. Otherwise UpdateAll would call its Update, which adds to
  // mUpdateCount a second time.
  mLastUpdateSeen = mUpdateCount;
  PassFlags p = GetPassFlags();
  UpdateAll(&p);
  return mDirty;
}

bool WidgetManager::UpdateWidgetsByFraction(double fraction) {
  PassFlags p = GetPassFlags();
  UpdateAllByFraction(&p, fraction);
  return mDirty;
}

bool WidgetManager::DrawWidgets() {
  PassFlags p = GetPassFlags();

  // Entering or leaving the inactive dim repaints every top-level widget,
  // so each pixel is dimmed exactly once and undimmed again on return.
  bool dim = !AppActive();
  if (dim != mDimmedLastDraw) {
    mDimmedLastDraw = dim;
    for (Widget* w : mChildren) w->mDirty = true;
  }

  int dirtyCount = 0;
  for (Widget* w : mChildren)
    if (w->mDirty) ++dirtyCount;

  mDeferredOverlayWidgets.clear();
  mMinDeferredOverlayPriority = INT_MAX;

  // A surface image stays locked for the whole pass, so each single drawing
  // into it only counts the lock.
  Graphics g(mImage);
  CurrentGraphicsScope current(&mCurrentGraphics, &g);
  DDImage* surfaceImage = dynamic_cast<DDImage*>(mImage);
  bool locked = surfaceImage && surfaceImage->LockSurface();

  bool drew = false;
  bool nearest = true;
  std::vector<Rect> drawn;
  if (dirtyCount > 0) {
    nearest = !(mApp && mApp->IsHardware3DOn());
    Rect screen(0, 0, mScreenWidth, mScreenHeight);
    // The root has its own loop instead of DrawAll: top-level widgets are drawn if dirty, while
    // DrawAll goes through visible children whether dirty or not.
    mPassCursor = mChildren.begin();
    while (mPassCursor != mChildren.end()) {
      mCursorMoved = false;
      Widget* w = *mPassCursor;
      // Tested before the dirty check, because a clean or hidden base must still switch the flags
      // for the widgets after it.
      if (w == mBaseModalWidget) p.mIsAboveModal = true;
      if (w->mDirty && w->mVisible) {
        Graphics childG(g);
        childG.SetNearestStretch(nearest);
        childG.Translate(w->mX, w->mY);
        w->DrawAll(&p, &childG);
        drew = true;
        w->mDirty = false;
        Rect r = w->GetRect().Intersection(screen);
        if (r.mWidth > 0 && r.mHeight > 0) drawn.push_back(r);
      }
      if (!mCursorMoved) ++mPassCursor;
    }
  }

  // The remaining overlays come before the dim, so they are darkened with the areas they lie in,
  // and while mCurrentGraphics is still set.
  FlushDeferredOverlays(INT_MAX);

  if (dim && !drawn.empty()) {
    Graphics dimG(g);
    dimG.SetNearestStretch(nearest);
    DimRedrawnAreas(&dimG, drawn);
  }
  if (locked) surfaceImage->UnlockSurface();
  return drew;
}

void WidgetManager::DimRedrawnAreas(Graphics* g, const std::vector<Rect>& drawn) {
  // Overlapping widgets must not darken their common part twice.
  std::vector<Rect> disjoint;
  // Each area is cut by all pieces accepted before: (0, 0, 10, 10) and then (5, 0, 10, 10) leave
  // (10, 0, 5, 10) of the second.
  for (const Rect& r : drawn) {
    std::vector<Rect> pieces{r};
    for (const Rect& e : disjoint) {
      std::vector<Rect> rest;
      for (const Rect& piece : pieces) Subtract(piece, e, rest);
      pieces.swap(rest);
    }
    disjoint.insert(disjoint.end(), pieces.begin(), pieces.end());
  }
  g->SetColor(Color(0, 0, 0, 150));
  g->SetTintImages(true);
  for (const Rect& r : disjoint) g->FillRect(r);
  g->SetTintImages(false);
  g->SetColor(Color::White);
}

void WidgetManager::FlushDeferredOverlays(int priorityLimit) {
  // Each round draws the entries at the current minimum and finds the next one. With priorities 1,
  // 3, 5 and limit 4 it draws 1 and 3 and leaves 5 as the minimum. The first round does not test
  // the limit; DrawAll does so before calling.
  for (;;) {
    int next = INT_MAX;
    for (auto& entry : mDeferredOverlayWidgets) {
      Widget* w = entry.first;
      if (!w) continue;
      if (entry.second == mMinDeferredOverlayPriority) {
        if (mCurrentGraphics) {
          Graphics g(*mCurrentGraphics);
          g.Translate(w->mX, w->mY);
          w->DrawOverlay(&g);
        }
        entry.first = nullptr;
      } else {
        next = std::min(next, entry.second);
      }
    }
    mMinDeferredOverlayPriority = next;
    if (next == INT_MAX) {
      mDeferredOverlayWidgets.clear();
      return;
    }
    if (next >= priorityLimit) return;
  }
}

Widget* WidgetManager::GetWidgetAt(int x, int y, int* localX, int* localY) {
  PassFlags p = GetPassFlags();
  bool found = false;
  return WidgetContainer::GetWidgetAt(x, y, p.mFlags, &found, localX, localY);
}

// ---------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------

void WidgetManager::MouseMove(int x, int y) {
  mLastInputUpdate = mUpdateCount;
  if (mCapturedButtons) {
    MouseDrag(x, y);
    return;
  }
  mMouseInWindow = true;
  SetMousePosition(x, y);
}

void WidgetManager::MouseDrag(int x, int y) {
  mLastInputUpdate = mUpdateCount;
  if (MouseBlocked()) return;
  mMouseInWindow = true;
  mLastMouseX = x;
  mLastMouseY = y;
  if (mOverWidget && mOverWidget != mCapturedWidget) {
    Widget* over = mOverWidget;
    mOverWidget = nullptr;
    EndHover(over);
  }
  // A press on empty ground captures the button but no widget; moves then have no receiver until
  // the release.
  if (!mCapturedWidget) return;

  int lx = 0, ly = 0;
  mCapturedWidget->GlobalToLocal(x, y, &lx, &ly);
  mCapturedWidget->MouseDrag(lx, ly);
  if (!mCapturedWidget) return;  // the drag let the widget go

  Widget* under = GetWidgetAt(x, y, nullptr, nullptr);
  if (under != mCapturedWidget) {
    if (mOverWidget) {
      Widget* over = mOverWidget;
      mOverWidget = nullptr;
      EndHover(over);
    }
  } else if (!mOverWidget) {
    mOverWidget = mCapturedWidget;
    BeginHover(mOverWidget);
  }
}

void WidgetManager::MouseDown(int x, int y, int clickCode) {
  mLastInputUpdate = mUpdateCount;
  if (MouseBlocked()) return;
  int bit = ButtonBit(clickCode);
  mButtonsHeld |= bit;
  SetMousePosition(x, y);

  if (mPopupWidget && !mPopupWidget->Contains(x, y)) {
    Widget* popup = mPopupWidget;
    mPopupWidget = nullptr;
    RemoveWidget(popup);
  }

  int lx = 0, ly = 0;
  Widget* receiver = GetWidgetAt(x, y, &lx, &ly);
  // A second button pressed during a capture goes to the same widget, wherever the mouse is.
  if (mCapturedWidget) {
    receiver = mCapturedWidget;
    receiver->GlobalToLocal(x, y, &lx, &ly);
  }
  mLastPressedButton = clickCode < 0 ? -1 : (clickCode == CLICK_CODE_MIDDLE ? 2 : 1);
  mCapturedButtons |= bit;
  mCapturedWidget = receiver;
  if (receiver) {
    if (receiver->AcceptsFocus()) SetFocus(receiver);
    receiver->mIsDown = true;
    receiver->MouseDown(lx, ly, clickCode);
  }

  if ((mButtonsHeld & 1) && mApp && mApp->GetCursor() == CURSOR_HAND) mApp->SetCursor(CURSOR_HAND_DOWN);
}

void WidgetManager::MouseUp(int x, int y, int clickCode) {
  mLastInputUpdate = mUpdateCount;
  if (MouseBlocked()) {
    DropBlockedRelease(clickCode);
    return;
  }
  if (Widget* w = ReleaseButton(clickCode)) {
    // In the widget's own coordinates, like the press and the drags.
    int lx = 0, ly = 0;
    w->GlobalToLocal(x, y, &lx, &ly);
    w->MouseUp(lx, ly, clickCode);
  }
  // Follows MouseUp, so that mIsOver still tells the hook whether the drag ended over the widget;
  // then hover moves to what is under the mouse.
  SetMousePosition(x, y);
}

Widget* WidgetManager::ReleaseButton(int clickCode) {
  int bit = ButtonBit(clickCode);
  mButtonsHeld &= ~bit;
  // A release whose press was not taken, such as one made while the mouse was blocked, has no
  // receiver. With left and right held (bits 3), releasing right leaves 1, so the capture goes on.
  bool heldByCapture = mCapturedWidget && (mCapturedButtons & bit);
  mCapturedButtons &= ~bit;
  if (!heldByCapture) return nullptr;
  Widget* w = mCapturedWidget;
  if (!mCapturedButtons) mCapturedWidget = nullptr;
  w->mIsDown = false;
  return w;
}

void WidgetManager::DropBlockedRelease(int clickCode) {
  // The release is not delivered (a fade must not click a button), but the
  // button is up: nothing may stay captured or drawn pressed because of it.
  if (Widget* w = ReleaseButton(clickCode)) w->Invalidate();
}

bool WidgetManager::MouseExit() {
  mLastInputUpdate = mUpdateCount;
  // Keeps RecheckMouse from starting a hover at the old position. A capture is left alone, so a
  // drag can go on.
  mMouseInWindow = false;
  if (mOverWidget) {
    Widget* over = mOverWidget;
    mOverWidget = nullptr;
    EndHover(over);
  }
  return true;
}

void WidgetManager::MouseWheel(int delta) {
  mLastInputUpdate = mUpdateCount;
  if (mFocusWidget) mFocusWidget->MouseWheel(delta);
}

void WidgetManager::RecheckMouse() {
  // For changes in the tree under a still mouse. During a capture a hover can end here but none
  // begins; otherwise SetMousePosition gets the old position again and sends no MouseMove to an
  // unchanged widget.
  if (mCapturedWidget) {
    if (mOverWidget && GetWidgetAt(mLastMouseX, mLastMouseY, nullptr, nullptr) != mCapturedWidget) {
      Widget* over = mOverWidget;
      mOverWidget = nullptr;
      EndHover(over);
    }
  } else if (mMouseInWindow) {
    SetMousePosition(mLastMouseX, mLastMouseY);
  }
}

void WidgetManager::SetMousePosition(int x, int y) {
  mPrevMouseX = mLastMouseX;
  mPrevMouseY = mLastMouseY;
  mLastMouseX = x;
  mLastMouseY = y;
  int lx = 0, ly = 0;
  Widget* under = GetWidgetAt(x, y, &lx, &ly);
  if (under != mOverWidget) {
    if (mOverWidget) {
      Widget* old = mOverWidget;
      mOverWidget = nullptr;
      EndHover(old);
    }
    mOverWidget = under;
    if (under) {
      BeginHover(under);
      under->MouseMove(lx, ly);
    }
  } else if (under && (x != mPrevMouseX || y != mPrevMouseY)) {
    under->MouseMove(lx, ly);
  }
}

void WidgetManager::BeginHover(Widget* widget) {
  // In an inactive app the widget stays recorded in mOverWidget but gets neither MouseEnter nor
  // mIsOver.
  if (AppActive()) {
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->mWantsHandCursor) widget->ShowHandCursor(true);
  } else {
    widget->ShowHandCursor(false);
  }
}

void WidgetManager::EndHover(Widget* widget) {
  widget->mIsOver = false;
  widget->MouseLeave();
  if (widget->mWantsHandCursor) widget->ShowHandCursor(false);
}

void WidgetManager::ReleaseHeldButtons(Widget* widget, int buttonBits) {
  static const int kBits[3] = {1, 2, 4};
  static const int kCodes[3] = {CLICK_CODE_LEFT, CLICK_CODE_RIGHT, CLICK_CODE_MIDDLE};
  // Makes up one MouseUp per held button at the last known mouse position, in the order left,
  // right, middle: bits 5 send codes 1 and 3.
  for (int i = 0; i < 3; ++i) {
    if (!(buttonBits & kBits[i])) continue;
    widget->mIsDown = false;
    int lx = 0, ly = 0;
    widget->GlobalToLocal(mLastMouseX, mLastMouseY, &lx, &ly);
    widget->MouseUp(lx, ly, kCodes[i]);
  }
}

void WidgetManager::ReleaseMouseCapture() {
  Widget* w = mCapturedWidget;
  int buttons = mCapturedButtons;
  mCapturedWidget = nullptr;
  mCapturedButtons = 0;
  if (w) ReleaseHeldButtons(w, buttons);
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

bool WidgetManager::KeyDown(int virtualKey) {
  mLastInputUpdate = mUpdateCount;
  if (virtualKey >= 0 && virtualKey < kNumKeys) mKeyDown[virtualKey] = true;
  if (mFocusWidget) mFocusWidget->KeyDown(virtualKey);
  return true;
}

bool WidgetManager::KeyUp(int virtualKey) {
  mLastInputUpdate = mUpdateCount;
  if (virtualKey >= 0 && virtualKey < kNumKeys) mKeyDown[virtualKey] = false;
  // Ctrl+Tab belongs to mTabCtrlWidget, so the focus widget does not hear the Tab release while
  // Control is down.
  if (virtualKey == Platform::VK_TAB && mKeyDown[Platform::VK_CONTROL]) return true;
  if (mFocusWidget) mFocusWidget->KeyUp(virtualKey);
  return true;
}

bool WidgetManager::KeyChar(char c) {
  mLastInputUpdate = mUpdateCount;
  if (c == '\t' && mKeyDown[Platform::VK_CONTROL]) {
    if (mTabCtrlWidget) mTabCtrlWidget->KeyChar('\t');
    return true;
  }
  if (mFocusWidget) mFocusWidget->KeyChar(c);
  return true;
}

bool WidgetManager::IsKeyDown(int virtualKey) const {
  return virtualKey >= 0 && virtualKey < kNumKeys && mKeyDown[virtualKey];
}

void WidgetManager::ClearKeyStates() {
  // Unlike LostFocus, this sends no KeyUp, so the focus widget is not told.
  for (bool& down : mKeyDown) down = false;
}

}  // namespace Zuvi

/*
 * Keeps the ordered child list of a node in the widget tree and runs invalidation, attachment, the
 * recursive passes and the hit test over it. List order is depth: passes go from back to front,
 * the hit test from front to back. Dirty requests climb to the container without a parent, which
 * spreads them over overlapping siblings. A pass hands one PassFlags record down, and each
 * container changes its flag words for its own subtree. The loops share mPassCursor and
 * mCursorMoved with EraseChild, so a child can drop out while it is visited.
 */
#include "framework/widgets/WidgetContainer.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

namespace Zuvi {

namespace {

// Writes the two flag words of a pass back when a pass step ends, also when
// an exception leaves it, so the caller's flags stay intact.
class PassFlagsRestorer {
 public:
  explicit PassFlagsRestorer(PassFlags* flags)
      : mFlags(flags), mSavedFlags(flags->mFlags), mSavedBelowFlags(flags->mBelowFlags) {}
  ~PassFlagsRestorer() {
    // mIsAboveModal is left as it is: once the pass has met the base modal widget, even deep
    // inside a child, the widgets visited later must still count as above it.
    mFlags->mFlags = mSavedFlags;
    mFlags->mBelowFlags = mSavedBelowFlags;
  }
  PassFlagsRestorer(const PassFlagsRestorer&) = delete;
  PassFlagsRestorer& operator=(const PassFlagsRestorer&) = delete;

 private:
  PassFlags* mFlags;
  int mSavedFlags;
  int mSavedBelowFlags;
};

}  // namespace

// mChildren is declared before mPassCursor, so its end() is valid here. A cursor at end() means
// that no child is being visited.
WidgetContainer::WidgetContainer() : mPassCursor(mChildren.end()) {}

WidgetContainer::~WidgetContainer() = default;

Rect WidgetContainer::GetRect() { return Rect(mX, mY, mWidth, mHeight); }

bool WidgetContainer::Intersects(WidgetContainer* other) {
  Rect a = GetRect();
  Rect b = other->GetRect();
  return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight && b.mY < a.mY + a.mHeight;
}

WidgetContainer::WidgetList::iterator WidgetContainer::FindChild(const Widget* widget) {
  return std::find(mChildren.begin(), mChildren.end(), widget);
}

bool WidgetContainer::HasChild(const Widget* widget) const {
  return std::find(mChildren.begin(), mChildren.end(), widget) != mChildren.end();
}

// ---------------------------------------------------------------------------
// Invalidation.  Only the top of the tree looks at siblings: a nested
// container hands the request up.
// ---------------------------------------------------------------------------

void WidgetContainer::InvalidateChild(Widget* child) {
  // A dirty child has been handled already. This test also ends the recursion between overlapping
  // siblings, which works because mDirty is set before a sibling is visited.
  if (child->mDirty) return;
  Invalidate();
  child->mDirty = true;
  if (mParent) return;
  // A child with alpha shows what lies behind it, so the widgets there must be repainted too.
  if (child->mHasAlpha) {
    InvalidateChildWithBelow(child);
    return;
  }
  auto it = FindChild(child);
  if (it == mChildren.end()) return;
  for (++it; it != mChildren.end(); ++it) {
    Widget* w = *it;
    if (w->mVisible && w->Intersects(child)) InvalidateChild(w);
  }
}

void WidgetContainer::Invalidate() {
  if (mParent)
    mParent->InvalidateChild(static_cast<Widget*>(this));
  else
    mDirty = true;
}

void WidgetContainer::InvalidateChildWithBelow(Widget* child) {
  InvalidateWithBelow();
  child->mDirty = true;
  if (mParent) return;
  auto pos = FindChild(child);
  if (pos == mChildren.end()) return;

  // Clipped to this container, so an opaque widget need cover just the visible part. The test
  // below takes its first and last pixel: (10, 10, 20, 20) asks for (10, 10) and (29, 29).
  Rect r = child->GetRect().Intersection(Rect(0, 0, mWidth, mHeight));
  // Behind the child: stop at the first opaque widget covering all of it.
  for (auto it = pos; it != mChildren.begin();) {
    --it;
    Widget* w = *it;
    if (!w->mVisible) continue;
    if (!w->mHasTransparencies && !w->mHasAlpha && w->Contains(r.mX, r.mY) &&
        w->Contains(r.mX + r.mWidth - 1, r.mY + r.mHeight - 1)) {
      w->Invalidate();
      break;
    }
    if (w->Intersects(child)) InvalidateChild(w);
  }
  // The child and everything in front of it.
  for (auto it = pos; it != mChildren.end(); ++it) {
    Widget* w = *it;
    if (w->mVisible && w->Intersects(child)) InvalidateChild(w);
  }
}

void WidgetContainer::InvalidateWithBelow() {
  if (mParent)
    mParent->InvalidateChildWithBelow(static_cast<Widget*>(this));
  else
    mDirty = true;
}

void WidgetContainer::InvalidateAll() {
  Invalidate();
  for (Widget* w : mChildren) {
    // Set before the recursive call, so that the Invalidate in it stops at the parent's dirty test
    // instead of climbing the tree for each descendant.
    w->mDirty = true;
    w->InvalidateAll();
  }
}

// ---------------------------------------------------------------------------
// Attaching and detaching
// ---------------------------------------------------------------------------

namespace {

// A widget that leaves the tree, itself or inside a removed parent, may be
// deleted before a modal layer is popped; the layer must not give it back
// the focus then.
void ForgetInModalLayers(WidgetManager* manager, Widget* widget) {
  for (ModalLayerRecord& record : manager->mModalLayerStack) {
    if (record.mPrevBaseModalWidget == widget) record.mPrevBaseModalWidget = nullptr;
    if (record.mPrevFocusWidget == widget) record.mPrevFocusWidget = nullptr;
  }
}

}  // namespace

void WidgetContainer::OnAttached(WidgetManager* manager) {
  for (Widget* w : mChildren) {
    w->mWidgetManager = manager;
    w->OnAttached(manager);
    Invalidate();
  }
}

void WidgetContainer::OnDetached(WidgetManager* manager) {
  for (Widget* w : mChildren) {
    // The manager lets go of the widget while the widget can still reach it, because ForgetWidget
    // may call MouseLeave, MouseUp and LostFocus.
    manager->ForgetWidget(w);
    ForgetInModalLayers(manager, w);
    w->OnDetached(manager);
    w->mWidgetManager = nullptr;
  }
  if (manager->mPopupWidget == this) manager->mPopupWidget = nullptr;
}

void WidgetContainer::AddWidget(Widget* widget) {
  // mParent is overwritten below without a look at an earlier parent, so a widget that changes
  // parents has to leave the old one first.
  if (HasChild(widget)) return;
  mChildren.push_back(widget);
  widget->mWidgetManager = mWidgetManager;
  widget->mParent = this;
  if (mWidgetManager) {
    widget->OnAttached(mWidgetManager);
    widget->InvalidateWithBelow();
    mWidgetManager->RecheckMouse();
  }
  Invalidate();
}

void WidgetContainer::EraseChild(WidgetList::iterator it) {
  // With children A, B, C and B removing itself during its visit, the cursor goes to C and
  // mCursorMoved stops the loop from stepping past C. Erasing another entry leaves the cursor
  // valid, since list iterators survive it.
  if (it == mPassCursor) {
    mPassCursor = mChildren.erase(it);
    mCursorMoved = true;
  } else {
    mChildren.erase(it);
  }
}

void WidgetContainer::RemoveWidget(Widget* widget) {
  if (FindChild(widget) == mChildren.end()) return;
  if (WidgetManager* manager = mWidgetManager) {
    manager->ForgetWidget(widget);
    ForgetInModalLayers(manager, widget);
    widget->OnDetached(manager);
    // Must run while the widget is still in the list: its position tells which siblings lie behind
    // it and which in front.
    InvalidateChildWithBelow(widget);
  }
  widget->mWidgetManager = nullptr;
  widget->mParent = nullptr;
  // The hooks above may have changed the list: look the entry up again.
  auto it = FindChild(widget);
  if (it != mChildren.end()) EraseChild(it);
}

void WidgetContainer::MoveAbove(Widget* widget, Widget* reference) {
  auto it = FindChild(widget);
  if (it == mChildren.end()) return;
  // Erased before the reference is looked up, so a widget given as its own reference ends up at
  // the front. From A, B, C, moving A above B gives B, A, C.
  EraseChild(it);
  auto ref = FindChild(reference);
  if (ref == mChildren.end())
    mChildren.push_back(widget);
  else
    mChildren.insert(std::next(ref), widget);
  widget->OrderChanged();
}

// ---------------------------------------------------------------------------
// Passes
// ---------------------------------------------------------------------------

void WidgetContainer::Update() { ++mUpdateCount; }

void WidgetContainer::UpdateAll(PassFlags* flags) {
  PassFlagsRestorer restore(flags);
  // Both words are changed because the pass may cross the base modal widget among the children. A
  // flag both added and removed ends up removed: 0x05 with add 0x02 and remove 0x04 becomes 0x03.
  flags->mFlags = mFlagsModifier.Apply(flags->mFlags);
  flags->mBelowFlags = mFlagsModifier.Apply(flags->mBelowFlags);
  int effective = flags->Effective();

  if (effective & WIDGET_INVALIDATED_EACH_UPDATE) Invalidate();
  // A child moved forward during its visit can be met twice in one pass; the remembered count
  // keeps Update to one call per manager update.
  if ((effective & WIDGET_UPDATED) && mWidgetManager && mLastUpdateSeen != mWidgetManager->mUpdateCount) {
    mLastUpdateSeen = mWidgetManager->mUpdateCount;
    Update();
  }

  Widget* baseModal = mWidgetManager ? mWidgetManager->mBaseModalWidget : nullptr;
  mPassCursor = mChildren.begin();
  while (mPassCursor != mChildren.end()) {
    mCursorMoved = false;
    Widget* w = *mPassCursor;
    if (w == baseModal) flags->mIsAboveModal = true;
    w->UpdateAll(flags);
    if (!mCursorMoved) ++mPassCursor;
  }
}

void WidgetContainer::UpdateByFraction(double) {}

void WidgetContainer::UpdateAllByFraction(PassFlags* flags, double fraction) {
  PassFlagsRestorer restore(flags);
  flags->mFlags = mFlagsModifier.Apply(flags->mFlags);
  flags->mBelowFlags = mFlagsModifier.Apply(flags->mBelowFlags);
  if (flags->Effective() & WIDGET_UPDATED) UpdateByFraction(fraction);

  Widget* baseModal = mWidgetManager ? mWidgetManager->mBaseModalWidget : nullptr;
  mPassCursor = mChildren.begin();
  while (mPassCursor != mChildren.end()) {
    mCursorMoved = false;
    Widget* w = *mPassCursor;
    if (w == baseModal) flags->mIsAboveModal = true;
    w->UpdateAllByFraction(flags, fraction);
    if (!mCursorMoved) ++mPassCursor;
  }
}

void WidgetContainer::Draw(Graphics*) {}

void WidgetContainer::DrawAll(PassFlags* flags, Graphics* g) {
  // Waiting overlays of lower priority are drawn now, so that this container lands on top of them.
  if (mWidgetManager && mPriority > mWidgetManager->mMinDeferredOverlayPriority)
    mWidgetManager->FlushDeferredOverlays(mPriority);

  PassFlagsRestorer restore(flags);
  flags->mFlags = mFlagsModifier.Apply(flags->mFlags);
  flags->mBelowFlags = mFlagsModifier.Apply(flags->mBelowFlags);
  int effective = flags->Effective();

  if (mClip && (effective & WIDGET_CLIPPED)) g->ClipRect(0, 0, mWidth, mHeight);

  if (mChildren.empty()) {
    if (effective & WIDGET_DRAWN) Draw(g);
    return;
  }

  if (effective & WIDGET_DRAWN) {
    g->PushState();
    Draw(g);
    g->PopState();
  }

  Widget* baseModal = mWidgetManager ? mWidgetManager->mBaseModalWidget : nullptr;
  mPassCursor = mChildren.begin();
  while (mPassCursor != mChildren.end()) {
    mCursorMoved = false;
    Widget* w = *mPassCursor;
    if (w->mVisible) {
      if (w == baseModal) flags->mIsAboveModal = true;
      Graphics childG(*g);
      childG.Translate(w->mX, w->mY);
      w->DrawAll(flags, &childG);
      // The widget is touched after its DrawAll, so it may leave the tree while drawing but must
      // not be deleted. An Invalidate from its own Draw is wiped here.
      w->mDirty = false;
    }
    if (!mCursorMoved) ++mPassCursor;
  }
}

// ---------------------------------------------------------------------------
// Hit test
// ---------------------------------------------------------------------------

Widget* WidgetContainer::GetWidgetAt(int x, int y, int flags, bool* found, int* localX, int* localY) {
  flags = mFlagsModifier.Apply(flags);
  Widget* baseModal = mWidgetManager ? mWidgetManager->mBaseModalWidget : nullptr;

  for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
    Widget* c = *it;
    if ((flags & WIDGET_MOUSE_TARGET) && c->mVisible) {
      bool childFound = false;
      // Children are asked before the rectangle of c is tested, so one that reaches outside c can
      // still be hit, and an enabled child of a disabled parent still takes clicks.
      Widget* hit = c->GetWidgetAt(x - c->mX, y - c->mY, flags, &childFound, localX, localY);
      // A disabled child reports found without a widget; returning null then keeps the click from
      // reaching what lies behind.
      if (hit || childFound) {
        *found = true;
        return hit;
      }
      if (c->mMouseVisible) {
        Rect r = c->GetInsetRect();
        if (x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight) {
          *found = true;
          if (c->mDisabled) return nullptr;
          if (c->AcceptsMouseAt(x - c->mX, y - c->mY)) {
            if (localX) *localX = x - c->mX;
            if (localY) *localY = y - c->mY;
            return c;
          }
        }
      }
    }
    // Applied after c has been tested, as the base modal widget itself belongs to the upper side.
    if (c == baseModal) flags = mWidgetManager->mBelowModalFlagsMod.Apply(flags);
  }
  *found = false;
  return nullptr;
}

}  // namespace Zuvi

// The common base of widgets and of the widget manager: an ordered list of
// children (not owned), a rectangle in the parent's coordinates, the dirty
// flag and the three recursive passes (update, fractional update, draw).
//
// The passes visit the children through a pass cursor that survives the
// removal or the move of the child being visited, so a widget may take
// itself out of the tree from its own Update or Draw.  Widget flags travel
// down a pass in a PassFlags record and are changed on the way by each
// container's flags modifier and by the manager's modal layer.
#pragma once

#include <list>

#include "framework/graphics/Rect.h"

namespace Zuvi {

class Graphics;
class Widget;
class WidgetManager;

enum WidgetFlags {
  WIDGET_UPDATED = 0x01,                   // Update is called once per manager update
  WIDGET_INVALIDATED_EACH_UPDATE = 0x02,   // Invalidate on every update pass
  WIDGET_DRAWN = 0x04,                     // Draw is called
  WIDGET_CLIPPED = 0x08,                   // drawing clipped to containers that clip
  WIDGET_MOUSE_TARGET = 0x10,              // the children take part in hit tests
  WIDGET_FOCUS_TARGET = 0x20               // widgets may keep the keyboard focus
};

struct FlagsModifier {
  int mAddFlags = 0;
  int mRemoveFlags = 0;

  int Apply(int flags) const { return (flags | mAddFlags) & ~mRemoveFlags; }
};

// Flags of a running pass: mFlags for widgets at or after the manager's base
// modal widget, mBelowFlags for the widgets before it.
struct PassFlags {
  int mFlags = 0;
  int mBelowFlags = 0;
  bool mIsAboveModal = false;

  int Effective() const { return mIsAboveModal ? mFlags : mBelowFlags; }
};

class WidgetContainer {
 public:
  using WidgetList = std::list<Widget*>;

  WidgetContainer();
  WidgetContainer(const WidgetContainer&) = delete;
  WidgetContainer& operator=(const WidgetContainer&) = delete;
  virtual ~WidgetContainer();

  // --- virtual operations, in slot order ---------------------------------------
  virtual Rect GetRect();
  virtual bool Intersects(WidgetContainer* other);
  virtual void InvalidateChild(Widget* child);
  virtual void Invalidate();
  virtual void InvalidateChildWithBelow(Widget* child);
  virtual void InvalidateWithBelow();
  virtual void OnAttached(WidgetManager* manager);
  virtual void OnDetached(WidgetManager* manager);
  virtual void Update();
  virtual void UpdateAll(PassFlags* flags);
  virtual void UpdateByFraction(double fraction);
  virtual void UpdateAllByFraction(PassFlags* flags, double fraction);
  virtual void Draw(Graphics* g);
  virtual void DrawAll(PassFlags* flags, Graphics* g);

  // --- the tree ------------------------------------------------------------------
  // Appends the widget (it becomes front-most); nothing when it is a child
  // already.
  void AddWidget(Widget* widget);
  // Takes the widget out of the tree without deleting it.
  void RemoveWidget(Widget* widget);
  // Moves the widget directly in front of the reference, or to the front
  // when the reference is not a child.  Nothing is invalidated.
  void MoveAbove(Widget* widget, Widget* reference);
  // Marks this container and the whole subtree dirty.
  void InvalidateAll();
  bool HasChild(const Widget* widget) const;

  // Hit test from the front-most child backwards (x, y in this container's
  // coordinates).  found tells a hit on a widget that takes no click (a
  // disabled one) from a miss.
  Widget* GetWidgetAt(int x, int y, int flags, bool* found, int* localX, int* localY);

  // --- fields, in order ------------------------------------------------------------
  WidgetList mChildren;
  WidgetManager* mWidgetManager = nullptr;
  WidgetContainer* mParent = nullptr;
  bool mCursorMoved = false;
  WidgetList::iterator mPassCursor;
  int mLastUpdateSeen = 0;
  int mUpdateCount = 0;
  bool mDirty = false;
  int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
  bool mHasAlpha = false;
  bool mClip = true;
  FlagsModifier mFlagsModifier;
  int mPriority = 0;

 protected:
  // Erases a child's entry; when it is the one a pass is visiting, the pass
  // goes on with the next entry.
  void EraseChild(WidgetList::iterator it);
  WidgetList::iterator FindChild(const Widget* widget);
};

}  // namespace Zuvi

// The widget tree: passes, the pass cursor, invalidation, layout, colours,
// click codes and the number and text helpers.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "support/WidgetTestKit.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"

namespace Zuvi::Test {
namespace {

// Returning a set makes the comparisons independent of the order in which widgets were marked. The
// manager's own dirty flag is not included.
std::set<std::string> DirtyNames(const std::vector<Probe*>& widgets) {
  std::set<std::string> out;
  for (Probe* w : widgets)
    if (w->mDirty) out.insert(w->name);
  return out;
}

// Only the manager and the listed widgets are reset. A nested child outside the list has to be
// cleared separately.
void ClearDirty(WidgetManager& wm, const std::vector<Probe*>& widgets) {
  wm.mDirty = false;
  for (Probe* w : widgets) w->mDirty = false;
}

// --- update pass --------------------------------------------------------------

TEST(WidgetUpdatePass, EveryChildUpdatesOnceWhenOneLeavesOrMovesDuringItsUpdate) {
  // Each case changes the child list while the pass is standing on B. Whatever happens to the
  // list, a child that stays in it must be updated exactly once: neither skipped because its
  // neighbours shifted, nor visited again because B moved to the end.
  struct Case {
    const char* what;
    // The vector holds A, B, C and D at indices 0 to 3 and keeps that order, so w[1] is B even
    // after the manager's list has changed.
    std::function<void(WidgetManager&, std::vector<Probe*>&)> act;  // run from B's Update
    std::vector<std::string> orderAfter;
    std::string skipped = "";  // taken out before the pass reached it
  } cases[] = {
      {"remove itself", [](WidgetManager& wm, std::vector<Probe*>& w) { wm.RemoveWidget(w[1]); },
       {"A", "C", "D"}},
      {"remove itself and the next", [](WidgetManager& wm, std::vector<Probe*>& w) {
         // Taking out C as well removes the very child the pass would visit next. The pass has to
         // go on with D, and C gets no update.
         wm.RemoveWidget(w[1]);
         wm.RemoveWidget(w[2]);
       }, {"A", "D"}, "C"},
      {"move to the front", [](WidgetManager& wm, std::vector<Probe*>& w) { wm.MoveAbove(w[1], w[3]); },
       {"A", "C", "D", "B"}},
      {"move above no child", [](WidgetManager& wm, std::vector<Probe*>& w) { wm.MoveAbove(w[1], nullptr); },
       {"A", "C", "D", "B"}},
      {"move behind the first", [](WidgetManager& wm, std::vector<Probe*>& w) { wm.MoveAbove(w[1], w[0]); },
       {"A", "B", "C", "D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WidgetManager wm(nullptr);
    Probe a("A"), b("B"), cw("C"), d("D");
    std::vector<Probe*> all{&a, &b, &cw, &d};
    for (Probe* p : all) wm.AddWidget(p);
    bool acted = false;
    // The guard makes the change happen only in the first pass, so the second pass can check the
    // resulting list undisturbed.
    b.onUpdate = [&](Probe*) {
      if (acted) return;
      acted = true;
      c.act(wm, all);
    };
    wm.UpdateWidgets();
    for (Probe* p : all) EXPECT_EQ(p->updates, p->name == c.skipped ? 0 : 1) << p->name;
    std::vector<std::string> order;
    for (Widget* w : wm.mChildren) order.push_back(static_cast<Probe*>(w)->name);
    EXPECT_EQ(order, c.orderAfter);

    wm.UpdateWidgets();
    // The second pass adds one update for each widget still in the tree. A moved B ends at 2, a
    // removed B stays at 1, and a C removed before its turn stays at 0.
    for (Probe* p : all)
      EXPECT_EQ(p->updates, (p->name == c.skipped ? 0 : 1) + (wm.HasChild(p) ? 1 : 0)) << p->name;
  }
}

TEST(WidgetUpdatePass, ContainerModifierSteersItsSubtreeAndFlagsSurviveAThrow) {
  WidgetManager wm(nullptr);
  Probe box("box", 0, 0, 50, 50), inner("inner", 0, 0, 10, 10), after("after", 60, 0, 10, 10);
  box.AddWidget(&inner);
  wm.AddWidget(&box);
  wm.AddWidget(&after);

  // The modifier on the container applies to its whole subtree: neither box nor inner is updated,
  // yet the added flag still marks both dirty in the same pass.
  box.mFlagsModifier.mRemoveFlags = WIDGET_UPDATED;
  box.mFlagsModifier.mAddFlags = WIDGET_INVALIDATED_EACH_UPDATE;
  // All dirty flags are cleared after building the tree, because adding widgets marks them.
  wm.mDirty = box.mDirty = inner.mDirty = after.mDirty = false;
  wm.UpdateWidgets();
  EXPECT_EQ(box.updates, 0);
  EXPECT_EQ(inner.updates, 0);
  EXPECT_EQ(after.updates, 1);  // the modifier ends with the subtree
  EXPECT_TRUE(box.mDirty);
  EXPECT_TRUE(inner.mDirty);
  EXPECT_FALSE(after.mDirty);

  box.mFlagsModifier = FlagsModifier{};
  // The exception leaves from a nested widget and passes through the box and the manager. The two
  // flag values differ, so the checks below would notice if either were not restored or were mixed
  // up with the other.
  inner.onUpdate = [](Probe*) { throw std::runtime_error("update failed"); };
  PassFlags p{0x3D, 0x0D, false};
  EXPECT_THROW(wm.UpdateAll(&p), std::runtime_error);
  EXPECT_EQ(p.mFlags, 0x3D);
  EXPECT_EQ(p.mBelowFlags, 0x0D);
}

TEST(WidgetUpdatePass, FractionalPassReachesOnlyUpdatedWidgets) {
  // Records the fraction it was given; a value of 0 means that the call never came.
  struct Frac : Probe {
    double got = 0;
    using Probe::Probe;
    void UpdateByFraction(double f) override { got = f; }
  };
  WidgetManager wm(nullptr);
  Frac a("a"), b("b");
  b.mFlagsModifier.mRemoveFlags = WIDGET_UPDATED;
  wm.AddWidget(&a);
  wm.AddWidget(&b);
  int before = wm.mUpdateCount;
  wm.UpdateWidgetsByFraction(0.5);
  EXPECT_EQ(a.got, 0.5);
  EXPECT_EQ(b.got, 0.0);
  // A fractional pass does not count as an update, so the counter must stay as it was.
  EXPECT_EQ(wm.mUpdateCount, before);
}

TEST(WidgetTree, AddingAChildTwiceChangesNothingAndAttachReachesTheSubtree) {
  WidgetManager wm(nullptr);
  Probe a("A"), b("B"), c("C");
  wm.AddWidget(&a);
  wm.AddWidget(&b);
  // Adding A again must not move it to the end either: it stays in front of B in the list.
  wm.AddWidget(&a);
  ASSERT_EQ(wm.mChildren.size(), 2u);
  EXPECT_EQ(wm.mChildren.front(), &a);

  Probe box("box"), deep("deep");
  // The subtree is built while detached, so deep has a parent but no manager yet. Attaching box
  // has to pass the manager down to it, and removing box has to take it away again and release a
  // focus held inside.
  box.AddWidget(&deep);
  EXPECT_EQ(deep.mWidgetManager, nullptr);
  wm.AddWidget(&box);
  EXPECT_EQ(deep.mWidgetManager, &wm);
  EXPECT_EQ(deep.mParent, &box);
  wm.SetFocus(&deep);
  wm.RemoveWidget(&box);
  EXPECT_EQ(deep.mWidgetManager, nullptr);
  EXPECT_EQ(box.mParent, nullptr);
  EXPECT_EQ(wm.mFocusWidget, nullptr);
  EXPECT_TRUE(deep.Saw("lostfocus"));
}

// --- invalidation -----------------------------------------------------------

class Invalidation : public ::testing::Test {
 protected:
  void SetUp() override {
    wm.SetScreenSize(100, 100);
    // The order of adding is the stacking order, back to front, on which the expectations below
    // rely. Adding marks widgets dirty, hence the reset afterwards.
    for (Probe* p : all) wm.AddWidget(p);
    ClearDirty(wm, all);
  }
  WidgetManager wm{nullptr};
  // Back to front: a full-screen backdrop, a panel, the target, a widget in
  // front overlapping it and one in front elsewhere.
  Probe back{"back", 0, 0, 100, 100};
  // Covers 10 to 59 on both axes, and so contains the target (20 to 39) and front (30 to 49)
  // completely. Target and front overlap from 30 to 39.
  Probe panel{"panel", 10, 10, 50, 50};
  Probe target{"target", 20, 20, 20, 20};
  Probe front{"front", 30, 30, 20, 20};
  Probe away{"away", 80, 80, 10, 10};
  std::vector<Probe*> all{&back, &panel, &target, &front, &away};
};

TEST_F(Invalidation, OpaqueWidgetMarksOnlyOverlappingWidgetsInFront) {
  target.Invalidate();
  // The panel and the backdrop lie behind an opaque target and cannot show through it, so they
  // stay as they are. Front overlaps the target and must be drawn again over it.
  EXPECT_EQ(DirtyNames(all), (std::set<std::string>{"target", "front"}));
  EXPECT_TRUE(wm.mDirty);
}

TEST_F(Invalidation, WidgetWithAlphaMarksWhatLiesBelowDownToAnOpaqueCover) {
  target.mHasAlpha = true;
  target.Invalidate();
  // The opaque panel covers all of the target: the walk stops there.
  EXPECT_EQ(DirtyNames(all), (std::set<std::string>{"panel", "target", "front"}));

  ClearDirty(wm, all);
  panel.mHasTransparencies = true;  // a partly transparent cover does not stop it
  target.Invalidate();
  // The opaque backdrop repaints, and with it everything in front of it.
  EXPECT_EQ(DirtyNames(all), (std::set<std::string>{"back", "panel", "target", "front", "away"}));

  ClearDirty(wm, all);
  panel.mHasTransparencies = false;
  // With its left edge at 25, the panel leaves columns 20 to 24 of the target uncovered, so the
  // walk has to continue to the backdrop. Resizing marks widgets itself, hence the second reset.
  panel.Resize(25, 10, 50, 50);  // opaque but no longer covering the target
  ClearDirty(wm, all);
  target.Invalidate();
  EXPECT_EQ(DirtyNames(all), (std::set<std::string>{"back", "panel", "target", "front", "away"}));
}

TEST_F(Invalidation, InFrontOfADirtyAlphaWidgetOnlyIntersectingWidgetsRepaint) {
  front.mHasAlpha = true;
  front.Invalidate();
  // The panel covers front completely and ends the walk downwards. The target lies between the two
  // and intersects the area, so it is repainted as well.
  EXPECT_EQ(DirtyNames(all), (std::set<std::string>{"panel", "target", "front"}));
  EXPECT_FALSE(away.mDirty);
}

TEST_F(Invalidation, HidingRepaintsBelowAndCyclesOfOverlapsEnd) {
  // Hiding uncovers the area, so what lies behind is marked as it would be for a see-through
  // widget.
  front.SetVisible(false);
  EXPECT_EQ(DirtyNames(all), (std::set<std::string>{"panel", "target", "front"}));

  // Two overlapping alpha widgets invalidate each other's area: must end.
  ClearDirty(wm, all);
  front.SetVisible(true);
  target.mHasAlpha = true;
  front.mHasAlpha = true;
  ClearDirty(wm, all);
  target.Invalidate();
  EXPECT_EQ(DirtyNames(all), (std::set<std::string>{"panel", "target", "front"}));
}

TEST_F(Invalidation, NestedWidgetPassesTheRequestUpToItsTopLevelAncestor) {
  Probe child("child", 5, 5, 40, 40);
  panel.AddWidget(&child);
  ClearDirty(wm, all);
  // The child is not in the list given to ClearDirty, so its flag is cleared by hand to make the
  // check after Invalidate meaningful.
  child.mDirty = false;
  child.Invalidate();
  EXPECT_TRUE(child.mDirty);
  // The panel is dirty at the top and repaints the target and front over it.
  EXPECT_EQ(DirtyNames(all), (std::set<std::string>{"panel", "target", "front"}));
  // The child is a local of this test and is destroyed before the fixture's panel, so it is
  // detached first.
  panel.RemoveWidget(&child);
}

TEST_F(Invalidation, ResizeRepaintsOldAndNewPlace) {
  // Only the backdrop lay under the old place at (80, 80), so its dirty flag shows that the old
  // area was invalidated and not just the new one.
  away.Move(35, 35);  // from the corner onto the front widget
  EXPECT_TRUE(away.mDirty);
  EXPECT_TRUE(back.mDirty);  // the old place is uncovered
  EXPECT_EQ(Str(away.GetRect()), "35,35,10,10");
  ClearDirty(wm, all);
  // Moving to the same place must change nothing, or a layout repeated each frame would cause
  // needless repaints.
  away.Move(35, 35);
  EXPECT_TRUE(DirtyNames(all).empty());
}

// --- draw pass ----------------------------------------------------------------

TEST(WidgetDrawPass, ChildrenDrawTranslatedClippedAndInvisibleOnesAreSkipped) {
  RecordingImage screen(200, 200);
  Graphics g(&screen);
  WidgetManager wm(nullptr);
  Probe box("box", 10, 10, 50, 50);
  // On the screen it spans x from 50 to 79, while the box ends at 60. Clipping leaves a width of
  // 10.
  Probe inner("inner", 40, 5, 30, 10);  // sticks out of the box on the right
  Probe hidden("hidden", 0, 0, 5, 5);
  hidden.mVisible = false;
  box.AddWidget(&inner);
  box.AddWidget(&hidden);
  wm.AddWidget(&box);
  inner.mDirty = true;

  PassFlags p = wm.GetPassFlags();
  Graphics bg(g);
  // DrawAll expects a graphics context whose origin is already at the widget's own corner; the
  // widget translates only for its children.
  bg.Translate(box.mX, box.mY);
  box.DrawAll(&p, &bg);

  ASSERT_EQ(screen.fills.size(), 2u);
  EXPECT_EQ(Str(screen.fills[0].rect), "10,10,50,50");
  EXPECT_EQ(Str(screen.fills[1].rect), "50,15,10,10");  // clipped to the box
  EXPECT_EQ(hidden.draws, 0);
  EXPECT_FALSE(inner.mDirty);

  screen.fills.clear();
  box.mClip = false;
  // Clipping is off now, so the missing second fill is due to the removed draw flag alone.
  inner.mFlagsModifier.mRemoveFlags = WIDGET_DRAWN;
  box.DrawAll(&p, &bg);
  ASSERT_EQ(screen.fills.size(), 1u);  // the box only; the inner widget no longer draws
}

// --- layout -----------------------------------------------------------------------

TEST(WidgetLayout, EachFlagPlacesRelativeToTheReference) {
  // The expected rectangles follow from the reference edges plus the offsets. ABOVE gives y = 20 -
  // 6 + 4 = 18, and RIGHT_OF gives x = 10 + 30 + 3 = 43. GROW_TO_RIGHT moves the right edge to 40
  // + 7 = 47, so the width is 47 - 1 = 46.
  struct Case {
    // Bits act in a fixed order. SAME_LEFT sets x to 13 first, so growing to the right edge 47
    // then gives a width of 34. The value 0x4 | 0x8 leaves the rectangle unchanged.
    int flags;
    const char* rect;  // x,y,w,h after Layout
  } cases[] = {
      {LAYOUT_SAME_WIDTH, "1,2,37,6"},
      {LAYOUT_SAME_HEIGHT, "1,2,5,48"},
      {0x4 | 0x8, "1,2,5,6"},
      {LAYOUT_SET_LEFT, "3,2,5,6"},
      {LAYOUT_SET_TOP, "1,4,5,6"},
      {LAYOUT_SET_WIDTH, "1,2,7,6"},
      {LAYOUT_SET_HEIGHT, "1,2,5,8"},
      {LAYOUT_ABOVE, "1,18,5,6"},
      {LAYOUT_BELOW, "1,64,5,6"},
      {LAYOUT_RIGHT_OF, "43,2,5,6"},
      {LAYOUT_LEFT_OF, "8,2,5,6"},
      {LAYOUT_SAME_LEFT, "13,2,5,6"},
      {LAYOUT_SAME_RIGHT, "38,2,5,6"},
      {LAYOUT_SAME_TOP, "1,24,5,6"},
      {LAYOUT_SAME_BOTTOM, "1,58,5,6"},
      {LAYOUT_GROW_TO_RIGHT, "1,2,46,6"},
      {LAYOUT_GROW_TO_LEFT, "1,2,16,6"},
      {LAYOUT_GROW_TO_TOP, "1,2,5,26"},
      {LAYOUT_GROW_TO_BOTTOM, "1,2,5,66"},
      {LAYOUT_CENTER_HORIZONTAL, "25,2,5,6"},
      {LAYOUT_CENTER_VERTICAL, "1,41,5,6"},
      // Later bits see what earlier bits set.
      {LAYOUT_SAME_LEFT | LAYOUT_GROW_TO_RIGHT, "13,2,34,6"},
      {LAYOUT_SET_WIDTH | LAYOUT_CENTER_HORIZONTAL, "24,2,7,6"},
  };
  // Reference at (10, 20) size 30 x 40; dx 3, dy 4, dw 7, dh 8.
  for (const Case& c : cases) {
    // Both widgets are new for each case, as Layout changes the rectangle it starts from.
    Probe ref("ref", 10, 20, 30, 40);
    Probe w("w", 1, 2, 5, 6);
    w.Layout(c.flags, &ref, 3, 4, 7, 8);
    EXPECT_EQ(Str(w.GetRect()), c.rect) << std::hex << c.flags;
  }
}

TEST(WidgetLayout, ParentCountsAsAtTheOrigin) {
  Probe parent("parent", 100, 100, 60, 40);
  Probe w("w", 0, 0, 20, 10);
  parent.AddWidget(&w);
  // The parent's own position of 100 does not enter, since a child's coordinates are relative to
  // it: (60 - 20) / 2 = 20 and (40 - 10) / 2 = 15.
  w.Layout(LAYOUT_CENTER_HORIZONTAL | LAYOUT_CENTER_VERTICAL, &parent, 0, 0, 0, 0);
  EXPECT_EQ(Str(w.GetRect()), "20,15,20,10");
  parent.RemoveWidget(&w);
}

// --- colours, click codes, digits ---------------------------------------------------

TEST(WidgetColors, TableGrowsWithOpaqueBlackAndReadsBeyondItAsBlackOrDefault) {
  Probe w;
  EXPECT_EQ(w.GetColor(3), Color(0, 0, 0, 255));
  w.SetColor(5, Color(1, 2, 3, 4));
  ASSERT_EQ(w.mColors.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w.GetColor(i), Color(0, 0, 0, 255));
  EXPECT_EQ(w.GetColor(5), Color(1, 2, 3, 4));
  EXPECT_EQ(w.GetColorOr(6, Color(9, 9, 9)), Color(9, 9, 9));
  EXPECT_EQ(w.GetColor(-1), Color(0, 0, 0, 255));

  const int rgb[2][3] = {{10, 20, 30}, {40, 50, 60}};
  // Setting a whole table replaces the old one and can shrink it, here from six entries to two.
  // Colours given without alpha become opaque.
  w.SetColorsRgb(rgb, 2);
  ASSERT_EQ(w.mColors.size(), 2u);
  EXPECT_EQ(w.GetColor(1), Color(40, 50, 60, 255));
  const int rgba[1][4] = {{1, 2, 3, 128}};
  w.SetColorsRgba(rgba, 1);
  ASSERT_EQ(w.mColors.size(), 1u);
  EXPECT_EQ(w.GetColor(0), Color(1, 2, 3, 128));
}

TEST(WidgetClickCodes, CodesTurnIntoButtonAndCount) {
  struct Case {
    // The sign and size of the code carry both values: 1 and 2 are single and double left clicks,
    // -1 and -2 the same for the right button, and 3 is the middle button, reported as button 2.
    int code;
    const char* button;
  } cases[] = {{1, "button 0 1"}, {2, "button 0 2"}, {-1, "button 1 1"}, {-2, "button 1 2"}, {3, "button 2 1"}};
  for (const Case& c : cases) {
    Probe w;
    w.MouseDown(4, 5, c.code);
    EXPECT_EQ(w.Last(), c.button) << c.code;
    w.events.clear();
    w.MouseUp(4, 5, c.code);
    ASSERT_EQ(w.events.size(), 3u);
    EXPECT_EQ(w.events[1], "upat");
    // Adding 7 skips "button " in the expected text, so "button 0 2" supplies the "0 2" that
    // follows "upbutton ".
    EXPECT_EQ(w.events[2], std::string("upbutton ") + (c.button + 7)) << c.code;
  }
}

TEST(WidgetHelpers, CountDigitsAndDrawNumberPickTheRightCells) {
  Probe w;
  struct Case {
    // Zero still has one digit, and the sign of a negative number is not counted.
    int n, digits;
  } cases[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {-5, 1}, {2147483647, 10}};
  for (const Case& c : cases) EXPECT_EQ(w.CountDigits(c.n), c.digits) << c.n;

  MemoryImage digits;
  digits.Create(40, 6);  // cells 4 pixels wide
  RecordingImage screen(100, 100);
  Graphics g(&screen);
  // Each digit picks its cell by value, so 4 starts at x = 16 in the digit image and 7 at 28. On
  // the screen the position advances by the cell width plus the gap, 4 + 1 = 5, giving 10, 15 and
  // 20.
  w.DrawNumber(&g, 407, 10, 20, &digits, 1);
  ASSERT_EQ(screen.blits.size(), 3u);
  const char* expected[3][2] = {{"10,20,4,6", "16,0,4,6"}, {"15,20,4,6", "0,0,4,6"}, {"20,20,4,6", "28,0,4,6"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Str(screen.blits[i].rect), expected[i][0]);
    EXPECT_EQ(Str(screen.blits[i].src), expected[i][1]);
  }
  screen.blits.clear();
  // Zero must still draw one cell and not end up as an empty number.
  w.DrawNumber(&g, 0, 0, 0, &digits, 0);
  ASSERT_EQ(screen.blits.size(), 1u);
  EXPECT_EQ(Str(screen.blits[0].src), "0,0,4,6");
}

TEST(WidgetHelpers, CoordinatesInsetsAndContainment) {
  WidgetManager wm(nullptr);
  Probe outer("outer", 100, 50, 200, 200), inner("inner", 10, 20, 30, 30);
  outer.AddWidget(&inner);
  wm.AddWidget(&outer);
  int x = 0, y = 0;
  // The offsets of all ancestors add up: 100 + 10 + 1 = 111 and 50 + 20 + 2 = 72.
  inner.LocalToGlobal(1, 2, &x, &y);
  EXPECT_EQ(x, 111);
  EXPECT_EQ(y, 72);
  inner.GlobalToLocal(111, 72, &x, &y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);

  inner.mInsetLeft = 1;
  inner.mInsetTop = 2;
  inner.mInsetRight = 3;
  inner.mInsetBottom = 4;
  // The result is in the parent's coordinates. The left and top insets move the corner, and both
  // insets on an axis reduce the size: 30 - 1 - 3 = 26 and 30 - 2 - 4 = 24.
  EXPECT_EQ(Str(inner.GetInsetRect()), "11,22,26,24");
  // Contains ignores the insets set above and takes the point in the parent's coordinates. The
  // right and bottom edges are exclusive, so 10 + 30 = 40 is already outside.
  EXPECT_TRUE(inner.Contains(10, 20));
  EXPECT_FALSE(inner.Contains(40, 20));
  EXPECT_FALSE(inner.Contains(10, 50));
}

}  // namespace
}  // namespace Zuvi::Test

namespace Zuvi::Test {
namespace {

// Six pixels a character, ascent 10, height 14; remembers each draw.
class FixedFont : public Font {
 public:
  struct Drawn {
    int x, y;
    std::string text;
    Color color;
    bool colorCodes;
  };
  std::vector<Drawn> drawn;
  FixedFont() {
    mAscent = 10;
    mHeight = 14;
  }
  int StringWidth(const std::string& text) override { return 6 * static_cast<int>(text.size()); }
  void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect&) override {
    // The graphics flag is stored as it is at the moment of drawing, which lets a test see a value
    // that is restored before the call returns.
    drawn.push_back({x, y, text, color, g->mWriteColoredString});
  }
  Font* Duplicate() override { return new FixedFont(*this); }
};

TEST(WidgetText, CenteredTextAndItsShadowCoverTheReturnedRectangle) {
  FixedFont font;
  RecordingImage screen(200, 200);
  Graphics g(&screen);
  g.SetFont(&font);
  Probe w("w", 0, 0, 100, 50);

  // The text is 4 * 6 = 24 wide, so it starts at (100 - 24) / 2 = 38. The given y is the baseline:
  // the rectangle's top is 30 minus the ascent of 10.
  EXPECT_EQ(Str(w.DrawCenteredText(&g, 30, "abcd")), "38,20,24,14");
  ASSERT_EQ(font.drawn.size(), 1u);
  EXPECT_EQ(font.drawn[0].x, 38);

  font.drawn.clear();
  Rect r = w.DrawCenteredTextShadowed(&g, 30, "abcd", Color(255, 255, 255), Color(0, 0, 0), Point(-2, 3));
  // The rectangle is the union of text and shadow. The shadow starts 2 further left and ends 3
  // lower, so the width grows from 24 to 26 and the height from 14 to 17.
  EXPECT_EQ(Str(r), "36,20,26,17");
  ASSERT_EQ(font.drawn.size(), 2u);
  EXPECT_EQ(font.drawn[0].x, 36);  // the shadow first, under the text
  EXPECT_EQ(font.drawn[0].y, 33);
  EXPECT_EQ(font.drawn[0].color, Color(0, 0, 0));
  EXPECT_EQ(font.drawn[1].color, Color(255, 255, 255));

  // The wrapped-text helper lets colour codes through for the call only.
  font.drawn.clear();
  g.mWriteColoredString = false;
  w.DrawWrappedText(&g, Rect(0, 0, 100, 50), "ab cd", -1, -1);
  ASSERT_FALSE(font.drawn.empty());
  EXPECT_TRUE(font.drawn[0].colorCodes);
  EXPECT_FALSE(g.mWriteColoredString);
}

}  // namespace
}  // namespace Zuvi::Test

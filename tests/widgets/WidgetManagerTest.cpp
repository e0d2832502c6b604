// The widget manager: hit testing, focus and keys, modal layers, capture,
// the mouse-blocked flag, the draw pass with its inactive dim, overlays and
// deferred deletion.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/WidgetTestKit.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/WindowMessages.h"

namespace Zuvi::Test {
namespace {

// The prefix must match at position 0, so "down" does not match "keydown 17", while "up" also
// matches the "upat" and "upbutton" events that a release logs. The tests use it to prove that an
// event did not arrive at any coordinates, where Saw needs the full text.
bool HasPrefix(const std::vector<std::string>& events, const std::string& prefix) {
  return std::any_of(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
}

// Each test gets its own application and drives that application's widget manager directly,
// without a window or an event queue. State such as hasFocus, mouseBlocked and the cursor is
// therefore set or read on app, while input goes to wm.
class Manager : public ::testing::Test {
 protected:
  void SetUp() override {
    app.onlyOneInstance = false;
    wm.SetScreenSize(200, 200);
  }
  // Press and release share one position and one click code. The default 1 is a single left click;
  // negative codes are the right button.
  void Click(int x, int y, int code = 1) {
    wm.MouseDown(x, y, code);
    wm.MouseUp(x, y, code);
  }

  ZuviAppBase app;
  // The reference is bound from app while the fixture is constructed, so app has to stay declared
  // before it.
  WidgetManager& wm = *app.widgetManager;
};

// --- hit testing ----------------------------------------------------------------

TEST_F(Manager, FrontMostTakesTheClickDisabledSwallowsItRefusingLetsItThrough) {
  // In screen coordinates the child covers 25 to 34 on both axes, because front starts at 20 and
  // the child sits at 5 inside it. A click at 27 therefore reaches the child at 27 - 20 - 5 = 2,
  // and one at 50 misses the child and reaches front at 30.
  Probe back("back", 0, 0, 100, 100), front("front", 20, 20, 40, 40), child("child", 5, 5, 10, 10);
  front.AddWidget(&child);
  wm.AddWidget(&back);
  wm.AddWidget(&front);

  Click(50, 50);
  EXPECT_TRUE(front.Saw("down 30 30 1"));
  Click(27, 27);  // children before their parent, in their own coordinates
  EXPECT_TRUE(child.Saw("down 2 2 1"));

  // A disabled widget still occupies its place: the click is neither delivered to it nor passed on
  // to back, and GetWidgetAt reports null for the point.
  front.SetDisabled(true);
  front.events.clear();
  Click(50, 50);
  EXPECT_FALSE(HasPrefix(back.events, "down"));
  EXPECT_FALSE(HasPrefix(front.events, "down"));
  EXPECT_EQ(wm.GetWidgetAt(50, 50, nullptr, nullptr), nullptr);

  front.SetDisabled(false);
  // Refusing the mouse differs from being disabled, as the search goes on to the widget behind.
  // The child is hidden as well because it covers (30, 31) and would otherwise take the click
  // before its parent is asked.
  front.acceptsMouse = false;
  child.mVisible = false;
  Click(30, 31);
  EXPECT_TRUE(back.Saw("down 30 31 1"));

  front.acceptsMouse = true;
  // The hit rectangle now starts at 20 + 15 = 35. Front accepts the mouse again, so only the inset
  // can let the click through to back.
  front.mInsetLeft = 15;  // the press at x 30 now misses the inset rectangle
  Click(30, 32);
  EXPECT_TRUE(back.Saw("down 30 32 1"));
  front.RemoveWidget(&child);
}

TEST_F(Manager, PopupGoesAwayWhenAButtonGoesDownOutsideIt) {
  Probe popup("popup", 10, 10, 20, 20);
  wm.AddWidget(&popup);
  // The popup is registered by setting the pointer directly. It covers 10 to 29, so the click at
  // 15 leaves it alone, and the press at 100 both takes it out of the tree and clears the pointer.
  wm.mPopupWidget = &popup;
  Click(15, 15);
  EXPECT_TRUE(wm.HasChild(&popup));
  Click(100, 100);
  EXPECT_FALSE(wm.HasChild(&popup));
  EXPECT_EQ(wm.mPopupWidget, nullptr);
}

// --- modal layers -----------------------------------------------------------------

TEST_F(Manager, ModalLayerTakesMouseAndFocusFromTheWidgetsBelowUntilPopped) {
  RecordingImage screenImage(200, 200);
  wm.mImage = &screenImage;
  Probe screen("screen", 0, 0, 200, 200), dialog("dialog", 50, 50, 100, 100);
  wm.AddWidget(&screen);
  wm.AddWidget(&dialog);
  // Focus and hover are both placed on the lower widget first, so that pushing the layer has
  // something to take away from it.
  wm.SetFocus(&screen);
  wm.MouseMove(10, 10);
  ASSERT_TRUE(screen.mIsOver);

  // Pushing a layer remembers the current focus, takes it away and ends the hover at once, without
  // waiting for the next mouse move.
  wm.PushModalLayer(&dialog);
  EXPECT_EQ(wm.mFocusWidget, nullptr);
  EXPECT_TRUE(screen.Saw("lostfocus"));
  EXPECT_FALSE(screen.mIsOver);

  screen.events.clear();
  Click(10, 10);
  wm.MouseMove(12, 12);
  // An empty list is a stronger check than a missing "down": moves are kept from the widget below
  // the layer too, not just clicks.
  EXPECT_TRUE(screen.events.empty());
  Click(60, 70);
  EXPECT_TRUE(dialog.Saw("down 10 20 1"));

  // Below the layer the screen keeps running and drawing.
  int updates = screen.updates;
  // The layer restricts input only. The widget below it still gets exactly one update per pass and
  // is redrawn when invalidated.
  wm.UpdateWidgets();
  EXPECT_EQ(screen.updates, updates + 1);
  screen.Invalidate();
  EXPECT_TRUE(wm.DrawWidgets());
  EXPECT_GT(screen.draws, 0);

  wm.PopModalLayer(&screen);  // not the top layer: nothing
  EXPECT_EQ(wm.mBaseModalWidget, &dialog);
  // Popping the top layer returns the focus saved at the push, which the widget sees as an
  // ordinary "gotfocus" event.
  wm.PopModalLayer(&dialog);
  EXPECT_EQ(wm.mBaseModalWidget, nullptr);
  EXPECT_EQ(wm.mFocusWidget, &screen);
  EXPECT_EQ(screen.Last(), "gotfocus");
  Click(10, 10);
  EXPECT_TRUE(screen.Saw("down 10 10 1"));
}

TEST_F(Manager, NestedLayersPopOneAtATimeAndForgetRemovedWidgets) {
  Probe screen("screen", 0, 0, 200, 200), d1("d1", 10, 10, 50, 50), d2("d2", 100, 100, 50, 50);
  wm.AddWidget(&screen);
  wm.AddWidget(&d1);
  wm.SetFocus(&screen);
  wm.PushModalLayer(&d1);
  // d2 joins the tree after the first layer is up and then opens a layer of its own, so each of
  // the two stack entries has its own saved focus.
  wm.AddWidget(&d2);
  wm.PushModalLayer(&d2);
  Click(20, 20);  // d1 lies below d2's layer now
  EXPECT_FALSE(d1.Saw("down 10 10 1"));

  // Only the top entry goes: d1 becomes the base modal widget again and takes clicks as before, at
  // 20 - 10 = 10 in its own coordinates.
  wm.PopModalLayer(&d2);
  EXPECT_EQ(wm.mBaseModalWidget, &d1);
  Click(20, 20);
  EXPECT_TRUE(d1.Saw("down 10 10 1"));

  // The focus to give back leaves the tree while the layer is up.
  wm.RemoveWidget(&screen);
  // The front of the stack is the layer pushed first, the one that had saved screen as its focus.
  // Removing a widget has to clear such saved pointers, so the later pop leaves no focus at all.
  EXPECT_EQ(wm.mModalLayerStack.front().mPrevFocusWidget, nullptr);
  wm.PopModalLayer(&d1);
  EXPECT_EQ(wm.mFocusWidget, nullptr);
  EXPECT_TRUE(wm.mModalLayerStack.empty());
}

// The focus to give back is inside a screen that leaves the tree and is
// deleted while the layer is up: popping must not hand focus to it.
TEST_F(Manager, LayerForgetsAFocusInsideARemovedScreen) {
  // These two live on the heap so that they can be deleted while the layer still exists. A saved
  // pointer to the field would then dangle.
  auto* screen = new Probe("screen", 0, 0, 200, 200);
  auto* field = new Probe("field", 10, 10, 50, 20);
  screen->AddWidget(field);
  Probe dialog("dialog", 50, 50, 100, 100);
  wm.AddWidget(screen);
  wm.AddWidget(&dialog);
  wm.SetFocus(field);
  wm.PushModalLayer(&dialog);
  ASSERT_EQ(wm.mModalLayerStack.back().mPrevFocusWidget, field);

  // The widget removed is the parent, not the saved field itself, so clearing has to cover the
  // whole subtree and not merely compare against the removed widget.
  wm.RemoveWidget(screen);
  EXPECT_EQ(wm.mModalLayerStack.back().mPrevFocusWidget, nullptr);
  screen->RemoveWidget(field);
  delete field;
  delete screen;
  wm.PopModalLayer(&dialog);
  EXPECT_EQ(wm.mFocusWidget, nullptr);
}

// --- capture ----------------------------------------------------------------------

TEST_F(Manager, PressedWidgetGetsDragsOtherButtonsAndReleaseInItsOwnCoordinates) {
  // A starts at (110, 110) on the screen, and B covers 0 to 59 on both axes without touching it.
  // Moving to (20, 20) therefore leaves A and lands on B, which lets the test tell capture apart
  // from plain hit testing.
  Probe outer("outer", 100, 100, 50, 50), a("A", 10, 10, 20, 20), b("B", 0, 0, 60, 60);
  outer.AddWidget(&a);
  wm.AddWidget(&outer);
  wm.AddWidget(&b);

  wm.MouseMove(115, 115);
  ASSERT_TRUE(a.mIsOver);
  wm.MouseDown(115, 115, 1);
  // The press is the second to last event because the widget logs a further "button" event after
  // it, derived from the click code.
  EXPECT_EQ(a.events[a.events.size() - 2], "down 5 5 1");
  EXPECT_TRUE(a.mIsDown);

  wm.MouseMove(20, 20);  // over B: a drag of A, A merely loses the hover
  // Drag positions are relative to the captured widget and may be negative: 20 - 110 = -90. Hover
  // is still worked out from the real position, so A can be dragged without being hovered.
  EXPECT_TRUE(a.Saw("drag -90 -90"));
  EXPECT_FALSE(a.mIsOver);
  EXPECT_TRUE(b.events.empty());  // no hover, no drag for B
  wm.MouseMove(120, 120);
  EXPECT_TRUE(a.Saw("drag 10 10"));
  EXPECT_TRUE(a.mIsOver);
  wm.MouseMove(20, 20);

  // A button pressed during a capture goes to the captured widget, even though B is under the
  // cursor. Releasing it must not end the capture while another button is held.
  wm.MouseDown(20, 20, -1);  // right button while the left is held
  EXPECT_TRUE(a.Saw("down -90 -90 -1"));
  wm.MouseUp(20, 20, -1);
  EXPECT_TRUE(a.Saw("up -90 -90 -1"));
  EXPECT_EQ(wm.mCapturedWidget, &a);  // the left button still holds it
  EXPECT_FALSE(HasPrefix(b.events, "down"));
  EXPECT_FALSE(HasPrefix(b.events, "up"));

  wm.MouseUp(25, 25, 1);
  EXPECT_TRUE(a.Saw("up -85 -85 1"));
  EXPECT_EQ(wm.mCapturedWidget, nullptr);
  EXPECT_FALSE(a.mIsDown);
  EXPECT_TRUE(b.mIsOver);  // the position is applied after the release
}

TEST_F(Manager, RemovingTheCapturedWidgetReleasesItsButtonsAtTheLastPosition) {
  Probe outer("outer", 100, 100, 50, 50), a("A", 10, 10, 20, 20);
  outer.AddWidget(&a);
  wm.AddWidget(&outer);
  wm.MouseDown(112, 113, 1);
  wm.MouseDown(112, 113, 3);
  // The parent is removed rather than A, so the capture must be found inside the removed subtree.
  // A then gets one release for each held button, at the last mouse position: 112 - 110 = 2 and
  // 113 - 110 = 3. Without them it would stay pressed.
  wm.RemoveWidget(&outer);
  EXPECT_TRUE(a.Saw("up 2 3 1"));
  EXPECT_TRUE(a.Saw("up 2 3 3"));
  EXPECT_EQ(wm.mCapturedWidget, nullptr);
  EXPECT_EQ(wm.mCapturedButtons, 0);
}

// --- the mouse-blocked flag ---------------------------------------------------------

TEST_F(Manager, WhileMouseIsBlockedPressesReleasesAndDragsAreDroppedMovesAreNot) {
  struct Case {
    const char* what;
    bool pressFirst;
    std::function<void(WidgetManager&)> input;
    const char* unexpected;  // prefix of an event that must not arrive
  } cases[] = {
      {"press", false, [](WidgetManager& w) { w.MouseDown(15, 15, 1); }, "down"},
      {"release", true, [](WidgetManager& w) { w.MouseUp(15, 15, 1); }, "up"},
      {"drag", true, [](WidgetManager& w) { w.MouseMove(18, 18); }, "drag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has an application of its own, so a blocked flag or a capture left by one case
    // cannot affect the next.
    ZuviAppBase localApp;
    WidgetManager& m = *localApp.widgetManager;
    Probe a("A", 10, 10, 20, 20);
    m.AddWidget(&a);
    // Releases and drags need a button that is already down, so the press comes before blocking
    // starts. Its events are cleared afterwards, leaving only those caused by the blocked input.
    if (c.pressFirst) m.MouseDown(15, 15, 1);
    a.events.clear();
    localApp.mouseBlocked = true;
    c.input(m);
    EXPECT_FALSE(HasPrefix(a.events, c.unexpected));
  }

  Probe a("A", 10, 10, 20, 20);
  wm.AddWidget(&a);
  app.mouseBlocked = true;
  wm.MouseMove(15, 16);
  EXPECT_TRUE(a.mIsOver);
  EXPECT_TRUE(a.Saw("move 5 6"));
  EXPECT_EQ(wm.mCapturedButtons, 0);
}

TEST_F(Manager, ReleaseDroppedWhileBlockedLeavesNoCaptureAndNoPressedButton) {
  Probe a("A", 10, 10, 20, 20), b("B", 100, 100, 20, 20);
  wm.AddWidget(&a);
  wm.AddWidget(&b);
  wm.MouseDown(15, 15, 1);
  ASSERT_TRUE(a.mIsDown);
  // Cleared by hand after the press, so that the dirty flag checked below can only come from the
  // dropped release.
  a.mDirty = false;

  app.mouseBlocked = true;  // a screen fade starts
  // Although the widget is not told of the release, the manager still has to drop the capture and
  // its record of held buttons. Otherwise the next move after the fade would be a drag of A at 105
  // - 10 = 95.
  wm.MouseUp(15, 15, 1);
  EXPECT_FALSE(a.Saw("up 5 5 1"));  // not delivered: a fade clicks nothing
  EXPECT_FALSE(a.mIsDown);
  EXPECT_TRUE(a.mDirty);  // redrawn unpressed
  EXPECT_EQ(wm.mCapturedWidget, nullptr);
  EXPECT_EQ(wm.mCapturedButtons, 0);
  EXPECT_EQ(wm.mButtonsHeld, 0);

  app.mouseBlocked = false;
  wm.MouseMove(105, 105);  // a plain move now, not a drag of A
  EXPECT_FALSE(a.Saw("drag 95 95"));
  EXPECT_TRUE(b.mIsOver);
}

// --- keys and focus ------------------------------------------------------------------

TEST_F(Manager, LosingTheWindowFocusLetsGoOfEveryKeyButCtrlTab) {
  Probe f("F", 0, 0, 10, 10), tabCtrl("T", 20, 0, 10, 10);
  wm.AddWidget(&f);
  wm.AddWidget(&tabCtrl);
  wm.mTabCtrlWidget = &tabCtrl;
  wm.SetFocus(&f);
  wm.KeyDown(Platform::VK_CONTROL);
  wm.KeyDown(Platform::VK_TAB);
  wm.KeyDown('A');
  // With Ctrl held, the tab character goes to the tab control widget and not to the focus.
  wm.KeyChar('\t');
  EXPECT_EQ(tabCtrl.Last(), "char 9");
  EXPECT_FALSE(f.Saw("char 9"));
  f.events.clear();

  wm.LostFocus();
  // The focus gets key releases in ascending key code order, 17 before 65, and only then loses the
  // focus. Tab (9) was pressed with Ctrl held, so no release is sent for it, yet its state is
  // cleared like the others.
  EXPECT_EQ(f.events, (std::vector<std::string>{"keyup 17", "keyup 65", "lostfocus"}));
  for (int k : {9, 17, 65}) EXPECT_FALSE(wm.IsKeyDown(k));
  wm.GotFocus();
  EXPECT_EQ(f.Last(), "gotfocus");

  f.events.clear();
  wm.KeyDown(Platform::VK_CONTROL);
  wm.KeyUp(Platform::VK_TAB);  // Tab up while Ctrl is held goes nowhere
  EXPECT_EQ(f.events, (std::vector<std::string>{"keydown 17"}));
}

TEST_F(Manager, TabMovesTheFocusAndTheWheelGoesToTheFocus) {
  Probe f("F", 0, 0, 10, 10), next("N", 20, 0, 10, 10), prev("P", 40, 0, 10, 10);
  for (Probe* p : {&f, &next, &prev}) wm.AddWidget(p);
  // Only F has neighbours. Tab from N therefore has nowhere to go, which the second press checks.
  f.mTabNext = &next;
  f.mTabPrev = &prev;
  wm.SetFocus(&f);
  wm.KeyDown(Platform::VK_TAB);
  EXPECT_EQ(wm.mFocusWidget, &next);
  wm.KeyUp(Platform::VK_TAB);
  wm.KeyDown(Platform::VK_TAB);  // no neighbour: stays
  EXPECT_EQ(wm.mFocusWidget, &next);

  wm.SetFocus(&f);
  wm.KeyDown(Platform::VK_SHIFT);
  wm.KeyDown(Platform::VK_TAB);
  EXPECT_EQ(wm.mFocusWidget, &prev);

  wm.MouseMove(5, 5);  // over F, but the focus is P
  wm.MouseWheel(-2);
  EXPECT_EQ(prev.Last(), "wheel -2");
  EXPECT_FALSE(f.Saw("wheel -2"));
}

TEST_F(Manager, FocusOnAWidgetOfNoManagerLeavesNoFocus) {
  Probe f("F", 0, 0, 10, 10), loose("loose");
  wm.AddWidget(&f);
  wm.SetFocus(&f);
  ASSERT_TRUE(f.mHasFocus);
  // Focusing a widget that was never added takes the focus from the old holder and gives it to
  // nobody.
  wm.SetFocus(&loose);
  EXPECT_EQ(wm.mFocusWidget, nullptr);
  EXPECT_FALSE(f.mHasFocus);
  EXPECT_FALSE(loose.mHasFocus);
}

TEST_F(Manager, HandCursorFollowsHoverAndPress) {
  Probe b("B", 0, 0, 10, 10);
  b.mWantsHandCursor = true;
  wm.AddWidget(&b);
  wm.MouseMove(5, 5);
  EXPECT_EQ(app.GetCursor(), CURSOR_HAND);
  wm.MouseDown(5, 5, 1);
  EXPECT_EQ(app.GetCursor(), CURSOR_HAND_DOWN);
  wm.MouseUp(5, 5, 1);
  // The cursor follows the widget under the mouse, so it returns to the arrow once the mouse has
  // left B.
  wm.MouseMove(50, 50);
  EXPECT_EQ(app.GetCursor(), CURSOR_ARROW);
}

// --- drawing ------------------------------------------------------------------------

TEST_F(Manager, OnlyDirtyTopLevelWidgetsAreDrawn) {
  RecordingImage screen(200, 200);
  wm.mImage = &screen;
  Probe a("A", 0, 0, 50, 50), b("B", 100, 100, 50, 50);
  wm.AddWidget(&a);
  wm.AddWidget(&b);
  // Freshly added widgets are dirty, so the first pass draws both, with one fill each. The return
  // value tells whether anything was drawn.
  EXPECT_TRUE(wm.DrawWidgets());
  EXPECT_EQ(screen.fills.size(), 2u);

  screen.fills.clear();
  EXPECT_FALSE(wm.DrawWidgets());
  EXPECT_TRUE(screen.fills.empty());

  b.Invalidate();
  EXPECT_TRUE(wm.DrawWidgets());
  ASSERT_EQ(screen.fills.size(), 1u);
  EXPECT_EQ(Str(screen.fills[0].rect), "100,100,50,50");
  EXPECT_EQ(a.draws, 1);
  EXPECT_EQ(wm.mCurrentGraphics, nullptr);
}

// Counts how often each pixel was covered by the dim fills of a frame.
std::vector<int> DimCoverage(const RecordingImage& screen) {
  // The counts are stored row by row, so pixel (x, y) is at y * 200 + x. Fill rectangles have to
  // lie within the 200 x 200 image, as the loops index straight into the vector.
  std::vector<int> count(200 * 200, 0);
  for (const auto& f : screen.fills) {
    // Dim fills are recognised by colour alone, so a test using this helper must not give a probe
    // the same fill colour.
    if (f.color != Color(0, 0, 0, 150)) continue;
    for (int y = f.rect.mY; y < f.rect.mY + f.rect.mHeight; ++y)
      for (int x = f.rect.mX; x < f.rect.mX + f.rect.mWidth; ++x) ++count[y * 200 + x];
  }
  return count;
}

TEST_F(Manager, InactiveDimDarkensEachRedrawnPixelOnceAndNothingElse) {
  RecordingImage screen(200, 200);
  wm.mImage = &screen;
  // A and B share the square from 50 to 99 on both axes, where dimming widget by widget would
  // darken twice. C stands apart, so it can repaint without touching the others.
  Probe a("A", 0, 0, 100, 100), b("B", 50, 50, 100, 100), c("C", 160, 0, 20, 20);
  for (Probe* p : {&a, &b, &c}) wm.AddWidget(p);
  wm.DrawWidgets();

  app.hasFocus = false;  // the window goes to the background: one full repaint, dimmed once
  screen.fills.clear();
  EXPECT_TRUE(wm.DrawWidgets());
  std::vector<int> cover = DimCoverage(screen);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      bool inside = (x < 100 && y < 100) || (x >= 50 && x < 150 && y >= 50 && y < 150) ||
                    (x >= 160 && x < 180 && y < 20);
      ASSERT_EQ(cover[y * 200 + x], inside ? 1 : 0) << x << "," << y;
    }

  screen.fills.clear();  // nothing changed: nothing is darkened again
  EXPECT_FALSE(wm.DrawWidgets());
  EXPECT_TRUE(screen.fills.empty());

  c.Invalidate();  // one widget repaints: only its own area is dimmed
  screen.fills.clear();
  wm.DrawWidgets();
  cover = DimCoverage(screen);
  EXPECT_EQ(std::count(cover.begin(), cover.end(), 1), 20 * 20);
  EXPECT_EQ(cover[10 * 200 + 170], 1);

  app.hasFocus = true;  // back in front: everything repaints undimmed
  screen.fills.clear();
  wm.DrawWidgets();
  // A was drawn in the first pass and once for each change of window focus. Repainting C alone did
  // not redraw it.
  EXPECT_EQ(a.draws, 3);
  cover = DimCoverage(screen);
  EXPECT_EQ(std::count(cover.begin(), cover.end(), 0), 200 * 200);
}

// A widget that hands two overlays to the pass while it draws.
struct OverlayQueuer : Probe {
  using Probe::Probe;
  WidgetManager* m = nullptr;
  Probe* low = nullptr;
  Probe* late = nullptr;
  void Draw(Graphics* g) override {
    Probe::Draw(g);
    // The overlays are queued in the opposite order to their priorities, so the expected log shows
    // that drawing follows the priority and not the queue.
    m->mDeferredOverlayWidgets.push_back({late, 3});
    m->mDeferredOverlayWidgets.push_back({low, 1});
    // Writing to the list directly bypasses any bookkeeping, so the lowest queued priority has to
    // be set here too. INT_MAX is its value when nothing is queued.
    m->mMinDeferredOverlayPriority = 1;
  }
};

TEST_F(Manager, DeferredOverlaysDrawBeforeContainersOfHigherPriority) {
  RecordingImage screen(200, 200);
  wm.mImage = &screen;
  std::vector<std::string> log;
  OverlayQueuer queuer("Q", 0, 0, 10, 10);
  Probe o1("o1"), o3("o3"), high("H", 20, 0, 10, 10);
  // All four probes write to one shared log, which gives the order across widgets. Separate event
  // lists could not show it.
  for (Probe* p : {static_cast<Probe*>(&queuer), &o1, &o3, &high}) p->log = &log;
  queuer.m = &wm;
  queuer.low = &o1;
  queuer.late = &o3;
  high.mPriority = 2;
  wm.AddWidget(&queuer);
  wm.AddWidget(&high);
  wm.DrawWidgets();
  // H has priority 2, so the overlay with priority 1 must be drawn before it and the one with
  // priority 3 after it.
  EXPECT_EQ(log, (std::vector<std::string>{"Q:draw", "o1:overlay", "H:draw", "o3:overlay"}));
  EXPECT_TRUE(wm.mDeferredOverlayWidgets.empty());
  EXPECT_EQ(wm.mMinDeferredOverlayPriority, INT_MAX);
}

TEST_F(Manager, DeferredDeletionDeletesTheWidget) {
  bool deleted = false;
  auto* w = new Probe("W");
  w->deleted = &deleted;
  // The application takes over the heap widget here but keeps it alive until the deferred
  // deletions are processed, so a widget can be handed over while code is still using it.
  app.DeleteWidgetLater(w);
  EXPECT_FALSE(deleted);
  app.ProcessDeferredDeletions();
  EXPECT_TRUE(deleted);
}

}  // namespace
}  // namespace Zuvi::Test

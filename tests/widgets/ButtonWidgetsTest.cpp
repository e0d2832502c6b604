// Buttons, check boxes and sliders driven through the widget manager, their
// listener events and what they draw.
#include <gtest/gtest.h>

#include "support/StandardWidgetKit.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"

namespace Zuvi::Test {
namespace {

// Drives a button, a check box and a slider with synthetic mouse input and checks what comes out:
// event strings in a shared log, the cursor id held by the app, and the fills, blits and texts
// caught by recording images and fonts. Input tests add the widget to the manager and send events
// through it; drawing tests set the state fields directly and call Draw. Widgets are locals of
// their test while the manager lives in the fixture, so a test that adds one removes it before
// returning. The manager is a reference into the app, so the app must be declared first.
class StandardWidgets : public ::testing::Test {
 protected:
  WidgetApp app;
  WidgetManager& wm = *app.widgetManager;
  EventLog log;
  StandardWidgets() { wm.SetScreenSize(400, 300); }
};

TEST_F(StandardWidgets, ButtonClicksOnlyWhenReleasedOverItAndTicksWhileHeldOver) {
  ButtonWidget button(5, &log);
  button.Resize(10, 10, 100, 30);
  wm.AddWidget(&button);

  // The move comes first so that "enter 5" is logged before the press; ticks then come from
  // Update, and only while the button is held with the mouse over it.
  wm.MouseMove(20, 20);
  wm.MouseDown(20, 20, 1);
  button.Update();
  wm.MouseDrag(200, 200);  // held, but outside: no ticks
  button.Update();
  wm.MouseDrag(30, 20);
  button.Update();
  // Reset by hand, so that the hand cursor seen after the release can only have been set by the
  // release itself.
  app.cursorId = CURSOR_ARROW;
  wm.MouseUp(30, 20, 1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"enter 5", "pressed 5 1", "tick 5", "leave 5", "enter 5", "tick 5",
                                                  "clicked 5"}));
  EXPECT_EQ(app.cursorId, CURSOR_HAND);

  // Released away from the button: no click, but the hand cursor all the same.
  log.events.clear();
  wm.MouseDown(20, 20, 2);
  wm.MouseDrag(300, 250);
  app.cursorId = CURSOR_ARROW;
  // Cleared after the drag has left the button, so that the flag checked below is raised by the
  // release, even though no click results.
  button.mDirty = false;
  wm.MouseUp(300, 250, 2);
  EXPECT_EQ(log.events, (std::vector<std::string>{"pressed 5 2", "leave 5"}));
  EXPECT_EQ(app.cursorId, CURSOR_HAND);
  EXPECT_TRUE(button.mDirty);
  wm.RemoveWidget(&button);
}

// The over look fades out from full over ten updates at 0.1 an update.
TEST_F(StandardWidgets, OverLookFadesOutAtItsSpeedOrVanishesAtOnce) {
  RecordingImage art(40, 20), screen(100, 100);
  ButtonWidget button(1, &log);
  button.Resize(0, 0, 40, 20);
  button.mButtonImage = &art;
  button.mOverImage = &art;
  button.mOverAlphaSpeed = 0.1;
  // MouseLeave is called while mIsOver is still set, which starts the fade at full; the flag is
  // dropped afterwards so that the updates below count down.
  button.mIsOver = true;
  button.MouseLeave();
  button.mIsOver = false;

  std::vector<int> alphas;
  int invalidations = 0;
  for (int update = 1; update <= 11; ++update) {
    button.mDirty = false;
    button.Update();
    invalidations += button.mDirty;
    screen.blits.clear();
    Graphics g(&screen);
    button.Draw(&g);
    // Two blits mean the over image was laid on top of the normal one, and its alpha is the fade
    // level. A single blit counts as 0.
    alphas.push_back(screen.blits.size() == 2 ? screen.blits[1].color.mAlpha : 0);
  }
  // Each level is the fade times 255, truncated: 0.9 gives 229.5 and so 229, 0.7 gives 178.5 and
  // so 178.
  EXPECT_EQ(alphas, (std::vector<int>{229, 204, 178, 153, 127, 102, 76, 51, 25, 0, 0}));
  EXPECT_EQ(button.mOverAlpha, 0.0);
  // Every update up to the eleventh must ask for a redraw, including the last two, which both show
  // 0.
  EXPECT_EQ(invalidations, 11);

  // Speed 0: gone at once when the mouse leaves.
  button.mOverAlphaSpeed = 0;
  // Starts part way through a fade, so that the zero below has to come from MouseLeave.
  button.mOverAlpha = 0.7;
  button.MouseLeave();
  EXPECT_EQ(button.mOverAlpha, 0.0);
}

TEST_F(StandardWidgets, BuiltInLookShowsPressedBevelWhenDownOrInverted) {
  ButtonWidget button(1, &log);
  button.Resize(0, 0, 50, 20);
  // Draws on a fresh image each call, so that fills 0 and 1 belong to this draw. The second fill's
  // colour tells the bevel: white on top is raised, black is pressed.
  auto topEdge = [&] {
    RecordingImage screen(100, 100);
    Graphics g(&screen);
    button.Draw(&g);
    // Face first, then the top edge.
    EXPECT_EQ(Str(screen.fills[0].rect), "0,0,50,20");
    EXPECT_EQ(screen.fills[0].color, Color(212, 212, 212));
    return screen.fills[1].color;
  };
  EXPECT_EQ(topEdge(), Color::White);
  button.mInverted = true;
  EXPECT_EQ(topEdge(), Color::Black);
  // Inversion is switched off again so that the next black edge is due to the down and over flags
  // alone.
  button.mInverted = false;
  button.mIsDown = button.mIsOver = true;
  EXPECT_EQ(topEdge(), Color::Black);
  button.mDisabled = true;  // disabled: never drawn pressed
  EXPECT_EQ(topEdge(), Color::White);
}

TEST_F(StandardWidgets, ImageLookPicksPartsOfTheButtonImageAndDims) {
  RecordingImage sheet(90, 20), screen(100, 100);
  ButtonWidget button(1, &log);
  button.Resize(0, 0, 30, 20);
  button.mButtonImage = &sheet;
  button.mNormalRect = Rect(0, 0, 30, 20);
  button.mOverRect = Rect(30, 0, 30, 20);
  button.mDownRect = Rect(60, 0, 30, 20);
  // Dimming is subtracted from 255 on all four channels, alpha included: 255 - 200 = 55.
  button.mImageDimming = 200;

  struct Case {
    // The sheet holds three cells of 30 pixels, so srcX tells which rectangle was picked. Down
    // wins over hover, and the image stays at x 0 even when pressed.
    bool over, down;
    int srcX, atX;
  } cases[] = {{false, false, 0, 0}, {true, false, 30, 0}, {true, true, 60, 0}};
  for (const Case& c : cases) {
    button.mIsOver = c.over;
    button.mIsDown = c.down;
    screen.blits.clear();
    Graphics g(&screen);
    button.Draw(&g);
    // One blit shows that the hover and down cells replace the normal cell instead of being drawn
    // over it.
    ASSERT_EQ(screen.blits.size(), 1u);
    EXPECT_EQ(screen.blits[0].src.mX, c.srcX);
    EXPECT_EQ(screen.blits[0].rect.mX, c.atX);
    EXPECT_EQ(screen.blits[0].color, Color(55, 55, 55, 55));
    // Dimming needs tinting while the image is drawn; Draw must leave it off, or later drawing
    // with the same Graphics would be tinted too.
    EXPECT_FALSE(g.GetTintImages());
  }
}

TEST_F(StandardWidgets, ButtonLabelColourFollowsHoverAndDisabledColour) {
  std::vector<DrawnText> drawn;
  FixedFont font;
  font.drawn = &drawn;
  ButtonWidget button(1, &log);
  button.Resize(0, 0, 60, 20);
  button.SetFont(&font);
  button.mLabel = "GO";
  button.mFrameNoDraw = true;
  button.SetColor(0, Color(1, 1, 1));
  button.SetColor(1, Color(2, 2, 2));
  RecordingImage screen(100, 100);
  auto label = [&] {
    drawn.clear();
    Graphics g(&screen);
    button.Draw(&g);
    return drawn.back();
  };
  DrawnText plain = label();
  EXPECT_EQ(plain.x, (60 - 12) / 2);
  // Integer division matters here: 10 / 6 is 1, so the baseline is (20 - 1 + 10 - 1) / 2 = 14.
  EXPECT_EQ(plain.y, (20 - 10 / 6 + 10 - 1) / 2);
  EXPECT_EQ(plain.color, Color(1, 1, 1));
  button.mDisabled = true;  // no disabled colour set: colour 0
  EXPECT_EQ(label().color, Color(1, 1, 1));
  button.SetColor(2, Color(3, 3, 3));
  EXPECT_EQ(label().color, Color(3, 3, 3));
  // The button is still disabled at this point, so this also shows that the hover colour takes
  // precedence over the disabled one.
  button.mIsOver = true;
  EXPECT_EQ(label().color, Color(2, 2, 2));
  // Justify 1 sets the label against the right edge: 60 - 12 = 48, where the centred label began
  // at 24.
  button.mLabelJustify = 1;
  EXPECT_EQ(label().x, 60 - 12);
}

TEST_F(StandardWidgets, CheckboxTogglesOnEveryButtonAndTwiceOnADoubleClick) {
  RecordingImage off(16, 16), on(16, 16);
  Checkbox box(&off, &on, 9, &log);
  box.Resize(0, 0, 16, 16);
  wm.AddWidget(&box);
  // Three presses with different button codes toggle on, off, on. The two presses of the double
  // click then give off and on, so the box ends up checked.
  for (int code : {1, -1, 3}) {
    wm.MouseDown(5, 5, code);
    wm.MouseUp(5, 5, code);
  }
  wm.MouseDown(5, 5, 1);  // a double click: two presses
  wm.MouseUp(5, 5, 1);
  wm.MouseDown(5, 5, 2);
  wm.MouseUp(5, 5, 2);
  EXPECT_EQ(log.events, (std::vector<std::string>{"toggled 9 on", "toggled 9 off", "toggled 9 on", "toggled 9 off",
                                                  "toggled 9 on"}));
  // The second argument decides whether the listener hears of the change: with false the state
  // changes and the log stays at five entries.
  box.SetChecked(false, false);
  EXPECT_EQ(log.events.size(), 5u);
  EXPECT_FALSE(box.IsChecked());

  RecordingImage screen(50, 50);
  Graphics g(&screen);
  box.Draw(&g);
  box.SetChecked(true, true);
  EXPECT_EQ(log.events.back(), "toggled 9 on");
  box.Draw(&g);
  ASSERT_EQ(screen.blits.size(), 2u);
  EXPECT_EQ(screen.blits[0].rect.mWidth, 16);
  wm.RemoveWidget(&box);
}

TEST_F(StandardWidgets, SliderDragsTheThumbClampsAndReportsEveryRelease) {
  RecordingImage track(30, 6), thumb(20, 16);
  Slider slider(&track, &thumb, 4, &log);
  slider.Resize(0, 0, 220, 20);
  wm.AddWidget(&slider);

  // The thumb can travel 220 - 20 = 200 pixels. A press beside it neither moves it nor starts a
  // drag, yet the release still reports the current value.
  wm.MouseDown(150, 10, 1);  // off the thumb (at 0..19): no drag
  wm.MouseDrag(160, 10);
  wm.MouseUp(160, 10, 1);
  EXPECT_EQ(log.events, std::vector<std::string>{"slider 4 0.000000"});

  log.events.clear();
  wm.MouseMove(5, 10);
  EXPECT_EQ(app.cursorId, CURSOR_DRAGGING);
  // The grab point, 5 pixels into the thumb, is kept through the drag, so x 105 puts the thumb's
  // left edge at 100.
  wm.MouseDown(5, 10, 1);
  wm.MouseDrag(105, 10);  // (105 - 5) / 200
  wm.MouseDrag(105, 10);  // unchanged: no event
  // (400 - 5) / 200 would be 1.975, so the value is held at 1.
  wm.MouseDrag(400, 10);  // clamped
  wm.MouseUp(400, 10, 1);
  // Two events come from value changes and the third from the release, which reports even though
  // the value did not change again.
  EXPECT_EQ(log.events, (std::vector<std::string>{"slider 4 0.500000", "slider 4 1.000000", "slider 4 1.000000"}));
  EXPECT_EQ(app.cursorId, CURSOR_ARROW);

  slider.SetValue(1.5);  // stored as given, not reported
  EXPECT_EQ(slider.mVal, 1.5);
  EXPECT_EQ(log.events.size(), 3u);
  wm.RemoveWidget(&slider);
}

TEST_F(StandardWidgets, SliderTrackDrawsCapsAndRepeatedMiddleCells) {
  // A track image is cut into three equal cells, here 30 / 3 = 10 wide. Heights are centred in the
  // 20 pixel widget: the track at (20 - 6) / 2 = 7, the thumb at (20 - 16) / 2 = 2.
  RecordingImage track(30, 6), thumb(20, 16), screen(300, 50);
  Slider slider(&track, &thumb, 1, &log);
  slider.Resize(0, 0, 45, 20);
  slider.SetValue(0.5);
  Graphics g(&screen);
  slider.Draw(&g);
  std::vector<std::string> blits;
  for (const auto& b : screen.blits) blits.push_back(Str(b.rect) + " from " + std::to_string(b.src.mX));
  // Cells of 10: left cap, middle cells at 10, 20 and 30 (the last cut at 35
  // by the clip), right cap at 35, thumb at (45 - 20) / 2.
  EXPECT_EQ(blits, (std::vector<std::string>{"0,7,10,6 from 0", "10,7,10,6 from 10", "20,7,10,6 from 10",
                                             "30,7,5,6 from 10", "35,7,10,6 from 20", "12,2,20,16 from 0"}));
}

// A thumb as wide as the track, or a track image under 3 pixels, used to
// divide by zero.
TEST_F(StandardWidgets, SliderWithoutRoomToMoveOrWithoutCellsStaysSound) {
  // 2 / 3 gives cells of width 0, and a 40 pixel thumb in a 40 pixel slider leaves a travel of 0.
  RecordingImage narrow(2, 6), thumb(40, 16), screen(100, 50);
  Slider slider(&narrow, &thumb, 2, &log);
  slider.Resize(0, 0, 40, 20);
  wm.AddWidget(&slider);
  wm.MouseDown(10, 10, 1);
  wm.MouseDrag(30, 10);
  wm.MouseUp(30, 10, 1);
  EXPECT_EQ(slider.mVal, 0.0);
  // The drag changes nothing and so stays silent; this one event is the release.
  EXPECT_EQ(log.events, std::vector<std::string>{"slider 2 0.000000"});
  Graphics g(&screen);
  slider.Draw(&g);
  ASSERT_EQ(screen.blits.size(), 1u);  // the thumb only
  EXPECT_EQ(screen.blits[0].rect.mWidth, 40);
  wm.RemoveWidget(&slider);
}

}  // namespace
}  // namespace Zuvi::Test

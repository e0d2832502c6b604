// Dialogs: button modes, preferred height, layout, colours, and the
// application's dialogs by id with their modal layers.
#include <gtest/gtest.h>

#include "support/StandardWidgetKit.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"

namespace Zuvi::Test {
namespace {

class DialogApp : public WidgetApp {
 public:
  std::vector<std::string> events;
  std::vector<Widget*> deleted;
  DialogApp() {
    width = 800;
    height = 600;
    widgetManager->SetScreenSize(800, 600);
    deleteWidgetHook = [this](Widget* w) { deleted.push_back(w); };
  }
  ~DialogApp() override {
    // Closed dialogs wait for a loop that these tests never run.
    ProcessDeferredDeletions();
    for (Widget* w : deleted) delete w;
  }
  void ButtonPressed(int id) override { events.push_back("pressed " + std::to_string(id)); }
  void ButtonClicked(int id) override { events.push_back("clicked " + std::to_string(id)); }
  void ModalOpenedHook() override { events.push_back("modal opened"); }
  void ModalClosedHook() override { events.push_back("modal closed"); }
};

class DialogTest : public ::testing::Test {
 protected:
  DialogApp app;
  WidgetManager& wm = *app.widgetManager;
  FixedFont font;  // height 12, line spacing 12, no ascent padding

  Dialog* Make(int mode, const std::string& header, const std::string& lines, const std::string& footer) {
    Dialog* d = new Dialog(nullptr, nullptr, 7, false, header, lines, footer, mode);
    d->SetHeaderFont(&font);
    d->SetLinesFont(&font);
    return d;
  }
};

// Insets 24 each, buttons 24 high, 8 between parts; a line of the lines
// font is 12 high and the width leaves room for 20 characters of 6 px.
TEST_F(DialogTest, PreferredHeightAddsTheTextAndButtonParts) {
  const int width = 48 + 4 + 120;
  struct Case {
    int mode;
    const char* header;
    const char* lines;
    const char* footer;
    int height;
  } cases[] = {
      {BUTTON_MODE_NONE, "", "", "", 48},
      {BUTTON_MODE_YES_NO, "", "", "", 48 + 24 + 8},
      {BUTTON_MODE_NONE, "Title", "", "", 48 + 12},
      {BUTTON_MODE_NONE, "Title", "short", "", 48 + 12 + 10 + 12},
      {BUTTON_MODE_NONE, "", "one two three four five six", "", 48 + 24},
      {BUTTON_MODE_OK_CANCEL, "Title", "", "Foot", 48 + 12 + 8 + 12 + 8 + 24 + 8},
      {BUTTON_MODE_FOOTER_LABEL, "Title", "", "Foot", 48 + 12 + 8 + 24 + 8},
      {9, "Title", "", "", 48 + 12},
  };
  for (const Case& c : cases) {
    Dialog* d = Make(c.mode, c.header, c.lines, c.footer);
    EXPECT_EQ(d->GetPreferredHeight(width), c.height) << c.mode << " " << c.header << "/" << c.lines;
    delete d;
  }
}

TEST_F(DialogTest, ButtonModesMakeTheirButtonsAndResizePlacesThem) {
  Dialog* twoButtons = Make(BUTTON_MODE_OK_CANCEL, "", "", "");
  ASSERT_TRUE(twoButtons->mYesButton && twoButtons->mNoButton);
  EXPECT_EQ(twoButtons->mYesButton->mLabel, "OK");
  EXPECT_EQ(twoButtons->mNoButton->mLabel, "CANCEL");
  twoButtons->Resize(100, 50, 300, 200);
  // Width (300 - 48 - 8) / 2 = 122, bottom 50 + 200 - 24 - 24 = 202.
  EXPECT_EQ(Str(twoButtons->mYesButton->GetRect()), "124,202,122,24");
  EXPECT_EQ(Str(twoButtons->mNoButton->GetRect()), "254,202,122,24");
  delete twoButtons;

  Dialog* footer = Make(BUTTON_MODE_FOOTER_LABEL, "H", "L", "Continue");
  ASSERT_TRUE(footer->mYesButton);
  EXPECT_EQ(footer->mNoButton, nullptr);
  EXPECT_EQ(footer->mYesButton->mLabel, "Continue");
  footer->Resize(0, 0, 300, 200);
  EXPECT_EQ(Str(footer->mYesButton->GetRect()), "24,152,252,24");
  // Its footer text is not drawn: header and lines only.
  std::vector<DrawnText> drawn;
  FixedFont recording;
  recording.drawn = &drawn;
  footer->SetHeaderFont(&recording);
  footer->SetLinesFont(&recording);
  RecordingImage screen(300, 200);
  Graphics g(&screen);
  footer->Draw(&g);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].text, "H");
  EXPECT_EQ(drawn[1].text, "L");
  delete footer;

  Dialog* none = Make(BUTTON_MODE_YES_NO + 10, "", "", "");
  EXPECT_EQ(none->mYesButton, nullptr);
  none->Resize(0, 0, 100, 100);  // places nothing, and does not crash
  delete none;
}

TEST_F(DialogTest, ButtonLabelColoursFollowTheDialogAndTheSharedTable) {
  RecordingImage buttonArt(30, 30);
  Dialog* plain = Make(BUTTON_MODE_YES_NO, "", "", "");  // no button image: black labels from now on
  Dialog* later = new Dialog(nullptr, &buttonArt, 8, false, "", "", "", BUTTON_MODE_YES_NO);
  EXPECT_EQ(later->GetColor(3), Color(0, 0, 0));
  EXPECT_EQ(later->mYesButton->GetColor(0), Color(0, 0, 0));
  EXPECT_EQ(later->mButtonHeight, 30);
  later->SetColor(3, Color(10, 20, 30));
  later->SetColor(4, Color(40, 50, 60));
  for (DialogButton* b : {later->mYesButton, later->mNoButton}) {
    EXPECT_EQ(b->GetColor(0), Color(10, 20, 30));
    EXPECT_EQ(b->GetColor(1), Color(40, 50, 60));
  }
  delete plain;
  delete later;
}

TEST_F(DialogTest, DialogButtonsReachTheApplicationAsIdPlus2000Or3000) {
  Dialog* d = Make(BUTTON_MODE_YES_NO, "", "", "");
  app.AddDialogWithId(7, d);
  d->ButtonPressed(DIALOG_ID_YES);
  d->ButtonClicked(DIALOG_ID_YES);
  d->ButtonClicked(DIALOG_ID_NO);
  d->ButtonClicked(5);  // not a dialog button
  EXPECT_EQ(app.events, (std::vector<std::string>{"pressed 2007", "clicked 2007", "clicked 3007"}));
  EXPECT_EQ(d->mResult, DIALOG_ID_NO);

  // A widget added later covers everything; bringing the dialog to the
  // front brings its buttons with it, and a real click reaches them.
  Probe cover("cover", 0, 0, 800, 600);
  wm.AddWidget(&cover);
  wm.MoveAbove(d, &cover);
  EXPECT_EQ(std::vector<Widget*>(wm.mChildren.begin(), wm.mChildren.end()),
            (std::vector<Widget*>{&cover, d, d->mNoButton, d->mYesButton}));
  app.events.clear();
  Rect yes = d->mYesButton->GetRect();
  wm.MouseDown(yes.mX + 5, yes.mY + 5, 1);
  wm.MouseUp(yes.mX + 5, yes.mY + 5, 1);
  EXPECT_EQ(app.events, (std::vector<std::string>{"pressed 2007", "clicked 2007"}));
  EXPECT_FALSE(cover.Saw("down " + std::to_string(yes.mX + 5) + " " + std::to_string(yes.mY + 5) + " 1"));
  EXPECT_TRUE(app.CloseDialogById(7));
  wm.RemoveWidget(&cover);
}

TEST_F(DialogTest, AddedDialogsAreSizedKeptByIdAndHoldAModalLayer) {
  Probe screen("screen", 0, 0, 800, 600);
  wm.AddWidget(&screen);

  Dialog* first = app.ShowDialog(7, true, "Header", "Some lines", "", BUTTON_MODE_YES_NO);
  EXPECT_EQ(first->mX, 200);
  EXPECT_EQ(first->mY, 120);
  EXPECT_EQ(first->mWidth, 400);
  EXPECT_EQ(first->mHeight, first->GetPreferredHeight(400));
  EXPECT_EQ(app.FindDialog(7), first);
  EXPECT_EQ(wm.mBaseModalWidget, first);
  EXPECT_TRUE(wm.HasChild(first->mYesButton));

  // Clicks below the dialog do not reach the screen while it is modal.
  wm.MouseDown(10, 10, 1);
  wm.MouseUp(10, 10, 1);
  EXPECT_FALSE(screen.Saw("down 10 10 1"));

  // The same id replaces it; the old one is deleted later, not now.
  Dialog* second = app.ShowDialog(7, true, "Again", "", "", BUTTON_MODE_OK_CANCEL);
  EXPECT_EQ(app.GetDialogCount(), 1);
  EXPECT_EQ(app.FindDialog(7), second);
  EXPECT_FALSE(wm.HasChild(first));
  EXPECT_FALSE(wm.HasChild(first->mYesButton));
  EXPECT_TRUE(app.deleted.empty());
  app.ProcessDeferredDeletions();
  EXPECT_EQ(app.deleted, std::vector<Widget*>{first});

  second->mResult = -1;
  EXPECT_TRUE(app.CloseDialogById(7));
  EXPECT_EQ(second->mResult, 0);
  EXPECT_EQ(wm.mBaseModalWidget, nullptr);
  EXPECT_FALSE(app.CloseDialogById(7));
  EXPECT_EQ(app.GetDialogCount(), 0);
  EXPECT_EQ(app.events, (std::vector<std::string>{"modal opened", "modal closed", "modal opened", "modal closed"}));

  wm.MouseDown(10, 10, 1);
  EXPECT_TRUE(screen.Saw("down 10 10 1"));
  wm.MouseUp(10, 10, 1);
  wm.RemoveWidget(&screen);
}


// With a component image the button is a nine-part box: from its source
// rectangles when set, the box and label shifted while pressed.
TEST_F(DialogTest, DialogButtonDrawsANinePartBoxThatShiftsWhilePressed) {
  RecordingImage sheet(90, 30), screen(200, 100);
  std::vector<DrawnText> drawn;
  FixedFont recording;
  recording.drawn = &drawn;
  DialogButton button(&sheet, DIALOG_ID_YES, nullptr);
  button.Resize(0, 0, 60, 30);
  button.mLabel = "OK";
  button.SetFont(&recording);
  button.mNormalRect = Rect(0, 0, 30, 30);
  button.mOverRect = Rect(30, 0, 30, 30);
  button.mDownRect = Rect(60, 0, 30, 30);
  struct Case {
    bool over, down;
    int srcX;     // first corner's source
    int labelX;   // (60 - 12) / 2, + 1 while pressed
  } cases[] = {{false, false, 0, 24}, {true, false, 30, 24}, {true, true, 60, 25}};
  for (const Case& c : cases) {
    button.mIsOver = c.over;
    button.mIsDown = c.down;
    screen.blits.clear();
    drawn.clear();
    Graphics g(&screen);
    button.Draw(&g);
    ASSERT_FALSE(screen.blits.empty());
    EXPECT_EQ(screen.blits[0].src.mX, c.srcX);
    EXPECT_EQ(Str(screen.blits[0].rect), "0,0,10,10");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, c.labelX);
    EXPECT_TRUE(drawn[0].tinting);
    EXPECT_EQ(drawn[0].color, c.over ? button.GetColor(1) : button.GetColor(0));
    EXPECT_FALSE(g.GetTintImages());
  }

  // Without source rectangles the whole image is the box, shifted while
  // pressed.
  button.mNormalRect = Rect();
  Graphics g(&screen);
  screen.blits.clear();
  button.Draw(&g);
  EXPECT_EQ(Str(screen.blits[0].rect), "1,1,30,10");
}

TEST_F(DialogTest, DraggingMovesTheDialogButKeepsItOnScreen) {
  Dialog* d = Make(BUTTON_MODE_NONE, "", "", "");
  app.AddDialogWithId(3, d);
  d->Resize(100, 100, 200, 100);
  d->mDragging = true;
  wm.MouseDown(150, 120, 1);  // grabbed at (50, 20)
  wm.MouseDrag(250, 170);
  EXPECT_EQ(d->mX, 200);
  EXPECT_EQ(d->mY, 150);
  wm.MouseDrag(2000, 2000);  // held within 8 pixels past the edges
  EXPECT_EQ(d->mX, 800 - 200 + 8);
  EXPECT_EQ(d->mY, 600 - 100 + 8);
  wm.MouseUp(2000, 2000, 1);
  EXPECT_FALSE(d->mDragging);
  EXPECT_TRUE(app.CloseDialogById(3));
}

// A dialog that counts its deletions; modal when its id is 2.
struct CountedDialog : Dialog {
  static inline int destroyed = 0;
  explicit CountedDialog(int id) : Dialog(nullptr, nullptr, id, id == 2, "", "", "", BUTTON_MODE_NONE) {
    Resize(10, 10, 100, 50);
  }
  ~CountedDialog() override { ++destroyed; }
};

// Dialogs still open when the application goes leave the widget tree and are
// deleted with it, modal ones included.
TEST(DialogTeardown, DialogsStillOpenAreDeletedWithTheApplication) {
  CountedDialog::destroyed = 0;
  {
    DialogApp app;
    app.AddDialogWithId(1, new CountedDialog(1));
    app.AddDialogWithId(2, new CountedDialog(2));
    ASSERT_EQ(app.GetDialogCount(), 2);
  }
  EXPECT_EQ(CountedDialog::destroyed, 2);
}

// A dialog closed just before the end waits for an update that never comes:
// the application deletes it as it goes.
TEST(DialogTeardown, ADialogClosedJustBeforeTheEndIsDeletedWithTheApplication) {
  CountedDialog::destroyed = 0;
  {
    WidgetApp app;
    app.AddDialogWithId(2, new CountedDialog(2));
    ASSERT_TRUE(app.CloseDialogById(2));
    EXPECT_EQ(CountedDialog::destroyed, 0) << "closing only queues the deletion";
  }
  EXPECT_EQ(CountedDialog::destroyed, 1);
}

}  // namespace
}  // namespace Zuvi::Test

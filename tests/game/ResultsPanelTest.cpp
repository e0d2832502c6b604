// The results panel: reading a sub-level's success and failure screens from
// the end-screen list and file, the money figures put into the texts, the
// darkening backdrop, and the board's continue and save buttons.
#include <gtest/gtest.h>

#include <fstream>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/LevelBoard.h"
#include "game/board/ResultsPanel.h"
#include "game/dialogs/SaveSlotDialog.h"
#include "game/resources/ResourceIds.h"
#include "platform/DebugOutput.h"

namespace {

using GameTest::TestFont;

// Level 0 is listed twice with another level between, so a search that stopped at the first match,
// or took the last entry whatever its id, would show. SetUp writes neither ends/wrong.xml nor
// ends/other.xml, so following the wrong entry also makes the load fail.
const char kList[] = R"(<Levels>
  <Level id="0" xml="ends/wrong.xml"/>
  <Level id="1" xml="ends/other.xml"/>
  <Level id="0" xml="ends/level0.xml"/>
</Levels>)";

// Sub-level index 2 is the panel's; its neighbours must not leak into it.
const char kEnds[] = R"(<?xml version="1.0"?>
<Levels>
  <Level id="0" x_save="10" y_save="20" x_continue="300" y_continue="530">
    <SubLevel id="0">
      <EndScreenSuccess spacing="9">
        <Text text="another day" x="1" y="1" w="1" h="1"/>
        <Button text="No" text_save="No"/>
      </EndScreenSuccess>
    </SubLevel>
    <SubLevel id="2">
      <EndScreenSuccess spacing="4">
        <Image img="IMAGE_ENDSCREEN" x="120" y="40" w="560" h="540"/>
        <Text text="[%TOTAL_LEVEL_MONEY] earned today" x="200" y="100" w="400" h="30"/>
        <Text text="Tips: $[%CUSTOMER_TIP], cakes $[%CAKES_SERVED]!" x="200" y="140" w="400" h="30"/>
        <Text text="[%CAKES_LOST] lost, then [%CAKES_LOST] again" x="200" y="180" w="400" h="30"/>
        <Button text="Continue" text_save="Save Game"/>
      </EndScreenSuccess>
      <EndScreenFailed spacing="-2">
        <Text text="Walk-outs cost $[%CUSTOMERS_LOST_MONEY] of $[%TOTAL_MONEY]" x="200" y="300" w="160" h="60"/>
        <Unknown text="not read"/>
        <Button text="Try Again" text_save="Keep"/>
      </EndScreenFailed>
    </SubLevel>
    <SubLevel id="3">
      <EndScreenFailed spacing="1">
        <Text text="day four" x="1" y="1" w="1" h="1"/>
      </EndScreenFailed>
    </SubLevel>
  </Level>
</Levels>)";

// Fixture whose tests share one set of pictures, one font and one set of money figures. The game's
// global resource pointers are aimed at members of this object, so they have to be put back before
// it is destroyed.
class ResultsPanelTest : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    std::filesystem::create_directories(root / "ends");
    std::ofstream(root / "ends" / "list.xml") << kList;
    std::ofstream(root / "ends" / "level0.xml") << kEnds;
    // The old global values are kept before they are overwritten, because TearDown has nothing
    // else to restore them from.
    oldButton = IMAGE_BUTTON_MMENU_NORMAL;
    oldOver = IMAGE_BUTTON_MMENU_OVER;
    oldEnd = IMAGE_ENDSCREEN;
    oldFont = FONT_DIALOG16;
    oldDefault = FONT_DEFAULT;
    IMAGE_BUTTON_MMENU_NORMAL = &button;
    IMAGE_BUTTON_MMENU_OVER = &buttonOver;
    IMAGE_ENDSCREEN = &endScreen;
    FONT_DIALOG16 = &font;
    FONT_DEFAULT = nullptr;
    // The hook captures this and appends to log, so a test can look for a message anywhere in the
    // joined text. It must not outlive the fixture.
    Platform::SetDebugOutputHook([this](const std::string& text) { log += text; });
    // The six figures all differ, so a placeholder filled from the wrong field gives a wrong text
    // instead of passing by chance.
    results.lostMoney = 30;
    results.cakesServed = 200;
    results.cakesLost = 40;
    results.tips = 12;
    results.levelMoney = 440;
    results.totalMoney = 1240;
  }
  void TearDown() override {
    // Cleared first, since the hook writes into a member of this fixture.
    Platform::SetDebugOutputHook(nullptr);
    IMAGE_BUTTON_MMENU_NORMAL = oldButton;
    IMAGE_BUTTON_MMENU_OVER = oldOver;
    IMAGE_ENDSCREEN = oldEnd;
    FONT_DIALOG16 = oldFont;
    FONT_DEFAULT = oldDefault;
    GameFolderTest::TearDown();
  }

  // A panel of level 0, sub-level index 2, as the board makes it.
  std::unique_ptr<ResultsPanel> NewPanel() {
    // The results and the failed flag are left alone here; a test that needs them sets them
    // itself.
    auto panel = std::make_unique<ResultsPanel>();
    panel->level = 0;
    panel->subLevel = 2;
    panel->app = &app;
    return panel;
  }
  // Draws until the backdrop has darkened and the panel is shown.
  void DrawUntilShown(ResultsPanel& panel, LevelBoard* board) {
    // State 0 is the darkening phase. The bound of 30 draws, with the clock moved on by 100 after
    // each, ends the loop even if the panel never leaves that state.
    for (int i = 0; i < 30 && panel.state == 0; ++i) {
      panel.Draw(&rec.g, board);
      app.Advance(100);
    }
    // A fatal assertion in a helper only returns from the helper, so callers that must stop wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(panel.state, 1);
  }
  // Returns a copy, so an earlier result does not change when the font's log is cleared or grows.
  std::vector<TestFont::Text> Texts() const { return *font.log; }

  // Declared first, so it is built before the app and the pictures and destroyed after them.
  UnboundImages unbound;
  GameTest::TestGameApp app;
  // The button size matters to the tests: 192 by 39 is the size the placed buttons are expected to
  // have, and half the width, 96, enters their default position.
  GameTest::SizedImage button{192, 39}, buttonOver{192, 39}, endScreen{56, 54};
  TestFont font;
  LevelResults results;
  GameTest::RecordingGraphics rec;
  std::string log;
  Zuvi::Image *oldButton, *oldOver, *oldEnd;
  Zuvi::Font *oldFont, *oldDefault;
};

TEST_F(ResultsPanelTest, ReadsOnlyItsSubLevelsScreensFromTheFileTheListNames) {
  auto panel = NewPanel();
  EXPECT_EQ(panel->FindLevelFile("ends/list.xml"), "ends/level0.xml") << "the last entry of the level wins";
  ASSERT_TRUE(panel->LoadEndScreens("ends/list.xml"));

  EXPECT_EQ(panel->continueLabels[0], "Continue");
  EXPECT_EQ(panel->continueLabels[1], "Try Again");
  // Both screens write to one save label. The success screen gives "Save Game", then the failure
  // screen's Button replaces it with "Keep", while the continue labels are kept per screen.
  EXPECT_EQ(panel->saveLabel, "Keep") << "the last Button read gives the save label";
  EXPECT_EQ(panel->saveX, 10.0f);
  EXPECT_EQ(panel->saveY, 20.0f);
  EXPECT_EQ(panel->continueX, 300.0f);
  EXPECT_EQ(panel->continueY, 530.0f);
  ASSERT_EQ(panel->texts[0].size(), 3u);
  EXPECT_EQ(panel->texts[0][0].text, "[%TOTAL_LEVEL_MONEY] earned today");
  EXPECT_EQ(panel->texts[0][1].y, 140);
  // Spacing is an attribute of the screen element and is copied to each of its texts, so the third
  // text carries the success screen's 4.
  EXPECT_EQ(panel->texts[0][2].spacing, 4);
  ASSERT_EQ(panel->texts[1].size(), 1u);
  EXPECT_EQ(panel->texts[1][0].spacing, -2);
  EXPECT_EQ(panel->texts[1][0].w, 160);
  ASSERT_EQ(panel->images[0].size(), 1u);
  EXPECT_EQ(panel->images[0][0].image, &endScreen);
  EXPECT_TRUE(panel->images[1].empty());
  EXPECT_EQ(panel->backdrop.endAlpha, 125);

  // In the game's other mode the entry is the end-screen file itself.
  app.career.mode = 1;
  EXPECT_EQ(panel->FindLevelFile("ends/level0.xml"), "ends/level0.xml");
}

TEST_F(ResultsPanelTest, TextsShowTheMoneyInPlaceOfTheirPlaceholders) {
  auto panel = NewPanel();
  ASSERT_TRUE(panel->LoadEndScreens("ends/list.xml"));
  // Set after loading on purpose: the stored texts keep their placeholders, and the figures go in
  // at each draw.
  panel->results = &results;
  // A value other than zero, so that restoring the font's offset can be told from merely resetting
  // it.
  font.mLineSpacingOffset = 7;
  ASSERT_NO_FATAL_FAILURE(DrawUntilShown(*panel, nullptr));
  EXPECT_TRUE(Texts().empty()) << "nothing but the backdrop while it darkens";
  // Drops the fills recorded while darkening, so that the first fill found below belongs to the
  // next draw.
  rec.screen.draws.clear();
  panel->Draw(&rec.g, nullptr);

  ASSERT_FALSE(rec.screen.Fills().empty());
  EXPECT_EQ(rec.screen.Fills()[0].color.mAlpha, 125) << "the backdrop stays at its final alpha";
  auto picture = rec.screen.Of(&endScreen);
  ASSERT_EQ(picture.size(), 1u);
  EXPECT_EQ(picture[0].dest, Zuvi::Rect(120, 40, 560, 540)) << "stretched to its place";
  std::vector<std::string> shown;
  for (const TestFont::Text& t : Texts()) {
    shown.push_back(t.text);
    EXPECT_EQ(t.color, Zuvi::Color(0, 0, 0)) << t.text;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"440 earned today", "Tips: $12, cakes $200!",
                                             "40 lost, then [%CAKES_LOST] again"}))
      << "at the start, in the middle, and only the first of two";
  EXPECT_EQ(font.mLineSpacingOffset, 7) << "the screen's spacing lasts only for the draw";

  // The failure screen, wrapped in its narrow box with its own spacing.
  font.log->clear();
  // The flag picks the screen: 0 shows the success texts and 1 the failure texts, from the same
  // loaded panel.
  panel->failed = 1;
  panel->Draw(&rec.g, nullptr);
  ASSERT_EQ(Texts().size(), 2u);
  // The box 160 wide breaks the sentence into two lines, and joining them with a space gives it
  // back. 30 is lostMoney and 1240 is totalMoney.
  EXPECT_EQ(Texts()[0].text + " " + Texts()[1].text, "Walk-outs cost $30 of $1240");
  // The step between lines is the font height plus the screen's spacing of -2, so negative spacing
  // pulls lines together.
  EXPECT_EQ(Texts()[1].y - Texts()[0].y, font.mHeight - 2);

  // Without the board's results the texts are shown as written.
  font.log->clear();
  panel->results = nullptr;
  panel->failed = 0;
  panel->Draw(&rec.g, nullptr);
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts()[0].text, "[%TOTAL_LEVEL_MONEY] earned today");
}

TEST_F(ResultsPanelTest, AMissingOrDamagedFileLeavesAnEmptyPanelWithTheButtonsInTheirDefaultPlace) {
  // Four ways to fail follow: no list at all, a list cut off inside an attribute, a list without
  // level 0, and a list whose entry names a file that does not exist.
  std::ofstream(root / "ends" / "broken.xml") << R"(<Levels><Level id="0" xml="ends/level0.xml)";
  std::ofstream(root / "ends" / "nolevel.xml") << R"(<Levels><Level id="3" xml="ends/level0.xml"/></Levels>)";
  std::ofstream(root / "ends" / "gone.xml") << R"(<Levels><Level id="0" xml="ends/none.xml"/></Levels>)";
  for (const char* list : {"ends/none.xml", "ends/broken.xml", "ends/nolevel.xml", "ends/gone.xml"}) {
    SCOPED_TRACE(list);
    log.clear();
    auto panel = NewPanel();
    EXPECT_FALSE(panel->LoadEndScreens(list));
    EXPECT_NE(log.find("cannot be read"), std::string::npos) << log;
    EXPECT_TRUE(panel->texts[0].empty() && panel->texts[1].empty());
    EXPECT_TRUE(panel->images[0].empty() && panel->images[1].empty());
    EXPECT_EQ(panel->continueLabels[0], "");
    EXPECT_EQ(panel->saveLabel, "");
    // This is 374: 470 less half of the 192-wide button. Both buttons share the place until a file
    // gives them their own.
    EXPECT_EQ(panel->continueX, 470.0f - 96.0f);
    EXPECT_EQ(panel->saveX, 470.0f - 96.0f);
    EXPECT_EQ(panel->continueY, 530.0f);
    EXPECT_EQ(panel->saveY, 530.0f);
    EXPECT_EQ(panel->backdrop.endAlpha, 125);
  }
  // A damaged end-screen file keeps what was read before the fault.
  std::ofstream(root / "ends" / "level0.xml") << R"(<Levels><Level x_save="5"><SubLevel id="2"><EndScreenSuccess>
      <Text text="first" x="1" y="1" w="1" h="1"/><Text text=)";
  log.clear();
  auto panel = NewPanel();
  // Unlike a damaged list, a damaged end-screen file still counts as loaded, and the fault is only
  // logged.
  EXPECT_TRUE(panel->LoadEndScreens("ends/list.xml"));
  EXPECT_NE(log.find("damaged"), std::string::npos) << log;
  // The second Text is cut off inside its tag and leaves no entry, not even a half-filled one.
  ASSERT_EQ(panel->texts[0].size(), 1u);
  EXPECT_EQ(panel->saveX, 5.0f);
}

// An end screen naming a picture the game does not have: logged, nothing
// drawn in its place, and the panel shows the rest.
TEST_F(ResultsPanelTest, AnUnknownPictureIsLoggedAndDrawsNothing) {
  std::ofstream(root / "ends" / "level0.xml") << R"(<Levels><Level><SubLevel id="2"><EndScreenSuccess>
      <Image img="IMAGE_NO_SUCH_PICTURE" x="1" y="2" w="3" h="4"/><Image img="IMAGE_ENDSCREEN" x="5" y="6" w="7" h="8"/>
      <Text text="still here" x="1" y="1" w="100" h="20"/></EndScreenSuccess></SubLevel></Level></Levels>)";
  auto panel = NewPanel();
  ASSERT_TRUE(panel->LoadEndScreens("ends/list.xml"));
  EXPECT_NE(log.find("IMAGE_NO_SUCH_PICTURE"), std::string::npos) << log;
  DrawUntilShown(*panel, nullptr);
  panel->Draw(&rec.g, nullptr);
  std::vector<Zuvi::Rect> drawn;
  // Only draws with a source picture count, which leaves the backdrop's fills out of the
  // comparison.
  for (const auto& d : rec.screen.draws)
    if (d.source) drawn.push_back(d.dest);
  EXPECT_EQ(drawn, std::vector<Zuvi::Rect>({Zuvi::Rect(5, 6, 7, 8)}));
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts().back().text, "still here");
  // A missing picture must neither raise a fatal error nor end the application.
  EXPECT_TRUE(app.fatalErrors.empty());
  EXPECT_TRUE(app.exitCodes.empty());
}

// Covers the start and middle of a text, a negative value, a missing placeholder and one cut
// short. With two in a row and the value 0, the result is "0[%TIPS]".
TEST(ReplacePlaceholder, ReplacesTheFirstOccurrenceOnly) {
  struct Case {
    const char* text;
    int value;
    const char* want;
  } cases[] = {
      {"[%TIPS] at the start", 12, "12 at the start"},
      {"in the [%TIPS] middle", -5, "in the -5 middle"},
      {"[%TIPS][%TIPS]", 0, "0[%TIPS]"},
      {"none here", 3, "none here"},
      {"[%TIP", 3, "[%TIP"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplacePlaceholder(c.text, "[%TIPS]", c.value), c.want) << c.text;
}

// The board's two buttons: made once the backdrop has darkened, hidden,
// then shown by the next draw: continue always, save only once the goal
// was reached.
TEST_F(ResultsPanelTest, ButtonsBelongToTheBoardAndSaveShowsOnlyAfterASuccess) {
  for (int failed : {0, 1}) {
    SCOPED_TRACE(failed);
    LevelBoard board(&app);
    // The board's own money agrees with the panel's flag: 520 reaches the goal of 500 and 440
    // misses it.
    board.money->goal = 500;
    board.money->total = failed ? 440 : 520;
    auto panel = NewPanel();
    ASSERT_TRUE(panel->LoadEndScreens("ends/list.xml"));
    panel->failed = failed;
    ASSERT_NO_FATAL_FAILURE(DrawUntilShown(*panel, &board));

    // The board owns both buttons; the panel and this test hold plain pointers to them.
    Zuvi::ButtonWidget* next = board.continueButton.get();
    Zuvi::ButtonWidget* save = board.saveButton.get();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(panel->continueButton, next);
    EXPECT_EQ(next->mId, 1);
    EXPECT_EQ(save->mId, 2);
    EXPECT_EQ(next->mButtonListener, &board);
    EXPECT_EQ(next->mLabel, failed ? "Try Again" : "Continue");
    EXPECT_EQ(save->mLabel, "Keep");
    // After a failure continue stands alone, half way between its place and
    // the save button's.
    EXPECT_EQ(Zuvi::Rect(next->mX, next->mY, next->mWidth, next->mHeight),
              Zuvi::Rect(failed ? (10 + 300) / 2 : 300, 530, 192, 39));
    // The save button keeps its place from the file even after a failure, when it stays hidden.
    EXPECT_EQ(Zuvi::Rect(save->mX, save->mY, save->mWidth, save->mHeight), Zuvi::Rect(10, 20, 192, 39));
    EXPECT_EQ(next->mOverImage, &buttonOver);
    EXPECT_FALSE(next->mVisible);
    EXPECT_FALSE(save->mVisible);

    panel->Draw(&rec.g, &board);
    EXPECT_TRUE(next->mVisible);
    EXPECT_EQ(save->mVisible, failed == 0);

    // Placed again, the same buttons are kept.
    panel->ShowButtons();
    EXPECT_EQ(board.continueButton.get(), next);
    // Taken out while the board still owns them: the board goes at the end of this pass, but the
    // app's widget manager lives on into the next.
    app.widgetManager->RemoveWidget(next);
    app.widgetManager->RemoveWidget(save);
  }
}

TEST_F(ResultsPanelTest, SaveOpensTheSlotDialogToStore) {
  auto panel = NewPanel();
  panel->OpenSaveDialog();
  // The cast gives null both when no dialog has id 0 and when the one found is of another type.
  auto* dialog = dynamic_cast<SaveSlotDialog*>(app.FindDialog(0));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->storing);
  EXPECT_EQ(Zuvi::Rect(dialog->mX, dialog->mY, dialog->mWidth, dialog->mHeight), Zuvi::Rect(136, 5, 528, 590));
  app.CloseDialog(dialog);
}

}  // namespace

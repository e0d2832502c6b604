// The main menu's definition file, page layout, eyes and blink, tooltips,
// the deferred deletion of a page taken down inside a click, and the
// commands of its pages (routing, clicks refused while fading or leaving,
// the sound sample, the full-screen box, the help page's spawn).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuTestKit.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/Slider.h"
#include "game/dialogs/SaveSlotDialog.h"
#include "platform/UrlOpener.h"

namespace {

using namespace MenuTest;

class MainMenuTest : public MenuTestBase {};

// --- the definition file ----------------------------------------------------------------

TEST_F(MainMenuTest, AParseErrorKeepsWhatWasReadBeforeIt) {
  // A raw < inside an attribute value is illegal XML, so reading stops in the second Button of
  // layer 1. That layer is never closed either, yet its first button must survive.
  WriteDefinition(
      "<Layers><Position x=\"40\" y=\"3\" tooltipx=\"1\" tooltipy=\"2\" tooltiph=\"4\"/>"
      "<Layer id=\"0\" count=\"2\" tip=\"first\"><Button id=\"0\" text=\"A\"/><Image id=\"7\" img_normal=\"IMAGE_BUTTON_MMENU_LAYER0\"/>"
      "<Image id=\"1\" img_normal=\"IMAGE_BUTTON_MMENU_LAYER1\"/><ImageAnimation img=\"IMAGE_MMENU_FIRE1\" count=\"0\"/></Layer>"
      "<Layer id=\"1\" count=\"1\"><Button id=\"0\" text=\"B\"/><Button id=\"1\" text=\"<<broken");
  // Set before Open, because Open reads the definition. A value of 2 lets an untouched grid be
  // told from one overwritten by the count of 0.
  IMAGE_MMENU_FIRE1->mNumRows = 2;
  MainMenuScreen* m = Open();
  ASSERT_EQ(m->layers.size(), 2u);
  EXPECT_EQ(m->layers[0].tip, "first");
  EXPECT_EQ(m->layers[0].frameImages[1], IMAGE_BUTTON_MMENU_LAYER1);
  EXPECT_EQ(m->layers[0].frameImages[0], nullptr) << "Image id 7 is not a frame";
  ASSERT_EQ(m->layers[1].buttons.size(), 1u) << "the entry after the error is not read";
  EXPECT_EQ(m->layers[1].buttons[0].text, "B");
  EXPECT_EQ(IMAGE_MMENU_FIRE1->mNumRows, 2) << "an animation of no cells leaves its image's grid alone";
  EXPECT_EQ(m->tooltipText, "first");
  EXPECT_EQ(m->columnX, 40);
  EXPECT_EQ(m->tooltipW, 0) << "a Position without tooltipw";
  // A Position element is enough to give the fade its owner, even without a music attribute. The
  // next test has no Position and finds null here.
  EXPECT_EQ(m->fadeIn.owner, app.get());
}

TEST_F(MainMenuTest, WithoutPositionTheDefaultsStayAndNoMusicPlays) {
  WriteDefinition("<Layers><Layer id=\"0\" count=\"1\"><Button id=\"0\" text=\"A\"/></Layer></Layers>");
  MainMenuScreen* m = Open();
  EXPECT_EQ(m->columnX, 15);
  EXPECT_EQ(Zuvi::Rect(m->tooltipX, m->tooltipY, m->tooltipW, m->tooltipH), Zuvi::Rect(230, 115, 330, 60));
  EXPECT_EQ(m->fadeIn.owner, nullptr);
  EXPECT_EQ(m->fadeOut.owner, nullptr);
}

TEST_F(MainMenuTest, AMissingFileLeavesAMenuWithoutRowsOrUserButton) {
  // SetUp has already written the default definition, so it must go before the menu is opened.
  std::filesystem::remove("MainMenu/definition.xml");
  MainMenuScreen* m = Open();
  // Called directly because Open passes on no load result.
  EXPECT_FALSE(m->LoadDefinition("MainMenu/definition.xml"));
  EXPECT_TRUE(m->pageButtons.empty());
  GameTest::RecordingGraphics rg;
  m->Draw(&rg.g);  // the backdrop and the player's name still draw
  EXPECT_TRUE(std::any_of(art->defaultFont.log->begin(), art->defaultFont.log->end(),
                          [](const auto& t) { return t.text == "Ann"; }));
}

// --- laying a page out ------------------------------------------------------------------

TEST_F(MainMenuTest, RowsArePlacedOnlyForIdsWithAnEntryAndTheColumnIsCentred) {
  // The count of 5 sets the column's height and its backgrounds, while the Button entries decide
  // which rows get a widget. Ids 2 and 4 have none.
  WriteDefinition(
      "<Layers><Layer id=\"0\" count=\"5\" img_normal=\"IMAGE_BUTTON_MMENU_NORMAL\">"
      "<Image id=\"0\" img_normal=\"IMAGE_BUTTON_MMENU_LAYER0\"/><Image id=\"1\" img_normal=\"IMAGE_BUTTON_MMENU_LAYER1\"/>"
      "<Image id=\"2\" img_normal=\"IMAGE_BUTTON_MMENU_LAYER2\"/><Image id=\"3\" img_normal=\"IMAGE_BUTTON_MMENU_LAYER3\"/>"
      "<Button id=\"0\" text=\"A\"/><Button id=\"1\" text=\"B\"/><Button id=\"3\" text=\"D\"/>"
      "<Button id=\"1000\" text=\"User\"/></Layer></Layers>");
  MainMenuScreen* m = Open();
  // 130 + 5 x 56 + 40 = 450 high, centred on y 300.
  EXPECT_EQ(m->columnY, 75);
  // Three rows one after the other (no gap for the missing id 2), then the
  // user button; x centred on the header, y on the row.
  std::vector<std::pair<int, Zuvi::Rect>> got;
  for (Zuvi::ButtonWidget* b : m->pageButtons) got.push_back({b->mId, Zuvi::Rect(b->mX, b->mY, b->mWidth, b->mHeight)});
  // The default column x of 15, plus half the 300 wide header, less half the 192 wide button: 69.
  const int x = 15 + 150 - 96;
  // Each y is the column top, the header's 130, the rows above, half a row (28) less half a button
  // (39 / 2 = 19). That gives 214, 270 and 326, so id 3 takes the third place, not the fourth.
  const std::vector<std::pair<int, Zuvi::Rect>> want = {{0, Zuvi::Rect(x, 75 + 28 + 130 - 19, 192, 39)},
                                                        {1, Zuvi::Rect(x, 75 + 28 + 186 - 19, 192, 39)},
                                                        {3, Zuvi::Rect(x, 75 + 28 + 242 - 19, 192, 39)},
                                                        {1000, Zuvi::Rect(595, 500, 200, 40)}};
  EXPECT_EQ(got, want);
  // Yet all five row backgrounds are drawn.
  GameTest::RecordingGraphics rg;
  m->Draw(&rg.g);
  // The two images are counted together, so the test fixes the number of rows drawn and not how
  // they alternate.
  EXPECT_EQ(rg.screen.Of(IMAGE_BUTTON_MMENU_LAYER1).size() + rg.screen.Of(IMAGE_BUTTON_MMENU_LAYER2).size(), 5u);
}

TEST_F(MainMenuTest, SharedRowIdsEditRowsAndUnknownPages) {
  // Row 0 has a slider and a button, row 1 a check and a button, row 2 an edit button and row 3 a
  // slider alone. Each clash must leave one widget.
  WriteDefinition(
      "<Layers><Layer id=\"0\" count=\"4\" img_normal=\"IMAGE_BUTTON_MMENU_NORMAL\">"
      "<Slider id=\"0\"/><Button id=\"0\" text=\"button over slider\"/>"
      "<Check id=\"1\"/><Button id=\"1\" text=\"check over button\"/>"
      "<Button id=\"2\" text=\"slot\" edit=\"1\"/><Slider id=\"3\"/><Button id=\"1000\" text=\"User\"/></Layer></Layers>");
  MainMenuScreen* m = Open();
  std::vector<int> buttons;
  for (Zuvi::ButtonWidget* b : m->pageButtons) buttons.push_back(b->mId);
  // Id 1 lost its button to the check, and id 2 gets no button widget because it is an edit row.
  EXPECT_EQ(buttons, (std::vector<int>{0, 1000}));
  ASSERT_EQ(m->pageChecks.size(), 1u);
  EXPECT_EQ(m->pageChecks[0]->mId, 1);
  ASSERT_EQ(m->pageSliders.size(), 1u) << "only row 3's slider: row 0's lost to the button";
  EXPECT_EQ(m->pageSliders[0]->mId, 3);

  // A page that no layer defines: the page stays, only the user button is
  // made again.
  m->HidePage();
  m->ShowPage(42);
  EXPECT_EQ(m->page, 0);
  ASSERT_EQ(m->pageButtons.size(), 1u);
  EXPECT_EQ(m->pageButtons[0]->mId, 1000);
  // Row 1's check went with HidePage, and the failed ShowPage did not bring it back.
  EXPECT_TRUE(m->pageChecks.empty());
}

// --- eyes, blink, animations ------------------------------------------------------------

TEST_F(MainMenuTest, EyesAndBlinkFollowTheirTimeline) {
  MainMenuScreen* m = Open();
  // 10 ms updates for 10.05 s; every change of a cell with its time.
  struct Change {
    // The time of the update that changed the cell, and the cell shown from then on.
    int ms, cell;
  };
  std::vector<Change> eyes, blink;
  // Just past ten seconds is long enough to catch the start of the second glance but ends before a
  // second blink, so the eyes list ends in an extra 0 and the blink list does not.
  for (int ms = 10; ms <= 10050; ms += 10) {
    app->Advance(10);
    m->Update();
    // Until something is recorded, the cell is compared with its resting value (13 here, 7 for the
    // blink), so the idle start adds no entry. After that it is compared with the last entry.
    if (eyes.empty() ? m->eyesFrame != 13 : m->eyesFrame != eyes.back().cell) eyes.push_back({ms, m->eyesFrame});
    if (blink.empty() ? m->blinkFrame != 7 : m->blinkFrame != blink.back().cell) blink.push_back({ms, m->blinkFrame});
  }
  // The eyes: nothing for five seconds, cells 0..12 of about 0.07 s, then
  // nothing (13) until five seconds after their start.  The blink: a
  // second later, cells 0..6 of about 0.05 s, then nothing (7).  A cell
  // lasts its time and the update step that passes it (the first one
  // counts its starting update).
  std::vector<int> eyeCells, blinkCells;
  for (const Change& c : eyes) eyeCells.push_back(c.cell);
  for (const Change& c : blink) blinkCells.push_back(c.cell);
  EXPECT_EQ(eyeCells, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0}));
  EXPECT_EQ(blinkCells, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // The sizes are asserted before the fixed indexes below, such as eyes[14], are used.
  ASSERT_EQ(eyes.size(), 15u);
  ASSERT_EQ(blink.size(), 8u);
  EXPECT_GT(eyes[0].ms, 5000);
  EXPECT_LE(eyes[0].ms, 5030);
  EXPECT_GT(blink[0].ms, 6000);
  EXPECT_LE(blink[0].ms, 6030);
  EXPECT_NEAR(eyes[14].ms - eyes[0].ms, 5000, 30) << "the next glance five seconds after the first";
  // Stops at entry 13, which ends cell 12. The step from 13 to 14 is the long rest, not a cell's
  // duration.
  for (size_t i = 1; i < 14; ++i) {
    EXPECT_GE(eyes[i].ms - eyes[i - 1].ms, 60) << "eye cell " << i - 1;
    EXPECT_LE(eyes[i].ms - eyes[i - 1].ms, 80) << "eye cell " << i - 1;
  }
  for (size_t i = 1; i < 8; ++i) {
    EXPECT_GE(blink[i].ms - blink[i - 1].ms, 40) << "blink cell " << i - 1;
    EXPECT_LE(blink[i].ms - blink[i - 1].ms, 60) << "blink cell " << i - 1;
  }
}

TEST_F(MainMenuTest, AnAnimationOfNoTimingAdvancesEveryUpdateAndWraps) {
  WriteDefinition(
      "<Layers><Layer id=\"0\" count=\"0\"><ImageAnimation img=\"IMAGE_MMENU_FIRE1\" count=\"3\" x=\"5\" y=\"6\" "
      "timing=\"0\"/></Layer></Layers>");
  MainMenuScreen* m = Open();
  ASSERT_EQ(m->currentLayer.animations.size(), 1u);
  // Loading the animation sets the image's columns from its count.
  EXPECT_EQ(IMAGE_MMENU_FIRE1->GetColumns(), 3);
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    app->Advance(10);
    m->Update();
    frames.push_back(m->currentLayer.animations[0].frame);
  }
  // The frame starts at 0 and moves once per update; the third step would reach 3, the count, and
  // wraps to 0.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1}));
}

// --- tooltips --------------------------------------------------------------------------

TEST_F(MainMenuTest, TooltipsFollowTheHoveredButtonOrThePage) {
  MainMenuScreen* m = Open();
  EXPECT_EQ(m->tooltipText, "main tip") << "the first layer's tip after reading";
  m->ButtonHoverEnter(0);
  EXPECT_EQ(m->tooltipText, "play tip");
  m->ButtonHoverEnter(1);
  EXPECT_EQ(m->tooltipText, "main tip") << "a button without a tip shows the page's";
  m->ButtonHoverEnter(0);
  // This point lies right of the column, which spans x 36 to 336, and clear of the user button, so
  // no button is hovered.
  m->MouseMove(400, 400);
  EXPECT_EQ(m->tooltipText, "main tip");
  m->HidePage();
  m->ShowPage(1);
  // Page 1 has a tip of its own, "play page", so the old text shows that ShowPage does not touch
  // it.
  EXPECT_EQ(m->tooltipText, "main tip") << "showing a page keeps the text";
  m->HidePage();
  m->ShowPlayersPage(999);
  m->ButtonHoverEnter(0);
  // Button 0 on this page has the tip "slot tip", which must not appear.
  EXPECT_EQ(m->tooltipText, "players tip") << "the players page shows only its own tip";
}

// --- deferred deletion ------------------------------------------------------------------

TEST_F(MainMenuTest, APageTakenDownInAClickIsDeletedAtTheNextUpdate) {
  MainMenuScreen* m = Open();
  FinishFadeIn();
  // A real click through the widget manager: the page goes while the button
  // is still delivering its notification (AddressSanitizer would see a
  // deletion there).
  Zuvi::ButtonWidget* play = Button(0);
  ASSERT_NE(play, nullptr);
  // Copied before the click, because the click takes down the page that owns this button.
  const int x = play->mX + 10, y = play->mY + 10;
  app->widgetManager->MouseMove(x, y);
  app->widgetManager->MouseDown(x, y, 1);
  app->widgetManager->MouseUp(x, y, 1);
  // The page number changes within the click, while the old widgets wait in deferredDelete for the
  // next update.
  EXPECT_EQ(m->page, 1);
  EXPECT_FALSE(m->deferredDelete.empty());
  m->Update();
  EXPECT_TRUE(m->deferredDelete.empty());
}

// --- commands --------------------------------------------------------------------------

TEST_F(MainMenuTest, EachPageRoutesItsButtons) {
  // A result of 5 means no command is set; 3 is the high scores and 4 a new game. Ids without an
  // entry are covered too: 9 on page 0 changes nothing, while 7 on page 13 goes back to page 0
  // just as 3 does.
  const struct {
    int page, id, nextPage, result;
  } routes[] = {
      {0, 0, 1, 5},  {0, 1, 0, 3},  {0, 2, 13, 5},  {0, 4, 6, 5},  {0, 9, 0, 5},
      {1, 2, 0, 5},  {1, 0, 1, 4},  {6, 1, 0, 5},   {13, 3, 0, 5}, {13, 7, 0, 5},
      {0, 1000, 999, 5},            {1, 1000, 999, 5},
  };
  for (const auto& route : routes) {
    // A fresh menu per route, because a route that sets a command would make the menu refuse later
    // clicks.
    MainMenuScreen* m = Open();
    FinishFadeIn();
    m->HidePage();
    m->ShowPage(route.page);
    app->effects.clear();
    m->ButtonClicked(route.id);
    EXPECT_EQ(m->page, route.nextPage) << "page " << route.page << " button " << route.id;
    EXPECT_EQ(m->result, route.result) << "page " << route.page << " button " << route.id;
    EXPECT_EQ(app->effects, std::vector<int>{SOUND_SELECT}) << "every taken click sounds";
  }
}

TEST_F(MainMenuTest, ClicksDuringTheFadeInOrOnceACommandIsSetDoNothingSilently) {
  MainMenuScreen* m = Open();
  // One 10 ms frame starts the fade-in without finishing it.
  Frame();
  m->ButtonClicked(0);
  m->ButtonClicked(1000);
  EXPECT_EQ(m->page, 0);
  EXPECT_TRUE(app->effects.empty());
  FinishFadeIn();
  m->ButtonClicked(1);  // the high scores
  ASSERT_EQ(m->result, 3);
  // Drops the sound of the accepted click, so the check below sees only the refused ones.
  app->effects.clear();
  m->ButtonClicked(1000);
  m->ButtonClicked(0);
  EXPECT_EQ(m->page, 0);
  EXPECT_EQ(m->result, 3);
  EXPECT_TRUE(app->effects.empty());
  // The fade-out runs, then the menu leaves, schedules its deletion and
  // hands the command over once.
  for (int i = 0; i < 200 && app->commands.empty(); ++i) Frame();
  // The loop is capped at 200 frames, two seconds of menu time, so a fade that never ends fails
  // here instead of hanging.
  EXPECT_EQ(app->commands, std::vector<int>{3});
  EXPECT_FALSE(app->widgetManager->HasChild(m));
  // The application now owns the deletion. The menu is still allocated, so the next check may read
  // it, and Close must not delete it again.
  EXPECT_TRUE(Scheduled(m));
  EXPECT_TRUE(m->pageButtons.empty()) << "leaving the tree takes the page down";
}

TEST_F(MainMenuTest, ANewGameStartsThePlayersCareerOver) {
  MainMenuScreen* m = Open({"Ann", "Bob"});
  PlayerProfile& ann = app->Career().CurrentPlayer();
  // Cash, a slot and the mode are moved off their fresh values so that a reset shows.
  ann.cash = 900;
  ann.storedSlots.push_back("Home Town, Day 2, 4 Lives, $900");
  app->Career().mode = 1;
  FinishFadeIn();
  m->HidePage();
  m->ShowPage(1);
  m->ButtonClicked(0);
  EXPECT_EQ(m->result, 4);
  EXPECT_EQ(app->Career().mode, 0);
  // Ann moves behind Bob but stays the current player. The reference ann is not used after the
  // click, since her record may have been replaced; the checks fetch the current player again.
  EXPECT_EQ(app->Career().PlayerNames(), (std::vector<std::string>{"Bob", "Ann"}));
  // Compared with a newly built profile, so the starting cash is not repeated here.
  EXPECT_EQ(app->Career().CurrentPlayer().cash, PlayerProfile("Ann").cash);
  EXPECT_TRUE(app->Career().CurrentPlayer().storedSlots.empty()) << "saved slots go with the career";
}

TEST_F(MainMenuTest, LoadGameOpensTheSlotDialogWhichSetsTheCommand) {
  MainMenuScreen* m = Open();
  FinishFadeIn();
  m->HidePage();
  m->ShowPage(1);
  m->ButtonClicked(1);
  auto* dialog = dynamic_cast<SaveSlotDialog*>(app->FindDialog(0));
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->storing);
  // Centred on the 800 by 600 screen: (800 - 528) / 2 = 136 and (600 - 590) / 2 = 5.
  EXPECT_EQ(Zuvi::Rect(dialog->mX, dialog->mY, dialog->mWidth, dialog->mHeight), Zuvi::Rect(136, 5, 528, 590));
  // The dialog writes its command straight into the menu's result, so the pointer is good only
  // while the menu exists.
  EXPECT_EQ(dialog->mainMenuResult, &m->result);
  // "Return" leaves the menu on page 1 with no command.
  dialog->OnSlotClicked(SaveSlotDialog::kReturnId);
  EXPECT_EQ(app->FindDialog(0), nullptr);
  EXPECT_EQ(m->page, 1);
  EXPECT_EQ(m->result, 5);
}

TEST_F(MainMenuTest, QuitTakesTheMenuAwayAndShutsDown) {
  MainMenuScreen* m = Open();
  FinishFadeIn();
  m->HidePage();
  m->ShowPage(6);
  m->ButtonClicked(0);
  // No frame has run since the click: unlike the high scores, quitting does not wait for a
  // fade-out.
  EXPECT_FALSE(app->widgetManager->HasChild(m));
  EXPECT_TRUE(Scheduled(m));
  // Either flag counts as shutting down.
  EXPECT_TRUE(app->shutDown || app->shutdownRequested);
}

TEST_F(MainMenuTest, TheSoundSampleWaitsForTheThumbToBeLetGo) {
  MainMenuScreen* m = Open();
  FinishFadeIn();
  m->SliderValueChanged(1, 0.5);
  EXPECT_TRUE(app->effects.empty()) << "not on the options page";
  m->ButtonClicked(2);
  ASSERT_EQ(m->page, 13);
  ASSERT_EQ(m->pageSliders.size(), 2u);
  // Drops the sound of the Options click.
  app->effects.clear();
  Zuvi::Slider* sound = m->pageSliders[1];
  // Stands in for a thumb held by the mouse. The volume must follow at once, and only the sample
  // waits.
  sound->mDragging = true;
  m->SliderValueChanged(1, 0.25);
  EXPECT_TRUE(app->effects.empty()) << "dragging";
  EXPECT_DOUBLE_EQ(app->GetSfxVolume(), 0.25);
  sound->mDragging = false;
  m->SliderValueChanged(1, 0.75);
  EXPECT_EQ(app->effects, std::vector<int>{SOUND_TIMER});
  m->SliderValueChanged(0, 0.4);
  EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.4);
  EXPECT_EQ(app->effects.size(), 1u) << "the music slider plays no sample";
}

TEST_F(MainMenuTest, TheFullScreenBoxSwitchesOnceAndThePageFollowsTheMode) {
  MainMenuScreen* m = Open();
  FinishFadeIn();
  // Set before the options page is shown, because the box takes its state when the page is built.
  app->windowed = false;
  m->ButtonClicked(2);
  ASSERT_EQ(m->pageChecks.size(), 1u);
  EXPECT_TRUE(m->pageChecks[0]->IsChecked()) << "full screen now";
  // The second argument makes the box notify the menu; with false, as further down, only the box
  // changes.
  m->pageChecks[0]->SetChecked(false, true);
  EXPECT_EQ(app->modeSwitches, std::vector<bool>{true}) << "one switch, to a window";
  // The page may have been rebuilt by the switch, so the box is fetched from the list again and
  // not kept in a pointer.
  ASSERT_EQ(m->pageChecks.size(), 1u);
  EXPECT_FALSE(m->pageChecks[0]->IsChecked());
  EXPECT_EQ(m->page, 13);

  // A desktop that cannot run windowed stays full screen, and the box shows it.
  app->modeSwitches.clear();
  app->windowed = false;
  app->windowedUnavailable = true;
  // The mode was changed behind the menu's back, so the box is brought into line silently. The
  // next call is then a real change from checked to unchecked.
  m->pageChecks[0]->SetChecked(true, false);
  m->pageChecks[0]->SetChecked(false, true);
  // The application turned the wish for a window into full screen, and the box must follow the
  // mode reached, not the one asked for.
  EXPECT_EQ(app->modeSwitches, std::vector<bool>{false});
  EXPECT_TRUE(m->pageChecks[0]->IsChecked());
}

TEST_F(MainMenuTest, TheHelpPageLeavesFullScreenAndOpensTheFileInTheBrowser) {
  std::vector<std::vector<std::string>> spawned;
  // Replaces the real process start, so no browser opens, and reports success.
  Platform::SetProcessSpawner([&](const std::vector<std::string>& argv) {
    spawned.push_back(argv);
    return true;
  });
  MainMenuScreen* m = Open();
  FinishFadeIn();
  app->windowed = false;
  m->ButtonClicked(3);
  // The spawner holds a reference to the local list, so it must be removed before the test ends.
  Platform::SetProcessSpawner(nullptr);
  EXPECT_EQ(app->modeSwitches, std::vector<bool>{true});
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", MainMenuScreen::HelpPageUrl(root.string())}));
  EXPECT_EQ(m->page, 0);
  // The path is one argument, spaces and quotes escaped, never split.
  EXPECT_EQ(MainMenuScreen::HelpPageUrl("/opt/my games/it's"), "file:///opt/my%20games/it%27s/help/introduction.htm");
  // A folder that already ends in a slash gets no second one.
  EXPECT_EQ(MainMenuScreen::HelpPageUrl("/g/"), "file:///g/help/introduction.htm");
}

}  // namespace

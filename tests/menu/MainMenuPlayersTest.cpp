// The main menu's players page: typing a name and confirming it, choosing a
// player, names refused, clicks ignored while a name is typed, deleting
// players (also a row made by confirming a name), and the name prompt of a
// first start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestKit.h"
#include "framework/widgets/EditWidget.h"
#include "game/career/CareerData.h"
#include "game/dialogs/ConfirmDialog.h"
#include "game/dialogs/PlayerNameDialog.h"

namespace {

using namespace MenuTest;

class PlayersPageTest : public MenuTestBase {
 protected:
  // The menu opened on the players page, its fade-in done.
  MainMenuScreen* OpenPlayers(const std::vector<std::string>& players) {
    MainMenuScreen* m = Open(players);
    FinishFadeIn();
    m->ButtonClicked(MainMenuScreen::kUserButtonId);
    EXPECT_EQ(m->page, 999);
    return m;
  }
  Zuvi::EditWidget* Edit(int id) const {
    for (Zuvi::EditWidget* e : menu->pageEdits)
      if (e->mId == id) return e;
    return nullptr;
  }
  // Clicks into an empty slot's field and types the name.
  Zuvi::EditWidget* Type(int slot, const std::string& name) {
    Zuvi::EditWidget* edit = Edit(slot);
    EXPECT_NE(edit, nullptr) << "slot " << slot;
    if (!edit) return nullptr;
    app->widgetManager->SetFocus(edit);
    for (char c : name) edit->KeyChar(c);
    return edit;
  }
  // Clicks the right end of the field (where "Ok" shows), then an update.
  void ClickOk(Zuvi::EditWidget* edit) {
    edit->MouseDown(edit->mWidth - 5, 5, 1);
    menu->Update();
  }
  // The row labels of the six slots, in row order (without "Delete" and the
  // confirm row).
  std::vector<std::string> Slots() const {
    std::vector<std::string> slots(6);
    for (Zuvi::ButtonWidget* b : menu->pageButtons)
      if (b->mId >= 0 && b->mId < 6) slots[static_cast<size_t>(b->mId)] = b->mLabel;
    return slots;
  }
  // Confirms a deletion the way the dialog's "Ok" does.
  void ConfirmDelete(int slot) {
    menu->ButtonClicked(slot + 2000);
    auto* dialog = dynamic_cast<ConfirmDialog*>(app->FindDialog(1));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->confirmValue, slot + 2000);
    dialog->ButtonClicked(1000);  // "Ok"
  }
};

TEST_F(PlayersPageTest, TheFirstShowingListsTheCareersPlayers) {
  MainMenuScreen* m = OpenPlayers({"Ann", "Bob"});
  EXPECT_EQ(Slots(), (std::vector<std::string>{"Ann", "Bob", "...", "...", "...", "..."}));
  EXPECT_EQ(m->pageEdits.size(), 4u) << "one field per empty slot";
  ASSERT_NE(Button(2000), nullptr);
  ASSERT_NE(Button(2001), nullptr);
  EXPECT_EQ(Button(2002), nullptr);
  EXPECT_EQ(Button(6)->mLabel, "Done");
  EXPECT_EQ(Button(1000), nullptr) << "no user button on this page";
  // "Delete" at the right end of its row.
  const Zuvi::ButtonWidget* row = Button(0);
  const Zuvi::ButtonWidget* del = Button(2000);
  EXPECT_EQ(del->mY, row->mY);
  EXPECT_EQ(del->mX + del->mWidth, row->mX + 192 - 15);
}

TEST_F(PlayersPageTest, ANameTypedAndConfirmedBecomesTheCurrentPlayerInTheFile) {
  MainMenuScreen* m = OpenPlayers({"Ann"});
  Zuvi::EditWidget* edit = Type(1, "Cleo");
  m->Update();
  EXPECT_EQ(Button(1)->mLabel, std::string(30, ' ') + "Ok") << "the row shows Ok while typing";
  ClickOk(edit);
  EXPECT_EQ(Slots()[1], "Cleo");
  EXPECT_NE(Button(2001), nullptr);
  EXPECT_EQ(m->currentPlayer, "Cleo");
  EXPECT_EQ(app->Career().PlayerNames(), std::vector<std::string>{"Ann"}) << "not a player before the list is confirmed";

  m->ButtonClicked(6);
  EXPECT_EQ(m->page, 0);
  EXPECT_EQ(app->Career().PlayerNames(), (std::vector<std::string>{"Ann", "Cleo"}));
  EXPECT_EQ(app->Career().currentPlayerName, "Cleo");
  // The players file reads back with the same players and current player.
  CareerData fresh;
  fresh.app = app.get();
  ASSERT_TRUE(fresh.LoadPlayers("saved/playerslots.xml"));
  EXPECT_EQ(fresh.PlayerNames(), (std::vector<std::string>{"Ann", "Cleo"}));
  EXPECT_EQ(fresh.currentPlayerName, "Cleo");
}

TEST_F(PlayersPageTest, ChoosingAPlayerMakesItCurrentWithItsLevel) {
  MainMenuScreen* m = OpenPlayers({"Ann", "Bob"});
  app->Career().players[1]->level = 2;
  m->ButtonClicked(1);
  EXPECT_EQ(m->page, 0);
  EXPECT_EQ(app->Career().currentPlayerName, "Bob");
  EXPECT_EQ(app->Career().level, 2);
  EXPECT_EQ(m->currentPlayer, "Bob");
  // An empty slot chooses nothing.
  m->ButtonClicked(1000);
  m->ButtonClicked(4);
  EXPECT_EQ(m->page, 999);
}

TEST_F(PlayersPageTest, EnterKeepsANewNameButRefusesADuplicateOrNothing) {
  const struct {
    std::string typed;
    std::string slot;
    std::string current;
  } cases[] = {
      {"Dana", "Dana", "Dana"},
      {"Ann", "...", "Ann"},  // another slot shows it
      {"", "...", "Ann"},
  };
  for (const auto& c : cases) {
    MainMenuScreen* m = OpenPlayers({"Ann"});
    Type(2, c.typed);
    m->EditTextEntered(2, c.typed);
    m->Update();
    EXPECT_EQ(Slots()[2], c.slot) << "typed '" << c.typed << "'";
    EXPECT_EQ(m->currentPlayer, c.current) << "typed '" << c.typed << "'";
    EXPECT_EQ(m->pageEdits.size(), c.slot == "..." ? 5u : 4u);
  }
}

TEST_F(PlayersPageTest, ANameAlreadyOnThePageIsRefusedWhenItsFieldLosesTheFocus) {
  MainMenuScreen* m = OpenPlayers({"Ann"});
  Type(3, "Ann");
  app->widgetManager->SetFocus(m);  // the field loses the focus
  m->Update();                      // the page is made anew
  ASSERT_NE(Edit(3), nullptr);
  EXPECT_EQ(Edit(3)->mString, "...");
  EXPECT_EQ(Slots()[3], "...");
  EXPECT_EQ(Button(2003), nullptr);
}

TEST_F(PlayersPageTest, ClicksAreIgnoredWhileANameIsTyped) {
  MainMenuScreen* m = OpenPlayers({"Ann", "Bob"});
  Type(2, "Ed");
  for (int id : {0, 2001, 6}) m->ButtonClicked(id);
  EXPECT_EQ(m->page, 999);
  EXPECT_EQ(app->FindDialog(1), nullptr);
  EXPECT_EQ(app->Career().currentPlayerName, "Ann");
}

TEST_F(PlayersPageTest, DeletingSlotZeroMakesTheNextNameCurrent) {
  MainMenuScreen* m = OpenPlayers({"Ann", "Bob"});
  ConfirmDelete(0);
  EXPECT_EQ(app->Career().PlayerNames(), std::vector<std::string>{"Bob"});
  EXPECT_EQ(Slots(), (std::vector<std::string>{"...", "Bob", "...", "...", "...", "..."}));
  EXPECT_EQ(m->currentPlayer, "Bob");
  // "No" only closes the question.
  m->ButtonClicked(2001);
  auto* dialog = dynamic_cast<ConfirmDialog*>(app->FindDialog(1));
  ASSERT_NE(dialog, nullptr);
  dialog->ButtonClicked(ConfirmDialog::NO_BUTTON_ID);
  EXPECT_EQ(app->Career().PlayerNames(), std::vector<std::string>{"Bob"});
}

TEST_F(PlayersPageTest, DeletingTheLastPlayerAndConfirmingMakesANewPlayer) {
  MainMenuScreen* m = OpenPlayers({"Ann"});
  ConfirmDelete(0);
  EXPECT_EQ(m->currentPlayer, "...");
  m->ButtonClicked(6);
  EXPECT_EQ(app->Career().PlayerNames(), std::vector<std::string>{"New Player"});
  EXPECT_EQ(app->Career().currentPlayerName, "New Player");
  EXPECT_EQ(m->currentPlayer, "New Player");
}

// A row confirmed through "Ok" is appended to the page's buttons: deleting
// another slot afterwards must still take that slot's player.
TEST_F(PlayersPageTest, DeletingASlotAfterAnOkRowTakesThatSlotsPlayer) {
  MainMenuScreen* m = OpenPlayers({"Ann", "Bob", "Cat", "Dan", "Eve"});
  ConfirmDelete(2);  // slot 2 empty now
  ClickOk(Type(2, "Fay"));
  ASSERT_EQ(Slots()[2], "Fay");
  ConfirmDelete(4);
  EXPECT_EQ(app->Career().PlayerNames(), (std::vector<std::string>{"Ann", "Bob", "Dan"}));
  EXPECT_EQ(Slots(), (std::vector<std::string>{"Ann", "Bob", "Fay", "Dan", "...", "..."}));
  m->ButtonClicked(6);
  EXPECT_EQ(app->Career().PlayerNames(), (std::vector<std::string>{"Ann", "Bob", "Dan", "Fay"}));
}

// Only the ids 0..5 are slots: a row of another id gets no edit field,
// never names a slot, and clicking it changes nothing.
TEST_F(PlayersPageTest, ARowBeyondTheSlotsIsAPlainRow) {
  WriteDefinition(
      "<Layers><Layer id=\"0\" count=\"1\" img_normal=\"IMAGE_BUTTON_MMENU_NORMAL\"><Button id=\"1000\" text=\"U\"/></Layer>"
      "<Layer id=\"999\" count=\"3\" img_normal=\"IMAGE_BUTTON_MMENU_NORMAL\"><Button id=\"0\" text=\"...\" edit=\"1\"/>"
      "<Button id=\"40\" text=\"Extra\" edit=\"1\"/><Button id=\"6\" text=\"Done\"/></Layer></Layers>");
  MainMenuScreen* m = OpenPlayers({"Ann"});
  ASSERT_NE(Button(40), nullptr);
  EXPECT_EQ(Button(40)->mLabel, "Extra");
  EXPECT_EQ(Button(2040), nullptr) << "no Delete beside it";
  EXPECT_EQ(m->pageEdits.size(), 0u) << "slot 0 holds Ann; row 40 is no slot";
  m->ButtonClicked(40);
  m->EditTextEntered(40, "Zed");
  EXPECT_EQ(m->page, 999);
  EXPECT_EQ(m->slotNames.size(), 6u);
  EXPECT_EQ(app->FindDialog(1), nullptr);
  EXPECT_EQ(app->Career().PlayerNames(), std::vector<std::string>{"Ann"});
}

TEST_F(PlayersPageTest, WithoutACurrentPlayerTheMenuAsksForANameFirst) {
  app->Career().noCurrentPlayer = true;
  app->Career().AddPlayer("New Player");
  MainMenuScreen* m = Open({});
  EXPECT_TRUE(m->askName);
  EXPECT_TRUE(m->pageButtons.empty()) << "no page behind the prompt";
  Frame();
  EXPECT_EQ(app->FindDialog(1), nullptr) << "not during the fade-in";
  // While it waits nothing of the column, tooltip or player name is drawn.
  art->defaultFont.log->clear();
  GameTest::RecordingGraphics rg;
  m->Draw(&rg.g);
  EXPECT_TRUE(rg.screen.Of(IMAGE_BUTTON_MMENU_LAYER0).empty());
  EXPECT_TRUE(art->defaultFont.log->empty());

  FinishFadeIn();
  auto* prompt = dynamic_cast<PlayerNameDialog*>(app->FindDialog(1));
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(Zuvi::Rect(prompt->mX, prompt->mY, prompt->mWidth, prompt->mHeight), Zuvi::Rect(210, 175, 380, 250));
  prompt->nameEdit->SetText("Gus");
  prompt->TryAccept();
  EXPECT_FALSE(m->askName);
  EXPECT_EQ(app->Career().PlayerNames(), std::vector<std::string>{"Gus"});
  EXPECT_EQ(app->Career().currentPlayerName, "Gus");
  EXPECT_FALSE(app->Career().noCurrentPlayer);
  EXPECT_EQ(m->page, 0);
  EXPECT_NE(Button(0), nullptr);
  m->Update();
  EXPECT_EQ(app->FindDialog(1), nullptr) << "asked once";
  // The players file already holds the name as the current player.
  CareerData fresh;
  fresh.app = app.get();
  ASSERT_TRUE(fresh.LoadPlayers("saved/playerslots.xml"));
  EXPECT_EQ(fresh.PlayerNames(), std::vector<std::string>{"Gus"});
  EXPECT_EQ(fresh.currentPlayerName, "Gus");
  EXPECT_FALSE(fresh.noCurrentPlayer);
}

TEST_F(PlayersPageTest, APromptedNameThatExistsIsNotAddedAgain) {
  app->Career().noCurrentPlayer = true;
  MainMenuScreen* m = Open({"Hal", "New Player"});
  app->Career().currentPlayerName = "Hal";
  m->AddNamedPlayer("Hal");
  EXPECT_EQ(app->Career().PlayerNames(), std::vector<std::string>{"Hal"});
  EXPECT_EQ(m->currentPlayer, "Hal");
  EXPECT_EQ(m->page, 0);
}

}  // namespace

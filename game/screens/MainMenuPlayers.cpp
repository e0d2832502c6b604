// The main menu's players page (page 999): six name slots, each a player's
// row with a "Delete" beside it or an empty row with an edit field for a new
// name, and a last row that confirms the list; and the name prompt of a
// first start.  Choosing a player or confirming saves the players file and
// returns to page 0.
#include <algorithm>

#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/career/CareerData.h"
#include "game/common/GameHost.h"
#include "game/dialogs/ConfirmDialog.h"
#include "game/dialogs/PlayerNameDialog.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/MainMenuScreen.h"

namespace {

// Runs the page on which player names are typed, chosen and deleted. While the page is open the
// names stand in slotNames, from which the rows are made; a name typed there goes into the career
// only when a row is chosen or the list confirmed, while a deletion reaches it at once.
// UpdatePlayerEdits looks on each update for a field whose editing has ended and turns it into a
// player's row. OnPlayersPageButton tells slot, confirm and delete ids apart. Removed widgets go
// through Discard, so they outlive the callback that removed them.
const Zuvi::Color kWhite(255, 255, 255, 255);
const Zuvi::Color kDimWhite(255, 255, 255, 200);
const Zuvi::Color kFaintWhite(255, 255, 255, 100);
const Zuvi::Color kCyan(0, 255, 255, 255);
const Zuvi::Color kClear(0, 0, 0, 0);
// "Ok" at the right end of a row being edited.
const std::string kOkLabel = std::string(30, ' ') + "Ok";
const char kNewPlayer[] = "New Player";
constexpr int kDialogId = 1;
// The room kept between a player's name and the row's left end or "Delete".
constexpr int kNameInset = 15;

// A missing picture counts as 0 wide and 0 high, so the layout sums below still work without it.
int Width(const Zuvi::Image* image) { return image ? image->GetWidth() : 0; }
int Height(const Zuvi::Image* image) { return image ? image->GetHeight() : 0; }

// Guards each use of an id as an index into slotNames; confirm and delete ids fail this test.
bool IsSlotId(int id) { return id >= 0 && id < MainMenuScreen::kSlotCount; }

// The right and bottom edges are exclusive, so a point on the border of two touching rows belongs
// to one of them only.
bool Covers(const Zuvi::Widget& widget, int x, int y) {
  return x >= widget.mX && x < widget.mX + widget.mWidth && y >= widget.mY && y < widget.mY + widget.mHeight;
}

// Centres a dialog of its box image's size on the screen.
void CentreOnScreen(Zuvi::Widget* dialog, Zuvi::Image* box) {
  // 400 and 300 are the middle of an 800 by 600 screen: a 300 by 200 box lands at 250, 200.
  // Without a box image the dialog gets no size.
  const int w = Width(box), h = Height(box);
  dialog->Resize(400 - w / 2, 300 - h / 2, w, h);
}

}  // namespace

// Returns the label cut to the room between nameLeft and nameRight, and its x through left when
// asked. The label itself is not touched, so code that reads mLabel still gets the full name.
// Without a room or a font nothing is cut and the text is centred on the whole row.
std::string MainMenuScreen::PlayerRow::ShownName(int* left) const {
  std::string shown = mLabel;
  const bool roomed = nameRight > nameLeft && mFont;
  if (roomed && mFont->StringWidth(shown) > nameRight - nameLeft) {
    // At least one character goes before the dots are tried, since the bare name is already known
    // not to fit. If even one letter with dots is too wide, only the dots remain.
    do shown.pop_back();
    while (!shown.empty() && mFont->StringWidth(shown + "...") > nameRight - nameLeft);
    shown += "...";
  }
  if (left) {
    // Measured after the cut, dots included. With a room from 15 to 220 and a text 105 wide, the
    // name starts at 15 + (205 - 105) / 2 = 65.
    const int width = mFont ? mFont->StringWidth(shown) : 0;
    *left = roomed ? nameLeft + (nameRight - nameLeft - width) / 2 : (mWidth - width) / 2;
  }
  return shown;
}

// Rows without a "Delete" have no name room and are drawn as ordinary buttons.
void MainMenuScreen::PlayerRow::Draw(Zuvi::Graphics* g) {
  if (nameRight <= nameLeft || !mFont || mLabel.empty()) {
    ButtonWidget::Draw(g);
    return;
  }
  // The row and its face as any button, then the name in its room.
  std::string whole = std::move(mLabel);
  // A moved-from string has no guaranteed content, so it is emptied explicitly; otherwise the base
  // could draw leftover text under the name.
  mLabel.clear();
  ButtonWidget::Draw(g);
  // The full name has to be back before this returns, because choosing, deleting and the duplicate
  // check all compare mLabel.
  mLabel = std::move(whole);
  int x = 0, y = 0;
  // Only y is kept from this call; ShownName then overwrites x with the place inside the name's
  // room.
  LabelPosition(0, 0, &x, &y);
  const std::string shown = ShownName(&x);
  g->SetFont(mFont);
  // An inverted button looks pressed while it is up. The pressed look is the second colour and a
  // shift of one pixel right and down.
  if (IsButtonDown() != mInverted) {
    g->SetColor(GetColor(1));
    g->DrawString(shown, x + 1, y + 1);
  } else {
    g->SetColor(GetColor(mIsOver ? 1 : 0));
    g->DrawString(shown, x, y);
  }
}

// Makes one row and appends it to pageButtons, which is what HidePage later empties. The row
// starts without a name room; AddDeleteButton sets one for rows that hold a player.
Zuvi::ButtonWidget* MainMenuScreen::MakePlayerButton(int id, const std::string& label, const Zuvi::Rect& rect,
                                                     bool empty, Zuvi::Image* normal, Zuvi::Image* over) {
  auto* button = new PlayerRow(id, this);
  button->SetFont(FONT_DIALOG14);
  button->mLabel = label;
  button->SetColor(0, empty ? kDimWhite : kWhite);
  button->SetColor(1, empty ? kFaintWhite : kWhite);
  button->mButtonImage = normal;
  button->mOverImage = over;
  button->mDownImage = over;
  button->mWantsHandCursor = true;
  button->Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
  if (mWidgetManager) mWidgetManager->AddWidget(button);
  pageButtons.push_back(button);
  return button;
}

void MainMenuScreen::AddDeleteButton(Zuvi::ButtonWidget& row, Zuvi::Image* rowImage) {
  // The delete id is the slot id plus a fixed offset, which OnPlayersPageButton matches and
  // DeletePlayerAt subtracts again.
  auto* button = new Zuvi::ButtonWidget(row.mId + kDeleteIdOffset, this);
  Zuvi::Font* font = FONT_DIALOG14;
  button->SetFont(font);
  button->mLabel = "Delete";
  button->mLabelJustify = -1;  // left
  button->mFrameNoDraw = true;
  button->SetColor(0, kDimWhite);
  button->SetColor(1, kCyan);
  button->mWantsHandCursor = true;
  const int textWidth = font ? font->StringWidth(button->mLabel) : 0;
  // The text ends 15 pixels before the row picture's right end. With a row at x 100, a picture 300
  // wide and a text of 50, it starts at 335, and the name's room below ends at 335 - 100 - 15 =
  // 220, counted from the row's left. The row must therefore have its place already.
  button->Resize(row.mX + Width(rowImage) - textWidth - 15, row.mY, textWidth, Height(rowImage));
  // The name keeps clear of "Delete", as far from it as the row's ends are.
  if (auto* named = dynamic_cast<PlayerRow*>(&row)) {
    named->nameLeft = kNameInset;
    named->nameRight = button->mX - row.mX - kNameInset;
  }
  if (mWidgetManager) mWidgetManager->AddWidget(button);
  pageButtons.push_back(button);
}

// Lays out the page from layer n. Call HidePage first: the list is only cleared here, and widgets
// still in it would lose their owner. An unknown layer leaves page and currentLayer as they were.
void MainMenuScreen::ShowPlayersPage(int n) {
  pageButtons.clear();
  const MenuLayer* layer = FindLayer(n);
  if (!layer) return;
  page = n;
  currentLayer = *layer;
  const int rows = static_cast<int>(currentLayer.buttons.size());
  // Names are taken from the career only when slotNames is empty, so names typed but not yet
  // confirmed survive a rebuild of the page. LeavePlayersPage empties the list to force a fresh
  // read next time.
  if (slotNames.empty() && app) slotNames = app->Career().PlayerNames();
  while (slotNames.size() < static_cast<size_t>(kSlotCount)) slotNames.push_back(kEmptySlot);

  const auto& frames = currentLayer.frameImages;
  const int header = Height(frames[0]);
  const int centreX = columnX + Width(frames[0]) / 2;
  const int halfRow = Height(frames[1]) / 2;
  const int rowHeight = Height(frames[1]);
  CenterColumn();

  Zuvi::Image* normal = currentLayer.normalImage;
  const int w = Width(normal), h = Height(normal);
  // Kept apart from pageButtons, which also receives the "Delete" buttons and so cannot be indexed
  // by row.
  std::vector<Zuvi::ButtonWidget*> rowButtons;
  for (int i = 0; i < rows; ++i) {
    const MenuButtonEntry& entry = currentLayer.buttons[static_cast<size_t>(i)];
    // Centres the button in its row's band. With columnY 100, header 40, rows 50 high and a button
    // 30 high, row 2 gets y = 100 + 100 + 40 + 25 - 15 = 250. columnY must already have been set
    // by CenterColumn.
    const Zuvi::Rect rect(centreX - w / 2, columnY + i * rowHeight + header + halfRow - h / 2, w, h);
    const bool last = i == rows - 1;
    // Only the six slot ids name a slot; another row is a plain row.
    const bool slot = IsSlotId(entry.id);
    const bool named = slot && slotNames[static_cast<size_t>(entry.id)] != kEmptySlot;
    if (last || !slot || named) {
      rowButtons.push_back(MakePlayerButton(entry.id, entry.text, rect, false, normal, currentLayer.overImage));
      continue;
    }
    // An empty slot gets a button and, in the same rectangle, an edit field. UpdatePlayerEdits
    // later finds the button belonging to a field by that overlap.
    rowButtons.push_back(MakePlayerButton(entry.id, kEmptySlot, rect, true, normal, currentLayer.overImage));
    auto* edit = new Zuvi::EditWidget(entry.id, this);
    edit->SetText(kEmptySlot);
    edit->SetFont(FONT_DIALOG14);
    edit->SetColor(0, kClear);
    edit->SetColor(1, kClear);
    edit->SetColor(2, kWhite);
    edit->SetColor(3, kWhite);
    edit->mWantsHandCursor = true;
    edit->mMaxChars = kMaxNameChars;
    edit->Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
    if (mWidgetManager) mWidgetManager->AddWidget(edit);
    pageEdits.push_back(edit);
  }
  // The slot rows show their slot's name (the last row keeps its own label).
  for (int i = 0; i + 1 < rows; ++i) {
    Zuvi::ButtonWidget* row = rowButtons[static_cast<size_t>(i)];
    if (IsSlotId(row->mId)) row->mLabel = slotNames[static_cast<size_t>(row->mId)];
  }
  // Runs after the labels are final, because the label decides whether a row holds a player and
  // gets a "Delete".
  for (int i = 0; i + 1 < rows; ++i) {
    Zuvi::ButtonWidget* row = rowButtons[static_cast<size_t>(i)];
    if (IsSlotId(row->mId) && row->mLabel != kEmptySlot) AddDeleteButton(*row, normal);
  }
}

// mHadDoubleClick serves here as the sign that a field is being edited; while one is,
// OnPlayersPageButton ignores every click.
bool MainMenuScreen::AnyEditEditing() const {
  return std::any_of(pageEdits.begin(), pageEdits.end(), [](const Zuvi::EditWidget* e) { return e->mHadDoubleClick; });
}

// Called at the start of each menu update while this page is up. It first matches the rows to the
// state of their fields, then takes over at most one finished name per call.
void MainMenuScreen::UpdatePlayerEdits() {
  for (Zuvi::EditWidget* edit : pageEdits) {
    // The press is cleared as it is read, so one click on "Ok" acts once. With an empty field it
    // is dropped and editing goes on.
    if (edit->mPressedInRightQuarter) {
      edit->mPressedInRightQuarter = false;
      // "Ok" ends the editing of a typed name: the field loses the focus.
      if (!edit->mString.empty() && edit->mHadDoubleClick && mWidgetManager) mWidgetManager->SetFocus(this);
    }
    for (Zuvi::ButtonWidget* button : pageButtons) {
      if (!Covers(*button, edit->mX, edit->mY)) continue;
      if (edit->mHadDoubleClick) {
        button->mLabel = kOkLabel;
        button->SetColor(0, edit->mOverRightQuarter ? kCyan : kDimWhite);
      } else if (edit->mString == kEmptySlot && button->mLabel == kOkLabel) {
        button->mLabel = kEmptySlot;
        button->SetColor(0, kDimWhite);
      }
    }
  }

  // A name is finished when its field is no longer edited and holds something other than the
  // empty-slot text.
  auto done = std::find_if(pageEdits.begin(), pageEdits.end(), [](const Zuvi::EditWidget* e) {
    return !e->mHadDoubleClick && !e->mString.empty() && e->mString != kEmptySlot;
  });
  if (done == pageEdits.end()) return;
  Zuvi::EditWidget* edit = *done;
  const std::string name = edit->mString;
  // Compares with every label on the page, captions included, so a name equal to a caption on show
  // also counts as taken.
  const bool shown = std::any_of(pageButtons.begin(), pageButtons.end(),
                                 [&](const Zuvi::ButtonWidget* b) { return b->mLabel == name; });
  if (shown || !IsSlotId(edit->mId)) {
    // The name is on the page already: the slot stays empty.
    edit->mString = kEmptySlot;
    // The field leaves the list before HidePage runs; otherwise it would be discarded a second
    // time and deleted twice.
    pageEdits.erase(done);
    Discard(edit);
    HidePage();
    ShowPlayersPage(kPlayersPage);
    return;
  }
  slotNames[static_cast<size_t>(edit->mId)] = name;
  for (auto it = pageButtons.begin(); it != pageButtons.end(); ++it)
    if (Covers(**it, edit->mX, edit->mY)) {
      // Takes away the empty row under the field. The loop must stop after the erase, which
      // invalidates its iterator.
      Discard(*it);
      pageButtons.erase(it);
      break;
    }
  pageEdits.erase(done);
  // Discard only queues the field for deletion at the end of the menu's update, so its id and
  // place can still be read on the next line.
  Discard(edit);
  AddPlayerRow(edit->mId, edit->mX, edit->mY, edit->mWidth, edit->mHeight, name);
}

// Puts a finished name where its field was. The pictures come from the first layer, not from the
// current one, and the new player becomes the current one at once.
void MainMenuScreen::AddPlayerRow(int id, int x, int y, int w, int h, const std::string& name) {
  Zuvi::Image* normal = layers.empty() ? nullptr : layers.front().normalImage;
  Zuvi::Image* over = layers.empty() ? nullptr : layers.front().overImage;
  Zuvi::ButtonWidget* row = MakePlayerButton(id, name, Zuvi::Rect(x, y, w, h), false, normal, over);
  AddDeleteButton(*row, normal);
  currentPlayer = name;
}

// An empty text frees the slot, a new name fills it and becomes current, and a name already held
// by a slot changes nothing. The page is rebuilt in each case. The field that reports here is
// among the discarded widgets, which works because deletion is deferred.
void MainMenuScreen::EditTextEntered(int id, const std::string& text) {
  if (IsSlotId(id)) {
    std::string& slot = slotNames[static_cast<size_t>(id)];
    if (text.empty())
      slot = kEmptySlot;
    else if (std::find(slotNames.begin(), slotNames.end(), text) == slotNames.end()) {
      slot = text;
      currentPlayer = text;
    }
  }
  HidePage();
  ShowPlayersPage(kPlayersPage);
}

// Expects app to be set; its caller has checked that.
void MainMenuScreen::LeavePlayersPage() {
  CareerData& career = app->Career();
  career.currentPlayerName = currentPlayer;
  career.level = career.CurrentPlayer().level;
  slotNames.clear();
  career.SavePlayers(kPlayersFile);
  HidePage();
  ShowPage(kMainPage);
}

void MainMenuScreen::OnPlayersPageButton(int id) {
  if (AnyEditEditing() || !app) return;
  CareerData& career = app->Career();
  // Hands the named slots to the career. It runs before a player is made current, so that a name
  // typed on this page exists there by then.
  auto offerSlots = [&] {
    for (const std::string& name : slotNames)
      if (name != kEmptySlot) career.AddPlayer(name);
  };
  if (id == kConfirmRowId) {
    offerSlots();
    // An empty list still needs a player. The default name also goes into slotNames so that the
    // search below finds it.
    if (career.players.empty()) {
      career.AddPlayer(kNewPlayer);
      slotNames.push_back(kNewPlayer);
      currentPlayer = kNewPlayer;
    }
    // A current player found in no slot is replaced by the career's first one; front() relies on
    // the step above having filled an empty list.
    if (std::find(slotNames.begin(), slotNames.end(), currentPlayer) == slotNames.end())
      currentPlayer = career.players.front()->name;
    LeavePlayersPage();
  } else if (IsSlotId(id)) {
    auto chosen = std::find_if(pageButtons.begin(), pageButtons.end(),
                               [&](const Zuvi::ButtonWidget* b) { return b->mId == id && b->mLabel != kEmptySlot; });
    if (chosen == pageButtons.end()) return;  // an empty slot
    offerSlots();
    // The label is the full name even when the row shows it shortened.
    currentPlayer = (*chosen)->mLabel;
    LeavePlayersPage();
  } else if (id > kConfirmRowId) {
    auto player = std::find_if(pageButtons.begin(), pageButtons.end(), [&](const Zuvi::ButtonWidget* b) {
      return b->mId + kDeleteIdOffset == id && b->mLabel != kEmptySlot;
    });
    if (player == pageButtons.end()) return;
    auto* dialog =
        new ConfirmDialog(IMAGE_DIALOG_BOX_CONFIRM, IMAGE_CONFIRM_BUTTON, "", "Are you sure to delete player?", app);
    CentreOnScreen(dialog, IMAGE_DIALOG_BOX_CONFIRM);
    // Nothing is deleted yet: the dialog receives the delete id, not the slot number, together
    // with this menu as its target.
    dialog->confirmValue = id;
    dialog->confirmTarget = this;
    app->AddDialogWithId(kDialogId, dialog);
  }
}

void MainMenuScreen::DeletePlayerAt(int deleteId) {
  const int k = deleteId - kDeleteIdOffset;
  // The row button of slot k, wherever it stands in the list: a row made by
  // confirming a name is appended at the end.
  auto row = std::find_if(pageButtons.begin(), pageButtons.end(),
                          [&](const Zuvi::ButtonWidget* b) { return b->mId == k && b->mLabel != kEmptySlot; });
  if (row == pageButtons.end() || !app) return;
  // Done before HidePage, which clears pageButtons and so invalidates the iterator.
  app->Career().RemovePlayer((*row)->mLabel);
  if (IsSlotId(k)) slotNames[static_cast<size_t>(k)] = kEmptySlot;
  HidePage();
  ShowPlayersPage(kPlayersPage);
  // The first name left becomes current, whichever player was deleted; with none left it is the
  // empty-slot text.
  auto named = std::find_if(slotNames.begin(), slotNames.end(), [](const std::string& s) { return s != kEmptySlot; });
  currentPlayer = named != slotNames.end() ? *named : std::string(kEmptySlot);
}

// Ends the first-start prompt. Clearing askName keeps Update from opening it again and lets Draw
// show the menu column. When AddPlayer refuses the name the current player stays as it was, but
// the main page still opens.
void MainMenuScreen::AddNamedPlayer(const std::string& name) {
  askName = false;
  if (!app) return;
  CareerData& career = app->Career();
  career.RemovePlayer(kNewPlayer);
  if (career.AddPlayer(name)) {
    playerNames.push_back(name);
    currentPlayer = name;
    career.currentPlayerName = name;
  }
  ShowPage(kMainPage);
  career.noCurrentPlayer = false;
  // The name is kept at once: a player who quits before any other save
  // would otherwise be asked for it again on the next start.
  career.SavePlayers(kPlayersFile);
}

// The dialog takes id 1, the one Update looks for, so a second prompt is not opened while this one
// is up.
void MainMenuScreen::OpenNamePrompt() {
  if (!app) return;
  auto* dialog = new PlayerNameDialog(IMAGE_NEWPLAYERDIALOG, IMAGE_CONFIRM_BUTTON, "", "Please enter player name", app);
  CentreOnScreen(dialog, IMAGE_NEWPLAYERDIALOG);
  dialog->menu = this;
  app->AddDialogWithId(kDialogId, dialog);
}

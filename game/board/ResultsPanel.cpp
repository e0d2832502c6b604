/*
 * Gathers the texts, pictures and button labels of a sub-level's success and failure screens, then
 * paints the one that applies over a darkening backdrop. Loading goes in two passes through the
 * same tag reader: the list file yields the name of the level's end-screen file, and that file
 * fills the arrays indexed 0 for success and 1 for failure. The app, level and subLevel fields
 * steer this search, so they have to be set before LoadEndScreens. Drawing starts in state 0 with
 * the backdrop alone; once that is done the board's buttons are placed, and later draws paint
 * pictures, texts and buttons.
 */
#include "game/board/ResultsPanel.h"

#include <memory>

#include "framework/app/GameServices.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/XMLParser.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/LevelBoard.h"
#include "game/career/CareerData.h"
#include "game/common/GameHost.h"
#include "game/common/ItemAttributes.h"
#include "game/dialogs/SaveSlotDialog.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/resources/ResourceIds.h"

namespace {

constexpr int kBackdropAlpha = 125;
constexpr int kButtonY = 530;
constexpr int kButtonCentreX = 470;

// The order is the screen index used by texts, images and continueLabels, and it has to agree with
// the failed ? 1 : 0 choices made when drawing.
const char* const kScreenTags[2] = {"EndScreenSuccess", "EndScreenFailed"};

// The screen index (0 success, 1 failure) of an end-screen tag, or -1.
int ScreenIndex(const std::string& tag) {
  for (int i = 0; i < 2; ++i)
    if (tag == kScreenTags[i]) return i;
  return -1;
}

// Parses a data file (configuration container first, then the plain file)
// and hands every start tag to the callback; false when it cannot be read.
// A parse error ends the reading with a logged message.
template <typename OnStart>
bool ReadStartTags(GameHost* app, const std::string& fileName, OnStart onStart) {
  std::string text;
  if (fileName.empty() || !ReadGameDataFile(app, fileName, text)) {
    Zuvi::DebugLog("The end-screen file '" + fileName + "' cannot be read");
    return false;
  }
  Zuvi::XMLParser parser;
  parser.OpenText(text);
  Zuvi::XMLItem item;
  while (parser.ReadNext(item))
    if (item.type == Zuvi::XML_ITEM_START) onStart(item);
  // Damage does not make the result false: tags handed over before the error have already been
  // used by the callback, so a caller keeps what was read up to that point.
  if (!parser.GetErrorText().empty())
    Zuvi::DebugLog("The end-screen file '" + fileName + "' is damaged: " + parser.GetErrorText());
  return true;
}

// One button of the board: made when missing, and given its look and place.
void PlaceButton(std::unique_ptr<Zuvi::ButtonWidget>& button, int id, LevelBoard* board, GameHost* app,
                 const std::string& label, float x, float y) {
  // Remembered before the button is made, because only a new button may be added to the widget
  // manager; a later call just refreshes the look and place of the existing one.
  const bool made = !button;
  if (made) button = std::make_unique<Zuvi::ButtonWidget>(id, board);
  button->SetFont(FONT_DEFAULT);
  button->mLabel = label;
  button->SetColor(1, Zuvi::Color(255, 255, 255));
  button->mButtonImage = IMAGE_BUTTON_MMENU_NORMAL;
  button->mOverImage = IMAGE_BUTTON_MMENU_OVER;
  button->mDownImage = IMAGE_BUTTON_MMENU_OVER;
  // A picture that is not loaded gives a button of size 0 by 0 instead of a null access.
  const int w = IMAGE_BUTTON_MMENU_NORMAL ? IMAGE_BUTTON_MMENU_NORMAL->GetWidth() : 0;
  const int h = IMAGE_BUTTON_MMENU_NORMAL ? IMAGE_BUTTON_MMENU_NORMAL->GetHeight() : 0;
  button->Resize(static_cast<int>(x), static_cast<int>(y), w, h);
  if (made && app->widgetManager) app->widgetManager->AddWidget(button.get());
  // Placing never shows a button; Draw decides afterwards which of the two become visible.
  button->SetVisible(false);
}

}  // namespace

ResultsPanel::ResultsPanel() {
  backdrop.startAlpha = 0;
  backdrop.endAlpha = kBackdropAlpha;
  backdrop.duration = 1.0f;
  backdrop.fadesMusic = false;
  const int w = IMAGE_BUTTON_MMENU_NORMAL ? IMAGE_BUTTON_MMENU_NORMAL->GetWidth() : 0;
  // Centres the button on x 470: an image 200 wide gives 470 - 100 = 370, and no image gives 470
  // itself. LoadEndScreens replaces these places with those of the file.
  saveX = continueX = static_cast<float>(kButtonCentreX - w / 2);
  saveY = continueY = static_cast<float>(kButtonY);
}

ResultsPanel::~ResultsPanel() = default;

std::string ResultsPanel::FindLevelFile(const std::string& listFileName) const {
  // With a career mode other than 0 there is no lookup: the name passed in is taken as the
  // end-screen file itself.
  if (app && app->Career().mode != 0) return listFileName;
  std::string found;
  ReadStartTags(app, listFileName, [&](const Zuvi::XMLItem& item) {
    // A later Level with the same id overwrites an earlier one. Without a match the name stays
    // empty, which makes the following ReadStartTags log and return false.
    if (item.value == "Level" && item.sectionPath == "Levels" && IntAttribute(item, "id") == level)
      found = Attribute(item, "xml");
  });
  return found;
}

// The callback sees one start tag at a time, so subLevelId, screen and spacing carry the context
// from a parent tag to its children. Texts and pictures are appended, so a second call on the same
// panel would add to those of the first.
bool ResultsPanel::LoadEndScreens(const std::string& listFileName) {
  const std::string fileName = FindLevelFile(listFileName);
  int subLevelId = -1;  // of the SubLevel being read
  int screen = -1;      // of the end screen being read, in the panel's SubLevel
  int spacing = 0;
  const bool read = ReadStartTags(app, fileName, [&](const Zuvi::XMLItem& item) {
    const std::string& tag = item.value;
    const std::string& path = item.sectionPath;
    if (tag == "Level" && path == "Levels") {
      saveX = static_cast<float>(IntAttribute(item, "x_save"));
      saveY = static_cast<float>(IntAttribute(item, "y_save"));
      continueX = static_cast<float>(IntAttribute(item, "x_continue"));
      continueY = static_cast<float>(IntAttribute(item, "y_continue"));
    } else if (tag == "SubLevel" && path == "Levels/Level") {
      subLevelId = IntAttribute(item, "id");
      // Forgets the screen of the previous SubLevel, so that nothing is collected until a matching
      // end-screen tag opens.
      screen = -1;
    } else if (path == "Levels/Level/SubLevel") {
      // Decided anew for each direct child of a SubLevel. For panel subLevel 3, an EndScreenFailed
      // under id 3 gives 1, while one under id 4, or any other tag, gives -1 and its children are
      // skipped.
      screen = subLevelId == subLevel ? ScreenIndex(tag) : -1;
      // The spacing stands on the end-screen tag but is stored with each Text, since drawing
      // handles the texts one by one.
      if (screen >= 0) spacing = IntAttribute(item, "spacing");
    } else if (screen >= 0 && path == std::string("Levels/Level/SubLevel/") + kScreenTags[screen]) {
      if (tag == "Text") {
        texts[screen].push_back({Attribute(item, "text"), IntAttribute(item, "x"), IntAttribute(item, "y"),
                                 IntAttribute(item, "w"), IntAttribute(item, "h"), spacing});
      } else if (tag == "Image") {
        images[screen].push_back({IntAttribute(item, "x"), IntAttribute(item, "y"), IntAttribute(item, "w"),
                                  IntAttribute(item, "h"), ImageByName(Attribute(item, "img"))});
      } else if (tag == "Button") {
        continueLabels[screen] = Attribute(item, "text");
        // There is one save label for both screens, so the last Button read sets it, whichever
        // screen it belongs to; the continue label is kept per screen.
        saveLabel = Attribute(item, "text_save");
      }
    }
  });
  backdrop.endAlpha = kBackdropAlpha;
  return read;
}

void ResultsPanel::Draw(Zuvi::Graphics* g, LevelBoard* shownOn) {
  // A null argument keeps the board remembered from before.
  if (shownOn) board = shownOn;
  backdrop.Draw(g, nullptr);
  if (state == 0) {
    // The draw that finds the backdrop done still returns without content; pictures and texts
    // appear from the next draw on. The change of state makes ShowButtons run just once from here.
    if (backdrop.IsDone()) {
      ShowButtons();
      state = 1;
    }
    return;
  }

  const int side = failed ? 1 : 0;
  // Pictures come before the texts, so that the texts lie on top of them.
  for (const EndScreenImage& picture : images[side])
    if (picture.image) g->DrawImage(picture.image, picture.x, picture.y, picture.w, picture.h);

  Zuvi::Font* font = FONT_DIALOG16;
  if (font) {
    g->SetFont(font);
    g->SetColor(Zuvi::Color(0, 0, 0));
    // Asked first, so that a font still to measure itself does not reset
    // the spacings set below.
    const int oldSpacing = font->GetLineSpacingOffset();
    for (const EndScreenText& text : texts[side]) {
      const std::string shown = Shown(text);
      // The offset belongs to the shared font, not to this panel, which is why the old value is
      // put back after the loop.
      font->mLineSpacingOffset = text.spacing;
      const Zuvi::Rect rect(text.x, text.y, text.w, text.h);
      if (board)
        board->DrawWrappedText(g, rect, shown, -1, -1);
      else
        g->DrawWrappedText(rect, shown, -1, -1);
    }
    font->mLineSpacingOffset = oldSpacing;
  }

  if (continueButton) continueButton->SetVisible(true);
  // The board's money decides where there is any, and a total equal to the goal counts as reached:
  // 500 of 500 shows the save button. Otherwise the failed flag decides.
  const bool goalReached = board && board->money ? board->money->total >= board->money->goal : failed == 0;
  if (saveButton && goalReached) saveButton->SetVisible(true);
}

std::string ResultsPanel::Shown(const EndScreenText& text) const {
  std::string shown = text.text;
  // Without results the placeholders stay in the text as written. With them, each call below fills
  // the first occurrence of its own placeholder only, so a figure repeated within one text is
  // filled once.
  if (results) {
    shown = ReplacePlaceholder(shown, "[%CUSTOMERS_LOST_MONEY]", results->lostMoney);
    shown = ReplacePlaceholder(shown, "[%CAKES_SERVED]", results->cakesServed);
    shown = ReplacePlaceholder(shown, "[%CAKES_LOST]", results->cakesLost);
    shown = ReplacePlaceholder(shown, "[%CUSTOMER_TIP]", results->tips);
    shown = ReplacePlaceholder(shown, "[%TOTAL_LEVEL_MONEY]", results->levelMoney);
    shown = ReplacePlaceholder(shown, "[%TOTAL_MONEY]", results->totalMoney);
  }
  return shown;
}

std::vector<std::string> ResultsPanel::ShownTexts() const {
  std::vector<std::string> shown;
  for (const EndScreenText& text : texts[failed ? 1 : 0]) shown.push_back(Shown(text));
  return shown;
}

// Needs both app and board. The early return leaves the button pointers as they were, and Draw
// tests them for null before use.
void ResultsPanel::ShowButtons() {
  if (!app || !board) return;
  const int side = failed ? 1 : 0;
  // After a failure the save button stays hidden: continue stands alone in
  // the middle of the place the two share.
  const float x = failed ? (saveX + continueX) / 2.0f : continueX;
  PlaceButton(board->continueButton, 1, board, app, continueLabels[side], x, continueY);
  PlaceButton(board->saveButton, 2, board, app, saveLabel, saveX, saveY);
  // Plain pointers to buttons the board owns, usable only while the board keeps those objects.
  continueButton = board->continueButton.get();
  saveButton = board->saveButton.get();
}

void ResultsPanel::OpenSaveDialog() {
  if (!app) return;
  auto* dialog = new SaveSlotDialog("", "", app);
  dialog->Resize(136, 5, 528, 590);
  dialog->storing = true;
  dialog->LoadSlots("saved/playerslots.xml");
  app->AddDialogWithId(0, dialog);
}

std::string ReplacePlaceholder(const std::string& text, const std::string& placeholder, int value) {
  // Searching for an empty string succeeds at position 0 and would put the number in front of the
  // text, so an empty placeholder counts as not found. "Tips: [%CUSTOMER_TIP]" with 35 becomes
  // "Tips: 35".
  const size_t at = placeholder.empty() ? std::string::npos : text.find(placeholder);
  if (at == std::string::npos) return text;
  std::string replaced = text;
  replaced.replace(at, placeholder.size(), std::to_string(value));
  return replaced;
}

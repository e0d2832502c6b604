/*
 * Shows a HighScoreTable ten rows at a time, either the local list or an online view. The
 * constructor fetches the scores, LoadLayout makes the buttons and reads the texts, pictures and
 * list position, and OnAttached puts the buttons in the tree. A click changes the page or the
 * view; UpdateButtons then sets which buttons can be used, and ShowPage copies the page's rows
 * into shownEntries, which Draw formats with RowTexts. These steps share view, page and pageCount,
 * and pageCount has to be taken anew after each fetch.
 */
#include "game/screens/HighScoreScreen.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>

#include "framework/app/GameServices.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/Rect.h"
#include "framework/resources/XmlShape.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/common/GameHost.h"
#include "game/common/GameSounds.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/resources/ResourceIds.h"

namespace {

// Where the list's picture goes, and the column of buttons.
constexpr int kListPictureX = 313;
constexpr int kListPictureY = 72;
constexpr int kButtonsRight = 790;
constexpr int kButtonsTop = 160;
constexpr int kButtonGap = 5;
// Layout files are flat: anything nested deeper is damaged.
// The shape the layout file may have before TinyXML reads it.
const Zuvi::XmlShapeLimits kLayoutShape{16, 64, 1 << 16};

const Zuvi::Color kLabel(249, 239, 102);
const Zuvi::Color kLabelOver(255, 252, 255);
const Zuvi::Color kLabelDisabled(77, 72, 174);
const Zuvi::Color kRowColor(0, 0, 200);
const Zuvi::Color kReportedRowColor(200, 0, 0);

// The label attribute of each button, by id.
const char* const kLabelAttributes[HighScoreScreen::kButtonCount] = {
    "button_text_next", "button_text_prev", "button_text_local", "button_text_day",
    "button_text_week", "button_text_month", "button_text_all",  "button_text_back"};

void SetFontScale(Zuvi::Font* font, double scale) {
  if (auto* imageFont = dynamic_cast<Zuvi::ImageFont*>(font)) imageFont->SetScale(scale);
}

std::string Text(const TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? value : "";
}

// A missing attribute and one that does not start with a number both give 0.
int Number(const TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? std::atoi(value) : 0;
}

// The image a layout names by its resource id name; none for another kind
// of resource or an unknown name.
Zuvi::Image* NamedImage(const std::string& name) {
  const ResourceId id = GetResourceIdByName(name.c_str());
  // The range test has to come first, as id indexes gResourceTable; the kind test is what makes
  // the cast to Image valid.
  if (id >= RESOURCE_ID_MAX || gResourceTable[id].kind != ResourceKind::Image) return nullptr;
  return static_cast<Zuvi::Image*>(GetResourceById(id));
}

}  // namespace

HighScoreScreen::HighScoreScreen(GameHost* owner)
    : GameScreen(owner, Deletion::ByOwner), table(owner), screenButtons(kButtonCount, nullptr) {
  view = HighScoreTable::kAllTime;
  // The all-time view is tried first and its outcome kept in online: when it fails, UpdateButtons
  // disables the four online views.
  online = table.Fetch(view);
  if (!online) {
    view = HighScoreTable::kLocal;
    table.Fetch(view);
  }
  pageCount = table.PageCount();
  page = 0;
}

HighScoreScreen::~HighScoreScreen() {
  for (Zuvi::ButtonWidget*& button : screenButtons) {
    // Taken out of the tree before the delete, so that the manager keeps no pointer to a freed
    // button.
    if (button && button->mWidgetManager) button->mWidgetManager->RemoveWidget(button);
    delete button;
    button = nullptr;
  }
}

bool HighScoreScreen::LoadLayout(const std::string& fileName) {
  // Each button keeps a copy of the button font taken at full size; the
  // game's own scale is put back afterwards.
  SetFontScale(FONT_DEFAULT, 1.0);
  Zuvi::Image* face = IMAGE_BUTTON_HS_NORMAL;
  const int w = face ? face->GetWidth() : 0;
  const int h = face ? face->GetHeight() : 0;
  for (int id = 0; id < kButtonCount; ++id) {
    // Replaces the button of an earlier load without taking it out of the tree, so loading belongs
    // before attaching.
    delete screenButtons[id];
    auto* button = new Zuvi::ButtonWidget(id, this);
    button->SetFont(FONT_DEFAULT);
    button->mButtonImage = IMAGE_BUTTON_HS_NORMAL;
    button->mOverImage = IMAGE_BUTTON_HS_OVER;
    button->mDisabledImage = IMAGE_BUTTON_HS_DIS;
    button->SetColor(0, kLabel);
    button->SetColor(1, kLabelOver);
    button->SetColor(2, kLabelDisabled);
    button->mWantsHandCursor = true;
    // The right edges line up at x = 790 and the ids run downward: with a picture 40 high, id 2
    // stands at 160 + 2 * 45 = 250.
    button->Resize(kButtonsRight - w, kButtonsTop + id * (h + kButtonGap), w, h);
    screenButtons[id] = button;
  }

  std::string text, error;
  TiXmlDocument document;
  bool read = ReadGameDataFile(app, fileName, text);
  if (read && !Zuvi::ParseXmlWithin(text, document, kLayoutShape, error)) {
    Zuvi::DebugLog("High-score screen " + fileName, error);
    read = false;
  }
  const TiXmlElement* screens = read ? document.FirstChildElement("Screens") : nullptr;
  if (screens) {
    for (int id = 0; id < kButtonCount; ++id) screenButtons[id]->mLabel = Text(*screens, kLabelAttributes[id]);
    // UpdateButtons assigns these copies back to the two buttons on each call; without them the
    // labels would be blanked.
    prevLabel = screenButtons[kPrevious]->mLabel;
    nextLabel = screenButtons[kNext]->mLabel;
    listX = Number(*screens, "x");
    listY = Number(*screens, "y");
    listWidth = Number(*screens, "width");
    listHeight = Number(*screens, "height");
    rowSpacing = Number(*screens, "spacing");
    fadeIn.SetMusic(app, Text(*screens, "music"));
    fadeOut.owner = app;
    for (const TiXmlElement* screen = screens->FirstChildElement("Screen"); screen;
         screen = screen->NextSiblingElement("Screen")) {
      ScreenPage layout;
      for (const TiXmlElement* item = screen->FirstChildElement(); item; item = item->NextSiblingElement()) {
        if (item->ValueStr() == "Text")
          layout.texts.push_back({Zuvi::Utf8ToCp1252(Text(*item, "text")), Number(*item, "x"), Number(*item, "y"),
                                  Number(*item, "w"), Number(*item, "h")});
        else if (item->ValueStr() == "Image")
          layout.images.push_back({Number(*item, "x"), Number(*item, "y"), Number(*item, "w"), Number(*item, "h"),
                                   NamedImage(Text(*item, "img"))});
      }
      // The position in this list is the view's number, by which Draw picks the layout, so the
      // Screen elements must stand in the order local, daily, weekly, monthly, all-time.
      screenLayouts.push_back(std::move(layout));
    }
  } else if (!text.empty()) {
    Zuvi::DebugLog("The high-score layout '" + fileName + "' is damaged");
  }
  SetFontScale(FONT_DEFAULT, 0.95);
  UpdateButtons();
  return true;
}

void HighScoreScreen::OnAttached(Zuvi::WidgetManager* manager) {
  Widget::OnAttached(manager);
  for (Zuvi::ButtonWidget* button : screenButtons)
    if (button) manager->AddWidget(button);
  UpdateButtons();
  ShowPage();
}

void HighScoreScreen::OnDetached(Zuvi::WidgetManager* manager) {
  Widget::OnDetached(manager);
  // The buttons are only taken out here and live on until the destructor, so the screen can be
  // attached again. The manager test passes over a button that is not in this tree.
  for (Zuvi::ButtonWidget* button : screenButtons)
    if (button && button->mWidgetManager == manager) manager->RemoveWidget(button);
}

void HighScoreScreen::HandBack() { app->ReturnToMainMenu(); }

void HighScoreScreen::Update() {
  GameScreen::Update();
  sunAngle += timer.Step() * 0.5f;
}

void HighScoreScreen::UpdateButtons() {
  auto button = [this](int id) { return screenButtons[static_cast<size_t>(id)]; };
  // The slots are null until LoadLayout has filled them all, so one of them answers for the rest.
  if (!button(kBack)) return;
  if (!online)
    for (int id : {kAllTime, kDaily, kWeekly, kMonthly}) button(id)->SetDisabled(true);
  button(kNext)->SetVisible(true);
  button(kPrevious)->SetVisible(true);
  button(kNext)->mLabel = nextLabel;
  button(kPrevious)->mLabel = prevLabel;
  if (page == 0) button(kPrevious)->SetVisible(false);
  if (page == pageCount - 1) button(kNext)->SetVisible(false);
  // This also covers an empty table: with pageCount 0 the test above compares page 0 with -1 and
  // leaves the next button visible.
  if (pageCount < 2) {
    button(kNext)->SetVisible(false);
    button(kPrevious)->SetVisible(false);
  }
}

void HighScoreScreen::ShowPage() {
  // Slice counts ranks from 0 and leaves out the end: page 2 takes 20 to 29, which Draw numbers 21
  // to 30. Keeping the rows spares Draw a sorted slice for every frame.
  shownEntries = table.Slice(static_cast<size_t>(page) * kRowsPerPage, static_cast<size_t>(page) * kRowsPerPage + kRowsPerPage);
}

void HighScoreScreen::ButtonHoverEnter(int) { PlayHoverSound(); }

void HighScoreScreen::ButtonClicked(int id) {
  if (TakesClicks()) {
    if (id == kNext) {
      if (page < pageCount - 1) ++page;
    } else if (id == kPrevious) {
      if (page > 0) --page;
    } else if (id >= kLocal && id <= kAllTime) {
      // The difference is used directly as the view, so the ids of the view buttons must run in
      // the order of HighScoreTable::View.
      view = id - kLocal;
      table.Fetch(view);  // a failing online view shows the local table
      pageCount = table.PageCount();
      // The old page number may lie past the end of the new view's list, so the page is chosen
      // afresh, by the last reported score.
      page = table.PageOfLastReported();
    } else if (id == kBack) {
      Close();
    }
    if (id >= kNext && id <= kAllTime) UpdateButtons();
  }
  ShowPage();
}

// Builds a row in two parts that Draw sets at opposite edges. For rank 3, the name Ann and 1200
// points, score is " 1200" and line begins as "3. Ann ", then grows by dots until it fills the
// room that width leaves beside the score. Without a font nothing can be measured, and the line
// stays without dots.
void HighScoreScreen::RowTexts(int rank, const HighScoreEntry& entry, int width, Zuvi::Font* font, std::string& line,
                               std::string& score) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, " %d", static_cast<int>(entry.count));
  score = buffer;
  std::snprintf(buffer, sizeof buffer, "%d. ", rank);
  const std::string rankText = buffer;
  line = rankText + entry.name + " ";
  if (!font) return;
  const int room = width - font->StringWidth(score);
  if (font->StringWidth(line) > room) {
    // A name too long for its row is cut short with dots, so that it stays
    // clear of its score and inside the list.
    std::string name = entry.name;
    // Names are single-byte text, so each step drops one whole letter. The width is measured with
    // the dots already on, and the first length that fits is kept; when none fits, the loop ends
    // with an empty name.
    do name.pop_back();
    while (!name.empty() && font->StringWidth(rankText + name + "...") > room);
    line = rankText + name + "...";
    return;
  }
  // Each dot is narrower than the room left while the loop runs, so a name
  // that already fills the row gets none.
  while (font->StringWidth(line) < room) line += '.';
}

void HighScoreScreen::Draw(Zuvi::Graphics* g) {
  g->SetColor(Zuvi::Color::Black);
  g->FillRect(0, 0, mWidth, mHeight);

  const ScreenPage* layout =
      view >= 0 && static_cast<size_t>(view) < screenLayouts.size() ? &screenLayouts[static_cast<size_t>(view)] : nullptr;
  if (layout)
    for (const ScreenPage::Picture& picture : layout->images)
      if (picture.image) g->DrawImage(picture.image, picture.x, picture.y, picture.w, picture.h);
  // The suns, turning about (598, 213) as on the main menu.
  g->SetTintImages(true);
  g->SetColor(Zuvi::Color(255, 255, 255, 255));
  if (Zuvi::Image* sun = IMAGE_MMENU_SUN2)
    g->DrawImageRotated(sun, 598 - sun->GetWidth() / 2, 213 - sun->GetHeight() / 2, -sunAngle, sun->GetWidth() / 2,
                        sun->GetHeight() / 2);
  if (Zuvi::Image* sun = IMAGE_MMENU_SUN1)
    g->DrawImageRotated(sun, 598 - sun->GetWidth() / 2, 213 - sun->GetHeight() / 2, sunAngle, sun->GetWidth() / 2,
                        sun->GetHeight() / 2);
  g->SetTintImages(false);
  g->SetColor(Zuvi::Color::White);
  if (layout) {
    // Drawn once for each picture the layout holds, so a layout without pictures shows no list
    // picture either.
    if (Zuvi::Image* list = IMAGE_HS_LIST)
      for (size_t i = 0; i < layout->images.size(); ++i) g->DrawImage(list, kListPictureX, kListPictureY);
  }

  Zuvi::Font* font = FONT_DIALOG16;
  if (font) {
    g->SetFont(font);
    if (layout) {
      g->SetColor(kRowColor);
      for (const ScreenPage::Text& text : layout->texts)
        DrawWrappedText(g, Zuvi::Rect(text.x, text.y, text.w, text.h), text.text, -1, 0);
    }
    bool reportedShown = false;
    for (size_t i = 0; i < shownEntries.size(); ++i) {
      const HighScoreEntry& entry = shownEntries[i];
      // The same name and score may stand in the table more than once; only the first such row on
      // the page is marked. The date is not compared, as the entries of an online view carry none.
      const bool reported = !reportedShown && table.lastReported && entry.name == table.lastReported->name &&
                            entry.count == table.lastReported->count;
      reportedShown = reportedShown || reported;
      std::string line, score;
      RowTexts(page * kRowsPerPage + static_cast<int>(i) + 1, entry, listWidth, font, line, score);
      const int y = rowSpacing * static_cast<int>(i) + listY - 3;
      g->SetColor(reported ? kReportedRowColor : kRowColor);
      g->DrawString(line, listX, y);
      // Right-aligned to the list's edge. The width must come from the font given to RowTexts,
      // which left just this much room beside the name and dots.
      g->DrawString(score, listX + listWidth - font->StringWidth(score), y);
    }
  }
  g->SetColor(Zuvi::Color::White);
  // Drawn last, so that the fade covers the rows and pictures as well.
  DrawFades(g, &screenButtons);
}

/*
 * Tells a story by clicks, with one full-screen picture laid over the last. Load collects the page
 * images and creates three buttons, of which the one in shown enters the widget tree; OnAttached
 * puts it there and ShowButton swaps it. MouseDown and ButtonClicked both turn pages through
 * NextPage, which starts the cross-fade that Draw steps and paints. Load must come before
 * attaching, and again before a second attach, since OnDetached discards the buttons.
 */
#include "game/screens/ComicsScreen.h"

#include "framework/app/GameServices.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/common/GameHost.h"
#include "game/common/GameSounds.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/ScreenLayout.h"

namespace {

constexpr int kButtonX = 730;
constexpr int kButtonY = 550;
constexpr int kPageSets = 5;

const char* const kLabelAttributes[ComicsScreen::kButtonCount] = {"button_text_prev", "button_text_next",
                                                                  "button_text_back"};

using ScreenLayout::HideButton;
using ScreenLayout::RevealButton;

}  // namespace

ComicsScreen::ComicsScreen(GameHost* owner) : GameScreen(owner, Deletion::ByOwner) {}

ComicsScreen::~ComicsScreen() { DiscardButtons(); }

void ComicsScreen::DiscardButtons() {
  ScreenLayout::DiscardButtons(buttons);
  // shown points to one of the buttons just discarded, so it is cleared with them; OnAttached
  // would otherwise add a dead button.
  shown = nullptr;
}

bool ComicsScreen::Load(const std::string& fileName, int newLevel) {
  if (newLevel >= 0 && newLevel < kPageSets) level = newLevel;
  DiscardButtons();
  pages.clear();
  page = previousPage = 0;
  pageFade = 0.0f;

  TiXmlDocument document;
  const TiXmlElement* screens = ScreenLayout::Read(app, fileName, document, "Comics");
  Zuvi::Image* face = IMAGE_COMICS_BUTTON;
  for (int id = 0; id < kButtonCount; ++id) {
    auto* button = new Zuvi::ButtonWidget(id, this);
    button->SetFont(FONT_DEFAULT);
    button->mButtonImage = IMAGE_COMICS_BUTTON;
    button->mOverImage = IMAGE_COMICS_BUTTON_OVER;
    button->mDownImage = IMAGE_COMICS_BUTTON_OVER;
    button->mWantsHandCursor = true;
    if (screens) button->mLabel = Zuvi::Utf8ToCp1252(ScreenLayout::Text(*screens, kLabelAttributes[id]));
    button->Resize(kButtonX, kButtonY, face ? face->GetWidth() : 0, face ? face->GetHeight() : 0);
    buttons.push_back(button);
  }

  if (screens) {
    for (const TiXmlElement* item = screens->FirstChildElement(); item; item = item->NextSiblingElement()) {
      if (ScreenLayout::Number(*item, "idlevel") != level) continue;
      if (item->ValueStr() == "Screen") {
        if (Zuvi::Image* image = ScreenLayout::NamedImage(ScreenLayout::Text(*item, "img"))) pages.push_back(image);
      } else if (item->ValueStr() == "Music") {
        music = ScreenLayout::Text(*item, "music");
      }
    }
  }

  HideButton(buttons[kPrevious]);
  // With one page or none there is nothing to turn to, so the back button stands there from the
  // start.
  if (pages.size() >= 2) {
    HideButton(buttons[kBack]);
    shown = buttons[kNext];
  } else {
    HideButton(buttons[kNext]);
    shown = buttons[kBack];
  }
  return true;
}

void ComicsScreen::OnAttached(Zuvi::WidgetManager* manager) {
  Widget::OnAttached(manager);
  if (shown) manager->AddWidget(shown);
}

void ComicsScreen::OnDetached(Zuvi::WidgetManager* manager) {
  Widget::OnDetached(manager);
  DiscardButtons();
}

void ComicsScreen::ShowButton(Zuvi::ButtonWidget* button) {
  if (shown == button) return;
  // The swap in the tree happens only when the old button is in one. Before attaching, manager is
  // null and only shown changes; OnAttached adds that button later.
  Zuvi::WidgetManager* manager = shown ? shown->mWidgetManager : nullptr;
  if (manager) manager->RemoveWidget(shown);
  shown = button;
  if (manager) manager->AddWidget(shown);
}

void ComicsScreen::NextPage() {
  const int count = static_cast<int>(pages.size());
  if (page >= count - 1) return;
  previousPage = page;
  pageFade = 1.0f;
  ++page;
  // After detaching, the button list is empty and cannot be indexed by id; the page still turns.
  if (buttons.size() != kButtonCount) return;
  if (page < count - 1) {
    buttons[kNext]->SetDisabled(false);
  } else {
    HideButton(buttons[kNext]);
    RevealButton(buttons[kBack]);
    ShowButton(buttons[kBack]);
  }
}

void ComicsScreen::PreviousPage() {
  if (page <= 0) return;
  previousPage = page;
  pageFade = 1.0f;
  --page;
  if (buttons.size() == kButtonCount) buttons[kNext]->SetDisabled(false);
}

void ComicsScreen::ButtonClicked(int id) {
  PlaySoundEffect(SOUND_SELECT);
  if (id == kNext)
    NextPage();
  else if (id == kPrevious)
    PreviousPage();
  else if (id == kBack)
    Close();
}

void ComicsScreen::MouseDown(int, int, int) {
  PlaySoundEffect(SOUND_SELECT);
  // Without pages this reads 0 >= -1, so the first click closes the screen.
  if (page >= static_cast<int>(pages.size()) - 1) {
    Close();
    if (app) app->SetCursor(Zuvi::CURSOR_ARROW);
  } else {
    NextPage();
  }
}

void ComicsScreen::MouseUp(int, int, int) {
  if (app && app->GetCursor() == Zuvi::CURSOR_HAND_DOWN) app->SetCursor(Zuvi::CURSOR_HAND);
}

void ComicsScreen::MouseMove(int x, int y) {
  mouseX = x;
  mouseY = y;
}

void ComicsScreen::Update() {
  GameScreen::Update();
  // Once the screen is closing, the hand is no longer set on each update, so the arrow that
  // MouseDown sets on leaving stays.
  if (HasHandedBack() || leaving() || !app) return;
  if (app->GetCursor() != Zuvi::CURSOR_HAND_DOWN) app->SetCursor(Zuvi::CURSOR_HAND);
}

void ComicsScreen::HandBack() { app->ComicsFinished(); }

int ComicsScreen::PageAlpha() const {
  if (pageFade == 0.0f) return 255;
  // The scale is 254, so a running fade stays below the 255 of a finished one: pageFade 0.75 gives
  // 63, 0.5 gives 127.
  return static_cast<int>((1.0f - pageFade) * 254.0f);
}

void ComicsScreen::Draw(Zuvi::Graphics* g) {
  g->SetColor(Zuvi::Color::Black);
  g->FillRect(0, 0, mWidth, mHeight);

  const float dt = timer.Step();
  if (pageFade != 0.0f) {
    pageFade -= 2.0f * dt;
    // Stopped at exactly 0, because the tests here and in PageAlpha compare with 0.0f; a small
    // negative rest would keep the fade going.
    if (pageFade < 0.0f) pageFade = 0.0f;
  }
  const int count = static_cast<int>(pages.size());
  auto pageImage = [&](int index) { return index >= 0 && index < count ? pages[static_cast<size_t>(index)] : nullptr; };
  if (pageFade == 0.0f) {
    if (Zuvi::Image* image = pageImage(page)) g->DrawImage(image, 0, 0);
  } else {
    // The old page is drawn opaque and the new one over it with rising alpha, so the black
    // background does not darken the change.
    if (Zuvi::Image* image = pageImage(previousPage)) g->DrawImage(image, 0, 0);
    if (Zuvi::Image* image = pageImage(page)) {
      g->SetColor(Zuvi::Color(255, 255, 255, PageAlpha()));
      g->SetTintImages(true);
      g->DrawImage(image, 0, 0);
      g->SetColor(Zuvi::Color::White);
      g->SetTintImages(false);
    }
  }
  g->SetColor(Zuvi::Color::White);
  DrawFades(g, &buttons);
}

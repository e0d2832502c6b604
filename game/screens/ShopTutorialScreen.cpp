/*
 * Steps through a list of slides with one visible button, kept in the widget tree while the other
 * two wait outside it. LoadSlides has to come before the screen is attached: it builds the buttons
 * and picks shownButton, which OnAttached then adds. The button and a click on the screen both
 * lead to ShowNextSlide or Close, and HandBack then opens the shop. Leaving the tree deletes the
 * buttons, so the screen needs LoadSlides again before it can be shown a second time.
 */
#include "game/screens/ShopTutorialScreen.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/common/GameHost.h"
#include "game/common/GameSounds.h"
#include "game/resources/ResourceIds.h"

namespace {

constexpr int kButtonX = 730;
constexpr int kButtonY = 550;

using ScreenLayout::HideButton;

}  // namespace

ShopTutorialScreen::ShopTutorialScreen(GameHost* owner) : GameScreen(owner, Deletion::ByOwner) {}

ShopTutorialScreen::~ShopTutorialScreen() { DiscardButtons(); }

void ShopTutorialScreen::DiscardButtons() {
  ScreenLayout::DiscardButtons(buttons);
  // shownButton points into the list just discarded, so it is cleared with it.
  shownButton = nullptr;
}

bool ShopTutorialScreen::LoadSlides(const std::string& fileName) {
  DiscardButtons();
  slides.clear();
  slideIndex = 0;
  Zuvi::Image* face = IMAGE_COMICS_BUTTON;
  for (int id = 0; id < kButtonCount; ++id) {
    auto* button = new Zuvi::ButtonWidget(id, this);
    button->SetFont(FONT_DEFAULT);
    button->mButtonImage = IMAGE_COMICS_BUTTON;
    button->mOverImage = IMAGE_COMICS_BUTTON_OVER;
    button->mDownImage = IMAGE_COMICS_BUTTON_OVER;
    button->mWantsHandCursor = true;
    // Without the picture the button gets a size of 0 by 0.
    button->Resize(kButtonX, kButtonY, face ? face->GetWidth() : 0, face ? face->GetHeight() : 0);
    buttons.push_back(button);
  }
  // Id 0 is built only so that a button's index in the list equals its id; it stays hidden.
  HideButton(buttons[kUnused]);

  TiXmlDocument document;
  if (const TiXmlElement* screens = ScreenLayout::Read(app, fileName, document, "Shop tutorial"))
    for (const TiXmlElement* screen = screens->FirstChildElement("Screen"); screen;
         screen = screen->NextSiblingElement("Screen")) {
      TutorialSlide slide;
      for (const TiXmlElement* item = screen->FirstChildElement(); item; item = item->NextSiblingElement())
        slide.Add(*item);
      slides.push_back(std::move(slide));
    }

  // With no slide or just one there is nothing to go on to, so the finish button is up from the
  // start.
  if (slides.size() < 2) {
    HideButton(buttons[kNext]);
    shownButton = buttons[kFinish];
  } else {
    HideButton(buttons[kFinish]);
    shownButton = buttons[kNext];
  }
  return true;
}

void ShopTutorialScreen::OnAttached(Zuvi::WidgetManager* manager) {
  Widget::OnAttached(manager);
  if (shownButton) manager->AddWidget(shownButton);
}

void ShopTutorialScreen::OnDetached(Zuvi::WidgetManager* manager) {
  Widget::OnDetached(manager);
  DiscardButtons();
}

void ShopTutorialScreen::ShowNextSlide() {
  // For three slides last is 2: the first call moves 0 to 1 and keeps the next button, the second
  // moves 1 to 2 and swaps in the finish button.
  const int last = static_cast<int>(slides.size()) - 1;
  if (slideIndex < last) ++slideIndex;
  if (buttons.size() != kButtonCount) return;
  if (slideIndex == last) {
    HideButton(buttons[kNext]);
    buttons[kFinish]->SetDisabled(false);
    buttons[kFinish]->SetVisible(true);
    if (shownButton != buttons[kFinish]) {
      // The manager is taken from the old button before its removal, since it must also receive
      // the new one. It is null while the screen is unattached; then only shownButton changes and
      // OnAttached adds it later.
      Zuvi::WidgetManager* manager = shownButton ? shownButton->mWidgetManager : nullptr;
      if (manager) manager->RemoveWidget(shownButton);
      shownButton = buttons[kFinish];
      if (manager) manager->AddWidget(shownButton);
    }
  } else {
    buttons[kNext]->SetDisabled(false);
  }
}

void ShopTutorialScreen::ButtonClicked(int id) {
  PlaySoundEffect(SOUND_SELECT);
  if (id == kNext)
    ShowNextSlide();
  else if (id == kFinish)
    Close();
}

void ShopTutorialScreen::MouseDown(int, int, int) {
  PlaySoundEffect(SOUND_SELECT);
  // With no slides the right side is -1, so the first click closes the screen.
  if (slideIndex >= static_cast<int>(slides.size()) - 1) {
    Close();
    if (app) app->SetCursor(Zuvi::CURSOR_ARROW);
  } else {
    ShowNextSlide();
  }
}

void ShopTutorialScreen::Update() {
  GameScreen::Update();
  // Once closing has begun the cursor is left alone, or the hand would replace the arrow set by
  // MouseDown.
  if (HasHandedBack() || finished() || !app) return;
  if (app->GetCursor() != Zuvi::CURSOR_HAND_DOWN) app->SetCursor(Zuvi::CURSOR_HAND);
}

void ShopTutorialScreen::HandBack() { app->ShowShop(); }

void ShopTutorialScreen::Draw(Zuvi::Graphics* g) {
  timer.Step();
  g->SetColor(Zuvi::Color::White);
  g->FillRect(0, 0, mWidth, mHeight);
  if (Zuvi::Image* banner = IMAGE_BAKERGOAL) g->DrawImage(banner, 0, 0);
  // An empty slide list fails this test at index 0, leaving just the white ground and the banner.
  if (slideIndex >= 0 && static_cast<size_t>(slideIndex) < slides.size()) {
    const TutorialSlide& slide = slides[static_cast<size_t>(slideIndex)];
    slide.DrawImages(g);
    if (Zuvi::Font* font = FONT_DIALOG14) {
      g->SetFont(font);
      g->SetColor(Zuvi::Color::White);
      for (const TutorialSlide::Text& text : slide.texts)
        DrawWrappedText(g, Zuvi::Rect(text.x, text.y, text.w, text.h), text.text, -1, 0);
    }
  }
  g->SetColor(Zuvi::Color::White);
  DrawFades(g, &buttons);
}

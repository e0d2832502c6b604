/*
 * Closes a career on the page that won selects: 0 is the lost page with its storm, 1 the won page.
 * Load reads the pages and animations and takes the button's picture and place from won, so won
 * has to be set before it. Update passes the timer's step to Advance, which moves the storm's
 * state, and Draw turns that state into layers. A click or the button calls Close, and the base
 * class leads from there to HandBack.
 */
#include "game/screens/GameOverScreen.h"

#include "framework/app/GameServices.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Rect.h"
#include "framework/resources/XMLParser.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/common/GameHost.h"
#include "game/common/GameSounds.h"
#include "game/common/ItemAttributes.h"
#include "game/resources/ResourceIds.h"

namespace {

// Where the button stands on each page, and where the glow turns.
constexpr int kLostButtonX = 730, kLostButtonY = 550;
constexpr int kWonButtonX = 560, kWonButtonY = 530;
constexpr int kGlowX = 598, kGlowY = 189, kGlowPivotDrop = 24;
constexpr int kPosyX = 512, kPosyY = 113;

// An ImageAnimation element as its own XML text, read by the pull parser as
// the kitchens' are.  None when its frame count is below one: its image
// would be cut into no rows.
std::unique_ptr<ImageAnimation> ReadAnimation(const TiXmlElement& element, std::string& problem) {
  // ImageAnimation is created from an item of the pull parser, so the element TinyXML has already
  // parsed is printed back to text and read a second time.
  TiXmlPrinter printer;
  element.Accept(&printer);
  const std::string text = printer.CStr();
  Zuvi::XMLParser parser;
  Zuvi::XMLItem item;
  if (!parser.OpenBuffer(text.data(), static_cast<int>(text.size()), "ImageAnimation") || !parser.ReadNext(item) ||
      item.type != Zuvi::XML_ITEM_START) {
    problem = "an ImageAnimation that cannot be read";
    return nullptr;
  }
  if (IntAttribute(item, "count") < 1) {
    problem = "an ImageAnimation of " + Attribute(item, "img") + " with a count below 1";
    return nullptr;
  }
  return ImageAnimation::Create(item);
}

}  // namespace

GameOverScreen::GameOverScreen(GameHost* owner) : GameScreen(owner, Deletion::ByOwner) {}

GameOverScreen::~GameOverScreen() { DiscardButtons(); }

void GameOverScreen::DiscardButtons() {
  ScreenLayout::DiscardButtons(buttons);
}

bool GameOverScreen::Load(const std::string& fileName) {
  DiscardButtons();
  pages.clear();
  animations.clear();

  TiXmlDocument document;
  const TiXmlElement* screens = ScreenLayout::Read(app, fileName, document, "Game over");
  if (screens) {
    fadeIn.SetMusic(app, ScreenLayout::Text(*screens, "music"));
    fadeOut.owner = app;
    for (const TiXmlElement* screen = screens->FirstChildElement("Screen"); screen;
         screen = screen->NextSiblingElement("Screen")) {
      GameOverPage page;
      for (const TiXmlElement* item = screen->FirstChildElement(); item; item = item->NextSiblingElement()) {
        // An element the page takes needs nothing more. Animations go into one list for the whole
        // screen, whichever page they stand under, and Draw shows them only on the lost page.
        if (page.Add(*item) || item->ValueStr() != "ImageAnimation") continue;
        std::string problem;
        if (std::unique_ptr<ImageAnimation> animation = ReadAnimation(*item, problem))
          animations.push_back(std::move(animation));
        else
          Zuvi::DebugLog("Game over " + fileName + ": " + problem + " is left out");
      }
      pages.push_back(std::move(page));
    }
  }

  const bool end = won == 1;
  auto* button = new Zuvi::ButtonWidget(0, this);
  button->SetFont(FONT_DEFAULT);
  if (screens) button->mLabel = Zuvi::Utf8ToCp1252(ScreenLayout::Text(*screens, "button_text_back"));
  button->mButtonImage = end ? IMAGE_COMICS_BUTTON_END : IMAGE_COMICS_BUTTON;
  button->mDownImage = button->mButtonImage;
  button->mOverImage = end ? IMAGE_COMICS_BUTTON_END_OVER : IMAGE_COMICS_BUTTON_OVER;
  button->mWantsHandCursor = true;
  Zuvi::Image* face = button->mButtonImage;
  button->Resize(end ? kWonButtonX : kLostButtonX, end ? kWonButtonY : kLostButtonY, face ? face->GetWidth() : 0,
                 face ? face->GetHeight() : 0);
  buttons.push_back(button);
  return true;
}

void GameOverScreen::OnAttached(Zuvi::WidgetManager* manager) {
  Widget::OnAttached(manager);
  for (Zuvi::ButtonWidget* button : buttons) manager->AddWidget(button);
}

void GameOverScreen::OnDetached(Zuvi::WidgetManager* manager) {
  Widget::OnDetached(manager);
  DiscardButtons();
}

const GameOverPage* GameOverScreen::ShownPage() const {
  // The sign is tested first, since a negative won would become a huge index when cast.
  return won >= 0 && static_cast<size_t>(won) < pages.size() ? &pages[static_cast<size_t>(won)] : nullptr;
}

void GameOverScreen::Update() {
  GameScreen::Update();
  // The base update may just have handed back; without this return the storm could still clap its
  // thunder over the next screen.
  if (HasHandedBack()) return;
  Advance(timer.Step());
}

void GameOverScreen::Advance(float dt) {
  flashAngle += dt * 0.5f;
  for (const std::unique_ptr<ImageAnimation>& animation : animations) animation->Advance(dt);

  flashElapsed += dt;
  if (flashRemaining > 0.0f) {
    const float d = flashDuration, r = flashRemaining;
    // flashRemaining counts down from d, so a flash begins in this branch. With d = 0.3 the alpha
    // climbs from 0 at r = 0.3 to 255 at r = 0.24, fast at first and slower near the peak.
    if (r >= 0.8f * d) {
      const float rise = r - 0.8f * d;
      flashAlpha = static_cast<int>((1.0f - rise * rise / (d * d * 0.04f)) * 255.0f);
    } else {
      // Falls with the square of the time left. Just below 0.8 d the value is about 652, and it
      // reaches 255 only at 0.5 d; the clamp in Draw therefore holds the flash at full from 0.24 s
      // to 0.15 s left. At r = 0.075 it is 63.
      flashAlpha = static_cast<int>(r * r * 255.0f / (d * d * 0.25f));
    }
    flashRemaining -= dt;
    if (flashRemaining < 0.0f) flashRemaining = 0.0f;
  }
  // The period runs from the start of one flash to the start of the next, and the first flash
  // waits for a full period too. The count also runs on the won page, where neither light nor
  // thunder comes of it.
  if (flashElapsed > flashPeriod) {
    flashElapsed = 0.0f;
    flashRemaining = flashDuration;
    if (won == 0) PlaySoundEffect(SOUND_THUNDER);
  }
}

void GameOverScreen::Draw(Zuvi::Graphics* g) {
  g->SetColor(Zuvi::Color::Black);
  g->FillRect(0, 0, mWidth, mHeight);
  const GameOverPage* page = ShownPage();
  g->SetColor(Zuvi::Color::White);
  if (page) page->DrawImages(g);

  if (won == 0) {
    if (flashAlpha > 255) flashAlpha = 255;
    const Zuvi::Color lit(255, 255, 255, flashAlpha);
    g->SetTintImages(true);
    g->SetColor(lit);
    // The order of drawing sets the depth: the page's images, this picture at the flash's
    // strength, the animations, the glow at the same strength, and the posy picture in front.
    if (Zuvi::Image* dark = IMAGE_GAMEOVER_DARK) g->DrawImage(dark, 0, 0);
    g->SetColor(Zuvi::Color::White);
    g->SetTintImages(false);
    for (const std::unique_ptr<ImageAnimation>& animation : animations) animation->Draw(g);
    if (Zuvi::Image* glow = IMAGE_GAMEOVER_FLASH) {
      const int w = glow->GetWidth(), h = glow->GetHeight();
      g->SetTintImages(true);
      g->SetColor(lit);
      // The picture is centred on (598, 189) but turns about a point 24 pixels below its centre:
      // one of 200 by 100 is placed at (498, 139) with its pivot at (100, 74) inside it.
      g->DrawImageRotated(glow, kGlowX - w / 2, kGlowY - h / 2, -flashAngle, w / 2, h / 2 + kGlowPivotDrop);
      g->SetColor(Zuvi::Color::White);
      g->SetTintImages(false);
    }
    if (Zuvi::Image* posy = IMAGE_GAMEOVER_POSY) g->DrawImage(posy, kPosyX, kPosyY);
  }

  if (page && FONT_DEFAULT) {
    g->SetFont(FONT_DEFAULT);
    g->SetColor(Zuvi::Color::Black);
    for (const GameOverPage::Text& text : page->texts)
      DrawWrappedText(g, Zuvi::Rect(text.x, text.y, text.w, text.h), text.text, -1, 0);
  }
  g->SetColor(Zuvi::Color::White);
  DrawFades(g, &buttons);
}

void GameOverScreen::MouseDown(int, int, int) {
  PlaySoundEffect(SOUND_SELECT);
  // A press during the opening fade, or after closing has begun, makes its sound and does nothing
  // else.
  if (leaving() || !fadeIn.IsDone()) return;
  Close();
  if (app) app->SetCursor(Zuvi::CURSOR_HAND);
}

void GameOverScreen::ButtonClicked(int id) {
  PlaySoundEffect(SOUND_SELECT);
  if (!leaving() && fadeIn.IsDone() && id == 0) Close();
}

void GameOverScreen::MouseMove(int, int) {
  // The list is empty once the screen is detached, so that is tested before buttons[0].
  const bool overButton = !buttons.empty() && buttons[0]->mIsOver;
  if (!overButton && app) app->SetCursor(Zuvi::CURSOR_HAND);
}

void GameOverScreen::MouseUp(int, int, int) {
  if (app && app->GetCursor() == Zuvi::CURSOR_HAND_DOWN) app->SetCursor(Zuvi::CURSOR_HAND);
}

void GameOverScreen::HandBack() { app->ShowHighScoresAfterGame(); }

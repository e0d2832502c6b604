// The tutorial board's script, its update order, its mouse and its drawing.
#include "game/board/TutorialBoard.h"

#include <algorithm>
#include <cmath>

#include "framework/app/GameServices.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Rect.h"
#include "framework/resources/XMLParser.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/common/GameHost.h"
#include "game/common/ItemAttributes.h"
#include "game/common/LevelUtils.h"
#include "game/customers/CustomerCatalogue.h"
#include "game/kitchen/Avatar.h"
#include "game/resources/ResourceIds.h"

// The avatar and kitchen callbacks are static functions that receive no board, so they find theirs
// through this pointer.
TutorialBoard* TutorialBoard::current = nullptr;

namespace {

// What the customers are updated with while the game shell has given the
// board no catalogue.
const CakeCatalogue& NoCakes() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const CakeCatalogue empty;
  return empty;
}

// Zero, negative codes and the middle button's code are refused; every other positive code counts
// as left.
bool IsLeftButton(int clickCode) { return clickCode > 0 && clickCode != Zuvi::CLICK_CODE_MIDDLE; }

struct TypeWord {
  const char* word;
  TutorialEventType type;
};
// Links the words of the script files to the event types. A new type needs a row here, or
// ReadEvent turns it into a Timer, and a case in RunEvent.
constexpr TypeWord kTypeWords[] = {
    {"AddCustomer", TutorialEventType::AddCustomer},
    {"Timer", TutorialEventType::Timer},
    {"DrawRectText", TutorialEventType::DrawRectText},
    {"DrawArrow", TutorialEventType::DrawArrow},
    {"WaitForClick", TutorialEventType::WaitForClick},
    {"RemoveRectText", TutorialEventType::RemoveRectText},
    {"RemoveArrow", TutorialEventType::RemoveArrow},
    {"WaitForCustomerClick", TutorialEventType::WaitForCustomerClick},
};

// Parses a data file of the host (or the plain file without one) with the
// pull parser; false, logged, when it cannot be read.
bool OpenDataFile(GameHost* app, const std::string& fileName, std::string& text, Zuvi::XMLParser& parser) {
  // The text is the caller's. Both callers declare it before the parser, so it outlives the parser
  // that was opened on it.
  if (fileName.empty() || !ReadGameDataFile(app, fileName, text)) {
    Zuvi::DebugLog("Tutorial", (fileName.empty() ? std::string("no script file") : fileName) + " cannot be read");
    return false;
  }
  return parser.OpenBuffer(text.data(), static_cast<int>(text.size()), fileName);
}

}  // namespace

TutorialBoard::TutorialBoard(GameHost* application) : PlayBoard(application, &TutorialBoard::OnAvatarArrived) {
  current = this;
  // Marks the script as not yet started. Update clears it when the opening fade is done and then
  // lets the first event run.
  pauseOpen = true;
  hintImage = IMAGE_RECTANGLE;
  arrowImage = IMAGE_ARROW;
}

TutorialBoard::~TutorialBoard() {
  // A newer board may already have taken the pointer over, and it must not lose it when the older
  // one goes.
  if (current == this) current = nullptr;
  // The parent holds a plain pointer to the button, so the button has to leave it before the
  // object is destroyed.
  if (pauseButton && pauseButton->mParent) pauseButton->mParent->RemoveWidget(pauseButton.get());
  pauseButton.reset();
  hints.clear();
}

// --- the script -----------------------------------------------------------------------------

std::string TutorialBoard::FindScript(GameHost* app, const std::string& listFile, int index) {
  std::string text;
  Zuvi::XMLParser parser;
  if (!OpenDataFile(app, listFile, text, parser)) return "";
  std::string found;
  Zuvi::XMLItem item;
  while (parser.ReadNext(item)) {
    if (item.type == Zuvi::XML_ITEM_START && item.value == "Level" && item.sectionPath == "Levels" &&
        IntAttribute(item, "id") == index)
      found = Attribute(item, "seq");
  }
  // A parse error here is only logged, and a name found before it is still returned; LoadScript is
  // stricter with the script itself.
  if (!parser.GetErrorText().empty()) Zuvi::DebugLog("Tutorial " + listFile, parser.GetErrorText());
  return found;
}

TutorialEvent TutorialBoard::ReadEvent(const Zuvi::XMLItem& item) {
  TutorialEvent event;
  const std::string word = Attribute(item, "type");
  // Returns before the other attributes are looked at, so an element with float="3" but no type
  // waits 0 seconds, not 3.
  if (word.empty()) return event;  // a bare Timer
  bool known = false;
  for (const TypeWord& t : kTypeWords)
    if (word == t.word) {
      event.type = t.type;
      known = true;
    }
  if (!known) Zuvi::DebugLog("Tutorial", "unknown event type \"" + word + "\" read as a Timer");
  if (HasAttribute(item, "x")) event.x = IntAttribute(item, "x");
  if (HasAttribute(item, "y")) event.y = IntAttribute(item, "y");
  if (HasAttribute(item, "w")) event.w = IntAttribute(item, "w");
  if (HasAttribute(item, "h")) event.h = IntAttribute(item, "h");
  if (HasAttribute(item, "id")) event.id = IntAttribute(item, "id");
  if (HasAttribute(item, "float")) event.value = FloatAttribute(item, "float");
  if (HasAttribute(item, "text")) event.text = Attribute(item, "text");
  return event;
}

bool TutorialBoard::LoadScript(const std::string& listFile, int index) {
  // Emptied first, so that every failing return below leaves no script behind.
  script.clear();
  const std::string fileName = FindScript(app, listFile, index);
  std::string text;
  Zuvi::XMLParser parser;
  if (!OpenDataFile(app, fileName, text, parser)) return false;
  // Collected apart and moved into script only after all checks have passed. The music name is
  // different: it is set as soon as the Sequence tag is met, even if the load fails later.
  std::vector<TutorialEvent> events;
  bool sequence = false;
  Zuvi::XMLItem item;
  while (parser.ReadNext(item)) {
    if (item.type != Zuvi::XML_ITEM_START) continue;
    // An empty section path means the outermost element, so a Sequence nested in something else
    // does not count.
    if (item.value == "Sequence" && item.sectionPath.empty()) {
      sequence = true;
      music = Attribute(item, "music");
    } else if (item.value == "Event" && item.sectionPath == "Sequence") {
      events.push_back(ReadEvent(item));
    }
  }
  // A damaged script is refused whole, because a tutorial cut off halfway could wait for something
  // that never comes.
  if (!parser.GetErrorText().empty()) {
    Zuvi::DebugLog("Tutorial " + fileName, parser.GetErrorText() + " (line " + std::to_string(parser.lineNumber) + ")");
    return false;
  }
  if (!sequence) {
    Zuvi::DebugLog("Tutorial " + fileName, "no Sequence");
    return false;
  }
  // Only a payment ends a tutorial, and only a customer pays.
  const bool addsCustomer = std::any_of(events.begin(), events.end(), [](const TutorialEvent& e) {
    return e.type == TutorialEventType::AddCustomer;
  });
  if (!addsCustomer) {
    Zuvi::DebugLog("Tutorial " + fileName, "adds no customer, so it could never end");
    return false;
  }
  // Stored backwards, since Update takes events from the end: A, B, C is kept as C, B, A, and
  // pop_back removes A first without moving the rest.
  script.assign(events.rbegin(), events.rend());
  return true;
}

// Carries out one step. Timer and the two waiting events clear advance, which holds the script
// until the timer or a fitting click sets it again; the others leave it set, so the next event
// follows in the next Update.
void TutorialBoard::RunEvent(const TutorialEvent& event) {
  switch (event.type) {
    case TutorialEventType::AddCustomer: {
      std::unique_ptr<Customer> c =
          customers.catalogue ? customers.catalogue->CreateByGuid(event.id) : std::make_unique<Customer>();
      // The order has to be set before the customer is handed over, as c is empty after the move.
      c->SetForcedOrder(event.text);
      customers.AdmitScripted(std::move(c));
      break;
    }
    case TutorialEventType::Timer:
      waitTime = event.value;
      timerRunning = true;
      advance = false;
      break;
    case TutorialEventType::DrawRectText:
    case TutorialEventType::DrawArrow: {
      auto hint = std::make_unique<TutorialHint>();
      const bool arrow = event.type == TutorialEventType::DrawArrow;
      hint->kind = arrow ? TutorialHint::Arrow : TutorialHint::Text;
      hint->image = arrow ? arrowImage : hintImage;
      hint->x = event.x;
      hint->y = event.y;
      hint->w = event.w;
      hint->h = event.h;
      // The event's value is an angle for an arrow, while a text hint takes the event's text; the
      // other field keeps its default.
      if (arrow) hint->angle = event.value;
      else hint->text = event.text;
      hint->id = event.id;
      hints.push_back(std::move(hint));
      break;
    }
    case TutorialEventType::WaitForClick:
      waitX = event.x;
      waitY = event.y;
      waitW = event.w;
      waitH = event.h;
      advance = false;
      break;
    case TutorialEventType::RemoveRectText:
    case TutorialEventType::RemoveArrow: {
      const int kind = event.type == TutorialEventType::RemoveArrow ? TutorialHint::Arrow : TutorialHint::Text;
      // Kind and id must both match, so a text and an arrow may share an id. Only the first match
      // is changed.
      for (auto& hint : hints)
        if (hint->kind == kind && hint->id == event.id) {
          // The hint stays in the list and StepHints counts it down from the fade it has reached:
          // one removed at 0.2 of 0.5 seconds is gone after about 0.2 seconds.
          hint->state = TutorialHint::FadingOut;
          break;
        }
      break;
    }
    case TutorialEventType::WaitForCustomerClick:
      waitCustomer = event.id;
      advance = false;
      break;
  }
}

// --- the update -----------------------------------------------------------------------------

void TutorialBoard::StepHints() {
  for (auto& hint : hints) {
    if (hint->state == TutorialHint::FadingIn) {
      hint->shown += timeStep;
      if (hint->shown > hint->fadeTime) {
        hint->shown = hint->fadeTime;
        hint->state = TutorialHint::Shown;
      }
    } else if (hint->state == TutorialHint::FadingOut) {
      hint->shown -= timeStep;
      if (hint->shown < 0.0f) {
        hint->shown = 0.0f;
        hint->state = TutorialHint::Gone;
      }
    }
  }
  // At most one finished hint is erased per call; if several end together, the others follow in
  // later updates.
  auto gone = std::find_if(hints.begin(), hints.end(), [](const auto& h) { return h->state == TutorialHint::Gone; });
  if (gone != hints.end()) hints.erase(gone);
}

// Makes at most one step of 25 per frame, and the timer restarts at 0 without carrying the rest
// over. From 255 ten steps lead down to 5, the eleventh gives -20, which is held at 0 and turns
// the direction; the way up ends likewise at 255.
void TutorialBoard::StepBlink() {
  blinkTimer += timeStep;
  if (blinkTimer <= blinkPeriod) return;
  blinkTimer = 0.0f;
  blinkAlpha += blinkRising ? 25 : -25;
  if (blinkAlpha > 255) {
    blinkAlpha = 255;
    blinkRising = false;
  } else if (blinkAlpha < 0) {
    blinkAlpha = 0;
    blinkRising = true;
  }
}

void TutorialBoard::Update() {
  Widget::Update();
  Invalidate();
  // Without the focus the tutorial stands still.
  if (app && !app->hasFocus) return;

  StepHeldButtonWalk();
  avatar->FollowPath();
  // The time step taken here drives the hints, timer, avatar, customers, popups, kitchen and
  // blinking below, so it has to be refreshed before them.
  timeStep = levelClock.Step();
  StepHints();
  if (fadeIn.IsDone()) {
    // The tutorial has no closing time: its clock stays at 0.
    levelClock.elapsed = 0.0f;
    // Runs once: the flag is cleared at once, and setting advance lets the first script event run
    // later in this same update.
    if (pauseOpen) {
      pauseOpen = false;
      advance = true;
      kitchen.EnableAll();
    }
  }
  // A timer goes on once it has run down to 0 or below, so that one of 0
  // or less (or one landing exactly on 0) cannot hold the script forever.
  if (timerRunning) {
    waitTime -= timeStep;
    if (waitTime <= 0.0f) {
      waitTime = 0.0f;
      timerRunning = false;
      advance = true;
    }
  }
  avatar->Update(timeStep);
  // Walk-outs cost nothing here.
  customers.Update(timeStep, catalogue ? *catalogue : NoCakes(), nullptr);
  money->StepPopups(timeStep);
  kitchen.Update(timeStep, cakesInPlay);
  StepBlink();
  StepClickQueue(false);

  if (paid && fadeOut.IsDone() && !handedBack) {
    // Set before the call, so that the hand-back cannot be made a second time. The return
    // afterwards keeps the rest of the update from running on a board that has left the widget
    // tree.
    handedBack = true;
    if (app) app->OnTutorialDone();  // removes this board from the widget tree
    return;
  }

  // One event per update at most. It comes after the timer, so a timer that ends in this frame
  // releases the next event without another frame's delay.
  if (advance && !script.empty()) {
    // Copied, because pop_back destroys the element that RunEvent still needs.
    const TutorialEvent event = script.back();
    script.pop_back();
    RunEvent(event);
  }
  // Repeats the last mouse position, so that hover and cursor follow customers and kitchen
  // elements that change beneath a resting mouse.
  MouseMove(mouseX, mouseY);
}

// --- the mouse ------------------------------------------------------------------------------

bool TutorialBoard::InWaitRect(int x, int y) const {
  return PointInRect(waitX, waitY, waitW, waitH, static_cast<float>(x), static_cast<float>(y));
}

// No flag tells whether a rectangle is awaited; instead a 1 by 1 one is put just beyond the top
// left corner.
void TutorialBoard::ClearWaitRect() {
  waitX = -1;
  waitY = -1;
  waitW = 1;
  waitH = 1;
}

void TutorialBoard::MouseDown(int x, int y, int clickCode) {
  if (IsLeftButton(clickCode)) {
    mouseX = x;
    mouseY = y;
    // Only a click the script waits for counts; the button held after it
    // keeps walking her (a click elsewhere moves nobody, held or not).
    bool taken = false;
    // The rectangle is tried first, and the customer only when it is missed. Either wait is
    // cleared as it is met, so one click releases one wait.
    if (InWaitRect(x, y)) {
      ClearWaitRect();
      taken = true;
    } else {
      const Customer* c = customers.HoverAt(static_cast<float>(x), static_cast<float>(y));
      // The id compared is the customer type, so any customer of that type will do; -1 means that
      // none is awaited.
      if (waitCustomer != -1 && c && c->id == waitCustomer) {
        waitCustomer = -1;
        taken = true;
      }
    }
    if (taken) {
      // Only lets the script go on; the next event itself runs in the next Update. The click is
      // also passed on, so that it has its usual effect in the kitchen.
      advance = true;
      leftHeld = true;
      TakeClick(x, y, false);
    }
  }
  Widget::MouseDown(x, y, clickCode);
}

void TutorialBoard::MouseUp(int x, int y, int clickCode) {
  Widget::MouseUp(x, y, clickCode);
  if (IsLeftButton(clickCode)) leftHeld = false;
  if (!leftHeld) MouseMove(x, y);
}

void TutorialBoard::MouseMove(int x, int y) {
  mouseX = x;
  mouseY = y;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  bool hovered = false;
  if (InWaitRect(x, y)) {
    // Kitchen elements react to the mouse only inside the awaited rectangle, so the player sees a
    // hand only where a kitchen click would count.
    hovered = kitchen.ElementAt(fx, fy) != nullptr;
    kitchen.HoverAt(fx, fy);
  } else {
    // A point off the board takes the hover away from an element left behind.
    kitchen.HoverAt(-1.0f, -1.0f);
  }
  // The customers' hover test takes in their order bubbles.
  if (customers.HoverAt(fx, fy)) hovered = true;
  if (app) app->SetCursor(hovered ? Zuvi::CURSOR_HAND : Zuvi::CURSOR_ARROW);
}

void TutorialBoard::ButtonClicked(int) {}

// --- widget and drawing ---------------------------------------------------------------------

void TutorialBoard::OnAttached(Zuvi::WidgetManager* manager) {
  Widget::OnAttached(manager);
  // Made on the first attachment only; a board attached again reuses the same button.
  if (!pauseButton) {
    pauseButton = std::make_unique<Zuvi::ButtonWidget>(0, this);
    pauseButton->SetFont(FONT_DEFAULT);
    pauseButton->mLabel = "PAUSE";
    // The picture's size is read while it is loaded; a freed group's
    // picture reads as none and the button is made without one.
    Zuvi::Image* normal = IMAGE_BUTTON_HS_NORMAL;
    pauseButton->mButtonImage = normal;
    pauseButton->mOverImage = IMAGE_BUTTON_HS_OVER;
    pauseButton->mDownImage = IMAGE_BUTTON_HS_OVER;
    pauseButton->Resize(720, 570, normal ? normal->GetWidth() : 0, normal ? normal->GetHeight() : 0);
    pauseButton->SetVisible(false);
  }
  if (manager) manager->AddWidget(pauseButton.get());
  // The fades are given this list when drawn. OnDetached empties it, so attaching again does not
  // enter the button twice.
  fadeWidgets.push_back(pauseButton.get());
}

void TutorialBoard::OnDetached(Zuvi::WidgetManager* manager) {
  Widget::OnDetached(manager);
  // Only takes the button out of the manager; the object stays with the board for a later
  // attachment or the destructor.
  if (pauseButton && manager && manager->HasChild(pauseButton.get())) manager->RemoveWidget(pauseButton.get());
  fadeWidgets.clear();
}

void TutorialBoard::DrawAvatarLayer(int layer, Zuvi::Graphics* g) {
  if (TutorialBoard* board = current) board->DrawHeroineInLayer(layer, g);
}

void TutorialBoard::Draw(Zuvi::Graphics* g) {
  // Paints from back to front: playfield, money popups, hints, then the fades and the dialog
  // shade, which have to cover everything before them.
  DrawPlayfield(g, &TutorialBoard::DrawAvatarLayer);
  // The board has no HUD to leave a font behind: the popups get their own.
  g->SetFont(FONT_DEFAULT);
  money->Draw(g);
  for (const auto& hint : hints) {
    if (hint->kind == TutorialHint::Arrow) {
      // An arrow pulses with blinkAlpha instead of its own fade. The colour is set here and
      // useFade is false, so the hint does not replace it.
      g->SetTintImages(true);
      g->SetColor(Zuvi::Color(255, 255, 255, blinkAlpha));
      hint->Draw(g, this, false);
      g->SetTintImages(false);
      g->SetColor(Zuvi::Color::White);
    } else {
      hint->Draw(g, this, true);
    }
  }
  if (!fadeIn.IsDone()) fadeIn.Draw(g, &fadeWidgets);
  if (paid) fadeOut.Draw(g, &fadeWidgets);
  // While dialog 9 is open, black at alpha 150 of 255, about 59 percent, darkens the whole board.
  if (app && app->FindDialog(9)) {
    g->SetTintImages(true);
    g->SetColor(Zuvi::Color(0, 0, 0, 150));
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetTintImages(false);
    g->SetColor(Zuvi::Color::White);
  }
}

void TutorialHint::Draw(Zuvi::Graphics* g, TutorialBoard* board, bool useFade) const {
  // Turns the fade into an alpha: 0.25 of 0.5 seconds gives 127.5, cut to 127. The fadeTime must
  // not be 0.
  const int a = static_cast<int>(shown / fadeTime * 255.0f);
  if (useFade) {
    g->SetTintImages(true);
    g->SetColor(Zuvi::Color(255, 255, 255, a));
  }
  if (image) {
    // An arrow is drawn from x, y and angle alone, without w and h; a text frame is stretched to w
    // by h.
    if (kind == Arrow)
      g->DrawImageRotated(image, x, y, angle);
    else
      g->DrawImage(image, x, y, w, h);
  }
  if (!text.empty() && FONT_DIALOG16 && board) {
    g->SetFont(FONT_DIALOG16);
    g->SetColor(Zuvi::Color(0, 0, 0, a));
    // Insets the text from the frame by 7 at the sides, 10 at the top and 4 at the bottom: a hint
    // of 200 by 100 at (50, 40) wraps its text into 186 by 86 at (57, 50).
    board->DrawWrappedText(g, Zuvi::Rect(x + 7, y + 10, w - 14, h - 14), text, -1, -1);
  }
  if (useFade) {
    g->SetTintImages(false);
    g->SetColor(Zuvi::Color::White);
  }
}

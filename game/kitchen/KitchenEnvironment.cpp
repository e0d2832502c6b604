/*
 * Builds a kitchen from an XML start-tag stream and then keeps it running, drawn and answering
 * points. Load turns tags into background images and elements, and each nested tag attaches to the
 * element or image read last, so the order in the file decides who gets a button, slot or
 * animation. The vector of elements owns them, while the layers' draw lists and the gnome list
 * only borrow pointers into it. Update lets each element work first and then finishes what it
 * produced, using the cake catalogue and the current board. The point queries walk the elements in
 * list order, so where elements overlap, list order decides.
 */
#include "game/kitchen/KitchenEnvironment.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "framework/app/GameServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/XMLParser.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/common/GameHost.h"
#include "game/common/ItemAttributes.h"
#include "game/common/LevelUtils.h"
#include "game/kitchen/CakeOven.h"
#include "game/kitchen/CookieOven.h"
#include "game/kitchen/Decoration.h"
#include "game/kitchen/DisplayCase.h"
#include "game/kitchen/Froster.h"
#include "game/kitchen/Gnome.h"
#include "game/kitchen/Shelf.h"
#include "game/kitchen/TVSet.h"
#include "game/kitchen/Trash.h"
#include "game/play/CurrentBoard.h"
#include "game/resources/ResourceCatalogue.h"

namespace {

// The enclosing sections of a start tag without the root element's name: a
// view into the parser's path, never a copy, so that a deeply nested file
// costs the reader no more than the sections it names.
std::string_view SectionBelowRoot(const std::string& sectionPath) {
  // For the path "Kitchen/OtherStuff/TVSet" the slash is at 7 and the result is
  // "OtherStuff/TVSet". A path of the root alone gives an empty view, which matches no section in
  // Load, so container tags such as Frosters create nothing themselves.
  const size_t slash = sectionPath.find('/');
  return slash == std::string::npos ? std::string_view() : std::string_view(sectionPath).substr(slash + 1);
}

// Tests the unshifted, unscaled board position, whereas ElementAt tests the rectangle after offset
// and scale.
bool HoldsPoint(const KitchenElement& e, float x, float y) {
  return PointInRect(e.xGlobal, e.yGlobal, e.widthGlobal, e.heightGlobal, x, y);
}

// A button or slot placed at its element's global position.
bool HoldsPoint(const KitchenElement& e, const Form& button, float x, float y) {
  // Button positions are relative to the element: a button at x 10, y 20 on an element at 100, 200
  // is tested from 110, 220.
  return PointInRect(e.xGlobal + button.x, e.yGlobal + button.y, button.width, button.height, x, y);
}

// A part counts as known as soon as one cake type has it, so the id need not belong to all types.
bool HasPart(const CakeCatalogue& catalogue, CakeLayerKind kind, int id) {
  for (const CakeType& type : catalogue.cakeTypes)
    for (const CakePart& part : type.PartsOf(kind))
      if (part.id == id) return true;
  return false;
}

// Appends the cakes standing on the element's slots, in slot order.
void AppendSlotCakes(const KitchenElement& e, std::vector<Cake*>& cakes) {
  // Plain buttons share the list with slots; the cast skips them, and empty slots are passed over
  // too. The collected pointers stay owned elsewhere.
  for (Form* option : e.options)
    if (auto* slot = dynamic_cast<FormShelf*>(option); slot && slot->cake) cakes.push_back(slot->cake);
}

}  // namespace

KitchenEnvironment::~KitchenEnvironment() { Clear(); }

bool KitchenEnvironment::ReadFile(const std::string& path, std::string& text) const {
  return ReadGameDataFile(application, path, text);
}

void KitchenEnvironment::Offer(KitchenElementKind kind, int id) {
  if (!catalogue) return;
  bool known = false;
  const char* what = "";
  switch (kind) {
    case KitchenElementKind::CakeOven:
      // A cake type's id is its index in cakeTypes, so with 4 types the ids 0 to 3 pass; frosting
      // and decoration ids are instead searched among the parts. The sign is tested before the
      // cast to an unsigned size.
      known = id >= 0 && static_cast<size_t>(id) < catalogue->cakeTypes.size();
      what = "cake type";
      if (known) catalogue->OfferCakeType(id);
      break;
    case KitchenElementKind::Froster:
      known = HasPart(*catalogue, kLayerFrost, id);
      what = "frosting";
      if (known) catalogue->OfferFrost(id);
      break;
    case KitchenElementKind::Decoration:
      known = HasPart(*catalogue, kLayerDecoration, id);
      what = "decoration";
      if (known) catalogue->OfferDecoration(id);
      break;
    default:
      // Leaves before the log below, since buttons of other kinds have nothing to offer and are no
      // error.
      return;
  }
  if (!known)
    Zuvi::DebugLog("Kitchen: button id " + std::to_string(id) + " names no " + what +
                   " of the cake catalogue; not offered");
}

// Takes ownership of the element. Its layer index is checked against the images read so far: with
// 2 images, layers 0 and 1 are accepted, while 2 or -1 leaves the element out of every draw list.
// The borrowed pointer stays valid when the vector grows, because only the owning pointers move.
void KitchenEnvironment::AddElement(KitchenElement* element) {
  elements.emplace_back(element);
  const int layer = element->layerIndex;
  if (layer >= 0 && static_cast<size_t>(layer) < backgrounds.size())
    backgrounds[static_cast<size_t>(layer)]->drawList.push_back(element);
}

void KitchenEnvironment::AddOption(Form* option, bool registerParts) {
  // Without an element there is no owner to take the option, so it is deleted here to avoid a
  // leak.
  if (elements.empty()) {
    delete option;
    return;
  }
  elements.back()->options.push_back(option);
  if (registerParts) Offer(elements.back()->kind, option->id);
}

void KitchenEnvironment::ReadImageAnimation(const Zuvi::XMLItem& item) {
  if (backgrounds.empty()) return;
  backgrounds.back()->animations.push_back(ImageAnimation::Create(item));
}

bool KitchenEnvironment::Load(const std::string& path, bool registerParts) {
  std::string text;
  if (!ReadFile(path, text)) return false;
  // Emptied only once the file has been read, so a failed load keeps the old offers, and before
  // parsing, because AddOption refills them tag by tag.
  if (registerParts && catalogue) catalogue->ClearOffers();

  Zuvi::XMLParser parser;
  parser.OpenText(text);
  Zuvi::XMLItem item;
  while (parser.ReadNext(item)) {
    // The root's own start tag has no enclosing section and is skipped here, as is everything that
    // is not a start tag.
    if (item.type != Zuvi::XML_ITEM_START || item.sectionPath.empty()) continue;
    // This view points into item and is valid only until the next ReadNext refills it.
    const std::string_view section = SectionBelowRoot(item.sectionPath);
    const std::string& name = item.value;
    if (section == "RenderBackground" && name == "Image") {
      auto background = std::make_unique<BackgroundImage>();
      background->image = ImageByName(Attribute(item, "img"));
      background->x = CoordinateAttribute(item, "x");
      background->y = CoordinateAttribute(item, "y");
      // The position in this vector is the layer number that elements refer to, so images must be
      // appended in file order.
      backgrounds.push_back(std::move(background));
    } else if (section == "RenderBackground/Image" && name == "ImageAnimation") {
      ReadImageAnimation(item);
    } else if (section == "Frosters" && name == "Froster") {
      AddElement(Froster::Create(item));
    } else if (section == "Frosters/Froster" && name == "Form") {
      AddOption(Form::Create(item), registerParts);
    } else if (section == "Decorations" && name == "Decoration") {
      AddElement(Decoration::Create(item));
    } else if (section == "Decorations/Decoration" && name == "Form") {
      AddOption(Form::Create(item), registerParts);
    } else if (section == "CakeOvens" && name == "CakeOven") {
      AddElement(CakeOven::Create(item));
    } else if (section == "CakeOvens/CakeOven" && name == "Form") {
      AddOption(Form::Create(item), registerParts);
    } else if (section == "Shelfs" && name == "Shelf") {
      AddElement(Shelf::Create(item));
    } else if (section == "OtherStuff") {
      if (name == "Trash")
        AddElement(Trash::Create(item));
      else if (name == "CookieOven")
        AddElement(CookieOven::Create(item));
      else if (name == "DisplayCase")
        AddElement(DisplayCase::Create(item));
      else if (name == "TVSet")
        AddElement(TVSet::Create(item));
    } else if ((section == "OtherStuff/CookieOven" || section == "OtherStuff/DisplayCase") && name == "FormShelf") {
      AddOption(FormShelf::Create(item), false);
    } else if (section == "OtherStuff/TVSet" && name == "Form") {
      AddOption(Form::Create(item), false);
    }
  }
  if (parser.HasFailed)
    Zuvi::DebugLog("Kitchen: " + path + ": " + parser.GetErrorText() + " on line " +
                   std::to_string(parser.lineNumber) + "; the rest is not read");
  return true;
}

void KitchenEnvironment::Clear() {
  elements.clear();
  backgrounds.clear();
  gnomes.clear();
}

void KitchenEnvironment::Update(float seconds, CakeList& cakes) {
  // Rebuilt on every update, in element order; WalkTargetAt therefore answers from the state of
  // the latest update.
  gnomes.clear();
  for (const auto& owned : elements) {
    KitchenElement& e = *owned;
    e.Update(cakes, seconds);
    if (e.kind == KitchenElementKind::CookieOven && catalogue) {
      // A cake without layers marks a fresh batch. The check follows the element's own Update, so
      // cookies that appear there get their layers in the same pass, before they are drawn.
      const bool fresh = std::any_of(e.options.begin(), e.options.end(), [](Form* option) {
        auto* slot = dynamic_cast<FormShelf*>(option);
        return slot && slot->cake && slot->cake->layers.empty();
      });
      if (fresh) e.ApplyPart(0, *catalogue);
    }
    if (e.kind == KitchenElementKind::CakeOven && e.cake && e.cake->layers.empty() && catalogue)
      e.ApplyPart(e.chosenPart, *catalogue);
    if (e.kind == KitchenElementKind::TVSet) {
      auto& set = static_cast<TVSet&>(e);
      // A non-empty guid is a one-time request. It is cleared even when there is no current board,
      // so it cannot be paid out later on another one.
      if (!set.pendingGuid.empty()) {
        if (CurrentBoard* board = CurrentBoard::Get()) board->AwardHearts(0, set.pendingGuid);
        set.pendingGuid.clear();
      }
    }
    if (e.gnome) gnomes.push_back(e.gnome);
  }
  for (const auto& background : backgrounds)
    for (const auto& animation : background->animations) animation->Advance(seconds);
}

void KitchenEnvironment::DrawBackground(Zuvi::Graphics& g, const LayerCallback& callback) {
  CurrentBoard* board = CurrentBoard::Get();
  for (size_t i = 0; i < backgrounds.size(); ++i) {
    const BackgroundImage& background = *backgrounds[i];
    if (background.image)
      KitchenElement::DrawImageIn(g, background.image,
                                  KitchenElement::Place(background.x, background.y, background.image->GetWidth(),
                                                        background.image->GetHeight(), offsetX, offsetY, scaleX,
                                                        scaleY));
    // The animations are drawn without being given the offset, so on a shifted kitchen they would
    // not line up with their image.
    if (offsetX == 0 && offsetY == 0)
      for (const auto& animation : background.animations) animation->Draw(&g);
    for (KitchenElement* e : background.drawList) {
      // Without a current board the element keeps the phase it had.
      if (board) e->blinkPhase = board->BlinkPhase();
      e->Draw(g, offsetX, offsetY, scaleX, scaleY);
    }
    // Calling an empty std::function would throw, so callers may pass none.
    if (callback) callback(static_cast<int>(i), g);
  }
}

void KitchenEnvironment::DrawTop(Zuvi::Graphics& g) {
  if (backgrounds.empty() || !backgrounds.back()->image) return;
  const BackgroundImage& top = *backgrounds.back();
  KitchenElement::DrawImageIn(g, top.image,
                              KitchenElement::Place(top.x, top.y, top.image->GetWidth(), top.image->GetHeight(),
                                                    offsetX, offsetY, scaleX, scaleY));
}

KitchenElement* KitchenEnvironment::ElementAt(float x, float y) {
  for (const auto& e : elements) {
    const Zuvi::Rect r = KitchenElement::Place(e->xGlobal, e->yGlobal, e->widthGlobal, e->heightGlobal, offsetX,
                                               offsetY, scaleX, scaleY);
    if (PointInRect(r.mX, r.mY, r.mWidth, r.mHeight, x, y)) return e.get();
  }
  return nullptr;
}

Form* KitchenEnvironment::OptionAt(float x, float y) {
  for (const auto& e : elements) {
    // A miss on the buttons does not end the search: an overlapping element later in the list can
    // still answer. Buttons of an element without a cake are ignored, except for the slots of the
    // two kinds below.
    if (HoldsPoint(*e, x, y) && e->cake) {
      if (Form* button = e->ButtonAt(x, y)) return button;
    } else if ((e->kind == KitchenElementKind::CookieOven || e->kind == KitchenElementKind::DisplayCase) &&
               HoldsPoint(*e, x, y)) {
      if (Form* slot = e->ButtonAt(x, y)) return slot;
    }
  }
  return nullptr;
}

bool KitchenEnvironment::ApplyOptionAt(float x, float y) {
  for (const auto& e : elements) {
    if (!HoldsPoint(*e, x, y) || !e->cake) continue;
    Form* button = e->ButtonAt(x, y);
    if (!button) continue;
    // The button counts as hit even without a catalogue; then nothing is applied but the caller
    // still gets true.
    if (catalogue) e->ApplyPart(button->id, *catalogue);
    return true;
  }
  return false;
}

void KitchenEnvironment::HoverAt(float x, float y) {
  // Every button is written, not just the one under the point, so the one the pointer has left
  // loses its hover.
  for (const auto& e : elements)
    for (Form* button : e->options) button->hover = HoldsPoint(*e, *button, x, y);
}

void KitchenEnvironment::ReleaseOptionsAt(float x, float y) {
  for (const auto& e : elements) {
    if (!HoldsPoint(*e, x, y)) continue;
    // Inside an element, a point on a button releases that button and keeps the element
    // highlighted; a point beside all buttons drops the highlight. Elements away from the point
    // are untouched, unlike in ClearSelections.
    bool released = false;
    for (Form* button : e->options) {
      if (!HoldsPoint(*e, *button, x, y)) continue;
      button->pressed = false;
      released = true;
    }
    if (!released) e->highlighted = false;
  }
}

void KitchenEnvironment::ClearSelections() {
  for (const auto& e : elements) {
    e->highlighted = false;
    for (Form* button : e->options) button->pressed = false;
  }
}

void KitchenEnvironment::EnableAll() {
  for (const auto& e : elements) e->active = true;
}

KitchenElement* KitchenEnvironment::WalkTargetAt(float x, float y) {
  for (const Gnome* gnome : gnomes)
    if (gnome->HitTest(x, y)) return gnome->element;
  return nullptr;
}

void KitchenEnvironment::PromoteCasesAndTrash() {
  for (size_t i = 0; i < elements.size(); ++i) {
    const KitchenElementKind kind = elements[i]->kind;
    // Only the owning pointers trade places. The draw lists hold the elements' addresses, so the
    // drawing order stays as it was while the order of point queries changes.
    if (kind == KitchenElementKind::DisplayCase || kind == KitchenElementKind::Trash)
      std::swap(elements.front(), elements[i]);
  }
}

std::vector<Cake*> KitchenEnvironment::DisplayedCakes() const {
  std::vector<Cake*> cakes;
  for (const auto& e : elements)
    if (e->kind == KitchenElementKind::DisplayCase) AppendSlotCakes(*e, cakes);
  return cakes;
}

std::vector<Cake*> KitchenEnvironment::CakesLeft() const {
  std::vector<Cake*> cakes;
  for (const auto& e : elements) {
    switch (e->kind) {
      case KitchenElementKind::DisplayCase:
        AppendSlotCakes(*e, cakes);
        break;
      // These kinds hold one cake directly instead of on slots. Cookies in a cookie oven fall to
      // the default and are not counted.
      case KitchenElementKind::Froster:
      case KitchenElementKind::Decoration:
      case KitchenElementKind::Shelf:
      case KitchenElementKind::CakeOven:
        if (e->cake) cakes.push_back(e->cake);
        break;
      default:
        break;
    }
  }
  return cakes;
}

/*
 * Gives the kitchen's elements their shared behaviour: filling fields from attributes, finding the
 * button under a point, running down work and drawing marks and cakes. The element readers leave a
 * field alone when its attribute, or the one that stands for its group, is absent, so a further
 * item can be read over a filled element. The countdown lowers timeLeft, and the ready circle
 * shows it as a share of time. Dimming is state on the Graphics object, so whatever is drawn
 * between BeginDim and EndDim depends on it.
 */
#include "game/kitchen/KitchenElement.h"

#include "framework/app/ZuviAppBase.h"
#include "framework/audio/DSoundManager.h"
#include "framework/audio/SoundInstance.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/XMLParser.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/common/GameSounds.h"
#include "game/common/ItemAttributes.h"
#include "game/common/LevelUtils.h"
#include "game/kitchen/Gnome.h"
#include "game/resources/ResourceCatalogue.h"

namespace {

// The size of the highlight and pressed marks and of the ready circle.
constexpr int kMarkSize = 30;

}  // namespace

// The new Form belongs to the caller until it is put in an element's options, whose destructor
// deletes it. Attributes tested with HasAttribute keep the member's default when absent, so a
// button without a price costs 25, not 0.
Form* Form::Create(const Zuvi::XMLItem& item) {
  Form* form = new Form();
  form->name = Attribute(item, "name");
  form->id = IntAttribute(item, "id");
  form->image = ImageByName(Attribute(item, "image"));
  form->hoverImage = ImageByName(Attribute(item, "image_hl"));
  form->purchasePoints = IntAttribute(item, "purchase_points");
  form->x = CoordinateAttribute(item, "x");
  form->y = CoordinateAttribute(item, "y");
  form->height = CoordinateAttribute(item, "height");
  form->width = CoordinateAttribute(item, "width");
  if (HasAttribute(item, "guid")) form->guid = Attribute(item, "guid");
  if (HasAttribute(item, "flash")) form->flash = BoolAttribute(item, "flash");
  if (HasAttribute(item, "price")) form->price = IntAttribute(item, "price");
  if (HasAttribute(item, "sfx")) form->sfx = Attribute(item, "sfx");
  if (HasAttribute(item, "image_anim")) {
    form->workAnimation = ImageByName(Attribute(item, "image_anim"));
    std::tie(form->animX, form->animY) = ParsePoint(Attribute(item, "pt_anim"));
    int rows = HasAttribute(item, "count_anim") ? IntAttribute(item, "count_anim") : 1;
    // count_anim_vert sets the columns, and the froster takes its number of frames from the
    // columns, so there this attribute fixes the length of the work animation.
    int columns = HasAttribute(item, "count_anim_vert") ? IntAttribute(item, "count_anim_vert") : 1;
    // A grid of no cells would divide by zero wherever a cell is measured.
    if (rows < 1) rows = 1;
    if (columns < 1) columns = 1;
    if (form->workAnimation) {
      form->workAnimation->mNumRows = rows;
      form->workAnimation->mNumCols = columns;
    }
  }
  return form;
}

// Code that moves a cake out of a slot must null this pointer first, or the cake is deleted along
// with the slot.
FormShelf::~FormShelf() { delete cake; }

FormShelf* FormShelf::Create(const Zuvi::XMLItem& item) {
  FormShelf* shelf = new FormShelf();
  shelf->name = Attribute(item, "name");
  shelf->id = IntAttribute(item, "id");
  shelf->purchasePoints = IntAttribute(item, "purchase_points");
  shelf->x = IntAttribute(item, "x");
  shelf->y = IntAttribute(item, "y");
  shelf->height = IntAttribute(item, "height");
  shelf->width = IntAttribute(item, "width");
  return shelf;
}

// Each number is limited to plus or minus kMaxContentCoordinate; the text is passed along to name
// the value.
std::pair<float, float> ParsePoint(const std::string& text) {
  const auto [x, y] = ParsePair(text);
  const float limit = static_cast<float>(kMaxContentCoordinate);
  return {ClampRead(x, -limit, limit, "point " + text), ClampRead(y, -limit, limit, "point " + text)};
}

KitchenElement::~KitchenElement() {
  // Form's destructor is virtual, so a FormShelf kept among the options also frees its cake here.
  for (Form* form : options) delete form;
  delete gnome;
}

// Button rectangles are relative to the element's global corner: with xGlobal 100, a button at x
// 20 and 30 wide starts at 120 on the screen. Where buttons overlap, the earlier one in the list
// wins.
Form* KitchenElement::ButtonAt(float x, float y) const {
  for (Form* button : options)
    if (PointInRect(xGlobal + button->x, yGlobal + button->y, button->width, button->height, x, y)) return button;
  return nullptr;
}

// This only records the press; the work starts when the pressed button is applied through
// ApplyPart.
bool KitchenElement::HitButtons(float x, float y) {
  Form* button = ButtonAt(x, y);
  if (!button) return false;
  button->pressed = true;
  return true;
}

void KitchenElement::ReadCommon(const Zuvi::XMLItem& item) {
  if (HasAttribute(item, "name")) name = Attribute(item, "name");
  if (HasAttribute(item, "description")) description = Attribute(item, "description");
  if (HasAttribute(item, "ext_description")) extDescription = Attribute(item, "ext_description");
  if (HasAttribute(item, "main_img")) mainImage = ImageByName(Attribute(item, "main_img"));
  if (HasAttribute(item, "associate_point")) associatePoint = IntAttribute(item, "associate_point");
  // A time of 0 is allowed: no timeLeft can then lie strictly between 0 and time, so the fade and
  // the ready circle, which divide by time, are skipped.
  if (HasAttribute(item, "time"))
    time = ClampRead(FloatAttribute(item, "time"), 0.0f, static_cast<float>(kMaxContentSeconds), item.value + " time");
  if (HasAttribute(item, "purchase_points")) purchasePoints = IntAttribute(item, "purchase_points");
  if (HasAttribute(item, "flash")) flash = BoolAttribute(item, "flash");
  if (HasAttribute(item, "guid")) guid = Attribute(item, "guid");
  if (HasAttribute(item, "upgr_step")) upgradeStep = IntAttribute(item, "upgr_step");
  if (HasAttribute(item, "icon")) icon = ImageByName(Attribute(item, "icon"));
  if (HasAttribute(item, "render_after")) layerIndex = IntAttribute(item, "render_after");
  // Reading again drops any work in progress, even when the item has no time attribute.
  timeLeft = 0.0f;
}

// x_global stands for the whole group: without it all four members keep their values, and with it
// all four are replaced.
bool KitchenElement::ReadGlobalRect(const Zuvi::XMLItem& item) {
  if (!HasAttribute(item, "x_global")) return false;
  xGlobal = CoordinateAttribute(item, "x_global");
  yGlobal = CoordinateAttribute(item, "y_global");
  widthGlobal = CoordinateAttribute(item, "width_global");
  heightGlobal = CoordinateAttribute(item, "height_global");
  return true;
}

void KitchenElement::ReadMainGroup(const Zuvi::XMLItem& item) {
  if (!HasAttribute(item, "x_main")) return;
  mainX = CoordinateAttribute(item, "x_main");
  mainY = CoordinateAttribute(item, "y_main");
  mainWidth = CoordinateAttribute(item, "width_main");
  mainHeight = CoordinateAttribute(item, "height_main");
}

// Unlike ReadMainGroup, a missing member keeps its old value here, so an item can change the width
// alone.
void KitchenElement::ReadMainEach(const Zuvi::XMLItem& item) {
  if (HasAttribute(item, "x")) mainX = CoordinateAttribute(item, "x");
  if (HasAttribute(item, "y")) mainY = CoordinateAttribute(item, "y");
  if (HasAttribute(item, "width")) mainWidth = CoordinateAttribute(item, "width");
  if (HasAttribute(item, "height")) mainHeight = CoordinateAttribute(item, "height");
}

void KitchenElement::ReadCakePoint(const Zuvi::XMLItem& item) {
  if (HasAttribute(item, "cake_pt")) std::tie(cakeX, cakeY) = ParsePoint(Attribute(item, "cake_pt"));
}

// The result of ReadGlobalRect is not needed: a station without x_global keeps the rectangle it
// had.
void KitchenElement::ReadStation(const Zuvi::XMLItem& item) {
  ReadCommon(item);
  ReadGlobalRect(item);
  ReadMainEach(item);
  ReadCakePoint(item);
}

// Without a cake the clock stands still and timeLeft keeps its value. With 0.02 s left, a step of
// 0.05 s ends at 0, not below.
void KitchenElement::CountDownHeldWork(float seconds) {
  if (cake && timeLeft > 0.0f) {
    timeLeft -= seconds;
    if (timeLeft < 0.0f) timeLeft = 0.0f;
  }
  // The gnome steps whether or not there is work. It comes after the countdown, so a cake stolen
  // now stops the clock from the next update on.
  StepGnome(seconds);
}

// BeginDim and EndDim both test dimmed, so it must not change between them, or the tint would stay
// on for later drawing.
void KitchenElement::BeginDim(Zuvi::Graphics& g) const {
  if (!dimmed) return;
  g.SetTintImages(true);
  g.SetColor(Zuvi::Color(0, 0, 0, 122));
}

void KitchenElement::EndDim(Zuvi::Graphics& g) const {
  if (!dimmed) return;
  g.SetTintImages(false);
  g.SetColor(Zuvi::Color::White);
}

// With scale 0.5 and offset 10, x = 50 lands at 35, and a width of 25 becomes 12, since the
// fraction is cut off. The offset is added after scaling and so is in screen pixels.
Zuvi::Rect KitchenElement::Place(float x, float y, float width, float height, int offsetX, int offsetY,
                                 float scaleX, float scaleY) {
  return Zuvi::Rect(static_cast<int>(x * scaleX + static_cast<float>(offsetX)),
                    static_cast<int>(y * scaleY + static_cast<float>(offsetY)), static_cast<int>(width * scaleX),
                    static_cast<int>(height * scaleY));
}

void KitchenElement::DrawImageIn(Zuvi::Graphics& g, Zuvi::Image* image, const Zuvi::Rect& r) {
  if (image) g.DrawImage(image, r.mX, r.mY, r.mWidth, r.mHeight);
}

void KitchenElement::DrawHoverImage(Zuvi::Graphics& g, const Form& button, const Zuvi::Rect& r) {
  // The corner moves by 4 and the size grows by 8, which keeps the picture centred on the button.
  DrawImageIn(g, button.hoverImage, Zuvi::Rect(r.mX - 4, r.mY - 4, r.mWidth + 8, r.mHeight + 8));
}

// The default inset of 15 is half the mark's size and centres it on the point; another inset
// shifts it.
void KitchenElement::DrawHighlightMark(Zuvi::Graphics& g, float centerX, float centerY, int inset) const {
  if (!highlighted) return;
  DrawImageIn(g, IMAGE_CLICKED,
              Zuvi::Rect(static_cast<int>(centerX) - inset, static_cast<int>(centerY) - inset, kMarkSize, kMarkSize));
}

void KitchenElement::DrawPressedMark(Zuvi::Graphics& g, const Form& button) const {
  if (!button.pressed) return;
  const int cx = xGlobal + button.x + button.width / 2;
  const int cy = yGlobal + button.y + button.height / 2;
  DrawImageIn(g, IMAGE_CLICKED, Zuvi::Rect(cx - kMarkSize / 2, cy - kMarkSize / 2, kMarkSize, kMarkSize));
}

void KitchenElement::DrawReadyCircle(Zuvi::Graphics& g, int inset) const {
  // The two bounds also guarantee time > 0 for the division below.
  if (!(timeLeft > 0.0f && timeLeft < time) || !IMAGE_READYCIRCLE) return;
  const float last = static_cast<float>(IMAGE_READYCIRCLE->GetRows() - 1);
  // With 9 rows, last is 8; at time 4 and timeLeft 3 the cell is 8 - 8 / 4 * 1 = 6, and at
  // timeLeft 1 it is 2. The fraction is cut off.
  const int cell = static_cast<int>(last - last / time * (time - timeLeft));
  const Zuvi::Rect r(static_cast<int>(CenterX()) - inset, static_cast<int>(CenterY()) - inset, kMarkSize, kMarkSize);
  g.DrawImageCell(IMAGE_READYCIRCLE, r, cell);
}

// The position is stored in the cake itself, so it stays there after the draw.
void KitchenElement::DrawCake(Zuvi::Graphics& g, Cake* shown, float x, float y, float topAlpha) const {
  if (!shown) return;
  shown->x = x;
  shown->y = y;
  shown->Draw(&g, 1.0f, topAlpha);
  // The cake sets drawing back to untinted white after its top layer.
  BeginDim(g);
}

int KitchenElement::ButtonPrice(int id) const {
  for (const Form* button : options)
    if (button->id == id) return button->price;
  return 0;
}

// With offers {7, 9}, id 9 gives 1, while id 4 is not found and comes back as 4. A caller can't
// tell the two cases apart from the result.
int KitchenElement::OfferedIndex(const std::vector<int32_t>& offered, int id) {
  for (size_t i = 0; i < offered.size(); ++i)
    if (offered[i] == id) return static_cast<int>(i);
  return id;
}

std::unique_ptr<CakeLayer> KitchenElement::MakeLayer(const CakePart& part, CakeLayerKind layerKind, bool small) {
  // A cookie is constructed as a base and gets its own kind on the next line, so the constructor
  // sees a base while later checks of kind see a cookie.
  auto layer = std::make_unique<CakeLayer>(layerKind == kLayerCookie ? kLayerBase : layerKind);
  layer->kind = layerKind;
  layer->SetImage(small ? part.smallImage : part.image);
  layer->step = small ? part.heightSm : part.height;
  layer->offsetY = small ? part.heightSmD : part.heightD;
  // The image must be set before this call, as the size is taken from it.
  layer->UpdateSizeFromImage();
  // Other kinds keep the layer's own xDec.
  if (layerKind == kLayerFrost || layerKind == kLayerDecoration) layer->xDec = static_cast<float>(part.xDec);
  return layer;
}

void KitchenElement::PlaySound(int soundId) {
  PlaySoundEffect(soundId);
}

Zuvi::SoundInstance* KitchenElement::NewSound(int soundId) {
  return MakeSoundInstance(soundId);
}

// The pointer is taken by reference so that the caller's copy becomes null. A second call then
// does nothing, and the froster can use null to mean that a sound is not playing.
void KitchenElement::StopSound(Zuvi::SoundInstance*& sound) {
  if (!sound) return;
  sound->Stop();
  sound->Release();
  sound = nullptr;
}

void KitchenElement::StepGnome(float seconds) {
  if (!gnome) return;
  // A gnome sets done inside its own Update, so it is deleted at the next step rather than in the
  // middle of that call. Nulling the pointer frees the place for another gnome, because AttachTo
  // refuses an element that has one.
  if (gnome->done) {
    delete gnome;
    gnome = nullptr;
    return;
  }
  gnome->Update(seconds);
}

void KitchenElement::DrawGnome(Zuvi::Graphics& g) {
  if (gnome) gnome->Draw(g);
}

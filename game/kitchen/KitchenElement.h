// The kitchen's appliances and furniture share this base: the fields every
// element reads from its kitchen file, the option buttons (Form) and slots
// (FormShelf) it owns, the shared button hit test and the marks drawn over
// elements.  The classes are the cake machines (CakeOven, Froster,
// Decoration, CookieOven) and the display case, trash, shelves and TV set.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/Rect.h"
#include "game/cakes/CakeLayer.h"
#include "game/kitchen/WorkAnimationTable.h"

class Cake;
class CakeCatalogue;
class CakeList;
class Gnome;
struct CakePart;

namespace Zuvi {
class Graphics;
class Image;
class SoundInstance;
struct XMLItem;
}  // namespace Zuvi

enum class KitchenElementKind {
  Froster = 1,
  Decoration = 2,
  Trash = 3,
  Shelf = 4,
  CookieOven = 5,
  CakeOven = 6,
  DisplayCase = 7,
  TVSet = 8,
};

// An option button of a machine, a TV channel, or the base of a slot.
class Form {
 public:
  virtual ~Form() = default;

  // Reads a Form element.  A work animation's cell grid (count_anim rows,
  // count_anim_vert columns, 1 each when absent) is set on the shared image.
  static Form* Create(const Zuvi::XMLItem& item);

  // The button's picture is hidden while it flashes and the board blinks.
  bool BlinksOff(bool blinkPhase) const { return flash && blinkPhase; }

  // The work animation's frame (see WorkAnimationTable).
  int AnimationFrame(float elapsed, float total, int frames, int startFrames, int endFrames, bool pingPong,
                     float frameTime) {
    return workTable.AnimationFrame(elapsed, total, frames, startFrames, endFrames, pingPong, frameTime);
  }

  std::string name;
  Zuvi::Image* image = nullptr;
  Zuvi::Image* hoverImage = nullptr;
  Zuvi::Image* workAnimation = nullptr;
  float animX = 0.0f, animY = 0.0f;
  int x = 0, y = 0, width = 0, height = 0;
  int id = 0;
  std::string guid;
  bool hover = false;
  bool pressed = false;
  int purchasePoints = 0;
  bool flash = false;
  std::string sfx;
  int price = 25;
  WorkAnimationTable workTable;
};

// A slot: a Form that holds a cake (owned).
class FormShelf : public Form {
 public:
  ~FormShelf() override;
  static FormShelf* Create(const Zuvi::XMLItem& item);

  Cake* cake = nullptr;
};

// "a,b" -> (a, b) as floats; first is -1 without a comma; empty text (-1, 0).
std::pair<float, float> ParsePoint(const std::string& text);

class KitchenElement {
 public:
  explicit KitchenElement(KitchenElementKind kind) : kind(kind) {}
  // Deletes the buttons and slots; a held cake belongs to the board's list.
  virtual ~KitchenElement();
  KitchenElement(const KitchenElement&) = delete;
  KitchenElement& operator=(const KitchenElement&) = delete;

  virtual void Update(CakeList& cakes, float seconds) = 0;
  virtual void Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) = 0;
  virtual bool ApplyPart(int partId, CakeCatalogue& catalogue) = 0;
  virtual bool HitTest(float x, float y) = 0;

  // The first button (in list order) holding the point is marked pressed.
  bool HitButtons(float x, float y);
  // The first button (in list order) whose rectangle at the element holds the
  // point, or none.
  Form* ButtonAt(float x, float y) const;

  // The attributes every element class shares, each read only when present
  // (the readers of the machines, the display case and the TV set): name,
  // description, ext_description, main_img, associate_point, time,
  // purchase_points, flash, guid, upgr_step, icon, render_after.  The time
  // left becomes 0.
  void ReadCommon(const Zuvi::XMLItem& item);
  // The global rectangle when x_global is present (the other three then read
  // as 0 when absent); true when it was read.
  bool ReadGlobalRect(const Zuvi::XMLItem& item);
  // The main rectangle from x_main, y_main, width_main, height_main, all four
  // when x_main is present.
  void ReadMainGroup(const Zuvi::XMLItem& item);
  // The main rectangle from x, y, width, height, each when present.
  void ReadMainEach(const Zuvi::XMLItem& item);
  // The cake point when cake_pt is present.
  void ReadCakePoint(const Zuvi::XMLItem& item);
  // The froster's and the decoration station's reader: the common
  // attributes, the global rectangle, the main rectangle member by member
  // and the cake point.
  void ReadStation(const Zuvi::XMLItem& item);
  // The work of a froster or decoration station: while it holds a cake the
  // time left runs down (not below 0); then the gnome's step.
  void CountDownHeldWork(float seconds);

  // --- drawing rules every class follows ---
  // The element's main image is hidden while it flashes and the board blinks.
  bool BlinksOff() const { return flash && blinkPhase; }
  // A dimmed element is drawn tinted (0, 0, 0, 122); EndDim sets drawing back
  // to untinted white.
  void BeginDim(Zuvi::Graphics& g) const;
  void EndDim(Zuvi::Graphics& g) const;
  // A kitchen rectangle on the screen: p * scale + offset, sizes scaled,
  // truncated.
  static Zuvi::Rect Place(float x, float y, float width, float height, int offsetX, int offsetY, float scaleX,
                          float scaleY);
  // Draws the image stretched into the rectangle; nothing without an image.
  static void DrawImageIn(Zuvi::Graphics& g, Zuvi::Image* image, const Zuvi::Rect& r);
  // The hover image 4 px larger on every side than the rectangle.
  static void DrawHoverImage(Zuvi::Graphics& g, const Form& button, const Zuvi::Rect& r);
  // The centre of the global rectangle.
  float CenterX() const { return xGlobal + widthGlobal / 2.0f; }
  float CenterY() const { return yGlobal + heightGlobal / 2.0f; }
  // IMAGE_CLICKED 30 x 30, its corner inset px left of and above the point,
  // while the element is highlighted.
  void DrawHighlightMark(Zuvi::Graphics& g, float centerX, float centerY, int inset = 15) const;
  // IMAGE_CLICKED 30 x 30 centred on the button when it is pressed.
  void DrawPressedMark(Zuvi::Graphics& g, const Form& button) const;
  // IMAGE_READYCIRCLE while 0 < time left < time, running from its last
  // cell down to its first, its corner inset px from the global centre.
  void DrawReadyCircle(Zuvi::Graphics& g, int inset = 15) const;
  // A cake standing at (x, y), at scale 1.0, its top layer at alpha; a
  // dimmed element stays dimmed after it.
  void DrawCake(Zuvi::Graphics& g, Cake* shown, float x, float y, float topAlpha) const;
  void DrawHeldCake(Zuvi::Graphics& g, float x, float y, float topAlpha) const { DrawCake(g, cake, x, y, topAlpha); }
  // The price of the button with that id; 0 when no button has it.
  int ButtonPrice(int id) const;
  // The position of an id in an offer list; the id itself when it is not
  // offered.
  static int OfferedIndex(const std::vector<int32_t>& offered, int id);
  // A new layer of that kind from a catalogue part: the large variant (image,
  // height, heightD) or the small one (smallImage, heightSm, heightSmD); its
  // size from the image, xDec from the part for frostings and decorations.
  static std::unique_ptr<CakeLayer> MakeLayer(const CakePart& part, CakeLayerKind layerKind, bool small);

  // The perched gnome: one that reports it is done is deleted and detached,
  // any other advanced; drawn over the machine.
  void StepGnome(float seconds);
  void DrawGnome(Zuvi::Graphics& g);

  // Sounds: an effect played once; an instance of its own (none without a
  // sound manager); an instance stopped, given back and forgotten.
  static void PlaySound(int soundId);
  static Zuvi::SoundInstance* NewSound(int soundId);
  static void StopSound(Zuvi::SoundInstance*& sound);

  Zuvi::Image* mainImage = nullptr;
  Zuvi::Image* secondImage = nullptr;
  Zuvi::Image* thirdImage = nullptr;
  Zuvi::Image* icon = nullptr;
  int mainX = 0, mainY = 0, mainWidth = 0, mainHeight = 0;
  std::vector<Form*> options;  // owned
  Cake* cake = nullptr;        // not owned: the board's list owns it
  float cakeX = 0.0f, cakeY = 0.0f;
  int xGlobal = 0, yGlobal = 0, widthGlobal = 0, heightGlobal = 0;
  int associatePoint = 0;
  KitchenElementKind kind;
  float time = 0.0f;
  float timeLeft = 0.0f;
  int chosenPart = 0;
  bool highlighted = false;
  int purchasePoints = 0;
  int layerIndex = 0;
  std::string name, description, extDescription;
  bool flash = false;
  bool blinkPhase = false;
  bool active = false;
  bool switching = false;
  bool dimmed = false;
  int upgradeStep = 0;
  std::string guid;
  Gnome* gnome = nullptr;  // owned: the perched gnome
};

// The kitchen's appliances and furniture share this base: the fields every
// element reads from its kitchen file, the option buttons (Form) and slots
// (FormShelf) it owns, the shared button hit test and the marks drawn over
// elements.  The classes are the cake machines (CakeOven, Froster,
// Decoration, CookieOven) and the display case, trash, shelves and TV set.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/level/WorkAnimationTable.h"

class Cake;
class CakeCatalogue;
class CakeList;
class Gnome;

namespace Zuvi {
class Graphics;
class Image;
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

  // Reads a Form element.
  static Form* Create(const Zuvi::XMLItem& item);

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

  // The attributes every element class shares, each read only when present
  // (the readers of the machines, the display case and the TV set).
  void ReadCommon(const Zuvi::XMLItem& item);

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
  Gnome* gnome = nullptr;
};

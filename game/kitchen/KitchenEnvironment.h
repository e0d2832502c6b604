// The kitchen of a board or of the shop's picture: a stack of background
// images drawn as layers, the image animations that run on them, and the
// kitchen elements (machines and furniture) standing between the layers.
// It is read from an environment file, extended by bought upgrades, updated
// once per board update and drawn in two passes: the layers with their
// elements (and, through the layer callback, the heroine), then the last
// layer again over the customers.  The boards ask it what lies under a point
// and which cakes it holds.
//
// Coordinates are those of the 800x600 board.  An element is drawn after the
// background image its render_after names; one that names no background read
// before it is updated and clickable but never drawn.
//
// The environment file (container entry first, else the plain file):
//   <Kitchen>
//     <RenderBackground><Image img="..." x="0" y="0"><ImageAnimation .../></Image></RenderBackground>
//     <CakeOvens><CakeOven ...><Form id="0" .../></CakeOven></CakeOvens>
//     <Frosters><Froster ...><Form .../></Froster></Frosters>
//     <Decorations><Decoration ...><Form .../></Decoration></Decorations>
//     <OtherStuff><Trash/> <CookieOven><FormShelf/></CookieOven> <DisplayCase><FormShelf/></DisplayCase>
//                 <TVSet><Form/></TVSet></OtherStuff>
//     <Shelfs><Shelf .../></Shelfs>
//   </Kitchen>
// Loading with registration offers the cake types, frostings and decorations
// of the ovens', frosters' and decoration stations' buttons in the cake
// catalogue; an id the catalogue does not have is not offered.
//
// The upgrades (KitchenEnvironmentUpgrades.cpp) re-read the level's upgrade
// definitions over the elements with the bought guids and drop the elements
// no bought step has reached.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/kitchen/ImageAnimation.h"
#include "game/kitchen/KitchenElement.h"
#include "game/kitchen/UpgradeEntry.h"

class Avatar;
class Cake;
class CakeCatalogue;
class CakeList;
class GameHost;
class Gnome;
class TiXmlDocument;

namespace Zuvi {
class Graphics;
class Image;
struct XMLItem;
}  // namespace Zuvi

// One image of the background stack, the elements drawn right after it and
// the animations running on it.
struct BackgroundImage {
  Zuvi::Image* image = nullptr;
  int x = 0;
  int y = 0;
  std::vector<KitchenElement*> drawList;  // not owned
  std::vector<std::unique_ptr<ImageAnimation>> animations;
};

class KitchenEnvironment {
 public:
  // Called after the elements of each background image with its index.
  using LayerCallback = std::function<void(int layer, Zuvi::Graphics& g)>;

  KitchenEnvironment() = default;
  ~KitchenEnvironment();
  KitchenEnvironment(const KitchenEnvironment&) = delete;
  KitchenEnvironment& operator=(const KitchenEnvironment&) = delete;

  // Reads an environment file and appends its images and elements; false
  // (nothing changed) when the file is nowhere.  An XML fault ends the
  // reading and keeps what was read.  With registerParts the catalogue's
  // offers are emptied first and refilled from the file's buttons.
  bool Load(const std::string& path, bool registerParts);
  // Deletes every element (with its buttons and the cakes on its slots) and
  // every background image with its animations.  Offset and scale stay.
  void Clear();

  // Updates every element, gives a cookie oven's new cookies and a cake
  // oven's new cake their layers, hands a started TV channel to the board's
  // customers, gathers the perched gnomes and advances the animations.
  void Update(float seconds, CakeList& cakes);
  // Each background image, its animations (only at offset 0, 0), its
  // elements, then the callback.
  void DrawBackground(Zuvi::Graphics& g, const LayerCallback& callback);
  // The last background image again, over the customers.
  void DrawTop(Zuvi::Graphics& g);

  // The first element whose drawn rectangle holds the point.
  KitchenElement* ElementAt(float x, float y);
  // The button of an element holding a cake, or the slot of a cookie oven
  // or display case, under the point.
  Form* OptionAt(float x, float y);
  // Applies the part of the button under the point to the element holding
  // a cake; true when such a button was found.
  bool ApplyOptionAt(float x, float y);
  void HoverAt(float x, float y);
  void ReleaseOptionsAt(float x, float y);
  void ClearSelections();
  void EnableAll();
  // The element carrying the first gathered gnome under the point; the
  // board sends the heroine there.
  KitchenElement* WalkTargetAt(float x, float y);
  // Moves the display cases and the trash to the front of the list, so that
  // they win where rectangles overlap.
  void PromoteCasesAndTrash();
  // The cakes on the display cases' slots, in element and slot order.
  std::vector<Cake*> DisplayedCakes() const;
  // The cakes left on display cases, shelves and cake machines.
  std::vector<Cake*> CakesLeft() const;

  // Appends an animation read from an `ImageAnimation` start tag to the last
  // background image.
  void ReadImageAnimation(const Zuvi::XMLItem& item);

  // --- upgrades (KitchenEnvironmentUpgrades.cpp) ---
  // Applies each entry from the current career level's upgrades file; with
  // registerParts the new buttons are offered, and so is the last cake type.
  bool ApplyUpgrades(const std::vector<UpgradeEntry>& entries, bool registerParts);
  // Re-reads the entry's definitions of steps up to the bought one, in file
  // order, over the element with its guid (or the heroine).
  void ApplyLevelAddEnv(UpgradeEntry entry, bool registerParts, const TiXmlDocument& document);
  // Deletes the elements no bought step has reached and offers again the
  // cake types of the cake ovens that stay.
  void DropUnboughtElements();

  GameHost* application = nullptr;
  CakeCatalogue* catalogue = nullptr;
  int offsetX = 0;
  int offsetY = 0;
  float scaleY = 1.0f;
  float scaleX = 1.0f;
  std::vector<Gnome*> gnomes;  // not owned: each belongs to its element
  Avatar* heroine = nullptr;   // not owned
  std::vector<std::unique_ptr<KitchenElement>> elements;
  std::vector<std::unique_ptr<BackgroundImage>> backgrounds;

 private:
  // Appends the element and puts it into its layer's draw list.
  void AddElement(KitchenElement* element);
  // Appends a button or slot to the last element (the one that encloses
  // it); with offer, its id is offered by that element's kind.
  void AddOption(Form* option, bool offer);
  // Offers a button's id by the kind of its element (a cake oven's as a cake
  // type, a froster's as a frosting, a decoration station's as a
  // decoration; nothing for the others); an id the catalogue does not have
  // is not offered (logged).
  void Offer(KitchenElementKind kind, int id);
  // The current career level's upgrades file; "error", which no file
  // carries, without an application or a current level.
  std::string UpgradesFileName() const;
  // Reads the file's text: the container's entry, else the plain file.
  bool ReadFile(const std::string& path, std::string& text) const;
};

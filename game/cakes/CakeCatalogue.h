// The cake types and their parts, read once from "MainConfig/cakes.xml", and
// what the kitchen being played offers of them: the cake types its ovens
// bake, the frostings its frosters spread and the decorations its stations
// put on.  Every lookup goes through the offers.
//
// The offered values are positions as well as ids: an offered cake type is
// the type at that position of cakeTypes (used only when it carries that
// id), and an offered frosting or decoration id names the part with that id
// in its type's list.  The data keeps every id equal to its position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/cakes/CakeLayer.h"

class GameHost;

namespace Zuvi {
class Image;
}

// One part of a cake type; all zero and without images when a lookup finds
// nothing.
struct CakePart {
  Zuvi::Image* image = nullptr;       // large, for the bottom tier; not owned
  Zuvi::Image* smallImage = nullptr;  // for the upper tier; not owned
  int32_t id = 0;
  int32_t height = 0;     // stacking step
  int32_t heightD = 0;    // drawing offset
  int32_t heightSm = 0;   // the same two for the small image
  int32_t heightSmD = 0;
  int32_t xDec = 0;
};

struct CakeType {
  int32_t id = 0;
  std::string name;
  std::vector<CakePart> bases, fills, frosts, decorations, cookies;

  const std::vector<CakePart>& PartsOf(CakeLayerKind kind) const;
};

class CakeCatalogue {
 public:
  // Reads the cake file from the owner's configuration container, else from
  // the plain file; false when neither can be read or the XML breaks off
  // (loadError tells why; the types read before the fault stay).  The types
  // read are appended to cakeTypes.
  bool Load(const std::string& fileName);

  // The number of parts of a kind of the offered cake type with that id (0
  // when it is not offered): for frostings and decorations the number
  // offered, for the other kinds the size of the type's list.
  int32_t CountParts(int32_t cakeTypeId, CakeLayerKind kind) const;
  // A part of the offered cake type with that id: for bases, fills and
  // cookies the part whose id is index; for frostings and decorations the
  // part with the id offered at position index (0 <= index < CountParts).
  // The empty part when nothing matches.
  CakePart PartImage(int32_t cakeTypeId, CakeLayerKind kind, int32_t index) const;

  // Each appends its value unless it is already offered.
  void OfferCakeType(int32_t position);
  void OfferFrost(int32_t frostId);
  void OfferDecoration(int32_t decorationId);
  void ClearOffers();

  GameHost* owner = nullptr;
  std::vector<CakeType> cakeTypes;
  std::vector<int32_t> offeredCakeTypes;
  std::vector<int32_t> offeredFrosts;
  std::vector<int32_t> offeredDecorations;
  std::string loadError;

 private:
  // The offered cake types with that id, in offer order.
  std::vector<const CakeType*> OfferedTypes(int32_t cakeTypeId) const;
};

/*
 * Reads cake types and their parts from XML and looks parts up among those on offer. Load fills
 * cakeTypes, and the Offer methods then select from them. CountParts and PartImage both go through
 * OfferedTypes, so they find nothing for a type that has not been offered. CountParts gives the
 * index range for asking PartImage about frostings and decorations.
 */
#include "game/cakes/CakeCatalogue.h"

#include <algorithm>

#include "framework/resources/XMLParser.h"
#include "game/common/GameHost.h"
#include "game/common/ItemAttributes.h"
#include "game/resources/ResourceCatalogue.h"

namespace {

// A repeated value keeps its first place, so the positions that PartImage takes as indices do not
// shift.
void AppendUnique(std::vector<int32_t>& list, int32_t value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

const CakePart* FindPart(const std::vector<CakePart>& parts, int32_t id) {
  for (const CakePart& part : parts)
    if (part.id == id) return &part;
  return nullptr;
}

}  // namespace

// The bases also serve as the answer for a kind outside the enumeration, so a list is returned in
// every case.
const std::vector<CakePart>& CakeType::PartsOf(CakeLayerKind kind) const {
  switch (kind) {
    case kLayerFill:
      return fills;
    case kLayerFrost:
      return frosts;
    case kLayerDecoration:
      return decorations;
    case kLayerCookie:
      return cookies;
    case kLayerBase:
      break;
  }
  return bases;
}

bool CakeCatalogue::Load(const std::string& fileName) {
  loadError.clear();
  std::string text;
  Zuvi::XMLParser parser;
  if (!ReadGameDataFile(owner, fileName, text)) {
    loadError = "Cannot read " + fileName;
    return false;
  }
  parser.OpenText(text);

  Zuvi::XMLItem item;
  // Both helpers hold item by reference and so read the tag the loop is currently on.
  auto attribute = [&item](const char* name) { return Attribute(item, name); };
  auto number = [&item](const char* name) { return static_cast<int32_t>(IntAttribute(item, name)); };

  while (parser.ReadNext(item)) {
    if (item.type != Zuvi::XML_ITEM_START) continue;
    if (item.sectionPath == "Cakes" && item.value == "Cake") {
      CakeType type;
      type.id = number("id");
      type.name = attribute("name");
      cakeTypes.push_back(std::move(type));
      continue;
    }
    // Parts before the first cake type have no type to join.
    if (item.sectionPath != "Cakes/Cake" || cakeTypes.empty()) continue;
    // Parts join the type opened last, so the order of tags in the file decides where they belong.
    CakeType& type = cakeTypes.back();
    std::vector<CakePart>* list = nullptr;
    if (item.value == "CakeBase") list = &type.bases;
    else if (item.value == "CakeFill") list = &type.fills;
    else if (item.value == "CakeFrost") list = &type.frosts;
    else if (item.value == "CakeDecoration") list = &type.decorations;
    else if (item.value == "CakeCookie") list = &type.cookies;
    if (!list) continue;

    CakePart part;
    part.id = number("id");
    part.image = ImageByName(attribute("image"));
    std::string small = attribute("image_sm");
    // The small image is optional; without it the pointer stays null, and Cake::CopyFrom treats
    // such a frosting or decoration as not found.
    if (!small.empty()) part.smallImage = ImageByName(small);
    // Cookies carry no stacking values, and bases have no xDec; those fields stay zero.
    if (list != &type.cookies) {
      part.height = number("height");
      part.heightSm = number("height_sm");
      part.heightD = number("height_d");
      part.heightSmD = number("height_sm_d");
      if (list != &type.bases) part.xDec = number("xDec");
    }
    list->push_back(part);
  }
  // ReadNext ends the loop both at the end of the text and at a fault, so only the error text
  // tells the two apart.
  if (!parser.GetErrorText().empty()) {
    // What was read before the fault stays; the caller learns of it.
    loadError = fileName + ": " + parser.GetErrorText() + " on line " + std::to_string(parser.lineNumber);
    return false;
  }
  return true;
}

// A position outside cakeTypes is skipped: with four types loaded, offers 2 and 5 leave only 2 to
// be compared by id. The pointers lead into cakeTypes and must not be kept across another Load,
// which may move its elements.
std::vector<const CakeType*> CakeCatalogue::OfferedTypes(int32_t cakeTypeId) const {
  std::vector<const CakeType*> types;
  for (int32_t position : offeredCakeTypes) {
    if (position < 0 || static_cast<size_t>(position) >= cakeTypes.size()) continue;
    const CakeType& type = cakeTypes[static_cast<size_t>(position)];
    if (type.id == cakeTypeId) types.push_back(&type);
  }
  return types;
}

int32_t CakeCatalogue::CountParts(int32_t cakeTypeId, CakeLayerKind kind) const {
  std::vector<const CakeType*> types = OfferedTypes(cakeTypeId);
  if (types.empty()) return 0;
  switch (kind) {
    case kLayerFrost:
      // The count is of frostings on offer, whether or not this type has a part for each;
      // PartImage returns the empty part for one it lacks.
      return static_cast<int32_t>(offeredFrosts.size());
    case kLayerDecoration:
      return static_cast<int32_t>(offeredDecorations.size());
    default:
      return static_cast<int32_t>(types.front()->PartsOf(kind).size());
  }
}

// The index has two meanings. For frostings and decorations it is a place in the offers: with
// frostings 3 and 1 offered in that order, index 0 looks for part id 3 and index 1 for id 1. For
// other kinds it is the part id itself.
CakePart CakeCatalogue::PartImage(int32_t cakeTypeId, CakeLayerKind kind, int32_t index) const {
  int32_t partId = index;
  if (kind == kLayerFrost || kind == kLayerDecoration) {
    const std::vector<int32_t>& offered = kind == kLayerFrost ? offeredFrosts : offeredDecorations;
    if (index < 0 || static_cast<size_t>(index) >= offered.size()) return CakePart();
    partId = offered[static_cast<size_t>(index)];
  }
  // The first offered type holding the part wins, and the caller gets a copy that does not depend
  // on the lists.
  for (const CakeType* type : OfferedTypes(cakeTypeId))
    if (const CakePart* part = FindPart(type->PartsOf(kind), partId)) return *part;
  return CakePart();
}

void CakeCatalogue::OfferCakeType(int32_t position) { AppendUnique(offeredCakeTypes, position); }
void CakeCatalogue::OfferFrost(int32_t frostId) { AppendUnique(offeredFrosts, frostId); }
void CakeCatalogue::OfferDecoration(int32_t decorationId) { AppendUnique(offeredDecorations, decorationId); }

// Withdraws the offers but keeps the loaded types, so another kitchen can make its offers without
// reading the file again.
void CakeCatalogue::ClearOffers() {
  offeredCakeTypes.clear();
  offeredFrosts.clear();
  offeredDecorations.clear();
}

/*
 * Builds the shop's customer and gnome types from XML and hands out copies of them. Load walks the
 * children of the Customers element in document order and gives each to the reader for its element
 * name. Heart animations collect in hearts_, which each customer type copies as it is read, so a
 * HeartAnimation element has to stand before the customers that are to show it. SetPercentages
 * turns a level's shares into running sums, which CreateRandom then searches with one draw.
 * CreateRandom takes a type id as a position in types, while the other lookups compare the id
 * attribute, so ids and positions have to agree.
 */
#include "game/customers/CustomerCatalogue.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "framework/graphics/Image.h"
#include "framework/resources/DataPack.h"
#include "framework/resources/XMLParser.h"
#include "game/common/GameHost.h"
#include "game/common/GameRandom.h"
#include "game/common/ItemAttributes.h"
#include "game/common/LevelUtils.h"
#include "game/resources/ResourceCatalogue.h"

namespace {

// An absent attribute leaves the field alone, so the default from the class declaration, or a
// value set earlier, stays in force. The two helpers below work the same way.
void SetInt(const AttributeMap& attributes, const char* name, int& field) {
  if (const std::string* v = Present(attributes, name)) field = ParseInt(v->c_str());
}

// atof gives 0 for text that does not begin with a number, so a present but non-numeric attribute
// replaces the default with 0.
void SetFloat(const AttributeMap& attributes, const char* name, float& field) {
  if (const std::string* v = Present(attributes, name)) field = static_cast<float>(std::atof(v->c_str()));
}

void SetText(const AttributeMap& attributes, const char* name, std::string& field) {
  if (const std::string* v = Present(attributes, name)) field = *v;
}

// The sound id of that resource name, -1 when the name names no sound.
int SoundNamed(const std::string& name) {
  ResourceId id = GetResourceIdByName(name.c_str());
  // The range test comes first because id indexes the table. The kind test guards the cast below:
  // a sound's resource pointer carries its number as the pointer value, while for another kind the
  // cast would not yield a sound id.
  if (id >= RESOURCE_ID_MAX || gResourceTable[id].kind != ResourceKind::Sound) return -1;
  return static_cast<int>(reinterpret_cast<intptr_t>(GetResourceById(id)));
}

// "name,hearts;name,hearts;": one entry per ';'-ended piece.
void AppendExtraHearts(const std::string& text, ExtraHeartKind kind, std::vector<ExtraHeartEntry>& out) {
  size_t start = 0;
  // Text after the last ';' is dropped: "A,2;B,-1" gives the single entry A with 2 hearts, and
  // "A,2;B,-1;" gives both.
  for (size_t end = text.find(';'); end != std::string::npos; start = end + 1, end = text.find(';', start)) {
    std::string piece = text.substr(start, end - start);
    size_t comma = piece.find(',');
    ExtraHeartEntry entry;
    entry.kind = kind;
    // Without a comma the position is npos, so the whole piece becomes the name and the hearts are
    // 0.
    entry.name = piece.substr(0, comma);
    entry.hearts = comma == std::string::npos ? 0 : ParseInt(piece.c_str() + comma + 1);
    out.push_back(entry);
  }
}

// Every number of a comma-separated list, the last one too.
void AppendFrames(const char* text, std::vector<int>& frames) {
  std::string piece;
  for (const char* p = text;; ++p) {
    if (*p == ',' || *p == '\0') {
      // Empty pieces add nothing: "1,,2" gives 1 and 2, and an empty text gives no frames.
      if (!piece.empty()) frames.push_back(ParseInt(piece.c_str()));
      piece.clear();
      if (*p == '\0') break;
    } else {
      piece += *p;
    }
  }
}

// An Image child of a customer or gnome element.  Every attribute is
// required: an element missing one leaves the image as it was.
void ReadImage(const TiXmlElement& element, CharacterImage& target) {
  const char* img = element.Attribute("img");
  int cols = 0, rows = 0, ydec = 0, xdec = 0;
  double scale = 0;
  if (!img || element.QueryIntAttribute("cols", &cols) != TIXML_SUCCESS ||
      element.QueryIntAttribute("rows", &rows) != TIXML_SUCCESS ||
      element.QueryIntAttribute("ydec", &ydec) != TIXML_SUCCESS ||
      element.QueryIntAttribute("xdec", &xdec) != TIXML_SUCCESS ||
      element.QueryDoubleAttribute("scale", &scale) != TIXML_SUCCESS)
    return;
  // Everything is gathered in a local image and moved into target at the end, so a second Image
  // element for the same slot replaces the first whole, timings and sequence included.
  CharacterImage image;
  image.image = ImageByName(img);
  // The grid belongs to the resource itself, so it holds for every user; a
  // grid without cells would leave every later cell size undefined.
  if (image.image && cols >= 1 && rows >= 1) {
    image.image->mNumCols = cols;
    image.image->mNumRows = rows;
  }
  image.offsetX = static_cast<float>(xdec);
  image.offsetY = static_cast<float>(ydec);
  image.scale = static_cast<float>(scale);
  std::vector<int> frames;
  for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
    std::string name = child->ValueStr();
    if (name == "Timing") {
      FrameTiming timing;
      if (child->QueryIntAttribute("framestart", &timing.frameStart) != TIXML_SUCCESS ||
          child->QueryIntAttribute("frameend", &timing.frameEnd) != TIXML_SUCCESS)
        continue;
      // This count hides the outer list of the same name, which the Sequence branch fills. The
      // time covers the whole span: framestart 2, frameend 6 and time 2 make 4 frames of 0.5 s.
      // With no time or an empty span the timing is still added, with its default seconds per
      // frame.
      int frames = timing.frameEnd - timing.frameStart;
      double time = 0;
      if (frames >= 1 && child->QueryDoubleAttribute("time", &time) == TIXML_SUCCESS)
        timing.secondsPerFrame = static_cast<float>(time / frames);
      image.timings.push_back(timing);
    } else if (name == "Sequence") {
      if (const char* list = child->Attribute("frames")) AppendFrames(list, frames);
    }
  }
  // Several Sequence children are joined first, then the whole list is stored back to front: "0,1"
  // followed by "2,3" ends up as 3, 2, 1, 0.
  image.sequence.assign(frames.rbegin(), frames.rend());
  target = std::move(image);
}

int CustomerImageIndex(const char* id) {
  // The order must match CustomerState, because the index found here selects the slot in
  // Customer::images.
  static const char* const kIds[5] = {"ID_NORMAL", "ID_MENU", "ID_HAPPY", "ID_BORED", "ID_EATING"};
  for (int i = 0; id && i < 5; ++i)
    if (std::string(id) == kIds[i]) return i;
  return -1;
}

}  // namespace

bool CustomerCatalogue::Load(const std::string& fileName) {
  std::string text;
  // All the checks that return false come before the first reader runs, which is what keeps the
  // catalogue unchanged on failure. A successful load appends to the types already there.
  if (!app || !app->ReadDataFile(fileName, text)) return false;
  TiXmlDocument document;
  ParseDocumentText(document, text);
  if (document.Error()) return false;
  const TiXmlElement* root = document.FirstChildElement("Customers");
  if (!root) return false;
  for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
    std::string name = child->ValueStr();
    if (name == "HeartAnimation")
      ReadHeartAnimation(*child);
    else if (name == "Customer")
      ReadCustomer(*child);
    else if (name == "Gnome")
      ReadGnome(*child);
  }
  return true;
}

void CustomerCatalogue::ReadHeartAnimation(const TiXmlElement& element) {
  AttributeMap attributes = OwnAttributes(element);
  const std::string* id = Present(attributes, "id");
  const std::string* img = Present(attributes, "img");
  const std::string* count = Present(attributes, "count");
  if (!id || !img || !count) return;
  static const char* const kIds[5] = {"heart", "in", "out", "flyin", "flyout"};
  // Slot 0 is "heart", and it also takes any id that matches none of the other four.
  int slot = 0;
  for (int i = 1; i < 5; ++i)
    if (*id == kIds[i]) slot = i;
  HeartAnimation& animation = hearts_.animations[slot];
  animation.image = ImageByName(*img);
  int cels = ParseInt(count->c_str());
  if (animation.image && cels >= 1) {
    animation.image->mNumCols = 1;
    animation.image->mNumRows = cels;
  }
  // Starting from 0 means a missing x or y sets the offset to 0 instead of keeping one from an
  // earlier element.
  int x = 0, y = 0;
  SetInt(attributes, "x", x);
  SetInt(attributes, "y", y);
  animation.x = static_cast<float>(x);
  animation.y = static_cast<float>(y);
}

void CustomerCatalogue::ReadCustomer(const TiXmlElement& element) {
  auto type = std::make_unique<Customer>();
  for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
    std::string name = child->ValueStr();
    if (name == "Image") {
      int index = CustomerImageIndex(child->Attribute("id"));
      if (index >= 0) ReadImage(*child, type->images[index]);
    } else if (name == "Animation") {
      const char* curve = child->Attribute("curve");
      type->hopCurve = ParsePairList(curve ? curve : "");
      double time = 0;
      child->QueryDoubleAttribute("time", &time);
      type->hopTime = static_cast<float>(time);
      // The hop length is the sum of the straight pieces between curve points: (0,0), (3,4),
      // (3,10) gives 5 + 6 = 11. HopOffset uses it to turn hop time into distance along the curve,
      // so it has to be recomputed whenever hopCurve changes.
      type->hopLength = 0;
      for (size_t i = 1; i < type->hopCurve.size(); ++i)
        type->hopLength += std::hypot(type->hopCurve[i].first - type->hopCurve[i - 1].first,
                                      type->hopCurve[i].second - type->hopCurve[i - 1].second);
    } else if (name == "Message") {
      const char* xtime = child->Attribute("xtime");
      std::string when = xtime ? xtime : "";
      type->messageTime = when == "atstart" ? -1 : when == "atserved" ? 0 : ParseInt(when.c_str());
    }
  }
  AttributeMap attributes = OwnAttributes(element);
  SetText(attributes, "name", type->name);
  SetInt(attributes, "start_hearts", type->startHearts);
  SetInt(attributes, "max_hearts", type->maxHearts);
  SetInt(attributes, "patience", type->patience);
  SetInt(attributes, "tip", type->tip);
  SetInt(attributes, "cookie", type->cookieHearts);
  SetFloat(attributes, "menu", type->menuTime);
  SetInt(attributes, "menu_hearts", type->menuHearts);
  SetInt(attributes, "id", type->id);
  SetText(attributes, "guid", type->guid);
  SetInt(attributes, "max_layers", type->maxLayers);
  // Both attributes feed one list, and the kind stored in each entry tells them apart.
  if (const std::string* tv = Present(attributes, "tv")) AppendExtraHearts(*tv, ExtraHeartKind::Tv, type->extraHearts);
  if (const std::string* xtra = Present(attributes, "xtrahearts"))
    AppendExtraHearts(*xtra, ExtraHeartKind::CustomerMessage, type->extraHearts);
  if (const std::string* sound = Present(attributes, "sound_angry")) type->angrySound = SoundNamed(*sound);
  if (const std::string* sound = Present(attributes, "sound_happy")) type->happySound = SoundNamed(*sound);
  // Held to what the hearts row and the patience arithmetic can carry.
  type->startHearts = ClampRead(type->startHearts, 0, kMaxContentCount, "Customer " + type->name + " start_hearts");
  type->maxHearts = ClampRead(type->maxHearts, 0, kMaxContentCount, "Customer " + type->name + " max_hearts");
  type->patience = ClampRead(type->patience, 0, kMaxContentCount, "Customer " + type->name + " patience");
  type->heartsRow = hearts_;
  // Patience 0 means that patience is never lost, but a heart still needs a length above 0 for the
  // sum below, so 100 stands in.
  const float perHeart = type->patience == 0 ? 100.0f : static_cast<float>(type->patience);
  // Uses the clamped values, so it has to follow the clamps. With 3 start hearts and patience 20
  // it gives 4 * 20 - 0.01 = 79.99, just short of a fourth full heart's worth.
  type->remainingPatience = (type->startHearts + 1) * perHeart - 0.01f;
  types.push_back(std::move(type));
}

void CustomerCatalogue::ReadGnome(const TiXmlElement& element) {
  auto gnome = std::make_unique<Gnome>();
  element.QueryIntAttribute("steal_frame", &gnome->stealFrame);
  double smack = 0;
  // smackTime is written only when the attribute could be read, so the default survives otherwise.
  if (element.QueryDoubleAttribute("avatar_smack", &smack) == TIXML_SUCCESS)
    gnome->smackTime = static_cast<float>(smack);
  for (const TiXmlElement* child = element.FirstChildElement("Image"); child;
       child = child->NextSiblingElement("Image")) {
    const char* id = child->Attribute("id");
    std::string which = id ? id : "";
    if (which == "ID_LINE")
      ReadImage(*child, gnome->images[GNOME_LINE]);
    else if (which == "ID_SMACK")
      ReadImage(*child, gnome->images[GNOME_SMACK]);
  }
  AttributeMap attributes = OwnAttributes(element);
  SetText(attributes, "name", gnome->name);
  SetInt(attributes, "id", gnome->id);
  SetText(attributes, "guid", gnome->guid);
  // Depends on the guid read just above; any guid other than these three gives kind 0.
  gnome->kind = gnome->guid == "froster" ? 1 : gnome->guid == "decorator" ? 2 : gnome->guid == "cakeoven" ? 6 : 0;
  gnomeTypes.push_back(std::move(gnome));
}

void CustomerCatalogue::SetPercentages(const std::vector<std::pair<int, int>>& pairs) {
  percentages.clear();
  // The running sum stops at the int range: past it every draw is long won.
  long long sum = 0;
  for (const auto& [typeId, percentage] : pairs) {
    // Shares of 20, 30 and 50 are stored as 20, 50 and 100. The addition is done in long long so
    // that it cannot overflow before the cap applies.
    sum = std::min<long long>(sum + percentage, INT_MAX);
    percentages.push_back({typeId, static_cast<int>(sum)});
  }
}

std::unique_ptr<Customer> CustomerCatalogue::CreateRandom() const {
  // Drawn before the empty check, so a call uses up one game draw even when it returns nothing.
  const int r = GameRand() % 100;
  if (percentages.empty()) return nullptr;
  // The last entry is the fallback for draws above the total: with shares adding up to 60, a draw
  // of 80 picks it.
  size_t chosen = percentages.size() - 1;
  // With sums 20, 50 and 100, draws up to 20 take the first entry, 21 to 49 the second and 50 to
  // 99 the third. At 50 both later entries match, and the loop runs on so that the last match
  // wins.
  if (r <= percentages[0].cumulative) {
    chosen = 0;
  } else {
    // A draw on a boundary goes to the later entry.
    for (size_t i = 1; i < percentages.size(); ++i)
      if (percentages[i - 1].cumulative <= r && r <= percentages[i].cumulative) chosen = i;
  }
  const int typeId = percentages[chosen].typeId;
  if (typeId < 0 || typeId >= static_cast<int>(types.size())) return nullptr;
  auto customer = std::make_unique<Customer>();
  customer->CopyType(*types[typeId]);
  return customer;
}

std::unique_ptr<Customer> CustomerCatalogue::CreateByGuid(int id) const {
  auto customer = std::make_unique<Customer>();
  if (id < 0) return customer;
  // There is no early exit, so with duplicate ids the last type's values overwrite the earlier
  // ones, whereas FindById stops at the first.
  for (const auto& type : types)
    if (type->id == id) customer->CopyType(*type);
  return customer;
}

// A matching type that was read without an id attribute also yields -1, the same as no match.
int CustomerCatalogue::FindIdByGuid(const std::string& guid) const {
  int id = -1;
  for (const auto& type : types)
    if (type->guid == guid) id = type->id;
  return id;
}

// The record stays owned by the catalogue. It is held by unique_ptr, so its address does not move
// when types grows.
const Customer* CustomerCatalogue::FindById(int id) const {
  for (const auto& type : types)
    if (type->id == id) return type.get();
  return nullptr;
}

// The kitchen's upgrades: the level's upgrades file holds, under its
// "LevelAddEnv" element, one definition per upgrade step, named by the kind
// of what it upgrades and carrying that element's attributes:
//   <LevelAddEnv>
//     <CakeOven guid="cakeoven" upgr_step="2" time="6" main_img="...">
//       <Form id="2" .../>
//     </CakeOven>
//     <Avatar guid="posy" upgr_step="1" speed="5"/>
//   </LevelAddEnv>
// A bought step re-reads every definition of its guid up to that step, in
// file order, over the kitchen element with that guid (the last value read
// wins); a Form replaces the buttons with its id, a FormShelf adds a slot.
#include <algorithm>
#include <string>

#include <tinyxml.h>

#include "framework/app/GameServices.h"
#include "framework/resources/XMLParser.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/common/GameHost.h"
#include "game/common/ItemAttributes.h"
#include "game/common/LevelUtils.h"
#include "game/kitchen/Avatar.h"
#include "game/kitchen/CakeOven.h"
#include "game/kitchen/CookieOven.h"
#include "game/kitchen/Decoration.h"
#include "game/kitchen/DisplayCase.h"
#include "game/kitchen/Froster.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "game/kitchen/TVSet.h"

namespace {

// The definition's start tag as the element readers take it: its
// attributes printed back to XML and read by the pull parser.
Zuvi::XMLItem StartTag(const TiXmlElement& definition) {
  TiXmlElement tag(definition.Value());
  for (const TiXmlAttribute* a = definition.FirstAttribute(); a; a = a->Next()) tag.SetAttribute(a->Name(), a->Value());
  TiXmlPrinter printer;
  tag.Accept(&printer);
  Zuvi::XMLParser parser;
  parser.OpenText(printer.CStr());
  Zuvi::XMLItem item;
  parser.ReadNext(item);
  return item;
}

// The definition kind of an element's class; none for the classes that no
// upgrade reads (the trash and the shelves).
const char* DefinitionKind(KitchenElementKind kind) {
  switch (kind) {
    case KitchenElementKind::Froster: return "Froster";
    case KitchenElementKind::Decoration: return "Decoration";
    case KitchenElementKind::CookieOven: return "CookieOven";
    case KitchenElementKind::CakeOven: return "CakeOven";
    case KitchenElementKind::DisplayCase: return "DisplayCase";
    case KitchenElementKind::TVSet: return "TVSet";
    case KitchenElementKind::Trash:
    case KitchenElementKind::Shelf: break;
  }
  return "";
}

// Reads the definition over the element when it is of the element's own
// class; false otherwise.
bool ReadOver(KitchenElement& target, const std::string& kind, const Zuvi::XMLItem& tag) {
  if (kind.empty() || kind != DefinitionKind(target.kind)) return false;
  switch (target.kind) {
    case KitchenElementKind::Froster: static_cast<Froster&>(target).Read(tag); break;
    case KitchenElementKind::Decoration: static_cast<Decoration&>(target).Read(tag); break;
    case KitchenElementKind::CookieOven: static_cast<CookieOven&>(target).Read(tag); break;
    case KitchenElementKind::CakeOven: static_cast<CakeOven&>(target).Read(tag); break;
    case KitchenElementKind::DisplayCase: static_cast<DisplayCase&>(target).Read(tag); break;
    case KitchenElementKind::TVSet: static_cast<TVSet&>(target).Read(tag); break;
    case KitchenElementKind::Trash:
    case KitchenElementKind::Shelf: return false;
  }
  return true;
}

}  // namespace

std::string KitchenEnvironment::UpgradesFileName() const {
  std::string fileName;
  if (!application || !application->CurrentUpgradesFile(fileName)) return "error";
  return fileName;
}

bool KitchenEnvironment::ApplyUpgrades(const std::vector<UpgradeEntry>& entries, bool registerParts) {
  TiXmlDocument document;
  std::string text;
  const std::string fileName = UpgradesFileName();
  if (ReadFile(fileName, text)) {
    ParseDocumentText(document, text);
    if (document.Error()) {
      Zuvi::DebugLog("Upgrades", fileName + ": " + document.ErrorDesc() + "; nothing applied");
      document.Clear();
    }
  }
  for (const UpgradeEntry& entry : entries) ApplyLevelAddEnv(entry, registerParts, document);
  if (registerParts && catalogue && !catalogue->cakeTypes.empty())
    catalogue->OfferCakeType(static_cast<int>(catalogue->cakeTypes.size()) - 1);
  return true;
}

void KitchenEnvironment::ApplyLevelAddEnv(UpgradeEntry entry, bool registerParts, const TiXmlDocument& document) {
  KitchenElement* target = nullptr;
  for (const auto& e : elements) {
    if (e->guid != entry.guid) continue;
    e->flash = false;
    target = e.get();
  }
  const TiXmlElement* root = document.FirstChildElement("LevelAddEnv");
  if (!root) return;
  for (const TiXmlElement* definition = root->FirstChildElement(); definition;
       definition = definition->NextSiblingElement()) {
    const char* guid = definition->Attribute("guid");
    if (!guid || entry.guid != guid) continue;
    const char* step = definition->Attribute("upgr_step");
    if ((step ? ParseInt(step) : 0) > entry.step) continue;
    const std::string kind = definition->Value();
    if (kind == "Avatar") {
      // The heroine's definitions fill the heroine; their forms go nowhere.
      if (heroine)
        heroine->ReadUpgrade(StartTag(*definition));
      else
        Zuvi::DebugLog("Upgrades", "\"" + entry.guid + "\" upgrades the heroine, and the kitchen has none; skipped");
      continue;
    }
    if (!target) {
      Zuvi::DebugLog("Upgrades", "no kitchen element has the guid \"" + entry.guid + "\"; its " + kind + " definition is skipped");
      continue;
    }
    if (!ReadOver(*target, kind, StartTag(*definition))) {
      Zuvi::DebugLog("Upgrades", "\"" + entry.guid + "\" is no " + kind + "; the definition is skipped");
      continue;
    }
    for (const TiXmlElement* child = definition->FirstChildElement(); child; child = child->NextSiblingElement()) {
      const std::string name = child->Value();
      if (name == "Form") {
        Form* form = Form::Create(StartTag(*child));
        auto& options = target->options;
        options.erase(std::remove_if(options.begin(), options.end(),
                                     [form](Form* old) {
                                       if (old->id != form->id) return false;
                                       delete old;
                                       return true;
                                     }),
                      options.end());
        options.push_back(form);
        if (registerParts) Offer(target->kind, form->id);
      } else if (name == "FormShelf") {
        target->options.push_back(FormShelf::Create(StartTag(*child)));
      }
    }
  }
}

void KitchenEnvironment::DropUnboughtElements() {
  std::vector<std::unique_ptr<KitchenElement>> kept;
  for (auto& e : elements) {
    if (e->upgradeStep >= 1) {
      kept.push_back(std::move(e));
      continue;
    }
    const int layer = e->layerIndex;
    if (layer >= 0 && static_cast<size_t>(layer) < backgrounds.size()) {
      auto& drawn = backgrounds[static_cast<size_t>(layer)]->drawList;
      drawn.erase(std::remove(drawn.begin(), drawn.end(), e.get()), drawn.end());
    }
    if (e->gnome) gnomes.erase(std::remove(gnomes.begin(), gnomes.end(), e->gnome), gnomes.end());
  }
  elements = std::move(kept);
  if (!catalogue) return;
  catalogue->offeredCakeTypes.clear();
  for (const auto& e : elements)
    if (e->kind == KitchenElementKind::CakeOven)
      for (const Form* button : e->options) Offer(KitchenElementKind::CakeOven, button->id);
  if (!catalogue->cakeTypes.empty()) catalogue->OfferCakeType(static_cast<int>(catalogue->cakeTypes.size()) - 1);
}

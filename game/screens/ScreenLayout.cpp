/*
 * Turns an XML layout file into a Page of pictures and texts and looks after the buttons a screen
 * lays over it. Read gets the text through the host, checks its shape and hands back the root
 * element, whose children a caller offers to Page::Add one by one. The returned element belongs to
 * the caller's document, so that document must outlive its use. Image names are resolved while
 * loading, and DrawImages passes over those that gave no picture.
 */
#include "game/screens/ScreenLayout.h"

#include <cstdlib>

#include "framework/app/GameServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/resources/XmlShape.h"
#include "game/common/GameHost.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/resources/ResourceIds.h"

namespace ScreenLayout {

namespace {

// Layout files are flat and small: anything deeper or larger is damaged.
const Zuvi::XmlShapeLimits kLayoutShape{16, 64, 1 << 16};

}  // namespace

bool Page::Add(const TiXmlElement& item) {
  if (item.ValueStr() == "Text") {
    // The qualified ScreenLayout::Text is needed because the nested struct Page::Text hides the
    // free function here.
    texts.push_back({Zuvi::Utf8ToCp1252(ScreenLayout::Text(item, "text")), Number(item, "x"), Number(item, "y"), Number(item, "w"),
                     Number(item, "h")});
    return true;
  }
  if (item.ValueStr() == "Image") {
    images.push_back(
        {Number(item, "x"), Number(item, "y"), Number(item, "w"), Number(item, "h"), NamedImage(ScreenLayout::Text(item, "img"))});
    return true;
  }
  return false;
}

void Page::DrawImages(Zuvi::Graphics* g) const {
  for (const Picture& picture : images)
    if (picture.image) g->DrawImage(picture.image, picture.x, picture.y, picture.w, picture.h);
}

const TiXmlElement* Read(GameHost* host, const std::string& fileName, TiXmlDocument& document, const char* what) {
  std::string text, error;
  if (!ReadGameDataFile(host, fileName, text)) {
    Zuvi::DebugLog(std::string(what) + ": no layout file " + fileName);
    return nullptr;
  }
  if (!Zuvi::ParseXmlWithin(text, document, kLayoutShape, error)) {
    Zuvi::DebugLog(std::string(what) + " " + fileName, error);
    return nullptr;
  }
  const TiXmlElement* root = document.RootElement();
  if (!root || root->ValueStr() != "Screens") {
    Zuvi::DebugLog(std::string(what) + ": " + fileName + " has no Screens element");
    return nullptr;
  }
  return root;
}

std::string Text(const TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? value : "";
}

int Number(const TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(name);
  // Reading stops at the first character that is no digit, so "12px" gives 12 and "wide" gives 0.
  return value ? std::atoi(value) : 0;
}

Zuvi::Image* NamedImage(const std::string& name) {
  const ResourceId id = GetResourceIdByName(name.c_str());
  // The range test comes first because the id indexes the table, and the kind test must precede
  // the cast below, which checks nothing itself.
  if (id >= RESOURCE_ID_MAX || gResourceTable[id].kind != ResourceKind::Image) return nullptr;
  return static_cast<Zuvi::Image*>(GetResourceById(id));
}

void DiscardButtons(std::vector<Zuvi::ButtonWidget*>& buttons) {
  for (Zuvi::ButtonWidget* button : buttons) {
    // The button leaves its manager before it is deleted, so the manager keeps no pointer to a
    // dead widget.
    if (button->mWidgetManager) button->mWidgetManager->RemoveWidget(button);
    delete button;
  }
  buttons.clear();
}

void HideButton(Zuvi::ButtonWidget* button) {
  button->SetDisabled(true);
  button->SetVisible(false);
}

void RevealButton(Zuvi::ButtonWidget* button) {
  button->SetDisabled(false);
  button->SetVisible(true);
}

}  // namespace ScreenLayout

// What the comics, game-over and shop-tutorial screens share of their layout
// files: the file read through the host and shape-checked before TinyXML
// reads it, attribute readers, and a page of pictures and texts.
#pragma once

#include <string>
#include <vector>

#include <tinyxml.h>

namespace Zuvi {
class ButtonWidget;
class Graphics;
class Image;
}  // namespace Zuvi

class GameHost;

namespace ScreenLayout {

// A page of a layout: pictures stretched into their rectangles and texts
// word-wrapped into theirs.
struct Page {
  struct Picture {
    int x = 0, y = 0, w = 0, h = 0;
    Zuvi::Image* image = nullptr;  // none: the name is not an image of the catalogue
  };
  struct Text {
    std::string text;
    int x = 0, y = 0, w = 0, h = 0;
  };
  std::vector<Picture> images;
  std::vector<Text> texts;

  // Adds the element when it is a Text or an Image; false for any other.
  bool Add(const TiXmlElement& item);
  // The pictures, in order.
  void DrawImages(Zuvi::Graphics* g) const;
};

// The file's root element "Screens", or none when the file is missing, damaged
// (logged with what) or has another root.
const TiXmlElement* Read(GameHost* host, const std::string& fileName, TiXmlDocument& document, const char* what);

// An attribute's text, "" when absent.
std::string Text(const TiXmlElement& element, const char* name);
// An attribute as a decimal integer, 0 when absent.
int Number(const TiXmlElement& element, const char* name);
// The image a layout names by its resource-id name; none for another kind of
// resource or an unknown name.
Zuvi::Image* NamedImage(const std::string& name);

// A screen's own buttons: each leaves the widget manager it is in and is
// deleted; the list is left empty.
void DiscardButtons(std::vector<Zuvi::ButtonWidget*>& buttons);
// A button out of sight and out of reach, or back in both.
void HideButton(Zuvi::ButtonWidget* button);
void RevealButton(Zuvi::ButtonWidget* button);

}  // namespace ScreenLayout

// The parsed font descriptor of an image font: a descriptor parser whose
// commands build the font's layers, its character map and its default point
// size, and which owns the images the layers use.  One FontData is shared,
// with a reference count, by every ImageFont copy made from it; once loaded
// it is only read.
//
// Errors go to the application's fatal-error box (which does not end the
// program) with the descriptor's name and the line of the failing command;
// the load stops at the first failing command and leaves the data unloaded.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "framework/graphics/FontLayer.h"
#include "framework/resources/DescParser.h"

namespace Zuvi {

class ZuviAppBase;
class Image;

class FontData : public DescParser {
 public:
  FontData();
  ~FontData() override;
  FontData(const FontData&) = delete;
  FontData& operator=(const FontData&) = delete;

  // Each is false when the data is already loaded.  Load and LoadFromText
  // return true whether or not the descriptor parsed: mInitialized tells.
  bool Load(ZuviAppBase* app, const std::string& path);
  bool LoadFromText(ZuviAppBase* app, const std::string& text, const std::string& name);
  // A single-layer font over a strip image (not owned) whose characters lie
  // side by side, with their widths in a text file of whitespace-separated
  // values: the space width, the ascent, then character and width pairs.
  bool LoadLegacy(Image* image, const std::string& widthsPath);
  bool LoadLegacyFromText(Image* image, const std::string& widthsText, const std::string& name);

  bool GetLayer(DataElement* element, FontLayer*& layer);

  bool Fail(const std::string& errorText) override;
  bool ExecuteCommand(ListDataElement* params) override;

  bool mInitialized = false;
  int mRefCount = 0;
  ZuviAppBase* mApp = nullptr;
  int mDefaultPointSize = 0;
  uint8_t mCharMap[256];
  std::map<std::string, Image*> mImageMap;   // resolved path -> owned image
  std::list<FontLayer> mFontLayerList;       // creation order
  std::map<std::string, FontLayer*> mFontLayerMap;  // upper-cased name -> layer
  std::string mSourceFile;
  std::string mFontErrorHeader;

 private:
  class Command;

  void BeginLoad(const std::string& path);
  // The one layer of a legacy strip font; false when the font is loaded or
  // already has it.
  bool AddLegacyLayer(Image* image);
  // Takes `value` as the definition of `name`, replacing (and freeing) any
  // earlier one.
  void StoreDefine(const std::string& name, DataElement* value);
  bool LoadLegacyWidths(Image* image, const std::string& widthsText);
  bool DefineName(DataElement* nameElement, DataElement* value);
  bool CreateHorzSpanRectList(ListDataElement* params);
  bool SetLayerImage(FontLayer* layer, DataElement* fileElement);
  bool SetLayerImageMap(FontLayer* layer, DataElement* chars, DataElement* rects, bool& invalid);
};

}  // namespace Zuvi

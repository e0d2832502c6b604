#include "framework/graphics/FontData.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <vector>

#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/FileSystem.h"

namespace Zuvi {

namespace {

const char* const kInvalidCount = "Invalid Number of Parameters";
const char* const kInvalidType = "Invalid Paramater Type";
const char* const kSizeMismatch = "List Size Mismatch";

// A single token's own text as an int, without looking up definitions.
bool SingleInt(DataElement* element, int& value) {
  value = 0;
  if (element->isList) return false;
  return ParseInt(static_cast<SingleDataElement*>(element)->value, value);
}

// A layer or definition name: a single token, upper-cased.
bool SingleName(DataElement* element, std::string& name) {
  if (element->isList) return false;
  name = ToUpperCase(static_cast<SingleDataElement*>(element)->value);
  return true;
}

int Component(double v) { return static_cast<int>(v * 255.0); }

}  // namespace

FontData::FontData() {
  for (int i = 0; i < 256; ++i) mCharMap[i] = static_cast<uint8_t>(i);
}

FontData::~FontData() {
  for (auto& [name, element] : mDefineMap) delete element;
  mDefineMap.clear();
  for (auto& [path, image] : mImageMap) delete image;
  mImageMap.clear();
  mFontLayerMap.clear();
  mFontLayerList.clear();
  mSourceFile.clear();
  mFontErrorHeader.clear();
}

void FontData::BeginLoad(const std::string& path) {
  mCurrentLine.clear();
  mFontErrorHeader = "Font Descriptor Error in " + path + "\r\n";
  mSourceFile = path;
}

bool FontData::Load(ZuviAppBase* app, const std::string& path) {
  if (mInitialized) return false;
  mApp = app;
  BeginLoad(path);
  mInitialized = LoadFile(path);
  return true;
}

bool FontData::LoadFromText(ZuviAppBase* app, const std::string& text, const std::string& name) {
  if (mInitialized) return false;
  mApp = app;
  BeginLoad(name);
  mInitialized = LoadText(text);
  return true;
}

bool FontData::AddLegacyLayer(Image* image) {
  if (mInitialized) return false;
  if (mFontLayerMap.count("")) return false;
  mFontLayerList.emplace_back(this);
  FontLayer* layer = &mFontLayerList.back();
  mFontLayerMap[""] = layer;
  layer->mImage = image;
  layer->mDefaultHeight = image ? image->mHeight : 0;
  layer->mAscent = layer->mDefaultHeight;
  return true;
}

bool FontData::LoadLegacy(Image* image, const std::string& widthsPath) {
  if (!AddLegacyLayer(image)) return false;
  std::string text;
  if (!Platform::ReadWholeFile(widthsPath, text)) return false;
  mSourceFile = widthsPath;
  return LoadLegacyWidths(image, text);
}

bool FontData::LoadLegacyFromText(Image* image, const std::string& widthsText, const std::string& name) {
  if (!AddLegacyLayer(image)) return false;
  if (widthsText.empty()) return false;
  mSourceFile = name;
  return LoadLegacyWidths(image, widthsText);
}

bool FontData::LoadLegacyWidths(Image* image, const std::string& widthsText) {
  FontLayer* layer = mFontLayerMap[""];
  int imageHeight = image ? image->mHeight : 0;
  std::istringstream in(widthsText);
  int spaceWidth = 0, ascent = 0;
  if (in >> spaceWidth) {
    layer->mCharData[uint8_t(' ')].mWidth = spaceWidth;
    if (in >> ascent) layer->mAscent = ascent;
  }
  long long x = 0;
  char c = 0;
  int w = 0;
  while (in >> c >> w) {
    // Positions past the int range cannot lie in any image: the rest is cut.
    if (x > std::numeric_limits<int>::max() || x < std::numeric_limits<int>::min()) break;
    FontCharData& data = layer->mCharData[static_cast<uint8_t>(c)];
    data.mImageRect = Rect(static_cast<int>(x), 0, w, imageHeight);
    data.mWidth = w;
    x += w;
  }

  // A strip without one case of the letters shows the other for it.
  auto showOther = [&](int missing, int other) {
    if (layer->mCharData[missing].mWidth == 0 && layer->mCharData[other].mWidth != 0)
      mCharMap[missing] = static_cast<uint8_t>(other);
  };
  for (int i = 0; i < 26; ++i) {
    showOther('A' + i, 'a' + i);
    showOther('a' + i, 'A' + i);
  }
  mInitialized = true;
  return true;
}

bool FontData::GetLayer(DataElement* element, FontLayer*& layer) {
  layer = nullptr;
  std::string name;
  if (!SingleName(element, name)) return false;
  auto it = mFontLayerMap.find(name);
  if (it == mFontLayerMap.end()) return Fail("Undefined Layer");
  layer = it->second;
  return true;
}

bool FontData::Fail(const std::string& errorText) {
  DescParser::Fail(errorText);
  if (mApp) {
    std::string message = mFontErrorHeader + errorText;
    if (mCurrentLineNum > 0) message += " on Line " + FormatString("%d:\r\n\r\n", mCurrentLineNum) + mCurrentLine;
    mApp->ShowFatalError(message);
  }
  return false;
}

void FontData::StoreDefine(const std::string& name, DataElement* value) {
  DataElement*& slot = mDefineMap[name];
  delete slot;
  slot = value;
}

bool FontData::DefineName(DataElement* nameElement, DataElement* value) {
  std::string name;
  if (!SingleName(nameElement, name) || IsLiteralToken(name)) return Fail(kInvalidType);
  DataElement* stored;
  if (value->isList) {
    auto* list = new ListDataElement();
    if (!ResolveList(static_cast<ListDataElement*>(value), list)) {
      delete list;
      return false;
    }
    stored = list;
  } else {
    DataElement* defined = FindDefine(static_cast<SingleDataElement*>(value)->value);
    stored = defined ? defined->Duplicate() : value->Duplicate();
  }
  StoreDefine(name, stored);
  return true;
}

bool FontData::CreateHorzSpanRectList(ListDataElement* params) {
  auto& args = params->elements;
  std::string name;
  std::vector<int> rect, widths;
  if (!SingleName(args[1], name) || !ResolveInts(args[2], rect) || rect.size() != 4 ||
      !ResolveInts(args[3], widths))
    return Fail(kInvalidType);
  auto* list = new ListDataElement();
  int x = rect[0];
  for (int w : widths) {
    auto* r = new ListDataElement();
    for (int v : {x, rect[1], w, rect[3]}) r->elements.push_back(new SingleDataElement(FormatString("%d", v)));
    list->elements.push_back(r);
    x += w;
  }
  StoreDefine(name, list);
  return true;
}

bool FontData::SetLayerImage(FontLayer* layer, DataElement* fileElement) {
  std::string fileName;
  if (!ResolveString(fileElement, fileName)) return Fail(kInvalidType);
  std::string path = ResolvePath(fileName, DirectoryOfPath(mSourceFile));
  auto it = mImageMap.find(path);
  if (it != mImageMap.end()) {
    layer->mImage = it->second;
    return true;
  }
  Image* image = mApp ? mApp->GetImage(path) : nullptr;
  if (image == nullptr) return Fail("Failed to Load Image");
  if (auto* memoryImage = dynamic_cast<MemoryImage*>(image)) memoryImage->ConvertToPalette();
  mImageMap[path] = image;
  layer->mImage = image;
  return true;
}

bool FontData::SetLayerImageMap(FontLayer* layer, DataElement* chars, DataElement* rects, bool& invalid) {
  std::vector<std::string> charList;
  ListDataElement rectList;
  if (!ResolveStrings(chars, charList) || !ResolveListValue(rects, &rectList)) {
    invalid = true;
    return true;
  }
  if (charList.size() != rectList.elements.size()) return Fail(kSizeMismatch);
  if (layer->mImage == nullptr) return Fail("Layer image not set");
  for (size_t i = 0; i < charList.size(); ++i) {
    std::vector<int> r;
    if (!ResolveInts(rectList.elements[i], r) || r.size() != 4) {
      invalid = true;
      continue;
    }
    if (r[0] < 0 || r[1] < 0 || static_cast<long long>(r[0]) + r[2] > layer->mImage->mWidth ||
        static_cast<long long>(r[1]) + r[3] > layer->mImage->mHeight)
      return Fail("Image rectangle out of bounds");
    if (charList[i].size() != 1) {
      invalid = true;
      continue;
    }
    layer->mCharData[static_cast<uint8_t>(charList[i][0])].mImageRect = Rect(r[0], r[1], r[2], r[3]);
  }
  long long height = 0;
  for (const FontCharData& c : layer->mCharData)
    height = std::max(height, static_cast<long long>(c.mImageRect.mHeight) + c.mOffsetY);
  layer->mDefaultHeight = static_cast<int>(std::min<long long>(height, std::numeric_limits<int>::max()));
  return true;
}

bool FontData::ExecuteCommand(ListDataElement* params) {
  auto& args = params->elements;
  std::string command = ToUpperCase(static_cast<SingleDataElement*>(args[0])->value);
  size_t count = args.size() - 1;
  bool invalid = false;

  auto needs = [&](size_t n) { return count == n ? true : Fail(kInvalidCount); };
  // The layer named by the first argument; a missing one marks the command
  // invalid after GetLayer has reported it.
  auto layerArg = [&](FontLayer*& layer) {
    if (!GetLayer(args[1], layer)) invalid = true;
    return layer != nullptr;
  };
  // A character list and a value list of the same length: apply(c, i) for
  // every one-character text; the others make the command invalid.
  auto perChar = [&](size_t valueCount, const std::vector<std::string>& texts, size_t length, auto apply) -> bool {
    if (texts.size() != valueCount) return Fail(kSizeMismatch);
    for (size_t i = 0; i < texts.size(); ++i) {
      if (texts[i].size() != length) {
        invalid = true;
        continue;
      }
      apply(texts[i], i);
    }
    return true;
  };
  // A layer command with a single int setting.
  auto layerInt = [&](auto set) -> bool {
    if (!needs(2)) return false;
    FontLayer* layer = nullptr;
    int v = 0;
    if (layerArg(layer)) {
      if (SingleInt(args[2], v))
        set(layer, v);
      else
        invalid = true;
    }
    return true;
  };
  // A layer command with a character list and an int list.
  auto layerCharInts = [&](auto set) -> bool {
    if (!needs(3)) return false;
    FontLayer* layer = nullptr;
    if (layerArg(layer)) {
      std::vector<std::string> chars;
      std::vector<int> values;
      if (!ResolveStrings(args[2], chars) || !ResolveInts(args[3], values)) {
        invalid = true;
      } else if (!perChar(values.size(), chars, 1, [&](const std::string& c, size_t i) {
                   set(layer->mCharData[static_cast<uint8_t>(c[0])], values[i]);
                 })) {
        return false;
      }
    }
    return true;
  };
  auto layerColor = [&](Color FontLayer::*field) -> bool {
    if (!needs(2)) return false;
    FontLayer* layer = nullptr;
    if (layerArg(layer)) {
      std::vector<double> v;
      if (!ResolveDoubles(args[2], v) || v.size() != 4 ||
          std::any_of(v.begin(), v.end(), [](double d) { return d < 0.0 || d > 1.0; }))
        invalid = true;
      else
        layer->*field = Color(Component(v[0]), Component(v[1]), Component(v[2]), Component(v[3]));
    }
    return true;
  };

  bool ok = true;
  if (command == "DEFINE") {
    if (!needs(2)) return false;
    return DefineName(args[1], args[2]);
  } else if (command == "CREATEHORZSPANRECTLIST") {
    if (!needs(3)) return false;
    return CreateHorzSpanRectList(params);
  } else if (command == "SETDEFAULTPOINTSIZE") {
    if (!needs(1)) return false;
    if (!SingleInt(args[1], mDefaultPointSize)) invalid = true;
  } else if (command == "SETCHARMAP") {
    if (!needs(2)) return false;
    std::vector<std::string> from, to;
    if (!ResolveStrings(args[1], from) || !ResolveStrings(args[2], to)) {
      invalid = true;
    } else {
      if (from.size() != to.size()) return Fail(kSizeMismatch);
      for (size_t i = 0; i < from.size(); ++i) {
        if (from[i].size() != 1 || to[i].size() != 1) {
          invalid = true;
          continue;
        }
        mCharMap[static_cast<uint8_t>(from[i][0])] = static_cast<uint8_t>(to[i][0]);
      }
    }
  } else if (command == "CREATELAYER" || command == "CREATELAYERFROM") {
    bool copy = command == "CREATELAYERFROM";
    if (!needs(copy ? 2 : 1)) return false;
    std::string name;
    FontLayer* source = nullptr;
    if (!SingleName(args[1], name)) {
      invalid = true;
    } else if (!copy || GetLayer(args[2], source)) {
      if (copy)
        mFontLayerList.push_back(*source);
      else
        mFontLayerList.emplace_back(this);
      FontLayer* layer = &mFontLayerList.back();
      if (mFontLayerMap.count(name))
        Fail("Layer Already Exists");  // the layer stays, unnamed
      else
        mFontLayerMap[name] = layer;
    } else {
      invalid = true;
    }
  } else if (command == "LAYERREQUIRETAGS" || command == "LAYEREXCLUDETAGS") {
    if (!needs(2)) return false;
    FontLayer* layer = nullptr;
    if (layerArg(layer)) {
      std::vector<std::string> tags;
      if (!ResolveStrings(args[2], tags)) {
        invalid = true;
      } else {
        auto& target = command == "LAYERREQUIRETAGS" ? layer->mRequiredTags : layer->mExcludedTags;
        for (const std::string& tag : tags) target.push_back(ToUpperCase(tag));
      }
    }
  } else if (command == "LAYERPOINTRANGE") {
    if (!needs(3)) return false;
    FontLayer* layer = nullptr;
    if (layerArg(layer)) {
      int lo = 0, hi = 0;
      if (SingleInt(args[2], lo) && SingleInt(args[3], hi)) {
        layer->mMinPointSize = lo;
        layer->mMaxPointSize = hi;
      } else {
        invalid = true;
      }
    }
  } else if (command == "LAYERSETPOINTSIZE") {
    ok = layerInt([](FontLayer* l, int v) { l->mPointSize = v; });
  } else if (command == "LAYERSETIMAGE") {
    if (!needs(2)) return false;
    FontLayer* layer = nullptr;
    if (layerArg(layer) && !SetLayerImage(layer, args[2])) return false;
  } else if (command == "LAYERSETDRAWMODE") {
    ok = layerInt([&](FontLayer* l, int v) {
      if (v == 0 || v == 1)
        l->mDrawMode = v;
      else
        invalid = true;
    });
  } else if (command == "LAYERSETCOLORMULT") {
    ok = layerColor(&FontLayer::mColorMult);
  } else if (command == "LAYERSETCOLORADD") {
    ok = layerColor(&FontLayer::mColorAdd);
  } else if (command == "LAYERSETASCENT") {
    ok = layerInt([](FontLayer* l, int v) { l->mAscent = v; });
  } else if (command == "LAYERSETASCENTPADDING") {
    ok = layerInt([](FontLayer* l, int v) { l->mAscentPadding = v; });
  } else if (command == "LAYERSETLINESPACINGOFFSET") {
    ok = layerInt([](FontLayer* l, int v) { l->mLineSpacingOffset = v; });
  } else if (command == "LAYERSETOFFSET") {
    if (!needs(2)) return false;
    FontLayer* layer = nullptr;
    if (layerArg(layer)) {
      std::vector<int> v;
      if (ResolveInts(args[2], v) && v.size() == 2) {
        layer->mOffsetX = v[0];
        layer->mOffsetY = v[1];
      } else {
        invalid = true;
      }
    }
  } else if (command == "LAYERSETCHARWIDTHS") {
    ok = layerCharInts([](FontCharData& c, int v) { c.mWidth = v; });
  } else if (command == "LAYERSETSPACING") {
    ok = layerInt([](FontLayer* l, int v) { l->mSpacing = v; });
  } else if (command == "LAYERSETIMAGEMAP") {
    if (!needs(3)) return false;
    FontLayer* layer = nullptr;
    if (layerArg(layer) && !SetLayerImageMap(layer, args[2], args[3], invalid)) return false;
  } else if (command == "LAYERSETCHAROFFSETS") {
    if (!needs(3)) return false;
    FontLayer* layer = nullptr;
    if (layerArg(layer)) {
      std::vector<std::string> chars;
      ListDataElement pairs;
      if (!ResolveStrings(args[2], chars) || !ResolveListValue(args[3], &pairs)) {
        invalid = true;
      } else if (!perChar(pairs.elements.size(), chars, 1, [&](const std::string& c, size_t i) {
                   std::vector<int> v;
                   if (!ResolveInts(pairs.elements[i], v) || v.size() != 2) {
                     invalid = true;
                     return;
                   }
                   FontCharData& data = layer->mCharData[static_cast<uint8_t>(c[0])];
                   data.mOffsetX = v[0];
                   data.mOffsetY = v[1];
                 })) {
        return false;
      }
    }
  } else if (command == "LAYERSETKERNINGPAIRS") {
    if (!needs(3)) return false;
    FontLayer* layer = nullptr;
    if (layerArg(layer)) {
      std::vector<std::string> pairs;
      std::vector<int> values;
      if (!ResolveStrings(args[2], pairs) || !ResolveInts(args[3], values)) {
        invalid = true;
      } else if (!perChar(values.size(), pairs, 2, [&](const std::string& p, size_t i) {
                   layer->mCharData[static_cast<uint8_t>(p[0])].mKerningOffsets[static_cast<uint8_t>(p[1])] =
                       static_cast<int8_t>(values[i]);
                 })) {
        return false;
      }
    }
  } else if (command == "LAYERSETBASEORDER") {
    ok = layerInt([](FontLayer* l, int v) { l->mBaseOrder = v; });
  } else if (command == "LAYERSETCHARORDERS") {
    ok = layerCharInts([](FontCharData& c, int v) { c.mOrder = v; });
  } else {
    return Fail("Unknown Command");
  }
  if (!ok) return false;
  if (invalid) return Fail(kInvalidType);
  return true;
}

}  // namespace Zuvi

/*
 * Builds the layers of an image font, either from a descriptor made of commands or from a single
 * image strip with a list of widths. For a descriptor, BeginLoad prepares the error header and
 * base path, and ExecuteCommand looks up a parsed command in a table and runs it through a
 * short-lived Command object, which changes the layers, definitions and character map held here.
 * Layers must be created before commands can name them. The strip route fills one layer under a
 * fixed key. Once mInitialized is set, further loads are refused.
 */
#include "framework/graphics/FontData.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <string_view>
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
  // Cleared before the type check, so a list argument leaves 0 in the caller's variable and not
  // its earlier value.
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

// Cuts the fraction off: 0.5 gives 127 and 1.0 gives 255. SetLayerColor checks the range from 0 to
// 1 first, which keeps the result within a byte.
int Component(double v) { return static_cast<int>(v * 255.0); }

}  // namespace

// Starts as the identity, so a character stands for itself until SetCharMap or the letter-case
// fallback of a strip changes its entry.
FontData::FontData() {
  for (int i = 0; i < 256; ++i) mCharMap[i] = static_cast<uint8_t>(i);
}

// The definitions and the images in mImageMap are owned here. Layers just point at their images,
// so several can share one without a double delete, and the image given to AddLegacyLayer is not
// in the map and is not deleted here.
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

// The path does two jobs: it names the source in error messages, and its directory is where
// SetLayerImage starts to resolve image names. The name passed to LoadFromText therefore matters
// in the same way.
void FontData::BeginLoad(const std::string& path) {
  mCurrentLine.clear();
  mFontErrorHeader = "Font Descriptor Error in " + path + "\r\n";
  mSourceFile = path;
}

// True means that a load was tried, not that it worked: the outcome of the parse is in
// mInitialized. False means the data had been loaded before.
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
  // mFontLayerMap and the commands keep pointers to elements of this list, so its container must
  // not move elements when it grows.
  FontLayer* layer = &mFontLayerList.back();
  mFontLayerMap[""] = layer;
  layer->mImage = image;
  layer->mDefaultHeight = image ? image->mHeight : 0;
  // The full image height serves as the ascent until LoadLegacyWidths reads another from the text.
  layer->mAscent = layer->mDefaultHeight;
  return true;
}

// The layer is added before the text is read because LoadLegacyWidths looks it up in the map.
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

// The text gives the width of a space, the ascent, then pairs of a character and its width. With
// "5 12 A 7 B 6" the space is 5 wide, the ascent is 12, A covers x 0 to 7 and B x 7 to 13 of the
// strip. The space needs its own leading number because reading a character skips blanks.
bool FontData::LoadLegacyWidths(Image* image, const std::string& widthsText) {
  FontLayer* layer = mFontLayerMap[""];
  int imageHeight = image ? image->mHeight : 0;
  std::istringstream in(widthsText);
  int spaceWidth = 0, ascent = 0;
  if (in >> spaceWidth) {
    layer->mCharData[uint8_t(' ')].mWidth = spaceWidth;
    // If no number follows, the ascent set by AddLegacyLayer stays, and the failed stream also
    // ends the reading of pairs below.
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
    // A width of 0 counts as absent. With a present and A absent, entry A of the map becomes a;
    // when both or neither are present, the two entries keep their values.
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

// Fails in two ways: a list in place of a name gives false without a report, an unknown name is
// reported through Fail. layer is null in both cases.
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

// Takes ownership of value and frees the definition it replaces. For a new name the slot starts as
// null, and deleting null does nothing.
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
    // Resolving into a fresh list keeps the old definition untouched on failure; the partly filled
    // list is then freed here.
    if (!ResolveList(static_cast<ListDataElement*>(value), list)) {
      delete list;
      return false;
    }
    stored = list;
  } else {
    DataElement* defined = FindDefine(static_cast<SingleDataElement*>(value)->value);
    // The map deletes what it holds, so it needs a copy of its own, both of an existing definition
    // and of the parsed token.
    stored = defined ? defined->Duplicate() : value->Duplicate();
  }
  // Stored last, once the value is complete: a redefinition that refers to its own name has by
  // then read the old value, which this call deletes.
  StoreDefine(name, stored);
  return true;
}

// Cuts a horizontal strip into rectangles, with the widths list taking the place of the rect's own
// width. A rect of (0, 0, 12, 20) with widths 5 and 7 gives (0, 0, 5, 20) and (5, 0, 7, 20).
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
  // Keyed by the resolved path, so layers that name the same file share one image, which is loaded
  // and converted once and deleted once.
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

// Reports in two ways: false means that Fail has run already, while invalid set with a true result
// leaves the report to ExecuteCommand. Wrong entries are skipped and the rest still take effect.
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
    // The sums are made in long long because an int would overflow for large input: 2147483647
    // plus 1 must compare as too wide instead of wrapping to a negative number.
    if (r[0] < 0 || r[1] < 0 || static_cast<long long>(r[0]) + r[2] > layer->mImage->mWidth ||
        static_cast<long long>(r[1]) + r[3] > layer->mImage->mHeight)
      return Fail("Image rectangle out of bounds");
    if (charList[i].size() != 1) {
      invalid = true;
      continue;
    }
    layer->mCharData[static_cast<uint8_t>(charList[i][0])].mImageRect = Rect(r[0], r[1], r[2], r[3]);
  }
  // Takes the largest of rectangle height plus vertical offset over the layer's whole character
  // table, so characters mapped by earlier commands count too. A height of 20 with an offset of 3
  // needs 23. Offsets set after this command do not enter the height unless another image map is
  // set.
  long long height = 0;
  for (const FontCharData& c : layer->mCharData)
    height = std::max(height, static_cast<long long>(c.mImageRect.mHeight) + c.mOffsetY);
  layer->mDefaultHeight = static_cast<int>(std::min<long long>(height, std::numeric_limits<int>::max()));
  return true;
}

// One descriptor command being run, with one function per command.  Each
// gets exactly the number of arguments its entry in the table names.  An
// argument of the wrong type marks the command invalid: it does what it can
// with the others and fails after.  A function returns false when the
// command failed at once (the failure already reported).
class FontData::Command {
 public:
  using Run = bool (Command::*)();
  struct Entry {
    std::string_view name;  // upper case
    // Leaves out the command name, which sits in mArgs[0]; a count of 2 means that mArgs[1] and
    // mArgs[2] exist.
    size_t arguments;
    Run run;
  };

  // Holds references to the font and to the parsed list without copying them, so the object must
  // not outlive either.
  Command(FontData& font, ListDataElement* params) : mFont(font), mParams(params), mArgs(params->elements) {}

  static const Entry* Find(std::string_view name) {
    static constexpr Entry kCommands[] = {
        {"DEFINE", 2, &Command::Define},
        {"CREATEHORZSPANRECTLIST", 3, &Command::CreateHorzSpanRectList},
        {"SETDEFAULTPOINTSIZE", 1, &Command::SetDefaultPointSize},
        {"SETCHARMAP", 2, &Command::SetCharMap},
        {"CREATELAYER", 1, &Command::CreateLayer},
        {"CREATELAYERFROM", 2, &Command::CreateLayerFrom},
        {"LAYERREQUIRETAGS", 2, &Command::LayerRequireTags},
        {"LAYEREXCLUDETAGS", 2, &Command::LayerExcludeTags},
        {"LAYERPOINTRANGE", 3, &Command::LayerPointRange},
        {"LAYERSETPOINTSIZE", 2, &Command::LayerSetPointSize},
        {"LAYERSETIMAGE", 2, &Command::LayerSetImage},
        {"LAYERSETDRAWMODE", 2, &Command::LayerSetDrawMode},
        {"LAYERSETCOLORMULT", 2, &Command::LayerSetColorMult},
        {"LAYERSETCOLORADD", 2, &Command::LayerSetColorAdd},
        {"LAYERSETASCENT", 2, &Command::LayerSetAscent},
        {"LAYERSETASCENTPADDING", 2, &Command::LayerSetAscentPadding},
        {"LAYERSETLINESPACINGOFFSET", 2, &Command::LayerSetLineSpacingOffset},
        {"LAYERSETOFFSET", 2, &Command::LayerSetOffset},
        {"LAYERSETCHARWIDTHS", 3, &Command::LayerSetCharWidths},
        {"LAYERSETSPACING", 2, &Command::LayerSetSpacing},
        {"LAYERSETIMAGEMAP", 3, &Command::LayerSetImageMap},
        {"LAYERSETCHAROFFSETS", 3, &Command::LayerSetCharOffsets},
        {"LAYERSETKERNINGPAIRS", 3, &Command::LayerSetKerningPairs},
        {"LAYERSETBASEORDER", 2, &Command::LayerSetBaseOrder},
        {"LAYERSETCHARORDERS", 3, &Command::LayerSetCharOrders},
    };
    // The comparison is exact, hence the upper-case names in the table and the conversion in
    // ExecuteCommand. A new entry must state a count that covers the highest mArgs index its
    // function uses, since the functions do not check it themselves.
    for (const Entry& entry : kCommands)
      if (entry.name == name) return &entry;
    return nullptr;
  }

  bool mInvalid = false;

 private:
  bool Define() { return mFont.DefineName(mArgs[1], mArgs[2]); }

  bool CreateHorzSpanRectList() { return mFont.CreateHorzSpanRectList(mParams); }

  bool SetDefaultPointSize() {
    if (!SingleInt(mArgs[1], mFont.mDefaultPointSize)) mInvalid = true;
    return true;
  }

  bool SetCharMap() {
    std::vector<std::string> from, to;
    if (!mFont.ResolveStrings(mArgs[1], from) || !mFont.ResolveStrings(mArgs[2], to)) {
      mInvalid = true;
      return true;
    }
    if (from.size() != to.size()) return mFont.Fail(kSizeMismatch);
    for (size_t i = 0; i < from.size(); ++i) {
      if (from[i].size() != 1 || to[i].size() != 1) {
        mInvalid = true;
        continue;
      }
      // The cast comes before the indexing because char may be signed: byte 0xE9 would otherwise
      // index entry -23.
      mFont.mCharMap[static_cast<uint8_t>(from[i][0])] = static_cast<uint8_t>(to[i][0]);
    }
    return true;
  }

  bool CreateLayer() { return AddLayer(false); }
  bool CreateLayerFrom() { return AddLayer(true); }

  bool LayerRequireTags() { return AddTags(&FontLayer::mRequiredTags); }
  bool LayerExcludeTags() { return AddTags(&FontLayer::mExcludedTags); }

  bool LayerPointRange() {
    FontLayer* layer = nullptr;
    if (LayerArg(layer)) {
      int lo = 0, hi = 0;
      // Both limits are read before either is stored, so a bad one leaves the layer's old range
      // whole.
      if (SingleInt(mArgs[2], lo) && SingleInt(mArgs[3], hi)) {
        layer->mMinPointSize = lo;
        layer->mMaxPointSize = hi;
      } else {
        mInvalid = true;
      }
    }
    return true;
  }

  bool LayerSetPointSize() { return SetLayerInt([](FontLayer* l, int v) { l->mPointSize = v; }); }

  bool LayerSetImage() {
    FontLayer* layer = nullptr;
    // False just for a failure in SetLayerImage, which comes back already reported. A missing
    // layer gives true here, with mInvalid set by LayerArg.
    return !(LayerArg(layer) && !mFont.SetLayerImage(layer, mArgs[2]));
  }

  bool LayerSetDrawMode() {
    return SetLayerInt([&](FontLayer* l, int v) {
      // The two values accepted are those of DRAWMODE_NORMAL and DRAWMODE_ADDITIVE; a new draw
      // mode has to be let through here as well.
      if (v == 0 || v == 1)
        l->mDrawMode = v;
      else
        mInvalid = true;
    });
  }

  bool LayerSetColorMult() { return SetLayerColor(&FontLayer::mColorMult); }
  bool LayerSetColorAdd() { return SetLayerColor(&FontLayer::mColorAdd); }
  bool LayerSetAscent() { return SetLayerInt([](FontLayer* l, int v) { l->mAscent = v; }); }
  bool LayerSetAscentPadding() { return SetLayerInt([](FontLayer* l, int v) { l->mAscentPadding = v; }); }
  bool LayerSetLineSpacingOffset() { return SetLayerInt([](FontLayer* l, int v) { l->mLineSpacingOffset = v; }); }

  bool LayerSetOffset() {
    FontLayer* layer = nullptr;
    if (LayerArg(layer)) {
      std::vector<int> v;
      if (mFont.ResolveInts(mArgs[2], v) && v.size() == 2) {
        layer->mOffsetX = v[0];
        layer->mOffsetY = v[1];
      } else {
        mInvalid = true;
      }
    }
    return true;
  }

  bool LayerSetCharWidths() { return SetCharInts([](FontCharData& c, int v) { c.mWidth = v; }); }
  bool LayerSetSpacing() { return SetLayerInt([](FontLayer* l, int v) { l->mSpacing = v; }); }

  bool LayerSetImageMap() {
    FontLayer* layer = nullptr;
    return !(LayerArg(layer) && !mFont.SetLayerImageMap(layer, mArgs[2], mArgs[3], mInvalid));
  }

  bool LayerSetCharOffsets() {
    FontLayer* layer = nullptr;
    if (!LayerArg(layer)) return true;
    std::vector<std::string> chars;
    ListDataElement pairs;
    if (!mFont.ResolveStrings(mArgs[2], chars) || !mFont.ResolveListValue(mArgs[3], &pairs)) {
      mInvalid = true;
      return true;
    }
    return PerChar(pairs.elements.size(), chars, 1, [&](const std::string& c, size_t i) {
      std::vector<int> v;
      if (!mFont.ResolveInts(pairs.elements[i], v) || v.size() != 2) {
        mInvalid = true;
        return;
      }
      FontCharData& data = layer->mCharData[static_cast<uint8_t>(c[0])];
      data.mOffsetX = v[0];
      data.mOffsetY = v[1];
    });
  }

  bool LayerSetKerningPairs() {
    return SetTextInts(2, [](FontLayer& layer, const std::string& pair, int v) {
      FontCharData& first = layer.mCharData[static_cast<uint8_t>(pair[0])];
      // Kept with the first character and indexed by the second: the value for "AV" lands in entry
      // V of A. It is narrowed to int8_t, so offsets have to lie from -128 to 127.
      first.mKerningOffsets[static_cast<uint8_t>(pair[1])] = static_cast<int8_t>(v);
    });
  }

  bool LayerSetBaseOrder() { return SetLayerInt([](FontLayer* l, int v) { l->mBaseOrder = v; }); }
  bool LayerSetCharOrders() { return SetCharInts([](FontCharData& c, int v) { c.mOrder = v; }); }

  // What several commands share.

  // A new layer, empty or a copy of the one named by the second argument.
  bool AddLayer(bool copy) {
    std::string name;
    FontLayer* source = nullptr;
    if (!SingleName(mArgs[1], name)) {
      mInvalid = true;
    } else if (!copy || mFont.GetLayer(mArgs[2], source)) {
      // A copy takes the source's settings as they are at this point; later commands on the source
      // do not reach it.
      if (copy)
        mFont.mFontLayerList.push_back(*source);
      else
        mFont.mFontLayerList.emplace_back(&mFont);
      FontLayer* layer = &mFont.mFontLayerList.back();
      if (mFont.mFontLayerMap.count(name))
        mFont.Fail("Layer Already Exists");  // the layer stays, unnamed
      else
        mFont.mFontLayerMap[name] = layer;
    } else {
      mInvalid = true;
    }
    return true;
  }

  bool AddTags(std::vector<std::string> FontLayer::*target) {
    FontLayer* layer = nullptr;
    if (LayerArg(layer)) {
      std::vector<std::string> tags;
      if (!mFont.ResolveStrings(mArgs[2], tags)) {
        mInvalid = true;
      } else {
        // Tags are added to those of earlier commands instead of replacing them, and stored in
        // upper case so that their spelling in the descriptor does not matter.
        for (const std::string& tag : tags) (layer->*target).push_back(ToUpperCase(tag));
      }
    }
    return true;
  }

  // The layer named by the first argument; a missing one marks the command
  // invalid after GetLayer has reported it.
  bool LayerArg(FontLayer*& layer) {
    if (!mFont.GetLayer(mArgs[1], layer)) mInvalid = true;
    return layer != nullptr;
  }

  // A character list and a value list of the same length: apply(c, i) for
  // every text of `length` characters; the others make the command invalid.
  template <typename Apply>
  bool PerChar(size_t valueCount, const std::vector<std::string>& texts, size_t length, Apply apply) {
    // Checked before the first apply, so lists of unequal length change nothing in the layer.
    if (texts.size() != valueCount) return mFont.Fail(kSizeMismatch);
    for (size_t i = 0; i < texts.size(); ++i) {
      if (texts[i].size() != length) {
        mInvalid = true;
        continue;
      }
      // The index counts skipped texts too, which keeps the later texts paired with their own
      // values.
      apply(texts[i], i);
    }
    return true;
  }

  // A layer command with a single int setting.
  template <typename Set>
  bool SetLayerInt(Set set) {
    FontLayer* layer = nullptr;
    int v = 0;
    if (LayerArg(layer)) {
      if (SingleInt(mArgs[2], v))
        set(layer, v);
      else
        mInvalid = true;
    }
    return true;
  }

  // A layer command with a list of texts of `length` characters and an int
  // list: set(layer, text, value) for each pair.
  template <typename Set>
  bool SetTextInts(size_t length, Set set) {
    FontLayer* layer = nullptr;
    if (!LayerArg(layer)) return true;
    std::vector<std::string> texts;
    std::vector<int> values;
    if (!mFont.ResolveStrings(mArgs[2], texts) || !mFont.ResolveInts(mArgs[3], values)) {
      mInvalid = true;
      return true;
    }
    // PerChar has checked the length before set runs, so setters may index the text's characters
    // directly.
    return PerChar(values.size(), texts, length,
                   [&](const std::string& text, size_t i) { set(*layer, text, values[i]); });
  }

  // A layer command with a character list and an int list.
  template <typename Set>
  bool SetCharInts(Set set) {
    return SetTextInts(1, [&](FontLayer& layer, const std::string& c, int v) {
      set(layer.mCharData[static_cast<uint8_t>(c[0])], v);
    });
  }

  // A colour of four components from 0 to 1.
  bool SetLayerColor(Color FontLayer::*field) {
    FontLayer* layer = nullptr;
    if (LayerArg(layer)) {
      std::vector<double> v;
      // The count is tested before the components are used, and one value out of range rejects the
      // colour whole. For 1, 1, 1, 0.5 the layer gets 255, 255, 255, 127.
      if (!mFont.ResolveDoubles(mArgs[2], v) || v.size() != 4 ||
          std::any_of(v.begin(), v.end(), [](double d) { return d < 0.0 || d > 1.0; }))
        mInvalid = true;
      else
        layer->*field = Color(Component(v[0]), Component(v[1]), Component(v[2]), Component(v[3]));
    }
    return true;
  }

  FontData& mFont;
  ListDataElement* mParams;
  std::vector<DataElement*>& mArgs;
};

// Takes the first element as a single token without a check, so the caller must not pass an empty
// list or one that starts with a nested list.
bool FontData::ExecuteCommand(ListDataElement* params) {
  auto& args = params->elements;
  const Command::Entry* entry = Command::Find(ToUpperCase(static_cast<SingleDataElement*>(args[0])->value));
  if (entry == nullptr) return Fail("Unknown Command");
  if (args.size() - 1 != entry->arguments) return Fail(kInvalidCount);
  Command command(*this, params);
  // False means that the function has reported its failure, so nothing is added here. Wrong
  // argument types are collected in mInvalid instead and reported once below, after the valid
  // parts have been applied.
  if (!(command.*entry->run)()) return false;
  if (command.mInvalid) return Fail(kInvalidType);
  return true;
}

}  // namespace Zuvi

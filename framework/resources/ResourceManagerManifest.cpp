// The resource manifest reader of the resource manager.
//
// <ResourceManifest>
//   <Resources id="Group">
//     <SetDefaults path="images\" idprefix="IMAGE_"/>
//     <Image path="stove" rows="1" cols="4" anim="loop" .../>
//     <Sound path="!program"/>  <Font path="fonts\main.txt" tags="bold"/>
//   </Resources>
// </ResourceManifest>
//
// Reading loads nothing: it fills the image, sound and font tables.  Each
// failure while reading carries the manifest's line and file name.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/resources/CxImage.h"
#include "framework/resources/DataPack.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/XMLParser.h"

namespace Zuvi {

namespace {

// The attribute's value, or null when the element does not have it.
const std::string* Attribute(const XMLItem& item, const char* name) {
  // Null means absent, so an attribute present but empty still gives a pointer, to an empty
  // string. The pointer leads into the item's own map: use it before the item is read into again
  // or destroyed.
  auto it = item.attributeMap.find(name);
  return it == item.attributeMap.end() ? nullptr : &it->second;
}

// Only presence counts and the value is never read, so nopal="0" turns the flag on just as
// nopal="1" does.
bool Has(const XMLItem& item, const char* name) { return Attribute(item, name) != nullptr; }

// Leading white space, an optional sign, digits; text without digits reads
// 0, and values beyond the int range stop at its ends.
int ReadDecimal(const char* text) {
  // strtol stops at the first character that is not a digit, which lets ReadIntList pass the rest
  // of a list without cutting it. Where long is 32 bits, strtol itself clamps and the two tests
  // below never apply.
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// "10,20," gives 10, 20, 0; the empty text gives the single value 0.
std::vector<int> ReadIntList(const std::string& text) {
  std::vector<int> list;
  size_t pos = 0;
  for (;;) {
    list.push_back(ReadDecimal(text.c_str() + pos));
    size_t comma = text.find(',', pos);
    if (comma == std::string::npos) return list;
    // After a trailing comma pos equals the length, so the next round reads the terminator as 0.
    // For "10,20," pos goes 0, 3, 6.
    pos = comma + 1;
  }
}

}  // namespace

// The constant false lets callers write "return Fail(...)". The position is added only while
// parser_ exists, so a failure found during a parse must be reported before parser_ is reset.
bool ResourceManager::Fail(const std::string& text) {
  if (failed_) return false;
  failed_ = true;
  errorText_ = text;
  if (parser_) {
    if (parser_->lineNumber > 0) errorText_ += FormatString(" on Line %d", parser_->lineNumber);
    std::string file = parser_->GetFileName();
    if (!file.empty()) errorText_ += " in File '" + file + "'";
  }
  return false;
}

bool ResourceManager::ParseManifest(const std::string& path) {
  parser_ = std::make_unique<XMLParser>();
  // The entry's bytes, read by the parser during the whole parse.
  std::unique_ptr<char, decltype(&std::free)> entry(nullptr, &std::free);
  // With a pack open the manifest comes from the pack alone; a missing entry does not fall back to
  // a loose file.
  if (imagePack) {
    // A marker for "not found": if data still points here after ReadEntry, there was no entry.
    // That case must return before entry takes the pointer, because this array is on the stack and
    // must not reach free.
    char missing[] = "error";
    char* data = missing;
    int size = 0;
    imagePack->ReadEntry(data, size, path);
    if (data == missing) {
      Fail("Resource file not found: " + path);
      parser_.reset();
      return false;
    }
    entry.reset(data);
    if (!parser_->OpenBuffer(data, size, path)) Fail("Resource file not found: " + path);
  } else if (!parser_->OpenFile(path)) {
    Fail("Resource file not found: " + path);
  }

  bool rootFound = false;
  XMLItem item;
  // Skips whatever comes before the first start tag, and that tag alone decides whether the root
  // is right.
  while (!parser_->HasFailed) {
    if (!parser_->ReadNext(item)) {
      Fail(parser_->GetErrorText());
      break;
    }
    if (item.type == XML_ITEM_START) {
      rootFound = item.value == "ResourceManifest";
      break;
    }
  }
  // After an open or parse failure this call changes nothing, since the first failure stands.
  if (!rootFound) Fail("Expecting ResourceManifest tag");
  // Runs after a failure too, because it releases the parser and turns the failure record into the
  // result. A failure recorded before this parse therefore also makes it return false.
  return ReadManifestSections();
}

bool ResourceManager::ReadManifestSections() {
  XMLItem item;
  while (!parser_->HasFailed && parser_->ReadNext(item)) {
    if (item.type == XML_ITEM_START) {
      if (item.value != "Resources") {
        Fail("Invalid Section '" + item.value + "'");
        break;
      }
      const std::string* id = Attribute(item, "id");
      // Every record read until the next Resources tag is stamped with this name. Two sections
      // with the same id add to one group.
      currentGroup_ = id ? *id : std::string();
      if (currentGroup_.empty()) {
        Fail("No id specified.");
        break;
      }
      if (!ReadSection(item)) break;
    } else if (item.type == XML_ITEM_TEXT) {
      Fail("Element Not Expected '" + item.value + "'");
      break;
    }
  }
  // ReadSection returns a plain false when the parser stops, so the parser's own error is picked
  // up here. An error already recorded by an element reader is kept.
  if (parser_->HasFailed) Fail(parser_->GetErrorText());
  // Must follow the last Fail, which takes the line and file name from the parser.
  parser_.reset();
  return !failed_;
}

bool ResourceManager::ReadSection(const XMLItem&) {
  XMLItem item;
  for (;;) {
    if (!parser_->ReadNext(item)) return false;
    if (item.type == XML_ITEM_START) {
      bool read;
      if (item.value == "Image")
        read = ReadImageElement(item);
      else if (item.value == "Sound")
        read = ReadSoundElement(item);
      else if (item.value == "Font")
        read = ReadFontElement(item);
      else if (item.value == "SetDefaults")
        read = ReadSetDefaults(item);
      else
        return Fail("Invalid Section '" + item.value + "'");
      if (!read) return false;
      // Overwrites the element's attributes, so the readers above must have copied what they need.
      // Each element must close at once: nested elements and text are refused.
      if (!parser_->ReadNext(item)) return false;
      if (item.type != XML_ITEM_END) return Fail("Unexpected element found.");
    } else if (item.type == XML_ITEM_TEXT) {
      return Fail("Element Not Expected '" + item.value + "'");
    } else if (item.type == XML_ITEM_END) {
      // Child end tags are consumed above, so an end seen here closes the section itself.
      return true;
    }
  }
}

bool ResourceManager::ReadCommonAttributes(const XMLItem& item, std::unique_ptr<BaseRes> record, ResMap& table) {
  const std::string* pathValue = Attribute(item, "path");
  if (!pathValue || pathValue->empty()) return Fail("No path specified.");
  const std::string& value = *pathValue;
  // Values starting with "!" are not joined to the default path, but only the exact text
  // "!program" marks the record as supplied by the program.
  if (value[0] == '!') {
    record->path = value;
    record->programSupplied = value == "!program";
  } else {
    record->path = defaultPath_ + value;
  }
  const std::string* id = Attribute(item, "id");
  // The prefix goes before an explicit id as well: prefix "IMAGE_" and id "stove" give
  // "IMAGE_stove".
  std::string key = idPrefix_ + (id ? *id : FileNameOfPath(record->path, true));
  record->group = currentGroup_;
  // Ids are unique per table, not per group: two groups cannot both define one image id, while an
  // image and a sound may share it. Callers may use their raw pointer only after true, when the
  // table owns the record.
  if (!table.emplace(key, std::move(record)).second) return Fail("Resource already defined.");
  return true;
}

bool ResourceManager::ReadImageElement(const XMLItem& item) {
  auto owned = std::make_unique<ImageRes>();
  ImageRes* res = owned.get();
  if (!ReadCommonAttributes(item, std::move(owned), images_)) return false;

  // Without an app this is false, so nobits2d applies and nobits3d does not. The mode is sampled
  // during parsing and fixed into purgeBits.
  const bool hardware3D = app_ && app_->IsHardware3DOn();
  res->image = nullptr;
  res->palettize = !Has(item, "nopal");
  res->a4r4g4b4 = Has(item, "a4r4g4b4");
  res->a8r8g8b8 = Has(item, "a8r8g8b8");
  res->surface = Has(item, "ddsurface");
  res->purgeBits =
      Has(item, "nobits") || (hardware3D && Has(item, "nobits3d")) || (!hardware3D && Has(item, "nobits2d"));
  res->minSubdivide = Has(item, "minsubdivide");
  res->lookForAlpha = !Has(item, "noalpha");
  if (const std::string* v = Attribute(item, "alphaimage")) res->alphaImagePath = defaultPath_ + *v;
  if (const std::string* v = Attribute(item, "alphagrid")) res->alphaGridPath = defaultPath_ + *v;

  // Text without digits reads as 0 and is then refused by the check below.
  if (const std::string* v = Attribute(item, "rows")) res->rows = ReadDecimal(v->c_str());
  if (const std::string* v = Attribute(item, "cols")) res->cols = ReadDecimal(v->c_str());
  // The image's cells and the alpha grid divide by these.
  if (res->rows < 1 || res->cols < 1) return Fail("Invalid rows or cols: both must be 1 or more.");
  // Not one pixel a cell in the largest picture the image layer decodes; the
  // animation would otherwise size its frame lists from these counts.
  if (uint64_t(res->rows) * uint64_t(res->cols) > kMaxImagePixels)
    return Fail("Invalid rows or cols: more cells than any image has pixels.");

  AnimationInfo& anim = res->animation;
  if (const std::string* v = Attribute(item, "anim")) {
    std::string type = ToLowerCase(*v);
    if (type == "none")
      anim.mAnimType = ANIM_NONE;
    else if (type == "once")
      anim.mAnimType = ANIM_ONCE;
    else if (type == "loop")
      anim.mAnimType = ANIM_LOOP;
    else if (type == "pingpong")
      anim.mAnimType = ANIM_PINGPONG;
    else
      return Fail("Invalid animation type.");
  }
  if (anim.mAnimType == ANIM_NONE) return true;

  // The longer side gives the frame count: 1 row by 4 columns is 4 frames.
  int frames = std::max(res->rows, res->cols);
  if (const std::string* v = Attribute(item, "framedelay")) anim.mFrameDelay = ReadDecimal(v->c_str());
  const std::string* begin = Attribute(item, "begindelay");
  const std::string* end = Attribute(item, "enddelay");
  if (const std::string* v = Attribute(item, "perframedelay")) anim.mPerFrameDelay = ReadIntList(*v);
  if (const std::string* v = Attribute(item, "framemap")) anim.mFrameMap = ReadIntList(*v);
  anim.Compute(frames, begin ? ReadDecimal(begin->c_str()) : 0, end ? ReadDecimal(end->c_str()) : 0);
  return true;
}

bool ResourceManager::ReadSoundElement(const XMLItem& item) {
  auto owned = std::make_unique<SoundRes>();
  SoundRes* res = owned.get();
  if (!ReadCommonAttributes(item, std::move(owned), sounds_)) return false;
  res->soundId = -1;
  res->volume = -1.0;
  res->pan = 0;
  double volume;
  int pan;
  // Text that does not parse, such as "loud", leaves the default of -1.0 in place.
  if (const std::string* v = Attribute(item, "volume"); v && std::sscanf(v->c_str(), "%lf", &volume) == 1)
    res->volume = volume;
  if (const std::string* v = Attribute(item, "pan"); v && std::sscanf(v->c_str(), "%d", &pan) == 1) res->pan = pan;
  return true;
}

bool ResourceManager::ReadFontElement(const XMLItem& item) {
  auto owned = std::make_unique<FontRes>();
  FontRes* res = owned.get();
  if (!ReadCommonAttributes(item, std::move(owned), fonts_)) return false;
  // Unlike an image's alpha paths, this one is stored as written, without the default path.
  if (const std::string* v = Attribute(item, "image")) res->imagePath = *v;
  if (const std::string* v = Attribute(item, "tags")) res->tags = *v;
  return true;
}

bool ResourceManager::ReadSetDefaults(const XMLItem& item) {
  // Stripping first leaves one separator whether or not the value ends in a slash. The new default
  // affects later elements only, including those in following sections; paths already stored stay
  // as they are.
  if (const std::string* v = Attribute(item, "path")) defaultPath_ = StripTrailingSlash(*v) + "/";
  // An absent attribute keeps the current prefix, while idprefix="" removes it.
  if (const std::string* v = Attribute(item, "idprefix")) idPrefix_ = *v;
  return true;
}

}  // namespace Zuvi

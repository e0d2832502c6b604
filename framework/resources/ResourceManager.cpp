// Group loading of the resource manager: images become display images,
// sounds take slots of the sound manager, fonts become image fonts.
#include "framework/resources/ResourceManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "framework/app/GameServices.h"
#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/audio/DSoundManager.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/ImageFont.h"
#include "framework/resources/DataPack.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/XMLParser.h"

namespace Zuvi {

namespace {

// The record of the id when it is loaded, else null.
template <class Res>
Res* FindLoaded(const ResourceManager::ResMap& table, const std::string& id) {
  // The cast is unchecked, so Res must be the record type that the table holds. A record that
  // exists but is not loaded counts as missing.
  auto it = table.find(id);
  if (it == table.end()) return nullptr;
  auto* res = static_cast<Res*>(it->second.get());
  return res->Loaded() ? res : nullptr;
}

}  // namespace

void ResourceManager::ImageRes::FreeLoaded() {
  // Clearing the pointer lets FreeGroup run over records that are already free.
  delete image;
  image = nullptr;
}

void ResourceManager::FontRes::FreeLoaded() {
  // The font goes first because it was built on fontImage. A picture left by a failed load, with
  // no font beside it, is released here as well.
  delete font;
  font = nullptr;
  delete fontImage;
  fontImage = nullptr;
}

ResourceManager::ResourceManager(ZuviAppBase* app)
    : imageCursor_(images_.begin()), soundCursor_(sounds_.begin()), fontCursor_(fonts_.begin()), app_(app) {}

ResourceManager::~ResourceManager() {
  images_.clear();
  sounds_.clear();
  fonts_.clear();
  // Must come before the delete, or the image loader would keep a pointer to a deleted pack. The
  // resource records are cleared while the pack still exists.
  ImageLib::ForgetPack(imagePack);
  delete imagePack;
  imagePack = nullptr;
}

void ResourceManager::OpenImagePack() {
  auto* pack = new DataPack();
  // Failing to open the pack is not reported: imagePack is left as it was, and while it is null
  // the resources load from separate files.
  if (!pack->Open("data\\images.dat")) {
    delete pack;
    return;
  }
  imagePack = pack;
}

// Needs a non-null imagePack. When the entry is missing it returns false and leaves text
// unchanged.
bool ResourceManager::ReadPackEntry(const std::string& name, std::string& text) {
  char missing[] = "error";
  char* data = missing;
  int size = 0;
  imagePack->ReadEntry(data, size, name);
  // ReadEntry leaves data alone for a missing entry, so this compares pointers, not contents.
  // Otherwise data is a buffer to be freed here after the copy.
  if (data == missing) return false;
  text.assign(data, size_t(size));
  std::free(data);
  return true;
}

// ---------------------------------------------------------------------------
// Groups
// ---------------------------------------------------------------------------

void ResourceManager::BeginGroupLoad(const std::string& group) {
  // Prepares step-by-step loading through LoadNextInGroup; an empty name stands for every group.
  // It does not reset failed_, which LoadGroup does before calling it, and while failed_ is set no
  // step loads anything.
  currentGroup_ = group;
  groupReported_ = false;
  imageCursor_ = images_.begin();
  soundCursor_ = sounds_.begin();
  fontCursor_ = fonts_.begin();
}

bool ResourceManager::LoadGroup(const std::string& group) {
  errorText_.clear();
  failed_ = false;
  BeginGroupLoad(group);
  while (LoadNextInGroup()) {
  }
  // LoadNextInGroup returns false both when the group is complete and when a load fails, so
  // failed_ has to tell the two apart.
  return !failed_;
}

bool ResourceManager::LoadNextInGroup() {
  // Loads at most one resource per call, so a caller can do other work between steps. Images come
  // first, then sounds, then fonts, as || moves on only when a table has nothing more to load.
  if (LoadPendingImage() || LoadPendingSound() || LoadPendingFont()) return true;
  if (!groupReported_) {
    // The flag limits the report to one for each BeginGroupLoad, even if the caller goes on
    // calling after the end.
    groupReported_ = true;
    ReportPictures("loaded " + currentGroup_);
  }
  return false;
}

// With BAKEWHIRL_MEMORY_REPORT set, each group loaded or freed writes what
// the loaded pictures take to the debug output (scripts/cost.sh reads it).
void ResourceManager::ReportPictures(const std::string& event) const {
  // The variable is read once, on the first call, so changing it later has no effect. The report
  // text is built only when it is wanted.
  static const bool wanted = std::getenv("BAKEWHIRL_MEMORY_REPORT") != nullptr;
  if (wanted) DebugLog("resources", event + ": " + LoadedPictureReport());
}

template <class Res, class Load>
bool ResourceManager::LoadPending(ResMap& table, ResMap::iterator& cursor, Load load) {
  // A failed load returns false just like an exhausted table, so LoadNextInGroup goes on to the
  // next table; this check stops it from loading there.
  if (failed_) return false;
  for (; cursor != table.end(); ++cursor) {
    auto* res = static_cast<Res*>(cursor->second.get());
    // Skips records of other groups, those already loaded and those the program supplies itself.
    // Because the cursor only moves forward, a whole group is loaded in one pass over each table.
    if ((!currentGroup_.empty() && res->group != currentGroup_) || res->Loaded() || res->programSupplied) continue;
    // The cursor stays here: the next call finds the record loaded.
    return load(res);
  }
  return false;
}

bool ResourceManager::LoadPendingImage() {
  // The type, table, cursor and loader must belong together, since LoadPending casts each record
  // to the type named here.
  return LoadPending<ImageRes>(images_, imageCursor_, [this](ImageRes* res) { return LoadImageResource(res); });
}

bool ResourceManager::LoadPendingSound() {
  return LoadPending<SoundRes>(sounds_, soundCursor_, [this](SoundRes* res) { return LoadSoundResource(res); });
}

bool ResourceManager::LoadPendingFont() {
  return LoadPending<FontRes>(fonts_, fontCursor_, [this](FontRes* res) { return LoadFontResource(res); });
}

void ResourceManager::FreeGroup(const std::string& group) {
  // Frees what the records hold but keeps the records, so the group can be loaded again. An empty
  // name frees every group.
  for (ResMap* table : {&images_, &sounds_, &fonts_})
    for (auto& [id, res] : *table) {
      if (!group.empty() && res->group != group) continue;
      if (table == &sounds_) {
        // The slot goes back to the sound manager for later loads.
        int32_t soundId = static_cast<SoundRes*>(res.get())->soundId;
        // A negative id means that the sound holds no slot. The id is remembered even without a
        // sound manager, and PickSoundId can hand it out again. It is read before FreeLoaded runs
        // on the record.
        if (soundId >= 0) {
          if (app_ && app_->soundManager) app_->soundManager->ReleaseSound(unsigned(soundId));
          freedSoundIds_.insert(soundId);
        }
      }
      res->FreeLoaded();
    }
  ReportPictures("freed " + (group.empty() ? std::string("every group") : group));
  // The callback comes last, when everything in the group is already freed, and gets the empty
  // name when all groups were.
  if (groupFreed) groupFreed(group);
}

int ResourceManager::CountGroupResources(const std::string& group) {
  // The empty name counts every record, program-supplied ones included; a named group leaves those
  // out, as loading does.
  if (group.empty()) return int(images_.size() + sounds_.size() + fonts_.size());
  int count = 0;
  for (const ResMap* table : {&images_, &sounds_, &fonts_})
    for (const auto& [id, res] : *table) count += res->group == group && !res->programSupplied;
  return count;
}

// ---------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------

bool ResourceManager::LoadImageResource(ImageRes* res) {
  // Companion files are searched for only when the resource names no alpha file of its own.
  bool lookForAlpha = res->alphaImagePath.empty() && res->alphaGridPath.empty() && res->lookForAlpha;
  std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageFromPack(imagePack, res->path, lookForAlpha);
  if (!picture) return Fail(FormatString("Failed to load image: %s", res->path.c_str()));
  // Alpha is merged while the pixels are still in the plain picture. If a merge fails, the
  // unique_ptr frees them and the record gets no image.
  if (!res->alphaImagePath.empty() && !MergeAlphaImage(res, picture.get())) return false;
  if (!res->alphaGridPath.empty() && !MergeAlphaGrid(res, picture.get())) return false;

  auto* image = new DDImage(app_ ? app_->display : nullptr);
  // The decoded pixels become the image's own.
  image->AdoptBits(picture->pixels, picture->width, picture->height);
  // Without this the picture's destructor would free the pixels that the display image now owns.
  picture->pixels = nullptr;
  res->image = image;
  image->mPurgeBits = res->purgeBits;
  if (res->surface) {
    // The flags are updated first because mHasAlpha is read next. Only a picture without alpha
    // asks for a surface, and then it drops its own bits as well.
    image->UpdateTransparencyFlags();
    if (!image->mHasAlpha) {
      image->mWantDDSurface = true;
      image->mPurgeBits = true;
    }
  }
  if (res->palettize) {
    // With a surface the palette is only requested; otherwise the bits are converted at once.
    if (image->mSurface)
      image->mWantPal = true;
    else
      image->ConvertToPalette();
  }
  if (res->a4r4g4b4) image->mD3DFlags |= D3DImageFlag_UseA4R4G4B4;
  if (res->a8r8g8b8) image->mD3DFlags |= D3DImageFlag_UseA8R8G8B8;
  if (res->minSubdivide) image->mD3DFlags |= D3DImageFlag_MinimizeNumSubdivisions;
  // The image gets its own copy, so the record keeps its settings for a later reload.
  if (res->animation.mAnimType != ANIM_NONE) image->mAnimInfo = new AnimationInfo(res->animation);
  image->mNumRows = res->rows;
  image->mNumCols = res->cols;
  // Comes last because the transparency and palette steps above work on the image's bits.
  if (image->mPurgeBits) image->DropBits();
  return true;
}

bool ResourceManager::MergeAlphaImage(ImageRes* res, ImageLib::Image* picture) {
  std::unique_ptr<ImageLib::Image> alpha = ImageLib::LoadImageFromPack(imagePack, res->alphaImagePath, true);
  if (!alpha) return Fail(FormatString("Failed to load image: %s", res->alphaImagePath.c_str()));
  // Sizes must match exactly, as the loop below uses one index for both pictures.
  if (alpha->width != picture->width || alpha->height != picture->height)
    return Fail(
        FormatString("AlphaImage size mismatch between %s and %s", res->path.c_str(), res->alphaImagePath.c_str()));
  size_t count = size_t(picture->width) * size_t(picture->height);
  // The lowest byte of the alpha picture replaces the alpha: 0xFF112233 with 0xFF404040 gives
  // 0x40112233. Any alpha the picture had is lost.
  for (size_t i = 0; i < count; ++i)
    picture->pixels[i] = (picture->pixels[i] & 0x00FFFFFFu) | (alpha->pixels[i] & 0xFFu) << 24;
  return true;
}

bool ResourceManager::MergeAlphaGrid(ImageRes* res, ImageLib::Image* picture) {
  std::unique_ptr<ImageLib::Image> grid = ImageLib::LoadImageFromPack(imagePack, res->alphaGridPath, true);
  if (!grid) return Fail(FormatString("Failed to load image: %s", res->alphaGridPath.c_str()));
  // The grid picture covers one cell and is applied to all of them. A 100 x 50 picture with 4
  // columns and 2 rows needs a 25 x 25 grid. cols and rows must not be zero. The division rounds
  // down, so at width 103 the last 3 columns keep their own alpha.
  const int cellWidth = picture->width / res->cols;
  const int cellHeight = picture->height / res->rows;
  if (grid->width != cellWidth || grid->height != cellHeight)
    return Fail(
        FormatString("GridAlphaImage size mismatch between %s and %s", res->path.c_str(), res->alphaGridPath.c_str()));
  for (int row = 0; row < res->rows; ++row)
    for (int col = 0; col < res->cols; ++col)
      for (int y = 0; y < cellHeight; ++y) {
        // In the 100 x 50 example, row 1, column 3, y 2 starts at (25 + 2) * 100 + 75 = 2775.
        uint32_t* dest = picture->pixels + size_t(row * cellHeight + y) * size_t(picture->width) + col * cellWidth;
        const uint32_t* src = grid->pixels + size_t(y) * size_t(cellWidth);
        for (int x = 0; x < cellWidth; ++x) dest[x] = (dest[x] & 0x00FFFFFFu) | (src[x] & 0xFFu) << 24;
      }
  return true;
}

// ---------------------------------------------------------------------------
// Sounds
// ---------------------------------------------------------------------------

int32_t ResourceManager::PickSoundId() const {
  // Hands out new ids until kMaxSoundIds is reached and only then reuses freed ones. With none
  // freed it returns an id at or above the limit and leaves it to the sound manager's load to
  // accept or refuse it. The choice is not recorded here.
  if (nextSoundId_ < kMaxSoundIds || freedSoundIds_.empty()) return nextSoundId_;
  return *freedSoundIds_.begin();
}

bool ResourceManager::LoadSoundResource(SoundRes* res) {
  SoundManager* sounds = app_ ? app_->soundManager : nullptr;
  const int32_t id = PickSoundId();
  // A missing sound manager counts as a failed load and gives the same error text.
  bool loaded = sounds && (imagePack ? sounds->LoadSoundFromPack(unsigned(id), res->path, imagePack)
                                     : sounds->LoadSound(unsigned(id), res->path));
  if (!loaded) return Fail(FormatString("Failed to load sound: %s", res->path.c_str()));
  // A negative volume or a zero pan means that nothing is set, and the sound manager's own value
  // stands.
  if (res->volume >= 0.0) sounds->SetSoundVolume(unsigned(id), res->volume);
  if (res->pan != 0) sounds->SetSoundPan(unsigned(id), res->pan);
  res->soundId = id;
  // The id is used up only now, after a successful load, so a failed one costs nothing. The test
  // tells a new id from a reused one, which must leave the freed set or two sounds could share a
  // slot.
  if (id == nextSoundId_)
    ++nextSoundId_;
  else
    freedSoundIds_.erase(id);
  return true;
}

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------

bool ResourceManager::LoadFontResource(FontRes* res) {
  Font* font = nullptr;
  // The font comes from one of three sources, tested in this order: a picture plus widths, a copy
  // of another font, or a descriptor. The first and last read their text from the pack when there
  // is one.
  if (!res->imagePath.empty()) {
    Image* image = app_ ? app_->GetImage(res->imagePath) : nullptr;
    if (!image) return Fail(FormatString("Failed to load image: %s", res->imagePath.c_str()));
    // A picture left from an earlier failed load of this font goes first.
    delete res->fontImage;
    // Stored before the steps that can still fail, so the record owns the picture in any case, and
    // FreeLoaded or the next attempt releases it.
    res->fontImage = image;
    if (imagePack) {
      std::string widths;
      if (!ReadPackEntry(res->path, widths)) return Fail(FormatString("Failed to load font: %s", res->path.c_str()));
      font = new ImageFont(image, widths, res->path);
    } else {
      font = new ImageFont(image, res->path);
    }
  } else if (res->path.rfind("!ref:", 0) == 0) {
    // Drops the five characters of "!ref:", so "!ref:Title" looks up "Title".
    std::string refId = res->path.substr(5);
    // The other font must already be loaded, either from an earlier group or because it comes
    // before this one in the table.
    FontRes* ref = FindLoaded<FontRes>(fonts_, refId);
    if (!ref) return Fail("Ref font not found: " + refId);
    // A duplicate gives this record a font of its own to delete, independent of the one it refers
    // to.
    font = ref->font->Duplicate();
  } else if (imagePack) {
    std::string descriptor;
    if (!ReadPackEntry(res->path, descriptor)) return Fail(FormatString("Failed to load font: %s", res->path.c_str()));
    font = new ImageFont(app_, descriptor, res->path);
  } else {
    font = new ImageFont(app_, res->path);
  }

  auto* imageFont = dynamic_cast<ImageFont*>(font);
  // Construction reports no error by itself, so the font data is checked here. The cast also gives
  // null for a font that is not an ImageFont, and such a font is refused.
  if (!imageFont || !imageFont->mFontData || !imageFont->mFontData->mInitialized) {
    delete font;
    return Fail(FormatString("Failed to load font: %s", res->path.c_str()));
  }
  if (!res->tags.empty()) {
    // The tags as one 1,024-character buffer would hold them.
    std::string tags = res->tags.substr(0, 1023);
    size_t pos = 0;
    while ((pos = tags.find_first_not_of(", \r\n\t", pos)) != std::string::npos) {
      // For "Bold, Big" the first tag ends at 4 and the second starts at 6. The last tag has no
      // separator after it, so end is npos: substr then takes the rest, and the next search from
      // npos ends the loop.
      size_t end = tags.find_first_of(", \r\n\t", pos);
      imageFont->AddTag(tags.substr(pos, end - pos));
      pos = end;
    }
  }
  // Set only after all checks, so a failed load leaves no new font in the record.
  res->font = font;
  return true;
}

// ---------------------------------------------------------------------------
// Loaded objects by id
// ---------------------------------------------------------------------------

Image* ResourceManager::RequireImage(const std::string& id) {
  // The manager keeps ownership, and the pointer is good only until the image's group is freed. A
  // missing or unloaded id throws; Fail runs first so that the exception can carry its error text.
  if (auto* res = FindLoaded<ImageRes>(images_, id)) return res->image;
  Fail(FormatString("Image resource not found: %s", id.c_str()));
  throw ResourceManagerException(GetErrorText());
}

int32_t ResourceManager::RequireSound(const std::string& id) {
  // The id is valid until the group is freed; after that the slot may be given to another sound.
  if (auto* res = FindLoaded<SoundRes>(sounds_, id)) return res->soundId;
  Fail(FormatString("Sound resource not found: %s", id.c_str()));
  throw ResourceManagerException(GetErrorText());
}

Font* ResourceManager::RequireFont(const std::string& id) {
  if (auto* res = FindLoaded<FontRes>(fonts_, id)) return res->font;
  Fail(FormatString("Font resource not found: %s", id.c_str()));
  throw ResourceManagerException(GetErrorText());
}

}  // namespace Zuvi

namespace Zuvi {

namespace {

uint64_t HeldBytes(MemoryImage* image) {
  // Adds up the buffers an image has at this moment. A 64 x 64 image with plain bits takes 16,384
  // bytes; with a palette and indices instead it takes 1,024 + 4,096 = 5,120.
  const uint64_t count = uint64_t(image->mWidth) * uint64_t(image->mHeight);
  uint64_t held = 0;
  if (image->mBits) held += count * 4;
  if (image->mColorTable) held += 256 * 4;
  if (image->mColorIndices) held += count;
  // With a colour table the native data is another 256-entry palette; without one it is a full
  // picture of 4 bytes per pixel.
  if (image->mNativeAlphaData) held += image->mColorTable ? 256 * 4 : count * 4;
  if (image->mRLAlphaData) held += count;
  if (image->mRLAdditiveData) held += count;
  if (image->mWhiteCoverage) held += count;
  // A surface counts in addition to the image's own bits. Depths under 8 bits are taken as one
  // byte per pixel, and 16 bits as two.
  if (auto* dd = dynamic_cast<DDImage*>(image); dd && dd->mSurface)
    held += uint64_t(dd->mSurface->Width()) * uint64_t(dd->mSurface->Height()) *
            uint64_t(std::max(dd->mSurface->BitsPerPixel(), 8) / 8);
  return held;
}

}  // namespace

std::map<std::string, ResourceManager::PictureBytes> ResourceManager::LoadedPictureBytes() const {
  std::map<std::string, PictureBytes> groups;
  std::unordered_set<const void*> seen;
  auto count = [&](const std::string& group, Image* image) {
    // A picture that can be reached from several records or fonts is counted once, under the group
    // that meets it first. Resource images are visited before font pictures.
    if (!image || !seen.insert(image).second) return;
    PictureBytes& bytes = groups[group];
    // Decoded size is always 4 bytes per pixel, whatever the image keeps now, so comparing it with
    // held shows the effect of palettes and dropped bits.
    bytes.decoded += uint64_t(image->mWidth) * uint64_t(image->mHeight) * 4;
    if (MemoryImage* memory = image->AsMemoryImage()) bytes.held += HeldBytes(memory);
    ++bytes.pictures;
  };
  for (const auto& [id, record] : images_) {
    const auto* res = static_cast<const ImageRes*>(record.get());
    count(res->group, res->image);
  }
  for (const auto& [id, record] : fonts_) {
    const auto* res = static_cast<const FontRes*>(record.get());
    if (!res->Loaded()) continue;
    // The prefix keeps font pictures apart from the images of the group with the same name.
    const std::string group = "fonts " + res->group;
    count(group, res->fontImage);
    if (auto* font = dynamic_cast<ImageFont*>(res->font); font && font->mFontData)
      for (const auto& [path, image] : font->mFontData->mImageMap) count(group, image);
  }
  return groups;
}

uint64_t ResourceManager::LoadedSoundBytes(int* sounds) const {
  uint64_t bytes = 0;
  int count = 0;
  DSoundManager* manager = app_ ? app_->soundManager : nullptr;
  for (const auto& [id, record] : sounds_) {
    const auto* res = static_cast<const SoundRes*>(record.get());
    if (!res->Loaded()) continue;
    // Loaded sounds are counted even without a sound manager; their bytes are then reported as 0.
    // The sounds pointer may be null.
    ++count;
    if (manager) bytes += manager->SoundByteSize(unsigned(res->soundId));
  }
  if (sounds) *sounds = count;
  return bytes;
}

std::string ResourceManager::LoadedPictureReport() const {
  const auto groups = LoadedPictureBytes();
  std::vector<std::pair<std::string, PictureBytes>> sorted(groups.begin(), groups.end());
  // Largest decoded size first. The sort is stable and its input comes from a map, so equal groups
  // stay in name order and reports can be compared.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second.decoded > b.second.decoded; });
  PictureBytes total;
  for (const auto& [group, bytes] : sorted) {
    total.decoded += bytes.decoded;
    total.held += bytes.held;
  }
  auto mb = [](uint64_t bytes) {
    char text[32];
    // A megabyte is 1,048,576 bytes here, so 1,572,864 bytes print as "1.5".
    std::snprintf(text, sizeof text, "%.1f", double(bytes) / (1024.0 * 1024.0));
    return std::string(text);
  };
  std::string line = "pictures decoded " + mb(total.decoded) + " MB, held " + mb(total.held) + " MB:";
  for (const auto& [group, bytes] : sorted)
    line += " " + group + " " + mb(bytes.decoded) + "/" + mb(bytes.held) + " MB (" + std::to_string(bytes.pictures) +
            "),";
  // Removes the comma after the last group. With no groups the line ends in the colon, which has
  // to stay.
  if (!sorted.empty()) line.pop_back();
  int sounds = 0;
  const uint64_t soundBytes = LoadedSoundBytes(&sounds);
  return line + "; sounds decoded " + mb(soundBytes) + " MB (" + std::to_string(sounds) + ")";
}

}  // namespace Zuvi

// The resource manager: reads the resource manifest into tables of records
// (images, sounds, fonts, each under an id and in a named group) and turns
// the records of one group at a time into loaded objects.
//
// Manifest reading is in ResourceManagerManifest.cpp, group loading here in
// ResourceManager.cpp.  A group loads whole (LoadGroup) or one resource per
// LoadNextInGroup call, all its images first, then its sounds, then its
// fonts, each kind in ascending id order.  Only the first failure of any
// operation is recorded; LoadGroup clears the record.
//
// The manager takes no lock: one thread at a time uses it (the main thread,
// then the loading thread while it loads and binds its group, then the main
// thread again once the loading thread has finished).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <functional>
#include <stdexcept>
#include <string>

#include "framework/graphics/AnimationInfo.h"

namespace Zuvi {

class DataPack;
class DDImage;
class Font;
class Image;
class XMLParser;
class ZuviAppBase;
struct XMLItem;

namespace ImageLib {
class Image;
}

// Thrown by the Require operations with the manager's error text.
struct ResourceManagerException : public std::exception {
  explicit ResourceManagerException(const std::string& text) : text(text) {}
  std::string text;
};

class ResourceManager {
 public:
  // --- resource records ----------------------------------------------------------
  // Destroying a record does not free its loaded object.
  struct BaseRes {
    virtual ~BaseRes() = default;
    // Drops the loaded object; the record stays and can be loaded again.
    virtual void FreeLoaded() {}

    std::string group;
    std::string path;
    bool programSupplied = false;  // path "!program": listed, never loaded
  };

  struct ImageRes : BaseRes {
    void FreeLoaded() override;
    bool Loaded() const { return image != nullptr; }

    DDImage* image = nullptr;
    std::string alphaImagePath;
    std::string alphaGridPath;
    bool lookForAlpha = true;
    bool palettize = true;
    bool a4r4g4b4 = false;
    bool a8r8g8b8 = false;
    bool surface = false;
    bool purgeBits = false;
    bool minSubdivide = false;
    int32_t rows = 1;
    int32_t cols = 1;
    AnimationInfo animation;
  };

  struct SoundRes : BaseRes {
    void FreeLoaded() override { soundId = -1; }
    bool Loaded() const { return soundId != -1; }

    int32_t soundId = -1;
    double volume = -1.0;
    int32_t pan = 0;
  };

  struct FontRes : BaseRes {
    void FreeLoaded() override;
    bool Loaded() const { return font != nullptr; }

    Font* font = nullptr;
    Image* fontImage = nullptr;
    std::string imagePath;
    std::string tags;
  };

  using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;

  explicit ResourceManager(ZuviAppBase* app);
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // --- virtual operations, in slot order -----------------------------------------
  virtual bool LoadImageResource(ImageRes* res);
  virtual bool LoadFontResource(FontRes* res);
  virtual ~ResourceManager();
  virtual void BeginGroupLoad(const std::string& group);
  virtual bool LoadGroup(const std::string& group);
  virtual Image* RequireImage(const std::string& id);
  virtual int32_t RequireSound(const std::string& id);
  virtual Font* RequireFont(const std::string& id);

  // Opens "data\images.dat"; imagePack stays null when it cannot be opened.
  void OpenImagePack();

  // --- manifest (ResourceManagerManifest.cpp) -----------------------------------
  bool ParseManifest(const std::string& path);

  // --- group loading -------------------------------------------------------------
  bool LoadNextInGroup();
  // Frees the group's loaded objects, then tells groupFreed (when set).
  void FreeGroup(const std::string& group);
  // Told the name of every group freed, after its objects are gone: whoever
  // holds pointers to them drops them here.
  std::function<void(const std::string&)> groupFreed;
  int CountGroupResources(const std::string& group);

  // --- failure record ------------------------------------------------------------
  std::string GetErrorText() const { return errorText_; }
  bool HasFailed() const { return failed_; }
  // Records the failure unless one is recorded already; always false.
  bool Fail(const std::string& text);

  // --- memory --------------------------------------------------------------------
  // What the loaded pictures take, by group: decoded is width x height x 4
  // bytes a picture, held the bytes of every form it keeps now (its pixels,
  // palette form, display copy, alpha runs, white coverage, surface).  The
  // pictures of a group's fonts count under "fonts <group>"; a picture
  // shared by several records counts once.
  struct PictureBytes {
    uint64_t decoded = 0;
    uint64_t held = 0;
    int pictures = 0;
  };
  std::map<std::string, PictureBytes> LoadedPictureBytes() const;
  // The decoded bytes of the loaded sounds, and how many there are.
  uint64_t LoadedSoundBytes(int* sounds = nullptr) const;
  // The pictures as one line, the largest first, then the sounds: "pictures
  // decoded N MB, held N MB: group decoded/held MB (pictures), ...; sounds
  // decoded N MB (sounds)".
  std::string LoadedPictureReport() const;

  const ResMap& Images() const { return images_; }
  const ResMap& Sounds() const { return sounds_; }
  const ResMap& Fonts() const { return fonts_; }

  DataPack* imagePack = nullptr;  // owned

 private:
  bool ReadManifestSections();
  bool ReadSection(const XMLItem& item);
  bool ReadImageElement(const XMLItem& item);
  bool ReadSoundElement(const XMLItem& item);
  bool ReadFontElement(const XMLItem& item);
  bool ReadSetDefaults(const XMLItem& item);
  // Reads path and id, and moves the record into the table; on failure the
  // record is gone.
  bool ReadCommonAttributes(const XMLItem& item, std::unique_ptr<BaseRes> record, ResMap& table);

  template <class Res, class Load>
  bool LoadPending(ResMap& table, ResMap::iterator& cursor, Load load);
  void ReportPictures(const std::string& event) const;
  bool LoadPendingImage();
  bool LoadPendingSound();
  bool LoadPendingFont();
  bool LoadSoundResource(SoundRes* res);
  bool MergeAlphaImage(ImageRes* res, ImageLib::Image* picture);
  bool MergeAlphaGrid(ImageRes* res, ImageLib::Image* picture);
  // The sound id the next sound load takes: fresh ids first, then ids that
  // freed groups gave back.
  int32_t PickSoundId() const;
  // Reads a container entry into text; false when it is missing.
  bool ReadPackEntry(const std::string& name, std::string& text);

  ResMap images_;
  ResMap sounds_;
  ResMap fonts_;
  ResMap::iterator imageCursor_;
  ResMap::iterator soundCursor_;
  ResMap::iterator fontCursor_;
  int32_t nextSoundId_ = 0;
  std::set<int32_t> freedSoundIds_;
  std::unique_ptr<XMLParser> parser_;
  std::string errorText_;
  bool failed_ = false;
  ZuviAppBase* app_;
  std::string currentGroup_;
  bool groupReported_ = false;
  std::string defaultPath_;
  std::string idPrefix_;
};

}  // namespace Zuvi

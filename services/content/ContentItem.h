// One user-content item of a game: what the content service says of it, the
// local files it gets in its item folder, and whether its data file is there.
//
// The item folder is "<cache folder><number>/"; the data file in it is
// "data<number>.<file extension>", the logo "logo<number>.<logo extension>".
// The extensions come from the server, so only plain ones become file names:
// 1 to 8 ASCII letters or digits.  An item whose extension is anything else
// gets no local path and counts as neither downloaded nor available, as an
// item without an extension does.
#pragma once

#include <cstdint>
#include <string>

namespace Vlmsvc {

struct ContentItem {
  std::string description;
  std::string localDataPath;
  std::string file;  // list: the item's file; download answer: where to fetch it
  std::string fileExtension;
  std::string fileSizeText;
  int32_t fileSize = 0;
  std::string localLogoPath;
  std::string logo;  // download answer: where to fetch the logo
  std::string logoExtension;
  std::string logoSizeText;
  int32_t logoSize = 0;
  std::string name;
  int32_t number = 0;
  bool downloaded = false;
  bool available = false;

  void Clear() { *this = ContentItem(); }
  void CopyFrom(const ContentItem& other) { *this = other; }
  // Computes the two local paths under folder (which ends with '/') and the
  // downloaded and available flags from whether the data file exists.
  void ResolveLocalPaths(const std::string& folder);

  // Whether path is this item's own data or logo file: the file that
  // ResolveLocalPaths names for this number and a plain extension.
  bool IsOwnFile(const std::string& path, const char* kind, const std::string& extension) const;

  // An extension the item's files may carry.
  static bool IsPlainExtension(const std::string& extension);
  // A name a download may take in a folder: not empty, no separator, no
  // "..", no control character.
  static bool IsPlainFileName(const std::string& name);
};

}  // namespace Vlmsvc

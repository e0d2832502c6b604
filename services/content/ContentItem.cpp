/*
 * Names an item's local files and decides from the disk whether its data file is present.
 * ResolveLocalPaths and IsOwnFile both build names through ItemFileName, and only after
 * IsPlainExtension accepted the extension, so the path assigned and the path recognised stay in
 * step.
 */
#include "services/content/ContentItem.h"

#include "services/support/CacheFolders.h"

namespace Vlmsvc {

namespace {

// "<number>/<kind><number>.<extension>", the part of a local path below the
// cache folder.
std::string ItemFileName(int32_t number, const char* kind, const std::string& extension) {
  std::string n = std::to_string(number);
  return n + "/" + kind + n + "." + extension;
}

}  // namespace

bool ContentItem::IsPlainExtension(const std::string& extension) {
  if (extension.empty() || extension.size() > 8) return false;
  for (char c : extension)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool ContentItem::IsPlainFileName(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  // The cast matters where char is signed: bytes from 0x80 up would otherwise compare below the
  // space and be refused.
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < ' ' || c == 0x7F) return false;
  return true;
}

void ContentItem::ResolveLocalPaths(const std::string& folder) {
  if (!fileExtension.empty()) {
    if (IsPlainExtension(fileExtension)) {
      localDataPath = folder + ItemFileName(number, "data", fileExtension);
      downloaded = FileExists(localDataPath);
      available = !downloaded;
    } else {
      localDataPath.clear();
      downloaded = available = false;
    }
  } else {
    downloaded = available = false;
  }
  if (!logoExtension.empty()) {
    if (IsPlainExtension(logoExtension))
      localLogoPath = folder + ItemFileName(number, "logo", logoExtension);
    else
      localLogoPath.clear();
  }
}

bool ContentItem::IsOwnFile(const std::string& path, const char* kind, const std::string& extension) const {
  if (!IsPlainExtension(extension)) return false;
  // The leading slash ties the match to the whole folder number: for item 2 the tail begins "/2/",
  // so a path ending in "/12/data2.zip" does not match.
  std::string tail = "/" + ItemFileName(number, kind, extension);
  return path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace Vlmsvc

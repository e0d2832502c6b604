// File format: a first line "bakewhirl-settings 1", then one line per value:
// sub-key, name, type and the data in hexadecimal, separated by tabs.
#include "platform/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>

#include "platform/FileSystem.h"
#include "platform/UserFolders.h"

namespace Platform {
namespace {

// Parse compares the whole first line with this, so changing it makes existing files count as
// unreadable.
constexpr const char* kHeader = "bakewhirl-settings 1";

struct Value {
  uint32_t type = REG_NONE;
  std::vector<uint8_t> data;
};
using ValueMap = std::map<std::pair<std::string, std::string>, Value>;

// Held over the whole load, change and save, so that two threads cannot both start from the same
// old file and lose one change. It also guards the list in WarnUnreadable.
std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

// A tab or line break inside a name would split the saved line in the wrong place, so control
// characters are refused. Bytes from 128 up pass.
bool NameAllowed(const std::string& text) {
  for (unsigned char c : text)
    if (c < 32 || c == 127) return false;
  return true;
}

std::string Hex(const std::vector<uint8_t>& data) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : data) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Reverses Hex: "4a" gives 4 * 16 + 10 = 74. Empty text is valid and gives empty data; an odd
// length or a foreign character fails.
bool Unhex(const std::string& text, std::vector<uint8_t>& out) {
  if (text.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    auto nibble = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    int hi = nibble(text[i]), lo = nibble(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

// One bad line fails the whole file, and values may then be partly filled; Load clears them. Where
// a sub-key and name occur twice, the later line wins.
bool Parse(const std::string& text, ValueMap& values) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return false;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> fields;
    size_t start = 0;
    // Empty fields are kept, because an empty sub-key or empty data is legal: a line that starts
    // with a tab still has four fields.
    for (;;) {
      size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (fields.size() != 4) return false;
    Value v;
    char* end = nullptr;
    unsigned long type = std::strtoul(fields[2].c_str(), &end, 10);
    // The number must fill the whole field, so "4x" is refused as well as an empty one.
    if (fields[2].empty() || *end != '\0' || type > 0xFFFFFFFFul) return false;
    v.type = static_cast<uint32_t>(type);
    if (!Unhex(fields[3], v.data)) return false;
    values[{fields[0], fields[1]}] = std::move(v);
  }
  return true;
}

enum class LoadResult { Missing, Loaded, Unreadable };

// Missing and Unreadable are kept apart because a missing file is the normal first start, while an
// unreadable one has to be preserved before a write.
LoadResult Load(const std::string& path, ValueMap& values) {
  values.clear();
  if (!FileExists(path)) return LoadResult::Missing;
  std::string text;
  if (ReadWholeFile(path, text) && Parse(text, values)) return LoadResult::Loaded;
  values.clear();
  return LoadResult::Unreadable;
}

// Warns once per path for the life of the process, however often the settings are read.
void WarnUnreadable(const std::string& path) {
  static std::map<std::string, bool> warned;
  if (warned[path]) return;
  warned[path] = true;
  std::fprintf(stderr, "warning: settings file %s cannot be read; using defaults\n", path.c_str());
}

// Loads the key for a change.  An unreadable file is moved aside first so the
// new file does not silently replace what could not be read.
bool LoadForWrite(const std::string& path, ValueMap& values) {
  switch (Load(path, values)) {
    case LoadResult::Missing:
    case LoadResult::Loaded:
      // The folder may not exist before the first write, and Save needs it. A missing file leaves
      // the map empty, which is a valid start.
      return MakeFolders(ProgramConfigFolder());
    case LoadResult::Unreadable: {
      WarnUnreadable(path);
      // Every damaged file is kept, each under a name of its own.
      std::string keptAs;
      // If the damaged file cannot be moved, the write is given up, since saving would replace it.
      if (!KeepFileAside(path, "bad", &keptAs)) {
        std::fprintf(stderr, "warning: settings file %s cannot be moved aside (%s); not written\n", path.c_str(),
                     FileErrorText().c_str());
        return false;
      }
      std::fprintf(stderr, "warning: the unreadable settings file is kept as %s\n", keptAs.c_str());
      return MakeFolders(ProgramConfigFolder());
    }
  }
  return false;
}

// Rewrites the complete file, in the map's order of sub-key and then name.
bool Save(const std::string& path, const ValueMap& values) {
  std::string text = std::string(kHeader) + "\n";
  for (const auto& [id, v] : values)
    text += id.first + "\t" + id.second + "\t" + std::to_string(v.type) + "\t" + Hex(v.data) + "\n";
  return WriteFileAtomic(path, text);
}

}  // namespace

// Joins the key's components with '-': "Maker\Title" becomes "Maker-Title.settings", and "a\..\b"
// becomes "a-b.settings" because empty, "." and ".." components are dropped. Other characters turn
// into '_' byte by byte.
std::string SettingsFilePath(const std::string& key) {
  std::string name;
  std::string part;
  auto flush = [&] {
    if (!part.empty() && part != "." && part != "..") {
      if (!name.empty()) name += '-';
      name += part;
    }
    part.clear();
  };
  for (char c : key) {
    if (c == '\\' || c == '/') {
      flush();
      continue;
    }
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-' || c == '_' || c == ' ';
    part += ok ? c : '_';
  }
  flush();
  if (name.empty()) name = "default";
  return ProgramConfigFolder() + "/" + name + ".settings";
}

// Reads the file anew on each call. When it returns false, type and data are left untouched.
bool ReadSettingValue(const std::string& key, const std::string& subKey, const std::string& name, uint32_t& type,
                      std::vector<uint8_t>& data) {
  std::lock_guard<std::mutex> lock(StoreMutex());
  std::string path = SettingsFilePath(key);
  ValueMap values;
  LoadResult r = Load(path, values);
  if (r == LoadResult::Unreadable) WarnUnreadable(path);
  if (r != LoadResult::Loaded) return false;
  auto it = values.find({subKey, name});
  if (it == values.end()) return false;
  type = it->second.type;
  data = it->second.data;
  return true;
}

bool WriteSettingValue(const std::string& key, const std::string& subKey, const std::string& name, uint32_t type,
                       const void* data, size_t length) {
  if (!NameAllowed(subKey) || !NameAllowed(name)) return false;
  std::lock_guard<std::mutex> lock(StoreMutex());
  std::string path = SettingsFilePath(key);
  ValueMap values;
  if (!LoadForWrite(path, values)) return false;
  // Adds the value or replaces the old one; the other values loaded from the file are saved again
  // with it.
  Value& v = values[{subKey, name}];
  v.type = type;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  v.data.assign(bytes, bytes + length);
  return Save(path, values);
}

bool DeleteSettingValue(const std::string& key, const std::string& subKey, const std::string& name) {
  std::lock_guard<std::mutex> lock(StoreMutex());
  std::string path = SettingsFilePath(key);
  ValueMap values;
  // An unreadable file is left where it is; only a write moves it aside.
  if (Load(path, values) != LoadResult::Loaded) return false;
  if (!values.erase({subKey, name})) return false;
  return Save(path, values);
}

}  // namespace Platform

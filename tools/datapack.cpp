// datapack: builds, lists and extracts the game's data containers.
//
//   datapack pack <folder> <container>      every file below the folder, by
//                                           its path relative to the folder
//   datapack list <container>               name, real size, stored size
//   datapack extract <container> <folder>   every entry into the folder
//
// Entry names use '/' separators; files are packed in sorted name order so the
// same folder always gives the same container.  The game looks entries up
// without regard to letter case, so pack refuses names that differ only in
// case, and extract fails, naming the entry, for any entry it cannot write
// back exactly.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "framework/resources/DataPack.h"
#include "platform/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// The name as the container's look-up sees it: '/' separators, ASCII letters
// in lower case.
std::string LookupKey(const std::string& name) {
  std::string key = name;
  for (char& c : key) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return key;
}

int Usage() {
  std::fprintf(stderr,
               "usage: datapack pack <folder> <container>\n"
               "       datapack list <container>\n"
               "       datapack extract <container> <folder>\n");
  return 2;
}

int Pack(const std::string& folder, const std::string& container) {
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(fs::relative(it->path(), folder, ec).generic_string());
  if (ec) {
    std::fprintf(stderr, "datapack: cannot read folder %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  std::sort(names.begin(), names.end());
  std::map<std::string, std::string> byKey;
  for (const std::string& name : names) {
    auto [it, added] = byKey.emplace(LookupKey(name), name);
    if (!added) {
      std::fprintf(stderr,
                   "datapack: \"%s\" and \"%s\" differ only in letter case; the container cannot keep both\n",
                   it->second.c_str(), name.c_str());
      return 1;
    }
  }

  std::vector<std::string> contents;
  for (const std::string& name : names) {
    std::string content;
    if (!Platform::ReadWholeFile(folder + "/" + name, content)) {
      std::fprintf(stderr, "datapack: cannot read %s\n", name.c_str());
      return 1;
    }
    contents.push_back(std::move(content));
  }
  std::string error;
  std::string index = Zuvi::MakeIndexText(names, contents, error);
  if (index.empty()) {
    std::fprintf(stderr, "datapack: %s\n", error.c_str());
    return 1;
  }
  Zuvi::DataPack pack;
  if (!pack.Write(std::move(index), std::move(contents), container)) {
    std::fprintf(stderr, "datapack: cannot write %s: %s\n", container.c_str(), pack.GetLastError().c_str());
    return 1;
  }
  std::printf("%zu entries packed into %s\n", names.size(), container.c_str());
  return 0;
}

bool OpenPack(Zuvi::DataPack& pack, const std::string& container) {
  if (pack.Open(container)) return true;
  std::fprintf(stderr, "datapack: cannot open %s: %s\n", container.c_str(), pack.GetLastError().c_str());
  return false;
}

int List(const std::string& container) {
  Zuvi::DataPack pack;
  if (!OpenPack(pack, container)) return 1;
  for (const Zuvi::DataPackEntry& e : pack.Entries())
    std::printf("%s\t%u\t%u\n", e.fullName.c_str(), e.unpackedSize, e.storedSize);
  return 0;
}

// A container is outside input: an entry may only land below the folder.
bool SafeEntryName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (part == ".." || (end == name.size() && part.empty())) return false;
    start = end + 1;
  }
  return true;
}

int Extract(const std::string& container, const std::string& folder) {
  Zuvi::DataPack pack;
  if (!OpenPack(pack, container)) return 1;
  // A look-up gives the last of the entries whose names differ only in case;
  // the others cannot be read back.
  std::map<std::string, const Zuvi::DataPackEntry*> served;
  for (const Zuvi::DataPackEntry& e : pack.Entries()) served[LookupKey(e.fullName)] = &e;
  int failures = 0;
  for (const Zuvi::DataPackEntry& e : pack.Entries()) {
    const Zuvi::DataPackEntry* twin = served[LookupKey(e.fullName)];
    if (twin != &e) {
      std::fprintf(stderr, "datapack: entry %s cannot be extracted: its name differs from %s only in letter case\n",
                   e.fullName.c_str(), twin->fullName.c_str());
      ++failures;
      continue;
    }
    if (!SafeEntryName(e.fullName)) {
      std::fprintf(stderr, "datapack: skipping unsafe entry name %s\n", e.fullName.c_str());
      ++failures;
      continue;
    }
    char missing[] = "error";
    char* data = missing;
    int size = 0;
    pack.ReadEntry(data, size, e.fullName);
    if (data == missing) {
      std::fprintf(stderr, "datapack: entry %s is damaged\n", e.fullName.c_str());
      ++failures;
      continue;
    }
    std::string out = folder + "/" + e.fullName;
    for (char& c : out)
      if (c == '\\') c = '/';
    size_t slash = out.rfind('/');
    // The file helper finds existing names without regard to letter case, so
    // a file already there under another case would take the entry; what
    // was written is read back from the exact name.
    std::string problem;
    std::error_code error;
    if (!Platform::MakeFolders(out.substr(0, slash))) {
      problem = "cannot be written to " + out;
    } else if (std::string resolved = Platform::ResolveFilePath(out);
               !fs::exists(out, error) && fs::exists(resolved, error)) {
      problem = "would be written over " + resolved;
    } else {
      std::string back;
      if (!Platform::WriteFileAtomic(out, data, size_t(size)) || !fs::exists(out, error) ||
          !Platform::ReadWholeFile(out, back) || back != std::string_view(data, size_t(size)))
        problem = "cannot be written back exactly to " + out;
    }
    std::free(data);
    if (!problem.empty()) {
      std::fprintf(stderr, "datapack: entry %s %s\n", e.fullName.c_str(), problem.c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
  if (command == "pack" && argc == 4) return Pack(argv[2], argv[3]);
  if (command == "list" && argc == 3) return List(argv[2]);
  if (command == "extract" && argc == 4) return Extract(argv[2], argv[3]);
  return Usage();
}

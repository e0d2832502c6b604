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
//
// Pack takes regular files and links to regular files; it leaves out the
// container it writes (when that lies inside the folder) and names every
// other thing it leaves out: FIFOs, sockets, devices, links that point
// nowhere, go round in a loop or lead to a folder.  Extract never follows a
// symbolic link it finds in the target folder, and refuses a container
// whose index has no root element (it names no entry).  List shows control
// characters in names as \xNN.  Errors name the file that failed and the
// system's reason.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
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

// What a folder entry that is not packed is, for the message that names it.
std::string SkippedKind(bool link, fs::file_status target, const std::error_code& targetError) {
  if (link) {
    if (targetError == std::errc::too_many_symbolic_link_levels) return "a symbolic link that goes round in a loop";
    if (targetError) return "a symbolic link that points nowhere";
    if (fs::is_directory(target)) return "a symbolic link to a folder";
    return "a symbolic link to a special file";
  }
  switch (target.type()) {
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    default: return "not a regular file";
  }
}

struct Collected {
  std::vector<std::string> names;  // relative to the packed folder
  std::vector<std::string> skipped;  // messages
};

// Every regular file below folder/relative, depth first.  False, with the
// message printed, when a folder cannot be listed.
bool CollectFiles(const fs::path& folder, const std::string& relative, const fs::path& container, Collected& out) {
  fs::path here = relative.empty() ? folder : folder / relative;
  std::error_code ec;
  fs::directory_iterator it(here, ec);
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::string name = relative.empty() ? entry.path().filename().string()
                                        : relative + "/" + entry.path().filename().string();
    std::error_code statusError, linkError;
    fs::file_status target = fs::status(entry.path(), statusError);
    bool link = entry.is_symlink(linkError);
    const std::error_code& reason = statusError ? statusError : linkError;
    if (reason && !(link && (reason == std::errc::no_such_file_or_directory ||
                             reason == std::errc::too_many_symbolic_link_levels))) {
      std::fprintf(stderr, "datapack: cannot read %s: %s\n", entry.path().c_str(),
                   reason.message().c_str());
      return false;
    }
    if (!statusError && fs::is_directory(target) && !link) {
      if (!CollectFiles(folder, name, container, out)) return false;
    } else if (!statusError && fs::is_regular_file(target)) {
      std::error_code same;
      if (fs::equivalent(entry.path(), container, same)) {
        out.skipped.push_back(entry.path().string() + ": the container being written, left out");
        continue;
      }
      out.names.push_back(name);
    } else {
      out.skipped.push_back(entry.path().string() + ": " + SkippedKind(link, target, statusError) + ", left out");
    }
  }
  if (ec) {
    std::fprintf(stderr, "datapack: cannot read the folder %s: %s\n", here.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

// The container's own error, and the system's reason when a file operation
// failed: each command stops at its first failed file operation, so the
// file helper's last error is the container's.
void ReportPackFailure(const char* what, const std::string& container, const Zuvi::DataPack& pack) {
  std::string reason = Platform::FileErrorText();
  std::fprintf(stderr, "datapack: cannot %s %s: %s%s%s\n", what, container.c_str(), pack.GetLastError().c_str(),
               reason.empty() ? "" : ": ", reason.c_str());
}

int Pack(const std::string& folder, const std::string& container) {
  Collected collected;
  if (!CollectFiles(folder, "", container, collected)) return 1;
  for (const std::string& message : collected.skipped) std::fprintf(stderr, "datapack: %s\n", message.c_str());
  std::vector<std::string>& names = collected.names;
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
      std::fprintf(stderr, "datapack: cannot read %s\n", Platform::FileErrorText().c_str());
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
    ReportPackFailure("write", container, pack);
    return 1;
  }
  std::printf("%zu entries packed into %s\n", names.size(), container.c_str());
  return 0;
}

bool OpenPack(Zuvi::DataPack& pack, const std::string& container) {
  if (pack.Open(container)) return true;
  ReportPackFailure("open", container, pack);
  return false;
}

// A name from a container is outside input: its control characters (which
// could move the terminal's cursor or break the columns) are shown as \xNN.
std::string Printable(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += char(c);
    }
  }
  return out;
}

int List(const std::string& container) {
  Zuvi::DataPack pack;
  if (!OpenPack(pack, container)) return 1;
  for (const Zuvi::DataPackEntry& e : pack.Entries())
    std::printf("%s\t%u\t%u\n", Printable(e.fullName).c_str(), e.unpackedSize, e.storedSize);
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

// The first folder or file on the way from folder down to path (path lies
// below folder) that is a symbolic link, or "".
std::string LinkOnTheWay(const std::string& folder, const std::string& path) {
  for (size_t i = folder.size() + 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(part, ec))) return part;
  }
  return "";
}

// The names in the folders extract writes to, each folder listed once and
// kept up to date as files and folders are made: whether a name is there
// under another letter case is then known without reading the folder again,
// so extracting n entries into one folder costs n, not n squared.
class FolderNames {
 public:
  // The name in the folder that matches name without regard to case, or "".
  std::string Match(const std::string& folder, const std::string& name) {
    const auto& names = Listing(folder);
    auto found = names.find(LookupKey(name));
    return found == names.end() ? std::string() : found->second;
  }
  void Add(const std::string& folder, const std::string& name) { Listing(folder).emplace(LookupKey(name), name); }

 private:
  std::unordered_map<std::string, std::string>& Listing(const std::string& folder) {
    auto [it, added] = listings_.try_emplace(folder);
    if (added) {
      std::error_code ec;
      for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        std::string name = entry->path().filename().string();
        it->second.emplace(LookupKey(name), name);
      }
    }
    return it->second;
  }
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> listings_;
};

int Extract(const std::string& container, const std::string& folderArgument) {
  Zuvi::DataPack pack;
  if (!OpenPack(pack, container)) return 1;
  if (!pack.IndexHasRoot()) {
    std::fprintf(stderr, "datapack: cannot extract %s: its index has no root element, so it names no entry\n",
                 container.c_str());
    return 1;
  }
  std::string folder = folderArgument;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // A look-up gives the last of the entries whose names differ only in case;
  // the others cannot be read back.
  std::map<std::string, const Zuvi::DataPackEntry*> served;
  for (const Zuvi::DataPackEntry& e : pack.Entries()) served[LookupKey(e.fullName)] = &e;
  FolderNames names;
  int failures = 0;
  for (const Zuvi::DataPackEntry& e : pack.Entries()) {
    const std::string name = Printable(e.fullName);
    const Zuvi::DataPackEntry* twin = served[LookupKey(e.fullName)];
    if (twin != &e) {
      std::fprintf(stderr, "datapack: entry %s cannot be extracted: its name differs from %s only in letter case\n",
                   name.c_str(), Printable(twin->fullName).c_str());
      ++failures;
      continue;
    }
    if (!SafeEntryName(e.fullName)) {
      std::fprintf(stderr, "datapack: skipping unsafe entry name %s\n", name.c_str());
      ++failures;
      continue;
    }
    std::string out = folder + "/" + e.fullName;
    for (char& c : out)
      if (c == '\\') c = '/';
    size_t slash = out.rfind('/');
    const std::string parent = out.substr(0, slash), leaf = out.substr(slash + 1);
    // The file helper finds existing names without regard to letter case, so
    // a file already there under another case would take the entry; what
    // was written is read back from the exact name.  Neither the name as
    // written nor the one found may pass through a symbolic link.
    std::string problem;
    std::error_code error;
    const std::string parentFound = Platform::ResolveFilePath(parent);
    std::string resolved = out;
    if (parentFound != parent) {
      resolved = Platform::ResolveFilePath(out);
    } else if (std::string match = names.Match(parent, leaf); !match.empty()) {
      resolved = parent + "/" + match;
    }
    std::string link = LinkOnTheWay(folder, out);
    if (link.empty() && resolved != out && resolved.compare(0, folder.size() + 1, folder + "/") == 0)
      link = LinkOnTheWay(folder, resolved);
    char missing[] = "error";
    char* data = missing;
    int size = 0;
    if (link.empty()) pack.ReadEntry(data, size, e.fullName);
    if (!link.empty()) {
      problem = "is not extracted: " + link + " is a symbolic link, which extract does not follow";
    } else if (data == missing) {
      problem = "is damaged";
    } else if (!Platform::MakeFolders(parent)) {
      problem = "cannot be written: " + Platform::FileErrorText();
    } else if (resolved != out && !fs::exists(out, error) && fs::exists(resolved, error)) {
      problem = "would be written over " + resolved;
    } else if (!(resolved == out ? Platform::WriteFileAtomicAsNamed(out, data, size_t(size))
                                 : Platform::WriteFileAtomic(out, data, size_t(size)))) {
      problem = "cannot be written: " + Platform::FileErrorText();
    } else {
      std::string back;
      if (!fs::exists(out, error) || !Platform::ReadWholeFile(out, back) ||
          back != std::string_view(data, size_t(size)))
        problem = "cannot be written back exactly to " + out;
    }
    if (data != missing) std::free(data);
    if (problem.empty()) {
      // The folders made on the way and the file are in their listings now.
      for (size_t at = folder.size() + 1; at <= parent.size(); ++at) {
        if (at < parent.size() && parent[at] != '/') continue;
        size_t from = parent.rfind('/', at - 1);
        names.Add(parent.substr(0, from), parent.substr(from + 1, at - from - 1));
      }
      names.Add(parent, leaf);
    } else {
      std::fprintf(stderr, "datapack: entry %s %s\n", name.c_str(), problem.c_str());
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

/*
 * Hands out libraries as heap objects that each own a table of entry names and function pointers.
 * A load builds the table and drops the entries marked missing at that moment, lookups search it,
 * and a free deletes it. A count per library, guarded by g_lock like the missing marks, tells the
 * free when the last load has gone and the library's own state can be released.
 */
#include "platform/audio/AudioLibrary.h"

#include <strings.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/audio/AudioLibraryTables.h"

namespace Platform {

namespace {

struct Library {
  std::string name;  // "bass.dll" or "fmod.dll"
  AudioEntryList entries;
};

std::mutex g_lock;
std::set<std::pair<std::string, std::string>> g_missing;  // (library, entry); entry "" = whole library
std::map<std::string, int> g_loads;

std::string Lower(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// The caller holds g_lock; it is not recursive, so this must not lock it again.
bool MissingLocked(const std::string& lib, const std::string& entry) {
  return g_missing.count({lib, entry}) != 0;
}

}  // namespace

void* LoadAudioLibrary(const std::string& fileName) {
  std::lock_guard<std::mutex> guard(g_lock);
  std::string name = Lower(fileName);
  if ((name != "bass.dll" && name != "fmod.dll") || MissingLocked(name, "")) return nullptr;
  auto lib = std::make_unique<Library>();
  lib->name = name;
  // A mark on BASS_SetConfig selects the whole version-1 table, because other entries change their
  // argument lists with it.
  lib->entries = name == "bass.dll" ? BassLibraryEntries(!MissingLocked(name, "BASS_SetConfig")) : FmodLibraryEntries();
  for (auto it = lib->entries.begin(); it != lib->entries.end();) {
    if (MissingLocked(name, it->first))
      it = lib->entries.erase(it);
    else
      ++it;
  }
  ++g_loads[name];
  return lib.release();
}

void* GetAudioLibraryEntry(void* library, const std::string& entry) {
  if (!library) return nullptr;
  for (const auto& e : static_cast<Library*>(library)->entries)
    if (e.first == entry) return e.second;
  return nullptr;
}

void FreeAudioLibrary(void* library) {
  if (!library) return;
  std::unique_ptr<Library> lib(static_cast<Library*>(library));
  bool last;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    // After two loads the first free leaves 1 and the library stays; the second reaches 0.
    last = --g_loads[lib->name] <= 0;
  }
  if (last) {
    if (lib->name == "bass.dll")
      BassLibraryUnloaded();
    else
      FmodLibraryUnloaded();
  }
}

void SetAudioLibraryMissing(const std::string& fileName, const std::string& entry, bool missing) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (missing)
    g_missing.insert({Lower(fileName), entry});
  else
    g_missing.erase({Lower(fileName), entry});
}

// Load counts stay, and tables already handed out keep their gaps.
void ClearAudioLibraryHooks() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_missing.clear();
}

int AudioLibraryLoadCount(const std::string& fileName) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = g_loads.find(Lower(fileName));
  return it == g_loads.end() ? 0 : it->second;
}

}  // namespace Platform

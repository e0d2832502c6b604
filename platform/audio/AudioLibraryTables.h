// The entry points of the in-process libraries behind AudioLibrary.h.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Platform {

using AudioEntryList = std::vector<std::pair<std::string, void*>>;

// version2: the library offers BASS_SetConfig and the second argument forms.
AudioEntryList BassLibraryEntries(bool version2);
AudioEntryList FmodLibraryEntries();
// Frees what the library holds when its last load is released.
void BassLibraryUnloaded();
void FmodLibraryUnloaded();

template <typename F>
void* EntryPointer(F f) {
  return reinterpret_cast<void*>(f);
}

}  // namespace Platform

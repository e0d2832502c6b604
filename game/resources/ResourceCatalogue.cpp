/*
 * Turns resource ids and names into the loaded objects behind them. The resource table links an id
 * to its name, kind and global; BindResourceGroup fills the globals from the manager, the lookups
 * read through them, and ClearFreedResources resets those of images and fonts. Name lookups share
 * one map, built on first use.
 */
#include "game/resources/ResourceCatalogue.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "framework/app/GameServices.h"
#include "framework/resources/ResourceManager.h"

namespace {

std::map<std::string, ResourceId>* gNameMap = nullptr;

// A negative id becomes a huge unsigned value, so one comparison rejects both ends of the range.
bool InRange(ResourceId id) { return static_cast<unsigned>(id) < static_cast<unsigned>(RESOURCE_ID_MAX); }

}  // namespace

void* GetResourceById(ResourceId id) {
  if (!InRange(id)) return nullptr;
  const ResourceEntry& entry = gResourceTable[id];
  switch (entry.kind) {
    case ResourceKind::Font:
      return *static_cast<Zuvi::Font**>(entry.global);
    case ResourceKind::Image:
      return *static_cast<Zuvi::Image**>(entry.global);
    case ResourceKind::Sound:
      break;
  }
  // The sound id itself is packed into the pointer, so a caller must cast it back and not
  // dereference it; id 0 looks the same as null.
  return reinterpret_cast<void*>(static_cast<intptr_t>(*static_cast<int*>(entry.global)));
}

const char* GetResourceName(ResourceId id) { return InRange(id) ? gResourceTable[id].name : ""; }

ResourceId GetResourceIdByName(const char* name) {
  if (!name) return RESOURCE_ID_MAX;
  if (!gNameMap) {
    gNameMap = new std::map<std::string, ResourceId>();
    std::atexit(ResourceIdMapCleanup);
  }
  // If two ids shared a name, the higher id would win, as it is stored last.
  if (gNameMap->empty())
    for (int id = 0; id < RESOURCE_ID_MAX; ++id) (*gNameMap)[GetResourceName(ResourceId(id))] = ResourceId(id);
  auto it = gNameMap->find(name);
  return it == gNameMap->end() ? RESOURCE_ID_MAX : it->second;
}

Zuvi::Image* ImageByName(const std::string& name) {
  ResourceId id = GetResourceIdByName(name.c_str());
  // The kind is checked before the cast because GetResourceById returns an untyped pointer that
  // could equally be a font.
  if (!InRange(id) || gResourceTable[id].kind != ResourceKind::Image) {
    if (!name.empty()) Zuvi::DebugLog("No image named '" + name + "' in the resource catalogue");
    return nullptr;
  }
  return static_cast<Zuvi::Image*>(GetResourceById(id));
}

int SoundByName(const std::string& name) {
  ResourceId id = GetResourceIdByName(name.c_str());
  if (!InRange(id) || gResourceTable[id].kind != ResourceKind::Sound) {
    if (!name.empty()) Zuvi::DebugLog("No sound named '" + name + "' in the resource catalogue");
    return -1;
  }
  return *static_cast<int*>(gResourceTable[id].global);
}

void ResourceIdMapCleanup() {
  delete gNameMap;
  // Resetting the pointer lets a later lookup build a new map instead of using the deleted one.
  gNameMap = nullptr;
}

void ClearFreedResources(const Zuvi::ResourceManager& manager, const std::string& group) {
  for (const ResourceEntry& entry : gResourceTable) {
    if (entry.kind == ResourceKind::Sound) continue;
    const auto& table = entry.kind == ResourceKind::Image ? manager.Images() : manager.Fonts();
    auto found = table.find(entry.name);
    // The manager must still list the names when this runs: a global whose name is not found keeps
    // its value.
    if (found == table.end() || (!group.empty() && found->second->group != group)) continue;
    if (entry.kind == ResourceKind::Image)
      *static_cast<Zuvi::Image**>(entry.global) = nullptr;
    else
      *static_cast<Zuvi::Font**>(entry.global) = nullptr;
  }
}

bool BindResourceGroup(Zuvi::ResourceManager* manager, const ResourceId* ids, int count) {
  for (int i = 0; i < count; ++i) {
    const ResourceEntry& entry = gResourceTable[ids[i]];
    try {
      switch (entry.kind) {
        case ResourceKind::Font:
          *static_cast<Zuvi::Font**>(entry.global) = manager->RequireFont(entry.name);
          break;
        case ResourceKind::Image:
          *static_cast<Zuvi::Image**>(entry.global) = manager->RequireImage(entry.name);
          break;
        case ResourceKind::Sound:
          *static_cast<int*>(entry.global) = manager->RequireSound(entry.name);
          break;
      }
    } catch (Zuvi::ResourceManagerException&) {
      return false;
    }
  }
  return true;
}

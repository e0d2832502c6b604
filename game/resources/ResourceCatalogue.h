// The game's resource-id catalogue: the ResourceId enumeration, one global
// per id holding the loaded object, one bind function per resource group
// (all generated into ResourceIds.h/.cpp from content/resources.tsv by
// tools/makecatalogue), and the lookups between ids and names.
//
// The globals start as 0 and only the bind functions write them; freeing a
// group leaves them naming the released objects until the group is loaded
// and bound again.  Binding and lookups take no lock: the loading thread binds
// its group before the main thread touches that group's globals, and the
// lookups run on the main thread.
#pragma once

#include <string>

#include "game/resources/ResourceIds.h"

// What an id's global holds.
enum class ResourceKind { Font, Image, Sound };

struct ResourceEntry {
  const char* name;
  ResourceKind kind;
  void* global;  // Zuvi::Font**, Zuvi::Image** or int* (the SoundId)
};

// One entry per id, in id order (generated).
extern const ResourceEntry gResourceTable[RESOURCE_ID_MAX];

// The id's global: the image or font pointer, or the SoundId as a
// pointer-sized value; null outside 0 to RESOURCE_ID_MAX - 1.
void* GetResourceById(ResourceId id);
// The id's name; "" outside 0 to RESOURCE_ID_MAX - 1.
const char* GetResourceName(ResourceId id);
// The id of that exact name (case included), or RESOURCE_ID_MAX.
ResourceId GetResourceIdByName(const char* name);
// Releases the name map; registered to run at exit by the first lookup.
void ResourceIdMapCleanup();

// Binds the ids in the given order (the generated bind functions pass their
// group's ids in ascending name order): each global takes the manager's
// loaded object.  At the first id that is not loaded it stops and returns
// false; the globals bound before keep their new values, the manager's error
// text tells what failed.
bool BindResourceGroup(Zuvi::ResourceManager* manager, const ResourceId* ids, int count);

// Clears the globals of the group's images and fonts once the manager has
// freed them, so that they read as none until the group is bound again (an
// empty group name: every group).
void ClearFreedResources(const Zuvi::ResourceManager& manager, const std::string& group);

// The image a data file names: the catalogue's global of that name.  A name
// the catalogue does not know, or one that names a font or a sound, gives
// no image (logged to the debug output, unless the name is empty); so does
// an image not loaded yet.
Zuvi::Image* ImageByName(const std::string& name);
// The sound a data file names: the loaded sound id of the catalogue's sound
// of that name; -1 (logged unless the name is empty) for a name the
// catalogue does not know or one that names an image or a font.
int SoundByName(const std::string& name);

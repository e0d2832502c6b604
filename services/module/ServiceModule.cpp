/*
 * Hands out the library's class factories and writes or removes the registry entries that lead COM
 * to them. The class table drives both jobs: a row supplies the registry texts and the create
 * function, and its position is its slot in the factory cache. A request finds its slot, fills it
 * on first use under the cache's mutex and queries the factory for the wanted interface.
 * Registration stops at the first failure, while unregistration runs through all its steps and
 * reports the first one that failed.
 */
#include "services/module/ServiceModule.h"

#include <atomic>
#include <mutex>

#include "platform/ProcessInfo.h"
#include "platform/com/ClassRegistry.h"
#include "services/content/VLUserContent.h"
#include "services/content/VLUserContentItem.h"
#include "services/content/VLUserContentService.h"
#include "services/install/InstallComponent.h"
#include "services/module/ClassFactory.h"
#include "services/module/Resources.h"
#include "services/module/VlmsvcIds.h"
#include "services/scores/VLHighScore.h"
#include "services/scores/VLHighScoreService.h"
#include "services/scores/VLHighScores.h"

namespace Vlmsvc {

namespace {

// Atomic, so threads that make and release objects at the same time lose no count, without a
// mutex.
std::atomic<long> g_locks{0};

// One row of the class table.  create is null while the library does not
// carry the class's implementation.
struct ClassEntry {
  const CLSID* clsid;
  const char* progId;           // version-independent
  const char* versionedProgId;  // at most 39 characters
  const char* name;
  bool toolboxBitmap;
  bool appId;
  // GetClassObject refuses a row whose create is null, but RegisterClass does not look at it and
  // still writes the row's keys.
  IClassFactory* (*create)();
};

// Registration and unregistration walk the table in this order.
const ClassEntry kClasses[] = {
    {&CLSID_VLHighScores, "VelmoraGamesServices.HighScores", "VelmoraGamesServices.HighScores.1",
     "Velmora Scores Collection Object", true, false, &ClassFactory<VLHighScores>::Create},
    {&CLSID_VLHighScoreService, "VelmoraGamesServices.HighScoreService", "VelmoraGamesServices.HighScoreService.1",
     "Velmora Scores Service Object", true, true, &ClassFactory<VLHighScoreService>::Create},
    {&CLSID_VLUserContentItem, "VelmoraGamesServices.VLUserContentItem", "VelmoraGamesServices.VLUserContentIte.1",
     "VLUserContentItem Class", false, false, &ClassFactory<VLUserContentItem>::Create},
    {&CLSID_VLUserContent, "VelmoraGamesServices.VLUserContent", "VelmoraGamesServices.VLUserContent.1",
     "Velmora Content Collection Object", false, false, &ClassFactory<VLUserContent>::Create},
    {&CLSID_VLUserContentService, "VelmoraGamesServices.UserContentService",
     "VelmoraGamesServices.UserContentService.1", "Velmora Content Object", true, false,
     &ClassFactory<VLUserContentService>::Create},
    {&CLSID_VLHighScore, "VelmoraGamesServices.HighScoreItem", "VelmoraGamesServices.HighScoreItem.1",
     "Velmora Scores Object", true, false, &ClassFactory<VLHighScore>::Create},
};
constexpr size_t kClassCount = sizeof kClasses / sizeof kClasses[0];

// The library also carries the install component the content installer
// drives (services/install), a class of its own outside the type library.
// Its factory is cached after the table's.
const char kInstallClassName[] = "Content Install Component";
// With six rows the table takes slots 0 to 5 and the install component slot 6; a seventh row would
// move it to 7.
constexpr size_t kInstallSlot = kClassCount;

// The cached factories, one per row and the install component's; released
// when the library unloads.
struct FactoryCache {
  std::mutex mutex;
  // A null entry means that the slot's factory has not been made yet.
  IClassFactory* factories[kClassCount + 1] = {};
  ~FactoryCache() {
    for (IClassFactory*& f : factories)
      if (f) {
        f->Release();
        f = nullptr;
      }
  }
};
FactoryCache g_cache;

const char kAppIdName[] = "Redavad Eziva Services Control";
const char kAppIdModuleKey[] = "AppID\\vlmsvc.sll";

// Links the keys both ways: the two ProgID keys hold the class id, CurVer leads from the plain
// name to the versioned one, and the class key names both. The && chain ends at the first write
// that fails and leaves the earlier writes in place.
bool RegisterClass(const ClassEntry& c, const std::string& module) {
  using Platform::ClassRegistry;
  std::string clsid = GuidToString(*c.clsid);
  std::string key = "CLSID\\" + clsid;
  std::string progId = c.progId, versioned = c.versionedProgId;
  // The class key with everything in it is written afresh.
  if (!ClassRegistry::DeleteKeyTree(key)) return false;
  bool ok = ClassRegistry::SetValue(versioned, "", c.name) &&
            ClassRegistry::SetValue(versioned + "\\CLSID", "", clsid) &&
            ClassRegistry::SetValue(progId, "", c.name) && ClassRegistry::SetValue(progId + "\\CLSID", "", clsid) &&
            ClassRegistry::SetValue(progId + "\\CurVer", "", versioned) && ClassRegistry::SetValue(key, "", c.name) &&
            ClassRegistry::SetValue(key + "\\ProgID", "", versioned) &&
            ClassRegistry::SetValue(key + "\\VersionIndependentProgID", "", progId) &&
            ClassRegistry::CreateKey(key + "\\Programmable") &&
            ClassRegistry::SetValue(key + "\\InprocServer32", "", module) &&
            ClassRegistry::SetValue(key + "\\InprocServer32", "ThreadingModel", "Free") &&
            ClassRegistry::SetValue(key + "\\TypeLib", "", GuidToString(LIBID_VelmoraGamesServicesLib));
  // Testing ok first keeps a later successful write from hiding an earlier failure.
  if (ok && c.toolboxBitmap) ok = ClassRegistry::SetValue(key + "\\ToolboxBitmap32", "", module + ", 204");
  if (ok && c.appId) ok = ClassRegistry::SetValue(key, "AppID", GuidToString(APPID_VelmoraGamesServices));
  return ok;
}

// The delete stands to the left of && so that it runs even after a failure; with ok on the left,
// one failed delete would skip the rest.
bool UnregisterClass(const ClassEntry& c) {
  using Platform::ClassRegistry;
  bool ok = ClassRegistry::DeleteKeyTree(c.versionedProgId);
  ok = ClassRegistry::DeleteKeyTree(c.progId) && ok;
  return ClassRegistry::DeleteKeyTree("CLSID\\" + GuidToString(*c.clsid)) && ok;
}

}  // namespace

void ServiceModule::Lock() { ++g_locks; }
void ServiceModule::Unlock() { --g_locks; }
long ServiceModule::LockCount() { return g_locks.load(); }

namespace {

// The mutex is held across the test, the creation and the query, so two first requests cannot make
// two factories for one slot. It is not recursive: create must not come back here on the same
// thread. A failed create leaves the slot null, and the next request tries again. The client's
// reference is the one QueryInterface adds; the cache keeps its own.
HRESULT CachedFactory(size_t slot, IClassFactory* (*create)(), REFIID iid, void** object) {
  std::lock_guard<std::mutex> lock(g_cache.mutex);
  if (!g_cache.factories[slot]) {
    g_cache.factories[slot] = create();
    if (!g_cache.factories[slot]) return E_OUTOFMEMORY;
  }
  return g_cache.factories[slot]->QueryInterface(iid, object);
}

// The install component's class key names this library, unless another
// library is registered for the class: that one is kept.
bool RegisterInstallClass(const std::string& module) {
  using Platform::ClassRegistry;
  std::string key = "CLSID\\" + GuidToString(CLSID_Install);
  std::string current;
  // A missing or empty path, or this library's own, leads on to the writes, so registering again
  // refreshes the key. Leaving another library's entry alone counts as success.
  if (ClassRegistry::GetValue(key + "\\InprocServer32", "", current) && !current.empty() && current != module)
    return true;
  return ClassRegistry::SetValue(key, "", kInstallClassName) &&
         ClassRegistry::SetValue(key + "\\InprocServer32", "", module) &&
         ClassRegistry::SetValue(key + "\\InprocServer32", "ThreadingModel", "Both");
}

// Deletes the key if its path equals this module's text exactly. A missing key or another path is
// reported as success, so it does not fail the unregistration.
bool UnregisterInstallClass(const std::string& module) {
  using Platform::ClassRegistry;
  std::string key = "CLSID\\" + GuidToString(CLSID_Install);
  std::string current;
  if (!ClassRegistry::GetValue(key + "\\InprocServer32", "", current) || current != module) return true;
  return ClassRegistry::DeleteKeyTree(key);
}

}  // namespace

HRESULT ServiceModule::GetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid == CLSID_Install)
    return CachedFactory(kInstallSlot, &ClassFactory<InstallComponent>::Create, iid, object);
  for (size_t i = 0; i < kClassCount; ++i) {
    if (*kClasses[i].clsid != clsid) continue;
    if (!kClasses[i].create) return CLASS_E_CLASSNOTAVAILABLE;
    return CachedFactory(i, kClasses[i].create, iid, object);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

// The address of a function inside the library identifies the library's file, not the host
// program's.
std::string ServiceModule::ModulePath() {
  return Platform::ModulePathOf(reinterpret_cast<const void*>(&ServiceModule::ModulePath));
}

HRESULT ServiceModule::RegisterServer() {
  using Platform::ClassRegistry;
  std::string module = ModulePath();
  // Checked before the first write, because the path goes into the InprocServer32 values.
  if (module.empty()) return E_UNEXPECTED;
  std::string appId = GuidToString(APPID_VelmoraGamesServices);
  if (!ClassRegistry::SetValue("AppID\\" + appId, "", kAppIdName) ||
      !ClassRegistry::SetValue(kAppIdModuleKey, "AppID", appId))
    return REGDB_E_WRITEREGDB;
  for (const ClassEntry& c : kClasses)
    if (!RegisterClass(c, module)) return REGDB_E_WRITEREGDB;
  if (!RegisterInstallClass(module)) return REGDB_E_WRITEREGDB;
  ITypeLib* lib = nullptr;
  HRESULT hr = LoadTypeLib(module, &lib);
  if (FAILED(hr)) return hr;
  hr = RegisterTypeLib(lib, module);
  lib->Release();
  return hr;
}

HRESULT ServiceModule::UnregisterServer() {
  using Platform::ClassRegistry;
  HRESULT first = S_OK;
  // If a class fails and the AppID key fails later, the class's error is the one returned.
  auto note = [&](HRESULT hr) {
    if (FAILED(hr) && SUCCEEDED(first)) first = hr;
  };
  for (const ClassEntry& c : kClasses) note(UnregisterClass(c) ? S_OK : REGDB_E_WRITEREGDB);
  note(UnregisterInstallClass(ModulePath()) ? S_OK : REGDB_E_WRITEREGDB);
  HRESULT hr = UnRegisterTypeLib(LIBID_VelmoraGamesServicesLib, kTypeLibMajor, kTypeLibMinor);
  // A type library that is not registered is already unregistered.
  if (hr != TYPE_E_LIBNOTREGISTERED) note(hr);
  note(ClassRegistry::DeleteKeyTree("AppID\\" + GuidToString(APPID_VelmoraGamesServices)) ? S_OK
                                                                                         : REGDB_E_WRITEREGDB);
  note(ClassRegistry::DeleteKeyTree(kAppIdModuleKey) ? S_OK : REGDB_E_WRITEREGDB);
  return first;
}

DispatchTypeInfo& ServiceModule::TypeInfo(REFIID iid) {
  static DispatchTypeInfo infos[] = {
      {LIBID_VelmoraGamesServicesLib, 1, 0, IID_IVLHighScoreService},
      {LIBID_VelmoraGamesServicesLib, 1, 0, IID_IVLHighScores},
      {LIBID_VelmoraGamesServicesLib, 1, 0, IID_IVLHighScoreItem},
      {LIBID_VelmoraGamesServicesLib, 1, 0, IID_IVLUserContentService},
      {LIBID_VelmoraGamesServicesLib, 1, 0, IID_IVLUserContent},
      {LIBID_VelmoraGamesServicesLib, 1, 0, IID_IVLUserContentItem},
  };
  // Runs parallel to infos: position i must name the same interface in both arrays, and the loop's
  // bound of 6 must follow their length.
  static const IID* iids[] = {&IID_IVLHighScoreService, &IID_IVLHighScores,   &IID_IVLHighScoreItem,
                              &IID_IVLUserContentService, &IID_IVLUserContent, &IID_IVLUserContentItem};
  for (size_t i = 0; i < 6; ++i)
    if (*iids[i] == iid) return infos[i];
  // The return type is a reference and cannot be null, so an id outside the list gets the entry of
  // IVLHighScoreService.
  return infos[0];
}

}  // namespace Vlmsvc

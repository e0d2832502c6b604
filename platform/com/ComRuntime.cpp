// Creation by class identifier: the class registry names the library of a
// class (InprocServer32); the library is loaded once with dlopen and kept
// until CoFreeUnusedLibraries finds that it can unload.
#include <dlfcn.h>

#include <map>
#include <mutex>

#include "platform/com/ClassRegistry.h"
#include "platform/com/Com.h"

namespace {

// One entry for each loaded library. getClassObject is set in every entry, because
// CoGetClassObject closes a library that lacks the export before adding it. canUnloadNow may be
// null, and CoFreeUnusedLibraries then leaves the library loaded.
struct LoadedServer {
  void* handle;
  DllGetClassObjectFunc getClassObject;
  DllCanUnloadNowFunc canUnloadNow;
};

// Held while a library is asked for a class object, so that it cannot be
// unloaded in between; recursive, since a server may create classes itself.
std::recursive_mutex g_serversMutex;
std::map<std::string, LoadedServer> g_servers;

}  // namespace

HRESULT CoGetClassObject(REFCLSID clsid, DWORD, void*, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  std::string path;
  if (!Platform::ClassRegistry::GetValue("CLSID\\" + GuidToString(clsid) + "\\InprocServer32", "", path) ||
      path.empty())
    return REGDB_E_CLASSNOTREG;
  std::lock_guard<std::recursive_mutex> lock(g_serversMutex);
  {
    auto it = g_servers.find(path);
    if (it == g_servers.end()) {
      // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a later call.
      // RTLD_LOCAL keeps the exports, which have the same names in every server, from satisfying
      // another library's symbols.
      void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) return CO_E_DLLNOTFOUND;
      auto get = reinterpret_cast<DllGetClassObjectFunc>(::dlsym(handle, "DllGetClassObject"));
      auto can = reinterpret_cast<DllCanUnloadNowFunc>(::dlsym(handle, "DllCanUnloadNow"));
      if (!get) {
        ::dlclose(handle);
        return CO_E_ERRORINDLL;
      }
      it = g_servers.emplace(path, LoadedServer{handle, get, can}).first;
    }
    return it->second.getClassObject(clsid, iid, object);
  }
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, iid, object);
  // The factory is needed only for this one call, so its reference goes whether or not
  // CreateInstance succeeded.
  factory->Release();
  return hr;
}

void CoFreeUnusedLibraries() {
  std::lock_guard<std::recursive_mutex> lock(g_serversMutex);
  for (auto it = g_servers.begin(); it != g_servers.end();) {
    // A library without the export counts as in use. The mutex keeps CoGetClassObject from handing
    // out a class object between the S_OK answer and dlclose.
    if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
      ::dlclose(it->second.handle);
      it = g_servers.erase(it);
    } else {
      ++it;
    }
  }
}

HRESULT CLSIDFromProgID(const OLECHAR* progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  std::string text;
  if (!Platform::ClassRegistry::GetValue(AnsiFromBstr(progId) + "\\CLSID", "", text)) return CO_E_CLASSSTRING;
  return GuidFromString(text, *clsid) ? S_OK : CO_E_CLASSSTRING;
}

static HRESULT CallRegistration(const std::string& path, const char* entry) {
  // This handle is separate from g_servers. dlopen counts its callers, so the dlclose below undoes
  // only this one and a library that is already serving objects stays loaded.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return CO_E_DLLNOTFOUND;
  auto call = reinterpret_cast<DllRegisterServerFunc>(::dlsym(handle, entry));
  HRESULT hr = call ? call() : CO_E_ERRORINDLL;
  ::dlclose(handle);
  return hr;
}

HRESULT RegisterServerLibrary(const std::string& path) { return CallRegistration(path, "DllRegisterServer"); }
HRESULT UnregisterServerLibrary(const std::string& path) { return CallRegistration(path, "DllUnregisterServer"); }

bool IsServerLibraryLoaded(const std::string& path) {
  // RTLD_NOLOAD loads nothing: it gives a handle only if the library is already in the process.
  // That handle still adds to the loader's count, hence the dlclose.
  void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) return false;
  ::dlclose(handle);
  return true;
}

// The four entry points through which COM uses the library: with the type
// library's resource, the only names the library exports.
#include "platform/com/Com.h"
#include "services/module/ServiceModule.h"

#define VLMSVC_EXPORT extern "C" __attribute__((visibility("default")))

using Vlmsvc::ServiceModule;

VLMSVC_EXPORT HRESULT DllCanUnloadNow() { return ServiceModule::LockCount() == 0 ? S_OK : S_FALSE; }

VLMSVC_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  return ServiceModule::GetClassObject(clsid, iid, object);
}

VLMSVC_EXPORT HRESULT DllRegisterServer() { return ServiceModule::RegisterServer(); }

VLMSVC_EXPORT HRESULT DllUnregisterServer() { return ServiceModule::UnregisterServer(); }

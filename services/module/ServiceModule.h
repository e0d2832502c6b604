// The module state of the services library: its lock count, its class table
// and the cached class factories, its registration and its path.
//
// Every live object of the library's classes holds one module lock; so does
// a cached class factory while a client holds it, and each LockServer(TRUE).
// DllCanUnloadNow answers S_OK when no lock remains.
#pragma once

#include <string>

#include "platform/com/Com.h"
#include "platform/com/ComObject.h"
#include "platform/com/TypeLibrary.h"

namespace Vlmsvc {

class ServiceModule {
 public:
  static void Lock();
  static void Unlock();
  static long LockCount();

  // The cached class factory of one of the six classes or of the install
  // component the library carries, created on the first request;
  // CLASS_E_CLASSNOTAVAILABLE for any other class.  Registration writes the
  // install component's class too, unless another library is registered
  // for it.
  static HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object);

  static HRESULT RegisterServer();
  static HRESULT UnregisterServer();

  // The full path of the library file.
  static std::string ModulePath();

  // The type information of one of the six interfaces from the registered
  // type library, loaded on first use and kept until the library unloads.
  static DispatchTypeInfo& TypeInfo(REFIID iid);
};

// How the library's objects count for it (platform/com/ComObject.h).
using ServiceObject = Platform::CountedObject<ServiceModule>;

}  // namespace Vlmsvc

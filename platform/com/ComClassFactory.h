// The class object of one class T of a server library whose module type
// Module has static Lock() and Unlock().  T is a ComObject made with new that
// counts for the module; CreateInstance answers the interface the caller asks
// for, and a refused one destroys the new object again.
//
// Create hands out the module's own reference, which does not keep the
// library loaded; every further reference and each LockServer(TRUE) does
// (see CachedObject).  Aggregation is not supported.
#pragma once

#include <new>

#include "platform/com/ComObject.h"

namespace Platform {

template <class T, class Module>
class ComClassFactory final
    : public ComObject<CachedObject<Module>, ComInterface<IClassFactory, &IID_IClassFactory>> {
 public:
  // The factory with the module's reference; null when memory is short.
  static IClassFactory* Create() {
    auto* factory = new (std::nothrow) ComClassFactory();
    if (factory) factory->AddRef();
    return factory;
  }

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    T* instance = nullptr;
    try {
      instance = new T();
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    instance->AddRef();
    HRESULT hr = instance->QueryInterface(iid, object);
    instance->Release();  // destroys it when the interface was refused
    return hr;
  }

  HRESULT LockServer(BOOL lock) override {
    if (lock)
      Module::Lock();
    else
      Module::Unlock();
    return S_OK;
  }

 private:
  ComClassFactory() = default;
  ~ComClassFactory() override = default;
};

}  // namespace Platform

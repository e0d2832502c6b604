// The class factory of one class of the library.  T is a COM object class
// that starts with a reference count of 0 and holds a module lock; it is
// made with new and offers QueryInterface.
//
// The factory counts references atomically; it takes a module lock when its
// count rises from 1 to 2 and drops it when the count falls from 2 to 1, so
// the reference kept by the library's cache does not keep it loaded.
#pragma once

#include <atomic>
#include <new>

#include "platform/com/Com.h"
#include "services/module/ServiceModule.h"

namespace Vlmsvc {

template <typename T>
class ClassFactory final : public IClassFactory {
 public:
  static IClassFactory* Create() { return new (std::nothrow) ClassFactory<T>(); }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override {
    ULONG n = ++refs_;
    if (n == 2) ServiceModule::Lock();
    return n;
  }
  ULONG Release() override {
    ULONG n = --refs_;
    if (n == 1) ServiceModule::Unlock();
    if (n == 0) delete this;
    return n;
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
      ServiceModule::Lock();
    else
      ServiceModule::Unlock();
    return S_OK;
  }

 private:
  ClassFactory() = default;
  std::atomic<ULONG> refs_{1};
};

}  // namespace Vlmsvc

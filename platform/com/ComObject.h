// IUnknown written once, for every COM object of the platform, of the
// services library and of the test servers.
//
// A class names the interfaces it implements, each with the identifiers a
// query answers with that interface, and how its life counts for its module:
//
//   class Oven final
//       : public Platform::ComObject<Platform::CountedObject<BakeryModule>,
//                                    Platform::ComInterface<IOven, &IID_IDispatch, &IID_IOven>,
//                                    Platform::ComInterface<IEnumVARIANT, &IID_IEnumVARIANT>> { ... };
//
// QueryInterface answers IID_IUnknown with the first interface (the object's
// identity), any other identifier with the first interface that lists it,
// and anything else with E_NOINTERFACE and a null pointer; E_POINTER when
// there is nowhere to put the answer.  The reference count is atomic, so
// references may be taken and dropped on any thread.  An object is made with
// new, starts without references and deletes itself when the last one goes.
//
// How an object counts for its module (what the module's DllCanUnloadNow
// reads): a Module is a type with static Lock() and Unlock().
//   CountedObject<Module>  one lock from construction until the destructor
//                          has finished, so the library stays loaded while
//                          any of its code can still run for the object;
//   CachedObject<Module>   a class object the module keeps a reference of
//                          its own to: it holds one lock while anyone else
//                          holds a reference, and none for the module's own;
//   UncountedObject        the platform's own objects, outside any module.
//
// The interfaces keep their own table layout: the base adds no data to them
// and its virtual destructor comes after the first interface's members.
#pragma once

#include <atomic>

#include "platform/com/Com.h"

namespace Platform {

// An interface I of an object, answering the identifiers Iids.
template <class I, const IID*... Iids>
class ComInterface : public I {
 public:
  using Interface = I;
  static bool Answers(REFIID iid) { return ((iid == *Iids) || ...); }
};

template <class Module>
class CountedObject {
 public:
  CountedObject() { Module::Lock(); }
  ~CountedObject() { Module::Unlock(); }
  CountedObject(const CountedObject&) = delete;
  CountedObject& operator=(const CountedObject&) = delete;
  void Referenced(ULONG) {}
  void Unreferenced(ULONG) {}
};

template <class Module>
class CachedObject {
 public:
  void Referenced(ULONG count) {
    if (count == 2) Module::Lock();
  }
  void Unreferenced(ULONG count) {
    if (count == 1) Module::Unlock();
  }
};

class UncountedObject {
 public:
  void Referenced(ULONG) {}
  void Unreferenced(ULONG) {}
};

template <class Lifetime, class First, class... Rest>
class ComObject : public First, public Rest... {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = Find(iid);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override {
    ULONG n = ++refs_;
    lifetime_.Referenced(n);
    return n;
  }
  ULONG Release() override {
    ULONG n = --refs_;
    lifetime_.Unreferenced(n);
    if (n == 0) delete this;
    return n;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

 private:
  template <class Entry>
  void* Pointer() {
    return static_cast<typename Entry::Interface*>(static_cast<Entry*>(this));
  }
  template <class Entry>
  bool Try(REFIID iid, void*& found) {
    if (!Entry::Answers(iid)) return false;
    found = Pointer<Entry>();
    return true;
  }
  void* Find(REFIID iid) {
    if (iid == IID_IUnknown) return Pointer<First>();
    void* found = nullptr;
    (Try<First>(iid, found) || ... || Try<Rest>(iid, found));
    return found;
  }

  std::atomic<ULONG> refs_{0};
  [[no_unique_address]] Lifetime lifetime_;
};

}  // namespace Platform

// The IDispatch half of a dual interface I of this library, served from the
// registered type library (the type information of the interface whose
// identifier is *Iid).  Invoke calls the members through I's own table, so
// late-bound clients reach the same code as early-bound ones.  Without a
// registered type library the four calls fail with the load's error while
// the interface's own members keep working.
//
// As an interface of a ComObject it answers IDispatch and its own identifier.
#pragma once

#include "platform/com/ComObject.h"
#include "platform/com/TypeLibrary.h"
#include "services/module/ServiceModule.h"

namespace Vlmsvc {

template <class I, const IID* Iid>
class DualDispatch : public Platform::ComInterface<I, &IID_IDispatch, Iid> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override { return ServiceModule::TypeInfo(*Iid).GetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    return ServiceModule::TypeInfo(*Iid).GetTypeInfo(index, info);
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return ServiceModule::TypeInfo(*Iid).GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                 UINT* argError) override {
    return ServiceModule::TypeInfo(*Iid).Invoke(static_cast<I*>(this), id, flags, params, result, exception,
                                                argError);
  }
};

}  // namespace Vlmsvc

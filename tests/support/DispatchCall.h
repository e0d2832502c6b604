// Late-bound calls for the services' tests: a member called by its name
// through IDispatch, and the two kinds of argument the tests pass.
#pragma once

#include <string>
#include <vector>

#include "platform/com/Com.h"

inline HRESULT IdOf(IDispatch* d, const char16_t* name, DISPID& id) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  return d->GetIDsOfNames(GUID_NULL, names, 1, 0, &id);
}

// Invokes a member with the arguments given first to last.
inline HRESULT Call(IDispatch* d, const char16_t* name, WORD flags, std::vector<VARIANT> args, VARIANT* result) {
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = IdOf(d, name, id);
  if (FAILED(hr)) return hr;
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), flags == DISPATCH_PROPERTYPUT ? &put : nullptr,
                    static_cast<UINT>(reversed.size()), flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
  if (result) VariantInit(result);
  hr = d->Invoke(id, GUID_NULL, 0, flags, &params, result, nullptr, nullptr);
  return hr;
}

inline VARIANT Text(const std::string& s) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = BstrFromAnsi(s);
  return v;
}

inline VARIANT Long(int32_t n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

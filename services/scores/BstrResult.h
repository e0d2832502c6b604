// A text property's result: E_FAIL for a null out pointer, E_OUTOFMEMORY when
// the string cannot be made, else a new BSTR for the caller (the former value
// of the out pointer is neither read nor freed).
#pragma once

#include <new>
#include <string>

#include "platform/com/Com.h"

namespace Vlmsvc {

inline HRESULT BstrResult(const std::string& text, BSTR* value) {
  if (!value) return E_FAIL;
  BSTR out = nullptr;
  try {
    out = BstrFromAnsi(text);
  } catch (const std::bad_alloc&) {
  }
  if (!out) return E_OUTOFMEMORY;
  *value = out;
  return S_OK;
}

}  // namespace Vlmsvc

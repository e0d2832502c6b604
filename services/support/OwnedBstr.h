// A BSTR made from a stored copy of a client's string, freed with the
// holder, and the two small readings of a client's BSTR the services share.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include "platform/com/Com.h"

namespace Vlmsvc {

class OwnedBstr {
 public:
  explicit OwnedBstr(const std::u16string& text) : bstr_(SysAllocStringLen(text.data(), UINT(text.size()))) {
    if (!bstr_) throw std::bad_alloc();
  }
  ~OwnedBstr() { SysFreeString(bstr_); }
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;
  operator BSTR() const { return bstr_; }

 private:
  BSTR bstr_;
};

// The characters of a BSTR (a null BSTR is the empty string).
inline std::u16string CopyBstr(BSTR text) {
  return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

inline int32_t BstrLength(BSTR text) { return text ? static_cast<int32_t>(SysStringLen(text)) : 0; }

}  // namespace Vlmsvc

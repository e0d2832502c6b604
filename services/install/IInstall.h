// The install component's contract: the class identifier by which the
// content installer creates it and its dual interface IInstall.
//
// A client adds named objects, each with a type and attributes, then calls
// Install once.  The types: "APP" (attribute AppDir, the folder the files go
// to), "PROGRESS_DIALOG" (Caption, Message, Cancel) and "FILE" (File, the
// name the download takes in AppDir; FileSize, the declared size as text;
// Url, where it comes from).  Attributes are "Key=Value" pairs joined by ';'
// (InstallAttributes.h).  Install downloads every FILE in the order added,
// leaves its log as "Install.log" in AppDir and answers 0 in its result only
// when everything succeeded.
#pragma once

#include <cstdint>

#include "platform/com/Com.h"

namespace Vlmsvc {

inline constexpr CLSID CLSID_Install = {0x982B2A45, 0xB674, 0x47A7, {0xB9, 0xEF, 0x04, 0x61, 0x98, 0xD1, 0xBE, 0x8E}};
inline constexpr IID IID_IInstall = {0xD286DE6C, 0xAA26, 0x4E7F, {0xB7, 0x45, 0x6A, 0x05, 0x80, 0xC0, 0x97, 0x32}};

class IInstall : public IDispatch {
 public:
  virtual HRESULT AddObject(BSTR name, BSTR type, BSTR attributes) = 0;
  virtual HRESULT Install(int32_t* result) = 0;
};

}  // namespace Vlmsvc

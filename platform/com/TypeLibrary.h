// Type libraries: the description of a server's interfaces (members, dispatch
// ids, vtable slots, argument names and types), its classes and its
// enumerations, and the IDispatch implementation driven by it.
//
// A server library carries its type library as data: it exports
// ComTypeLibraryResource, which answers the description for resource id 1.
// LoadTypeLib reads that description out of the library file into a copy of
// its own (the file is not kept loaded); RegisterTypeLib records the library
// identifier, version, path and the dual interfaces in the class registry;
// LoadRegTypeLib finds a registered library by identifier and version.
//
// ITypeInfo::Invoke calls a member through the object's vtable slot.  The
// supported argument types are the integer-class ones that OLE Automation
// interfaces of this project use (VT_I2, VT_I4, VT_I8, VT_BOOL, VT_BSTR,
// interface pointers, and pointers to them as [out, retval]), at most twelve
// of them; they are passed as the platform ABI passes integers and pointers.
#pragma once

#include <mutex>

#include "platform/com/Com.h"

// --- the description a server exports ------------------------------------------
constexpr uint16_t PARAMFLAG_FIN = 1;
constexpr uint16_t PARAMFLAG_FOUT = 2;
constexpr uint16_t PARAMFLAG_FRETVAL = 8;

constexpr uint16_t INVOKE_FUNC = 1;
constexpr uint16_t INVOKE_PROPERTYGET = 2;
constexpr uint16_t INVOKE_PROPERTYPUT = 4;

constexpr uint16_t FUNCFLAG_FRESTRICTED = 0x1;
constexpr uint16_t FUNCFLAG_FHIDDEN = 0x40;

constexpr uint16_t TYPEFLAG_FHIDDEN = 0x10;
constexpr uint16_t TYPEFLAG_FDUAL = 0x40;
constexpr uint16_t TYPEFLAG_FNONEXTENSIBLE = 0x80;
constexpr uint16_t TYPEFLAG_FOLEAUTOMATION = 0x100;

constexpr uint16_t SYS_WIN32 = 1;

struct TypeLibParam {
  const char* name;   // "" for a property setter's argument
  VARTYPE vt;         // VT_BYREF | type for an out argument
  uint16_t flags;     // PARAMFLAG_*
  const GUID* iid;    // the interface of a VT_DISPATCH / VT_UNKNOWN argument, or null
};

struct TypeLibMember {
  const char* name;
  DISPID dispid;
  uint16_t invokeKind;  // INVOKE_*
  uint16_t flags;       // FUNCFLAG_*
  uint16_t slot;        // vtable slot, counting IUnknown's three and IDispatch's four
  const char* help;     // null: none
  const TypeLibParam* params;
  uint16_t paramCount;
};

struct TypeLibInterface {
  const char* name;
  const GUID* iid;
  const char* help;
  uint16_t flags;  // TYPEFLAG_*
  const TypeLibMember* members;
  uint16_t memberCount;
};

struct TypeLibClass {
  const char* name;
  const GUID* clsid;
  const char* help;
  const GUID* defaultInterface;
};

struct TypeLibConstant {
  const char* name;
  int32_t value;
};

struct TypeLibEnum {
  const char* name;
  const TypeLibConstant* constants;
  uint16_t count;
};

struct TypeLibDescription {
  const char* name;
  const GUID* libid;
  uint16_t major;
  uint16_t minor;
  LCID lcid;
  uint16_t sysKind;
  const char* help;
  const TypeLibEnum* enums;
  uint16_t enumCount;
  const TypeLibClass* classes;
  uint16_t classCount;
  const TypeLibInterface* interfaces;
  uint16_t interfaceCount;
};

// The export by which a server library carries its type library.
extern "C" {
using ComTypeLibraryResourceFunc = const TypeLibDescription* (*)(int resourceId);
}
constexpr const char* kTypeLibraryResourceExport = "ComTypeLibraryResource";

// --- the interfaces over a loaded type library ---------------------------------------
class ITypeInfo : public IUnknown {
 public:
  virtual HRESULT GetGuid(GUID* guid) = 0;
  virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) = 0;
  // Calls the member on instance, which must point at the interface itself.
  virtual HRESULT Invoke(void* instance, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* exception, UINT* argError) = 0;
  virtual const TypeLibInterface* Description() = 0;
};

class ITypeLib : public IUnknown {
 public:
  virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) = 0;
  // The description, valid while the type library is referenced.
  virtual const TypeLibDescription* Description() = 0;
};

HRESULT LoadTypeLib(const std::string& path, ITypeLib** lib);
HRESULT RegisterTypeLib(ITypeLib* lib, const std::string& path);
HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor);
// A registered library of that major version and a minor version at least the
// one asked; TYPE_E_LIBNOTREGISTERED when there is none.
HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, ITypeLib** lib);

// Calls vtable slot `slot` of instance with up to twelve integer or pointer
// arguments; the member's HRESULT is returned.
HRESULT DispCallVtable(void* instance, unsigned slot, const uint64_t* args, unsigned count);

// What a server's objects hold to serve IDispatch from the registered type
// library: the type information of one interface, loaded on first use and
// kept; a failed load is not kept, so it is tried again on the next call.
class DispatchTypeInfo {
 public:
  DispatchTypeInfo(const GUID& libid, WORD major, WORD minor, const GUID& iid);
  ~DispatchTypeInfo();
  DispatchTypeInfo(const DispatchTypeInfo&) = delete;
  DispatchTypeInfo& operator=(const DispatchTypeInfo&) = delete;

  HRESULT Get(ITypeInfo** info);
  HRESULT GetTypeInfoCount(UINT* count);
  HRESULT GetTypeInfo(UINT index, ITypeInfo** info);
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids);
  HRESULT Invoke(void* instance, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                 UINT* argError);

 private:
  GUID libid_;
  WORD major_, minor_;
  GUID iid_;
  std::mutex mutex_;
  ITypeInfo* info_ = nullptr;
};

/*
 * Drives IDispatch calls from a description table that a library exports, so a server needs no
 * dispatch code of its own. LoadTypeLib copies the table into a TypeLib, whose TypeInfo objects
 * look up names and turn VARIANT arguments into 64-bit words for DispCallVtable. RegisterTypeLib
 * writes the registry keys by which LoadRegTypeLib later finds the library's path.
 * DispatchTypeInfo joins these for one interface: its first use loads through the registry, so
 * registration must come first, and later calls share the cached TypeInfo.
 */
#include "platform/com/TypeLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <deque>
#include <new>
#include <vector>

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"

namespace {

const char* kUniversalMarshaler = "{00020424-0000-0000-C000-000000000046}";

// Characters from 0x80 up become '?', so only ASCII letters are matched without regard to case.
std::string LowerAscii(std::u16string s) {
  std::string out;
  for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c) : '?');
  return out;
}

// Null gives an empty string, since std::string cannot be built from a null pointer.
std::string LowerAscii(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// A type library description copied into storage of its own.
struct OwnedDescription {
  // The containers that are pointed into while they still grow are deques: adding at the end
  // leaves existing elements where they are. In a vector, growth would move the strings, and a
  // short string keeps its characters inside itself, so earlier c_str() pointers would dangle.
  std::deque<std::string> strings;
  std::deque<GUID> guids;
  std::deque<std::vector<TypeLibParam>> params;
  std::deque<std::vector<TypeLibMember>> members;
  // These vectors may reallocate while they are filled, so their addresses are taken only at the
  // end of the constructor.
  std::vector<TypeLibInterface> interfaces;
  std::vector<TypeLibClass> classes;
  std::deque<std::vector<TypeLibConstant>> constants;
  std::vector<TypeLibEnum> enums;
  // Points into the containers above, so a member-by-member copy of this struct would still refer
  // to the original's storage.
  TypeLibDescription desc{};

  const char* Str(const char* s) {
    if (!s) return nullptr;
    strings.emplace_back(s);
    return strings.back().c_str();
  }
  const GUID* Guid(const GUID* g) {
    if (!g) return nullptr;
    guids.push_back(*g);
    return &guids.back();
  }

  // Copies every string, GUID and array that the description reaches. The source lies in a library
  // that LoadTypeLib closes right afterwards, so a pointer left uncopied would refer to unmapped
  // memory.
  explicit OwnedDescription(const TypeLibDescription& d) {
    // Brings over the counts and other plain values; the pointers among them are replaced one by
    // one below.
    desc = d;
    desc.name = Str(d.name);
    desc.libid = Guid(d.libid);
    desc.help = Str(d.help);
    for (uint16_t e = 0; e < d.enumCount; ++e) {
      std::vector<TypeLibConstant> cs(d.enums[e].constants, d.enums[e].constants + d.enums[e].count);
      for (auto& c : cs) c.name = Str(c.name);
      constants.push_back(std::move(cs));
      // data() is taken after the move, from the vector that now owns the array.
      enums.push_back({Str(d.enums[e].name), constants.back().data(), d.enums[e].count});
    }
    for (uint16_t c = 0; c < d.classCount; ++c) {
      const TypeLibClass& k = d.classes[c];
      classes.push_back({Str(k.name), Guid(k.clsid), Str(k.help), Guid(k.defaultInterface)});
    }
    for (uint16_t i = 0; i < d.interfaceCount; ++i) {
      const TypeLibInterface& itf = d.interfaces[i];
      std::vector<TypeLibMember> ms(itf.members, itf.members + itf.memberCount);
      // Works from the inside out: a member's parameters are stored first so that m.params can
      // point at them, then the finished members are stored for the interface.
      for (auto& m : ms) {
        std::vector<TypeLibParam> ps(m.params, m.params + m.paramCount);
        for (auto& p : ps) {
          p.name = Str(p.name);
          p.iid = Guid(p.iid);
        }
        params.push_back(std::move(ps));
        m.name = Str(m.name);
        m.help = Str(m.help);
        m.params = params.back().data();
      }
      members.push_back(std::move(ms));
      interfaces.push_back({Str(itf.name), Guid(itf.iid), Str(itf.help), itf.flags, members.back().data(),
                            itf.memberCount});
    }
    // Nothing is added after this point, so these addresses stay valid as long as the object
    // lives.
    desc.enums = enums.data();
    desc.classes = classes.data();
    desc.interfaces = interfaces.data();
  }
};

class TypeLib;

class TypeInfo final
    : public Platform::ComObject<Platform::UncountedObject, Platform::ComInterface<ITypeInfo, &IID_ITypeInfo>> {
 public:
  TypeInfo(TypeLib* lib, const TypeLibInterface* itf);
  ~TypeInfo() override;

  HRESULT GetGuid(GUID* guid) override {
    if (!guid) return E_POINTER;
    *guid = *itf_->iid;
    return S_OK;
  }
  const TypeLibInterface* Description() override { return itf_; }
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) override;
  HRESULT Invoke(void* instance, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                 UINT* argError) override;

 private:
  // A counted reference: itf_ points into this library's storage, so the library must outlive the
  // type info.
  TypeLib* lib_;
  const TypeLibInterface* itf_;
};

class TypeLib final
    : public Platform::ComObject<Platform::UncountedObject, Platform::ComInterface<ITypeLib, &IID_ITypeLib>> {
 public:
  explicit TypeLib(const TypeLibDescription& d) : owned_(d) {}

  HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    for (const auto& itf : owned_.interfaces)
      if (*itf.iid == guid) {
        TypeInfo* made = new (std::nothrow) TypeInfo(this, &itf);
        if (!made) return E_OUTOFMEMORY;
        // Objects start with a count of zero; this is the caller's reference. Each call makes a
        // new TypeInfo, and none is cached here.
        made->AddRef();
        *info = made;
        return S_OK;
      }
    return TYPE_E_ELEMENTNOTFOUND;
  }
  const TypeLibDescription* Description() override { return &owned_.desc; }

 private:
  OwnedDescription owned_;
};

TypeInfo::TypeInfo(TypeLib* lib, const TypeLibInterface* itf) : lib_(lib), itf_(itf) { lib_->AddRef(); }
TypeInfo::~TypeInfo() { lib_->Release(); }

HRESULT TypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  if (count == 0) return E_INVALIDARG;
  // Set first, so that after a failed lookup every id is defined and the unresolved ones can be
  // told apart.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (!names[0]) return DISP_E_UNKNOWNNAME;
  std::string wanted = LowerAscii(std::u16string(names[0]));
  const TypeLibMember* found = nullptr;
  // The first match in table order wins, so a getter and a setter of the same name give the id of
  // whichever is listed first.
  for (uint16_t m = 0; m < itf_->memberCount && !found; ++m)
    if (LowerAscii(itf_->members[m].name) == wanted) found = &itf_->members[m];
  if (!found) return DISP_E_UNKNOWNNAME;
  ids[0] = found->dispid;
  HRESULT hr = S_OK;
  // Further names are argument names; their ids are their positions.
  for (UINT i = 1; i < count; ++i) {
    std::string arg = names[i] ? LowerAscii(std::u16string(names[i])) : std::string();
    // The empty check keeps a null or empty name from matching a parameter that has no name.
    for (uint16_t p = 0; p < found->paramCount; ++p)
      if (!arg.empty() && LowerAscii(found->params[p].name) == arg) ids[i] = p;
    // The loop goes on after a miss, so the caller still gets the ids of the other names.
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

// Storage for one [out, retval] argument.
union RetvalSlot {
  // All members share one address, so a single pointer serves whatever type the method writes.
  // This is the widest member, and zeroing it clears the slot.
  int64_t i8;
  int32_t i4;
  int16_t i2;
  BSTR bstr;
  IUnknown* unk;
};

// Picks the member by id and kind, converts each argument to its declared type, calls the vtable
// slot and wraps the [out, retval] value in a VARIANT. Conversions are finished before the call,
// so a bad argument means the method does not run.
HRESULT TypeInfo::Invoke(void* instance, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                         UINT* argError) {
  if (!instance) return E_INVALIDARG;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (!params) params = &none;
  const TypeLibMember* member = nullptr;
  auto find = [&](uint16_t kind) {
    for (uint16_t m = 0; m < itf_->memberCount; ++m)
      if (itf_->members[m].dispid == id && itf_->members[m].invokeKind == kind) return &itf_->members[m];
    return static_cast<const TypeLibMember*>(nullptr);
  };
  bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
  if (put) {
    member = find(INVOKE_PROPERTYPUT);
  } else {
    // With both flags set a getter is preferred to a method. With DISPATCH_METHOD alone a method
    // is tried first and then a getter, so a property can be read with call syntax.
    if (flags & DISPATCH_PROPERTYGET) member = find(INVOKE_PROPERTYGET);
    if (!member && (flags & DISPATCH_METHOD)) member = find(INVOKE_FUNC);
    if (!member && (flags & DISPATCH_METHOD)) member = find(INVOKE_PROPERTYGET);
  }
  if (!member) return DISP_E_MEMBERNOTFOUND;
  // Twelve is the size of args below and the most that DispCallVtable passes on.
  if (member->paramCount > 12) return DISP_E_BADPARAMCOUNT;

  unsigned inputs = 0;
  for (uint16_t p = 0; p < member->paramCount; ++p)
    if (!(member->params[p].flags & PARAMFLAG_FRETVAL)) ++inputs;
  // The count must match exactly: with three parameters of which one is the return value, cArgs
  // must be 2. The second test also keeps the subtraction for positional from wrapping below zero.
  if (params->cArgs != inputs || params->cNamedArgs > params->cArgs) return DISP_E_BADPARAMCOUNT;
  if (params->cArgs > 0 && !params->rgvarg) return E_INVALIDARG;
  unsigned positional = params->cArgs - params->cNamedArgs;

  // The argument for input i: a named one, else the i-th positional one.
  auto argumentFor = [&](unsigned i, bool last) -> VARIANT* {
    for (UINT n = 0; n < params->cNamedArgs; ++n) {
      DISPID named = params->rgdispidNamedArgs ? params->rgdispidNamedArgs[n] : DISPID_UNKNOWN;
      // Named arguments come first in rgvarg. In a put, DISPID_PROPERTYPUT marks the assigned
      // value, which is the last input.
      if (named == static_cast<DISPID>(i) || (put && last && named == DISPID_PROPERTYPUT)) return &params->rgvarg[n];
    }
    // Positional arguments are stored in reverse. With cArgs 3 and one named, input 0 is rgvarg[2]
    // and input 1 is rgvarg[1], while rgvarg[0] is the named one.
    if (i < positional) return &params->rgvarg[params->cArgs - 1 - i];
    return nullptr;
  };

  // Owns the converted values. args holds bare pointers to their strings, so they are cleared only
  // after the call, or on an early return.
  std::vector<VARIANT> converted(member->paramCount);
  for (auto& v : converted) VariantInit(&v);
  auto cleanup = [&] {
    for (auto& v : converted) VariantClear(&v);
  };
  uint64_t args[12] = {};
  RetvalSlot retval{};
  int retvalIndex = -1;
  unsigned input = 0;
  for (uint16_t p = 0; p < member->paramCount; ++p) {
    const TypeLibParam& param = member->params[p];
    if (param.flags & PARAMFLAG_FRETVAL) {
      retvalIndex = p;
      retval.i8 = 0;
      // The method receives the slot's address as its out pointer. This parameter uses up no
      // caller argument, so input does not advance.
      args[p] = reinterpret_cast<uintptr_t>(&retval);
      continue;
    }
    VARIANT* arg = argumentFor(input, input + 1 == inputs);
    ++input;
    if (!arg) {
      cleanup();
      return DISP_E_PARAMNOTOPTIONAL;
    }
    // A reference to another VARIANT is followed one level, and the value it points at is
    // converted.
    if (arg->vt == (VT_VARIANT | VT_BYREF) && arg->byref) arg = static_cast<VARIANT*>(arg->byref);
    VARTYPE want = param.vt;
    HRESULT hr = S_OK;
    if (want == VT_DISPATCH || want == VT_UNKNOWN) {
      if (arg->vt != VT_DISPATCH && arg->vt != VT_UNKNOWN && arg->vt != VT_EMPTY) hr = DISP_E_TYPEMISMATCH;
      // The interface pointer is borrowed: the caller's variant keeps its reference throughout the
      // call. An empty variant is passed as a null pointer.
      args[p] = arg->vt == VT_EMPTY ? 0 : reinterpret_cast<uintptr_t>(arg->punkVal);
    } else {
      hr = VariantChangeType(&converted[p], arg, 0, want);
      if (SUCCEEDED(hr)) {
        const VARIANT& v = converted[p];
        switch (want) {
          // Signed values are sign-extended to the full word: -1 becomes 64 one bits, of which the
          // method reads the low 16.
          case VT_I2: args[p] = static_cast<uint64_t>(static_cast<int64_t>(v.iVal)); break;
          case VT_BOOL: args[p] = static_cast<uint64_t>(static_cast<int64_t>(v.boolVal)); break;
          case VT_I4:
          case VT_INT: args[p] = static_cast<uint64_t>(static_cast<int64_t>(v.lVal)); break;
          case VT_I8: args[p] = static_cast<uint64_t>(v.llVal); break;
          case VT_UI1: args[p] = v.bVal; break;
          case VT_BSTR: args[p] = reinterpret_cast<uintptr_t>(v.bstrVal); break;
          default: hr = DISP_E_BADVARTYPE; break;
        }
      }
    }
    if (FAILED(hr)) {
      // input has already moved past this argument. For positional arguments that gives the rgvarg
      // index: if the first of three fails, input is 1 and the result is 2.
      if (argError) *argError = params->cArgs - input;
      cleanup();
      return hr;
    }
  }

  HRESULT hr = DispCallVtable(instance, member->slot, args, member->paramCount);
  cleanup();
  // After a failure the slot is not read, and the caller gets an empty result. Success codes other
  // than S_OK pass through to the caller.
  if (FAILED(hr) || retvalIndex < 0) {
    if (result) VariantInit(result);
    return hr;
  }
  VARIANT out;
  VariantInit(&out);
  VARTYPE type = member->params[retvalIndex].vt & ~VT_BYREF;
  out.vt = type;
  switch (type) {
    case VT_I2: out.iVal = retval.i2; break;
    case VT_BOOL: out.boolVal = retval.i2; break;
    case VT_I4:
    case VT_INT: out.lVal = retval.i4; break;
    case VT_I8: out.llVal = retval.i8; break;
    case VT_BSTR: out.bstrVal = retval.bstr; break;
    case VT_DISPATCH:
    case VT_UNKNOWN: out.punkVal = retval.unk; break;
    default: out.vt = VT_EMPTY; break;
  }
  // The string or reference moves to the caller without a copy. What result held before is
  // overwritten, not freed, so it must own nothing on entry. Without a result the value is cleared
  // here, or it would leak.
  if (result)
    *result = out;
  else
    VariantClear(&out);
  return hr;
}

// Version numbers are written in decimal, the form that LoadRegTypeLib reads back.
std::string VersionKey(const GUID& libid, WORD major, WORD minor) {
  return "TypeLib\\" + GuidToString(libid) + "\\" + std::to_string(major) + "." + std::to_string(minor);
}

}  // namespace

// Calls any member through one signature of twelve integer words, the unused ones zero. This
// relies on a calling convention in which surplus arguments do no harm, and it suits integers and
// pointers but not floating-point parameters. The slot is not checked, so it must be valid for the
// interface that instance points to.
HRESULT DispCallVtable(void* instance, unsigned slot, const uint64_t* args, unsigned count) {
  using Member = HRESULT (*)(void*, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t,
                             uint64_t, uint64_t, uint64_t, uint64_t, uint64_t);
  if (!instance || count > 12) return E_INVALIDARG;
  uint64_t a[12] = {};
  for (unsigned i = 0; i < count; ++i) a[i] = args[i];
  void** vtable = *static_cast<void***>(instance);
  auto call = reinterpret_cast<Member>(vtable[slot]);
  return call(instance, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
}

HRESULT LoadTypeLib(const std::string& path, ITypeLib** lib) {
  if (!lib) return E_POINTER;
  *lib = nullptr;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return TYPE_E_CANTLOADLIBRARY;
  HRESULT hr = TYPE_E_CANTLOADLIBRARY;
  auto resource = reinterpret_cast<ComTypeLibraryResourceFunc>(::dlsym(handle, kTypeLibraryResourceExport));
  const TypeLibDescription* desc = resource ? resource(1) : nullptr;
  // A description without a libid is refused, since RegisterTypeLib dereferences it to build its
  // keys.
  if (desc && desc->libid) {
    try {
      // The copy must be complete before dlclose, because desc points into the library. Running
      // out of memory anywhere in the copy ends in the handler below.
      TypeLib* made = new TypeLib(*desc);
      made->AddRef();
      *lib = made;
      hr = S_OK;
    } catch (const std::bad_alloc&) {
      hr = E_OUTOFMEMORY;
    }
  }
  ::dlclose(handle);
  return hr;
}

HRESULT RegisterTypeLib(ITypeLib* lib, const std::string& path) {
  if (!lib) return E_INVALIDARG;
  using Platform::ClassRegistry;
  const TypeLibDescription* d = lib->Description();
  std::string libid = GuidToString(*d->libid);
  std::string version = VersionKey(*d->libid, d->major, d->minor);
  // "/opt/app/lib.so" gives "/opt/app"; a path without a slash gives an empty folder.
  std::string folder = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
  // The chain stops at the first write that fails. Values written before it are not rolled back.
  bool ok = ClassRegistry::SetValue(version, "", d->help ? d->help : d->name) &&
            ClassRegistry::SetValue(version + "\\0\\win32", "", path) &&
            ClassRegistry::SetValue(version + "\\FLAGS", "", "0") &&
            ClassRegistry::SetValue(version + "\\HELPDIR", "", folder);
  for (uint16_t i = 0; ok && i < d->interfaceCount; ++i) {
    const TypeLibInterface& itf = d->interfaces[i];
    // Interfaces with neither flag get no registry entry of their own.
    if (!(itf.flags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION))) continue;
    std::string key = "Interface\\" + GuidToString(*itf.iid);
    std::string ver = std::to_string(d->major) + "." + std::to_string(d->minor);
    ok = ClassRegistry::SetValue(key, "", itf.name) &&
         ClassRegistry::SetValue(key + "\\ProxyStubClsid32", "", kUniversalMarshaler) &&
         ClassRegistry::SetValue(key + "\\ProxyStubClsid", "", kUniversalMarshaler) &&
         ClassRegistry::SetValue(key + "\\TypeLib", "", libid) &&
         ClassRegistry::SetValue(key + "\\TypeLib", "Version", ver);
  }
  return ok ? S_OK : REGDB_E_WRITEREGDB;
}

HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor) {
  using Platform::ClassRegistry;
  std::string id = GuidToString(libid);
  std::string version = VersionKey(libid, major, minor);
  if (!ClassRegistry::KeyExists(version)) return TYPE_E_LIBNOTREGISTERED;
  bool ok = ClassRegistry::DeleteKeyTree(version);
  // The library's own key goes only once its last version has been removed.
  if (ok && ClassRegistry::SubKeyNames("TypeLib\\" + id).empty()) ok = ClassRegistry::DeleteKeyTree("TypeLib\\" + id);
  for (const std::string& itf : ClassRegistry::SubKeyNames("Interface")) {
    std::string owner;
    // GUID text is compared without regard to case. The deletion stands before "&& ok", so one
    // failure does not keep the remaining interfaces from being removed.
    if (ClassRegistry::GetValue("Interface\\" + itf + "\\TypeLib", "", owner) && LowerAscii(owner.c_str()) ==
                                                                                   LowerAscii(id.c_str()))
      ok = ClassRegistry::DeleteKeyTree("Interface\\" + itf) && ok;
  }
  return ok ? S_OK : REGDB_E_WRITEREGDB;
}

// Takes the highest minor version of the requested major that is not below the requested minor.
// Asked for 1.2 with 1.1, 1.3, 1.10 and 2.0 registered, it loads 1.10, because minors are compared
// as numbers and not as text.
HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, ITypeLib** lib) {
  if (!lib) return E_POINTER;
  *lib = nullptr;
  using Platform::ClassRegistry;
  std::string base = "TypeLib\\" + GuidToString(libid);
  int best = -1;
  std::string bestKey;
  for (const std::string& ver : ClassRegistry::SubKeyNames(base)) {
    unsigned M = 0, m = 0;
    if (std::sscanf(ver.c_str(), "%u.%u", &M, &m) != 2) continue;
    if (M == major && m >= minor && static_cast<int>(m) > best) {
      best = static_cast<int>(m);
      bestKey = base + "\\" + ver;
    }
  }
  std::string path;
  if (best < 0 || !ClassRegistry::GetValue(bestKey + "\\0\\win32", "", path)) return TYPE_E_LIBNOTREGISTERED;
  return LoadTypeLib(path, lib);
}

// --- DispatchTypeInfo ---------------------------------------------------------------

DispatchTypeInfo::DispatchTypeInfo(const GUID& libid, WORD major, WORD minor, const GUID& iid)
    : libid_(libid), major_(major), minor_(minor), iid_(iid) {}

DispatchTypeInfo::~DispatchTypeInfo() {
  if (info_) info_->Release();
}

// The mutex is held during loading, so threads that arrive together load the library once. A
// failure leaves info_ null, and the next call tries again.
HRESULT DispatchTypeInfo::Get(ITypeInfo** info) {
  if (!info) return E_POINTER;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!info_) {
    ITypeLib* lib = nullptr;
    HRESULT hr = LoadRegTypeLib(libid_, major_, minor_, &lib);
    if (FAILED(hr)) return hr;
    hr = lib->GetTypeInfoOfGuid(iid_, &info_);
    // The library survives this, because the type info holds a reference to it.
    lib->Release();
    if (FAILED(hr)) return hr;
  }
  // info_ keeps its own reference until the destructor; this one belongs to the caller.
  info_->AddRef();
  *info = info_;
  return S_OK;
}

HRESULT DispatchTypeInfo::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT DispatchTypeInfo::GetTypeInfo(UINT index, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  // One type info is offered, matching the count of 1 above.
  if (index != 0) return DISP_E_BADVARTYPE;
  return Get(info);
}

HRESULT DispatchTypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) {
  ITypeInfo* info = nullptr;
  HRESULT hr = Get(&info);
  if (FAILED(hr)) return hr;
  hr = info->GetIDsOfNames(names, count, ids);
  info->Release();
  return hr;
}

HRESULT DispatchTypeInfo::Invoke(void* instance, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                 EXCEPINFO* exception, UINT* argError) {
  ITypeInfo* info = nullptr;
  HRESULT hr = Get(&info);
  if (FAILED(hr)) return hr;
  // The mutex is already free here, so the method may use this same object again, even on this
  // thread, without a deadlock. The local reference keeps the type info alive during the call.
  hr = info->Invoke(instance, id, flags, params, result, exception, argError);
  info->Release();
  return hr;
}

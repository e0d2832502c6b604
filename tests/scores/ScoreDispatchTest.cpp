/*
 * Runs the service the way an outside client does: registered by the built library, created by
 * class identifier and called by member name through IDispatch. Two guards first redirect the data
 * and configuration folders, then the library registers itself, and the test sets the names, loads
 * scores and walks the resulting collection. Creation is tried before registration and after its
 * removal as well, so success in between can only come from the registry entry.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/DataHome.h"
#include "support/DispatchCall.h"
#include "platform/com/Com.h"
#include "services/module/VlmsvcIds.h"
#include "services/module/VlmsvcInterfaces.h"

using namespace Vlmsvc;

namespace {

// Registration as an installer does it: through the built library's own
// entry points, so the class registry names that library.
HRESULT CallLibraryEntry(const char* name) {
  // The library is opened once, on the first call, and stays loaded for the rest of the process.
  // If it or the entry point cannot be found, the call answers E_FAIL rather than jumping through
  // a null pointer.
  static void* library = ::dlopen(VLMSVC_PATH, RTLD_NOW | RTLD_LOCAL);
  auto entry = library ? reinterpret_cast<HRESULT (*)()>(::dlsym(library, name)) : nullptr;
  return entry ? entry() : E_FAIL;
}
HRESULT DllRegisterServer() { return CallLibraryEntry("DllRegisterServer"); }
HRESULT DllUnregisterServer() { return CallLibraryEntry("DllUnregisterServer"); }

// A class registry of this test's own.
class ConfigHome {
 public:
  ConfigHome() {
    Platform::MakeFolders(std::string(TEST_BINARY_DIR) + "/test-home/scores");
    std::string pattern = std::string(TEST_BINARY_DIR) + "/test-home/scores/config-XXXXXX";
    // mkdtemp replaces the X characters inside the string itself, so pattern holds the real folder
    // name afterwards.
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    const char* old = ::getenv("XDG_CONFIG_HOME");
    // An unset variable is kept and later restored as an empty one, which the XDG rules treat the
    // same way.
    old_ = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
  }
  ~ConfigHome() { ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1); }

 private:
  std::string old_;
};

}  // namespace

// The game's road: the registered class created by its identifier, then
// late-bound clients through the registered type library.
TEST(ScoreDispatchTest, RegisteredServiceIsCreatedByClassIdAndCallableByName) {
  DataHome data;
  // Must exist before the first creation or registration call, which would otherwise work on the
  // user's own configuration.
  ConfigHome config;
  IVLHighScoreService* service = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_VLHighScoreService, nullptr, CLSCTX_INPROC_SERVER, IID_IVLHighScoreService,
                             reinterpret_cast<void**>(&service)),
            REGDB_E_CLASSNOTREG);
  ASSERT_EQ(DllRegisterServer(), S_OK);
  ASSERT_EQ(CoCreateInstance(CLSID_VLHighScoreService, nullptr, CLSCTX_INPROC_SERVER, IID_IVLHighScoreService,
                             reinterpret_cast<void**>(&service)),
            S_OK);
  // A plain upcast adds no reference, so only service is released at the end.
  IDispatch* dispatch = service;
  UINT count = 0;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);

  std::vector<VARIANT> none;
  VARIANT result;
  for (const auto& [name, value] : {std::pair{u"GameFolder", "Bakewhirl"}, std::pair{u"CompanyName", "Velmora"}}) {
    VARIANT arg = Text(value);
    EXPECT_EQ(Call(dispatch, name, DISPATCH_PROPERTYPUT, {arg}, nullptr), S_OK);
    // The caller keeps ownership of the argument and frees its string after the call.
    VariantClear(&arg);
  }
  ASSERT_EQ(Call(dispatch, u"GameFolder", DISPATCH_PROPERTYGET, none, &result), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(AnsiFromBstr(result.bstrVal), "Bakewhirl");
  VariantClear(&result);

  // A load without a cache: S_OK, Error 0, an empty collection.
  VARIANT certificate = Text("0123456789abcdef");
  // Loading needs both names set above and a certificate that is not blank; otherwise it would
  // fail before looking for a cache.
  EXPECT_EQ(Call(dispatch, u"LoadHighScores", DISPATCH_METHOD, {certificate, Long(7)}, nullptr), S_OK);
  VariantClear(&certificate);
  ASSERT_EQ(Call(dispatch, u"Error", DISPATCH_PROPERTYGET, none, &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 0);
  ASSERT_EQ(Call(dispatch, u"AlltimeScores", DISPATCH_METHOD, none, &result), S_OK);
  ASSERT_EQ(result.vt, VT_DISPATCH);
  // Borrowed from result without a reference of its own, so result may be cleared only after the
  // last call on the collection.
  IDispatch* collection = result.pdispVal;
  VARIANT n;
  ASSERT_EQ(Call(collection, u"count", DISPATCH_PROPERTYGET, none, &n), S_OK);
  EXPECT_EQ(n.lVal, 0);
  // Only failure is required; which code a late-bound caller sees is left open.
  EXPECT_NE(Call(collection, u"Item", DISPATCH_PROPERTYGET, {Long(1)}, &n), S_OK);
  VariantClear(&result);
  service->Release();

  EXPECT_EQ(DllUnregisterServer(), S_OK);
  EXPECT_EQ(CoCreateInstance(CLSID_VLHighScoreService, nullptr, CLSCTX_INPROC_SERVER, IID_IVLHighScoreService,
                             reinterpret_cast<void**>(&service)),
            REGDB_E_CLASSNOTREG);
}

/*
 * Tests the library as a COM server, from its exported entry points down to its type library and
 * resources. Class objects are fetched through DllGetClassObject, asked for interfaces and used to
 * create objects, while DllCanUnloadNow shows whether any lock is left. The lock count is shared
 * by the whole process, so each test must release what it obtained or later tests will see a
 * library that cannot unload. The remaining tests compare the type library, version block and
 * strings with fixed values that clients can depend on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <set>

#include "platform/com/TypeLibrary.h"
#include "services/install/IInstall.h"
#include "services/module/ClassFactory.h"
#include "services/module/Resources.h"
#include "services/module/ServiceModule.h"
#include "services/module/VlmsvcIds.h"
#include "services/module/VlmsvcTypeLibrary.h"

using namespace Vlmsvc;

extern "C" HRESULT DllCanUnloadNow();
extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object);
extern "C" const TypeLibDescription* ComTypeLibraryResource(int resourceId);

namespace {

// Counts living TestObjects, so a test can tell that a refused object was really destroyed and not
// just withheld.
std::atomic<int> g_live{0};

// A class of the library's kind: counts from 0 and holds a module lock.
class TestObject final : public Platform::ComObject<ServiceObject, Platform::ComInterface<IUnknown>> {
 public:
  TestObject() { ++g_live; }
  ~TestObject() override { --g_live; }
};

}  // namespace

TEST(ServiceModule, ServesItsClassesAndTheInstallComponentOnly) {
  const CLSID* served[] = {&CLSID_VLHighScoreService, &CLSID_VLHighScores,   &CLSID_VLHighScore,
                           &CLSID_VLUserContentService, &CLSID_VLUserContent, &CLSID_VLUserContentItem,
                           &CLSID_Install};
  for (const CLSID* clsid : served) {
    IClassFactory* factory = nullptr;
    ASSERT_EQ(DllGetClassObject(*clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    // Released at once: a client reference left on a class object would hold a lock and spoil the
    // unload check at the end.
    factory->Release();
  }
  // The pointer starts as a non-null dummy so that finding null afterwards proves the call wrote
  // it. The id asked for next is a real GUID, but of an interface and not of a class.
  void* factory = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(DllGetClassObject(IID_IVLHighScoreService, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(factory, nullptr);
  EXPECT_EQ(DllGetClassObject(CLSID_VLHighScoreService, IID_IClassFactory, nullptr), E_POINTER);
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

// Every object answers IUnknown, IDispatch, its own interfaces and nothing
// else, each with an interface whose IUnknown is the object's one identity;
// a refused query leaves a null pointer.  Class objects answer IUnknown and
// IClassFactory.
TEST(ServiceModule, EachClassAnswersExactlyItsInterfaces) {
  // These are addresses of the id constants, and the sets below hold addresses too. Membership is
  // decided by pointer and not by GUID value, so both lists must name the same constants.
  const IID* probes[] = {&IID_IUnknown,          &IID_IDispatch,          &IID_IClassFactory,
                         &IID_IEnumVARIANT,      &IID_ISupportErrorInfo,  &IID_IVLHighScoreService,
                         &IID_IVLHighScores,     &IID_IVLHighScoreItem,   &IID_IVLUserContentService,
                         &IID_IVLUserContent,    &IID_IVLUserContentItem, &IID_IInstall,
                         &GUID_NULL};
  const IID* common[] = {&IID_IUnknown, &IID_IDispatch};
  const struct {
    const CLSID* clsid;
    std::set<const IID*> answers;  // besides the common ones
  } classes[] = {
      {&CLSID_VLHighScoreService, {&IID_IVLHighScoreService}},
      {&CLSID_VLHighScores, {&IID_IVLHighScores, &IID_IEnumVARIANT}},
      {&CLSID_VLHighScore, {&IID_IVLHighScoreItem}},
      {&CLSID_VLUserContentService, {&IID_IVLUserContentService}},
      {&CLSID_VLUserContent, {&IID_IVLUserContent}},
      {&CLSID_VLUserContentItem, {&IID_IVLUserContentItem}},
      {&CLSID_Install, {&IID_IInstall}},
  };
  for (const auto& c : classes) {
    SCOPED_TRACE(GuidToString(*c.clsid));
    IClassFactory* factory = nullptr;
    ASSERT_EQ(DllGetClassObject(*c.clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    for (const IID* iid : probes) {
      void* out = reinterpret_cast<void*>(0x1);
      // A class object has its own fixed pair of interfaces, whatever class it makes.
      bool answers = *iid == IID_IUnknown || *iid == IID_IClassFactory;
      EXPECT_EQ(factory->QueryInterface(*iid, &out), answers ? S_OK : E_NOINTERFACE) << GuidToString(*iid);
      EXPECT_EQ(out != nullptr, answers) << GuidToString(*iid);
      if (answers) static_cast<IUnknown*>(out)->Release();
    }

    IUnknown* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    for (const IID* iid : probes) {
      SCOPED_TRACE(GuidToString(*iid));
      // An interface is expected if it is listed for this class or is one of the common two.
      bool answers = c.answers.count(iid) || std::find(std::begin(common), std::end(common), iid) != std::end(common);
      void* out = reinterpret_cast<void*>(0x1);
      ASSERT_EQ(object->QueryInterface(*iid, &out), answers ? S_OK : E_NOINTERFACE);
      if (!answers) {
        EXPECT_EQ(out, nullptr);
        continue;
      }
      ASSERT_NE(out, nullptr);
      // COM clients compare objects by their IUnknown pointer, so a query for it through any
      // interface must lead back to the same address.
      IUnknown* identity = nullptr;
      ASSERT_EQ(static_cast<IUnknown*>(out)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
      EXPECT_EQ(identity, object);
      identity->Release();
      static_cast<IUnknown*>(out)->Release();
    }
    EXPECT_EQ(object->QueryInterface(IID_IDispatch, nullptr), E_POINTER);
    // Zero shows that every successful query above added exactly one reference and that refused
    // ones added none.
    EXPECT_EQ(object->Release(), 0u);
    factory->Release();
  }
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST(ServiceModule, FactoryAndObjectsHoldTheModuleLocks) {
  // The counts below are absolute, so the test has to start without locks left by others.
  ASSERT_EQ(ServiceModule::LockCount(), 0);
  IClassFactory* factory = ClassFactory<TestObject>::Create();  // the cache's reference
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  // The first reference takes no lock, or a cached factory would keep the library loaded forever.
  // The second one does, raising the count from 0 to 1.
  factory->AddRef();  // a client's reference
  EXPECT_EQ(ServiceModule::LockCount(), 1);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);

  void* object = reinterpret_cast<void*>(0x1);
  // The factory serves merely as a non-null outer object; any such value asks for aggregation,
  // which is refused.
  EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory), IID_IUnknown, &object),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
  // TestObject offers only IUnknown, so the object is created, fails the query and has to be
  // destroyed again.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, &object), E_NOINTERFACE);
  EXPECT_EQ(g_live, 0);  // the refused object was destroyed

  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &object), S_OK);
  EXPECT_EQ(g_live, 1);
  EXPECT_EQ(ServiceModule::LockCount(), 2);
  // Back to the cached reference alone, so the factory's lock goes and the count drops from 2 to
  // 1. The pointer stays usable for the LockServer calls below.
  factory->Release();  // the client lets the factory go
  EXPECT_EQ(ServiceModule::LockCount(), 1);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);  // the object remains
  EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
  EXPECT_EQ(DllCanUnloadNow(), S_OK);

  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  // Gives up the reference Create returned, which the test holds in place of the cache.
  factory->Release();
}

TEST(ServiceModule, TypeLibraryDescribesEveryInterfaceInSlotOrder) {
  const TypeLibDescription& lib = VlmsvcTypeLibrary();
  EXPECT_STREQ(lib.name, "VelmoraGamesServicesLib");
  EXPECT_EQ(*lib.libid, LIBID_VelmoraGamesServicesLib);
  EXPECT_EQ(lib.major, 1);
  EXPECT_EQ(lib.minor, 4);
  EXPECT_EQ(lib.lcid, 0x0409u);
  EXPECT_STREQ(lib.help, "Velmora High Services Library");
  ASSERT_EQ(lib.interfaceCount, 6);
  ASSERT_EQ(lib.classCount, 6);
  // Slots run from 7 without gaps; a property's getter and setter share a
  // dispatch id and sit side by side.
  const int lastSlot[] = {26, 9, 10, 21, 8, 14};
  for (int i = 0; i < 6; ++i) {
    const TypeLibInterface& itf = lib.interfaces[i];
    EXPECT_EQ(itf.flags & TYPEFLAG_FDUAL, TYPEFLAG_FDUAL) << itf.name;
    // Slots 0 to 6 belong to IUnknown and IDispatch, three and four methods, so member m sits in 7
    // + m.
    for (uint16_t m = 0; m < itf.memberCount; ++m) EXPECT_EQ(itf.members[m].slot, 7 + m) << itf.name;
    // The last slot also fixes the member count: 26 means 26 - 7 + 1 = 20 members.
    EXPECT_EQ(itf.members[itf.memberCount - 1].slot, lastSlot[i]) << itf.name;
  }
  const TypeLibInterface& service = lib.interfaces[0];
  EXPECT_STREQ(service.members[3].name, "BeginReportHighScore");
  EXPECT_EQ(service.members[3].paramCount, 10);
  EXPECT_EQ(service.members[3].params[4].vt, VT_I8);  // the score
  // Index 10 is slot 17, the setter that follows its getter in slot 16.
  EXPECT_EQ(service.members[10].invokeKind, INVOKE_PROPERTYPUT);
  EXPECT_EQ(service.members[10].flags & FUNCFLAG_FHIDDEN, FUNCFLAG_FHIDDEN);
  EXPECT_EQ(lib.interfaces[1].members[0].dispid, DISPID_NEWENUM);
  EXPECT_EQ(lib.interfaces[1].members[1].dispid, DISPID_VALUE);
  EXPECT_STREQ(lib.classes[2].help, lib.classes[1].help);

  ASSERT_EQ(lib.enumCount, 1);
  const TypeLibEnum& errors = lib.enums[0];
  ASSERT_EQ(errors.count, 31);
  EXPECT_STREQ(errors.constants[27].name, "ErrBadScoreName");
  EXPECT_EQ(errors.constants[27].value, 27);
  // The values jump from 27 to 50 between neighbouring entries, so an error value cannot be used
  // as an index into the constants.
  EXPECT_EQ(errors.constants[28].value, 50);
  EXPECT_EQ(errors.constants[30].value, 52);

  const TypeLibDescription* resource = ComTypeLibraryResource(1);
  // Compares addresses: the resource lookup must hand out the one description and not a copy. An
  // unknown resource id gives null.
  EXPECT_EQ(resource, &lib);
  EXPECT_EQ(ComTypeLibraryResource(2), nullptr);
}

TEST(ServiceModule, VersionBlockAndStrings) {
  const VersionBlock& v = LibraryVersion();
  EXPECT_EQ(v.fileVersion[3], 26);
  EXPECT_STREQ(v.fileVersionText, "1.0.0.26");
  EXPECT_STREQ(v.productVersionText, "1.0.0.26");
  EXPECT_EQ(v.language, 0x0409);
  EXPECT_EQ(v.codePage, 1252);
  EXPECT_STREQ(v.companyName, "Redavad Eziva");
  EXPECT_STREQ(LoadResourceString(kStringModuleName), "vlmsvc.dll");
  EXPECT_STREQ(LoadResourceString(kStringPleaseWait), "Please wait...");
  // An id without a string gives null and not an empty text, so callers have to check for it.
  EXPECT_EQ(LoadResourceString(102), nullptr);
}

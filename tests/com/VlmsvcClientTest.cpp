/*
 * Registers the built server library, creates its classes and unregisters it, then compares the
 * registry after each step with tables of expected identifiers. The tables are written by hand
 * rather than read from the library, so a changed identifier fails here. Registry tests begin with
 * an empty registry in a temporary home, so each must register before it reads entries back or
 * creates objects. The export check needs no registry: it reads the symbol table of the built
 * file.
 */
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <cstdio>
#include <set>
#include <string>

#include "ComTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/TypeLibrary.h"

using Platform::ClassRegistry;

namespace {

// The library's contract, written out as a client knows it.
struct ClassRow {
  const char* name;
  const char* clsid;
  const char* progId;
  const char* versionedProgId;
  const char* displayName;
  // Whether ToolboxBitmap32 is expected; false demands that the key be absent, it does not skip
  // the check.
  bool toolbox;
  bool appId;
};
// Tests pick rows 0 and 5 by index, so a row inserted before them changes what those tests check.
const ClassRow kClasses[] = {
    {"VLHighScoreService", "{AB7839AE-D67F-405E-B744-888B0F4544F5}", "VelmoraGamesServices.HighScoreService",
     "VelmoraGamesServices.HighScoreService.1", "Velmora Scores Service Object", true, true},
    {"VLHighScores", "{39D12612-A652-4E0D-A62E-CDA60BF7BAC2}", "VelmoraGamesServices.HighScores",
     "VelmoraGamesServices.HighScores.1", "Velmora Scores Collection Object", true, false},
    {"VLHighScore", "{3762FC8B-33F1-41CF-9721-5031813D7225}", "VelmoraGamesServices.HighScoreItem",
     "VelmoraGamesServices.HighScoreItem.1", "Velmora Scores Object", true, false},
    {"VLUserContentService", "{E5BAD60E-8904-4765-B05D-26C79CEA9574}", "VelmoraGamesServices.UserContentService",
     "VelmoraGamesServices.UserContentService.1", "Velmora Content Object", true, false},
    {"VLUserContent", "{286E4D33-E17B-4378-A4A8-A718B7A4D681}", "VelmoraGamesServices.VLUserContent",
     "VelmoraGamesServices.VLUserContent.1", "Velmora Content Collection Object", false, false},
    {"VLUserContentItem", "{7CFE6971-5059-4D94-8205-168C0243716A}", "VelmoraGamesServices.VLUserContentItem",
     "VelmoraGamesServices.VLUserContentIte.1", "VLUserContentItem Class", false, false},
};
// The install component the library carries for its content downloads.
const char kInstallClass[] = "{982B2A45-B674-47A7-B9EF-046198D1BE8E}";
const char kLibId[] = "{E0C9C26A-02C1-4B09-9030-071779C24414}";
const char kAppId[] = "{6377524D-A92A-48C2-B75B-0EEF33034692}";
const char* kInterfaces[] = {"{91A8EE94-31B4-4E77-9930-561CE23B3583}", "{AE7E9AD9-7618-4F56-A46B-31A20E648209}",
                             "{EB62EAF6-5AB2-4AFE-9533-A2A875D86734}", "{5BFC72FA-EB44-412E-A651-988E0ECC90A3}",
                             "{EB0FE7BD-C30A-4D47-9752-A6F3FA25489F}", "{A575973C-EE45-4046-8FF8-33FD24B999A7}"};

// Returns a marker when the value does not exist, so one EXPECT_EQ can demand absence as well as
// content, and an entry that exists but is empty still differs from a missing one. An empty name
// reads the key's own value.
std::string Value(const std::string& key, const std::string& name = "") {
  std::string data;
  return ClassRegistry::GetValue(key, name, data) ? data : "(missing)";
}

// Registration stores the resolved path, so a build path that runs through a symbolic link would
// not match it as written. If realpath fails, the path is used unchanged.
std::string LibraryPath() {
  char resolved[PATH_MAX];
  return realpath(VLMSVC_PATH, resolved) ? resolved : VLMSVC_PATH;
}

class VlmsvcClientTest : public RegistryTest {};

}  // namespace

TEST_F(VlmsvcClientTest, RegistrationWritesEveryEntry) {
  ASSERT_EQ(RegisterServerLibrary(VLMSVC_PATH), S_OK);
  std::string module = LibraryPath();
  for (const ClassRow& c : kClasses) {
    std::string key = std::string("CLSID\\") + c.clsid;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Value(c.versionedProgId), c.displayName);
    // Both names lead to the class: the versioned one through CLSID, the plain one through CLSID
    // and, by CurVer, to the versioned name. The class key must point back to both.
    EXPECT_EQ(Value(std::string(c.versionedProgId) + "\\CLSID"), c.clsid);
    EXPECT_EQ(Value(c.progId), c.displayName);
    EXPECT_EQ(Value(std::string(c.progId) + "\\CLSID"), c.clsid);
    EXPECT_EQ(Value(std::string(c.progId) + "\\CurVer"), c.versionedProgId);
    EXPECT_EQ(Value(key), c.displayName);
    EXPECT_EQ(Value(key + "\\ProgID"), c.versionedProgId);
    EXPECT_EQ(Value(key + "\\VersionIndependentProgID"), c.progId);
    EXPECT_TRUE(ClassRegistry::KeyExists(key + "\\Programmable"));
    EXPECT_EQ(Value(key + "\\InprocServer32"), module);
    EXPECT_EQ(Value(key + "\\InprocServer32", "ThreadingModel"), "Free");
    EXPECT_EQ(Value(key + "\\TypeLib"), kLibId);
    // The entry is the module path with a resource number: a toolbox class expects "<module>,
    // 204", while VLUserContent expects "(missing)".
    EXPECT_EQ(Value(key + "\\ToolboxBitmap32"), c.toolbox ? module + ", 204" : "(missing)");
    EXPECT_EQ(Value(key, "AppID"), c.appId ? kAppId : "(missing)");
  }
  // COM limits a ProgID to 39 characters. This one has 20 + 1 + 16 + 2 = 39, which is why it ends
  // in "Ite.1": the full "Item.1" would make 40.
  EXPECT_LE(std::string(kClasses[5].versionedProgId).size(), 39u);
  EXPECT_EQ(Value(std::string("AppID\\") + kAppId), "Redavad Eziva Services Control");
  EXPECT_EQ(Value("AppID\\vlmsvc.sll", "AppID"), kAppId);
  EXPECT_EQ(Value(std::string("TypeLib\\") + kLibId + "\\1.4\\0\\win32"), module);
  for (const char* iid : kInterfaces) EXPECT_EQ(Value(std::string("Interface\\") + iid + "\\TypeLib"), kLibId);

  // The registered type library loads by identifier, 1.0 asked.
  GUID libid{};
  ASSERT_TRUE(GuidFromString(kLibId, libid));
  ITypeLib* lib = nullptr;
  // Version 1.4 is registered and 1.0 is asked for: the major number must match, but a higher
  // minor number satisfies the request.
  ASSERT_EQ(LoadRegTypeLib(libid, 1, 0, &lib), S_OK);
  EXPECT_EQ(lib->Description()->interfaceCount, 6);
  lib->Release();

  // Registering again writes each class key afresh.
  std::string stale = std::string("CLSID\\") + kClasses[0].clsid + "\\Stale";
  // A subkey that registration does not write itself. It can disappear only if the class key is
  // deleted before it is written again, so overwriting values in place would fail here.
  ASSERT_TRUE(ClassRegistry::CreateKey(stale));
  ASSERT_EQ(RegisterServerLibrary(VLMSVC_PATH), S_OK);
  EXPECT_FALSE(ClassRegistry::KeyExists(stale));
  // Two registrations and a type library load must not leave the module in the process.
  EXPECT_FALSE(IsServerLibraryLoaded(VLMSVC_PATH));
}

TEST_F(VlmsvcClientTest, EveryClassIsCreatedByIdentifierAndTheLibraryUnloads) {
  GUID clsid{};
  ASSERT_TRUE(GuidFromString(kClasses[0].clsid, clsid));
  IClassFactory* factory = nullptr;
  // Not registered: creation by class identifier fails.
  EXPECT_EQ(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            REGDB_E_CLASSNOTREG);
  ASSERT_EQ(RegisterServerLibrary(VLMSVC_PATH), S_OK);
  // The install component is not in kClasses because its registration follows rules of its own,
  // but it must be creatable like the rest.
  std::vector<std::string> ids = {kInstallClass};
  for (const ClassRow& c : kClasses) ids.push_back(c.clsid);
  for (const std::string& id : ids) {
    ASSERT_TRUE(GuidFromString(id, clsid));
    // Starts at null for each class, so a failed creation leaves nothing to release below.
    IUnknown* object = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
              S_OK)
        << id;
    // Drops the only reference; an object still alive would keep the library from unloading at the
    // end.
    if (object) object->Release();
  }
  // Releasing the last object does not unload the library by itself; that waits for
  // CoFreeUnusedLibraries.
  EXPECT_TRUE(IsServerLibraryLoaded(VLMSVC_PATH));
  CoFreeUnusedLibraries();  // nothing holds a lock
  EXPECT_FALSE(IsServerLibraryLoaded(VLMSVC_PATH));
}

TEST_F(VlmsvcClientTest, AnotherInstallComponentKeepsItsRegistration) {
  std::string key = std::string("CLSID\\") + kInstallClass + "\\InprocServer32";
  ASSERT_EQ(RegisterServerLibrary(VLMSVC_PATH), S_OK);
  EXPECT_EQ(Value(key), LibraryPath());
  EXPECT_EQ(Value(key, "ThreadingModel"), "Both");
  ASSERT_EQ(UnregisterServerLibrary(VLMSVC_PATH), S_OK);
  EXPECT_FALSE(ClassRegistry::KeyExists(std::string("CLSID\\") + kInstallClass));

  // The class now belongs to another module. Registering must not take it over, and unregistering
  // must not delete it, although both handle this class when the path is the library's own.
  ASSERT_TRUE(ClassRegistry::SetValue(key, "", "/opt/other/libinstall.so"));
  ASSERT_EQ(RegisterServerLibrary(VLMSVC_PATH), S_OK);
  EXPECT_EQ(Value(key), "/opt/other/libinstall.so");
  ASSERT_EQ(UnregisterServerLibrary(VLMSVC_PATH), S_OK);
  EXPECT_EQ(Value(key), "/opt/other/libinstall.so");
}

TEST_F(VlmsvcClientTest, UnregisteringRemovesEveryEntry) {
  // An unrelated class, planted first to show that unregistering removes no more than its own
  // keys.
  ASSERT_TRUE(ClassRegistry::SetValue("CLSID\\{00000000-0000-0000-0000-000000000001}", "", "another class"));
  ASSERT_EQ(RegisterServerLibrary(VLMSVC_PATH), S_OK);
  ASSERT_EQ(UnregisterServerLibrary(VLMSVC_PATH), S_OK);
  // Searched as parts of key paths, not of values: "vlmsvc" finds AppID\vlmsvc.sll, which contains
  // none of the identifiers.
  std::vector<std::string> needles = {kLibId, kAppId, "vlmsvc", "VelmoraGamesServices", kInstallClass};
  for (const ClassRow& c : kClasses) needles.push_back(c.clsid);
  for (const char* iid : kInterfaces) needles.push_back(iid);
  for (const std::string& key : ClassRegistry::AllKeys())
    for (const std::string& needle : needles) EXPECT_EQ(key.find(needle), std::string::npos) << key;
  // The roots stay, and so does what others registered.
  EXPECT_TRUE(ClassRegistry::KeyExists("CLSID"));
  EXPECT_TRUE(ClassRegistry::KeyExists("AppID"));
  EXPECT_EQ(Value("CLSID\\{00000000-0000-0000-0000-000000000001}"), "another class");
  // Unregistering twice is harmless.
  EXPECT_EQ(UnregisterServerLibrary(VLMSVC_PATH), S_OK);
}

TEST_F(VlmsvcClientTest, RegistrationStopsAtTheFirstFailedWrite) {
  int writes = 0;
  // The fifth write of the registry fails: the AppID entries stand, the
  // classes do not.
  Platform::SetFileFaultHook([&](Platform::FileOp op, const std::string& path) {
    // The counter comes last in the condition, so only writes of the registry file advance it.
    // With >= every later write fails too, and a retry could not succeed.
    return op == Platform::FileOp::Write && path.find("com-classes.reg") != std::string::npos && ++writes >= 5;
  });
  EXPECT_EQ(RegisterServerLibrary(VLMSVC_PATH), REGDB_E_WRITEREGDB);
  // Cleared before the checks, since the hook refers to the local counter and must not outlive it.
  Platform::SetFileFaultHook(nullptr);
  EXPECT_EQ(Value(std::string("AppID\\") + kAppId), "Redavad Eziva Services Control");
  EXPECT_FALSE(ClassRegistry::KeyExists(std::string("TypeLib\\") + kLibId));
  EXPECT_FALSE(ClassRegistry::KeyExists(std::string("CLSID\\") + kClasses[5].clsid));
}

// A client reaches the library through its entry points alone: nothing else
// of its code (helpers, classes, the standard library's instances) is
// exported, so none of it can clash with or be bound by a program's names.
TEST(VlmsvcExports, OnlyTheEntryPointsAndTheTypeLibrary) {
  // The posix format puts the symbol name first on each line, which the cut at the first space
  // below relies on.
  std::string command = std::string("nm -D --defined-only --format=posix '") + VLMSVC_PATH + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> names;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string name = line;
    name = name.substr(0, name.find(' '));
    // The linker's own markers of the sections.
    if (name != "__bss_start" && name != "_edata" && name != "_end") names.insert(name);
  }
  ASSERT_EQ(::pclose(pipe), 0);
  // Comparing whole sets fails on a missing entry point as well as on an extra symbol.
  EXPECT_EQ(names, (std::set<std::string>{"ComTypeLibraryResource", "DllCanUnloadNow", "DllGetClassObject",
                                          "DllRegisterServer", "DllUnregisterServer"}));
}

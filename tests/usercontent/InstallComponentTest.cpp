/*
 * Tests the install component in two layers: the attribute text that describes an object, and the
 * installer that is given such objects by AddObject and then runs them with Install. The component
 * is created through COM from the registered library and downloads from the local server. Objects
 * are checked as they are added, and the outcome of a run is a number apart from the HRESULT, so a
 * failed install still returns S_OK.
 */
#include <gtest/gtest.h>

#include "UserContentFixture.h"
#include "services/install/InstallAttributes.h"

using namespace Vlmsvc;

using Strings = std::vector<std::string>;

TEST(InstallAttributes, ReadsPairsAndRefusesMalformedText) {
  InstallAttributes a;
  // A backslash makes the next character plain text: a\;b.zip reads as a;b.zip, k\=v as k=v, and
  // the doubled one at the end as a single backslash.
  ASSERT_TRUE(a.Parse("File=a\\;b.zip;FileSize=;Url=http://h/x?k\\=v\\\\"));
  ASSERT_EQ(a.Pairs().size(), 3u);
  EXPECT_EQ(*a.Find("File"), "a;b.zip");
  EXPECT_EQ(*a.Find("FileSize"), "");
  EXPECT_EQ(*a.Find("Url"), "http://h/x?k=v\\");
  EXPECT_EQ(a.Find("file"), nullptr);
  ASSERT_TRUE(a.Parse(""));
  EXPECT_TRUE(a.Pairs().empty());
  const std::string value = "x;y=z\\";
  ASSERT_TRUE(a.Parse("Message=" + InstallAttributes::Escape(value)));
  EXPECT_EQ(*a.Find("Message"), value);

  for (const char* bad : {"File", "=x", "A=1;;B=2", "A=1;", "A=1;A=2", "A=x=y", "A=x\\", "A b=1", "A\\=1"}) {
    EXPECT_FALSE(a.Parse(bad)) << bad;
    // A refused text must not leave the pairs read before the error, such as A from A=1;;B=2, nor
    // those of an earlier parse.
    EXPECT_TRUE(a.Pairs().empty()) << bad;
  }
}

class InstallComponentTest : public UserContentTest {
 protected:
  void SetUp() override {
    UserContentTest::SetUp();
    // Must come before CoCreateInstance, which looks the component up in the registry that this
    // line fills.
    UseRealInstaller();
    ASSERT_EQ(CoCreateInstance(CLSID_Install, nullptr, CLSCTX_ALL, IID_IInstall, reinterpret_cast<void**>(&install)),
              S_OK);
  }
  void TearDown() override {
    install->Release();
    UserContentTest::TearDown();
  }
  HRESULT Add(const std::string& name, const std::string& type, const std::string& attributes) {
    Bstr n(name), t(type), a(attributes);
    return install->AddObject(n, t, a);
  }
  IInstall* install = nullptr;
};

TEST_F(InstallComponentTest, RefusesObjectsItCannotUseSafely) {
  struct Case {
    const char* name;
    const char* type;
    std::string attributes;
  } refused[] = {
      {"MyApp", "APP", "AppDir=relative/"},
      {"MyApp", "APP", "Folder=/tmp/"},
      {"MyApp", "EXEC", "AppDir=/tmp/"},
      {"MyDlg", "PROGRESS_DIALOG", "Caption=x"},
      {"F", "FILE", "File=../x;FileSize=1;Url=http://h/x"},
      {"F", "FILE", "File=/etc/x;FileSize=1;Url=http://h/x"},
      {"F", "FILE", "File=x;Url=http://h/x"},
      {"F", "FILE", "File=x;FileSize=1;Url=http://h/x;File=y"},
      {"", "FILE", "File=x;FileSize=1;Url=http://h/x"},
  };
  for (const Case& c : refused) EXPECT_EQ(Add(c.name, c.type, c.attributes), E_INVALIDARG) << c.attributes;
  // The same attributes were refused just above with an empty name, so there it was the name that
  // was at fault.
  EXPECT_EQ(Add("F", "FILE", "File=x;FileSize=1;Url=http://h/x"), S_OK);
  EXPECT_EQ(Add("F", "FILE", "File=y;FileSize=1;Url=http://h/y"), E_INVALIDARG);  // the name is taken

  // Without an APP object nothing is fetched.
  int32_t result = -1;
  EXPECT_EQ(install->Install(nullptr), E_POINTER);
  EXPECT_EQ(install->Install(&result), S_OK);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(server->RequestCount(), 0u);
}

TEST_F(InstallComponentTest, DownloadsIntoAppDirWritesItsLogAndKeepsNothingOfAFailure) {
  std::string folder = temp.Path() + "app/";
  Platform::MakeFolders(folder);
  server->SetFile("a.bin", "alpha");
  ASSERT_EQ(Add("MyApp", "APP", "AppDir=" + folder), S_OK);
  ASSERT_EQ(Add("MyDlg", "PROGRESS_DIALOG", "Caption=Velmora;Message=Please wait...;Cancel=Cancel"), S_OK);
  // The declared size matches the five bytes of alpha.
  ASSERT_EQ(Add("A", "FILE", "File=a.bin;FileSize=5;Url=" + server->FileUrl("a.bin")), S_OK);
  int32_t result = -1;
  ASSERT_EQ(install->Install(&result), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadText(folder + "a.bin"), "alpha");
  EXPECT_NE(ReadText(folder + "Install.log").find("a.bin"), std::string::npos);

  // The objects went with the install: a second one starts afresh.  A file
  // that is not there fails the install, and the one that came is removed.
  ASSERT_EQ(Add("MyApp", "APP", "AppDir=" + folder), S_OK);
  // B is served from a file that exists, so it arrives before C fails. That makes it the one to be
  // cleaned up, while D shows that the run stops at the failure.
  ASSERT_EQ(Add("B", "FILE", "File=b.bin;FileSize=5;Url=" + server->FileUrl("a.bin")), S_OK);
  ASSERT_EQ(Add("C", "FILE", "File=c.bin;FileSize=5;Url=" + server->FileUrl("missing.bin")), S_OK);
  ASSERT_EQ(Add("D", "FILE", "File=d.bin;FileSize=5;Url=" + server->FileUrl("a.bin")), S_OK);
  ASSERT_EQ(install->Install(&result), S_OK);
  EXPECT_EQ(result, 1);
  // The a.bin left here is from the first, successful install; a failed run removes only what it
  // fetched itself, and keeps its log.
  EXPECT_EQ(FilesBelow(folder), (Strings{"Install.log", "a.bin"}));
  EXPECT_NE(ReadText(folder + "Install.log").find("status 404"), std::string::npos);
  EXPECT_EQ(server->Requests().back().path, "/files/missing.bin");  // d.bin was not fetched
}

// What the content tests share: a fresh data folder, temporary folder and
// class registry; the local SOAP test server with a content list of game 7
// (items 5, 7 and 9, in that order) and the download answers and files of
// item 7; a test host window; content services made through the library's
// class factory; and the install component registered by class identifier,
// the library's own or the recording fake.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeInstall.h"
#include "support/ServiceFixture.h"
#include "platform/FileSystem.h"
#include "platform/com/ClassRegistry.h"
#include "services/install/IInstall.h"
#include "services/module/ServiceModule.h"

using namespace Vlmsvc;

// A fresh folder under the build folder, removed at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const char* kind) {
    std::string parent = std::string(TEST_BINARY_DIR) + "/test-home/usercontent";
    Platform::MakeFolders(parent);
    std::string pattern = parent + "/" + kind + "-XXXXXX";
    path_ = ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Every file below a folder, relative to it, sorted.
inline std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file()) out.push_back(std::filesystem::relative(it->path(), folder).string());
  std::sort(out.begin(), out.end());
  return out;
}

inline std::string ReadText(const std::string& path) {
  std::string text;
  Platform::ReadWholeFile(path, text);
  return text;
}

struct ItemView {
  int32_t number;
  std::string name, file, logo;
  bool downloaded, available;
};

class UserContentTest : public ::testing::Test, public HostWindow {
 protected:
  static constexpr const char* kCertificate = "0123456789abcdef";
  static constexpr int32_t kGame = 7;

  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    ::setenv("TMPDIR", temp.Path().c_str(), 1);
    server = std::make_unique<SoapTestServer>(kCertificate);
    server->SetEnvironment();
    server->SetContentList(ListDocument(kGame));
    SetItem7("level2.zip", std::string(1000, 'd'), "logo.png", std::string(200, 'p'));
    OpenHostWindow();
  }
  void TearDown() override {
    CloseHostWindow();
    ::unsetenv("TMPDIR");
  }

  // The list of items 5, 7 and 9; item 7 declares a data file of 1000 bytes
  // and a logo of 200, item 9 has no logo, item 5 no file extension.
  static std::string ListDocument(int32_t game) {
    return "<items>\n  <id>" + std::to_string(game) +
           "</id>\n"
           "  <item><number>5</number><name>Plain</name><description>no file</description></item>\n"
           "  <item><number>7</number><name>Level Two</name><description>More cakes</description>"
           "<file>level2</file><fileextension>zip</fileextension><filesize>1000</filesize>"
           "<lastmodified>2007-01-01</lastmodified>"
           "<logo>logo</logo><logoextension>png</logoextension><logosize>200</logosize></item>\n"
           "  <item><number>9</number><name>Nine</name><fileextension>dat</fileextension>"
           "<filesize>10</filesize></item>\n"
           "</items>";
  }
  // Item 7's download answer points at these two files, which the server
  // then serves with these bytes.
  void SetItem7(const std::string& dataName, const std::string& data, const std::string& logoName,
                const std::string& logo) {
    server->SetDownloadData(7, "<download><id>7</id><item><file>" + server->FileUrl(dataName) + "</file><logo>" +
                                   server->FileUrl(logoName) + "</logo></item></download>");
    server->SetFile(dataName, data);
    server->SetFile(logoName, logo);
  }

  // Registers the library's own install component, or the fake one.
  static void UseRealInstaller() {
    ASSERT_TRUE(Platform::ClassRegistry::SetValue(InstallKey(), "", VLMSVC_PATH));
  }
  FakeInstallControl* UseFakeInstaller() {
    fakeLibrary = ::dlopen(FAKE_INSTALL_PATH, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(fakeLibrary, nullptr);
    auto block = reinterpret_cast<FakeInstallControlFunc>(::dlsym(fakeLibrary, "FakeInstallControlBlock"));
    EXPECT_NE(block, nullptr);
    EXPECT_TRUE(Platform::ClassRegistry::SetValue(InstallKey(), "", FAKE_INSTALL_PATH));
    block()->Reset();
    return block();
  }
  static std::string InstallKey() { return "CLSID\\" + GuidToString(CLSID_Install) + "\\InprocServer32"; }

  static IVLUserContentService* NewService(const std::string& company = "Velmora",
                                           const std::string& folder = "Bakewhirl") {
    // The service comes from the built library, as the game gets it, so that
    // it and the library's own install component are one module.
    static void* library = ::dlopen(VLMSVC_PATH, RTLD_NOW | RTLD_LOCAL);
    using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
    auto get = library ? reinterpret_cast<GetClassObject>(::dlsym(library, "DllGetClassObject")) : nullptr;
    IClassFactory* factory = nullptr;
    EXPECT_EQ(get ? get(CLSID_VLUserContentService, IID_IClassFactory, reinterpret_cast<void**>(&factory)) : E_FAIL,
              S_OK);
    IVLUserContentService* service = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IVLUserContentService, reinterpret_cast<void**>(&service)),
              S_OK);
    factory->Release();
    Bstr c(company), f(folder);
    EXPECT_EQ(service->put_CompanyName(c), S_OK);
    EXPECT_EQ(service->put_GameFolder(f), S_OK);
    return service;
  }

  static HRESULT Get(IVLUserContentService* s, const std::string& certificate = kCertificate, int32_t game = kGame,
                     int32_t count = 10) {
    Bstr cert(certificate), login("posy@example.com"), password("secret");
    return s->GetUserContent(cert, game, count, login, password);
  }
  static HRESULT Load(IVLUserContentService* s, const std::string& certificate = kCertificate,
                      int32_t game = kGame) {
    Bstr cert(certificate);
    return s->LoadUserContent(cert, game);
  }
  static HRESULT Download(IVLUserContentService* s, int32_t number, const std::string& certificate = kCertificate,
                          int32_t game = kGame) {
    Bstr cert(certificate), login("posy@example.com"), password("secret");
    return s->DownloadUserContent(cert, game, number, login, password);
  }

  static int32_t ErrorOf(IVLUserContentService* s) {
    int32_t error = -999;
    EXPECT_EQ(s->get_Error(&error), S_OK);
    return error;
  }
  static std::string DescriptionOf(IVLUserContentService* s) {
    Bstr text;
    EXPECT_EQ(s->get_ErrorDescription(&text.value), S_OK);
    return text.Ansi();
  }

  static std::vector<ItemView> Items(IVLUserContent* content) {
    std::vector<ItemView> out;
    int32_t count = 0;
    EXPECT_EQ(content->get_count(&count), S_OK);
    for (int32_t i = 1; i <= count; ++i) {
      IVLUserContentItem* item = nullptr;
      EXPECT_EQ(content->get_Item(i, &item), S_OK);
      if (!item) break;
      ItemView v{};
      Bstr name, file, logo;
      VARIANT_BOOL downloaded = 1, available = 1;
      item->get_Number(&v.number);
      item->get_name(&name.value);
      item->get_File(&file.value);
      item->get_Logo(&logo.value);
      item->get_isDownloaded(&downloaded);
      item->get_isAvailable(&available);
      v.name = name.Ansi();
      v.file = file.Ansi();
      v.logo = logo.Ansi();
      v.downloaded = downloaded == VARIANT_TRUE;
      v.available = available == VARIANT_TRUE;
      out.push_back(v);
      item->Release();
    }
    return out;
  }
  enum class Which { All, Downloaded, Available };
  static std::vector<int32_t> Numbers(IVLUserContentService* s, Which which) {
    IVLUserContent* content = nullptr;
    HRESULT hr = which == Which::All          ? s->UserContent(&content)
                 : which == Which::Downloaded ? s->DownloadedContent(&content)
                                              : s->AvailableContent(&content);
    EXPECT_EQ(hr, S_OK);
    std::vector<int32_t> out;
    if (!content) return out;
    for (const ItemView& v : Items(content)) out.push_back(v.number);
    content->Release();
    return out;
  }

  std::string GameFolder() const { return home.Base() + "Velmora/Bakewhirl/"; }
  std::string ItemFolder(int32_t number) const { return GameFolder() + std::to_string(number) + "/"; }

  ScratchFolder config{"config"};
  ScratchFolder temp{"tmp"};
  DataHome home;
  std::unique_ptr<SoapTestServer> server;
  void* fakeLibrary = nullptr;
};

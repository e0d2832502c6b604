/*
 * Drives ContentInstaller against a fake install component that records its calls and writes the
 * download files, then compares the calls, the temporary folder and the item folder with what is
 * expected. The usual path is Run, CheckSizes, CopyFiles, inside a block of its own, so that the
 * effect of the destructor on the temporary folder can be checked afterwards. The fake keeps its
 * call log and its settings between steps, which is why Reset comes before a new scenario. The
 * last test takes the same failures through the content service and checks the error code and
 * description each one leaves.
 */
#include <gtest/gtest.h>

#include "UserContentFixture.h"
#include "services/content/ContentInstaller.h"
#include "services/install/InstallAttributes.h"

using namespace Vlmsvc;

using Strings = std::vector<std::string>;

namespace {

// Item 12 as DownloadUserContent hands it over: locations from the download
// answer, local paths resolved for the item folder.
ContentItem Item12(const std::string& folder, bool withLogo = true) {
  ContentItem item;
  item.number = 12;
  item.description = "Three tiers";
  item.file = "http://files.example.com/user/level2.zip";
  item.fileExtension = "zip";
  item.fileSizeText = "1000";
  item.fileSize = 1000;
  if (withLogo) {
    item.logo = "http://files.example.com/user/pic.png";
    item.logoExtension = "png";
    // The text differs from the number on purpose: the component receives "20b" as it stands,
    // while the size check needs the number 20.
    item.logoSizeText = "20b";
    item.logoSize = 20;
  }
  // Comes last because the local names are made from the number and the extensions, here
  // data12.zip and logo12.png.
  item.ResolveLocalPaths(folder);
  return item;
}

}  // namespace

class ContentInstallerTest : public UserContentTest {
 protected:
  void SetUp() override {
    UserContentTest::SetUp();
    fake = UseFakeInstaller();
    itemFolder = home.Base() + "12/";
    // CopyFiles writes into this folder, and some tests list it when nothing was copied.
    Platform::MakeFolders(itemFolder);
  }
  Strings Calls() {
    // The list is copied under the fake's mutex, so callers can examine the result without holding
    // the lock.
    std::lock_guard<std::mutex> lock(fake->mutex);
    return fake->calls;
  }
  std::string TempFolder() const { return ContentInstaller::TempFolderFor(12); }

  FakeInstallControl* fake = nullptr;
  std::string itemFolder;
};

TEST_F(ContentInstallerTest, HandsTheComponentItsObjectsInOrder) {
  ContentItem item = Item12(home.Base());
  std::string temp = TempFolder();
  // rfind with position 0 tests for a prefix. The local temp hides the fixture's member, hence
  // this->temp.
  ASSERT_EQ(temp.rfind(this->temp.Path() + "vlmsvc-", 0), 0u) << temp;
  {
    ContentInstaller installer(12);
    EXPECT_EQ(installer.TempFolder(), temp);
    ASSERT_TRUE(installer.Run("Velmora", item));
    // Each entry is the call, the object's name, its type and its attributes. The application
    // object with the target folder comes first, then the dialog, the data file and the logo, and
    // Install starts only after all of them. File is the last part of the URL.
    EXPECT_EQ(Calls(), (Strings{"AddObject MyApp|APP|AppDir=" + temp,
                                "AddObject MyDlg|PROGRESS_DIALOG|Caption=Velmora;Message=Three tiers;Cancel=Cancel",
                                "AddObject MyFileMyFile1|FILE|File=level2.zip;FileSize=1000;Url=" + item.file,
                                "AddObject MyFileMyFile2|FILE|File=pic.png;FileSize=20b;Url=" + item.logo,
                                "Install"}));
    EXPECT_EQ(FilesBelow(temp), (Strings{"Install.log", "level2.zip", "pic.png"}));
    ASSERT_TRUE(installer.CheckSizes());
    ASSERT_TRUE(installer.CopyFiles());
  }
  // The installer has been destroyed by now; the copies have the item's local names, not the
  // download names.
  EXPECT_EQ(FilesBelow(itemFolder), (Strings{"data12.zip", "logo12.png"}));
  EXPECT_EQ(ReadText(itemFolder + "data12.zip"), std::string(1000, 'x'));
  EXPECT_FALSE(Platform::FolderExists(temp));  // downloads, log and folder gone
}

TEST_F(ContentInstallerTest, DataOnlyEmptyDescriptionAndEscapedValues) {
  ContentItem item = Item12(home.Base(), false);
  item.description = "";
  {
    ContentInstaller installer(12);
    ASSERT_TRUE(installer.Run("Velmora", item));
    Strings calls = Calls();
    // Application, dialog, data file and Install: without a logo there is no second file object.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1], "AddObject MyDlg|PROGRESS_DIALOG|Caption=Velmora;Message=Please wait...;Cancel=Cancel");
    EXPECT_EQ(calls[3], "Install");
    EXPECT_TRUE(installer.CheckSizes());  // the logo passes without a test
    EXPECT_TRUE(installer.CopyFiles());
  }
  EXPECT_EQ(FilesBelow(itemFolder), Strings{"data12.zip"});

  // Server text cannot add or redirect an attribute.
  fake->Reset();
  // The text holds all three characters that matter to the attribute syntax: the separator, the
  // equals sign and a trailing backslash. Each must arrive with a backslash before it.
  item.description = "a;AppDir=/etc;b\\";
  // The file name is everything after the last slash, query included, so it becomes
  // "get?name=level2.zip" and its equals sign needs escaping as well.
  item.file = "http://files.example.com/get?name=level2.zip";
  ContentInstaller installer(12);
  ASSERT_TRUE(installer.Run("Velmora", item));
  Strings calls = Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1],
            "AddObject MyDlg|PROGRESS_DIALOG|Caption=Velmora;Message=a\\;AppDir\\=/etc\\;b\\\\;Cancel=Cancel");
  EXPECT_EQ(calls[2], "AddObject MyFileMyFile1|FILE|File=get?name\\=level2.zip;FileSize=1000;"
                      "Url=http://files.example.com/get?name\\=level2.zip");
  // Reads the escaped text back to show that nothing is lost: the message returns unchanged, and
  // there are only Caption, Message and Cancel, with no AppDir pair split off from it.
  InstallAttributes read;
  ASSERT_TRUE(read.Parse(calls[1].substr(calls[1].rfind('|') + 1)));
  EXPECT_EQ(*read.Find("Message"), "a;AppDir=/etc;b\\");
  EXPECT_EQ(read.Pairs().size(), 3u);
}

TEST_F(ContentInstallerTest, ComponentFailuresMakeRunAnswerFalse) {
  ContentItem item = Item12(home.Base());
  {
    fake->refuseInterface = true;  // created, but without IInstall
    ContentInstaller installer(12);
    EXPECT_FALSE(installer.Run("Velmora", item));
    EXPECT_EQ(Calls(), Strings{});
  }
  {
    fake->Reset();
    // Counted from 0: the application is 0, the dialog 1, the data file 2. The refused call is
    // recorded too, which makes three entries.
    fake->refuseAddObject = 2;  // the data file's object
    ContentInstaller installer(12);
    EXPECT_FALSE(installer.Run("Velmora", item));
    Strings calls = Calls();
    ASSERT_EQ(calls.size(), 3u);  // no logo object, no Install
    EXPECT_EQ(calls[2].rfind("AddObject MyFileMyFile1", 0), 0u);
  }
  {
    fake->Reset();
    fake->refuseAddObject = 0;  // the dialog is not added after a refused app
    ContentInstaller installer(12);
    EXPECT_FALSE(installer.Run("Velmora", item));
    EXPECT_EQ(Calls().size(), 1u);
  }
  // A download name that is not a plain name: nothing reaches the component.
  fake->Reset();
  item.file = "http://files.example.com/..";
  ContentInstaller installer(12);
  EXPECT_FALSE(installer.Run("Velmora", item));
  EXPECT_EQ(Calls(), Strings{});

  // Not registered at all: construction fails.
  Platform::ClassRegistry::DeleteKeyTree("CLSID\\" + GuidToString(CLSID_Install));
  EXPECT_THROW(ContentInstaller{12}, ContentInstallerError);
}

TEST_F(ContentInstallerTest, CancelKeepsTheDownloadsUntilTheNextRunForThatItem) {
  ContentItem item = Item12(home.Base());
  fake->installResult = 2;  // the user cancelled halfway
  {
    ContentInstaller installer(12);
    EXPECT_FALSE(installer.Run("Velmora", item));
  }
  // After a failed Run the destructor leaves the folder in place. Level2.zip holds 500 of its 1000
  // bytes, and there is no Install.log.
  EXPECT_EQ(FilesBelow(TempFolder()), (Strings{"level2.zip", "pic.png"}));
  EXPECT_EQ(ReadText(TempFolder() + "level2.zip").size(), 500u);

  // The next run deletes the stale downloads before the component starts.
  fake->Reset();
  fake->fileBytes = 0;  // this time the component writes nothing
  {
    ContentInstaller installer(12);
    ASSERT_TRUE(installer.Run("Velmora", item));
    // Both files are created again but empty, so the 500 bytes of the cancelled run must be gone
    // for the next check to hold.
    EXPECT_EQ(FilesBelow(TempFolder()), (Strings{"Install.log", "level2.zip", "pic.png"}));
    EXPECT_EQ(ReadText(TempFolder() + "level2.zip"), "");
    EXPECT_FALSE(installer.CheckSizes());
  }
  // A short item keeps nothing.
  EXPECT_FALSE(Platform::FolderExists(TempFolder()));
  EXPECT_EQ(FilesBelow(itemFolder), Strings{});
}

TEST_F(ContentInstallerTest, SizesAndCopies) {
  // The limit is 95 percent of the declared size, rounded down: 333 gives 316.35, so 316 passes
  // and 315 does not, and a declared 1 is met by 0 bytes. The last case is -1 turned into the
  // largest unsigned value, which half of that range cannot meet.
  struct SizeCase {
    uint64_t declared, actual;
    bool complete;
  } sizes[] = {{1000, 949, false}, {1000, 950, true}, {333, 315, false}, {333, 316, true}, {100, 95, true},
               {1, 0, true},       {0, 0, true},      {static_cast<uint64_t>(int64_t{-1}), UINT64_MAX / 2, false}};
  for (const SizeCase& c : sizes)
    EXPECT_EQ(SizeIsComplete(c.declared, c.actual), c.complete) << c.declared << " " << c.actual;

  ContentItem item = Item12(home.Base());
  item.fileSize = -5;  // a negative declared size is never met
  {
    ContentInstaller installer(12);
    ASSERT_TRUE(installer.Run("Velmora", item));
    EXPECT_FALSE(installer.CheckSizes());
  }
  // No extension, so no local path: the download is fetched, needs no copy
  // and is not kept.
  item = Item12(home.Base(), false);
  item.fileExtension.clear();
  // Item12 has already resolved this path, so clearing the extension alone would leave it set.
  item.localDataPath.clear();
  fake->Reset();
  {
    ContentInstaller installer(12);
    ASSERT_TRUE(installer.Run("Velmora", item));
    EXPECT_TRUE(installer.CheckSizes());
    EXPECT_TRUE(installer.CopyFiles());
  }
  EXPECT_FALSE(Platform::FolderExists(TempFolder()));
  // A copy that fails is reported; the other file is still copied.
  item = Item12(home.Base());
  fake->Reset();
  // Only writes to a path with the local name data12.zip fail. The download itself is called
  // level2.zip, so Run and CheckSizes still succeed and the fault hits the copy alone.
  Platform::SetFileFaultHook([](Platform::FileOp op, const std::string& path) {
    return op == Platform::FileOp::Write && path.find("data12.zip") != std::string::npos;
  });
  {
    ContentInstaller installer(12);
    ASSERT_TRUE(installer.Run("Velmora", item));
    ASSERT_TRUE(installer.CheckSizes());
    EXPECT_FALSE(installer.CopyFiles());
  }
  // The hook is global to Platform and would otherwise stay active for later file operations.
  Platform::SetFileFaultHook(nullptr);
  EXPECT_EQ(FilesBelow(itemFolder), Strings{"logo12.png"});
  EXPECT_FALSE(Platform::FolderExists(TempFolder()));
}

TEST_F(ContentInstallerTest, ServiceReportsTheInstallerStepThatFailed) {
  IVLUserContentService* s = NewService();
  // Get must succeed first, so that the failures below come from the download steps.
  ASSERT_EQ(Get(s), S_OK);
  // Makes Run fail, which the service reports as error 20.
  fake->installResult = 1;
  EXPECT_EQ(Download(s, 7), E_FAIL);
  EXPECT_EQ(ErrorOf(s), 20);
  EXPECT_EQ(DescriptionOf(s), "unable to download content");
  fake->Reset();
  // The component succeeds but writes only 10 bytes per file, so the size check fails with error
  // 26.
  fake->fileBytes = 10;
  EXPECT_EQ(Download(s, 7), E_FAIL);
  EXPECT_EQ(ErrorOf(s), 26);
  EXPECT_EQ(DescriptionOf(s), "download not complete (size to small)");
  fake->Reset();
  // Here the logo's copy is refused while the data file's is not; one failed copy is enough for
  // error 22.
  Platform::SetFileFaultHook([](Platform::FileOp op, const std::string& path) {
    return op == Platform::FileOp::Write && path.find("logo7.png") != std::string::npos;
  });
  EXPECT_EQ(Download(s, 7), E_FAIL);
  EXPECT_EQ(ErrorOf(s), 22);
  EXPECT_EQ(DescriptionOf(s), "unable to copy content");
  Platform::SetFileFaultHook(nullptr);
  // Without a component the error stays as the answer's status left it.
  Platform::ClassRegistry::DeleteKeyTree("CLSID\\" + GuidToString(CLSID_Install));
  EXPECT_EQ(Download(s, 7), E_FAIL);
  // The 22 of the previous download is not kept. The call still returns E_FAIL, so a caller cannot
  // take error 0 alone as success.
  EXPECT_EQ(ErrorOf(s), 0);
  EXPECT_EQ(DescriptionOf(s), "error description not available");
  s->Release();
}

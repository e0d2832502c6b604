// Start-up of the game: the containers, the first run, the resource groups
// loaded at start and on the loading thread, and the level-theme switch.
#include <gtest/gtest.h>

#include <set>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/shell/LoadingScreen.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

namespace {

using GameTest::TestGameApp;
using Startup = GameFolderTest;

// The cast to int lets EXPECT_EQ compare the size with a plain literal without mixing signed and
// unsigned.
int WidgetCount(Zuvi::WidgetManager* manager) { return static_cast<int>(manager->mChildren.size()); }

// Each case links two of the three containers, so one is missing. config_eng.dat is also present
// in the first case, yet configPack must end null there; only the run that lacks music.dat ends
// with it open.
TEST_F(Startup, MissingContainerStopsBeforeTheLoadingScreen) {
  struct Case {
    std::vector<std::string> present;
    bool configStaysOpen;
  } cases[] = {
      {{"config_eng.dat", "music.dat"}, false},
      {{"images.dat", "music.dat"}, false},
      {{"images.dat", "config_eng.dat"}, true},
  };
  for (const Case& c : cases) {
    // Links left by the previous case would hide the missing container, so the folder is rebuilt
    // empty before linking.
    std::filesystem::remove_all(root / "data");
    std::filesystem::create_directories(root / "data");
    for (const std::string& name : c.present) LinkContainer(name);
    // The capture has to exist before Init, which raises the box.
    Platform::MessageBoxCapture boxes;
    TestGameApp app;
    app.Init();
    auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 1u) << c.present[0];
    EXPECT_EQ(shown[0].title, "Fatal Error");
    EXPECT_EQ(shown[0].text, "Cannot find data files");
    EXPECT_TRUE(app.shutdownRequested);
    EXPECT_EQ(app.loadingScreen, nullptr);
    EXPECT_EQ(WidgetCount(app.widgetManager), 0);
    EXPECT_EQ(app.musicPack, nullptr);
    EXPECT_EQ(app.configPack != nullptr, c.configStaysOpen);
    EXPECT_TRUE(app.fatalErrors.empty());
    EXPECT_TRUE(app.exitCodes.empty()) << "an orderly stop, not an exit";
  }
}

// A run counts as the first when AppFolder is absent or empty. In the last case the recorded
// folder is taken as it stands, and its existence is not checked.
TEST_F(Startup, FirstRunMakesTheDataFolderAndLaterRunsReadIt) {
  struct Case {
    const char* what;
    std::string dataHome;
    const char* preset;  // AppFolder written before the run, or null for no key
    bool firstRun;
    std::string appFolder;
  } cases[] = {
      {"no key", (root / "share").string(), nullptr, true, (root / "share").string() + "/Redavad Eziva/Bakewhirl/"},
      {"data home ending in a separator", (root / "share").string() + "/", nullptr, true,
       (root / "share").string() + "/Redavad Eziva/Bakewhirl/"},
      {"key with an empty AppFolder", (root / "share").string(), "", true,
       (root / "share").string() + "/Redavad Eziva/Bakewhirl/"},
      {"AppFolder recorded", (root / "share").string(), "/srv/games/", false, "/srv/games/"},
  };
  for (const Case& c : cases) {
    // A setting or folder left by the previous case would turn the next first run into a later
    // one.
    std::filesystem::remove_all(root / "config");
    std::filesystem::remove_all(root / "share");
    ::setenv("XDG_DATA_HOME", c.dataHome.c_str(), 1);
    // A temporary app writes the setting and is gone before the real run. Null skips the write,
    // while "" records an empty value, which are separate cases.
    if (c.preset) TestGameApp().WriteSettingText("AppFolder", c.preset);
    // With no containers Init stops with a message box, but firstRun and appFolder must already be
    // set by then. The capture also covers the second run below.
    Platform::MessageBoxCapture boxes;  // no containers here
    {
      TestGameApp app;
      app.Init();
      EXPECT_EQ(app.firstRun, c.firstRun) << c.what;
      EXPECT_EQ(app.appFolder, c.appFolder) << c.what;
      // Guards the case whose data home already ends in a separator: joining must not double it.
      EXPECT_EQ(app.appFolder.find("//"), std::string::npos) << c.what;
      if (c.firstRun) {
        EXPECT_TRUE(Platform::FolderExists(c.appFolder)) << c.what;
      }
    }
    // The next run finds the folder recorded.
    TestGameApp next;
    next.Init();
    EXPECT_FALSE(next.firstRun) << c.what;
    EXPECT_EQ(next.appFolder, c.appFolder) << c.what;
  }
}

// Relative paths are checked as given, and the absolute one through "abs/olute", so the test
// relies on root being the working directory. Backslashes separate folders too, and a trailing one
// is accepted.
TEST_F(Startup, MakeDirectoriesCreatesEveryFolderAlongThePath) {
  std::string deep = "n";
  while (deep.size() < 250) deep += "/nested";
  // 255 letters, a slash inserted after the first 100 and "/yyy" make exactly 260 characters,
  // which must be refused. The deep path above grows from 1 by sevens to 253 and must succeed.
  std::string longPath = std::string(260 - 5, 'x').insert(100, "/") + "/yyy";
  struct Case {
    std::string path;
    bool result;
    std::string mustExist;
  } cases[] = {
      {"a/b/c", true, "a/b/c"},
      {"d\\e\\f\\", true, "d/e/f"},
      {(root / "abs/olute").string(), true, "abs/olute"},
      {deep, true, deep},
      {longPath.substr(0, 260), false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeDirectories(c.path), c.result) << c.path;
    if (!c.mustExist.empty()) {
      EXPECT_TRUE(Platform::FolderExists(c.mustExist)) << c.path;
    }
  }
  // The first folder of the long path would be these 100 letters. Its absence shows the length is
  // refused before anything is created, not halfway along.
  EXPECT_FALSE(Platform::FolderExists(longPath.substr(0, 100))) << "a path too long creates nothing";
}

// The game's containers, the title groups loaded and the loading screen up.
class StartedGame : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    // Containers must be in place before Init, or it stops without a loading screen and the
    // assertions below fail.
    LinkAllContainers();
    app = std::make_unique<TestGameApp>();
    app->Init();
    // The message is evaluated only on failure, so fatalErrors[0] is not read while the list is
    // empty.
    ASSERT_TRUE(app->fatalErrors.empty()) << app->fatalErrors[0];
    ASSERT_NE(app->loadingScreen, nullptr);
  }
  void TearDown() override {
    // The app is destroyed while the fixture's folder setup still stands.
    app.reset();
    GameFolderTest::TearDown();
  }
  std::unique_ptr<TestGameApp> app;
};

TEST_F(StartedGame, ShowsTheLoadingScreenAndCountsTheGameGroup) {
  EXPECT_FALSE(app->shutdownRequested);
  EXPECT_EQ(app->widgetManager->mFocusWidget, app->loadingScreen);
  EXPECT_EQ(app->loadingScreen->mWidth, 800);
  EXPECT_EQ(app->loadingScreen->mHeight, 600);
  EXPECT_EQ(app->loaderTotal, app->resourceManager->CountGroupResources("Game"));
  EXPECT_GT(app->loaderTotal, 500);
  EXPECT_NE(IMAGE_LOADER_BAR, nullptr);
  EXPECT_NE(FONT_DEFAULT, nullptr);
  EXPECT_EQ(app->cursorImages[Zuvi::CURSOR_HAND_DOWN], IMAGE_CUSTOM_CLICK);
  EXPECT_TRUE(app->customCursors);
  ASSERT_NE(app->configPack, nullptr);
  ASSERT_NE(app->musicPack, nullptr);
}

TEST_F(StartedGame, LoadingBindsTheGameGroupAndFinishingPlaysTheChimeOnce) {
  // These pointers are globals that may keep a value from an earlier test; clearing them makes the
  // later checks prove that this load bound them.
  IMAGE_DIALOG_BOX = nullptr;
  IMAGE_CLOCK = nullptr;
  // The loader's work runs directly on the test's thread, so its results can be checked without
  // waiting.
  app->LoaderBody();
  EXPECT_EQ(app->loaderDone, app->loaderTotal);
  EXPECT_NE(IMAGE_DIALOG_BOX, nullptr);
  EXPECT_NE(IMAGE_CLOCK, nullptr);
  EXPECT_FALSE(app->shutdownRequested);

  app->LoaderFinished();
  EXPECT_TRUE(app->mainMenuGroupLoaded);
  EXPECT_TRUE(app->loadingScreen->finished);
  EXPECT_EQ(app->effects, std::vector<int>{SOUND_CAKEREADY});
}

TEST_F(StartedGame, ShutDownWhileLoadingStopsAfterTheCurrentResourceAndBindsNothing) {
  IMAGE_DIALOG_BOX = nullptr;
  IMAGE_CLOCK = nullptr;
  // Raised before the loader starts, the flag still lets one resource through: loaderDone ends at
  // 1, and no pointer is bound.
  app->shutDown = true;
  app->LoaderBody();
  EXPECT_EQ(app->loaderDone, 1);
  EXPECT_EQ(IMAGE_DIALOG_BOX, nullptr);
  EXPECT_EQ(IMAGE_CLOCK, nullptr);
  EXPECT_TRUE(app->fatalErrors.empty());
  app->shutDown = false;
}

TEST_F(StartedGame, FailedLoadingReportsWithoutExitAndNeverStartsTheFadeOut) {
  // A resource the "Game" group names is taken away before the thread runs.
  auto& images = const_cast<Zuvi::ResourceManager::ResMap&>(app->resourceManager->Images());
  auto it = images.find("IMAGE_DIALOG_BOX");
  ASSERT_NE(it, images.end());
  // The entry stays in the group but its path leads nowhere, so loading fails at this resource and
  // the error names the path.
  it->second->path = "images/no_such_picture";
  app->LoaderBody();
  ASSERT_EQ(app->fatalErrors.size(), 1u);
  EXPECT_NE(app->fatalErrors[0].find("no_such_picture"), std::string::npos) << app->fatalErrors[0];
  EXPECT_TRUE(app->exitCodes.empty());
  EXPECT_TRUE(app->shutdownRequested);
  // Finishing still runs after a failure. It sets mainMenuGroupLoaded, but the screen must not be
  // marked finished and no chime may play.
  app->LoaderFinished();
  EXPECT_TRUE(app->mainMenuGroupLoaded);
  EXPECT_FALSE(app->loadingScreen->finished);
  EXPECT_TRUE(app->effects.empty());
}

// Logs the groups it loads.
class LoggingResourceManager : public Zuvi::ResourceManager {
 public:
  using ResourceManager::ResourceManager;
  std::vector<std::string> loads;
  bool LoadGroup(const std::string& group) override {
    // Logged before the attempt, so a group whose load fails is listed too.
    loads.push_back(group);
    return ResourceManager::LoadGroup(group);
  }
  // One loaded image is enough to list its group, so a theme only partly freed still shows up.
  std::set<std::string> LoadedLevelGroups() const {
    std::set<std::string> out;
    for (const auto& [id, res] : Images())
      if (res->group.rfind("Level", 0) == 0 && static_cast<const ImageRes*>(res.get())->Loaded())
        out.insert(res->group);
    return out;
  }
};

using LevelGroups = GameFolderTest;

// Level n uses group "Level" plus n + 1. For {0, 2}, Level1 loads, then Level3 replaces it;
// repeating a level loads nothing. In {1, 7}, level 7 has no theme, so Level2 is freed and none
// remains.
TEST_F(LevelGroups, SwitchKeepsOneLevelThemeLoaded) {
  LinkAllContainers();
  struct Case {
    std::vector<int> levels;
    std::vector<std::string> loads;
    std::set<std::string> loaded;
  } cases[] = {
      {{0}, {"Level1"}, {"Level1"}},
      {{0, 0}, {"Level1"}, {"Level1"}},
      {{0, 2}, {"Level1", "Level3"}, {"Level3"}},
      {{3, 1, 1}, {"Level4", "Level2"}, {"Level2"}},
      {{1, 7}, {"Level2"}, {}},
      {{-1}, {}, {}},
  };
  for (const Case& c : cases) {
    TestGameApp app;
    // The pointer is about to be overwritten, so the app's own manager is deleted here first.
    delete app.resourceManager;
    auto* manager = new LoggingResourceManager(&app);
    app.resourceManager = manager;
    manager->OpenImagePack();
    ASSERT_NE(manager->imagePack, nullptr);
    ASSERT_TRUE(manager->ParseManifest("properties\\resources.xml"));
    for (int level : c.levels) app.SwitchLevelGroup(level);
    EXPECT_EQ(manager->loads, c.loads) << c.levels.back();
    EXPECT_EQ(manager->LoadedLevelGroups(), c.loaded) << c.levels.back();
    // The app's four flags must agree with what the manager really holds, including all false
    // after level 7 or -1.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(app.levelGroupLoaded[i], c.loaded.count("Level" + std::to_string(i + 1)) == 1) << i;
    EXPECT_TRUE(app.fatalErrors.empty());
  }
}

TEST_F(StartedGame, DialogsWearTheGameLookAndTheNoWindowedModeButtonClosesIt) {
  // Binds IMAGE_DIALOG_BOX before the dialog is made, since the look is compared with it.
  app->LoaderBody();
  Zuvi::Dialog* dialog = app->ShowDialog(8, true, "No Windowed Mode", "text", "OK", 3);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->mComponentImage, IMAGE_DIALOG_BOX);
  EXPECT_EQ(dialog->mSpaceAfterHeader, 30);
  EXPECT_EQ(dialog->mX, 100);
  EXPECT_EQ(dialog->mWidth, 300);
  EXPECT_EQ(dialog->mHeight, 250);
  // 2009 must leave dialog 8 open; 2008, which is 2000 plus its id, closes it.
  app->ButtonPressed(2009);
  EXPECT_EQ(app->FindDialog(8), dialog);
  app->ButtonPressed(2008);
  EXPECT_EQ(app->FindDialog(8), nullptr);
}

}  // namespace

// GameApp's construction, start-up, loading thread, resource groups, dialog
// factory, button hook and destruction.
#include "game/shell/GameApp.h"

#include <cstdlib>
#include <type_traits>

#include "framework/app/ComServices.h"
#include "framework/app/GameServices.h"
#include "framework/audio/MusicInterface.h"
#include "framework/graphics/ImageFont.h"
#include "framework/resources/DataPack.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/LevelBoard.h"
#include "game/board/TutorialBoard.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/screens/HighScoreScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/ShopScreen.h"
#include "game/screens/ComicsScreen.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/ShopTutorialScreen.h"
#include "game/shell/LoadingScreen.h"
#include "game/screens/MapScreen.h"

#ifndef VLMSVC_FILE_NAME
#define VLMSVC_FILE_NAME "libvlmsvc.so"
#endif

#ifndef BAKEWHIRL_USE_DATA_PACKS
// Building with 0 makes Init skip the configuration and music containers, and ReadDataFile then
// reads plain files.
#define BAKEWHIRL_USE_DATA_PACKS 1
#endif

namespace {

// Both tables are indexed by the career level, 0 to 3, and must keep the same order:
// SwitchLevelGroup loads a group by name and binds it with the function at the same index.
const char* const kLevelGroups[4] = {"Level1", "Level2", "Level3", "Level4"};
bool (*const kLevelBinders[4])(Zuvi::ResourceManager*) = {BindLevel1Resources, BindLevel2Resources,
                                                           BindLevel3Resources, BindLevel4Resources};

// The opened container, or null when it cannot be opened.
Zuvi::DataPack* OpenContainer(const char* path) {
  auto* pack = new Zuvi::DataPack();
  if (pack->Open(path)) return pack;
  delete pack;
  return nullptr;
}

void SetFontScale(Zuvi::Font* font, double scale) {
  // A null font, or one that is not an ImageFont, is left as it is.
  if (auto* imageFont = dynamic_cast<Zuvi::ImageFont*>(font)) imageFont->SetScale(scale);
}

}  // namespace

bool MakeDirectories(const std::string& path) {
  if (path.size() >= 260) return false;
  return Zuvi::MakeFolders(path);
}

GameApp::GameApp() {
  productName = "Bakewhirl";
  title = productName;
  productVersion = "8.0";
  registryKey = "Redavad Eziva\\Bakewhirl";
  width = 800;
  height = 600;
  autoDetect3D = true;
  waitForVSync = true;
  useDataPacks = BAKEWHIRL_USE_DATA_PACKS != 0;
  career.app = this;
  // A freed group's pictures and fonts read as none until bound again.
  resourceManager->groupFreed = [manager = resourceManager](const std::string& group) {
    ClearFreedResources(*manager, group);
  };
}

GameApp::~GameApp() {
  // The loading thread runs this class's LoaderBody: it ends before anything
  // of the game goes.
  StopLoader();
  // A main menu still on the screen goes now; one that has left the tree
  // has scheduled its own deletion, which the next line carries out.
  if (mainMenu && widgetManager->HasChild(mainMenu)) {
    widgetManager->RemoveWidget(mainMenu);
    delete mainMenu;
  }
  mainMenu = nullptr;
  // A board that ended its sub-level waits for deferred deletion: it goes
  // while the career and the resources it reaches are still there.
  ProcessDeferredDeletions();
  // One generic lambda serves every screen type: the parameter's type without its reference is the
  // pointer type, which gives ReplaceScreen a null of the right kind. Each call takes the widget
  // out of the tree, deletes it and clears the field.
  auto discard = [this](auto*& widget) { ReplaceScreen(widget, std::remove_reference_t<decltype(widget)>(nullptr)); };
  discard(board);
  discard(tutorialBoard);
  discard(loadingScreen);
  discard(highScoreScreen);
  discard(mapScreen);
  discard(shopScreen);
  discard(comicsScreen);
  discard(gameOverScreen);
  discard(shopTutorialScreen);
  // The groups go after the screens, which may still use their pictures and fonts while they are
  // being deleted.
  for (const char* group : {"Init", "TitleScreen", "MainMenu", "Level1", "Level2", "Level3", "Level4", "Game"})
    resourceManager->FreeGroup(group);
  // Tunes are unloaded before the kept music blocks are freed, so that none is left reading from
  // freed memory.
  if (musicInterface) musicInterface->UnloadAllMusic();
  ReleaseMusicBlocks();
  delete musicPack;
  musicPack = nullptr;
  delete configPack;
  configPack = nullptr;
}

void GameApp::ReleaseMusicBlocks() {
  // The blocks handed over through KeepMusicBlock belong to this object and must come from malloc,
  // as they are released with free.
  for (char* block : musicBlocks_) std::free(block);
  musicBlocks_.clear();
}

bool GameApp::FirstRunSetup() {
  std::string folder = Zuvi::UserDataFolder();
  if (folder.empty()) folder = programFolder;
  if (folder.empty()) return false;
  char last = folder.back();
  // The separator is added only where it is lacking: "/save" gains a slash before the subfolder,
  // "/save/" does not get a second one.
  folder += (last == '/' || last == '\\') ? "Redavad Eziva/Bakewhirl/" : "/Redavad Eziva/Bakewhirl/";
  MakeDirectories(folder);
  appFolder = folder;
  WriteSettingText("AppFolder", appFolder);
  // In place of the online services' installer, the library built beside the
  // program is registered.
  RegisterServicesLibrary();
  firstRun = true;
  return true;
}

void GameApp::RegisterServicesLibrary() {
  // Only the program's own folder: never a library found along a search path.
  if (programFolder.empty()) return;
  std::string path = programFolder;
  if (path.back() != '/' && path.back() != '\\') path += '/';
  path += VLMSVC_FILE_NAME;
  if (!Zuvi::FileExists(path)) {
    Zuvi::DebugLog("First run", "no online services library at " + path + "; the high scores stay local");
    return;
  }
  HRESULT hr = RegisterServerLibrary(path);
  if (FAILED(hr))
    Zuvi::DebugLog("First run", "the online services library " + path + " was not registered (error " +
                                    std::to_string(static_cast<uint32_t>(hr)) + "); the high scores stay local");
}

void GameApp::StopForMissingData() {
  ShowMessageBox("Cannot find data files", "Fatal Error", MESSAGE_BOX_OK);
  shutdownRequested = true;
}

void GameApp::FailResources() {
  // The flag is set first because the report, called with true, ends the program.
  shutdownRequested = true;
  ReportResourceFailure(true);
}

void GameApp::Init() {
  if (!Zuvi::SettingsExist(registryKey))
    FirstRunSetup();
  else
    ReadSettingText("AppFolder", appFolder);
  // Settings can exist without a folder in them; the set-up then runs to choose and record one.
  // After a successful first run the folder is filled in, so the set-up does not run twice.
  if (appFolder.empty()) FirstRunSetup();

  ZuviAppBase::Init();
  if (!initialized) return;

  resourceManager->OpenImagePack();
  // The image pack is required even when useDataPacks is off.
  if (!resourceManager->imagePack) {
    useDataPacks = false;
    StopForMissingData();
    return;
  }
  LoadResourceManifest();

  // The order counts: pictures and fonts read as none until their group is bound, so
  // BindInitResources has to run before the cursors and font scales below are set.
  if (!resourceManager->LoadGroup("Init") || !BindInitResources(resourceManager) ||
      !resourceManager->LoadGroup("TitleScreen")) {
    FailResources();
    return;
  }

  SetCursorImage(Zuvi::CURSOR_ARROW, IMAGE_CUSTOM_POINTER);
  SetCursorImage(Zuvi::CURSOR_HAND, IMAGE_CUSTOM_HAND);
  SetCursorImage(Zuvi::CURSOR_DRAGGING, IMAGE_CUSTOM_DRAGGING);
  SetCursorImage(Zuvi::CURSOR_TEXT, IMAGE_CUSTOM_TEXT);
  SetCursorImage(Zuvi::CURSOR_HAND_DOWN, IMAGE_CUSTOM_CLICK);
  SetFontScale(FONT_DEFAULT, 0.95);
  SetFontScale(FONT_CREAMPUFF12, 0.85);
  SetFontScale(FONT_DIALOG14, 7.0 / 12.0);
  SetFontScale(FONT_DIALOG16, 2.0 / 3.0);
  UseCustomCursors(true);

  if (!BindTitleScreenResources(resourceManager)) {
    FailResources();
    return;
  }

  if (useDataPacks) {
    configPack = OpenContainer("data\\config_eng.dat");
    if (!configPack) {
      StopForMissingData();
      return;
    }
    // Without music the configuration container stays open until the end.
    musicPack = OpenContainer("data\\music.dat");
    if (!musicPack) {
      StopForMissingData();
      return;
    }
  }

  loadingScreen = new LoadingScreen(this);
  loadingScreen->Resize(0, 0, width, height);
  widgetManager->AddWidget(loadingScreen);
  widgetManager->SetFocus(loadingScreen);
  // The total is counted up front; LoaderBody raises loaderDone by one for each resource it loads.
  loaderTotal = resourceManager->CountGroupResources("Game");
}

void GameApp::LoaderBody() {
  resourceManager->BeginGroupLoad("Game");
  while (resourceManager->LoadNextInGroup()) {
    ++loaderDone;
    // The loading screen marks itself dirty on every update: widgets belong
    // to the main thread.
    if (shutDown) return;
  }
  // The end of the loop alone does not prove success, so the failure state is checked before
  // binding.
  if (!resourceManager->HasFailed() && BindGameResources(resourceManager)) return;
  ReportResourceFailure(false);
  shutdownRequested = true;
  Shutdown();
}

void GameApp::LoaderFinished() {
  // The menu's resources are loaded before the loading screen is told it is finished, so they are
  // ready when that screen hands over. If this or the loading thread failed, the stop is already
  // requested and the screen is never marked finished.
  LoadMainMenuGroup();
  if (shutdownRequested || !loadingScreen) return;
  loadingScreen->finished = true;
  PlayEffect(SOUND_CAKEREADY);
}

void GameApp::LoadMainMenuGroup() {
  if (mainMenuGroupLoaded) return;
  if (!resourceManager->LoadGroup("MainMenu") || !BindMainMenuResources(resourceManager)) {
    FailResources();
    return;
  }
  // Set only after both loading and binding succeeded; later calls then return at once.
  mainMenuGroupLoaded = true;
}

// Going from level 1 to level 2 frees "Level2", then loads and binds "Level3". Asking for the
// level already loaded changes nothing, and a level outside 0 to 3 just frees the loaded group.
void GameApp::SwitchLevelGroup(int level) {
  int previous = -1;
  for (int i = 0; i < 4; ++i)
    if (levelGroupLoaded[i]) previous = i;
  int next = (level >= 0 && level < 4) ? level : -1;
  // This must follow the search above. Were the flag for 2 set first while 1 is loaded, the search
  // would find 2 as the previous group and the function would return without loading it.
  if (next >= 0) levelGroupLoaded[next] = true;
  if (previous == next) return;
  // The old theme is freed before the new one is loaded, so the two are not held in memory
  // together.
  if (previous >= 0) {
    resourceManager->FreeGroup(kLevelGroups[previous]);
    levelGroupLoaded[previous] = false;
  }
  if (next < 0) return;
  if (!resourceManager->LoadGroup(kLevelGroups[next]) || !kLevelBinders[next](resourceManager)) FailResources();
}

void GameApp::FreeLevelGroups() {
  for (int i = 0; i < 4; ++i) {
    if (!levelGroupLoaded[i]) continue;
    resourceManager->FreeGroup(kLevelGroups[i]);
    levelGroupLoaded[i] = false;
  }
}

Zuvi::Dialog* GameApp::MakeDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                  const std::string& footer, int buttonMode) {
  // The dialog is returned without being added to the widget tree here, and its position and size
  // are only starting values.
  auto* dialog = new Zuvi::Dialog(IMAGE_DIALOG_BOX, IMAGE_DIALOG_BUTTON, id, modal, header, lines, footer, buttonMode);
  dialog->SetButtonFont(FONT_DEFAULT);
  dialog->SetLinesFont(FONT_DEFAULT);
  dialog->SetHeaderFont(FONT_DEFAULT);
  dialog->SetColor(0, Zuvi::Color::Black);
  dialog->SetColor(1, Zuvi::Color::Black);
  dialog->mSpaceAfterHeader = 30;
  dialog->Resize(100, 100, 300, 250);
  return dialog;
}

void GameApp::ButtonPressed(int id) {
  // Button 1000 of dialog 8, the "No Windowed Mode" message.
  if (id == 2008) CloseDialogById(8);
}

bool GameApp::ReadDataFile(const std::string& path, std::string& text) {
  // The address of this array, not its text, marks a failed read: if ReadEntry leaves the pointer
  // alone, or no container is open, the path is tried as a plain file. A pointer that has changed
  // is a malloc block, which is copied into text and freed here.
  static char kMissing[] = "error";
  char* data = kMissing;
  int size = 5;
  if (configPack) configPack->ReadEntry(data, size, path);
  if (data != kMissing) {
    text.assign(data, static_cast<size_t>(size));
    std::free(data);
    return true;
  }
  return Zuvi::ReadWholeFile(path, text);
}

bool GameApp::CurrentUpgradesFile(std::string& fileName) {
  // Outside the range of loaded levels fileName is left untouched.
  if (career.level < 0 || static_cast<size_t>(career.level) >= career.levels.size()) return false;
  fileName = career.levels[static_cast<size_t>(career.level)].upgradesFile;
  return true;
}

// The main menu's test kit: a scratch working folder with a definition file
// of the test's own, the menu's images bound to sized stand-ins, fonts that
// log what they draw, and a game application that records display-mode
// switches instead of making windows.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameTestKit.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/MainMenuScreen.h"
#include "platform/DebugOutput.h"

namespace MenuTest {

// Display-mode switches are recorded (windowed or not), never carried out;
// the menu's commands are recorded, not acted on.
class MenuApp : public GameTest::TestGameApp {
 public:
  std::vector<bool> modeSwitches;
  std::vector<int> commands;  // the menu's hand-overs
  void OnMainMenuCommand(int result) override { commands.push_back(result); }
  void ChangeDisplayMode(bool wantWindowed, bool, bool) override {
    if (windowedUnavailable) wantWindowed = false;
    modeSwitches.push_back(wantWindowed);
    windowed = wantWindowed;
  }
};

// Every image and font global of the catalogue cleared for the kit's
// lifetime (earlier tests may leave freed ones), then the menu's own bound
// to stand-ins of the sizes the game's pictures have.
class BoundMenuArt {
 public:
  BoundMenuArt() {
    for (const ResourceEntry& entry : gResourceTable)
      if (entry.kind != ResourceKind::Sound) {
        auto** slot = static_cast<void**>(entry.global);
        saved_.push_back({slot, *slot});
        *slot = nullptr;
      }
    Bind(IMAGE_BUTTON_MMENU_LAYER0, 300, 130);
    Bind(IMAGE_BUTTON_MMENU_LAYER1, 300, 56);
    Bind(IMAGE_BUTTON_MMENU_LAYER2, 300, 56);
    Bind(IMAGE_BUTTON_MMENU_LAYER3, 300, 40);
    Bind(IMAGE_BUTTON_MMENU_NORMAL, 192, 39);
    Bind(IMAGE_BUTTON_MMENU_OVER, 192, 39);
    Bind(IMAGE_BUTTON_MM_USER, 200, 40);
    Bind(IMAGE_BUTTON_MM_USER_HL, 200, 40);
    Bind(IMAGE_SLIDER_TRACK, 36, 14);
    Bind(IMAGE_SLIDER_THUMB, 28, 28);
    Bind(IMAGE_CHECKBOX, 52, 26);
    Bind(IMAGE_POSY_EYES, 100, 13 * 36);
    Bind(IMAGE_POSY_BLINKING, 64, 7 * 56);
    Bind(IMAGE_MMENU_FIRE1, 6 * 14, 26);
    Bind(IMAGE_DIALOG_BOX_CONFIRM, 360, 190);
    Bind(IMAGE_NEWPLAYERDIALOG, 380, 250);
    Bind(IMAGE_CONFIRM_BUTTON, 108, 36);
    Bind(IMAGE_CONFIRM_BUTTON_OVER, 108, 36);
    Bind(IMAGE_DIALOG_BOX, 72, 72);
    FONT_DEFAULT = &defaultFont;
    FONT_DIALOG14 = &smallFont;
  }
  ~BoundMenuArt() {
    for (auto& [slot, value] : saved_) *slot = value;
  }

  GameTest::TestFont defaultFont, smallFont;

 private:
  void Bind(Zuvi::Image*& slot, int w, int h) {
    images_.push_back(std::make_unique<GameTest::SizedImage>(w, h));
    slot = images_.back().get();
  }
  std::vector<std::pair<void**, void*>> saved_;
  std::vector<std::unique_ptr<GameTest::SizedImage>> images_;
};

// The menu's five pages as the game's definition file lays them out, with
// the test's own tips.
inline const char kDefinition[] = R"(<Layers>
<Position x="36" y="0" music="music\mainmenu.ogg" tooltipx="26" tooltipy="70" tooltipw="248" tooltiph="56"/>
<Layer id="0" count="5" tip="main tip" img_normal="IMAGE_BUTTON_MMENU_NORMAL" img_over="IMAGE_BUTTON_MMENU_OVER">
 <Image id="0" img_normal="IMAGE_BUTTON_MMENU_LAYER0"/><Image id="1" img_normal="IMAGE_BUTTON_MMENU_LAYER1"/>
 <Image id="2" img_normal="IMAGE_BUTTON_MMENU_LAYER2"/><Image id="3" img_normal="IMAGE_BUTTON_MMENU_LAYER3"/>
 <Button id="0" text="Play" tip="play tip"/><Button id="1" text="High Scores"/><Button id="2" text="Options"/>
 <Button id="3" text="How to Play"/><Button id="4" text="Quit"/><Button id="1000" text="Change Player"/>
</Layer>
<Layer id="1" count="3" tip="play page" img_normal="IMAGE_BUTTON_MMENU_NORMAL" img_over="IMAGE_BUTTON_MMENU_OVER">
 <Button id="0" text="New Game"/><Button id="1" text="Load Game"/><Button id="2" text="Back"/>
</Layer>
<Layer id="6" count="2" img_normal="IMAGE_BUTTON_MMENU_NORMAL" img_over="IMAGE_BUTTON_MMENU_OVER">
 <Button id="0" text="Yes"/><Button id="1" text="No"/>
</Layer>
<Layer id="13" count="4" img_normal="IMAGE_BUTTON_MMENU_NORMAL" img_over="IMAGE_BUTTON_MMENU_OVER">
 <Image id="1" img_normal="IMAGE_BUTTON_MMENU_LAYER1"/>
 <Slider id="0"/><Slider id="1"/><Check id="2"/><Button id="3" text="Back"/>
</Layer>
<Layer id="999" count="7" tip="players tip" img_normal="IMAGE_BUTTON_MMENU_NORMAL" img_over="IMAGE_BUTTON_MMENU_OVER">
 <Image id="0" img_normal="IMAGE_BUTTON_MMENU_LAYER0"/><Image id="1" img_normal="IMAGE_BUTTON_MMENU_LAYER1"/>
 <Button id="0" text="..." edit="1" tip="slot tip"/><Button id="1" text="..." edit="1"/><Button id="2" text="..." edit="1"/>
 <Button id="3" text="..." edit="1"/><Button id="4" text="..." edit="1"/><Button id="5" text="..." edit="1"/>
 <Button id="6" text="Done"/>
</Layer>
</Layers>)";

// A scratch working folder (plain data files, plain players file under
// saved/), the menu's art bound, and an application behind the menu.
class MenuTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    oldDir_ = cwd;
    root = std::filesystem::path(TEST_HOME_DIR) /
           ("menu_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "MainMenu");
    std::filesystem::create_directories(root / "saved");
    ASSERT_EQ(::chdir(root.c_str()), 0);
    Platform::SetDebugOutputHook([this](const std::string& text) { log += text; });
    art = std::make_unique<BoundMenuArt>();
    app = std::make_unique<MenuApp>();
    app->useDataPacks = false;
    app->appFolder = root.string() + "/";
    WriteDefinition(kDefinition);
  }
  void TearDown() override {
    Close();
    app.reset();
    art.reset();
    Platform::SetDebugOutputHook(nullptr);
    ASSERT_EQ(::chdir(oldDir_.c_str()), 0);
    std::filesystem::remove_all(root);
  }

  static void WriteDefinition(const std::string& text) {
    std::ofstream("MainMenu/definition.xml", std::ios::binary) << text;
  }

  // A new menu with those players (the first current), initialised, sized
  // and added to the tree.
  MainMenuScreen* Open(const std::vector<std::string>& players = {"Ann"}) {
    Close();
    for (const std::string& name : players) app->Career().AddPlayer(name);
    if (!players.empty()) app->Career().currentPlayerName = players.front();
    menu = new MainMenuScreen(app.get());
    menu->Resize(0, 0, 800, 600);
    menu->Init(app->Career().PlayerNames());
    menu->currentPlayer = app->Career().currentPlayerName;
    app->widgetManager->AddWidget(menu);
    return menu;
  }
  // Deletes the menu unless it has scheduled its own deletion (the
  // application deletes it then).
  void Close() {
    if (!menu) return;
    if (app->widgetManager->HasChild(menu)) app->widgetManager->RemoveWidget(menu);
    if (!Scheduled(menu)) delete menu;
    menu = nullptr;
  }
  bool Scheduled(const Zuvi::Widget* widget) const {
    for (const auto& entry : app->deferredDeletions)
      if (entry.second == widget) return true;
    return false;
  }
  // One frame as the main loop runs it: a draw, 10 ms, an update.
  void Frame() {
    GameTest::RecordingGraphics rg;
    menu->Draw(&rg.g);
    app->Advance(10);
    menu->Update();
  }
  void FinishFadeIn() {
    for (int i = 0; i < 200 && !menu->fadeIn.IsDone(); ++i) Frame();
    ASSERT_TRUE(menu->fadeIn.IsDone());
  }

  // The page's button with that id (the first), or none.
  Zuvi::ButtonWidget* Button(int id) const {
    for (Zuvi::ButtonWidget* b : menu->pageButtons)
      if (b->mId == id) return b;
    return nullptr;
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (Zuvi::ButtonWidget* b : menu->pageButtons) labels.push_back(b->mLabel);
    return labels;
  }

  std::filesystem::path root;
  std::unique_ptr<BoundMenuArt> art;
  std::unique_ptr<MenuApp> app;
  MainMenuScreen* menu = nullptr;
  std::string log;

 private:
  std::string oldDir_;
};

}  // namespace MenuTest

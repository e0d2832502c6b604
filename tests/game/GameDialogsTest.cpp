// The game's dialogs on a test application that never opens a window: the
// name prompt's acceptance, the options dialog's buttons, sliders and
// full-screen box on a board that records what the dialog asks of it, the
// confirm and message dialogs; then each dialog drawn from the packed
// pictures into $SHOTS_DIR (else shots/dialogs under the build folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/dialogs/ConfirmDialog.h"
#include "game/common/GameTimer.h"
#include "game/board/LevelBoard.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/dialogs/PausedBoard.h"
#include "game/dialogs/PlayerNameDialog.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/dialogs/PlayersMenu.h"
#include "platform/WindowMessages.h"

namespace {

// The application's board slot holds a widget or, once the level board's
// interface is in, the level board; the fake board fits it either way.
using BoardSlot = std::remove_pointer_t<decltype(GameApp::board)>;
class WidgetPausedBoard : public Zuvi::Widget, public PausedBoard {
 public:
  explicit WidgetPausedBoard(GameApp*) {}
};
using FakeBoardBase =
    std::conditional_t<std::is_same_v<BoardSlot, Zuvi::Widget>, WidgetPausedBoard, BoardSlot>;

// A board that pauses its clock under the options dialog and records what
// the dialog asks of it, as the level board does.
class FakePausedBoard : public FakeBoardBase {
 public:
  std::vector<std::string> calls;
  GameTimer clock;

  explicit FakePausedBoard(GameApp* app) : FakeBoardBase(app) { Resize(0, 0, 800, 600); }
  bool AcceptsFocus() override { return true; }
  void PauseClock() { clock.paused = true; }
  void EndPause() override {
    calls.push_back("end");
    clock.paused = false;
    clock.startTick = ActiveTimeNow();
    clock.lastTime = 0.0f;
  }
  void QuitFromPause() override {
    calls.push_back("quit");
    clock.paused = false;
    clock.startTick = ActiveTimeNow();
    clock.lastTime = 0.0f;
  }
};

class RecordingMenu : public PlayersMenu {
 public:
  std::vector<int> deleted;
  std::vector<std::string> added;
  void DeletePlayerAt(int index) override { deleted.push_back(index); }
  void AddNamedPlayer(const std::string& name) override { added.push_back(name); }
};

class CountingSounds : public GameTest::FakeSoundManager {
 public:
  int stopAll = 0;
  void StopAllInstances() override {
    ++stopAll;
    FakeSoundManager::StopAllInstances();
  }
};

// The display changes are recorded and only flip the windowed flag (never
// to windowed while it is unavailable), as the application does.
class DialogApp : public GameTest::TestGameApp {
 public:
  std::vector<std::string> modeChanges;
  CountingSounds* counting;

  DialogApp() {
    delete sounds;
    counting = new CountingSounds();
    sounds = counting;
    soundManager = counting;
  }
  void ChangeDisplayMode(bool wantWindowed, bool hardware3D, bool force) override {
    modeChanges.push_back(std::string(wantWindowed ? "windowed" : "full") + (hardware3D ? " 3d" : "") +
                          (force ? " forced" : ""));
    windowed = wantWindowed && !windowedUnavailable;
  }
};

// The resources the dialogs use, as far as the headless tests need them: no
// picture but the sizes the layouts go by, a fixed-width font, and distinct
// sound ids; everything is restored after.
class DialogResources {
 public:
  DialogResources()
      : savedFonts_{FONT_DEFAULT, FONT_DIALOG16}, savedSounds_{SOUND_SELECT, SOUND_TIMER, SOUND_HIGHLIGHT} {
    FONT_DEFAULT = &font_;
    FONT_DIALOG16 = &font_;
    IMAGE_SLIDER_THUMB = &thumb_;
    IMAGE_CHECKBOX = &checkbox_;
    SOUND_SELECT = 11;
    SOUND_TIMER = 12;
    SOUND_HIGHLIGHT = 13;
  }
  ~DialogResources() {
    FONT_DEFAULT = savedFonts_[0];
    FONT_DIALOG16 = savedFonts_[1];
    SOUND_SELECT = savedSounds_[0];
    SOUND_TIMER = savedSounds_[1];
    SOUND_HIGHLIGHT = savedSounds_[2];
  }

  GameTest::SizedImage box{400, 300};
  GameTest::SizedImage button{100, 30};

 private:
  UnboundImages unbound_;  // restores the pictures set below as well
  GameTest::TestFont font_;
  GameTest::SizedImage thumb_{20, 20};
  GameTest::SizedImage checkbox_{60, 30};
  Zuvi::Font* savedFonts_[2];
  int savedSounds_[3];
};

class GameDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<DialogApp>();
    app->widgetManager->SetScreenSize(800, 600);
    board = std::make_unique<FakePausedBoard>(app.get());
    app->widgetManager->AddWidget(board.get());
    app->board = board.get();
    app->widgetManager->SetFocus(board.get());
  }
  void TearDown() override {
    app->ProcessDeferredDeletions();
    app->widgetManager->RemoveWidget(board.get());
    app->board = nullptr;  // the application deletes the board it holds
    board.reset();
    app.reset();
  }

  // Opens the options dialog as the level board does: sound muted, clock
  // paused, dialog 9 at its place.
  OptionsDialog* OpenOptions() {
    app->Mute(true);
    board->PauseClock();
    auto* dialog = new OptionsDialog("", "Pause", app.get());
    dialog->Resize(202, 91, 396, 417);
    app->AddDialogWithId(9, dialog);
    return dialog;
  }
  // A left click through the widget manager at the middle of the widget.
  void Click(Zuvi::Widget* w) {
    const int x = w->mX + w->mWidth / 2, y = w->mY + w->mHeight / 2;
    app->widgetManager->MouseMove(x, y);
    app->widgetManager->MouseDown(x, y, Zuvi::CLICK_CODE_LEFT);
    app->widgetManager->MouseUp(x, y, Zuvi::CLICK_CODE_LEFT);
  }
  int Count(int soundId) const { return static_cast<int>(std::count(app->effects.begin(), app->effects.end(), soundId)); }
  template <class T>
  int CountInTree() const {
    int n = 0;
    for (Zuvi::Widget* w : app->widgetManager->mChildren) n += dynamic_cast<T*>(w) != nullptr;
    return n;
  }
  int TreeIndex(Zuvi::Widget* widget) const {
    const auto& children = app->widgetManager->mChildren;
    return static_cast<int>(std::distance(children.begin(), std::find(children.begin(), children.end(), widget)));
  }
  Zuvi::Widget* Focus() const { return app->widgetManager->mFocusWidget; }

  DialogResources res;
  std::unique_ptr<DialogApp> app;
  std::unique_ptr<FakePausedBoard> board;
};

TEST_F(GameDialogs, NamePromptTakesOnlyRealNamesOfAtMostEightCharacters) {
  struct Case {
    const char* typed;
    bool byOkButton;
    const char* taken;  // null: refused, the prompt stays
  };
  const Case cases[] = {
      {"", false, nullptr},    {"...", false, nullptr}, {".", true, nullptr},       {"..", false, nullptr},
      {" a", false, " a"},     {"....", true, "...."},  {"abcdefghi", false, "abcdefgh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed '") + c.typed + "'");
    RecordingMenu menu;
    auto* prompt = new PlayerNameDialog(&res.box, &res.button, "", "Please enter player name", app.get());
    prompt->menu = &menu;
    prompt->Resize(200, 150, 400, 300);
    app->AddDialogWithId(1, prompt);
    EXPECT_EQ(prompt->nameEdit->mString, "...");
    // The first update gives the field the focus, emptied for typing.
    prompt->Update();
    ASSERT_EQ(Focus(), prompt->nameEdit.get());
    EXPECT_EQ(prompt->nameEdit->mString, "");
    for (const char* p = c.typed; *p; ++p) app->widgetManager->KeyChar(*p);
    if (c.byOkButton)
      Click(prompt->mYesButton);
    else
      app->widgetManager->KeyDown(Platform::VK_RETURN);
    if (c.taken) {
      EXPECT_EQ(app->FindDialog(1), nullptr);
      EXPECT_EQ(menu.added, std::vector<std::string>{c.taken});
      EXPECT_EQ(Focus(), board.get());
    } else {
      EXPECT_EQ(app->FindDialog(1), prompt);
      EXPECT_TRUE(menu.added.empty());
      app->CloseDialogById(1);
    }
    EXPECT_EQ(Count(SOUND_SELECT), c.byOkButton ? 1 : 0);
    app->effects.clear();
    app->ProcessDeferredDeletions();
  }
}

TEST_F(GameDialogs, ResumeLeavesThePausedTimeUncountedAndGivesTheBoardBack) {
  OptionsDialog* dialog = OpenOptions();
  EXPECT_FALSE(dialog->fullScreenBox->IsChecked());  // windowed
  app->Advance(5000);
  Click(dialog->mYesButton);
  EXPECT_EQ(board->calls, std::vector<std::string>{"end"});
  EXPECT_EQ(app->FindDialog(9), nullptr);
  EXPECT_EQ(app->modeChanges, std::vector<std::string>{"windowed 3d"});
  EXPECT_EQ(app->autoMuteCount, 0);
  EXPECT_FALSE(app->IsMuted());
  EXPECT_EQ(Focus(), board.get());
  app->Advance(20);
  EXPECT_FLOAT_EQ(board->clock.Step(), 0.02f);
  // No modal layer is left over the board.
  EXPECT_TRUE(app->widgetManager->GetPassFlags().mIsAboveModal);
}

TEST_F(GameDialogs, BackToMainMenuStopsTheSoundsAndQuitsTheBoard) {
  OptionsDialog* dialog = OpenOptions();
  Click(dialog->backButton.get());
  EXPECT_EQ(Count(SOUND_HIGHLIGHT), 1);  // the mouse entered the button
  EXPECT_EQ(board->calls, std::vector<std::string>{"quit"});
  EXPECT_EQ(app->counting->stopAll, 1);
  EXPECT_EQ(app->FindDialog(9), nullptr);
  EXPECT_FALSE(app->IsMuted());
  EXPECT_EQ(Focus(), board.get());
  EXPECT_TRUE(app->modeChanges.empty());
}

TEST_F(GameDialogs, VolumesFollowTheSlidersAndOnlyALetGoSoundSliderPlaysTheSample) {
  app->SetMusicVolume(0.25);
  app->SetSfxVolume(0.75);
  OptionsDialog* dialog = OpenOptions();
  EXPECT_DOUBLE_EQ(dialog->musicSlider->mVal, 0.25);
  EXPECT_DOUBLE_EQ(dialog->soundSlider->mVal, 0.75);

  // Drags the slider's thumb by dx pixels, checking what is heard meanwhile.
  auto drag = [&](Zuvi::Slider* slider, int dx) {
    const int x = slider->mX + slider->ThumbX() + 1, y = slider->mY + slider->mHeight / 2;
    app->widgetManager->MouseMove(x, y);
    app->widgetManager->MouseDown(x, y, Zuvi::CLICK_CODE_LEFT);
    app->widgetManager->MouseMove(x + dx, y);
  };
  drag(dialog->musicSlider.get(), -1000);
  EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.0);  // at once, before the release
  app->widgetManager->MouseUp(0, 0, Zuvi::CLICK_CODE_LEFT);

  drag(dialog->soundSlider.get(), 1000);
  EXPECT_DOUBLE_EQ(app->GetSfxVolume(), 1.0);
  EXPECT_EQ(Count(SOUND_TIMER), 0);
  app->widgetManager->MouseUp(0, 0, Zuvi::CLICK_CODE_LEFT);
  EXPECT_EQ(Count(SOUND_TIMER), 1);
  // A click on the track, away from the thumb.
  Zuvi::Slider* sound = dialog->soundSlider.get();
  const int trackX = sound->mX + 2, trackY = sound->mY + sound->mHeight / 2;
  app->widgetManager->MouseMove(trackX, trackY);
  app->widgetManager->MouseDown(trackX, trackY, Zuvi::CLICK_CODE_LEFT);
  app->widgetManager->MouseUp(trackX, trackY, Zuvi::CLICK_CODE_LEFT);
  EXPECT_EQ(Count(SOUND_TIMER), 2);
  EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.0);
}

TEST_F(GameDialogs, FullScreenUncheckedWithoutWindowedModeStaysFullScreenInOneNewDialog) {
  app->windowed = false;
  app->windowedUnavailable = true;
  OptionsDialog* first = OpenOptions();
  ASSERT_TRUE(first->fullScreenBox->IsChecked());
  Click(first->fullScreenBox.get());

  Zuvi::Dialog* message = app->FindDialog(8);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->mDialogHeader, "No Windowed Mode");
  auto* second = dynamic_cast<OptionsDialog*>(app->FindDialog(9));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->fullScreenBox->IsChecked());
  EXPECT_FALSE(app->windowed);
  EXPECT_EQ(app->modeChanges, std::vector<std::string>{"full 3d"});
  // One options dialog in the tree, and only the first one waits for its
  // deletion: no second replacement was made and closed.
  EXPECT_EQ(CountInTree<OptionsDialog>(), 1);
  ASSERT_EQ(app->deferredDeletions.size(), 1u);
  EXPECT_EQ(app->deferredDeletions.front().second, first);
  app->ProcessDeferredDeletions();

  // The message stands in front and its button closes it; the options
  // dialog stays and still resumes the board.
  EXPECT_GT(TreeIndex(message), TreeIndex(second));
  Click(message->mYesButton);
  EXPECT_EQ(app->FindDialog(8), nullptr);
  ASSERT_EQ(app->FindDialog(9), second);
  Click(second->mYesButton);
  EXPECT_EQ(board->calls, std::vector<std::string>{"end"});
  EXPECT_EQ(app->GetDialogCount(), 0);
  EXPECT_FALSE(app->IsMuted());
}

TEST_F(GameDialogs, FullScreenToggledRemakesTheDialogInTheNewMode) {
  app->windowed = false;
  OptionsDialog* first = OpenOptions();
  Click(first->fullScreenBox.get());
  auto* second = dynamic_cast<OptionsDialog*>(app->FindDialog(9));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(app->modeChanges, std::vector<std::string>{"windowed 3d"});
  EXPECT_FALSE(second->fullScreenBox->IsChecked());
  EXPECT_EQ(second->mX, 202);
  EXPECT_EQ(second->mHeight, 417);
  EXPECT_EQ(second->mDialogLines, "Pause");
  // Still paused: only "Resume" or "Back to Main Menu" let the board go.
  EXPECT_TRUE(board->calls.empty());
  EXPECT_TRUE(app->IsMuted());
  EXPECT_EQ(app->FindDialog(8), nullptr);
}

TEST_F(GameDialogs, ConfirmDeletesTheNamedPlayerOnlyOnOk) {
  for (int buttonId : {int(ConfirmDialog::NO_BUTTON_ID), int(Zuvi::DIALOG_ID_YES)}) {
    SCOPED_TRACE(buttonId);
    RecordingMenu menu;
    auto* confirm = new ConfirmDialog(&res.box, &res.button, "", "Are you sure to delete player?", app.get());
    confirm->confirmTarget = &menu;
    confirm->confirmValue = 3;
    confirm->Resize(200, 150, 400, 300);
    app->AddDialogWithId(1, confirm);
    Click(buttonId == ConfirmDialog::NO_BUTTON_ID ? confirm->noButton.get() : confirm->mYesButton);
    EXPECT_EQ(app->FindDialog(1), nullptr);
    EXPECT_EQ(menu.deleted, buttonId == ConfirmDialog::NO_BUTTON_ID ? std::vector<int>{} : std::vector<int>{3});
    EXPECT_EQ(Count(SOUND_SELECT), 1);
    EXPECT_EQ(Focus(), board.get());
    app->effects.clear();
    app->ProcessDeferredDeletions();
  }
  // A question whose player was never named deletes nobody.
  RecordingMenu menu;
  auto* confirm = new ConfirmDialog(nullptr, nullptr, "", "Are you sure to delete player?", app.get());
  confirm->confirmTarget = &menu;
  app->AddDialogWithId(1, confirm);
  confirm->ButtonClicked(Zuvi::DIALOG_ID_YES);
  EXPECT_EQ(app->FindDialog(1), nullptr);
  EXPECT_TRUE(menu.deleted.empty());
}

TEST_F(GameDialogs, MessageOkClosesIt) {
  auto* message = new MessageDialog(&res.box, &res.button, "", "", app.get());
  message->description = "A new oven";
  message->Resize(200, 150, 400, 300);
  app->AddDialogWithId(1, message);
  Click(message->mYesButton);
  EXPECT_EQ(app->FindDialog(1), nullptr);
  EXPECT_EQ(Count(SOUND_SELECT), 1);
  EXPECT_EQ(Focus(), board.get());
}

// --- the dialogs as the game draws them ------------------------------------------------

constexpr uint32_t kBackdrop = 0x6E8A5Au;

class DialogShots : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(true));
    app->LoadMainMenuGroup();
    ASSERT_NE(FONT_DEFAULT, nullptr);
    ASSERT_NE(IMAGE_NEWPLAYERDIALOG, nullptr);
  }

  // The dialog and the widgets in front of it, drawn over a plain backdrop
  // into dialogs/<name>; answers the pixels of the rectangle that are not
  // the backdrop.
  int Shoot(Zuvi::Dialog* dialog, const std::string& name, const Zuvi::Rect& area) {
    Zuvi::MemoryImage screen;
    screen.Create(800, 600);
    Zuvi::Graphics g(&screen);
    g.SetColor(Zuvi::Color(static_cast<int>(kBackdrop >> 16), (kBackdrop >> 8) & 0xFF, kBackdrop & 0xFF));
    g.FillRect(0, 0, 800, 600);
    const auto& children = app->widgetManager->mChildren;
    for (auto it = std::find(children.begin(), children.end(), dialog); it != children.end(); ++it) {
      Zuvi::Widget* w = *it;
      if (!w->mVisible) continue;
      Zuvi::Graphics c(g);
      c.Translate(w->mX, w->mY);
      c.ClipRect(0, 0, w->mWidth, w->mHeight);
      w->Draw(&c);
    }
    WriteSheet(screen, ShotsDir("dialogs") + "/" + name);
    const uint32_t* bits = screen.GetBits();
    int painted = 0;
    for (int y = std::max(0, area.mY); y < std::min(600, area.mY + area.mHeight); ++y)
      for (int x = std::max(0, area.mX); x < std::min(800, area.mX + area.mWidth); ++x)
        painted += (bits[y * 800 + x] & 0xFFFFFFu) != kBackdrop;
    return painted;
  }
  // Centred on the screen at the size of its picture.
  static void Centre(Zuvi::Dialog* dialog, Zuvi::Image* picture) {
    dialog->Resize(400 - picture->GetWidth() / 2, 300 - picture->GetHeight() / 2, picture->GetWidth(),
                   picture->GetHeight());
  }
};

TEST_F(DialogShots, EachDialog) {
  auto* options = new OptionsDialog("", "Pause", app.get());
  options->Resize(202, 91, 396, 417);
  app->AddDialogWithId(9, options);
  EXPECT_GT(options->musicSlider->mHeight, 0);
  // The labels and the widgets keep clear of each other down the dialog.
  EXPECT_LT(options->soundSlider->mY + options->soundSlider->mHeight, options->fullScreenBox->mY);
  EXPECT_LT(options->fullScreenBox->mY + options->fullScreenBox->mHeight, options->backButton->mY);
  EXPECT_EQ(options->backButton->mY + options->backButton->mHeight + 5, options->mYesButton->mY);
  EXPECT_GT(Shoot(options, "options.png", Zuvi::Rect(202, 91, 396, 417)), 396 * 417 / 2);
  app->CloseDialogById(9);

  auto* confirm = new ConfirmDialog(IMAGE_DIALOG_BOX_CONFIRM, IMAGE_CONFIRM_BUTTON, "",
                                    "Are you sure to delete player?", app.get());
  Centre(confirm, IMAGE_DIALOG_BOX_CONFIRM);
  app->AddDialogWithId(1, confirm);
  EXPECT_EQ(confirm->mYesButton->mX + confirm->mYesButton->mWidth + 10, confirm->noButton->mX);
  EXPECT_GT(Shoot(confirm, "confirm.png", Zuvi::Rect(confirm->mX, confirm->mY, confirm->mWidth, confirm->mHeight)),
            0);
  app->CloseDialogById(1);

  auto* prompt = new PlayerNameDialog(IMAGE_NEWPLAYERDIALOG, IMAGE_CONFIRM_BUTTON, "", "Please enter player name",
                                      app.get());
  Centre(prompt, IMAGE_NEWPLAYERDIALOG);
  app->AddDialogWithId(1, prompt);
  app->widgetManager->UpdateWidgets();
  for (char ch : std::string("Posy")) app->widgetManager->KeyChar(ch);
  EXPECT_GT(Shoot(prompt, "player-name.png", Zuvi::Rect(prompt->mX, prompt->mY, prompt->mWidth, prompt->mHeight)),
            0);
  app->CloseDialogById(1);

  // As the shop opens it: its own box and button, an upgrade's icon and its
  // text.
  auto* message = new MessageDialog(IMAGE_SHOPSCREEN_DIALOG, IMAGE_SHOPSCREEN_BUTTON_BUY, "", "", app.get());
  message->picture = IMAGE_CAKEOVEN_UPGR1;
  message->description = "Your oven bakes faster now, and round cakes are on the menu!";
  message->mYesButton->mOverImage = IMAGE_SHOPSCREEN_BUTTON_BUY_OVER;
  Centre(message, IMAGE_SHOPSCREEN_DIALOG);
  // The Ok button lies on the paper below the text's board.
  EXPECT_GE(message->mYesButton->mY, message->mY + 100 + 190);
  EXPECT_LE(message->mYesButton->mY + message->mYesButton->mHeight, message->mY + message->mHeight - 20);
  app->AddDialogWithId(1, message);
  EXPECT_GT(Shoot(message, "message.png", Zuvi::Rect(message->mX, message->mY, message->mWidth, message->mHeight)),
            0);
  app->CloseDialogById(1);
  app->ProcessDeferredDeletions();
}

}  // namespace

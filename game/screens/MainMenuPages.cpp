// The main menu's pages and commands: which page leads to which, the
// options (volumes, full screen), the help page, quitting, loading a saved
// game and starting a new one.
#include <filesystem>
#include <system_error>

#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/career/CareerData.h"
#include "game/common/GameHost.h"
#include "game/dialogs/SaveSlotDialog.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/MainMenuScreen.h"

void MainMenuScreen::ButtonClicked(int id) {
  // A command under way, or the fade-in still running: nothing, silently.
  if (!TakesClicks()) return;
  if (app) app->PlayEffect(SOUND_SELECT);
  if (id == kUserButtonId) {
    HidePage();
    ShowPlayersPage(kPlayersPage);
    return;
  }
  switch (page) {
    case kMainPage:
      OnMainPageButton(id);
      break;
    case kPlayPage:
      OnPlayPageButton(id);
      break;
    case kQuitPage:
      OnQuitPageButton(id);
      break;
    case kOptionsPage:
      SwitchTo(kMainPage);
      break;
    case kPlayersPage:
      OnPlayersPageButton(id);
      break;
    default:
      break;
  }
}

void MainMenuScreen::OnMainPageButton(int id) {
  switch (id) {
    case 0:
      SwitchTo(kPlayPage);
      break;
    case 1:
      result = kHighScores;
      break;
    case 2:
      SwitchTo(kOptionsPage);
      break;
    case 3:
      // A full-screen game becomes a window first, so that the browser shows.
      if (app) app->ChangeDisplayMode(true, true, false);
      OpenHelpPage();
      break;
    case 4:
      SwitchTo(kQuitPage);
      break;
    default:
      break;
  }
}

void MainMenuScreen::OnPlayPageButton(int id) {
  if (id == 0) {
    if (app) {
      // The player's career starts over: a fresh profile of the same name,
      // without cash, points, results, upgrades or saved slots.
      CareerData& career = app->Career();
      career.mode = 0;
      const std::string name = career.CurrentPlayer().name;
      career.RemovePlayer(name);
      career.AddPlayer(name);
    }
    result = kNewCareer;
  } else if (id == 1) {
    if (!app) return;
    auto* dialog = new SaveSlotDialog("", "", app);
    dialog->Resize(136, 5, 528, 590);
    dialog->storing = false;
    // The dialog sets the command to play on once it has loaded a slot.
    dialog->mainMenuResult = &result;
    dialog->LoadSlots(kPlayersFile);
    app->AddDialogWithId(0, dialog);
  } else if (id == 2) {
    SwitchTo(kMainPage);
  }
}

void MainMenuScreen::OnQuitPageButton(int id) {
  if (id == 0) {
    if (mWidgetManager) mWidgetManager->RemoveWidget(this);
    if (app) {
      app->DeleteWidgetLater(this);
      app->Shutdown();
    }
  } else if (id == 1) {
    SwitchTo(kMainPage);
  }
}

void MainMenuScreen::SliderValueChanged(int id, double value) {
  if (page != kOptionsPage || !app) return;
  if (id == kMusicSlider) {
    app->SetMusicVolume(value);
  } else if (id == kSoundSlider) {
    app->SetSfxVolume(value);
    // A sample of the new volume, unless the thumb is still held.
    const bool held = pageSliders.size() > 1 && pageSliders[1]->mDragging;
    if (!held) app->PlayEffect(SOUND_TIMER);
  }
}

void MainMenuScreen::CheckboxToggled(int id, bool checked) {
  if (page != kOptionsPage || id != kFullScreenBox || !app) return;
  // One switch that follows the box; the page is then made anew from the
  // mode in force (a desktop that cannot run windowed stays full screen and
  // the box shows it).
  app->ChangeDisplayMode(!checked, true, false);
  SwitchTo(kOptionsPage);
}

std::string MainMenuScreen::HelpPageUrl(const std::string& folder) {
  std::string path = folder;
  if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
  path += kHelpPage;
  std::string url = "file://";
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      url += static_cast<char>(c);
    } else if (c == '\\') {
      url += '/';
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

void MainMenuScreen::OpenHelpPage() {
  // The program's folder is the working folder; the page lies beside it.
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (error || !app) return;
  // A browser that cannot be started goes unnoticed.
  app->OpenUrl(HelpPageUrl(folder.string()));
}

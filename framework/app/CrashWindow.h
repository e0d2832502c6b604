// The crash windows of the crash-report process, built from the framework's
// own widgets in one application window whose title and content change:
// "Fatal Error!" (the report, "Send Report" and "Close Now"), "Error
// Details" (the user's description, "Continue" and "Abort") and "Submitting
// Report" (a status line that counts seconds and "Abort"), which polls the
// upload every 20 ms and offers Retry and Cancel when it fails.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "framework/app/CrashCatcher.h"
#include "framework/app/HTTPTransfer.h"
#include "framework/app/ZuviAppBase.h"

namespace Zuvi {

class ButtonWidget;
class CrashTextBox;
class Font;
class Widget;

class CrashWindow : public ZuviAppBase {
 public:
  enum Phase { PHASE_CRASH, PHASE_DETAILS, PHASE_PROGRESS };
  enum { ID_SEND_REPORT = 1, ID_CLOSE_NOW, ID_CONTINUE, ID_ABORT, ID_PROGRESS_ABORT };

  explicit CrashWindow(const CrashCatcher::AppInfo& info);
  ~CrashWindow() override;

  // The crash user interface: runs the windows until they are closed.  The
  // report goes to the clipboard first.  Without a window system nothing is
  // shown.
  static void RunCrashUi(const CrashCatcher::AppInfo& info);

  void ShowPhase(Phase phase);
  Phase GetPhase() const { return phase_; }
  // Ends the window's loop (closeRequested).
  void RequestClose();
  // Starts the report thread (CrashCatcher::SubmitReport).
  void StartSubmit();

  void ButtonClicked(int id) override;
  bool DoOneUpdate() override;
  void PostInitHook() override;
  void ReadSettings() override {}
  void WriteSettings() override {}
  bool SkipFolderChangeHook(const std::string&) override { return true; }

  bool closeRequested = false;
  int tickCount = 0;  // one-second ticks of the progress window
  HTTPTransfer transfer;
  // The widgets of the phase shown (null when the phase has none).
  CrashTextBox* headerBox = nullptr;
  CrashTextBox* textBox = nullptr;
  ButtonWidget* leftButton = nullptr;
  ButtonWidget* rightButton = nullptr;

 private:
  void ClearPhase();
  ButtonWidget* AddButton(int id, const std::string& label, int x, int y, int w, int h, Font* font);
  void PollTransfer();
  void JoinSubmit();

  CrashCatcher::AppInfo info_;
  Phase phase_ = PHASE_CRASH;
  int phaseUpdates_ = 0;
  Widget* panel_ = nullptr;
  std::thread submitThread_;
  std::atomic<bool> submitting_{false};
};

}  // namespace Zuvi

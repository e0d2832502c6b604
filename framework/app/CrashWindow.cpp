/*
 * Runs the crash dialogs as three phases of one window. ShowPhase swaps the widgets, ButtonClicked
 * moves from phase to phase, and DoOneUpdate drives the rest: the status line, the polling of the
 * upload and the closing. The report is submitted on a second thread that shares the transfer with
 * the window, so submitting_ keeps PollTransfer away until that thread is done, and JoinSubmit
 * comes before the window cancels or resets the transfer.
 */
#include "framework/app/CrashWindow.h"

#include "framework/app/CrashTextBox.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/MessageBox.h"

namespace Zuvi {

using namespace Platform;

namespace {

constexpr const char* kCrashHeader = "An unexpected error has occured!";
constexpr const char* kDetailsHeader = "Please help out by providing as much information as you can about this crash.";
constexpr const char* kConnectFailed = "Failed to connect to server.";
constexpr int kUpdatesPerSecond = 100;
constexpr int kUpdatesPerPoll = 2;  // 20 ms
// The progress window's controls sit in the middle of the 400 x 300 window.
constexpr int kProgressX = (400 - 240) / 2, kProgressY = (300 - 64) / 2;

// The windows' button-face background.
class FacePanel : public Widget {
 public:
  void Draw(Graphics* g) override {
    g->SetColor(Color(212, 208, 200));
    g->FillRect(0, 0, mWidth, mHeight);
  }
};

}  // namespace

CrashWindow::CrashWindow(const CrashCatcher::AppInfo& info) : info_(info) {
  productName = info.productName.empty() ? "Crash Report" : info.productName + " Crash Report";
  title = "Fatal Error!";
  width = 400;
  height = 300;
  windowed = true;
  noSound = true;
  onlyOneInstance = false;
  useLoadingThread = false;
  // A window that cannot open ends nothing: the report is already written.
  exitHook = [](int) {};
}

// The report thread uses transfer and info_, so it must have ended before the members go;
// destroying a std::thread that is still joinable would also terminate the process.
CrashWindow::~CrashWindow() {
  JoinSubmit();
  transfer.Cancel();
  ClearPhase();
  if (panel_) {
    widgetManager->RemoveWidget(panel_);
    delete panel_;
  }
}

// Blocks until the window is closed. When Init fails or already asks for shutdown, it returns
// without entering the loop.
void CrashWindow::RunCrashUi(const CrashCatcher::AppInfo& info) {
  CrashWindow window(info);
  window.Init();
  if (!window.initialized || window.shutDown) return;
  window.Start();
}

void CrashWindow::PostInitHook() {
  // The panel outlasts the phases: ClearPhase leaves it alone and the destructor deletes it.
  panel_ = new FacePanel();
  panel_->Resize(0, 0, width, height);
  widgetManager->AddWidget(panel_);
  ShowPhase(PHASE_CRASH);
  CopyToClipboard(CrashCatcher::errorText);
}

void CrashWindow::ClearPhase() {
  for (Widget* w : {static_cast<Widget*>(headerBox), static_cast<Widget*>(textBox),
                    static_cast<Widget*>(leftButton), static_cast<Widget*>(rightButton)}) {
    if (!w) continue;
    widgetManager->RemoveWidget(w);
    // Deleted later rather than here, because a phase change usually starts in the click handler
    // of one of these very buttons.
    DeleteWidgetLater(w);
  }
  // Cleared so that a second call, such as the destructor's, does not remove the same widgets
  // again.
  headerBox = textBox = nullptr;
  leftButton = rightButton = nullptr;
}

ButtonWidget* CrashWindow::AddButton(int id, const std::string& label, int x, int y, int w, int h, Font* font) {
  auto* button = new ButtonWidget(id, this);
  button->mLabel = label;
  button->SetFont(font);
  button->Resize(x, y, w, h);
  widgetManager->AddWidget(button);
  return button;
}

// Replaces the current phase's widgets and restarts both counters, so the progress window's first
// tick comes a full second after it appears. Pointers to the old widgets must not be used after
// this call.
void CrashWindow::ShowPhase(Phase phase) {
  ClearPhase();
  phase_ = phase;
  phaseUpdates_ = 0;
  tickCount = 0;
  SysFont buttonFont(this, "Arial", 9, 0, true);
  auto addBox = [this](CrashTextBox* box, int x, int y, int w, int h, const std::string& text) {
    // Sized before the text is set, so that SetText wraps at the final width.
    box->Resize(x, y, w, h);
    box->SetText(text);
    widgetManager->AddWidget(box);
    return box;
  };
  // The crash and details windows: a header, a box of text below it, then
  // their buttons.
  auto textWindow = [&](const char* windowTitle, int at, const char* header, CrashTextBox* box,
                        const std::string& text) {
    SetAppWindowTitle(mainWindow, windowTitle);
    MoveAppWindow(mainWindow, at, at);
    headerBox = addBox(new CrashTextBox(&buttonFont, false, false), 8, 8, 384, 84, header);
    textBox = addBox(box, 8, 92, 384, 168, text);
  };
  switch (phase) {
    case PHASE_CRASH: {
      SysFont reportFont(this, "Courier New", 8);
      textWindow("Fatal Error!", 64, kCrashHeader, new CrashTextBox(&reportFont, true, false), CrashCatcher::errorText);
      // Without permission to submit or a server to submit to, a single Close Now button takes the
      // whole row: 188 + 8 + 188 = 384.
      if (CrashCatcher::allowReportSubmit && !CrashCatcher::reportServerHost.empty()) {
        leftButton = AddButton(ID_SEND_REPORT, "Send Report", 8, 268, 188, 24, &buttonFont);
        leftButton->SetDisabled(!info_.present);
        rightButton = AddButton(ID_CLOSE_NOW, "Close Now", 204, 268, 188, 24, &buttonFont);
      } else {
        leftButton = AddButton(ID_CLOSE_NOW, "Close Now", 8, 268, 384, 24, &buttonFont);
      }
      widgetManager->SetFocus(textBox);
      break;
    }
    case PHASE_DETAILS: {
      SysFont editFont(this, "Tahoma", 8);
      textWindow("Error Details", 80, kDetailsHeader, new CrashTextBox(&editFont, true, true), "");
      leftButton = AddButton(ID_CONTINUE, "Continue", 8, 268, 188, 24, &buttonFont);
      leftButton->SetDisabled(!info_.present);
      rightButton = AddButton(ID_ABORT, "Abort", 204, 268, 188, 24, &buttonFont);
      widgetManager->SetFocus(textBox);
      break;
    }
    case PHASE_PROGRESS: {
      SetAppWindowTitle(mainWindow, "Submitting Report");
      MoveAppWindow(mainWindow, 64, 64);
      SysFont statusFont(this, "Tahoma", 10, 0, true);
      // This phase has no textBox or rightButton; both stay null. DoOneUpdate rewrites the
      // headerBox as the status line.
      headerBox = addBox(new CrashTextBox(&statusFont, false, false), kProgressX + 24, kProgressY + 10, 224, 24,
                         "Please Wait");
      SysFont abortFont(this, "Tahoma", 8);
      leftButton = AddButton(ID_PROGRESS_ABORT, "Abort", kProgressX + 72, kProgressY + 36, 96, 22, &abortFont);
      break;
    }
  }
}

// Just sets the flag. DoOneUpdate does the shutdown at its end, once the handler that asked for it
// has returned.
void CrashWindow::RequestClose() { closeRequested = true; }

void CrashWindow::ButtonClicked(int id) {
  switch (id) {
    case ID_SEND_REPORT:
      ShowPhase(PHASE_DETAILS);
      break;
    case ID_CLOSE_NOW:
    case ID_ABORT:
      RequestClose();
      break;
    case ID_CONTINUE:
      // Must be read before ShowPhase, which sets textBox to null.
      CrashCatcher::userText = textBox->GetText().substr(0, CrashTextBox::kMaxEditChars);
      ShowPhase(PHASE_PROGRESS);
      StartSubmit();
      break;
    case ID_PROGRESS_ABORT:
      // The worker ends with "cancelled", which closes everything.
      JoinSubmit();
      // Cancelled only after the join, because starting a transfer clears its cancel flag and
      // would undo an earlier Cancel. PollTransfer then sees the cancelled result and requests the
      // close.
      transfer.Cancel();
      break;
    default:
      break;
  }
}

void CrashWindow::JoinSubmit() {
  if (submitThread_.joinable()) submitThread_.join();
}

void CrashWindow::StartSubmit() {
  // Assigning to a std::thread that is still joinable terminates the process, so a finished
  // earlier attempt is joined first.
  JoinSubmit();
  // Set before the thread exists; otherwise a poll in between could read the result of a transfer
  // not yet started.
  submitting_ = true;
  submitThread_ = std::thread([this] {
    CrashCatcher::SubmitReport(transfer, info_);
    submitting_ = false;
  });
}

void CrashWindow::PollTransfer() {
  // The report thread is still starting the transfer: nothing to read yet.
  if (submitting_) return;
  // Comes before GetResult, because during demo playback this call is what brings the result in.
  transfer.SyncResultWithDemo();
  const int result = transfer.GetResult();
  if (result == HTTP_RESULT_PENDING || result == HTTP_RESULT_IDLE) return;
  if (result == HTTP_RESULT_DONE || result == HTTP_RESULT_CANCELLED) {
    RequestClose();
    return;
  }
  JoinSubmit();
  // Puts the result back to idle before the question is shown, so the same failure is not reported
  // again by a later poll.
  transfer.Reset();
  Platform::MessageBoxRequest box;
  box.title = "Connection Failed";
  box.text = kConnectFailed;
  box.buttons = Platform::MessageBoxButtons::RetryCancel;
  if (Platform::ShowMessageBox(box, GetNativeWindow(mainWindow)) == Platform::MessageBoxResult::Retry)
    StartSubmit();
  else
    RequestClose();
}

bool CrashWindow::DoOneUpdate() {
  if (!ZuviAppBase::DoOneUpdate()) return false;
  ++phaseUpdates_;
  if (phase_ == PHASE_PROGRESS) {
    if (phaseUpdates_ % kUpdatesPerSecond == 0 && headerBox) {
      ++tickCount;
      std::string status = "Please Wait";
      // The dots run from none to nine and start over: update 300 makes tickCount 3 and shows
      // "Please Wait . . .", and at tick 10 there are none.
      for (int i = 0; i < tickCount % 10; ++i) status += " .";
      headerBox->SetText(status);
    }
    if (phaseUpdates_ % kUpdatesPerPoll == 0) PollTransfer();
  }
  // Tested after the poll, so a close it requests takes effect in the same update; shutDown keeps
  // Shutdown from being called again.
  if (closeRequested && !shutDown) Shutdown();
  return true;
}

}  // namespace Zuvi

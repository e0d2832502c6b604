// The two dialogs of demo playback: "Marker List" and "Jump To Time".
//
// While one is open the played run stands still and the user's own mouse and
// keys reach the widget manager (they are otherwise ignored during playback).
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/SettingsStore.h"

namespace Zuvi {

namespace {

// The two ids differ so that FindDialog can tell the marker and jump dialogs apart.
constexpr int kMarkerDialogId = 0x7D01;
constexpr int kJumpDialogId = 0x7D02;
constexpr int kEditId = 100;

// The marker lines, one a row; a double-click on a row picks its update.
class MarkerListBox : public Widget {
 public:
  explicit MarkerListBox(std::vector<DemoMarkerLine> lines) : lines_(std::move(lines)) {}
  ~MarkerListBox() override { delete font_; }

  void Draw(Graphics* g) override {
    Font* font = GetFont();
    g->SetColor(Color(255, 255, 255));
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetFont(font);
    int rowHeight = font->GetLineSpacing();
    for (size_t i = 0; i < lines_.size(); ++i) {
      int y = static_cast<int>(i) * rowHeight;
      if (static_cast<int>(i) == selected_) {
        g->SetColor(Color(0, 0, 128));
        g->FillRect(0, y, mWidth, rowHeight);
        g->SetColor(Color(255, 255, 255));
      } else {
        g->SetColor(Color(0, 0, 0));
      }
      // The row's top plus the font's ascent gives the baseline the text is drawn on.
      g->DrawString(lines_[i].text, 2, y + font->GetAscent());
    }
  }

  void MouseDown(int x, int y, int clickCode) override {
    Widget::MouseDown(x, y, clickCode);
    // With a line spacing of 13, a press at y 30 lands in row 2. A press below the last row is
    // dropped and leaves the selection as it was.
    int row = y / GetFont()->GetLineSpacing();
    if (row < 0 || row >= static_cast<int>(lines_.size())) return;
    selected_ = row;
    mDirty = true;
    if (clickCode == 2) picked = lines_[static_cast<size_t>(row)].update;
  }

  // Stays -1 until a double-click; ShowMarkerList polls it to learn when to close.
  int picked = -1;

 private:
  Font* GetFont() {
    // Created on first use, then kept and owned by the list until its destructor.
    if (!font_) font_ = new SysFont(gZuviApp, "Tahoma", 8);
    return font_;
  }
  std::vector<DemoMarkerLine> lines_;
  Font* font_ = nullptr;
  int selected_ = -1;
};

}  // namespace

int DemoJumpSeconds(const std::string& text) {
  // Colon-separated whole numbers: hours:minutes:seconds, minutes:seconds or
  // seconds.
  const long long kLimit = 24LL * 3600 * 365;
  long long e = 0;
  size_t start = 0;
  // The comparison includes the end position, so empty text or a trailing colon still yields one
  // last piece, which counts as 0: "5:" gives 300.
  while (start <= text.size()) {
    size_t colon = text.find(':', start);
    if (colon == std::string::npos) colon = text.size();
    // Each piece shifts the earlier ones up by 60: "1:02:30" goes 1, 62, 3750. Capping at every
    // step, at 365 days, keeps long input from growing past what the int result can hold.
    e = std::min(kLimit, e * 60 + std::atoi(text.substr(start, colon - start).c_str()));
    start = colon + 1;
  }
  return static_cast<int>(e);
}

std::vector<DemoMarkerLine> ZuviAppBase::DemoMarkerLines() const {
  std::vector<DemoMarkerLine> lines;
  for (const auto& [name, update] : demoMarkers) {
    if (update <= updateCount) continue;
    // The time shown is what remains from the marker to the demo's end, the same direction the
    // jump dialog counts in. With length 10000, update 4000 and 10 ms a frame it is 00:01:00. The
    // cast comes before the product so that it cannot overflow an int, and a marker past the end
    // shows as zero.
    long long ms = static_cast<long long>(demoLength - update) * frameTime;
    int seconds = static_cast<int>(std::max(0LL, ms / 1000));
    lines.push_back({FormatString("%s (%02d:%02d:%02d)", name.c_str(), seconds / 3600, seconds / 60 % 60, seconds % 60),
                     update});
  }
  return lines;
}

int ZuviAppBase::RunPlaybackDialog(Dialog* dialog, const std::function<bool()>& done) {
  bool wasPaused = paused;
  paused = true;
  demoDialogOpen = true;
  int id = dialog->mId;
  AddDialogWithId(id, dialog);
  bool updated = false;
  // The lookup comes first, so the dialog is read only while it is still registered under its id;
  // one that vanished yields kNoResult.
  while (FindDialog(id) == dialog && dialog->mResult == Dialog::kNoResult && !done() && RunLoopStep(updated)) {
  }
  int result = FindDialog(id) == dialog ? dialog->mResult : Dialog::kNoResult;
  demoDialogOpen = false;
  // A run that was already paused stays paused after the dialog.
  paused = wasPaused;
  // The clock restarts here so that time spent in the dialog is not made up as a burst of updates.
  lastTimingTime = TimeNow();
  pendingTime = 0;
  return result;
}

int ZuviAppBase::ShowMarkerList() {
  // This function keeps ownership of the list, so it is taken out of the dialog before the dialog
  // is closed.
  auto list = std::make_unique<MarkerListBox>(DemoMarkerLines());
  auto* dialog = new Dialog(nullptr, nullptr, kMarkerDialogId, true, "Marker List", "", "", BUTTON_MODE_NONE);
  dialog->Resize(10, 10, 300, 325);
  list->Resize(10, 40, 280, 275);
  dialog->AddWidget(list.get());
  MarkerListBox* box = list.get();
  RunPlaybackDialog(dialog, [box, this] { return box->picked > updateCount; });
  int picked = box->picked;
  dialog->RemoveWidget(box);
  if (FindDialog(kMarkerDialogId) == dialog) CloseDialogById(kMarkerDialogId);
  if (picked > updateCount) demoTargetUpdate = picked;
  return picked > updateCount ? picked : 0;
}

int ZuviAppBase::ShowJumpToTime() {
  std::string text;
  uint32_t type = 0;
  std::vector<uint8_t> bytes;
  // Read straight from the store: the dialog is the viewer's, not the run's.
  if (!registryKey.empty() && Platform::ReadSettingValue(registryKey, "", "DemoJumpTime", type, bytes) &&
      type == Platform::REG_SZ && bytes.size() <= 1000)
    text.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t(0)));

  auto edit = std::make_unique<EditWidget>(kEditId, nullptr);
  auto* dialog = new Dialog(nullptr, nullptr, kJumpDialogId, true, "Jump To Time", "", "", BUTTON_MODE_OK_CANCEL);
  dialog->Resize(10, 10, 300, 130);
  edit->mMaxChars = 500;
  edit->Resize(10, 40, 280, 24);
  edit->SetText(text);
  edit->mHilitePos = 0;
  // Highlight start and cursor span the whole remembered time, so typing replaces it.
  edit->mCursorPos = static_cast<int>(edit->mString.size());
  dialog->AddWidget(edit.get());
  widgetManager->SetFocus(edit.get());
  int result = RunPlaybackDialog(dialog, [] { return false; });
  // The cap keeps the stored value, at most 501 bytes with its terminator, within the 1000 bytes
  // accepted when it is read back.
  std::string typed = edit->mString.substr(0, 500);
  dialog->RemoveWidget(edit.get());
  if (FindDialog(kJumpDialogId) == dialog) CloseDialogById(kJumpDialogId);
  if (result != DIALOG_ID_YES) return 0;

  if (!registryKey.empty())
    Platform::WriteSettingValue(registryKey, "", "DemoJumpTime", Platform::REG_SZ, typed.c_str(),
                                static_cast<uint32_t>(typed.size() + 1));
  // The typed time counts back from the end, plus one second. At 10 ms a frame, "1:30" is 91
  // seconds or 9100 updates, so a demo of 30000 updates gets target 20900.
  long long back = (static_cast<long long>(DemoJumpSeconds(typed)) + 1) * 1000 / frameTime;
  demoTargetUpdate = static_cast<int>(std::max<long long>(INT32_MIN, demoLength - back));
  return 1;
}

}  // namespace Zuvi

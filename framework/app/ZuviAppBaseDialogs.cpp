// Dialogs kept by id.  A modal dialog holds a modal layer of the widget
// manager from the moment it is added until it is closed.
#include "framework/app/ZuviAppBase.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"

namespace Zuvi {

Dialog* ZuviAppBase::MakeDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                const std::string& footer, int buttonMode) {
  return new Dialog(nullptr, nullptr, id, modal, header, lines, footer, buttonMode);
}

Dialog* ZuviAppBase::ShowDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                const std::string& footer, int buttonMode) {
  // Any dialog already under this id goes first, before the new one is even built.
  CloseDialogById(id);
  Dialog* dialog = MakeDialog(id, modal, header, lines, footer, buttonMode);
  AddDialogWithId(id, dialog);
  return dialog;
}

void ZuviAppBase::AddDialog(Dialog* dialog) { AddDialogWithId(dialog->mId, dialog); }

// The id should equal dialog->mId, because CloseDialog looks a dialog up by that field. The
// manager must hold the widget before its modal layer is pushed.
void ZuviAppBase::AddDialogWithId(int id, Dialog* dialog) {
  CloseDialogById(id);
  // A width of 0 means not yet laid out: on an 800 by 600 screen the dialog gets width 400 at x
  // 200, y 120, and its text decides the height.
  if (dialog->mWidth == 0) {
    int w = width / 2;
    int h = dialog->GetPreferredHeight(w);
    dialog->Resize((width - w) / 2, height / 5, w, h);
  }
  dialogMap[id] = dialog;
  dialogList.push_back(dialog);
  widgetManager->AddWidget(dialog);
  if (dialog->IsModal()) {
    widgetManager->PushModalLayer(dialog);
    ModalOpenedHook();
  }
}

Dialog* ZuviAppBase::FindDialog(int id) {
  auto it = dialogMap.find(id);
  return it == dialogMap.end() ? nullptr : it->second;
}

bool ZuviAppBase::CloseDialog(Dialog* dialog) { return CloseDialogById(dialog->mId); }

bool ZuviAppBase::CloseDialogById(int id) {
  auto it = dialogMap.find(id);
  if (it == dialogMap.end()) return false;
  Dialog* dialog = it->second;
  // A result still at -1 becomes 0 on closing; a result already set is kept.
  if (dialog->mResult == -1) dialog->mResult = 0;
  dialogMap.erase(it);
  dialogList.remove(dialog);
  widgetManager->RemoveWidget(dialog);
  if (dialog->IsModal()) {
    ModalClosedHook();
    widgetManager->PopModalLayer(dialog);
  }
  // The dialog may be closing from inside its own button handler, so it is only queued here and
  // ProcessDeferredDeletions frees it.
  DeleteWidgetLater(dialog);
  return true;
}

// Yes and No reach the application as ordinary button ids: dialog 5 gives 2005 or 3005. Other
// buttons are ignored.
void ZuviAppBase::DialogButtonPressed(int dialogId, int buttonId) {
  if (buttonId == DIALOG_ID_YES) ButtonPressed(dialogId + 2000);
  if (buttonId == DIALOG_ID_NO) ButtonPressed(dialogId + 3000);
}

void ZuviAppBase::DialogButtonClicked(int dialogId, int buttonId) {
  if (buttonId == DIALOG_ID_YES) ButtonClicked(dialogId + 2000);
  if (buttonId == DIALOG_ID_NO) ButtonClicked(dialogId + 3000);
}

}  // namespace Zuvi

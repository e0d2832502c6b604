// Dialogs kept by id.
#include "framework/app/ZuviAppBase.h"

namespace Zuvi {

void ZuviAppBase::DialogButtonPressed(int dialogId, int buttonId) {
  if (buttonId == 1000) ButtonPressed(dialogId + 2000);
  if (buttonId == 1001) ButtonPressed(dialogId + 3000);
}

void ZuviAppBase::DialogButtonClicked(int dialogId, int buttonId) {
  if (buttonId == 1000) ButtonClicked(dialogId + 2000);
  if (buttonId == 1001) ButtonClicked(dialogId + 3000);
}

}  // namespace Zuvi

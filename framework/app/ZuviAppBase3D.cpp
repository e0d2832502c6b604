// The application's side of hardware 3D: what the 3D capability test
// reported, the stored Is3D choice after a fresh test, and the questions at
// exit about keeping hardware acceleration.
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "platform/MessageBox.h"

namespace Zuvi {

using namespace Platform;

bool ZuviAppBase::IsHardware3DSupported() const {
  return display && display->mD3DTester && display->mD3DTester->mFailureReason.empty();
}

bool ZuviAppBase::IsHardware3DRecommended() const {
  return IsHardware3DSupported() && display->mD3DTester->mWarning.empty();
}

void ZuviAppBase::ForgetIs3DAfterFreshTest() {
  // A test result new on this machine overrules the choice stored before.
  if (display && display->mD3DTester && display->mD3DTester->mResultsChanged) DeleteSetting("Is3D");
}

void ZuviAppBase::Confirm3DChoiceAtExit() {
  if (!display) return;
  const std::string caption = companyName + " Hardware Acceleration Confirmation";
  if (hardware3DChanged) {
    int is3D = 0;
    if (!ReadSettingInt("Is3D", is3D) && !IsHardware3DRecommended()) {
      if (display->mIs3D) {
        int answer = ShowMessageBox(
            "Hardware Acceleration was switched on during this session.\r\n"
            "If this resulted in slower performance, it should be switched off.\r\n"
            "Would you like to keep Hardware Acceleration switched on?",
            caption, MB_YESNO | MB_ICONQUESTION);
        display->mIs3D = answer == IDYES;
        WriteSettingInt("Is3D", display->mIs3D ? 1 : 0);
        return;
      }
    } else {
      WriteSettingInt("Is3D", display->mIs3D ? 1 : 0);
    }
  }
  if (D3DInterface::gRenderFailure && !screensaverMode) {
    int answer = ShowMessageBox(
        "Hardware Acceleration may not have been working correctly during this session.\r\n"
        "If you noticed graphics problems, you may want to turn off Hardware Acceleration.\r\n"
        "Would you like to keep Hardware Acceleration switched on?",
        caption, MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES) WriteSettingInt("Is3D", 0);
  }
}

}  // namespace Zuvi

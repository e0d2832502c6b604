// The pause dialog of a sub-level (dialog 9): music and sound volume, full
// screen, "Resume" and "Back to Main Menu".  The level board opens it and
// is paused and muted until one of the two buttons is clicked; both act on
// the application's current board through its PausedBoard side.
#pragma once

#include <memory>
#include <string>

#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/SliderListener.h"
#include "game/dialogs/GameDialog.h"

namespace Zuvi {
class Checkbox;
class DialogButton;
class Slider;
}  // namespace Zuvi

class OptionsDialog : public GameDialog, public Zuvi::SliderListener, public Zuvi::CheckboxListener {
 public:
  enum {
    MUSIC_SLIDER_ID = 0,
    SOUND_SLIDER_ID = 1,
    BACK_BUTTON_ID = 5,
    FULL_SCREEN_BOX_ID = 6,
    OPTIONS_DIALOG_ID = 9,
    NO_WINDOWED_MODE_DIALOG_ID = 8
  };

  // The caption is not shown; the sliders start at the owner's volumes.
  OptionsDialog(const std::string& caption, const std::string& text, GameHost* owner);
  ~OptionsDialog() override;

  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  void Draw(Zuvi::Graphics* g) override;
  void Resize(int x, int y, int width, int height) override;
  void ButtonHoverEnter(int id) override;
  void ButtonClicked(int id) override;
  void SliderValueChanged(int id, double value) override;
  void CheckboxToggled(int id, bool checked) override;

  std::unique_ptr<Zuvi::Slider> musicSlider;
  std::unique_ptr<Zuvi::Slider> soundSlider;
  std::unique_ptr<Zuvi::DialogButton> backButton;
  std::unique_ptr<Zuvi::Checkbox> fullScreenBox;
};

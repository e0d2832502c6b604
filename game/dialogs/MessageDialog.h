// The shop's message box (dialog 1): a picture on the left, a description
// wrapped beside it and a narrow "Ok" button with a shadowed label.
#pragma once

#include <string>

#include "game/dialogs/GameDialog.h"

class MessageDialog : public GameDialog {
 public:
  // The caption is not shown.
  MessageDialog(Zuvi::Image* dialogImage, Zuvi::Image* buttonImage, const std::string& caption,
                const std::string& text, GameHost* owner);
  ~MessageDialog() override;

  void Draw(Zuvi::Graphics* g) override;
  void Resize(int x, int y, int width, int height) override;
  void ButtonClicked(int id) override;

  Zuvi::Image* picture = nullptr;  // set by the opener, or none
  std::string description;         // set by the opener

 private:
  Zuvi::Image* buttonImage_;
};

// What a button reports to whoever listens to it.  Every operation does
// nothing by default; ButtonPressedWithCount passes on to ButtonPressed.
#pragma once

namespace Zuvi {

class ButtonListener {
 public:
  virtual ~ButtonListener() = default;
  virtual void ButtonHoverEnter(int) {}
  virtual void ButtonHoverLeave(int) {}
  virtual void ButtonHoverMove(int, int, int) {}
  virtual void ButtonPressedWithCount(int id, int) { ButtonPressed(id); }
  virtual void ButtonPressed(int) {}
  virtual void ButtonClicked(int) {}
  virtual void ButtonHeldTick(int) {}
};

}  // namespace Zuvi

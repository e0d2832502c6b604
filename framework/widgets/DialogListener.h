// What a dialog reports about its buttons.  Both operations do nothing by
// default.
#pragma once

namespace Zuvi {

class DialogListener {
 public:
  virtual ~DialogListener() = default;
  virtual void DialogButtonPressed(int, int) {}
  virtual void DialogButtonClicked(int, int) {}
};

}  // namespace Zuvi

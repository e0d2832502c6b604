// What a check box reports to its owner.
#pragma once

namespace Zuvi {

class CheckboxListener {
 public:
  virtual ~CheckboxListener() = default;
  virtual void CheckboxToggled(int id, bool checked) = 0;
};

}  // namespace Zuvi

// What a slider reports to its owner: its value, 0.0 to 1.0.
#pragma once

namespace Zuvi {

class SliderListener {
 public:
  virtual ~SliderListener() = default;
  virtual void SliderValueChanged(int id, double value) = 0;
};

}  // namespace Zuvi

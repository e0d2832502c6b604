/*
 * Instantiates the 565 fillers; callers share one constant table built at compile time.
 */
#include "framework/rasterizer/Format565.h"

#include "framework/rasterizer/TriangleFiller.h"

namespace Zuvi {

const FillerTable& FillerTable565() {
  static constexpr FillerTable table = MakeFillerTable<Format565>();
  return table;
}

}  // namespace Zuvi

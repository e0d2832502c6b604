/*
 * Instantiates the 555 fillers and hands out one constant table built at compile time.
 */
#include "framework/rasterizer/Format555.h"

#include "framework/rasterizer/TriangleFiller.h"

namespace Zuvi {

const FillerTable& FillerTable555() {
  static constexpr FillerTable table = MakeFillerTable<Format555>();
  return table;
}

}  // namespace Zuvi

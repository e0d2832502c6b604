/*
 * Instantiates the 888 fillers and returns a reference to one compile-time table.
 */
#include "framework/rasterizer/Format888.h"

#include "framework/rasterizer/TriangleFiller.h"

namespace Zuvi {

const FillerTable& FillerTable888() {
  static constexpr FillerTable table = MakeFillerTable<Format888>();
  return table;
}

}  // namespace Zuvi

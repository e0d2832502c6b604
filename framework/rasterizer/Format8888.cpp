/*
 * Instantiates the 8888 fillers, except that key 8 reuses the function already instantiated for
 * Format888.
 */
#include "framework/rasterizer/Format8888.h"

#include "framework/rasterizer/Format888.h"
#include "framework/rasterizer/TriangleFiller.h"

namespace Zuvi {

const FillerTable& FillerTable8888() {
  static constexpr FillerTable table = MakeFillerTable<Format8888, Format888>();
  return table;
}

}  // namespace Zuvi

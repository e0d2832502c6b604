/*
 * Holds the shared table, constant-initialized so it is ready before dynamic initializers run.
 */
#include "framework/graphics/SaturationTable.h"

namespace Zuvi {

constinit const SaturationTable gSaturation;

}  // namespace Zuvi

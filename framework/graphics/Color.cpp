/*
 * Defines the shared constants for opaque white and opaque black.
 */
#include "framework/graphics/Color.h"

namespace Zuvi {

const Color Color::White(255, 255, 255, 255);
const Color Color::Black(0, 0, 0, 255);

}  // namespace Zuvi

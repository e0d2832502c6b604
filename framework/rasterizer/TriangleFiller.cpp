/*
 * Supplies an empty filler, so unused table entries can be called without a null test.
 */
#include "framework/rasterizer/TriangleFiller.h"

namespace Zuvi {

void FillTriangleNone(const FixedVertex&, const FixedVertex&, const FixedVertex&, void*, int, const TextureDesc&,
                      const FillColor&) {}

}  // namespace Zuvi

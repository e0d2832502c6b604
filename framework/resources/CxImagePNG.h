// PNG decoding from a CxFile over libpng.
#pragma once

#include "framework/resources/CxImage.h"

namespace Zuvi {

class CxImagePNG : public CxImage {
 public:
  CxImagePNG() : CxImage(CXIMAGE_FORMAT_PNG) {}
  bool Decode(CxFile* file);
};

}  // namespace Zuvi

// JPEG decoding from a CxFile over libjpeg.  Exif data is not interpreted.
#pragma once

#include "framework/resources/CxImage.h"

namespace Zuvi {

class CxImageJPG : public CxImage {
 public:
  CxImageJPG() : CxImage(CXIMAGE_FORMAT_JPG) {}
  bool Decode(CxFile* file);
};

}  // namespace Zuvi

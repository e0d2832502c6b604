// Decodes the bytes with the JPEG decoder, then with format detection.
#include <cstddef>
#include <cstdint>

#include "framework/resources/CxImage.h"
#include "framework/resources/CxMemFile.h"

// Huge but valid pictures only cost time and memory; the parsers are what is
// explored here.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Zuvi::SetMaxImagePixels(uint64_t(1) << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (uint32_t format : {uint32_t(1), uint32_t(Zuvi::CXIMAGE_FORMAT_UNKNOWN)}) {
    Zuvi::CxMemFile file(const_cast<uint8_t*>(data), int(size));
    Zuvi::CxImage image;
    if (image.Decode(&file, format)) {
      volatile uint32_t sink = 0;
      for (size_t i = 0; i < size_t(image.GetWidth()) * size_t(image.GetHeight()); ++i) sink = sink ^ image.GetPixels()[i];
    }
  }
  return 0;
}

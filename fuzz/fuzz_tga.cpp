// Decodes the bytes as a TGA file.
#include <cstddef>
#include <cstdint>

#include "framework/resources/CxImage.h"
#include "framework/resources/ImageLib.h"

// Huge but valid pictures only cost time and memory; the parsers are what is
// explored here.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Zuvi::SetMaxImagePixels(uint64_t(1) << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto image = Zuvi::ImageLib::DecodeTga(data, size);
  if (image) {
    volatile uint32_t sink = 0;
    for (size_t i = 0; i < size_t(image->width) * size_t(image->height); ++i) sink = sink ^ image->pixels[i];
  }
  return 0;
}

// A decoded picture with a decode that dispatches on the data's format.
// Pixels are 32-bit 0xAARRGGBB, top row first, ready for the framework's
// images; the bitmap header and information block describe them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/resources/CxFile.h"

namespace Zuvi {

enum CxImageFormat : uint32_t {
  CXIMAGE_FORMAT_UNKNOWN = 0,  // try every decoder
  CXIMAGE_FORMAT_JPG = 1,
  CXIMAGE_FORMAT_PNG = 2,
};

// The layout of the Windows bitmap info header.
struct CxBitmapInfoHeader {
  uint32_t size;
  int32_t width;
  int32_t height;
  uint16_t planes;
  uint16_t bitCount;
  uint32_t compression;
  uint32_t sizeImage;
  int32_t xPelsPerMeter;
  int32_t yPelsPerMeter;
  uint32_t clrUsed;
  uint32_t clrImportant;
};

struct CxImageInfo {
  uint32_t format;
  int32_t jpegQuality;
  int32_t xDpi;
  int32_t yDpi;
  char lastError[256];
};

// Pictures beyond this many pixels are refused, whatever a header claims.
constexpr uint64_t kMaxImagePixels = uint64_t(1) << 26;
// The limit in force (kMaxImagePixels unless lowered, as the fuzz harnesses
// do so that they spend their time in the parsers, not on huge valid images).
uint64_t MaxImagePixels();
void SetMaxImagePixels(uint64_t pixels);

class CxImage {
 public:
  explicit CxImage(uint32_t format = CXIMAGE_FORMAT_UNKNOWN);
  virtual ~CxImage();
  CxImage(const CxImage&) = delete;
  CxImage& operator=(const CxImage&) = delete;

  // Decodes the file's data as the given format; false with GetLastError set
  // on failure, when the picture held before stays as it was.
  bool Decode(CxFile* file, uint32_t format);

  bool FreeBuffers();
  void CopyInfoBlock(const CxImage& other);
  bool TakeOver(CxImage& other);

  void SetXDpi(long dpi);
  void SetYDpi(long dpi);

  const char* GetLastError() const { return mInfo.lastError; }
  int GetWidth() const { return mHeader.width; }
  int GetHeight() const { return mHeader.height; }
  uint32_t* GetPixels() const { return mPixels; }
  // Hands the malloc'ed pixels to the caller, who frees them; the image is
  // then empty.
  uint32_t* DetachPixels();
  size_t GetPixelSize() const { return mPixelSize; }
  const CxImageInfo& GetInfo() const { return mInfo; }
  const CxBitmapInfoHeader& GetHeader() const { return mHeader; }

 protected:
  void ResetInfo(uint32_t format);
  void SetError(const char* text);
  // Takes ownership of a malloc'ed width x height pixel buffer.
  void SetPicture(uint32_t* pixels, int width, int height);

  uint32_t* mPixels = nullptr;
  size_t mPixelSize = 0;
  CxBitmapInfoHeader mHeader;
  CxImageInfo mInfo;
  uint8_t* mSelection = nullptr;  // side buffers and frames: never filled here
  uint8_t* mAlpha = nullptr;
  std::vector<CxImage*> mFrames;
};

}  // namespace Zuvi

/*
 * Holds a decoded picture in malloc'ed buffers and fills it through a format-specific decoder.
 * Decode builds a temporary CxImageJPG or CxImagePNG, hands it this image's information block, and
 * on success takes over its buffers. On failure only the error text crosses back, so the old
 * pixels survive. The pixel limit is shared by the whole process and is read by the decoders at
 * each decode.
 */
#include "framework/resources/CxImage.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "framework/resources/CxImageJPG.h"
#include "framework/resources/CxImagePNG.h"

namespace Zuvi {

namespace {
std::atomic<uint64_t> gMaxImagePixels{kMaxImagePixels};
}

// Relaxed order is enough because the limit stands alone and publishes no other data.
uint64_t MaxImagePixels() { return gMaxImagePixels.load(std::memory_order_relaxed); }

void SetMaxImagePixels(uint64_t pixels) { gMaxImagePixels.store(pixels, std::memory_order_relaxed); }

CxImage::CxImage(uint32_t format) { ResetInfo(format); }

CxImage::~CxImage() { FreeBuffers(); }

void CxImage::ResetInfo(uint32_t format) {
  std::memset(&mHeader, 0, sizeof mHeader);
  std::memset(&mInfo, 0, sizeof mInfo);
  mInfo.format = format;
  mInfo.jpegQuality = 90;
  SetXDpi(96);
  SetYDpi(96);
  mPixelSize = 0;
}

void CxImage::SetXDpi(long dpi) {
  if (dpi <= 0) dpi = 96;
  mInfo.xDpi = static_cast<int32_t>(dpi);
  // Dots per inch become rounded pixels per metre: 96 x 39.37 = 3779.53, stored as 3780.
  mHeader.xPelsPerMeter = static_cast<int32_t>(std::floor(double(dpi) * 39.37007874015748 + 0.5));
}

void CxImage::SetYDpi(long dpi) {
  if (dpi <= 0) dpi = 96;
  mInfo.yDpi = static_cast<int32_t>(dpi);
  mHeader.yPelsPerMeter = static_cast<int32_t>(std::floor(double(dpi) * 39.37007874015748 + 0.5));
}

// Each pointer is cleared once freed, so a second call, such as the destructor's after TakeOver,
// frees nothing twice. Frames are owned and deleted with the image.
bool CxImage::FreeBuffers() {
  std::free(mPixels);
  mPixels = nullptr;
  std::free(mSelection);
  mSelection = nullptr;
  std::free(mAlpha);
  mAlpha = nullptr;
  for (CxImage* frame : mFrames) delete frame;
  mFrames.clear();
  return true;
}

void CxImage::CopyInfoBlock(const CxImage& other) {
  // Copies only while this image has no pixels. A new decoder has none, so it carries the caller's
  // settings, and TakeOver later brings those same settings back.
  if (!mPixels) mInfo = other.mInfo;
}

bool CxImage::TakeOver(CxImage& other) {
  // The old buffers go first, since their pointers are about to be overwritten. other must
  // therefore be a different image.
  FreeBuffers();
  mHeader = other.mHeader;
  mInfo = other.mInfo;
  mPixels = other.mPixels;
  mPixelSize = other.mPixelSize;
  mSelection = other.mSelection;
  mAlpha = other.mAlpha;
  // Without clearing these, both destructors would free the same buffers.
  other.mPixels = nullptr;
  other.mSelection = nullptr;
  other.mAlpha = nullptr;
  other.mPixelSize = 0;
  std::memset(&other.mHeader, 0, sizeof other.mHeader);
  return true;
}

void CxImage::SetError(const char* text) {
  std::strncpy(mInfo.lastError, text, sizeof mInfo.lastError - 1);
  // strncpy writes no terminator when the text fills the space, so the last byte is set by hand.
  mInfo.lastError[sizeof mInfo.lastError - 1] = '\0';
}

uint32_t* CxImage::DetachPixels() {
  uint32_t* pixels = mPixels;
  mPixels = nullptr;
  mPixelSize = 0;
  return pixels;
}

void CxImage::SetPicture(uint32_t* pixels, int width, int height) {
  std::free(mPixels);
  mPixels = pixels;
  // Four bytes per pixel: 640 x 480 gives 1228800. At the default limit of 2^26 pixels the size is
  // 2^28, which fits the 32-bit sizeImage.
  mPixelSize = size_t(width) * size_t(height) * 4;
  mHeader.size = sizeof mHeader;
  mHeader.width = width;
  mHeader.height = height;
  mHeader.planes = 1;
  mHeader.bitCount = 32;
  mHeader.sizeImage = static_cast<uint32_t>(mPixelSize);
}

bool CxImage::Decode(CxFile* file, uint32_t format) {
  if (format == CXIMAGE_FORMAT_JPG) {
    CxImageJPG decoder;
    decoder.CopyInfoBlock(*this);
    if (decoder.Decode(file)) return TakeOver(decoder);
    SetError(decoder.GetLastError());
    return false;
  }
  if (format == CXIMAGE_FORMAT_PNG) {
    CxImagePNG decoder;
    decoder.CopyInfoBlock(*this);
    if (decoder.Decode(file)) return TakeOver(decoder);
    SetError(decoder.GetLastError());
    return false;
  }
  if (format == CXIMAGE_FORMAT_UNKNOWN && file) {
    // Each attempt consumes data, so the file is put back to its starting position before the next
    // decoder and again after the last one fails.
    long start = file->Tell();
    if (Decode(file, CXIMAGE_FORMAT_JPG)) return true;
    file->Seek(start, 0);
    if (Decode(file, CXIMAGE_FORMAT_PNG)) return true;
    file->Seek(start, 0);
  }
  // Also reached by a null file with the unknown format. When both decoders have failed, this text
  // replaces theirs.
  SetError("Decode: Unknown or wrong format");
  return false;
}

}  // namespace Zuvi

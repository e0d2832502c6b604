#include "framework/resources/CxImagePNG.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace Zuvi {

namespace {

// Everything the decode allocates lives here, outside the frame that libpng
// long-jumps back into, so an error frees it all.
struct PngReadState {
  CxFile* file = nullptr;
  char error[256] = "";
  png_structp png = nullptr;
  png_infop info = nullptr;
  uint32_t* pixels = nullptr;
  png_bytep* rows = nullptr;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
};

void PngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
  std::strncpy(state->error, message ? message : "PNG error", sizeof state->error - 1);
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
  if (state->file->Read(data, 1, length) != length) png_error(png, "Read Error");
}

bool ReadPng(PngReadState& s) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_read_fn(s.png, &s, PngRead);
  png_read_info(s.png, s.info);
  // Every form becomes 8-bit B, G, R, A: palettes and low bit depths expand,
  // a transparency chunk becomes alpha, 16-bit channels keep their high byte,
  // grey becomes RGB, and an opaque picture gets alpha 0xFF.
  png_set_expand(s.png);
  png_set_strip_16(s.png);
  png_set_gray_to_rgb(s.png);
  png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(s.png);
  png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  s.width = png_get_image_width(s.png, s.info);
  s.height = png_get_image_height(s.png, s.info);
  if (s.width == 0 || s.height == 0 || uint64_t(s.width) * s.height > MaxImagePixels())
    png_error(s.png, "Image too large");
  if (png_get_rowbytes(s.png, s.info) != size_t(s.width) * 4) png_error(s.png, "Unsupported pixel format");
  s.pixels = static_cast<uint32_t*>(std::malloc(size_t(s.width) * s.height * 4));
  s.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * s.height));
  if (!s.pixels || !s.rows) png_error(s.png, "Out of memory");
  for (png_uint_32 y = 0; y < s.height; ++y) s.rows[y] = reinterpret_cast<png_bytep>(s.pixels + size_t(y) * s.width);
  png_read_image(s.png, s.rows);
  png_read_end(s.png, nullptr);
  return true;
}

}  // namespace

bool CxImagePNG::Decode(CxFile* file) {
  if (!file) {
    SetError("Read Error");
    return false;
  }
  PngReadState s;
  s.file = file;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, PngError, PngWarning);
  if (!s.png) {
    SetError("Failed to create PNG structure");
    return false;
  }
  s.info = png_create_info_struct(s.png);
  if (!s.info) {
    png_destroy_read_struct(&s.png, nullptr, nullptr);
    SetError("Failed to initialize PNG info structure");
    return false;
  }
  bool ok = ReadPng(s);
  png_destroy_read_struct(&s.png, &s.info, nullptr);
  std::free(s.rows);
  if (!ok) {
    std::free(s.pixels);
    SetError(s.error);
    return false;
  }
  SetPicture(s.pixels, int(s.width), int(s.height));
  return true;
}

}  // namespace Zuvi

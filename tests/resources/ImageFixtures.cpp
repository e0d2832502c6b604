/*
 * Builds small PNG, JPEG and GIF files in memory for decoder tests. PNG and JPEG go through libpng
 * and libjpeg, while the GIF is put together byte by byte with a simple LZW stream that never uses
 * dictionary entries. The functions share no state and return the finished file as a vector. Input
 * is not checked against the stated size, so callers must pass enough rows, samples and valid
 * indices.
 */
#include "ImageFixtures.h"

#include <png.h>
#include <stdio.h>

#include <jpeglib.h>

#include <algorithm>
#include <stdexcept>

namespace fixtures {

std::vector<uint8_t> MakePng(int width, int height, int bitDepth, int colorType, bool interlaced,
                             const std::vector<std::vector<uint8_t>>& rows, const std::vector<uint8_t>& palette,
                             const std::vector<uint8_t>& trns) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here with a nonzero value, so this must be set up before
  // the calls below. The exception then makes the test fail.
  if (setjmp(png_jmpbuf(png))) throw std::runtime_error("png fixture");
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, width, height, bitDepth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette is a flat run of red, green, blue bytes, the same layout as png_color, hence a
  // third as many entries as bytes.
  if (!palette.empty())
    png_set_PLTE(png, info, reinterpret_cast<const png_color*>(palette.data()), int(palette.size() / 3));
  if (!trns.empty()) png_set_tRNS(png, info, trns.data(), int(trns.size()), nullptr);
  std::vector<png_bytep> pointers;
  // Only pointers are collected, so the caller's rows must live until the write is done. Rows are
  // written as they are: samples below 8 bits must already be packed and 16-bit ones big-endian.
  for (const auto& r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> MakeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                              bool progressive) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // The library allocates the buffer and may replace it while it grows. Pointer and size are valid
  // only after jpeg_finish_compress, and freeing the buffer is left to this function.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // Defaults depend on in_color_space, so that is set first. Quality and progression come
  // afterwards because this call would reset them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + size_t(cinfo.next_scanline) * width * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> out(buffer, buffer + size);
  free(buffer);
  return out;
}

std::vector<uint8_t> MakeGif(int width, int height, const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& indices,
                             bool interlaced, int transparent, bool localTable) {
  int entries = int(rgb.size() / 3);
  // Becomes the smallest width whose table holds every colour: 5 colours need 3 bits, so the table
  // is padded to 8 entries or 24 bytes. GIF can state only powers of two as table sizes, stored as
  // bits - 1.
  int bits = 1;
  while ((1 << bits) < entries) ++bits;
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a', uint8_t(width), uint8_t(width >> 8), uint8_t(height),
                              uint8_t(height >> 8)};
  std::vector<uint8_t> table(rgb);
  table.resize(size_t(3) << bits, 0);
  out.push_back(localTable ? 0 : uint8_t(0x80 | (bits - 1)));
  out.push_back(0);
  out.push_back(0);
  if (!localTable) out.insert(out.end(), table.begin(), table.end());
  // A comment and a looping block before the picture are skipped.
  for (int b : std::initializer_list<int>{0x21, 0xFE, 3, 'h', 'e', 'y', 0}) out.push_back(uint8_t(b));
  for (int b : std::initializer_list<int>{0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0})
    out.push_back(uint8_t(b));
  // A negative index leaves out the graphic control block, so no colour is transparent.
  if (transparent >= 0)
    for (int b : {0x21, 0xF9, 4, 1, 0, 0, transparent, 0}) out.push_back(uint8_t(b));
  out.push_back(0x2C);
  for (int v : {0, 0, width, height}) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  }
  // Only the flag is set here. The indices are written in the order given, so for an interlaced
  // picture the caller must already pass the rows in interlaced order.
  uint8_t packed = interlaced ? 0x40 : 0;
  if (localTable) packed |= uint8_t(0x80 | (bits - 1));
  out.push_back(packed);
  if (localTable) out.insert(out.end(), table.begin(), table.end());

  // GIF needs a minimum code size of 2 even for two colours. Then clear is 4, the end code 5, and
  // codes are 3 bits wide.
  int m = bits < 2 ? 2 : bits;
  int clear = 1 << m, width0 = m + 1;
  std::vector<uint8_t> data;
  uint32_t acc = 0;
  int accBits = 0;
  // Packs codes from the lowest bit up. With 3-bit codes, 4, 1, 2 make 4 + 8 + 128 = 140; that
  // byte is stored and one bit is carried over.
  auto emit = [&](int code) {
    acc |= uint32_t(code) << accBits;
    accBits += width0;
    while (accBits >= 8) {
      data.push_back(uint8_t(acc));
      acc >>= 8;
      accBits -= 8;
    }
  };
  // After a clear the decoder adds one entry per code from the second on; a
  // clear every (clear - 2) codes keeps the width at m + 1.
  int sinceClear = 0;
  emit(clear);
  for (uint8_t index : indices) {
    if (sinceClear == clear - 2) {
      emit(clear);
      sinceClear = 0;
    }
    emit(index);
    ++sinceClear;
  }
  emit(clear + 1);
  // Flushes the leftover bits, with zeros above them, or the end code could be lost.
  if (accBits > 0) data.push_back(uint8_t(acc));
  out.push_back(uint8_t(m));
  // Data goes out in blocks with a length byte in front, so at most 255 each: 300 bytes become 255
  // and 45. The zero pushed after the loop ends the chain.
  for (size_t i = 0; i < data.size(); i += 255) {
    size_t n = std::min<size_t>(255, data.size() - i);
    out.push_back(uint8_t(n));
    out.insert(out.end(), data.begin() + i, data.begin() + i + n);
  }
  out.push_back(0);
  out.push_back(';');
  return out;
}

}  // namespace fixtures

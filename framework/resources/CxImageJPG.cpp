/*
 * Decodes a JPEG into opaque 32-bit pixels by driving libjpeg with a custom data source and error
 * handler. Decode sets up the callbacks and owns the clean-up, while ReadJpeg makes the libjpeg
 * calls that can fail. A fatal error long-jumps back into ReadJpeg, which returns false.
 * Everything allocated is therefore kept in a JpegReadState that outlives the jump, and Decode
 * releases it on both paths.
 */
#include "framework/resources/CxImageJPG.h"

// libjpeg's header needs the standard types declared first.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csetjmp>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

namespace Zuvi {

namespace {

constexpr size_t kSourceBufferSize = 4096;

struct JpegErrorManager {
  // Must stay the first member: libjpeg keeps a pointer to pub, and the handler casts it back to
  // the whole struct.
  jpeg_error_mgr pub;
  jmp_buf jump;
  char error[JMSG_LENGTH_MAX + 1];
};

// libjpeg requires that error_exit does not return. The message is formatted before the jump,
// while cinfo is still intact, and Decode later passes it to SetError.
void JpegDecodeErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->error);
  longjmp(err->jump, 1);
}

// Warnings (a cut-off file among them) do not stop the decode.
void JpegQuietMessage(j_common_ptr) {}

struct CxFileSource {
  // First member for the same reason as in JpegErrorManager: the callbacks cast cinfo->src back to
  // CxFileSource.
  jpeg_source_mgr pub;
  CxFile* file;
  JOCTET* buffer;
  bool startOfFile;
};

void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<CxFileSource*>(cinfo->src)->startOfFile = true; }

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<CxFileSource*>(cinfo->src);
  size_t n = src->file->Read(src->buffer, 1, kSourceBufferSize);
  if (n == 0) {
    // No data at all is a fatal error, while running out later is only a warning. startOfFile
    // tells the two apart and is cleared after the first refill.
    if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // A fake end-of-image marker finishes a cut-off file.
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    n = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = n;
  src->startOfFile = false;
  // TRUE means data is available. This source never suspends, so the rest of the decode need not
  // handle a pause.
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<CxFileSource*>(cinfo->src);
  if (count <= 0) return;
  // Refills until the skip ends inside the buffer. Skipping 5000 with 1000 bytes left drops those,
  // refills, and moves on by 4000; if the refill brought 4096 bytes, 96 remain. Past the end of
  // the file each refill supplies the two marker bytes, so the loop still finishes.
  while (count > long(src->pub.bytes_in_buffer)) {
    count -= long(src->pub.bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  src->pub.next_input_byte += count;
  src->pub.bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr) {}

struct JpegReadState {
  jpeg_decompress_struct cinfo;
  JpegErrorManager err;
  CxFileSource source;
  JOCTET buffer[kSourceBufferSize];
  // Kept here rather than as locals of ReadJpeg, because locals changed after setjmp have
  // indeterminate values once longjmp returns.
  uint32_t* pixels = nullptr;
  JSAMPLE* row = nullptr;
};

bool ReadJpeg(JpegReadState& s) {
  // Must come before any libjpeg call, since the error handler jumps here. The jump runs no
  // destructors, so this function should hold no object that needs one.
  if (setjmp(s.err.jump)) return false;
  jpeg_create_decompress(&s.cinfo);
  s.cinfo.src = &s.source.pub;
  jpeg_read_header(&s.cinfo, TRUE);
  // Checked before the decompressor starts: for a progressive file it sets
  // aside the whole picture's coefficients, however large the header says
  // it is.  Nothing scales the output, so these are the output sizes too.
  JDIMENSION width = s.cinfo.image_width, height = s.cinfo.image_height;
  // Widening to 64 bits keeps the product of two large header dimensions from wrapping below the
  // limit.
  if (width == 0 || height == 0 || uint64_t(width) * height > MaxImagePixels())
    ERREXIT1(&s.cinfo, JERR_IMAGE_TOO_BIG, width > height ? width : height);
  jpeg_start_decompress(&s.cinfo);
  int components = s.cinfo.output_components;
  // Only grey and three-channel output is converted below; four-channel output such as CMYK is
  // refused.
  if (components != 1 && components != 3) ERREXIT(&s.cinfo, JERR_CONVERSION_NOTIMPL);
  s.pixels = static_cast<uint32_t*>(std::malloc(size_t(width) * height * 4));
  s.row = static_cast<JSAMPLE*>(std::malloc(size_t(width) * components));
  // Either buffer may have been allocated; Decode frees both.
  if (!s.pixels || !s.row) ERREXIT1(&s.cinfo, JERR_OUT_OF_MEMORY, 0);
  while (s.cinfo.output_scanline < height) {
    JSAMPROW rows[1] = {s.row};
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    uint32_t* out = s.pixels + size_t(s.cinfo.output_scanline) * width;
    if (jpeg_read_scanlines(&s.cinfo, rows, 1) != 1) ERREXIT(&s.cinfo, JERR_INPUT_EOF);
    const JSAMPLE* p = s.row;
    if (components == 3) {
      // Red, green and blue samples 0x12, 0x34, 0x56 become 0xFF123456; JPEG has no alpha, so it
      // is set to opaque.
      for (JDIMENSION x = 0; x < width; ++x, p += 3) out[x] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    } else {
      // The multiplication copies the grey sample into all three channels: 0x80 becomes
      // 0xFF808080.
      for (JDIMENSION x = 0; x < width; ++x) out[x] = 0xFF000000u | uint32_t(p[x]) * 0x010101u;
    }
  }
  jpeg_finish_decompress(&s.cinfo);
  return true;
}

}  // namespace

bool CxImageJPG::Decode(CxFile* file) {
  if (!file) {
    SetError("Read Error");
    return false;
  }
  auto s = std::make_unique<JpegReadState>();
  // Zeroed so that jpeg_destroy_decompress finds no memory manager to release if
  // jpeg_create_decompress fails early.
  std::memset(&s->cinfo, 0, sizeof s->cinfo);
  // The error manager must be in place before jpeg_create_decompress, which may already report
  // errors. jpeg_std_error fills in the defaults, so the two overrides have to follow it.
  s->cinfo.err = jpeg_std_error(&s->err.pub);
  s->err.pub.error_exit = JpegDecodeErrorExit;
  s->err.pub.output_message = JpegQuietMessage;
  s->err.error[0] = '\0';
  s->source.pub.init_source = InitSource;
  s->source.pub.fill_input_buffer = FillInputBuffer;
  s->source.pub.skip_input_data = SkipInputData;
  s->source.pub.resync_to_restart = jpeg_resync_to_restart;
  s->source.pub.term_source = TermSource;
  // An empty buffer makes libjpeg call FillInputBuffer for its first byte.
  s->source.pub.bytes_in_buffer = 0;
  s->source.pub.next_input_byte = nullptr;
  s->source.file = file;
  s->source.buffer = s->buffer;
  bool ok = ReadJpeg(*s);
  int width = int(s->cinfo.output_width), height = int(s->cinfo.output_height);
  // Runs after success and failure alike. The pixels and row came from malloc, not from libjpeg's
  // pools, so they are handled separately.
  jpeg_destroy_decompress(&s->cinfo);
  std::free(s->row);
  if (!ok) {
    std::free(s->pixels);
    SetError(s->err.error);
    return false;
  }
  // Ownership of the pixels passes to the image here, so they are not freed on this path.
  SetPicture(s->pixels, width, height);
  return true;
}

}  // namespace Zuvi

/*
 * Turns picture files into 32-bit pixel arrays and back. A load starts in LoadImageFile, which
 * chooses readers by extension, runs them until one succeeds and may then fold a second picture in
 * as alpha. TGA and GIF bytes are decoded here, while PNG and JPEG go through LoadCompressed,
 * whose source depends on the shared gCurrentPack, so LoadImageFromPack stores the pack before it
 * starts the load. Both writers encode to memory first and touch the target file only after that
 * succeeds; library errors come back by longjmp to a setjmp in the row-writing helpers.
 */
#include "framework/resources/ImageLib.h"

#include <png.h>
#include <strings.h>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "framework/resources/CxImage.h"
#include "framework/resources/CxMemFile.h"
#include "framework/resources/DataPack.h"
#include "platform/FileSystem.h"

namespace Zuvi {
namespace ImageLib {

namespace {

// Set by LoadImageFromPack, shared by every thread that loads images.
std::atomic<DataPack*> gCurrentPack{nullptr};

// Takes ownership of pixels. The array must come from malloc or calloc, because the Image
// destructor releases it with std::free.
std::unique_ptr<Image> MakeImage(int width, int height, uint32_t* pixels) {
  auto image = std::make_unique<Image>();
  image->width = width;
  image->height = height;
  image->pixels = pixels;
  return image;
}

std::unique_ptr<Image> DecodeWithCx(uint8_t* data, int size, uint32_t format) {
  CxMemFile file(data, size);
  CxImage decoded(format);
  if (!decoded.Decode(&file, format)) return nullptr;
  // The size is read before DetachPixels, so it does not depend on what the decoder keeps once its
  // pixels are gone.
  int width = decoded.GetWidth(), height = decoded.GetHeight();
  return MakeImage(width, height, decoded.DetachPixels());
}

std::unique_ptr<Image> LoadCompressed(const std::string& path, uint32_t format) {
  if (DataPack* pack = gCurrentPack.load()) {
    // ReadEntry reports a missing entry by leaving data alone, so the test below compares the
    // pointer with this local array and not the text in it. An entry that was found is a buffer
    // this function must free, which it does once decoding is over.
    char missing[] = "error";
    char* data = missing;
    int size = 0;
    pack->ReadEntry(data, size, path);
    if (data == missing) return nullptr;
    auto image = DecodeWithCx(reinterpret_cast<uint8_t*>(data), size, format);
    std::free(data);
    return image;
  }
  std::vector<uint8_t> bytes;
  // The decoder takes its size as an int, so a file above 2,147,483,647 bytes is refused before
  // the cast.
  if (!Platform::ReadWholeFile(path, bytes) || bytes.size() > 0x7FFFFFFF) return nullptr;
  return DecodeWithCx(bytes.data(), int(bytes.size()), format);
}

// Builds the value byte by byte, so it needs no alignment and works on any byte order: 0x40, 0x01
// gives 0x0140, which is 320.
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Reads the GIF's LZW code stream, least significant bit first, across its
// data sub-blocks.
class GifCodeReader {
 public:
  explicit GifCodeReader(CxFile* file) : mFile(file) {}
  // The next code of the given width, or -1 when the data has ended.
  int Next(int width) {
    // Tops up eight bits at a time. For a 9-bit code two bytes give 16 bits: the low 9 are
    // returned and 7 wait for the next call. Widths stay at 12 or less, so at most 11 + 8 = 19
    // bits are held and the 32-bit buffer cannot overflow.
    while (mBitCount < width) {
      if (mPos >= mCount) {
        if (mEnded) return -1;
        mCount = ReadGifSubBlock(mFile, mBlock);
        mPos = 0;
        // An empty block ends the stream for good. mEnded stops later calls from reading on into
        // whatever follows, and bits too few for a whole code are dropped.
        if (mCount == 0) {
          mEnded = true;
          return -1;
        }
      }
      mBits |= uint32_t(mBlock[mPos++]) << mBitCount;
      mBitCount += 8;
    }
    int code = int(mBits & ((1u << width) - 1));
    mBits >>= width;
    mBitCount -= width;
    return code;
  }

 private:
  CxFile* mFile;
  uint8_t mBlock[256];
  int mCount = 0;
  int mPos = 0;
  bool mEnded = false;
  uint32_t mBits = 0;
  int mBitCount = 0;
};

// Hands the decoded indices to the rows in their (possibly interlaced) order.
class GifRowWriter {
 public:
  GifRowWriter(Image& image, bool interlaced, const uint32_t* colours)
      : mImage(image), mInterlaced(interlaced), mColours(colours) {}
  // False once every row is complete.
  bool Put(uint8_t index) {
    if (mDone) return false;
    // An 8-bit index cannot leave the 256-entry table, so no range check is needed here.
    mImage.pixels[size_t(mRow) * mImage.width + mX] = mColours[index];
    if (++mX == mImage.width) {
      mX = 0;
      NextRow();
    }
    return !mDone;
  }

 private:
  void NextRow() {
    // Interlaced rows come in four passes. With height 10 the order is 0, 8, then 4, then 2, 6,
    // then 1, 3, 5, 7, 9.
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    if (!mInterlaced) {
      if (++mRow >= mImage.height) mDone = true;
      return;
    }
    mRow += kStep[mPass];
    // A loop and not a single test, because short pictures skip whole passes: with height 1 the
    // starts 4, 2 and 1 are all out of range and the picture is done after row 0.
    while (mRow >= mImage.height) {
      if (++mPass >= 4) {
        mDone = true;
        return;
      }
      mRow = kStart[mPass];
    }
  }

  Image& mImage;
  bool mInterlaced;
  const uint32_t* mColours;
  int mRow = 0;
  int mX = 0;
  int mPass = 0;
  bool mDone = false;
};

// Fills the first entries slots with opaque colours and leaves the rest as the caller set them.
// The count must not exceed 256, the room in rgb; callers compute it as 2 << n with n from 0 to 7,
// which gives 2 to 256.
bool ReadColourTable(CxFile* file, int entries, uint32_t* table) {
  uint8_t rgb[3 * 256];
  if (file->Read(rgb, 3, size_t(entries)) != size_t(entries)) return false;
  for (int i = 0; i < entries; ++i)
    table[i] = 0xFF000000u | uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
  return true;
}

// Rebuilds each string from a table of (prefix code, last byte) pairs and passes its bytes to
// rows. It returns nothing: bad or short data just stops it, and the rows written so far remain.
void DecodeGifLzw(CxFile* file, GifRowWriter& rows) {
  long m = file->GetC();
  // The limit of 11 keeps the first code width at 12 bits or less and the first free entry, at
  // most 2050, inside the 4096-entry tables.
  if (m < 1 || m > 11) return;
  const int clear = 1 << m, end = clear + 1;
  std::vector<uint16_t> prefix(4096);
  std::vector<uint8_t> suffix(4096);
  std::vector<uint8_t> stack(4097);
  for (int i = 0; i < clear; ++i) suffix[i] = uint8_t(i);
  // For m = 8 the clear code is 256, the end code 257, the first free entry 258 and the first
  // width 9 bits.
  int next = clear + 2, width = int(m) + 1, previous = -1;
  uint8_t first = 0;
  GifCodeReader codes(file);
  for (;;) {
    int code = codes.Next(width);
    if (code < 0 || code == end) return;
    if (code == clear) {
      width = int(m) + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    // A code may be at most one ahead of the table. The second test keeps the writes to
    // prefix[next] and suffix[next] in bounds.
    if (code > next || next > 4095) return;
    if (previous < 0) {
      // The first code after a clear must be a literal, since no strings exist yet. It adds no
      // entry because there is no previous string to extend.
      if (code >= clear) return;
      first = suffix[code];
      if (!rows.Put(first)) return;
      previous = code;
      continue;
    }
    int in = code, sp = 0;
    // The code names the entry about to be made, which is the previous string plus that string's
    // own first byte. With m = 8, the codes 65, 258 give 65 and then 65, 65. The extra byte is
    // pushed first because the stack is emptied in reverse.
    if (code == next) {
      stack[sp++] = first;
      code = previous;
    }
    // Follows the prefixes from the last byte back to a literal. Stopping at 4096 leaves the final
    // slot of the 4097-byte stack for the literal pushed below.
    while (code >= clear && sp < 4096) {
      stack[sp++] = suffix[code];
      code = prefix[code];
    }
    if (code >= clear) return;
    first = suffix[code];
    stack[sp++] = first;
    prefix[next] = uint16_t(previous);
    suffix[next] = first;
    ++next;
    // Codes widen as soon as the next entry would not fit: after entry 511 is stored, next is 512
    // and the width goes from 9 to 10. It never passes 12.
    if (next == (1 << width) && next < 4096) ++width;
    while (sp > 0)
      if (!rows.Put(stack[--sp])) return;
    previous = in;
  }
}

}  // namespace

Image::~Image() { std::free(pixels); }

int ReadGifSubBlock(CxFile* file, uint8_t* buffer) {
  long count = file->GetC();
  if (count <= 0) return 0;
  size_t got = file->Read(buffer, 1, size_t(count));
  // A block cut short by the end of the file is padded with zeros, but only the bytes really read
  // are returned, so callers do not take the padding for data.
  if (got < size_t(count)) std::memset(buffer + got, 0, size_t(count) - got);
  return int(got);
}

std::unique_ptr<Image> DecodeTga(const uint8_t* data, size_t size) {
  // This check also keeps size - 18 below from wrapping around.
  if (size < 18) return nullptr;
  int width = Le16(data + 12), height = Le16(data + 14);
  // Only 32-bit pictures with a top-left origin and 8 alpha bits.
  if (data[16] != 32 || data[17] != 0x28 || width == 0 || height == 0) return nullptr;
  size_t bytes = size_t(width) * height * 4;
  if (size - 18 < bytes) return nullptr;
  auto* pixels = static_cast<uint32_t*>(std::malloc(bytes));
  if (!pixels) return nullptr;
  // B, G, R, A bytes are 0xAARRGGBB read little-endian.
  const uint8_t* p = data + 18;
  for (size_t i = 0; i < size_t(width) * height; ++i, p += 4)
    pixels[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  return MakeImage(width, height, pixels);
}

std::unique_ptr<Image> DecodeGif(CxFile* file) {
  uint8_t header[13];
  if (file->Read(header, 1, 13) != 13) return nullptr;
  // Only five characters are compared, so the version's final letter is not checked.
  if (std::memcmp(header, "GIF87", 5) != 0 && std::memcmp(header, "GIF89", 5) != 0) return nullptr;
  uint32_t global[256] = {}, local[256] = {};
  // Indices beyond a short colour table show as opaque black.
  for (uint32_t& c : global) c = 0xFF000000u;
  if ((header[10] & 0x80) && !ReadColourTable(file, 2 << (header[10] & 7), global)) return nullptr;

  int transparent = -1;
  for (;;) {
    long c = file->GetC();
    // Reaching the trailer or the end of the file before an image descriptor means there is no
    // picture. Bytes that start no known block are skipped.
    if (c < 0 || c == ';') return nullptr;
    if (c == 0x2C) break;
    if (c != 0x21) continue;
    long label = file->GetC();
    if (label < 0) return nullptr;
    uint8_t block[256];
    int count;
    bool firstBlock = true;
    while ((count = ReadGifSubBlock(file, block)) > 0) {
      // In a graphic control extension bit 0 of the first byte says whether a transparent index is
      // given, and the fourth byte holds it. Only the first sub-block has these fields; the others
      // are read just to get past them.
      if (label == 0xF9 && firstBlock && count >= 4 && (block[0] & 1)) transparent = block[3];
      firstBlock = false;
    }
  }

  uint8_t descriptor[9];
  if (file->Read(descriptor, 1, 9) != 9) return nullptr;
  int width = Le16(descriptor + 4), height = Le16(descriptor + 6);
  uint8_t packed = descriptor[8];
  // The product is taken in 64 bits and checked before anything is allocated. The picture has the
  // frame's own size; its position on the GIF's screen is not used.
  if (width == 0 || height == 0 || uint64_t(width) * height > MaxImagePixels()) return nullptr;
  const uint32_t* colours = global;
  if (packed & 0x80) {
    for (uint32_t& c : local) c = 0xFF000000u;
    if (!ReadColourTable(file, 2 << (packed & 7), local)) return nullptr;
    colours = local;
  }
  uint32_t table[256];
  std::memcpy(table, colours, sizeof table);
  // The transparent index becomes 0, so those pixels lose their colour as well as their alpha.
  if (transparent >= 0) table[transparent] = 0;

  // Rows the data never reaches stay transparent black.
  auto* pixels = static_cast<uint32_t*>(std::calloc(size_t(width) * height, 4));
  if (!pixels) return nullptr;
  auto image = MakeImage(width, height, pixels);
  GifRowWriter rows(*image, (packed & 0x40) != 0, table);
  DecodeGifLzw(file, rows);
  return image;
}

std::unique_ptr<Image> LoadTga(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!Platform::ReadWholeFile(path, bytes)) return nullptr;
  return DecodeTga(bytes.data(), bytes.size());
}

std::unique_ptr<Image> LoadGif(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!Platform::ReadWholeFile(path, bytes) || bytes.empty() || bytes.size() > 0x7FFFFFFF) return nullptr;
  CxMemFile file(bytes.data(), int(bytes.size()));
  return DecodeGif(&file);
}

std::unique_ptr<Image> LoadPng(const std::string& path) { return LoadCompressed(path, CXIMAGE_FORMAT_PNG); }

std::unique_ptr<Image> LoadJpeg(const std::string& path) { return LoadCompressed(path, CXIMAGE_FORMAT_JPG); }

std::unique_ptr<Image> LoadImageFile(const std::string& path, bool lookForAlpha) {
  size_t separator = path.find_last_of("/\\");
  size_t dot = path.rfind('.');
  // A dot counts only after the last separator, so "a.b/c" has no extension.
  bool hasExtension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
  std::string stem = hasExtension ? path.substr(0, dot) : path;
  std::string extension = hasExtension ? path.substr(dot) : std::string();

  using Loader = std::unique_ptr<Image> (*)(const std::string&);
  // The order is the priority when the path has no extension: "ball" tries ball.tga, ball.jpg,
  // ball.png and ball.gif and stops at the first that loads.
  static const std::pair<const char*, Loader> kLoaders[] = {
      {".tga", LoadTga}, {".jpg", LoadJpeg}, {".png", LoadPng}, {".gif", LoadGif}};
  std::unique_ptr<Image> image;
  for (const auto& [ext, load] : kLoaders) {
    if (hasExtension && ::strcasecmp(extension.c_str(), ext) != 0) continue;
    // The table's lower-case extension replaces the one given, so "ball.PNG" opens "ball.png". An
    // extension not in the table leaves image null.
    image = load(stem + ext);
    if (image) break;
  }
  if (!lookForAlpha) return image;

  size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  // For "images/ball" the companion is "images/_ball" and, failing that, "images/ball_". Passing
  // false keeps the search from looking for companions of companions.
  std::unique_ptr<Image> alpha = LoadImageFile(path.substr(0, nameStart) + "_" + path.substr(nameStart), false);
  if (!alpha) alpha = LoadImageFile(path + "_", false);
  if (!alpha) return image;

  size_t count = size_t(alpha->width) * alpha->height;
  if (!image) {
    // With only the companion found, the result is white shaped by its lowest byte: 0xFF808080
    // becomes 0x80FFFFFF.
    for (size_t i = 0; i < count; ++i) alpha->pixels[i] = (alpha->pixels[i] & 0xFF) << 24 | 0xFFFFFF;
    return alpha;
  }
  // A companion of another size is ignored without an error, and the picture keeps its own alpha.
  if (image->width == alpha->width && image->height == alpha->height)
    for (size_t i = 0; i < count; ++i) image->pixels[i] = (image->pixels[i] & 0xFFFFFF) | (alpha->pixels[i] & 0xFF) << 24;
  return image;
}

std::unique_ptr<Image> LoadImageFromPack(DataPack* pack, const std::string& path, bool lookForAlpha) {
  // The pack stays in force after this call and for other threads. A null pack is stored too and
  // sends PNG and JPEG loads to disk.
  gCurrentPack.store(pack);
  return LoadImageFile(path, lookForAlpha);
}

void ForgetPack(DataPack* pack) {
  // Compare and exchange clears the pointer only while it still holds this pack, so a pack another
  // thread has just set is kept.
  if (pack) gCurrentPack.compare_exchange_strong(pack, nullptr);
}

// ---- writing ----------------------------------------------------------------

namespace {

// Lives in EncodePng's frame, outside the function that calls setjmp, so its values still hold and
// its vector is still destroyed after a longjmp.
struct PngWriteState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t> bytes;
  const Image* image = nullptr;
};

void PngAppend(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}
void PngFlush(png_structp) {}

// libpng requires that an error handler does not return, so this jumps to the setjmp in
// WritePngRows.
void PngWriteError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWriteWarning(png_structp, png_const_charp) {}

bool WritePngRows(PngWriteState& s) {
  // Must come before the libpng calls below, since their errors land here. The function has no
  // locals with destructors, which a longjmp would skip.
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_write_fn(s.png, &s.bytes, PngAppend, PngFlush);
  png_color_8 bits = {8, 8, 8, 8, 8};
  png_set_sBIT(s.png, s.info, &bits);
  png_set_IHDR(s.png, s.info, png_uint_32(s.image->width), png_uint_32(s.image->height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(s.png, s.info);
  // On a little-endian machine 0xAARRGGBB lies in memory as B, G, R, A; without this call red and
  // blue would be swapped.
  png_set_bgr(s.png);
  for (int y = 0; y < s.image->height; ++y)
    png_write_row(s.png, reinterpret_cast<png_const_bytep>(s.image->pixels + size_t(y) * s.image->width));
  png_write_end(s.png, s.info);
  return true;
}

// pub must stay the first member: JpegErrorExit gets a pointer to it and casts that back to the
// whole struct to reach jump.
struct JpegWriteError {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

}  // namespace

// libjpeg's error exit for writing: print the message, then return to the
// operation's recovery point, which cleans up and fails.
void JpegErrorExit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  longjmp(reinterpret_cast<JpegWriteError*>(cinfo->err)->jump, 1);
}

bool EncodePng(const Image* image, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (!image || !image->pixels || image->width <= 0 || image->height <= 0) return false;
  PngWriteState s;
  s.image = image;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngWriteError, PngWriteWarning);
  if (s.png) s.info = png_create_info_struct(s.png);
  bool ok = s.png && s.info && WritePngRows(s);
  // Runs on success and failure alike and accepts null pointers, so a failed create needs no
  // separate path.
  png_destroy_write_struct(&s.png, &s.info);
  if (ok) bytes.swap(s.bytes);
  return ok;
}

bool WritePng(const std::string& path, const Image* image) {
  std::vector<uint8_t> bytes;
  return EncodePng(image, bytes) && Platform::WriteFileAtomic(path, bytes.data(), bytes.size());
}

namespace {

struct JpegWriteState {
  jpeg_compress_struct cinfo;
  JpegWriteError err;
  unsigned char* bytes = nullptr;  // malloc'ed by the library's memory destination
  unsigned long size = 0;
  const Image* image = nullptr;
  JSAMPLE* row = nullptr;
};

bool WriteJpegRows(JpegWriteState& s) {
  if (setjmp(s.err.jump)) return false;
  jpeg_create_compress(&s.cinfo);
  jpeg_mem_dest(&s.cinfo, &s.bytes, &s.size);
  s.cinfo.image_width = JDIMENSION(s.image->width);
  s.cinfo.image_height = JDIMENSION(s.image->height);
  s.cinfo.input_components = 3;
  s.cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&s.cinfo);
  jpeg_set_quality(&s.cinfo, 80, TRUE);
  jpeg_start_compress(&s.cinfo, TRUE);
  while (s.cinfo.next_scanline < s.cinfo.image_height) {
    const uint32_t* in = s.image->pixels + size_t(s.cinfo.next_scanline) * s.image->width;
    for (int x = 0; x < s.image->width; ++x) {
      // The casts keep the low 8 bits, so 0xFF123456 gives 0x12, 0x34, 0x56 and the alpha is lost.
      s.row[3 * x] = JSAMPLE(in[x] >> 16);
      s.row[3 * x + 1] = JSAMPLE(in[x] >> 8);
      s.row[3 * x + 2] = JSAMPLE(in[x]);
    }
    JSAMPROW rows[1] = {s.row};
    // This call advances next_scanline, which is what ends the loop.
    jpeg_write_scanlines(&s.cinfo, rows, 1);
  }
  jpeg_finish_compress(&s.cinfo);
  return true;
}

}  // namespace

bool WriteJpeg(const std::string& path, const Image* image) {
  if (!image || !image->pixels || image->width <= 0 || image->height <= 0) return false;
  auto s = std::make_unique<JpegWriteState>();
  // A zeroed struct lets jpeg_destroy_compress run even when jpeg_create_compress failed early.
  // The error manager is attached next, before any call that could report an error.
  std::memset(&s->cinfo, 0, sizeof s->cinfo);
  s->image = image;
  s->row = static_cast<JSAMPLE*>(std::malloc(size_t(image->width) * 3));
  if (!s->row) return false;
  s->cinfo.err = jpeg_std_error(&s->err.pub);
  s->err.pub.error_exit = JpegErrorExit;
  bool ok = WriteJpegRows(*s);
  // Destroying the compressor does not free the memory destination's buffer, so the bytes can
  // still be written afterwards.
  jpeg_destroy_compress(&s->cinfo);
  ok = ok && Platform::WriteFileAtomic(path, s->bytes, s->size);
  std::free(s->bytes);
  std::free(s->row);
  return ok;
}

}  // namespace ImageLib
}  // namespace Zuvi

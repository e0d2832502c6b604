// Image files: reads TGA (32-bit only), GIF (first image, own LZW decoder),
// PNG and JPEG into plain 32-bit pictures, with optional alpha companion
// files, and writes PNG and JPEG files.
//
// While a current pack is set (LoadImageFromPack sets it; only ForgetPack of
// that pack, when it closes, clears it) every PNG and JPEG load reads from that container and nowhere else; TGA and
// GIF are always read from disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zuvi {

class CxFile;
class DataPack;

namespace ImageLib {

class Image {
 public:
  Image() = default;
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int width = 0;
  int height = 0;
  uint32_t* pixels = nullptr;  // width x height 0xAARRGGBB, top row first; owned (malloc)
};

std::unique_ptr<Image> LoadImageFile(const std::string& path, bool lookForAlpha);
std::unique_ptr<Image> LoadImageFromPack(DataPack* pack, const std::string& path, bool lookForAlpha);
// Its owner calls this before deleting a pack: when it is the current pack,
// loads read from disk again instead of through a deleted container.
void ForgetPack(DataPack* pack);

std::unique_ptr<Image> LoadTga(const std::string& path);
std::unique_ptr<Image> LoadGif(const std::string& path);
std::unique_ptr<Image> LoadPng(const std::string& path);
std::unique_ptr<Image> LoadJpeg(const std::string& path);

bool WritePng(const std::string& path, const Image* image);
// The PNG file WritePng writes, in memory (for a caller that writes several
// files together).
bool EncodePng(const Image* image, std::vector<uint8_t>& bytes);
bool WriteJpeg(const std::string& path, const Image* image);

// The file readers' decoders over bytes already read.
std::unique_ptr<Image> DecodeTga(const uint8_t* data, size_t size);
std::unique_ptr<Image> DecodeGif(CxFile* file);

// Reads one GIF data sub-block (a count byte, then that many bytes into the
// 255-byte buffer); returns the count, 0 at the end of the data.
int ReadGifSubBlock(CxFile* file, uint8_t* buffer);

}  // namespace ImageLib
}  // namespace Zuvi

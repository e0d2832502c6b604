// Ogg Vorbis decoding over Tremor (the integer decoder), from a file opened
// through the project's file helper or from a memory block that the caller
// keeps alive.  Output is 16-bit signed host-order interleaved PCM.
//
// Dependencies: libvorbisidec (Tremor).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

// A caller's byte source (a memory file, say); it must outlive the reader.
struct OggSource {
  void* handle = nullptr;
  size_t (*read)(void* buffer, size_t size, size_t count, void* handle) = nullptr;
  // whence as for fseek; 0 on success.
  int (*seek)(void* handle, int64_t offset, int whence) = nullptr;
  long (*tell)(void* handle) = nullptr;
};

class OggReader {
 public:
  // Null when the file or block does not open as an Ogg Vorbis stream.
  static std::unique_ptr<OggReader> OpenFile(const std::string& path);
  static std::unique_ptr<OggReader> OpenMemory(const void* data, size_t size);
  static std::unique_ptr<OggReader> OpenSource(const OggSource& source);
  ~OggReader();
  OggReader(const OggReader&) = delete;
  OggReader& operator=(const OggReader&) = delete;

  int Channels() const;
  int Rate() const;
  int64_t TotalSamples();  // per channel; negative when unknown
  // Up to bytes of PCM; 0 at the end, negative on a decoding error.
  long Read(void* out, int bytes);
  bool SeekSample(int64_t sample);

  struct Impl;

 private:
  explicit OggReader(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform

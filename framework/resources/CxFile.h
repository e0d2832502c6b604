// The abstract file the image decoders and the XML parser read through, so
// that they work on disk files and memory blocks alike.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Zuvi {

class CxFile {
 public:
  virtual ~CxFile() = default;
  virtual bool Close() = 0;
  // Both return the number of whole items transferred.
  virtual size_t Read(void* buffer, size_t size, size_t count) = 0;
  virtual size_t Write(const void* buffer, size_t size, size_t count) = 0;
  // origin: 0 start, 1 current position, 2 end.
  virtual bool Seek(long offset, int origin) = 0;
  virtual long Tell() = 0;
  virtual long Size() = 0;
  virtual bool Flush() = 0;
  virtual bool Eof() = 0;
  virtual long Error() = 0;
  virtual bool PutC(uint8_t c) { return Write(&c, 1, 1) == 1; }
  // The next byte 0..255, or -1 at the end.
  virtual long GetC() = 0;
};

}  // namespace Zuvi

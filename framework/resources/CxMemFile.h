// A CxFile over a block of memory.  Made over a caller's block it reads and
// writes those bytes and leaves the block to the caller; a write beyond the
// block's end moves the data into a grown buffer of the file's own, so the
// caller's block is never written past its size.
#pragma once

#include "framework/resources/CxFile.h"

namespace Zuvi {

class CxMemFile : public CxFile {
 public:
  // Without a buffer every operation finds none and fails.
  CxMemFile(uint8_t* buffer = nullptr, int size = 0);
  ~CxMemFile() override;
  CxMemFile(const CxMemFile&) = delete;
  CxMemFile& operator=(const CxMemFile&) = delete;

  bool Close() override;
  size_t Read(void* buffer, size_t size, size_t count) override;
  size_t Write(const void* buffer, size_t size, size_t count) override;
  bool Seek(long offset, int origin) override;
  long Tell() override;
  long Size() override;
  bool Flush() override;
  bool Eof() override;
  long Error() override;
  bool PutC(uint8_t c) override;
  long GetC() override;

  const uint8_t* GetBuffer() const { return mBuffer; }

 private:
  bool Grow(long needed);

  uint8_t* mBuffer;
  long mSize;
  bool mOwnsBuffer;
  long mPosition = 0;
  long mAllocatedSize;
};

}  // namespace Zuvi

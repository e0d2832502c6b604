/*
 * Serves file calls from a block of memory, with reads and writes sharing one position. Write goes
 * through Grow, which swaps the block for a larger owned one once the data no longer fits, so a
 * pointer taken from GetBuffer can go stale after a write. The buffer pointer doubles as the open
 * state: while it is null, reads, writes and seeks fail.
 */
#include "framework/resources/CxMemFile.h"

#include <cstdlib>
#include <cstring>

namespace Zuvi {

CxMemFile::CxMemFile(uint8_t* buffer, int size)
    : mBuffer(buffer), mSize(buffer ? size : 0), mOwnsBuffer(buffer == nullptr), mAllocatedSize(mSize) {}

CxMemFile::~CxMemFile() { Close(); }

bool CxMemFile::Close() {
  // Clearing the pointer after the free keeps the destructor's own Close from freeing the block
  // twice.
  if (mBuffer && mOwnsBuffer) {
    std::free(mBuffer);
    mBuffer = nullptr;
    mSize = 0;
    mAllocatedSize = 0;
    mPosition = 0;
  }
  return true;
}

size_t CxMemFile::Read(void* buffer, size_t size, size_t count) {
  if (!buffer || !mBuffer || size == 0 || count == 0 || mPosition >= mSize) return 0;
  size_t wanted = size * count;
  if (count != 0 && wanted / count != size) return 0;
  size_t left = size_t(mSize - mPosition);
  // With 10 bytes left, a request for 3 items of 4 bytes copies all 10 and returns 2; the position
  // moves past the partial item too.
  size_t n = wanted < left ? wanted : left;
  std::memcpy(buffer, mBuffer + mPosition, n);
  mPosition += long(n);
  return n / size;
}

bool CxMemFile::Grow(long needed) {
  if (needed <= mAllocatedSize) return true;
  // Goes to the next multiple of 4096 above needed: 5000 gives 8192, and so does exactly 4096.
  long allocated = (needed / 4096) * 4096 + 4096;
  auto* grown = static_cast<uint8_t*>(mOwnsBuffer ? std::realloc(mBuffer, size_t(allocated))
                                                  : std::malloc(size_t(allocated)));
  if (!grown) return false;
  // A caller's block is copied, never written beyond its end.
  if (!mOwnsBuffer && mSize > 0) std::memcpy(grown, mBuffer, size_t(mSize));
  mBuffer = grown;
  mOwnsBuffer = true;
  mAllocatedSize = allocated;
  return true;
}

size_t CxMemFile::Write(const void* buffer, size_t size, size_t count) {
  if (!mBuffer || !buffer || size == 0 || count == 0) return 0;
  size_t length = size * count;
  // The division detects a wrapped product; the second test keeps the end within 0x7FFFFFFF, where
  // Seek also caps the position.
  if (length / count != size || length > size_t(0x7FFFFFFF - mPosition)) return 0;
  long end = mPosition + long(length);
  if (!Grow(end)) return 0;
  // A position past the end leaves a gap that reads as zeros.
  if (mPosition > mSize) std::memset(mBuffer + mSize, 0, size_t(mPosition - mSize));
  std::memcpy(mBuffer + mPosition, buffer, length);
  mPosition = end;
  if (mSize < mPosition) mSize = mPosition;
  return count;
}

bool CxMemFile::PutC(uint8_t c) { return mBuffer && Write(&c, 1, 1) == 1; }

bool CxMemFile::Seek(long offset, int origin) {
  if (!mBuffer) return false;
  long base;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = mPosition; break;
    case 2: base = mSize; break;
    default: return false;
  }
  long position;
  if (__builtin_add_overflow(base, offset, &position)) position = offset < 0 ? 0 : 0x7FFFFFFF;
  if (position < 0) position = 0;
  if (position > 0x7FFFFFFF) position = 0x7FFFFFFF;
  mPosition = position;
  return true;
}

long CxMemFile::Tell() { return mBuffer ? mPosition : -1; }
long CxMemFile::Size() { return mBuffer ? mSize : -1; }
bool CxMemFile::Flush() { return mBuffer != nullptr; }
bool CxMemFile::Eof() { return !mBuffer || mPosition >= mSize; }
long CxMemFile::Error() { return mBuffer ? (mPosition > mSize) : -1; }

long CxMemFile::GetC() {
  if (Eof()) return -1;
  return mBuffer[mPosition++];
}

}  // namespace Zuvi

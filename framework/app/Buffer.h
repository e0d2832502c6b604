// A growable byte store written and read at bit granularity.
//
// Bit index p is bit (p mod 8) of byte p / 8, least significant bit first; a
// value of several bits is stored lowest bit first and multi-byte values are
// little-endian.  This packing is the layout of the demo files, so it must
// not change.  Writers append at writeBitPos, readers consume from
// readBitPos; the two positions are independent.  Reading past the stored
// bytes never fails: missing bits read as 0.  No lock: one thread a buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zuvi {

class Buffer {
 public:
  Buffer() = default;
  virtual ~Buffer() = default;

  // Frees the store and sets every position back to 0.
  void Clear();
  // Replaces the store by a copy of the bytes; bitSize becomes 8 x count and
  // the read and write positions are left as they are.
  void SetData(const uint8_t* bytes, int count);
  void RewindRead() { readBitPos = 0; }
  // The first stored byte, or null when nothing is stored.
  uint8_t* Data() { return data.empty() ? nullptr : data.data(); }
  const uint8_t* Data() const { return data.empty() ? nullptr : data.data(); }
  int ByteLength() const { return (bitSize + 7) / 8; }
  bool ReadAtEnd() const { return readBitPos >= bitSize; }

  void WriteByte(uint8_t value);
  // The count (0..32) low bits of value, bit 0 first.
  void WriteBits(int value, int count);
  // One whole byte, 1 or 0.
  void WriteBool(bool value);
  void WriteLong(int32_t value);
  // A 16-bit length, low byte first, then the characters.  The length is
  // read back as signed, so a longer string is cut to 32,767 bytes.
  void WriteString(const std::string& text);
  void WriteBytes(const uint8_t* bytes, int count);

  // 0, with readBitPos unchanged, when fewer than 8 stored bits remain.
  uint8_t ReadByte();
  // The next count (0..32) bits, bit 0 first.  With signExtend the bits
  // from count up are set when the last bit actually read was 1.
  int ReadBits(int count, bool signExtend);
  bool ReadBool() { return ReadByte() != 0; }
  int32_t ReadLong();
  std::string ReadString();
  void ReadBytes(uint8_t* destination, int count);

  static constexpr int kMaxStringLength = 32767;

  std::vector<uint8_t> data;
  int bitSize = 0;      // bits written (or 8 x the byte count after SetData)
  int readBitPos = 0;   // next bit to read
  int writeBitPos = 0;  // next bit to write

 private:
  void WriteBit(bool bit);
  void RaiseBitSize() {
    if (writeBitPos > bitSize) bitSize = writeBitPos;
  }
};

}  // namespace Zuvi

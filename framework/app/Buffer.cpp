#include "framework/app/Buffer.h"

#include <algorithm>

namespace Zuvi {

void Buffer::Clear() {
  std::vector<uint8_t>().swap(data);
  bitSize = 0;
  readBitPos = 0;
  writeBitPos = 0;
}

void Buffer::SetData(const uint8_t* bytes, int count) {
  if (!bytes || count < 0) count = 0;
  data.assign(bytes, bytes + count);
  bitSize = count * 8;
}

// Writers address the byte under writeBitPos and grow the store to reach
// it, so a write position left beyond the store by SetData cannot run off
// its end.  Written from the start, as a buffer normally is, this is the
// same as appending at the end of the store.
void Buffer::WriteBit(bool bit) {
  size_t index = size_t(writeBitPos) / 8;
  if (index >= data.size()) data.resize(index + 1, 0);
  uint8_t mask = uint8_t(1u << (writeBitPos % 8));
  if (bit)
    data[index] |= mask;
  else
    data[index] &= uint8_t(~mask);
  ++writeBitPos;
}

void Buffer::WriteByte(uint8_t value) {
  int shift = writeBitPos % 8;
  size_t index = size_t(writeBitPos) / 8;
  if (shift == 0 && index == data.size()) {
    data.push_back(value);
    writeBitPos += 8;
  } else if (shift != 0 && index + 1 == data.size()) {
    // The low bits go into the partly written last byte, the rest start a new one.
    uint8_t keep = uint8_t((1u << shift) - 1);
    data[index] = uint8_t((data[index] & keep) | uint8_t(value << shift));
    data.push_back(uint8_t(value >> (8 - shift)));
    writeBitPos += 8;
  } else {
    for (int i = 0; i < 8; ++i) WriteBit((value >> i) & 1);
  }
  RaiseBitSize();
}

void Buffer::WriteBits(int value, int count) {
  count = std::clamp(count, 0, 32);
  uint32_t bits = uint32_t(value);
  for (int i = 0; i < count; ++i) WriteBit((bits >> i) & 1);
  RaiseBitSize();
}

void Buffer::WriteBool(bool value) { WriteByte(value ? 1 : 0); }

void Buffer::WriteLong(int32_t value) {
  uint32_t bits = uint32_t(value);
  for (int i = 0; i < 4; ++i) WriteByte(uint8_t(bits >> (8 * i)));
}

void Buffer::WriteString(const std::string& text) {
  size_t length = std::min(text.size(), size_t(kMaxStringLength));
  WriteByte(uint8_t(length & 0xFF));
  WriteByte(uint8_t(length >> 8));
  WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), int(length));
}

void Buffer::WriteBytes(const uint8_t* bytes, int count) {
  if (!bytes) return;
  for (int i = 0; i < count; ++i) WriteByte(bytes[i]);
}

uint8_t Buffer::ReadByte() {
  if (readBitPos < 0) return 0;
  size_t count = data.size();
  if ((size_t(readBitPos) + 7) / 8 >= count) return 0;
  int shift = readBitPos % 8;
  size_t index = size_t(readBitPos) / 8;
  uint8_t value = shift == 0 ? data[index] : uint8_t((data[index] >> shift) | (data[index + 1] << (8 - shift)));
  readBitPos += 8;
  return value;
}

int Buffer::ReadBits(int count, bool signExtend) {
  count = std::clamp(count, 0, 32);
  uint32_t result = 0;
  bool lastBit = false;
  for (int i = 0; i < count; ++i) {
    if (readBitPos < 0 || size_t(readBitPos) / 8 >= data.size()) break;
    lastBit = (data[size_t(readBitPos) / 8] >> (readBitPos % 8)) & 1;
    ++readBitPos;
    if (lastBit) result |= 1u << i;
  }
  if (signExtend && lastBit && count < 32) result |= ~0u << count;
  return int(result);
}

int32_t Buffer::ReadLong() {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t(ReadByte()) << (8 * i);
  return int32_t(value);
}

std::string Buffer::ReadString() {
  uint8_t low = ReadByte();
  uint8_t high = ReadByte();
  int length = int16_t(uint16_t(low | (high << 8)));
  if (length <= 0) return {};
  std::string text(size_t(length), '\0');
  for (char& c : text) c = char(ReadByte());
  return text;
}

void Buffer::ReadBytes(uint8_t* destination, int count) {
  if (!destination) return;
  for (int i = 0; i < count; ++i) destination[i] = ReadByte();
}

}  // namespace Zuvi

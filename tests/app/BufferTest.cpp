#include "framework/app/Buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using Zuvi::Buffer;

static std::vector<uint8_t> Bytes(const Buffer& b) {
  return b.Data() ? std::vector<uint8_t>(b.Data(), b.Data() + b.ByteLength()) : std::vector<uint8_t>();
}

TEST(BufferTest, BitsThenUnalignedByte) {
  Buffer b;
  b.WriteBits(5, 4);
  b.WriteByte(0xAB);
  EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{0xB5, 0x0A}));
  EXPECT_EQ(b.bitSize, 12);
  EXPECT_EQ(b.writeBitPos, 12);
  EXPECT_EQ(b.ByteLength(), 2);
  EXPECT_EQ(b.ReadBits(4, false), 5);
  EXPECT_EQ(b.ReadByte(), 0xAB);
  EXPECT_EQ(b.readBitPos, 12);
  EXPECT_TRUE(b.ReadAtEnd());
}

TEST(BufferTest, DemoRecordLayout) {
  // A 4-bit delta, a 1-bit flag and a 5-bit code take 10 bits; the long after
  // them straddles bytes.  Expected bytes: 11 | 1<<4 | 17<<5 | 0x12345678<<10.
  Buffer b;
  b.WriteBits(11, 4);
  b.WriteBits(1, 1);
  b.WriteBits(17, 5);
  EXPECT_EQ(b.bitSize, 10);
  b.WriteLong(0x12345678);
  EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{0x3B, 0xE2, 0x59, 0xD1, 0x48, 0x00}));
  EXPECT_EQ(b.bitSize, 42);

  EXPECT_EQ(b.ReadBits(4, false), 11);
  EXPECT_EQ(b.ReadBits(1, false), 1);
  EXPECT_EQ(b.ReadBits(5, false), 17);
  EXPECT_EQ(b.ReadLong(), 0x12345678);
}

TEST(BufferTest, ByteSizedValues) {
  Buffer b;
  b.WriteBool(true);
  b.WriteBool(false);
  b.WriteString("abc");
  b.WriteLong(-2);
  EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{1, 0, 3, 0, 'a', 'b', 'c', 0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(b.bitSize, 88);
  EXPECT_TRUE(b.ReadBool());
  EXPECT_FALSE(b.ReadBool());
  EXPECT_EQ(b.ReadString(), "abc");
  EXPECT_EQ(b.ReadLong(), -2);
  EXPECT_TRUE(b.ReadAtEnd());
}

// Every writer against a plain list of bits, at random alignments; then the
// same values are read back in order.
TEST(BufferTest, MixedWritesMatchABitByBitModel) {
  std::mt19937 rng(7);
  std::vector<bool> model;
  auto put = [&](uint32_t value, int count) {
    for (int i = 0; i < count; ++i) model.push_back((value >> i) & 1);
  };
  struct Op {
    int kind;
    uint32_t value;
    int count;
    std::string text;
  };
  std::vector<Op> ops;
  Buffer b;
  for (int n = 0; n < 400; ++n) {
    Op op{int(rng() % 5), uint32_t(rng()), int(rng() % 33), {}};
    switch (op.kind) {
      case 0:
        b.WriteBits(int(op.value), op.count);
        put(op.value, op.count);
        break;
      case 1:
        b.WriteByte(uint8_t(op.value));
        put(op.value & 0xFF, 8);
        break;
      case 2:
        b.WriteLong(int32_t(op.value));
        put(op.value, 32);
        break;
      case 3:
        b.WriteBool(op.value & 1);
        put(op.value & 1, 8);
        break;
      case 4:
        op.text = std::string(op.count, char(op.value));
        b.WriteString(op.text);
        put(uint32_t(op.count), 16);
        for (char c : op.text) put(uint8_t(c), 8);
        break;
    }
    ops.push_back(op);
    ASSERT_EQ(b.writeBitPos, int(model.size()));
  }
  ASSERT_EQ(b.bitSize, int(model.size()));
  std::vector<uint8_t> expected((model.size() + 7) / 8, 0);
  for (size_t i = 0; i < model.size(); ++i)
    if (model[i]) expected[i / 8] |= uint8_t(1u << (i % 8));
  ASSERT_EQ(Bytes(b), expected);

  for (const Op& op : ops) {
    switch (op.kind) {
      case 0: {
        uint32_t mask = op.count == 32 ? ~0u : (1u << op.count) - 1;
        ASSERT_EQ(uint32_t(b.ReadBits(op.count, false)), op.value & mask);
        break;
      }
      case 1: ASSERT_EQ(b.ReadByte(), uint8_t(op.value)); break;
      case 2: ASSERT_EQ(uint32_t(b.ReadLong()), op.value); break;
      case 3: ASSERT_EQ(b.ReadBool(), bool(op.value & 1)); break;
      case 4: ASSERT_EQ(b.ReadString(), op.text); break;
    }
  }
  EXPECT_TRUE(b.ReadAtEnd());
}

TEST(BufferTest, SignExtension) {
  struct Case {
    int value;
    int count;
    bool signExtend;
    int expected;
  };
  for (Case c : {Case{0b101, 3, true, -3}, Case{0b101, 3, false, 5}, Case{0b011, 3, true, 3},
                 Case{0x80, 8, true, -128}, Case{-1, 32, true, -1}, Case{0x7FFFFFFF, 32, true, 0x7FFFFFFF},
                 Case{1, 1, true, -1}, Case{0, 0, true, 0}}) {
    Buffer b;
    b.WriteBits(c.value, c.count);
    EXPECT_EQ(b.ReadBits(c.count, c.signExtend), c.expected) << c.value << "/" << c.count;
    EXPECT_EQ(b.readBitPos, c.count);
  }
}

TEST(BufferTest, ReadingPastTheStoredBytes) {
  Buffer one;
  one.WriteBits(1, 1);
  EXPECT_EQ(one.bitSize, 1);
  // The seven zero bits above the written one are stored and read as 0.
  EXPECT_EQ(one.ReadBits(8, false), 1);
  EXPECT_EQ(one.readBitPos, 8);
  // Past the store: nothing more is consumed.
  EXPECT_EQ(one.ReadBits(5, true), 0);
  EXPECT_EQ(one.readBitPos, 8);

  uint8_t byte = 0xFF;
  Buffer b;
  b.SetData(&byte, 1);
  b.readBitPos = 3;
  EXPECT_EQ(b.ReadByte(), 0);  // fewer than 8 bits remain
  EXPECT_EQ(b.readBitPos, 3);
  // ReadBits takes what is there: bits 3..7, then stops; the last bit read
  // was 1, so the bits from 12 up are set and 5..11 stay 0.
  EXPECT_EQ(b.ReadBits(12, true), int(0x1F | (~0u << 12)));
  EXPECT_EQ(b.readBitPos, 8);

  // A long cut short keeps its low bytes; a string reads as zeros.
  uint8_t partial[] = {0x11, 0x22, 0x04, 0x00, 'h', 'i'};
  b.SetData(partial, 2);
  b.RewindRead();
  EXPECT_EQ(b.ReadLong(), 0x2211);
  b.SetData(partial + 2, 4);
  b.RewindRead();
  EXPECT_EQ(b.ReadString(), std::string("hi\0\0", 4));
  uint8_t out[3] = {9, 9, 9};
  b.ReadBytes(out, 3);
  EXPECT_EQ(out[0] | out[1] | out[2], 0);
}

TEST(BufferTest, StringLengthIsSigned16Bit) {
  Buffer b;
  std::string longest(32767, 'x');
  b.WriteString(longest);
  EXPECT_EQ(b.ReadString(), longest);

  // Too long for the format: cut, and what follows still reads back.
  b.Clear();
  std::string tooLong(40000, 'y');
  b.WriteString(tooLong);
  b.WriteLong(1234);
  EXPECT_EQ(b.ReadString(), tooLong.substr(0, 32767));
  EXPECT_EQ(b.ReadLong(), 1234);

  // A stored length of 32768 or more (negative as 16 bits) is the empty string.
  for (uint8_t high : {0x80, 0xFF}) {
    uint8_t bytes[] = {0x00, high, 'a'};
    b.SetData(bytes, 3);
    b.RewindRead();
    EXPECT_EQ(b.ReadString(), "");
    EXPECT_EQ(b.readBitPos, 16);
  }
}

TEST(BufferTest, SetDataClearAndEmptyState) {
  Buffer b;
  EXPECT_EQ(b.Data(), nullptr);
  EXPECT_EQ(b.ByteLength(), 0);
  EXPECT_TRUE(b.ReadAtEnd());
  EXPECT_EQ(b.ReadByte(), 0);

  b.WriteBits(3, 2);
  b.readBitPos = 1;
  uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  b.SetData(ten, 10);
  EXPECT_EQ(b.bitSize, 80);
  EXPECT_EQ(b.ByteLength(), 10);
  EXPECT_EQ(b.readBitPos, 1);  // positions are kept
  EXPECT_EQ(b.writeBitPos, 2);
  EXPECT_EQ(Bytes(b), std::vector<uint8_t>(ten, ten + 10));
  b.readBitPos = 79;
  EXPECT_FALSE(b.ReadAtEnd());
  b.readBitPos = 80;
  EXPECT_TRUE(b.ReadAtEnd());

  b.Clear();
  EXPECT_EQ(b.Data(), nullptr);
  EXPECT_EQ(b.bitSize, 0);
  EXPECT_EQ(b.readBitPos, 0);
  EXPECT_EQ(b.writeBitPos, 0);
}

TEST(BufferTest, WritingAfterAShorterSetDataStaysInsideTheStore) {
  Buffer b;
  b.WriteLong(-1);  // writeBitPos 32
  uint8_t one = 0;
  b.SetData(&one, 1);
  b.WriteBits(0b101, 3);
  b.WriteByte(0xC3);
  EXPECT_EQ(b.writeBitPos, 43);
  EXPECT_EQ(b.bitSize, 43);
  b.readBitPos = 32;
  EXPECT_EQ(b.ReadBits(3, false), 0b101);
  EXPECT_EQ(b.ReadByte(), 0xC3);
}

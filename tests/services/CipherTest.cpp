/*
 * Checks the AES-128 block cipher and the hex codec built on it. The cipher is held against
 * published vectors and against nettle, once through its table code and once through the
 * processor's AES instructions where they exist. The codec tests then fix the wire form: text is
 * padded with zero bytes to whole 16-byte blocks, each block is enciphered alone, and the result
 * is written as upper-case hex. Reading back stops at the first zero byte. The choice of cipher
 * path is a static switch shared by the whole process, so a test that changes it has to put it
 * back.
 */
#include <gtest/gtest.h>
#include <nettle/aes.h>

#include <random>
#include <string>
#include <vector>

#include "services/wire/RequestCodec.h"

using namespace Vlmsvc;

namespace {

// HexToBytes appends, so the vector must start empty. It reads only upper-case letters as digits,
// so the vectors passed in here must be in upper case.
std::vector<uint8_t> Bytes(const std::string& hex) {
  std::vector<uint8_t> out;
  RequestCodec::HexToBytes(hex, out);
  return out;
}

std::string Hex(const uint8_t* bytes, size_t n) {
  std::string out;
  RequestCodec::BytesToHex(bytes, n, out);
  return out;
}

// Sixteen characters, the one key length the codec accepts; 15 and 17 are refused further down.
const char kCert[] = "Q7r!x9Lm#2pZ&k4W";

// Runs check once through the table code and, where the processor has them,
// once through the AES instructions.
template <typename Check>
void OnEachPath(Check check) {
  // The switch is set before check runs, so key setup and enciphering both happen under the same
  // setting. A fatal assertion inside check leaves only that callable, so the loop goes on and the
  // switch is still restored after it.
  for (bool instructions : {false, true}) {
    if (instructions && !RijndaelCipher::HasAesInstructions()) continue;
    SCOPED_TRACE(instructions ? "AES instructions" : "tables");
    RijndaelCipher::AllowAesInstructions(instructions);
    check();
  }
  RijndaelCipher::AllowAesInstructions(true);
}

}  // namespace

TEST(RijndaelCipher, MatchesTheStandardsVectors) {
  struct Vector {
    const char *key, *plain, *cipher;
  } vectors[] = {
      // FIPS-197 appendix C.1 and appendix B.
      {"000102030405060708090A0B0C0D0E0F", "00112233445566778899AABBCCDDEEFF", "69C4E0D86A7B0430D8CDB78070B4C55A"},
      {"2B7E151628AED2A6ABF7158809CF4F3C", "3243F6A8885A308D313198A2E0370734", "3925841D02DC09FBDC118597196A0B32"},
  };
  OnEachPath([&] {
    for (const Vector& v : vectors) {
      RijndaelCipher cipher;
      std::vector<uint8_t> key = Bytes(v.key), plain = Bytes(v.plain), out(16), back(16);
      uint8_t chain[16] = {};
      cipher.SetKey(key.data(), chain, 16, 16);
      cipher.Encrypt(plain.data(), out.data(), 16);
      EXPECT_EQ(Hex(out.data(), 16), v.cipher);
      // Deciphering uses the same object without a second SetKey: one key setup has to serve both
      // directions.
      cipher.Decrypt(out.data(), back.data(), 16);
      EXPECT_EQ(back, plain);
    }
  });
}

// 208 bytes: the instructions' eight-block stride, then single blocks; each
// block also on its own through EncryptBlock and DecryptBlock.
TEST(RijndaelCipher, AgreesWithAReferenceOnRandomKeysAndBlocks) {
  OnEachPath([] {
    // The generator is made inside the callable with a fixed seed, so both paths see the same 200
    // keys and texts and a failing round can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
      uint8_t key[16], plain[208], ours[208], theirs[208], back[208];
      for (auto& b : key) b = static_cast<uint8_t>(rng());
      for (auto& b : plain) b = static_cast<uint8_t>(rng());
      RijndaelCipher cipher;
      cipher.SetKey(key, nullptr, 16, 16);
      // 208 bytes are 13 blocks: one stride of eight, then five single blocks.
      cipher.Encrypt(plain, ours, sizeof plain);
      aes128_ctx ctx;
      aes128_set_encrypt_key(&ctx, key);
      aes128_encrypt(&ctx, sizeof plain, theirs, plain);
      ASSERT_EQ(0, memcmp(ours, theirs, sizeof ours)) << "round " << round;
      cipher.Decrypt(ours, back, sizeof back);
      ASSERT_EQ(0, memcmp(back, plain, sizeof plain)) << "round " << round;
      uint8_t one[16], again[16];
      // Offset 32 is the third block. Its ciphertext can be compared with the same place in the
      // long run only because no block depends on the one before it.
      cipher.EncryptBlock(plain + 32, one);
      ASSERT_EQ(0, memcmp(one, theirs + 32, 16)) << "round " << round;
      cipher.DecryptBlock(one, again);
      ASSERT_EQ(0, memcmp(again, plain + 32, 16)) << "round " << round;
    }
  });
}

TEST(RijndaelCipher, MisuseRaisesItsMessages) {
  uint8_t key[16] = {}, block[32] = {}, out[32];
  // Turns a raised RijndaelError into its text. The fallback string matches no expected message,
  // so a call that fails to raise shows up as a plain mismatch.
  auto message = [](auto&& action) {
    try {
      action();
    } catch (const RijndaelError& e) {
      return std::string(e.what());
    }
    return std::string("(nothing raised)");
  };
  // The order matters: the first two calls need an object that never had a key, and the length
  // checks at the end need one with a valid key, or they would stop at the initialization message.
  RijndaelCipher fresh;
  EXPECT_EQ(message([&] { fresh.Encrypt(block, out, 16); }), "Object not Initialized");
  EXPECT_EQ(message([&] { fresh.Decrypt(block, out, 16); }), "Object not Initialized");
  EXPECT_EQ(message([&] { fresh.SetKey(nullptr, nullptr, 16, 16); }), "Empty key");
  EXPECT_EQ(message([&] { fresh.SetKey(key, nullptr, 20, 16); }), "Incorrect key length");
  EXPECT_EQ(message([&] { fresh.SetKey(key, nullptr, 16, 20); }), "Incorrect block length");
  fresh.SetKey(key, nullptr, 16, 16);
  // Zero is a multiple of 16 but is refused all the same, with the same message as 17.
  EXPECT_EQ(message([&] { fresh.Encrypt(block, out, 0); }), "Data not multiple of Block Size");
  EXPECT_EQ(message([&] { fresh.Decrypt(block, out, 17); }), "Data not multiple of Block Size");
}

TEST(RequestCodec, HexTextIsTwiceTheRoundedUpLength) {
  RequestCodec codec;
  // The digits come to (length + 15) / 16 * 32: 16 gives one block and 32 digits, 17 gives two
  // blocks and 64. A full block gets no extra padding block.
  for (auto [length, expected] : {std::pair{1, 32}, {15, 32}, {16, 32}, {17, 64}, {32, 64}, {33, 96}}) {
    std::string hex;
    ASSERT_EQ(codec.EncryptToHex(kCert, std::string(length, 'a'), hex), S_OK);
    EXPECT_EQ(hex.size(), static_cast<size_t>(expected)) << length;
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  }
}

TEST(RequestCodec, EachBlockIsEncipheredOnItsOwnUnderTheCertificate) {
  RequestCodec codec;
  std::string plain = "0123456789ABCDEF0123456789ABCDEFxyz";  // two equal blocks, then a short one
  std::string hex;
  ASSERT_EQ(codec.EncryptToHex(kCert, plain, hex), S_OK);
  // 35 characters fill three blocks, 48 bytes or 96 digits.
  ASSERT_EQ(hex.size(), 96u);
  EXPECT_EQ(hex.substr(0, 32), hex.substr(32, 32));

  // The last block is the text padded with zero bytes, enciphered under the
  // certificate's bytes as an AES-128 key.
  aes128_ctx ctx;
  aes128_set_encrypt_key(&ctx, reinterpret_cast<const uint8_t*>(kCert));
  uint8_t block[16] = {'x', 'y', 'z'}, expected[16];
  aes128_encrypt(&ctx, 16, expected, block);
  EXPECT_EQ(hex.substr(64), Hex(expected, 16));
}

TEST(RequestCodec, DecipheringGivesBackThePlainText) {
  RequestCodec codec;
  // The cases cover several blocks, an exact block without padding, a single character, and bytes
  // above 0x7F. Starting back at "old" shows that the result replaces the former content instead
  // of being appended.
  for (std::string plain : {std::string("<scores><game><id>7</id></game></scores>"), std::string(16, 'q'),
                            std::string("x"), std::string("caf\xE9 \x80 100%")}) {
    std::string hex, back = "old";
    ASSERT_EQ(codec.EncryptToHex(kCert, plain, hex), S_OK);
    ASSERT_EQ(codec.DecryptFromHex(kCert, hex, back), S_OK);
    EXPECT_EQ(back, plain);
  }
  // Another certificate's key never carries over.
  std::string hex, back;
  codec.EncryptToHex("AAAAAAAAAAAAAAAA", "secret scores", hex);
  codec.DecryptFromHex(kCert, hex, back);
  EXPECT_NE(back, "secret scores");
}

TEST(RequestCodec, RefusedArgumentsLeaveTheOutputAlone) {
  RequestCodec codec;
  std::string out = "untouched";
  EXPECT_EQ(codec.EncryptToHex(std::string(15, 'k'), "text", out), E_INVALIDARG);
  EXPECT_EQ(codec.EncryptToHex(std::string(17, 'k'), "text", out), E_INVALIDARG);
  EXPECT_EQ(codec.EncryptToHex(kCert, "", out), E_INVALIDARG);
  // "00" is readable hex, so only the 15-character key can cause this refusal.
  EXPECT_EQ(codec.DecryptFromHex(std::string(15, 'k'), "00", out), E_INVALIDARG);
  EXPECT_EQ(codec.DecryptFromHex(kCert, "", out), E_INVALIDARG);
  EXPECT_EQ(out, "untouched");
}

TEST(RequestCodec, PlainTextEndsAtTheFirstZeroByte) {
  RequestCodec codec;
  RijndaelCipher cipher;
  // The block is enciphered directly with the cipher so that a zero byte can sit in the middle
  // with more text behind it.
  cipher.SetKey(reinterpret_cast<const uint8_t*>(kCert), nullptr, 16, 16);
  uint8_t block[16] = {'a', 'b', 0, 'c', 'd'}, enciphered[16];
  cipher.Encrypt(block, enciphered, 16);
  std::string plain;
  ASSERT_EQ(codec.DecryptFromHex(kCert, Hex(enciphered, 16), plain), S_OK);
  EXPECT_EQ(plain, "ab");
}

TEST(RequestCodec, LenientHexReading) {
  struct Case {
    const char* hex;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"4F", {0x4F}},       {"4x", {0x04}},          {"x4", {0x00}},   {"af", {0x00}},
      {"A", {0x0A}},        {"00FF7e", {0x00, 0xFF, 0x07}}, {"", {}}, {"4 F", {0x04, 0x0F}},
      {"\x80" "1", {0x00}}, {"0123456789ABCDEF", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}},
  };
  // Characters are taken in pairs. A bad first character makes the whole byte zero, as in "x4"; a
  // bad second one leaves the first digit as the value, so "7e" gives 0x07. "4 F" splits into "4 "
  // and "F", giving 0x04 and 0x0F.
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = {0x99};  // appended to
    RequestCodec::HexToBytes(c.hex, bytes);
    std::vector<uint8_t> expected = {0x99};
    expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(bytes, expected) << '"' << c.hex << '"';
  }
}

TEST(RequestCodec, OddAndLowerCaseHexStillDecipher) {
  RequestCodec codec;
  std::string hex, plain;
  ASSERT_EQ(codec.EncryptToHex(kCert, "the scores", hex), S_OK);
  std::string lower = hex;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(codec.DecryptFromHex(kCert, lower, plain), S_OK);
  EXPECT_NE(plain, "the scores");
  // One hex digit: one byte, the block filled with zeros.
  EXPECT_EQ(codec.DecryptFromHex(kCert, "A", plain), S_OK);
  // 31 digits still make 16 bytes, the last from a single digit, so the call succeeds; the text it
  // yields is not checked.
  EXPECT_EQ(codec.DecryptFromHex(kCert, hex.substr(0, 31), plain), S_OK);
}

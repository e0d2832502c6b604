// The AES block cipher (FIPS-197) the services encipher their payloads with:
// 16-byte keys and blocks, ten rounds, ECB mode.  Where the processor has
// the AES instructions the blocks go through them, several at a time;
// elsewhere the rounds run on lookup tables derived from the standard's S-box
// at first use.  Both give the same bytes.
//
// Misuse raises RijndaelError with one of the messages "Empty key",
// "Incorrect key length", "Incorrect block length", "Object not Initialized"
// or "Data not multiple of Block Size".
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace Vlmsvc {

class RijndaelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RijndaelCipher {
 public:
  enum Mode { ECB = 0 };

  RijndaelCipher() = default;
  virtual ~RijndaelCipher();

  // Expands the key into the round keys and keeps the chain block.  Only
  // 16-byte keys and blocks are offered.
  void SetKey(const uint8_t* key, const uint8_t* chain, int keyLength = 16, int blockLength = 16);
  // length bytes from input into the separate buffer output; length must be
  // a non-zero multiple of the block length.
  void Encrypt(const uint8_t* input, uint8_t* output, size_t length, int mode = ECB);
  void Decrypt(const uint8_t* input, uint8_t* output, size_t length, int mode = ECB);

  void EncryptBlock(const uint8_t* input, uint8_t* output) const;
  void DecryptBlock(const uint8_t* input, uint8_t* output) const;

  // Whether this processor has the AES instructions, and whether the cipher
  // uses them (it does where they exist unless told not to, as the tests do
  // to run the table code on the same machine).
  static bool HasAesInstructions();
  static void AllowAesInstructions(bool allowed);

 private:
  void Check(size_t length, int mode) const;

  bool keySet_ = false;
  uint32_t encryptKeys_[44] = {};
  uint32_t decryptKeys_[44] = {};
  // The same round keys as the AES instructions take them: each round's 16
  // bytes in order.
  alignas(16) uint8_t encryptBytes_[176] = {};
  alignas(16) uint8_t decryptBytes_[176] = {};
  int keyLength_ = 0;
  int blockLength_ = 0;
  int rounds_ = 0;
  uint8_t chain0_[16] = {};
  uint8_t chain_[16] = {};
};

}  // namespace Vlmsvc

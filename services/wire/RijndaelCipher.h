// The AES block cipher (FIPS-197) the services encipher their payloads with:
// 16-byte keys and blocks, ten rounds, ECB mode.  The rounds run on lookup
// tables derived from the standard's S-box at first use.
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

 private:
  void Check(size_t length, int mode) const;

  bool keySet_ = false;
  uint32_t encryptKeys_[44] = {};
  uint32_t decryptKeys_[44] = {};
  int keyLength_ = 0;
  int blockLength_ = 0;
  int rounds_ = 0;
  uint8_t chain0_[16] = {};
  uint8_t chain_[16] = {};
};

}  // namespace Vlmsvc

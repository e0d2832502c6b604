// MD5 and RC4 for the data containers.
//
// The containers were made with the Windows base cryptographic provider: the
// RC4 key is derived from the MD5 digest of a pass phrase with the provider's
// default key length of 40 bits, completed by its 11-byte zero salt.  This
// layer reproduces those bytes exactly, over nettle, so that every container
// reads and writes identically.  Each Rc4Cipher starts its key stream afresh.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest ComputeMd5(const void* data, size_t size);

// The 16-byte RC4 key the provider derives from a digest: its first 5 bytes
// followed by 11 zero bytes.
std::array<uint8_t, 16> DeriveRc4Key40(const Md5Digest& digest);

class Rc4Cipher {
 public:
  Rc4Cipher(const uint8_t* key, size_t keySize);
  ~Rc4Cipher();
  Rc4Cipher(const Rc4Cipher&) = delete;
  Rc4Cipher& operator=(const Rc4Cipher&) = delete;

  // Encrypts or decrypts (the same operation) in place, continuing the stream.
  void Crypt(uint8_t* data, size_t size);

 private:
  struct State;
  std::unique_ptr<State> mState;
};

// The cipher of the containers for a pass phrase (its characters without a
// terminating zero): RC4 over DeriveRc4Key40(MD5(pass phrase)).
std::unique_ptr<Rc4Cipher> MakePassPhraseCipher(const std::string& passPhrase);

}  // namespace Platform

/*
 * Wraps nettle's MD5 and RC4 and chains them into the pass-phrase cipher: hash, keep 5 bytes, pad
 * to 16, start the key stream.
 */
#include "platform/Crypto.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>

namespace Platform {

Md5Digest ComputeMd5(const void* data, size_t size) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, size, static_cast<const uint8_t*>(data));
  Md5Digest digest;
  md5_digest(&ctx, digest.size(), digest.data());
  return digest;
}

std::array<uint8_t, 16> DeriveRc4Key40(const Md5Digest& digest) {
  // The zero fill matters: all 16 bytes enter the key setup, and a 5-byte key would give a
  // different stream.
  std::array<uint8_t, 16> key{};
  for (int i = 0; i < 5; ++i) key[i] = digest[i];
  return key;
}

struct Rc4Cipher::State {
  arcfour_ctx ctx;
};

Rc4Cipher::Rc4Cipher(const uint8_t* key, size_t keySize) : mState(new State) {
  arcfour_set_key(&mState->ctx, keySize, key);
}

// Defined here because unique_ptr needs the complete State to delete it.
Rc4Cipher::~Rc4Cipher() = default;

void Rc4Cipher::Crypt(uint8_t* data, size_t size) {
  if (size > 0) arcfour_crypt(&mState->ctx, size, data, data);
}

std::unique_ptr<Rc4Cipher> MakePassPhraseCipher(const std::string& passPhrase) {
  std::array<uint8_t, 16> key = DeriveRc4Key40(ComputeMd5(passPhrase.data(), passPhrase.size()));
  return std::make_unique<Rc4Cipher>(key.data(), key.size());
}

}  // namespace Platform

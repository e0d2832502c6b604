#include "services/wire/RijndaelCipher.h"

#include <cstring>

namespace {

struct Tables {
  uint8_t sbox[256];
  uint8_t inverse[256];
  uint32_t te[4][256];
  uint32_t td[4][256];

  static uint8_t Mul(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b) {
      if (b & 1) product ^= a;
      a = static_cast<uint8_t>((a << 1) ^ (a & 0x80 ? 0x1B : 0));
      b >>= 1;
    }
    return product;
  }
  static uint32_t Ror(uint32_t w, int bits) { return bits == 0 ? w : (w >> bits) | (w << (32 - bits)); }
  static uint8_t Rotl8(uint8_t x, int s) { return static_cast<uint8_t>((x << s) | (x >> (8 - s))); }

  Tables() {
    // The S-box: the multiplicative inverse in GF(2^8) followed by the affine
    // transform, walking the field by powers of the generator 3.
    uint8_t p = 1, q = 1;
    sbox[0] = 0x63;
    do {
      p = static_cast<uint8_t>(p ^ (p << 1) ^ (p & 0x80 ? 0x1B : 0));
      q ^= static_cast<uint8_t>(q << 1);
      q ^= static_cast<uint8_t>(q << 2);
      q ^= static_cast<uint8_t>(q << 4);
      if (q & 0x80) q ^= 0x09;
      uint8_t x = static_cast<uint8_t>(q ^ Rotl8(q, 1) ^ Rotl8(q, 2) ^ Rotl8(q, 3) ^ Rotl8(q, 4));
      sbox[p] = static_cast<uint8_t>(x ^ 0x63);
    } while (p != 1);
    for (int i = 0; i < 256; ++i) inverse[sbox[i]] = static_cast<uint8_t>(i);
    for (int i = 0; i < 256; ++i) {
      uint8_t s = sbox[i];
      uint32_t e = (uint32_t(Mul(s, 2)) << 24) | (uint32_t(s) << 16) | (uint32_t(s) << 8) | Mul(s, 3);
      uint8_t v = inverse[i];
      uint32_t d = (uint32_t(Mul(v, 14)) << 24) | (uint32_t(Mul(v, 9)) << 16) | (uint32_t(Mul(v, 13)) << 8) |
                   Mul(v, 11);
      for (int t = 0; t < 4; ++t) {
        te[t][i] = Ror(e, 8 * t);
        td[t][i] = Ror(d, 8 * t);
      }
    }
  }
};

const Tables& T() {
  static const Tables tables;
  return tables;
}

uint32_t Load(const uint8_t* b) { return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]; }
void Store(uint32_t w, uint8_t* b) {
  b[0] = static_cast<uint8_t>(w >> 24);
  b[1] = static_cast<uint8_t>(w >> 16);
  b[2] = static_cast<uint8_t>(w >> 8);
  b[3] = static_cast<uint8_t>(w);
}

}  // namespace

RijndaelCipher::~RijndaelCipher() = default;

void RijndaelCipher::SetKey(const uint8_t* key, const uint8_t* chain, int keyLength, int blockLength) {
  if (!key) throw RijndaelError("Empty key");
  if (keyLength != 16) throw RijndaelError("Incorrect key length");
  if (blockLength != 16) throw RijndaelError("Incorrect block length");
  const Tables& t = T();
  keyLength_ = keyLength;
  blockLength_ = blockLength;
  rounds_ = 10;
  if (chain)
    std::memcpy(chain0_, chain, 16);
  else
    std::memset(chain0_, 0, 16);
  std::memcpy(chain_, chain0_, 16);

  static const uint8_t rcon[10] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1B, 0x36};
  uint32_t* w = encryptKeys_;
  for (int i = 0; i < 4; ++i) w[i] = Load(key + 4 * i);
  for (int i = 4; i < 44; ++i) {
    uint32_t temp = w[i - 1];
    if (i % 4 == 0) {
      temp = (uint32_t(t.sbox[(temp >> 16) & 0xFF]) << 24) | (uint32_t(t.sbox[(temp >> 8) & 0xFF]) << 16) |
             (uint32_t(t.sbox[temp & 0xFF]) << 8) | t.sbox[temp >> 24];
      temp ^= uint32_t(rcon[i / 4 - 1]) << 24;
    }
    w[i] = w[i - 4] ^ temp;
  }
  // The decryption keys: the rounds in reverse, inner ones through
  // InvMixColumns so that the inverse rounds can use the same table shape.
  for (int r = 0; r <= rounds_; ++r)
    for (int c = 0; c < 4; ++c) {
      uint32_t k = encryptKeys_[4 * (rounds_ - r) + c];
      if (r > 0 && r < rounds_)
        k = t.td[0][t.sbox[k >> 24]] ^ t.td[1][t.sbox[(k >> 16) & 0xFF]] ^ t.td[2][t.sbox[(k >> 8) & 0xFF]] ^
            t.td[3][t.sbox[k & 0xFF]];
      decryptKeys_[4 * r + c] = k;
    }
  keySet_ = true;
}

void RijndaelCipher::EncryptBlock(const uint8_t* in, uint8_t* out) const {
  const Tables& t = T();
  const uint32_t* rk = encryptKeys_;
  uint32_t s0 = Load(in) ^ rk[0], s1 = Load(in + 4) ^ rk[1], s2 = Load(in + 8) ^ rk[2], s3 = Load(in + 12) ^ rk[3];
  for (int r = 1; r < rounds_; ++r) {
    rk += 4;
    uint32_t t0 = t.te[0][s0 >> 24] ^ t.te[1][(s1 >> 16) & 0xFF] ^ t.te[2][(s2 >> 8) & 0xFF] ^ t.te[3][s3 & 0xFF] ^ rk[0];
    uint32_t t1 = t.te[0][s1 >> 24] ^ t.te[1][(s2 >> 16) & 0xFF] ^ t.te[2][(s3 >> 8) & 0xFF] ^ t.te[3][s0 & 0xFF] ^ rk[1];
    uint32_t t2 = t.te[0][s2 >> 24] ^ t.te[1][(s3 >> 16) & 0xFF] ^ t.te[2][(s0 >> 8) & 0xFF] ^ t.te[3][s1 & 0xFF] ^ rk[2];
    uint32_t t3 = t.te[0][s3 >> 24] ^ t.te[1][(s0 >> 16) & 0xFF] ^ t.te[2][(s1 >> 8) & 0xFF] ^ t.te[3][s2 & 0xFF] ^ rk[3];
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
  }
  rk += 4;
  auto last = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
    return ((uint32_t(t.sbox[a >> 24]) << 24) | (uint32_t(t.sbox[(b >> 16) & 0xFF]) << 16) |
            (uint32_t(t.sbox[(c >> 8) & 0xFF]) << 8) | t.sbox[d & 0xFF]) ^
           k;
  };
  Store(last(s0, s1, s2, s3, rk[0]), out);
  Store(last(s1, s2, s3, s0, rk[1]), out + 4);
  Store(last(s2, s3, s0, s1, rk[2]), out + 8);
  Store(last(s3, s0, s1, s2, rk[3]), out + 12);
}

void RijndaelCipher::DecryptBlock(const uint8_t* in, uint8_t* out) const {
  const Tables& t = T();
  const uint32_t* rk = decryptKeys_;
  uint32_t s0 = Load(in) ^ rk[0], s1 = Load(in + 4) ^ rk[1], s2 = Load(in + 8) ^ rk[2], s3 = Load(in + 12) ^ rk[3];
  for (int r = 1; r < rounds_; ++r) {
    rk += 4;
    uint32_t t0 = t.td[0][s0 >> 24] ^ t.td[1][(s3 >> 16) & 0xFF] ^ t.td[2][(s2 >> 8) & 0xFF] ^ t.td[3][s1 & 0xFF] ^ rk[0];
    uint32_t t1 = t.td[0][s1 >> 24] ^ t.td[1][(s0 >> 16) & 0xFF] ^ t.td[2][(s3 >> 8) & 0xFF] ^ t.td[3][s2 & 0xFF] ^ rk[1];
    uint32_t t2 = t.td[0][s2 >> 24] ^ t.td[1][(s1 >> 16) & 0xFF] ^ t.td[2][(s0 >> 8) & 0xFF] ^ t.td[3][s3 & 0xFF] ^ rk[2];
    uint32_t t3 = t.td[0][s3 >> 24] ^ t.td[1][(s2 >> 16) & 0xFF] ^ t.td[2][(s1 >> 8) & 0xFF] ^ t.td[3][s0 & 0xFF] ^ rk[3];
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
  }
  rk += 4;
  auto last = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
    return ((uint32_t(t.inverse[a >> 24]) << 24) | (uint32_t(t.inverse[(b >> 16) & 0xFF]) << 16) |
            (uint32_t(t.inverse[(c >> 8) & 0xFF]) << 8) | t.inverse[d & 0xFF]) ^
           k;
  };
  Store(last(s0, s3, s2, s1, rk[0]), out);
  Store(last(s1, s0, s3, s2, rk[1]), out + 4);
  Store(last(s2, s1, s0, s3, rk[2]), out + 8);
  Store(last(s3, s2, s1, s0, rk[3]), out + 12);
}

void RijndaelCipher::Check(size_t length, int mode) const {
  if (!keySet_) throw RijndaelError("Object not Initialized");
  if (length == 0 || length % static_cast<size_t>(blockLength_) != 0)
    throw RijndaelError("Data not multiple of Block Size");
  if (mode != ECB) throw RijndaelError("Incorrect mode");
}

void RijndaelCipher::Encrypt(const uint8_t* input, uint8_t* output, size_t length, int mode) {
  Check(length, mode);
  for (size_t i = 0; i < length; i += 16) EncryptBlock(input + i, output + i);
}

void RijndaelCipher::Decrypt(const uint8_t* input, uint8_t* output, size_t length, int mode) {
  Check(length, mode);
  for (size_t i = 0; i < length; i += 16) DecryptBlock(input + i, output + i);
}

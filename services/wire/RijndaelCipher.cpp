/*
 * Expands a 16-byte key into an enciphering and a deciphering schedule and runs each 16-byte block
 * through ten rounds on its own. SetKey must come first: it fills both schedules twice, as words
 * for the table code and as bytes for the AES instructions. Encrypt and Decrypt check for the key
 * and the length before any data is touched, while the single-block methods rely on the caller for
 * that. Each call then picks its path from the processor's features and a process-wide switch. The
 * lookup tables are shared by all ciphers; the schedules belong to the object.
 */
#include "services/wire/RijndaelCipher.h"

#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Defined only for x86 builds. The intrinsics below sit behind it, so other processors compile the
// table code alone.
#define VLMSVC_AES_INSTRUCTIONS 1
#endif

namespace Vlmsvc {

namespace {

// te and td merge the byte substitution with the column mixing, so a new column costs four lookups
// and a few XORs. The four tables of a set hold the same words rotated by 0, 8, 16 and 24 bits,
// one for each byte position.
struct Tables {
  uint8_t sbox[256];
  uint8_t inverse[256];
  uint32_t te[4][256];
  uint32_t td[4][256];

  // Multiplies in GF(2^8) by shift and add: a set bit of b XORs in the current a, which doubles at
  // each step and is reduced with 0x1B on overflow. Mul(0x80, 2) gives 0x1B.
  static uint8_t Mul(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b) {
      if (b & 1) product ^= a;
      a = static_cast<uint8_t>((a << 1) ^ (a & 0x80 ? 0x1B : 0));
      b >>= 1;
    }
    return product;
  }
  // Shifting a 32-bit word by 32 is undefined, so a rotation by zero is answered separately.
  static uint32_t Ror(uint32_t w, int bits) { return bits == 0 ? w : (w >> bits) | (w << (32 - bits)); }
  static uint8_t Rotl8(uint8_t x, int s) { return static_cast<uint8_t>((x << s) | (x >> (8 - s))); }

  Tables() {
    // The S-box: the multiplicative inverse in GF(2^8) followed by the affine
    // transform, walking the field by powers of the generator 3.
    uint8_t p = 1, q = 1;
    // Zero has no inverse and the walk below never reaches it, so its entry is set by hand.
    sbox[0] = 0x63;
    // Each step multiplies p by 3 and divides q by 3, so q stays the inverse of p; the first gives
    // p = 3 and q = 0xF6. The powers of 3 visit all 255 non-zero values before p is 1 again, and
    // as p also starts at 1 the test has to come last.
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
      // The MixColumns factors 2, 1, 1, 3 from the top byte down. For i = 0, s is 0x63 and e is
      // 0xC66363A5.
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

// Built on the first call. The language makes the initialization of a local static thread-safe, so
// concurrent first users wait for one finished set.
const Tables& T() {
  static const Tables tables;
  return tables;
}

// Big-endian: the first byte of a column becomes the top byte, which the rounds index with w >>
// 24. Store must stay its exact reverse.
uint32_t Load(const uint8_t* b) { return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]; }
void Store(uint32_t w, uint8_t* b) {
  b[0] = static_cast<uint8_t>(w >> 24);
  b[1] = static_cast<uint8_t>(w >> 16);
  b[2] = static_cast<uint8_t>(w >> 8);
  b[3] = static_cast<uint8_t>(w);
}

}  // namespace

RijndaelCipher::~RijndaelCipher() = default;

// The arguments are checked before any member changes, so a refused call leaves an earlier key in
// force. A null chain stands for sixteen zero bytes.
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
  // The first four words are the key itself; each later one is the word four back XORed with the
  // previous word. The 44 words make eleven round keys.
  for (int i = 4; i < 44; ++i) {
    uint32_t temp = w[i - 1];
    if (i % 4 == 0) {
      // Rotates the word left by one byte and substitutes each byte: 0x09CF4F3C becomes
      // 0x8A84EB01, and the first round constant then makes it 0x8B84EB01.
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
      // The td tables undo the S-box before mixing, so passing the bytes through sbox first
      // cancels that and leaves the mixing alone. The outer two keys stay as they are, since no
      // mixing takes place where they are added.
      if (r > 0 && r < rounds_)
        k = t.td[0][t.sbox[k >> 24]] ^ t.td[1][t.sbox[(k >> 16) & 0xFF]] ^ t.td[2][t.sbox[(k >> 8) & 0xFF]] ^
            t.td[3][t.sbox[k & 0xFF]];
      decryptKeys_[4 * r + c] = k;
    }
  for (int i = 0; i < 44; ++i) {
    Store(encryptKeys_[i], encryptBytes_ + 4 * i);
    Store(decryptKeys_[i], decryptBytes_ + 4 * i);
  }
  // Set last, since Check takes it as the sign that both schedules are filled.
  keySet_ = true;
}

namespace {

// The rounds of one block, the same in both directions but for the tables
// and the columns: byte k of a new column i comes from column i + k Step
// (mod 4), Step 1 enciphering and -1 deciphering.
template <int Step>
void CipherBlock(const uint32_t (&round)[4][256], const uint8_t (&last)[256], const uint32_t* rk, int rounds,
                 const uint8_t* in, uint8_t* out) {
  // The mask also wraps negative numbers: with Step -1, column(0, 1) is -1 & 3 = 3.
  auto column = [](int i, int k) { return (i + k * Step) & 3; };
  // n collects a whole round before it replaces s, because each new column reads all four old
  // ones.
  uint32_t s[4], n[4];
  for (int i = 0; i < 4; ++i) s[i] = Load(in + 4 * i) ^ rk[i];
  for (int r = 1; r < rounds; ++r) {
    rk += 4;
    // Unrolled, the state stays in registers as four plain words would.
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i)
      n[i] = round[0][s[i] >> 24] ^ round[1][(s[column(i, 1)] >> 16) & 0xFF] ^
             round[2][(s[column(i, 2)] >> 8) & 0xFF] ^ round[3][s[column(i, 3)] & 0xFF] ^ rk[i];
    for (int i = 0; i < 4; ++i) s[i] = n[i];
  }
  rk += 4;
  // The last round does no column mixing, so it takes the plain byte table instead of the merged
  // words.
  for (int i = 0; i < 4; ++i) {
    uint32_t w = (uint32_t(last[s[i] >> 24]) << 24) | (uint32_t(last[(s[column(i, 1)] >> 16) & 0xFF]) << 16) |
                 (uint32_t(last[(s[column(i, 2)] >> 8) & 0xFF]) << 8) | last[s[column(i, 3)] & 0xFF];
    Store(w ^ rk[i], out + 4 * i);
  }
}

#ifdef VLMSVC_AES_INSTRUCTIONS
// The ten rounds through the AES instructions, eight blocks at a time so
// that their latencies overlap, then the rest one by one.  keys holds the
// eleven round keys as bytes; the deciphering ones are those of the
// equivalent inverse cipher, exactly as the table code keeps them.
template <bool Enciphering, bool Last = false>
__attribute__((target("aes,sse2"))) inline __m128i Round(__m128i state, __m128i key) {
  if constexpr (Enciphering)
    return Last ? _mm_aesenclast_si128(state, key) : _mm_aesenc_si128(state, key);
  else
    return Last ? _mm_aesdeclast_si128(state, key) : _mm_aesdec_si128(state, key);
}

// The target attribute compiles this for AES whatever the build flags, so it may run only after
// UseAesInstructions has agreed. keys must be 16-byte aligned for the aligned loads, which alignas
// on the key arrays provides; in and out need no alignment.
template <bool Enciphering>
__attribute__((target("aes,sse2"))) void AesInstructionBlocks(const uint8_t* keys, const uint8_t* in, uint8_t* out,
                                                             size_t blocks) {
  __m128i k[11];
  for (int r = 0; r < 11; ++r) k[r] = _mm_load_si128(reinterpret_cast<const __m128i*>(keys + 16 * r));
  size_t i = 0;
  // With 19 blocks this loop takes 0 to 7 and 8 to 15, and the single-block loop takes 16 to 18.
  for (; i + 8 <= blocks; i += 8) {
    __m128i b[8];
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j)
      b[j] = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * (i + j))), k[0]);
#pragma GCC unroll 9
    for (int r = 1; r < 10; ++r)
#pragma GCC unroll 8
      for (int j = 0; j < 8; ++j) b[j] = Round<Enciphering>(b[j], k[r]);
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * (i + j)), Round<Enciphering, true>(b[j], k[10]));
  }
  for (; i < blocks; ++i) {
    __m128i b = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * i)), k[0]);
    for (int r = 1; r < 10; ++r) b = Round<Enciphering>(b, k[r]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * i), Round<Enciphering, true>(b, k[10]));
  }
}

bool ProcessorHasAes() {
  static const bool has = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse2");
  return has;
}
#else
bool ProcessorHasAes() { return false; }
#endif

// Shared by all ciphers of the process. Relaxed order is enough: the flag guards no other data,
// and a change seen late alters only the path taken, not the bytes.
std::atomic<bool> aesAllowed{true};

bool UseAesInstructions() { return ProcessorHasAes() && aesAllowed.load(std::memory_order_relaxed); }

}  // namespace

bool RijndaelCipher::HasAesInstructions() { return ProcessorHasAes(); }

void RijndaelCipher::AllowAesInstructions(bool allowed) { aesAllowed.store(allowed, std::memory_order_relaxed); }

void RijndaelCipher::EncryptBlock(const uint8_t* in, uint8_t* out) const {
#ifdef VLMSVC_AES_INSTRUCTIONS
  if (UseAesInstructions()) return AesInstructionBlocks<true>(encryptBytes_, in, out, 1);
#endif
  const Tables& t = T();
  CipherBlock<1>(t.te, t.sbox, encryptKeys_, rounds_, in, out);
}

void RijndaelCipher::DecryptBlock(const uint8_t* in, uint8_t* out) const {
#ifdef VLMSVC_AES_INSTRUCTIONS
  if (UseAesInstructions()) return AesInstructionBlocks<false>(decryptBytes_, in, out, 1);
#endif
  const Tables& t = T();
  CipherBlock<-1>(t.td, t.inverse, decryptKeys_, rounds_, in, out);
}

// The key test comes first for a reason: blockLength_ is 0 until SetKey has run, and the remainder
// below would divide by zero.
void RijndaelCipher::Check(size_t length, int mode) const {
  if (!keySet_) throw RijndaelError("Object not Initialized");
  if (length == 0 || length % static_cast<size_t>(blockLength_) != 0)
    throw RijndaelError("Data not multiple of Block Size");
  if (mode != ECB) throw RijndaelError("Incorrect mode");
}

void RijndaelCipher::Encrypt(const uint8_t* input, uint8_t* output, size_t length, int mode) {
  Check(length, mode);
#ifdef VLMSVC_AES_INSTRUCTIONS
  // The whole buffer goes over in one call so that the eight-block loop can work; the loop below
  // handles one block at a time.
  if (UseAesInstructions()) return AesInstructionBlocks<true>(encryptBytes_, input, output, length / 16);
#endif
  for (size_t i = 0; i < length; i += 16) EncryptBlock(input + i, output + i);
}

void RijndaelCipher::Decrypt(const uint8_t* input, uint8_t* output, size_t length, int mode) {
  Check(length, mode);
#ifdef VLMSVC_AES_INSTRUCTIONS
  if (UseAesInstructions()) return AesInstructionBlocks<false>(decryptBytes_, input, output, length / 16);
#endif
  for (size_t i = 0; i < length; i += 16) DecryptBlock(input + i, output + i);
}

}  // namespace Vlmsvc

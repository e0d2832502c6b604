/*
 * Builds each request in two layers: an inner document with the parameters, enciphered and written
 * as hexadecimal, and an outer one that carries the game id and that text. The three Build methods
 * differ only in the inner elements and share Wrap, which calls EncryptToHex. DecryptFromHex runs
 * the same steps backwards for answers. Both directions set the key in the inherited cipher before
 * using it, so calls on one object must follow one another.
 */
#include "services/wire/RequestCodec.h"

#include <algorithm>
#include <new>

#include "services/wire/RequestXml.h"

namespace Vlmsvc {

namespace {

// Fills the chain argument of SetKey. ECB enciphers each block by itself, so no chaining value
// enters the result.
const uint8_t kZeroChain[16] = {};

// Rounds up to whole cipher blocks: 0 stays 0, 1 gives 16, 16 stays 16 and 17 gives 32.
size_t RoundUp16(size_t n) { return (n + 15) / 16 * 16; }

}  // namespace

void RequestCodec::BytesToHex(const uint8_t* bytes, size_t count, std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  // Appends after what the text already holds; the string grows once, by two digits a byte, and is
  // then filled in place.
  size_t start = text.size();
  text.resize(start + 2 * count);
  char* out = text.data() + start;
  for (size_t i = 0; i < count; ++i) {
    out[2 * i] = digits[bytes[i] >> 4];
    out[2 * i + 1] = digits[bytes[i] & 15];
  }
}

void RequestCodec::HexToBytes(const std::string& hex, std::vector<uint8_t>& bytes) {
  // The position moves on by two whatever the pair held. "4F7" gives 4F and 07, the last from a
  // lone digit; "4f" gives 04, because lower-case letters end a pair; "G1" gives 00, because the
  // pair ends before its first digit.
  for (size_t pos = 0; pos < hex.size(); pos += 2) {
    unsigned value = 0;
    for (size_t k = pos; k < pos + 2; ++k) {
      if (k >= hex.size()) break;
      char c = hex[k];
      unsigned digit;
      if (c >= '0' && c <= '9')
        digit = static_cast<unsigned>(c - '0');
      else if (c >= 'A' && c <= 'F')
        digit = static_cast<unsigned>(c - 'A' + 10);
      else
        break;
      value = value * 16 + digit;
    }
    bytes.push_back(static_cast<uint8_t>(value));
  }
}

HRESULT RequestCodec::EncryptToHex(const std::string& certificate, const std::string& plain, std::string& hex) {
  if (certificate.size() != 16 || plain.empty()) return E_INVALIDARG;
  try {
    SetKey(reinterpret_cast<const uint8_t*>(certificate.data()), kZeroChain, 16, 16);
    size_t n = RoundUp16(plain.size());
    // The tail of the last block is filled with zero bytes: 20 characters become 32 bytes, 12 of
    // them padding. The true length is not recorded, so DecryptFromHex takes the first zero byte
    // as the end, and a text with a zero byte inside would come back shortened.
    std::vector<uint8_t> block(n, 0);
    std::copy(plain.begin(), plain.end(), block.begin());
    std::vector<uint8_t> cipher(n);
    Encrypt(block.data(), cipher.data(), n, ECB);
    std::string text;
    BytesToHex(cipher.data(), n, text);
    // The caller's string changes only here, after the steps that can throw.
    hex.swap(text);
    return S_OK;
  } catch (const RijndaelError&) {
    return E_FAIL;
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
}

HRESULT RequestCodec::DecryptFromHex(const std::string& certificate, const std::string& hex, std::string& plain) {
  if (certificate.size() != 16 || hex.empty()) return E_INVALIDARG;
  try {
    std::vector<uint8_t> bytes;
    HexToBytes(hex, bytes);
    SetKey(reinterpret_cast<const uint8_t*>(certificate.data()), kZeroChain, 16, 16);
    size_t n = RoundUp16(bytes.size());
    // Decrypt works on whole blocks, so an incomplete last one is filled with zeros: 20 bytes
    // become 32. Its deciphered content is then not the original text, but the call still
    // succeeds.
    bytes.resize(n, 0);
    std::vector<uint8_t> out(n + 1, 0);
    Decrypt(bytes.data(), out.data(), n, ECB);
    // Finds where the zero padding starts. A text that fills its blocks exactly has no padding,
    // and the scan then stops at n.
    size_t length = 0;
    while (length < n && out[length] != 0) ++length;
    plain.assign(reinterpret_cast<const char*>(out.data()), length);
    return S_OK;
  } catch (const RijndaelError&) {
    return E_FAIL;
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
}

std::string RequestCodec::Wrap(const std::string& certificate, int32_t game, const std::string& inner) {
  std::string hex;
  // A failed encipherment leaves the data element empty; the document is
  // still sent.
  EncryptToHex(certificate, inner, hex);
  // The game id stands here in the clear and again inside the enciphered part. Hexadecimal digits
  // hold nothing that Escape would change.
  return RequestXml::Parameters(RequestXml::Id(game) + RequestXml::Data(hex));
}

std::string RequestCodec::BuildReportRequest(const OLECHAR* certificate, int32_t game, int32_t gameMode,
                                             const OLECHAR* name, int64_t score, const OLECHAR* description,
                                             const OLECHAR* login, const OLECHAR* password) {
  // Each writer escapes its own text, and Parameters then takes the joined markup as it is;
  // escaping the whole again would destroy the tags. The texts are converted to 8-bit characters
  // first, so the cipher works on those bytes.
  std::string inner = RequestXml::Parameters(
      RequestXml::Id(game) + RequestXml::Mode(gameMode) + RequestXml::Name(AnsiFromBstr(name)) +
      RequestXml::Value(score) + RequestXml::Description(AnsiFromBstr(description)) +
      RequestXml::Email(AnsiFromBstr(login)) + RequestXml::Password(AnsiFromBstr(password)));
  return Wrap(AnsiFromBstr(certificate), game, inner);
}

std::string RequestCodec::BuildListRequest(const OLECHAR* certificate, int32_t game, int32_t count,
                                           const OLECHAR* login, const OLECHAR* password) {
  // The login and password go into the inner document, so they travel enciphered; the outer one
  // shows only the game id.
  std::string inner =
      RequestXml::Parameters(RequestXml::Id(game) + RequestXml::Count(count) + RequestXml::Email(AnsiFromBstr(login)) +
                             RequestXml::Password(AnsiFromBstr(password)));
  return Wrap(AnsiFromBstr(certificate), game, inner);
}

std::string RequestCodec::BuildDownloadRequest(const OLECHAR* certificate, int32_t game, int32_t number,
                                               const OLECHAR* login, const OLECHAR* password) {
  // The same shape as the list request, with the number of the wanted item in place of a count.
  std::string inner = RequestXml::Parameters(RequestXml::Id(game) + RequestXml::Number(number) +
                                             RequestXml::Email(AnsiFromBstr(login)) +
                                             RequestXml::Password(AnsiFromBstr(password)));
  return Wrap(AnsiFromBstr(certificate), game, inner);
}

}  // namespace Vlmsvc

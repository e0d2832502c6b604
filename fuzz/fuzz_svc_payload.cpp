// The payload path of the services, for an answer's data text and a cache
// file's text alike: the lenient hexadecimal decoding, the decipherment under
// a certificate and the scores and content readers on what comes out.  The input is a
// 16-byte certificate followed by the hexadecimal text.
// Nothing may crash; the decoding gives one byte per pair of characters,
// and enciphering then deciphering gives back the text up to its first zero.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "services/content/ContentListReader.h"
#include "services/wire/RequestCodec.h"
#include "services/wire/ScoreXmlReader.h"

using namespace Vlmsvc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  std::vector<uint8_t> bytes;
  RequestCodec::HexToBytes(input, bytes);
  if (bytes.size() != (input.size() + 1) / 2) std::abort();
  std::string hex;
  RequestCodec::BytesToHex(bytes.data(), bytes.size(), hex);
  std::vector<uint8_t> again;
  RequestCodec::HexToBytes(hex, again);
  if (again != bytes) std::abort();

  if (size < 16) return 0;
  const std::string certificate = input.substr(0, 16);
  const std::string text = input.substr(16);
  RequestCodec codec;
  std::string plain;
  const HRESULT hr = codec.DecryptFromHex(certificate, text, plain);
  if (text.empty() ? hr != E_INVALIDARG : hr != S_OK) std::abort();
  if (plain.find('\0') != std::string::npos || plain.size() > (text.size() + 1) / 2 + 15) std::abort();
  ScoreXmlReader reader;
  reader.Parse(plain);
  ContentListReader content;
  content.Parse(plain);

  // The other direction: the text enciphered comes back up to its first zero.
  std::string enciphered, back;
  if (codec.EncryptToHex(certificate, text, enciphered) == S_OK) {
    if (enciphered.size() % 32 != 0) std::abort();
    if (codec.DecryptFromHex(certificate, enciphered, back) != S_OK) std::abort();
    if (back != text.substr(0, text.find('\0'))) std::abort();
  }
  return 0;
}

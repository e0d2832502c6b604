// Each service object's payload codec: the inner request documents and the
// answers' payloads are enciphered with AES-128 in ECB under the caller's
// 16-character certificate and travel as upper-case hexadecimal text.  Also
// builds the three request documents.
//
// Operations set the key again each time, so one certificate never carries
// over into another call; two operations on one codec must not overlap.
#pragma once

#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "services/wire/RijndaelCipher.h"

namespace Vlmsvc {

class RequestCodec : public RijndaelCipher {
 public:
  // E_INVALIDARG (output untouched) when the certificate is not 16 bytes or
  // the text is empty; E_FAIL when a failure was raised (output untouched).
  HRESULT EncryptToHex(const std::string& certificate, const std::string& plain, std::string& hex);
  HRESULT DecryptFromHex(const std::string& certificate, const std::string& hex, std::string& plain);

  static void BytesToHex(const uint8_t* bytes, size_t count, std::string& text);
  // Lenient: each pair converts up to its first character that is not 0-9 or
  // A-F; every pair gives one byte.  Never fails.
  static void HexToBytes(const std::string& hex, std::vector<uint8_t>& bytes);

  // The outer request documents; text arguments are the interface's UTF-16
  // strings and are converted to the 8-bit code page here.
  std::string BuildReportRequest(const OLECHAR* certificate, int32_t game, int32_t gameMode, const OLECHAR* name,
                                 int64_t score, const OLECHAR* description, const OLECHAR* login,
                                 const OLECHAR* password);
  std::string BuildListRequest(const OLECHAR* certificate, int32_t game, int32_t count, const OLECHAR* login,
                               const OLECHAR* password);
  std::string BuildDownloadRequest(const OLECHAR* certificate, int32_t game, int32_t number, const OLECHAR* login,
                                   const OLECHAR* password);

 private:
  std::string Wrap(const std::string& certificate, int32_t game, const std::string& inner);
};

}  // namespace Vlmsvc

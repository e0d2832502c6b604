/*
 * Keeps an error number and its text for a service object and turns failed checks into that state
 * plus an HRESULT. The checks go through Fail, which records the pair before it returns, so a
 * caller can pass the result on and leave the details to be read later. The property getters
 * report their own failures by HRESULT alone and leave the state as it is.
 */
#include "services/wire/ServiceBase.h"

#include <new>

namespace Vlmsvc {

void ServiceBase::SetError(int32_t code, const char* text) {
  // Copying may throw, while the assignment and the swap cannot, so number and text change
  // together or not at all.
  std::string copy = text ? text : "";
  error_ = code;
  description_.swap(copy);
}

HRESULT ServiceBase::Fail(int32_t code, const char* text, HRESULT result) {
  SetError(code, text);
  return result;
}

HRESULT ServiceBase::CheckCertificateAndGame(BSTR certificate, int32_t game) {
  // A null certificate counts as length 0 and gets the blank error, not the length one.
  UINT length = certificate ? SysStringLen(certificate) : 0;
  if (length == 0) return Fail(ErrBadCertificate, ErrorText::kCertificateBlank, E_INVALIDARG);
  if (length != 16) return Fail(ErrBadCertificate, ErrorText::kCertificateLength, E_INVALIDARG);
  if (game <= 0) return Fail(ErrBadGame, ErrorText::kBadGame, E_INVALIDARG);
  return S_OK;
}

HRESULT ServiceBase::CheckNames(const std::string& companyName, const std::string& gameFolder) {
  if (companyName.empty()) return Fail(ErrCompanyNotSet, ErrorText::kCompanyNotSet, E_FAIL);
  if (gameFolder.empty()) return Fail(ErrGameNotSet, ErrorText::kGameNotSet, E_FAIL);
  return S_OK;
}

void ServiceBase::ClearError() {
  error_ = ErrNone;
  description_.clear();
}

const char* ServiceBase::SoapClientErrorText(int clientCode) {
  static const char* const texts[] = {
      "Initialization failed. Possibly caused by an MSXML installation problem.",
      "Out of memory.",
      "Failed to generate the response.",
      "Failed to connect to the server.",
      "Failed to send the message.",
      "Server error.",
      "The server returned a SOAP fault.",
      "Failed to parse a SOAP fault.",
      "Failed while reading the response.",
      "Failed while parsing the response.",
  };
  // Codes start at 1: code 1 reads texts[0] and code 10 reads texts[9].
  return clientCode >= 1 && clientCode <= 10 ? texts[clientCode - 1] : nullptr;
}

void ServiceBase::SetSoapClientError(int clientCode) {
  if (const char* text = SoapClientErrorText(clientCode)) SetError(clientCode, text);
}

HRESULT ServiceBase::get_Error(int32_t* value) const {
  if (!value) return E_FAIL;
  *value = error_;
  return S_OK;
}

HRESULT ServiceBase::get_ErrorDescription(BSTR* value) const {
  if (!value) return E_FAIL;
  BSTR text = nullptr;
  try {
    text = BstrFromAnsi(description_);
  } catch (const std::bad_alloc&) {
  }
  // Covers both a null result and a caught bad_alloc; the out pointer is not written.
  if (!text) return E_OUTOFMEMORY;
  *value = text;
  return S_OK;
}

}  // namespace Vlmsvc

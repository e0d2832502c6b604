// The error state every service object carries: the number read through the
// Error property and the text read through ErrorDescription.  It is plain
// data of the object, guarded by no lock.
#pragma once

#include <string>

#include "platform/com/Com.h"
#include "services/wire/ErrorConstants.h"

namespace Vlmsvc {

class ServiceBase {
 public:
  // Both together; a null text is the empty text.
  void SetError(int32_t code, const char* text);
  void ClearError();
  // Client codes 1 to 10 of a failed SOAP call become the error with their
  // text; any other code changes nothing.
  void SetSoapClientError(int clientCode);

  // Sets the error and answers result: the return of a failed check.
  HRESULT Fail(int32_t code, const char* text, HRESULT result);
  // The checks the requests share, in their order; each failing one sets
  // its error.  The certificate present and of 16 characters, then the game
  // above 0 (E_INVALIDARG); the company name, then the game folder set
  // (E_FAIL).  S_OK when they pass.
  HRESULT CheckCertificateAndGame(BSTR certificate, int32_t game);
  HRESULT CheckNames(const std::string& companyName, const std::string& gameFolder);

  int32_t Error() const { return error_; }
  const std::string& ErrorDescription() const { return description_; }

  // The two properties: E_FAIL for a null out pointer, E_OUTOFMEMORY when the
  // string cannot be made.  The out pointer's former value is not read.
  HRESULT get_Error(int32_t* value) const;
  HRESULT get_ErrorDescription(BSTR* value) const;

  // The text of a SOAP client code 1 to 10, or null.
  static const char* SoapClientErrorText(int clientCode);

 private:
  int32_t error_ = ErrNone;
  std::string description_;
};

}  // namespace Vlmsvc

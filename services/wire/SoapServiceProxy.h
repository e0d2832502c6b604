// The SOAP 1.1 client of one web service (document/literal, wrapped): the
// operations func1 and func2 take one string and give back one string.
//
// A proxy is made for one service call and destroyed with it.  A failed call
// leaves a client error code 1 to 10 (ClientError) that the service turns into
// its error state:
//   2  the parameter could not be prepared (memory)
//   3  the envelope could not be written (memory)
//   5  no answer: no connection, a send or receive failure, a time-out, a
//      stop, an error status other than 500, no usable endpoint
//   6  a success status other than 200 and 202, or 304, 305
//   7  status 500 with a SOAP fault;  8  status 500 without a readable one
//   10 the answer is not the operation's response (202 included: no answer)
// Codes 1 (the XML reader could not be made) and 9 (the answer could not be
// obtained for reading) have no cause in this client.
#pragma once

#include <atomic>
#include <string>

#include "platform/com/Com.h"

namespace Vlmsvc {

class SoapServiceProxy {
 public:
  static constexpr size_t kMaxUrlLength = 260;

  // servicePath: "/hs/hssv1.asmx"; namespacePath: "/hs/".
  SoapServiceProxy(const char* servicePath, const char* namespacePath);
  virtual ~SoapServiceProxy();

  // The endpoint URL into buffer: E_INVALIDARG for a missing buffer, E_FAIL
  // when it does not fit (with its terminating zero) or is longer than 260.
  HRESULT Endpoint(char* buffer, size_t size) const;
  // E_FAIL, and no endpoint, when the text is not an http URL with a host of
  // letters, digits, '-' and '.' (and an optional port).
  HRESULT SetEndpoint(const char* url);
  const std::string& Namespace() const { return namespace_; }

  HRESULT func1(BSTR xml, BSTR* func1Result) { return Call("func1", xml, func1Result); }
  HRESULT func2(BSTR xml, BSTR* func2Result) { return Call("func2", xml, func2Result); }

  int ClientError() const { return clientError_; }

  // A flag another thread may set to abandon the call in progress (it then
  // fails with client code 5 within about 50 ms).
  void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
  // The socket time-out of each wait; 10 s.
  void SetTimeoutMs(long ms) { timeoutMs_ = ms; }
  long TimeoutMs() const { return timeoutMs_; }

 private:
  HRESULT Call(const char* operation, BSTR xml, BSTR* result);
  HRESULT Fail(int clientError);

  std::string endpoint_;
  std::string namespace_;
  int clientError_ = 0;
  const std::atomic<bool>* stop_ = nullptr;
  long timeoutMs_ = 10000;
};

}  // namespace Vlmsvc

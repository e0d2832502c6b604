// The HTTP client the services library posts its SOAP messages with.
//
// One call is one POST (HTTP/1.1) of a body with the caller's headers.  Each
// socket wait (connecting, sending, waiting for the answer) gives up after the
// request's time-out, 10 s unless told otherwise.  The redirections 301, 302
// and 303 are followed with the POST kept (same body and headers), up to ten
// of them; any other status ends the exchange and is handed back.  A caller
// may stop a call from another thread through its stop flag: it is polled at
// least every 50 ms.  Only http and https URLs are fetched.
//
// Depends on libcurl.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace Platform {

struct HttpRequest {
  std::string url;
  std::vector<std::string> headers;  // "Name: value" lines
  std::string body;
  long socketTimeoutMs = 10000;
  const std::atomic<bool>* stop = nullptr;
};

struct HttpResponse {
  enum class Outcome {
    Answered,  // a status line came back; see status
    Failed,    // no answer: no connection, a send or receive failure, a time-out
    Stopped,   // the caller's stop flag ended the call
  };
  Outcome outcome = Outcome::Failed;
  long status = 0;
  std::string body;
  std::string error;  // what went wrong, for Failed
};

class HttpClient {
 public:
  static HttpResponse Post(const HttpRequest& request);
};

}  // namespace Platform

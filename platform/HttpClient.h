// The HTTP client the services library posts its SOAP messages with.
//
// One call is one POST (HTTP/1.1) of a body with the caller's headers, or
// one GET whose body is handed piece by piece to the caller's sink.  Each
// socket wait (connecting, sending, waiting for the answer) gives up after the
// request's time-out, 10 s unless told otherwise.  The redirections 301, 302
// and 303 are followed with the POST kept (same body and headers), up to ten
// of them (a GET stays a GET); any other status ends the exchange and is
// handed back.  A caller may stop a call from another thread through its
// stop flag: it is polled at least every 50 ms.  Only http and https URLs are
// fetched.
//
// Depends on libcurl.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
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

// Receives the body of a GET as it arrives; answering false ends the call
// as Failed.  Only the body of the final answer reaches it.
using HttpBodySink = std::function<bool(const char* data, size_t size)>;
// Told the bytes received so far and the announced length (-1 when the
// server announced none), whenever bytes have arrived.
using HttpProgress = std::function<void(int64_t received, int64_t total)>;

class HttpClient {
 public:
  static HttpResponse Post(const HttpRequest& request);
  // request.body is not sent; the response's body stays empty (the sink has
  // it).  The sink sees only a 200 answer's body.
  static HttpResponse Get(const HttpRequest& request, const HttpBodySink& sink, const HttpProgress& progress = {});
};

}  // namespace Platform

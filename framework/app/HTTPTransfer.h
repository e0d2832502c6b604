// One HTTP/1.x request sent over a plain TCP connection on a worker thread.
//
// The caller supplies the whole request text; the transfer finds the host and
// port in the URL, connects, sends the text as it is and collects the
// response body.  The owner polls the result.  Every change of the result
// passes through the application's demo stream, so a played demo sees the
// recorded outcome without touching the network.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/TcpSocket.h"

namespace Zuvi {

enum {
  HTTP_RESULT_DONE = 0,
  HTTP_RESULT_IDLE = 1,
  HTTP_RESULT_PENDING = 2,
  HTTP_RESULT_NOT_FOUND = 3,
  HTTP_RESULT_BAD_STATUS = 4,
  HTTP_RESULT_CANCELLED = 5,
  HTTP_RESULT_SOCKET_ERROR = 6,  // also: the response ended before its body did
  HTTP_RESULT_HOST_NOT_FOUND = 7,
  HTTP_RESULT_CONNECT_FAILED = 8,
  HTTP_RESULT_SEND_FAILED = 9
};

class HTTPTransfer {
 public:
  HTTPTransfer();
  virtual ~HTTPTransfer();
  HTTPTransfer(const HTTPTransfer&) = delete;
  HTTPTransfer& operator=(const HTTPTransfer&) = delete;

  void Start(const std::string& url, const std::string& requestText);
  void Prepare(const std::string& url);
  // Stops a running worker and waits for it, then back to idle.
  void Reset();
  // Waits until the transfer is no longer busy.
  void WaitFor();
  // Passes the result through the demo stream; read the result and the
  // content after it.
  void SyncResultWithDemo();
  // Asks a running worker to stop; the result becomes cancelled.
  void Cancel();

  int GetResult() const { return result; }
  std::string GetContent() const;

  int transferId = 0;
  std::string url;
  std::string host;
  uint16_t port = 80;
  std::atomic<bool> busy{false};
  std::atomic<bool> threadRunning{false};
  std::atomic<bool> abortFlag{false};
  std::atomic<bool> cancelRequested{false};
  std::atomic<int> result{HTTP_RESULT_IDLE};
  int lastSyncedResult = HTTP_RESULT_IDLE;

 private:
  void WorkerProc();
  // Waits, 100 ms at a time, until the socket can be read (or written) or
  // the transfer is stopped; false when the wait itself failed.
  bool WaitSocketReady(Platform::TcpSocket& socket, bool read);
  void ReceiveAndParse(Platform::TcpSocket& socket);
  void AppendContent(const char* data, size_t count);
  void Fail(int code);
  void JoinWorker();

  std::string request_;
  std::string content_;
  mutable std::mutex contentLock_;
  std::thread worker_;
};

}  // namespace Zuvi

/*
 * Sends one prepared HTTP request on a worker thread and collects the response body. Start takes
 * host and port from the URL and launches WorkerProc, which connects, sends and hands over to
 * ReceiveAndParse, while the owner polls the result or blocks in WaitFor. abortFlag stops the
 * worker's loops, whether set by a failure or from outside, and cancelRequested marks the stop as
 * a cancel. SyncResultWithDemo records outcomes into a demo or, in playback, supplies them in
 * place of the worker.
 */
#include "framework/app/HTTPTransfer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "framework/app/ZuviAppBase.h"
#include "platform/Clock.h"

namespace Zuvi {

namespace {

// Demo records are matched by this number, so playback has to create and start transfers in the
// same order as the recording did.
std::atomic<int> gNextTransferId{1};

int NextTransferId() { return gNextTransferId++; }

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

std::string Trim(const std::string& text) {
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = text.find_last_not_of(" \t");
  return text.substr(b, e - b + 1);
}

// A chunk-size line: hex digits, optionally followed by ";" and extensions.
// -1 when it holds no size.
long long ParseChunkSize(const std::string& line) {
  std::string digits = Trim(line.substr(0, line.find(';')));
  // Eight digits reach at most 4294967295, so the sum below cannot overflow a long long.
  if (digits.empty() || digits.size() > 8) return -1;
  long long size = 0;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
    // "1A;name" is cut to "1A" and gives 1 * 16 + 10 = 26.
    size = size * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
  }
  return size;
}

}  // namespace

HTTPTransfer::HTTPTransfer() : transferId(NextTransferId()) {}

HTTPTransfer::~HTTPTransfer() {
  // The worker uses this object's members, so it is told to stop and joined before they are
  // destroyed.
  cancelRequested = true;
  abortFlag = true;
  JoinWorker();
}

void HTTPTransfer::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

// Returns a copy made under the lock, since the worker may be appending at the same time.
std::string HTTPTransfer::GetContent() const {
  std::lock_guard<std::mutex> hold(contentLock_);
  return content_;
}

void HTTPTransfer::AppendContent(const char* data, size_t count) {
  std::lock_guard<std::mutex> hold(contentLock_);
  content_.append(data, count);
}

// The code survives to the end, because WorkerProc turns only a pending result into done.
void HTTPTransfer::Fail(int code) {
  result = code;
  abortFlag = true;
}

// Returns at once; the worker itself sets the cancelled result when it comes to its end.
void HTTPTransfer::Cancel() {
  cancelRequested = true;
  abortFlag = true;
}

void HTTPTransfer::Reset() {
  if (threadRunning) {
    cancelRequested = true;
    abortFlag = true;
    WaitFor();
  }
  // A worker that has already finished must still be joined before Start can assign a new thread.
  JoinWorker();
  transferId = NextTransferId();
  // Both are set together, so that going back to idle does not count as a change to record in a
  // demo.
  result = lastSyncedResult = HTTP_RESULT_IDLE;
  {
    std::lock_guard<std::mutex> hold(contentLock_);
    content_.clear();
  }
  url.clear();
  request_.clear();
  // Cleared only after the join; earlier, a worker about to stop would carry on.
  abortFlag = false;
  cancelRequested = false;
}

void HTTPTransfer::Prepare(const std::string& newUrl) {
  Reset();
  // Reset has just taken a number too, so each start uses up two. Dropping one would shift the
  // numbers away from those in existing demos.
  transferId = NextTransferId();
  url = newUrl;
  abortFlag = false;
  cancelRequested = false;
  result = HTTP_RESULT_PENDING;
  port = 80;
  size_t start = url.find("//");
  start = start == std::string::npos ? 0 : start + 2;
  size_t end = url.find('/', start);
  host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  size_t colon = host.find(':');
  if (colon != std::string::npos) {
    port = static_cast<uint16_t>(std::atoi(host.c_str() + colon + 1));
    host.erase(colon);
  }
}

void HTTPTransfer::Start(const std::string& newUrl, const std::string& requestText) {
  Prepare(newUrl);
  request_ = requestText;
  busy = true;
  // A played demo brings the outcome from its records.
  if (gZuviApp && gZuviApp->playingDemo) return;
  // Set before the thread starts, or a quick worker's false could be overwritten and the transfer
  // would look as if it were running forever.
  threadRunning = true;
  worker_ = std::thread([this] { WorkerProc(); });
}

void HTTPTransfer::WaitFor() {
  while (busy) {
    // In playback no worker exists, and this call is what clears busy.
    SyncResultWithDemo();
    if (!busy) break;
    Platform::SleepMilliseconds(20);
  }
}

void HTTPTransfer::SyncResultWithDemo() {
  ZuviAppBase* app = gZuviApp;
  if (!app) return;
  if (app->playingDemo) {
    // Anything but a transfer record at the head of the stream is left for its own reader.
    if (app->DemoStreamExhausted() || !app->DemoReadRecordHeader() || app->demoShortCode || app->demoCode != 17)
      return;
    Buffer& stream = app->demoBuffer;
    int mark = stream.readBitPos;
    if (stream.ReadLong() != transferId) {
      // The record belongs to another transfer: left in place for it.
      stream.readBitPos = mark;
      return;
    }
    // Reads the fields in the order in which the recording branch below writes them: id, result,
    // text.
    int recorded = stream.ReadByte();
    std::string text = stream.ReadString();
    {
      std::lock_guard<std::mutex> hold(contentLock_);
      content_ = std::move(text);
    }
    result = recorded;
    lastSyncedResult = recorded;
    app->demoNeedHeader = true;
    if (recorded != HTTP_RESULT_PENDING) busy = false;
  } else if (app->recordingDemo && result != lastSyncedResult) {
    // Read once, as the worker may change it meanwhile; a later change then differs from
    // lastSyncedResult and gets a record of its own.
    int now = result;
    app->DemoWriteHeader(17);
    app->demoBuffer.WriteLong(transferId);
    app->demoBuffer.WriteByte(static_cast<uint8_t>(now));
    app->demoBuffer.WriteString(now == HTTP_RESULT_PENDING ? std::string() : GetContent());
    lastSyncedResult = now;
  }
}

// Waits in slices of 100 ms so that a stop request is noticed between them.
bool HTTPTransfer::WaitSocketReady(Platform::TcpSocket& socket, bool read) {
  while (!abortFlag) {
    switch (socket.Wait(read, 100)) {
      case Platform::TcpSocket::WaitResult::Ready:
        return true;
      case Platform::TcpSocket::WaitResult::Failed:
        Fail(HTTP_RESULT_SOCKET_ERROR);
        return false;
      case Platform::TcpSocket::WaitResult::TimedOut:
        break;
    }
  }
  return true;  // stopped by someone else: the caller checks abortFlag
}

void HTTPTransfer::WorkerProc() {
  {
    // The inner block destroys the socket before the outcome is settled and busy is cleared.
    Platform::TcpSocket socket;
    if (!socket.Open()) Fail(HTTP_RESULT_SOCKET_ERROR);
    uint32_t address = 0;
    if (!abortFlag && !Platform::TcpSocket::ResolveHost(host, address)) Fail(HTTP_RESULT_HOST_NOT_FOUND);
    if (!abortFlag) {
      switch (socket.StartConnect(address, port)) {
        case Platform::TcpSocket::ConnectResult::Failed:
          Fail(HTTP_RESULT_CONNECT_FAILED);
          break;
        case Platform::TcpSocket::ConnectResult::InProgress:
          // A refused connection also makes the socket writable; its error
          // tells the two apart.
          if (!WaitSocketReady(socket, false) || (!abortFlag && !socket.ConnectSucceeded()))
            Fail(HTTP_RESULT_CONNECT_FAILED);
          break;
        case Platform::TcpSocket::ConnectResult::Connected:
          break;
      }
    }
    while (!request_.empty() && !abortFlag) {
      WaitSocketReady(socket, false);
      if (abortFlag) break;
      // Send may take just part of the request; what was sent is erased and the loop waits for
      // room again. The cap of 1 << 20 keeps the size within an int.
      int sent = socket.Send(request_.data(), static_cast<int>(std::min<size_t>(request_.size(), 1 << 20)));
      if (sent > 0)
        request_.erase(0, static_cast<size_t>(sent));
      else if (sent < 0)
        Fail(HTTP_RESULT_SEND_FAILED);
    }
    if (!abortFlag) ReceiveAndParse(socket);
  }
  // A cancel overrides whatever result was reached, even a failure.
  if (cancelRequested) {
    result = HTTP_RESULT_CANCELLED;
    abortFlag = true;
  } else if (result == HTTP_RESULT_PENDING) {
    result = HTTP_RESULT_DONE;
  }
  threadRunning = false;
  // Cleared last, because WaitFor returns on it and the result must be final by then.
  busy = false;
}

// Works through the received bytes as a state machine: data holds them and pos marks how far they
// are parsed. A step that lacks bytes leaves pos where it is, which makes the next pass read from
// the socket.
void HTTPTransfer::ReceiveAndParse(Platform::TcpSocket& socket) {
  enum class Phase { Headers, Chunked, Sized, UntilClose };
  Phase phase = Phase::Headers;
  bool chunked = false;
  long long contentLength = 0;
  long long chunkLeft = -1;  // -1: no chunk open
  std::string data;
  size_t pos = 0;
  bool progressed = false;
  bool complete = false;

  while (!abortFlag && !complete) {
    // One read may bring several lines or chunks, so the socket is read only after a pass that
    // consumed nothing; waiting earlier could stall on data already here.
    if (!progressed) {
      if (!WaitSocketReady(socket, true) || abortFlag) break;
      char piece[256];
      int n = socket.Receive(piece, sizeof piece);
      if (n <= 0) break;  // closed, or an error
      data.append(piece, static_cast<size_t>(n));
    }
    size_t before = pos;
    switch (phase) {
      case Phase::Headers: {
        size_t end = data.find("\r\n", pos);
        if (end == std::string::npos) break;
        std::string line = data.substr(pos, end - pos);
        pos = end + 2;
        if (line.compare(0, 7, "HTTP/1.") == 0) {
          // In "HTTP/1.1 200 OK" the code is at 9 to 11. Any status but 200 fails the transfer, so
          // redirects are not followed.
          std::string status = line.size() >= 12 ? line.substr(9, 3) : std::string();
          if (status == "404")
            Fail(HTTP_RESULT_NOT_FOUND);
          else if (status != "200")
            Fail(HTTP_RESULT_BAD_STATUS);
        } else if (StartsWithNoCase(line, "Transfer-Encoding:")) {
          std::string value = Trim(line.substr(18));
          if (!StartsWithNoCase(value, "identity") || value.size() != 8) chunked = true;
        } else if (StartsWithNoCase(line, "Content-Length:")) {
          std::string value = Trim(line.substr(15));
          char* stop = nullptr;
          long long n = std::strtoll(value.c_str(), &stop, 10);
          // A missing, malformed or zero length becomes 0, and the body is then read until the
          // connection closes.
          contentLength = (!value.empty() && stop && *stop == '\0' && n > 0) ? n : 0;
        } else if (line.empty()) {
          // Chunked wins over a length when both were sent.
          phase = chunked ? Phase::Chunked : contentLength > 0 ? Phase::Sized : Phase::UntilClose;
        }
        break;
      }
      case Phase::Chunked: {
        if (chunkLeft < 0) {
          size_t end = data.find("\r\n", pos);
          if (end == std::string::npos) break;
          long long size = ParseChunkSize(data.substr(pos, end - pos));
          pos = end + 2;
          if (size < 0) {
            Fail(HTTP_RESULT_SOCKET_ERROR);
            break;
          }
          if (size == 0) {
            // The zero chunk ends the body; trailer lines after it are not read.
            complete = true;
            break;
          }
          chunkLeft = size;
        }
        // A chunk may arrive in pieces: with 100 bytes due and 30 here, 30 are appended and
        // chunkLeft drops to 70.
        size_t take = static_cast<size_t>(std::min<long long>(chunkLeft, static_cast<long long>(data.size() - pos)));
        if (take > 0) {
          AppendContent(data.data() + pos, take);
          pos += take;
          chunkLeft -= static_cast<long long>(take);
        }
        // The chunk's own line end follows it.
        if (chunkLeft == 0 && data.size() - pos >= 2) {
          // chunkLeft stays 0 until both bytes are here, so a line end split between two reads is
          // not taken for a size line.
          pos += 2;
          chunkLeft = -1;
        }
        break;
      }
      case Phase::Sized: {
        // Bytes beyond the announced length are never appended.
        size_t take =
            static_cast<size_t>(std::min<long long>(contentLength, static_cast<long long>(data.size() - pos)));
        AppendContent(data.data() + pos, take);
        pos += take;
        contentLength -= static_cast<long long>(take);
        if (contentLength == 0) complete = true;
        break;
      }
      case Phase::UntilClose:
        AppendContent(data.data() + pos, data.size() - pos);
        pos = data.size();
        break;
    }
    // Worked out before the buffer is trimmed, since trimming sets pos to 0 and the comparison
    // would no longer tell progress.
    progressed = pos != before;
    // What was parsed is no longer needed.
    if (pos > 4096) {
      data.erase(0, pos);
      pos = 0;
    }
  }
  // A body that stops before its announced end is a failed transfer, not a
  // finished one.
  if (!abortFlag && !complete && phase != Phase::UntilClose) Fail(HTTP_RESULT_SOCKET_ERROR);
}

}  // namespace Zuvi

/*
 * Runs blocking HTTP exchanges over libcurl. Post and Get both enter Exchange, which sets libcurl
 * up once and calls TransferOnce for each hop of a redirection chain. TransferOnce drives a single
 * easy handle through a multi handle, so that between short waits its loop can look at the stop
 * flag and at how long nothing has moved. Collect and Progress are called by libcurl on the
 * calling thread during that loop. Failures come back in the HttpResponse.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <mutex>

namespace Platform {

namespace {

// Calls may start on several threads at once; the flag lets just one of them run the global setup
// while the others wait for it.
std::once_flag g_curlInit;

// Where the body of one exchange goes: into the response, or for a GET to
// the caller's sink (only a 200 answer's body; a redirection's or an error's
// is dropped).
struct BodyTarget {
  CURL* easy = nullptr;
  std::string* body = nullptr;
  // Null for a POST, whose body is collected whatever the status.
  const HttpBodySink* sink = nullptr;
  const HttpProgress* progress = nullptr;
  int64_t received = 0;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* target = static_cast<BodyTarget*>(user);
  size_t n = size * count;
  if (!target->sink) {
    target->body->append(data, n);
    return n;
  }
  long status = 0;
  curl_easy_getinfo(target->easy, CURLINFO_RESPONSE_CODE, &status);
  // Claiming the bytes as taken lets the transfer run to its end, so that the status and
  // redirection target can still be read.
  if (status != 200) return n;
  if (!(*target->sink)(data, n)) return 0;  // ends the transfer with a write error
  target->received += static_cast<int64_t>(n);
  // The pointer is null for a POST, and for a GET it may point at an empty function.
  if (target->progress && *target->progress) {
    curl_off_t total = -1;
    curl_easy_getinfo(target->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    (*target->progress)(target->received, total);
  }
  return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* stop = static_cast<const std::atomic<bool>*>(user);
  // A nonzero answer makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which TransferOnce
  // reports as Stopped. This catches a stop raised while curl_multi_perform is still busy.
  return stop && stop->load() ? 1 : 0;
}

// One POST (or GET, with a sink) without following redirections.
HttpResponse TransferOnce(const HttpRequest& request, const std::string& url, std::string& location,
                          const HttpBodySink* sink, const HttpProgress* progress) {
  HttpResponse response;
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!easy || !multi) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    response.error = "cannot create a transfer";
    return response;
  }
  curl_slist* headers = nullptr;
  for (const std::string& h : request.headers) headers = curl_slist_append(headers, h.c_str());
  // No "Expect: 100-continue" round trip before the body.
  headers = curl_slist_append(headers, "Expect:");
  // Whole seconds, rounded up: 1500 ms gives 2. Never 0, which would switch the low-speed check
  // off.
  long timeoutSeconds = request.socketTimeoutMs <= 0 ? 1 : (request.socketTimeoutMs + 999) / 1000;

  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  if (sink) {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so the request's body must stay unchanged until the transfer
    // ends. The explicit size lets it contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "vlmsvc/1.0");
  // Exchange follows redirections itself, as libcurl could turn the POST into a GET.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.socketTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, timeoutSeconds);
  // Keeps libcurl from using signals for time-outs, which would disturb a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,.localhost,127.0.0.1,::1");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
  BodyTarget target{easy, &response.body, sink, progress, 0};
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &target);
  // Without this libcurl never calls Progress.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.stop));
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);

  curl_multi_add_handle(multi, easy);
  CURLcode result = CURLE_OK;
  bool stopped = false;
  // Each wait is timed from the last byte that moved either way; libcurl's
  // own low-speed check averages over seconds and would wait longer.
  auto lastActivity = std::chrono::steady_clock::now();
  // No real count is -1, so the first pass always counts as activity and restarts the clock.
  curl_off_t moved = -1;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_RECV_ERROR;
      break;
    }
    // The only transfer has ended. This is tested before the stop flag, so a finished transfer is
    // judged by its own result.
    if (running == 0) {
      int queued = 0;
      CURLMsg* msg = curl_multi_info_read(multi, &queued);
      result = msg && msg->msg == CURLMSG_DONE ? msg->data.result : CURLE_RECV_ERROR;
      break;
    }
    if (request.stop && request.stop->load()) {
      stopped = true;
      break;
    }
    curl_off_t up = 0, down = 0;
    long headerBytes = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &up);
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &down);
    // Header bytes count as movement too, so an answer still sending its headers is not taken for
    // silent.
    curl_easy_getinfo(easy, CURLINFO_HEADER_SIZE, &headerBytes);
    auto now = std::chrono::steady_clock::now();
    if (up + down + headerBytes != moved) {
      moved = up + down + headerBytes;
      lastActivity = now;
    } else if (now - lastActivity > std::chrono::milliseconds(request.socketTimeoutMs)) {
      result = CURLE_OPERATION_TIMEDOUT;
      std::snprintf(errorText, sizeof errorText, "no data for %ld ms", request.socketTimeoutMs);
      break;
    }
    // Wakes after 50 ms at the latest, even with a silent connection, to test the flag and the
    // time-out again.
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  if (stopped || result == CURLE_ABORTED_BY_CALLBACK) {
    response.outcome = HttpResponse::Outcome::Stopped;
    response.error = "stopped";
  } else if (result == CURLE_OK) {
    response.outcome = HttpResponse::Outcome::Answered;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    char* redirect = nullptr;
    // The string belongs to the easy handle and must be copied before the cleanup below.
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect) location = redirect;
  } else {
    // A sink that answered false ends here as well, with libcurl's write error.
    response.error = errorText[0] ? errorText : curl_easy_strerror(result);
  }
  // The easy handle leaves the multi handle before either is freed, and the header list goes last
  // because the easy handle refers to it.
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
  curl_slist_free_all(headers);
  return response;
}

HttpResponse Exchange(const HttpRequest& request, const HttpBodySink* sink, const HttpProgress* progress) {
  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::string url = request.url;
  for (int hop = 0;; ++hop) {
    std::string location;
    HttpResponse response = TransferOnce(request, url, location, sink, progress);
    bool redirect = response.outcome == HttpResponse::Outcome::Answered &&
                    (response.status == 301 || response.status == 302 || response.status == 303);
    if (!redirect) return response;
    // Hop 0 is the first request, so ten redirections are followed with at most eleven requests.
    // The response keeps its 30x status although its outcome becomes Failed.
    if (location.empty() || hop == 10) {
      // A redirection that cannot be followed is no answer.
      response.outcome = HttpResponse::Outcome::Failed;
      response.error = location.empty() ? "redirection without a location" : "too many redirections";
      return response;
    }
    url = location;
  }
}

}  // namespace

HttpResponse HttpClient::Post(const HttpRequest& request) { return Exchange(request, nullptr, nullptr); }

HttpResponse HttpClient::Get(const HttpRequest& request, const HttpBodySink& sink, const HttpProgress& progress) {
  // A non-null sink pointer is what selects GET, so the sink must hold a function; progress may be
  // empty.
  return Exchange(request, &sink, &progress);
}

}  // namespace Platform

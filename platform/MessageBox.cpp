#include "platform/MessageBox.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/CloseSignals.h"
#include "platform/MediaBackend.h"

namespace Platform {

namespace {

std::mutex g_hookMutex;
MessageBoxHook g_hook;

// Ends the processes the thread has started (the system's box runs in one).
void KillChildrenOf(pid_t thread) {
  std::ifstream children("/proc/self/task/" + std::to_string(thread) + "/children");
  long pid = 0;
  while (children >> pid)
    if (pid > 0) ::kill(pid_t(pid), SIGKILL);
}

// The system's box waits in the media library for a child process that shows
// it, and a close signal does not reach that wait: the box is shown from a
// thread of its own while this one watches for the signal.  On a close
// signal the box's process is ended, which ends the box, and no answer
// comes back (the caller takes the default button's).  A box that does not go within a second and a half is
// left to the program's end.
std::optional<MessageBoxResult> ShowBoxUntilCloseSignal(const MessageBoxRequest& request, void* parentWindow) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    pid_t thread = 0;
    std::optional<MessageBoxResult> answer;
  };
  auto shared = std::make_shared<Shared>();
  std::thread box([shared, request, parentWindow] {
    {
      std::lock_guard<std::mutex> lock(shared->mutex);
      shared->thread = pid_t(::syscall(SYS_gettid));
    }
    std::optional<MessageBoxResult> answer = ShowSystemMessageBox(request, parentWindow);
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->answer = answer;
    shared->done = true;
    shared->changed.notify_all();
  });
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> closedAt;
  std::unique_lock<std::mutex> lock(shared->mutex);
  while (!shared->done) {
    shared->changed.wait_for(lock, std::chrono::milliseconds(50));
    if (shared->done) break;
    if (!closedAt && CloseSignalPending()) closedAt = Clock::now();
    if (!closedAt) continue;
    // Again on every pass: the box's process may not have been started yet.
    if (shared->thread != 0) KillChildrenOf(shared->thread);
    if (Clock::now() - *closedAt > std::chrono::milliseconds(1500)) break;
  }
  const bool done = shared->done;
  lock.unlock();
  if (done)
    box.join();
  else
    box.detach();
  // Closed: no answer, so the caller leaves its trace and takes the default.
  if (closedAt) return std::nullopt;
  return shared->answer;
}

}  // namespace

std::vector<MessageBoxResult> MessageBoxAnswers(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::Ok: return {MessageBoxResult::Ok};
    case MessageBoxButtons::OkCancel: return {MessageBoxResult::Ok, MessageBoxResult::Cancel};
    case MessageBoxButtons::YesNo: return {MessageBoxResult::Yes, MessageBoxResult::No};
    case MessageBoxButtons::YesNoCancel:
      return {MessageBoxResult::Yes, MessageBoxResult::No, MessageBoxResult::Cancel};
    case MessageBoxButtons::RetryCancel: return {MessageBoxResult::Retry, MessageBoxResult::Cancel};
  }
  return {MessageBoxResult::Ok};
}

MessageBoxResult DefaultAnswer(const MessageBoxRequest& request) {
  std::vector<MessageBoxResult> buttons = MessageBoxAnswers(request.buttons);
  if (request.defaultButton < 0 || size_t(request.defaultButton) >= buttons.size()) return buttons.front();
  return buttons[size_t(request.defaultButton)];
}

MessageBoxResult ShowMessageBox(const MessageBoxRequest& request, void* parentWindow) {
  {
    MessageBoxHook hook;
    {
      std::lock_guard<std::mutex> lock(g_hookMutex);
      hook = g_hook;
    }
    if (hook) return hook(request);
  }

  // A program closed by a signal (the session ending, Ctrl+C in its
  // terminal) may have no one left to answer: it asks nothing more.
  if (!MessageBoxesUnavailable() && !CloseSignalReceived())
    if (std::optional<MessageBoxResult> answer = ShowBoxUntilCloseSignal(request, parentWindow)) return *answer;
  // No box could be shown: leave a trace of what would have been asked.
  std::fprintf(stderr, "[%s] %s\n", request.title.c_str(), request.text.c_str());
  return DefaultAnswer(request);
}

MessageBoxResult ShowMessageBox(const std::string& title, const std::string& text, MessageBoxButtons buttons,
                                MessageBoxIcon icon) {
  MessageBoxRequest request;
  request.title = title;
  request.text = text;
  request.buttons = buttons;
  request.icon = icon;
  return ShowMessageBox(request);
}

void SetMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_hook = std::move(hook);
}

MessageBoxCapture::MessageBoxCapture(std::optional<MessageBoxResult> answer) : answer_(answer) {
  SetMessageBoxHook([this](const MessageBoxRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    boxes_.push_back(request);
    return answer_ ? *answer_ : DefaultAnswer(request);
  });
}

MessageBoxCapture::~MessageBoxCapture() { SetMessageBoxHook(nullptr); }

std::vector<MessageBoxRequest> MessageBoxCapture::Boxes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return boxes_;
}

void MessageBoxCapture::SetAnswer(std::optional<MessageBoxResult> answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answer_ = answer;
}

}  // namespace Platform

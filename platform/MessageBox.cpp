#include "platform/MessageBox.h"

#include <cstdio>

#include "platform/CloseSignals.h"
#include "platform/MediaBackend.h"

namespace Platform {

namespace {

std::mutex g_hookMutex;
MessageBoxHook g_hook;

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
    if (std::optional<MessageBoxResult> answer = ShowSystemMessageBox(request, parentWindow)) return *answer;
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

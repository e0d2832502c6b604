#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/TextEncoding.h"

namespace Platform {

namespace {

std::mutex g_hookMutex;
MessageBoxHook g_hook;

std::vector<MessageBoxResult> ButtonsOf(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::Ok: return {MessageBoxResult::Ok};
    case MessageBoxButtons::OkCancel: return {MessageBoxResult::Ok, MessageBoxResult::Cancel};
    case MessageBoxButtons::YesNo: return {MessageBoxResult::Yes, MessageBoxResult::No};
    case MessageBoxButtons::YesNoCancel:
      return {MessageBoxResult::Yes, MessageBoxResult::No, MessageBoxResult::Cancel};
  }
  return {MessageBoxResult::Ok};
}

const char* LabelOf(MessageBoxResult result) {
  switch (result) {
    case MessageBoxResult::Ok: return "OK";
    case MessageBoxResult::Cancel: return "Cancel";
    case MessageBoxResult::Yes: return "Yes";
    case MessageBoxResult::No: return "No";
  }
  return "OK";
}

// True when no box can be shown, so waiting for an answer would never end.
bool NoDisplay() {
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return !(x11 && *x11) && !(wayland && *wayland);
}

}  // namespace

MessageBoxResult DefaultAnswer(const MessageBoxRequest& request) {
  std::vector<MessageBoxResult> buttons = ButtonsOf(request.buttons);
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

  if (NoDisplay()) {
    // Leave a trace of what would have been asked.
    std::fprintf(stderr, "[%s] %s\n", request.title.c_str(), request.text.c_str());
    return DefaultAnswer(request);
  }

  const std::vector<MessageBoxResult> answers = ButtonsOf(request.buttons);
  const MessageBoxResult defaultAnswer = DefaultAnswer(request);
  std::vector<SDL_MessageBoxButtonData> buttons;
  MessageBoxResult escapeAnswer = answers.back();
  for (MessageBoxResult a : answers)
    if (a == MessageBoxResult::Cancel) escapeAnswer = a;
  for (MessageBoxResult a : answers) {
    Uint32 flags = 0;
    if (a == defaultAnswer) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (a == escapeAnswer) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons.push_back({flags, int(a), LabelOf(a)});
  }

  Uint32 flags = 0;
  switch (request.icon) {
    case MessageBoxIcon::Error: flags = SDL_MESSAGEBOX_ERROR; break;
    case MessageBoxIcon::Warning: flags = SDL_MESSAGEBOX_WARNING; break;
    case MessageBoxIcon::Information: flags = SDL_MESSAGEBOX_INFORMATION; break;
    case MessageBoxIcon::None: break;
  }
  const std::string title = Cp1252ToUtf8(request.title);
  const std::string text = Cp1252ToUtf8(request.text);
  SDL_MessageBoxData data{};
  data.flags = flags;
  data.window = static_cast<SDL_Window*>(parentWindow);
  data.title = title.c_str();
  data.message = text.c_str();
  data.numbuttons = int(buttons.size());
  data.buttons = buttons.data();
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    std::fprintf(stderr, "[%s] %s\n", request.title.c_str(), request.text.c_str());
    return defaultAnswer;
  }
  // -1: the box was closed without a button.
  if (pressed < 0) return escapeAnswer;
  return MessageBoxResult(pressed);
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

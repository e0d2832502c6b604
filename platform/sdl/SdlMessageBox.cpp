// Message boxes over SDL2: the system's own box, with the framework's buttons
// and texts converted from Windows-1252 to UTF-8.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/MediaBackend.h"
#include "platform/TextEncoding.h"

namespace Platform {

namespace {

// Asks the user a question through SDL's message box and says beforehand whether a box can be
// shown at all. ShowSystemMessageBox turns the request's answers into labelled buttons and waits
// for the choice. The button ids are the MessageBoxResult values themselves, so the id SDL hands
// back casts straight to the answer.
const char* LabelOf(MessageBoxResult result) {
  switch (result) {
    case MessageBoxResult::Ok: return "OK";
    case MessageBoxResult::Cancel: return "Cancel";
    case MessageBoxResult::Yes: return "Yes";
    case MessageBoxResult::No: return "No";
    case MessageBoxResult::Retry: return "Retry";
  }
  return "OK";
}

}  // namespace

// Once video runs, the driver in use counts; before that, the one named in the environment. With
// another driver or none, a non-empty DISPLAY or WAYLAND_DISPLAY is needed.
bool MessageBoxesUnavailable() {
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return !(x11 && *x11) && !(wayland && *wayland);
}

std::optional<MessageBoxResult> ShowSystemMessageBox(const MessageBoxRequest& request, void* parentWindow) {
  const std::vector<MessageBoxResult> answers = MessageBoxAnswers(request.buttons);
  const MessageBoxResult defaultAnswer = DefaultAnswer(request);
  std::vector<SDL_MessageBoxButtonData> buttons;
  // Escape gives Cancel where it is offered, else the last answer: for Yes and No that is No. The
  // list must not be empty, or back() has nothing to return.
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
  // Named locals, because data keeps pointers into both strings until the box has closed.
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
  // No value means that SDL could not show the box, which the caller can tell from an answer.
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return std::nullopt;
  // -1: the box was closed without a button.
  if (pressed < 0) return escapeAnswer;
  return MessageBoxResult(pressed);
}

}  // namespace Platform

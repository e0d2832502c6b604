// Modal message boxes.
//
// A box has a title, a text (Windows-1252, converted for display), one of
// five button sets and an optional icon, and returns the button pressed.  The
// result numbers are those the framework's callers already compare against
// (1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No).
//
// Without a display (SDL's "dummy" or "offscreen" video driver, or no X11 or
// Wayland display at all) no box can be shown: the call returns the default
// button's answer at once instead of waiting for a click that cannot come.
//
// Tests answer boxes through SetMessageBoxHook, or with a MessageBoxCapture,
// which answers every box and keeps its title and text.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageBoxIcon { None, Error, Warning, Information };
enum class MessageBoxResult { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

struct MessageBoxRequest {
  std::string title;
  std::string text;
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
  MessageBoxIcon icon = MessageBoxIcon::None;
  int defaultButton = 0;  // index into the button set, left to right
};

// The answer of the request's default button (the first one when the index
// is out of range).
MessageBoxResult DefaultAnswer(const MessageBoxRequest& request);

// Shows the box and waits until a button is pressed.  Closing the box
// without a button gives Cancel where there is one, else the last button
// (OK for an OK box, No for Yes-No).  parentWindow is the owning SDL window
// or null.  Where no box can be shown (no display), and once the program was
// asked to close by a signal, the text goes to the error output and the
// default button answers.  A close signal that comes while a box is up ends
// the box the same way, within a second or two.
MessageBoxResult ShowMessageBox(const MessageBoxRequest& request, void* parentWindow = nullptr);
MessageBoxResult ShowMessageBox(const std::string& title, const std::string& text,
                                MessageBoxButtons buttons = MessageBoxButtons::Ok,
                                MessageBoxIcon icon = MessageBoxIcon::None);

// While a hook is set, boxes are not shown: the hook answers each one.
using MessageBoxHook = std::function<MessageBoxResult(const MessageBoxRequest&)>;
void SetMessageBoxHook(MessageBoxHook hook);

// Answers every box for its lifetime (with the given answer, or each box's
// default) and records the boxes in order.  One capture at a time.
class MessageBoxCapture {
 public:
  explicit MessageBoxCapture(std::optional<MessageBoxResult> answer = std::nullopt);
  ~MessageBoxCapture();
  MessageBoxCapture(const MessageBoxCapture&) = delete;
  MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

  std::vector<MessageBoxRequest> Boxes() const;
  void SetAnswer(std::optional<MessageBoxResult> answer);

 private:
  mutable std::mutex mutex_;
  std::optional<MessageBoxResult> answer_;
  std::vector<MessageBoxRequest> boxes_;
};

}  // namespace Platform

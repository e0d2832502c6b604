// The error message box of the audio libraries' binding: caption, text, an
// error icon and no owner window.  The text also goes to standard error so
// that it is seen where no window can open.  Tests replace the box with a
// hook (a real box would wait for a click).
#pragma once

#include <functional>
#include <string>

namespace Platform {

using ErrorBoxHook = std::function<void(const std::string& caption, const std::string& text)>;
void SetErrorBoxHook(ErrorBoxHook hook);
void ShowErrorBox(const std::string& caption, const std::string& text);

}  // namespace Platform

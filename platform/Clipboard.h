// The system clipboard's text.
//
// The framework's text is Windows-1252; the clipboard holds UTF-8.  Text is
// converted on the way in and out (TextEncoding.h).  Both calls need the
// window system to be initialised; without it they fail.
#pragma once

#include <string>

namespace Platform {

// Replaces the clipboard's content with the text; false when the clipboard
// cannot be reached.
bool SetClipboardText(const std::string& text);
// The clipboard's text; false (and empty text) when it holds none or cannot
// be reached.
bool GetClipboardText(std::string& text);

}  // namespace Platform

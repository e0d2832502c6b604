// The debugger output: diagnostic text for the developer, not the user.
//
// Text goes to standard error unless a hook takes it (tests read it there).
#pragma once

#include <functional>
#include <string>

namespace Platform {

void OutputDebugText(const std::string& text);

using DebugOutputHook = std::function<void(const std::string& text)>;
void SetDebugOutputHook(DebugOutputHook hook);

}  // namespace Platform

// The window messages and system commands only the screensaver mode's input
// filter looks at, in the same numbering as platform/WindowMessages.h.
#pragma once

#include <cstdint>

namespace Platform {

constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_NCACTIVATE = 0x0086;

// wParam of WM_SYSCOMMAND
constexpr uintptr_t SC_NEXTWINDOW = 0xF040;
constexpr uintptr_t SC_PREVWINDOW = 0xF050;
constexpr uintptr_t SC_CLOSE = 0xF060;

}  // namespace Platform

// Whether OpenGL on the window's desktop could be drawn by a graphics card.
#pragma once

struct SDL_Window;

namespace Platform {

// False when the desktop plainly offers no card to draw OpenGL with: an X
// server with none of the extensions through which a card's driver draws
// for its clients (DRI3, DRI2, or a vendor's own GLX), such as a virtual X
// server; OpenGL there is drawn by the processor.  True when it may, or
// when the window system cannot tell (the renderer's name decides then).
// Asking loads no OpenGL driver.
bool DesktopMayDrawGlOnCard(SDL_Window* window);
// Whether an OpenGL renderer for the window is worth making: the desktop
// may draw it on a card, or a test poses as a card (TestRenderConditions).
bool GlWorthLoading(SDL_Window* window);

}  // namespace Platform

// FramePresenter over SDL2: one renderer per window (hardware when there is
// one, else software) and a streaming texture of the frame's size and
// format.  Presents copy the changed area into the texture and show it,
// scaled to fit the window's drawable area and centred, black around it
// (the window system maps the mouse the same way: FitFrame).
#include <SDL.h>

#include "platform/FramePresenter.h"

namespace Platform {

DisplayConditions& TestDisplayConditions() {
  static DisplayConditions conditions;
  return conditions;
}

int DesktopColorDepth() {
  if (TestDisplayConditions().desktopDepth) return TestDisplayConditions().desktopDepth;
  SDL_DisplayMode mode;
  if (InitWindowSystem() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    int bits = SDL_BITSPERPIXEL(mode.format);
    // A 24-bit desktop is shown through 32-bit pixels, as far as programs see.
    return bits == 24 ? 32 : bits;
  }
  return 32;
}

int MonitorFrequency() {
  if (TestDisplayConditions().monitorFrequency) return TestDisplayConditions().monitorFrequency;
  SDL_DisplayMode mode;
  if (InitWindowSystem() && SDL_GetDesktopDisplayMode(0, &mode) == 0) return mode.refresh_rate;
  return 0;
}

FramePresenter::~FramePresenter() { Close(); }

bool FramePresenter::Open(WindowHandle window, int width, int height, int bitsPerPixel, bool layout555) {
  Close();
  SDL_Window* sdl = static_cast<SDL_Window*>(GetNativeWindow(window));
  if (!sdl) {
    error_ = "no window";
    return false;
  }
  SDL_Renderer* renderer = SDL_GetRenderer(sdl);
  if (!renderer) renderer = SDL_CreateRenderer(sdl, -1, 0);
  if (!renderer) renderer = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error_ = SDL_GetError();
    return false;
  }
  uint32_t format = bitsPerPixel != 16 ? SDL_PIXELFORMAT_RGB888
                    : layout555     ? SDL_PIXELFORMAT_RGB555
                                    : SDL_PIXELFORMAT_RGB565;
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!texture) {
    error_ = SDL_GetError();
    SDL_DestroyRenderer(renderer);
    return false;
  }
  // Smooth when scaled; pixel for pixel at scale 1.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  SetWindowFrameSize(window, width, height);
  renderer_ = renderer;
  texture_ = texture;
  width_ = width;
  height_ = height;
  bitsPerPixel_ = bitsPerPixel;
  return true;
}

void FramePresenter::Close() {
  if (texture_) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
  if (renderer_) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(renderer_));
  texture_ = nullptr;
  renderer_ = nullptr;
}

bool FramePresenter::Present(const void* pixels, int pitch, int x, int y, int w, int h) {
  if (!renderer_) return false;
  if (TestDisplayConditions().lost) {
    error_ = "display lost";
    return false;
  }
  SDL_Rect area{x, y, w, h};
  SDL_Rect whole{0, 0, width_, height_};
  SDL_Rect clipped;
  if (!SDL_IntersectRect(&area, &whole, &clipped)) return true;
  const uint8_t* start = static_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(clipped.y) * pitch +
                         static_cast<ptrdiff_t>(clipped.x) * (bitsPerPixel_ / 8);
  auto* renderer = static_cast<SDL_Renderer*>(renderer_);
  auto* texture = static_cast<SDL_Texture*>(texture_);
  int outputWidth = 0, outputHeight = 0;
  if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) {
    outputWidth = width_;
    outputHeight = height_;
  }
  const FramePlacement placement = FitFrame(outputWidth, outputHeight, width_, height_);
  SDL_Rect destination{placement.left, placement.top, placement.width, placement.height};
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  if (SDL_UpdateTexture(texture, &clipped, start, pitch) != 0 || SDL_RenderClear(renderer) != 0 ||
      SDL_RenderCopy(renderer, texture, nullptr, &destination) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  SDL_RenderPresent(renderer);
  return true;
}

}  // namespace Platform

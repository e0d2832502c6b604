// FramePresenter over SDL2.
//
// WindowPixels: the window's surface (SDL's own pixel buffer of the window,
// sent to the X server through shared memory where it can).  The surface is
// asked for at every present, never kept: SDL makes it anew when the window
// changes size or is made again, and frees the old one.  The frame is copied
// pixel for pixel when the window is its size, else scaled (FrameScaler) to
// fit the window and centred, black around it (the window system maps the
// mouse the same way: FitFrame).
//
// Renderer: one renderer per window (hardware when there is one, else
// software) and a streaming texture of the frame's size and format; each
// present copies the changed area into the texture and shows it scaled the
// same way.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/FramePresenter.h"
#include "platform/sdl/SdlDesktopGl.h"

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

namespace {

// Marks a presenter's window as wanting all of its pixels again when the
// desktop exposes it or its size changes.  May run on any thread that puts
// events in SDL's queue.
// Narrows [left, right) of two rows of pixels that differ somewhere in it
// to the first and past the last pixel that differs.
template <typename Pixel>
void FirstAndLastChanged(const uint8_t* a, const uint8_t* b, int& left, int& right) {
  auto pixel = [](const uint8_t* row, int x) {
    Pixel p;
    std::memcpy(&p, row + static_cast<size_t>(x) * sizeof(Pixel), sizeof(Pixel));
    return p;
  };
  while (left < right && pixel(a, left) == pixel(b, left)) ++left;
  while (right > left && pixel(a, right - 1) == pixel(b, right - 1)) --right;
}

int WatchWindow(void* presenter, SDL_Event* event) {
  if (event->type != SDL_WINDOWEVENT) return 0;
  const uint8_t what = event->window.event;
  if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_SHOWN ||
      what == SDL_WINDOWEVENT_RESTORED)
    static_cast<FramePresenter*>(presenter)->WindowWantsAllPixels(event->window.windowID);
  return 0;
}

}  // namespace

FramePresenter::~FramePresenter() { Close(); }

void FramePresenter::WindowWantsAllPixels(uint32_t windowId) {
  if (windowId == windowId_.load()) resendAll_ = true;
}

bool FramePresenter::Open(WindowHandle window, int width, int height, int bitsPerPixel, bool layout555, Path path) {
  Close();
  SDL_Window* sdl = static_cast<SDL_Window*>(GetNativeWindow(window));
  if (!sdl) {
    error_ = "no window";
    return false;
  }
  if (width <= 0 || height <= 0 || (bitsPerPixel != 16 && bitsPerPixel != 32)) {
    error_ = "unsupported frame";
    return false;
  }
  const uint32_t format = bitsPerPixel != 16 ? SDL_PIXELFORMAT_RGB888
                          : layout555       ? SDL_PIXELFORMAT_RGB555
                                            : SDL_PIXELFORMAT_RGB565;
  if (path == Path::WindowPixels && SDL_GetRenderer(sdl)) {
    // The window's pixels belong to its renderer while it has one.
    path = Path::Renderer;
  } else if (path == Path::Renderer && !SDL_GetRenderer(sdl) && !GlWorthLoading(sdl)) {
    // A renderer here would be OpenGL drawn by the processor, which the 3D
    // device refuses anyway: the frames go to the window's pixels, and the
    // OpenGL driver is not loaded for them.
    path = Path::WindowPixels;
  }
  if (path == Path::Renderer) {
    SDL_Renderer* renderer = SDL_GetRenderer(sdl);
    if (!renderer) renderer = SDL_CreateRenderer(sdl, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
      error_ = SDL_GetError();
      return false;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) {
      error_ = SDL_GetError();
      SDL_DestroyRenderer(renderer);
      return false;
    }
    // Smooth when scaled; pixel for pixel at scale 1.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    renderer_ = renderer;
    texture_ = texture;
  } else {
    // The window's pixels go to the desktop by the window system's own
    // means (shared memory on X), not through an OpenGL texture: that
    // would load the graphics driver the 2D display does without.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(sdl)) {
      error_ = SDL_GetError();
      return false;
    }
    windowId_ = SDL_GetWindowID(sdl);
    resendAll_ = true;
    shownValid_ = false;
    lastSurface_ = nullptr;
    SDL_AddEventWatch(WatchWindow, this);
    watching_ = true;
  }
  SetWindowFrameSize(window, width, height);
  open_ = true;
  path_ = path;
  window_ = window;
  format_ = format;
  width_ = width;
  height_ = height;
  bitsPerPixel_ = bitsPerPixel;
  return true;
}

void FramePresenter::Close() {
  if (watching_) SDL_DelEventWatch(WatchWindow, this);
  watching_ = false;
  windowId_ = 0;
  if (texture_) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
  if (renderer_) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(renderer_));
  texture_ = nullptr;
  renderer_ = nullptr;
  open_ = false;
  window_ = 0;
}

bool FramePresenter::Present(const void* pixels, int pitch, int x, int y, int w, int h) {
  const FrameArea area{x, y, w, h};
  return Present(pixels, pitch, &area, 1);
}

bool FramePresenter::Present(const void* pixels, int pitch, const FrameArea* areas, int count) {
  if (!open_) return false;
  if (TestDisplayConditions().lost) {
    error_ = "display lost";
    return false;
  }
  // The areas clipped to the frame; empty ones dropped.
  std::vector<FrameArea> clipped;
  clipped.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const int x0 = std::max(areas[i].x, 0), y0 = std::max(areas[i].y, 0);
    const int x1 = std::min(areas[i].x + areas[i].w, width_), y1 = std::min(areas[i].y + areas[i].h, height_);
    if (x1 > x0 && y1 > y0) clipped.push_back(FrameArea{x0, y0, x1 - x0, y1 - y0});
  }
  if (clipped.empty()) return true;
  if (path_ == Path::WindowPixels) return PresentToWindowPixels(pixels, pitch, clipped.data(), static_cast<int>(clipped.size()));
  // The renderer shows the whole texture each time: one area covering all.
  FrameArea all = clipped[0];
  for (const FrameArea& a : clipped) {
    const int x1 = std::max(all.x + all.w, a.x + a.w), y1 = std::max(all.y + all.h, a.y + a.h);
    all.x = std::min(all.x, a.x);
    all.y = std::min(all.y, a.y);
    all.w = x1 - all.x;
    all.h = y1 - all.y;
  }
  return PresentThroughRenderer(pixels, pitch, all);
}

bool FramePresenter::PresentThroughRenderer(const void* pixels, int pitch, const FrameArea& area) {
  const SDL_Rect clipped{area.x, area.y, area.w, area.h};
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

void FramePresenter::FindChanges(const uint8_t* pixels, int pitch, const FrameArea& area,
                                 std::vector<FrameArea>& changes) {
  const int bytes = bitsPerPixel_ / 8;
  const size_t shownPitch = static_cast<size_t>(width_) * bytes;
  // Changed rows close together share a band; a band stays short, so that
  // changes far apart in a row do not join into one wide rectangle.
  constexpr int kGap = 4, kTallest = 48;
  FrameArea band;
  bool open = false;
  int lastChanged = 0;
  auto close = [&] {
    if (open) changes.push_back(band);
    open = false;
  };
  for (int y = area.y; y < area.y + area.h; ++y) {
    const uint8_t* now = pixels + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(area.x) * bytes;
    uint8_t* was = shown_.data() + static_cast<size_t>(y) * shownPitch + static_cast<size_t>(area.x) * bytes;
    const size_t length = static_cast<size_t>(area.w) * bytes;
    if (std::memcmp(now, was, length) == 0) continue;
    int left = 0, right = area.w;
    if (bytes == 4) {
      FirstAndLastChanged<uint32_t>(now, was, left, right);
    } else {
      FirstAndLastChanged<uint16_t>(now, was, left, right);
    }
    std::memcpy(was + static_cast<size_t>(left) * bytes, now + static_cast<size_t>(left) * bytes,
                static_cast<size_t>(right - left) * bytes);
    left += area.x;
    right += area.x;
    if (open && y - lastChanged <= kGap && y - band.y < kTallest) {
      const int bandRight = std::max(band.x + band.w, right);
      band.x = std::min(band.x, left);
      band.w = bandRight - band.x;
      band.h = y + 1 - band.y;
    } else {
      close();
      band = FrameArea{left, y, right - left, 1};
      open = true;
    }
    lastChanged = y;
  }
  close();
}

bool FramePresenter::PresentToWindowPixels(const void* pixels, int pitch, const FrameArea* areas, int count) {
  SDL_Window* sdl = static_cast<SDL_Window*>(GetNativeWindow(window_));
  if (!sdl) {
    error_ = "no window";
    return false;
  }
  // Asked for now, not kept: a surface of an earlier size is gone.
  SDL_Surface* surface = SDL_GetWindowSurface(sdl);
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    error_ = surface ? "empty window" : SDL_GetError();
    return false;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  // A new surface, or a window that lost its pixels, is given all of them.
  const FrameArea wholeFrame{0, 0, width_, height_};
  const bool everything = resendAll_.exchange(false) || surface != lastSurface_ ||
                          surface->w != lastSurfaceWidth_ || surface->h != lastSurfaceHeight_;
  lastSurface_ = surface;
  lastSurfaceWidth_ = surface->w;
  lastSurfaceHeight_ = surface->h;
  if (everything) {
    areas = &wholeFrame;
    count = 1;
  }

  const FramePlacement placement = FitFrame(surface->w, surface->h, width_, height_);
  const uint32_t windowFormat = surface->format->format;
  uint8_t* const windowPixels = static_cast<uint8_t*>(surface->pixels);
  const int windowBytes = surface->format->BytesPerPixel;
  auto at = [&](int x, int y) {
    return windowPixels + static_cast<ptrdiff_t>(y) * surface->pitch + static_cast<ptrdiff_t>(x) * windowBytes;
  };
  const uint8_t* const frame = static_cast<const uint8_t*>(pixels);
  const int frameBytes = bitsPerPixel_ / 8;
  std::vector<SDL_Rect> updates;
  bool failed = false;
  const bool pixelForPixel = placement.width == width_ && placement.height == height_;
  if (pixelForPixel) {
    // Copied (converted where the formats differ) straight in.
    shownValid_ = false;
    for (int i = 0; i < count && !failed; ++i) {
      const FrameArea& area = areas[i];
      const uint8_t* from = frame + static_cast<ptrdiff_t>(area.y) * pitch + static_cast<ptrdiff_t>(area.x) * frameBytes;
      const int left = placement.left + area.x, top = placement.top + area.y;
      failed = SDL_ConvertPixels(area.w, area.h, format_, from, pitch, windowFormat, at(left, top), surface->pitch) != 0;
      updates.push_back(SDL_Rect{left, top, area.w, area.h});
    }
  } else {
    // Scaled: only what changed since the last present is scaled again.
    scaler_.SetSizes(width_, height_, placement.width, placement.height);
    const size_t shownPitch = static_cast<size_t>(width_) * frameBytes;
    std::vector<FrameArea> changes;
    if (everything || !shownValid_) {
      shown_.resize(shownPitch * static_cast<size_t>(height_));
      for (int y = 0; y < height_; ++y)
        std::memcpy(shown_.data() + static_cast<size_t>(y) * shownPitch, frame + static_cast<ptrdiff_t>(y) * pitch,
                    shownPitch);
      shownValid_ = true;
      changes.push_back(wholeFrame);
    } else {
      for (int i = 0; i < count; ++i) FindChanges(frame, pitch, areas[i], changes);
    }
    // A frame row as xRGB: the frame's own for 32-bit frames, else
    // converted into one of two rows kept by the row's parity (the scaler
    // reads neighbours).
    int convertedRow[2] = {-1, -1};
    auto row = [&](int y) -> const uint32_t* {
      const uint8_t* line = frame + static_cast<ptrdiff_t>(y) * pitch;
      if (bitsPerPixel_ == 32) return reinterpret_cast<const uint32_t*>(line);
      const int slot = y & 1;
      std::vector<uint32_t>& kept = converted_[slot];
      if (convertedRow[slot] != y) {
        kept.resize(static_cast<size_t>(width_));
        SDL_ConvertPixels(width_, 1, format_, line, pitch, SDL_PIXELFORMAT_RGB888, kept.data(), width_ * 4);
        convertedRow[slot] = y;
      }
      return kept.data();
    };
    const bool directOut = windowFormat == SDL_PIXELFORMAT_RGB888;
    for (const FrameArea& change : changes) {
      const ScaleRect reach = scaler_.Reach(ScaleRect{change.x, change.y, change.w, change.h});
      if (reach.w <= 0 || reach.h <= 0) continue;
      const int left = placement.left + reach.x, top = placement.top + reach.y;
      if (directOut) {
        scaler_.Scale(row, reach, reinterpret_cast<uint32_t*>(at(left, top)), surface->pitch);
      } else {
        staging_.resize(static_cast<size_t>(reach.w) * static_cast<size_t>(reach.h));
        scaler_.Scale(row, reach, staging_.data(), reach.w * 4);
        if (SDL_ConvertPixels(reach.w, reach.h, SDL_PIXELFORMAT_RGB888, staging_.data(), reach.w * 4, windowFormat,
                              at(left, top), surface->pitch) != 0) {
          failed = true;
          break;
        }
      }
      updates.push_back(SDL_Rect{left, top, reach.w, reach.h});
    }
    if (failed) shownValid_ = false;
  }
  if (failed) error_ = SDL_GetError();
  if (everything && !failed) {
    // All of the window: the bars around the frame are painted and sent too.
    const uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bars[4] = {
        {0, 0, surface->w, placement.top},
        {0, placement.top + placement.height, surface->w, surface->h - placement.top - placement.height},
        {0, placement.top, placement.left, placement.height},
        {placement.left + placement.width, placement.top, surface->w - placement.left - placement.width,
         placement.height}};
    for (const SDL_Rect& bar : bars)
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    updates.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (failed) {
    resendAll_ = true;
    return false;
  }
  if (!updates.empty() && SDL_UpdateWindowSurfaceRects(sdl, updates.data(), static_cast<int>(updates.size())) != 0) {
    error_ = SDL_GetError();
    resendAll_ = true;
    return false;
  }
  return true;
}

}  // namespace Platform

// RenderDevice over an SDL2 renderer: the window's renderer (made here when
// the window has none, and then destroyed with the device), a target
// texture the draws go to, streaming-free static textures refreshed from a
// CPU copy at each unlock, SDL_RenderGeometry for triangles and
// SDL_RenderReadPixels for read-back.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/FileSystem.h"
#include "platform/RenderDevice.h"
#include "platform/sdl/SdlDesktopGl.h"

namespace Platform {

namespace {

// Draws through an SDL renderer into a target texture and copies the picture back to memory.
// RenderDevice::Open finds or makes the renderer and turns away one it takes for a software
// renderer; CreateTarget then has to succeed before BeginTarget can. Textures keep their texels in
// memory: Lock hands out that copy, and Unlock and SetPalette send it to SDL through Upload.
// Device and textures point at each other, so either side cuts the link when it goes first.
// TestRenderConditions can replace answers or make calls fail.
SDL_Renderer* R(void* p) { return static_cast<SDL_Renderer*>(p); }
SDL_Texture* T(void* p) { return static_cast<SDL_Texture*>(p); }

// Bit depth alone would not do: two 16-bit layouts such as 4-4-4-4 and 5-6-5 differ in their
// masks.
bool SameLayout(const TexelLayout& a, const TexelLayout& b) {
  return a.flags == b.flags && a.bits == b.bits && a.alphaMask == b.alphaMask && a.redMask == b.redMask &&
         a.greenMask == b.greenMask && a.blueMask == b.blueMask;
}

// The SDL format a texture of the layout is kept in (palette textures are
// expanded to 32 bits), 0 for none.
uint32_t SdlFormatOf(const TexelLayout& layout) {
  // The 8-bit palette layout shares the 32-bit format, since Upload writes looked-up colours and
  // not indices.
  if (SameLayout(layout, kTexelA8R8G8B8) || SameLayout(layout, kTexelPalette8)) return SDL_PIXELFORMAT_ARGB8888;
  if (SameLayout(layout, kTexelA4R4G4B4)) return SDL_PIXELFORMAT_ARGB4444;
  if (SameLayout(layout, kTexelR5G6B5)) return SDL_PIXELFORMAT_RGB565;
  return 0;
}

SDL_BlendMode SdlBlend(RenderBlend blend) { return blend == RenderBlend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// The GL renderer string of the current context, empty without one.
std::string GlRendererName() {
  // glGetString needs a current context, so without one the name stays empty.
  if (!SDL_GL_GetCurrentContext()) return {};
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up at run time, so this code needs no link to a GL library.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  const unsigned char* name = getString(0x1F01);  // GL_RENDERER
  return name ? reinterpret_cast<const char*>(name) : std::string();
}

// Two triangles that make one axis-aligned rectangle of one colour, with
// texture coordinates on whole texels that follow x and y alone, are the
// renderer's copy of a texture area (flipped where the coordinates run
// backwards).  The copy places texels exactly on every renderer, where the
// software renderer's triangles lose a texel across a span; it is also its
// fastest path.  False when the triangles are anything else.
bool CopyQuad(SDL_Renderer* renderer, SDL_Texture* texture, int tw, int th, const RenderVertex* v, int32_t& result) {
  // First pass: the bounding box of the six corners. The second pass tests each corner against
  // these same floats, so exact comparison is right there.
  float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
  for (int i = 1; i < 6; ++i) {
    // The copy has one tint for the whole area, so a colour gradient has to go to the triangles.
    if (v[i].color != v[0].color) return false;
    x0 = std::min(x0, v[i].x);
    x1 = std::max(x1, v[i].x);
    y0 = std::min(y0, v[i].y);
    y1 = std::max(y1, v[i].y);
  }
  if (!(x1 > x0 && y1 > y0)) return false;
  // u holds the coordinate of the left and right columns, w that of the top and bottom rows; -1
  // marks one not met yet.
  float u[2] = {-1, -1}, w[2] = {-1, -1};
  int corners = 0;
  for (int i = 0; i < 6; ++i) {
    int cx = v[i].x == x0 ? 0 : v[i].x == x1 ? 1 : -1;
    int cy = v[i].y == y0 ? 0 : v[i].y == y1 ? 1 : -1;
    if (cx < 0 || cy < 0) return false;
    // A column met again must have the same u, and a row the same v. A rotated or skewed picture
    // fails here.
    if ((u[cx] >= 0 && u[cx] != v[i].u) || (w[cy] >= 0 && w[cy] != v[i].v)) return false;
    u[cx] = v[i].u;
    w[cy] = v[i].v;
    // One bit a corner: top left 1, top right 2, bottom left 4, bottom right 8. The sum 15 means
    // that all four were met.
    corners |= 1 << (cx + 2 * cy);
  }
  if (corners != 15) return false;
  // Accepts a coordinate within a thousandth of a whole texel. At size 64, 0.25 gives 16 and
  // passes; 0.26 gives 16.64, rounds to 17 and is refused.
  auto texel = [](float t, int size, int& out) {
    float f = t * static_cast<float>(size);
    out = static_cast<int>(f + 0.5f);
    return std::fabs(f - static_cast<float>(out)) < 1e-3f;
  };
  int su0, su1, sv0, sv1;
  if (!texel(std::min(u[0], u[1]), tw, su0) || !texel(std::max(u[0], u[1]), tw, su1) ||
      !texel(std::min(w[0], w[1]), th, sv0) || !texel(std::max(w[0], w[1]), th, sv1) || su1 == su0 || sv1 == sv0)
    return false;
  const uint32_t c = v[0].color;
  // The quad's colour becomes the texture's modulation: 0x80FF4020 gives red 255, green 64, blue
  // 32 and alpha 128.
  SDL_SetTextureColorMod(texture, (c >> 16) & 255, (c >> 8) & 255, c & 255);
  SDL_SetTextureAlphaMod(texture, c >> 24);
  SDL_Rect src{su0, sv0, su1 - su0, sv1 - sv0};
  // The same half-pixel shift as in DrawTriangles, so a quad lands in one place whichever path
  // draws it.
  SDL_FRect dst{x0 + 0.5f, y0 + 0.5f, x1 - x0, y1 - y0};
  // The source rectangle runs from the smaller to the larger coordinate, so a backwards run has to
  // come from a flip: u 1 on the left and 0 on the right mirrors the picture horizontally.
  int flip = (u[0] > u[1] ? SDL_FLIP_HORIZONTAL : 0) | (w[0] > w[1] ? SDL_FLIP_VERTICAL : 0);
  int rc = flip ? SDL_RenderCopyExF(renderer, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip))
                : SDL_RenderCopyF(renderer, texture, &src, &dst);
  // Back to neutral, so this quad's tint does not stay on the texture.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  result = rc == 0 ? kRenderOk : kRenderGeneric;
  // True even when SDL's copy failed: the quad was handled, and result carries the error to the
  // caller.
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// RenderTexture
// ---------------------------------------------------------------------------

RenderTexture::RenderTexture(RenderDevice* device, int width, int height, const TexelLayout& layout)
    : device_(device), width_(width), height_(height), layout_(layout) {
  // Bytes a row, without padding: 64 texels of 16 bits make 128.
  pitch_ = width * (layout.bits / 8);
  texels_.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height), 0);
  // An index shows as transparent black until SetPalette brings colours.
  if (layout.bits == 8) palette_.assign(256, 0);
}

// The pointer is null when the device went first, because its destructor has then freed the SDL
// texture already.
RenderTexture::~RenderTexture() {
  if (sdl_) SDL_DestroyTexture(T(sdl_));
}

// Leaves the device's set first, so the device's destructor does not meet a dead pointer. The
// object deletes itself, so it must come from new and the caller's pointer is void afterwards.
void RenderTexture::Release() {
  if (device_) device_->textures_.erase(this);
  delete this;
}

// Hands out the memory copy, which keeps the texels of earlier locks. The pointer is meant for use
// until Unlock; a second Lock before that fails, as does one after the device has gone.
int32_t RenderTexture::Lock(void** pixels, int* pitch) {
  if (!sdl_ || locked_ || TestRenderConditions().failLocks) return kRenderTextureLockFailed;
  locked_ = true;
  *pixels = texels_.data();
  *pitch = pitch_;
  return kRenderOk;
}

int32_t RenderTexture::Unlock() {
  if (!locked_) return kRenderTextureUnlockFailed;
  // Unlocked before the upload, so a failed upload does not leave the texture locked.
  locked_ = false;
  return Upload();
}

// Reads 256 entries, so the array must hold that many. The indices stay in memory, so a new
// palette recolours the whole picture without another Lock.
int32_t RenderTexture::SetPalette(const uint32_t* entries) {
  if (layout_.bits != 8 || TestRenderConditions().refusePalette) return kRenderInvalidPalette;
  palette_.assign(entries, entries + 256);
  return Upload();
}

int32_t RenderTexture::Upload() {
  if (!sdl_) return kRenderTextureUnlockFailed;
  if (layout_.bits != 8)
    return SDL_UpdateTexture(T(sdl_), nullptr, texels_.data(), pitch_) == 0 ? kRenderOk : kRenderTextureUnlockFailed;
  // One 32-bit colour a texel. At 8 bits the pitch equals the width, so texels_.size() is width
  // times height and the new row is width times 4 bytes.
  std::vector<uint32_t> expanded(texels_.size());
  for (size_t i = 0; i < texels_.size(); ++i) expanded[i] = palette_[texels_[i]];
  return SDL_UpdateTexture(T(sdl_), nullptr, expanded.data(), width_ * 4) == 0 ? kRenderOk
                                                                              : kRenderTextureUnlockFailed;
}

// ---------------------------------------------------------------------------
// RenderDevice
// ---------------------------------------------------------------------------

RenderDevice* RenderDevice::Open(WindowHandle window, int32_t& result) {
  // Set before the checks, so each early return reports failure without naming it again.
  result = kRenderInitFailed;
  const RenderConditions& conditions = TestRenderConditions();
  if (conditions.refuseDevice) return nullptr;
  SDL_Window* sdl = static_cast<SDL_Window*>(GetNativeWindow(window));
  if (!sdl) return nullptr;
  // A renderer the window already has is borrowed: owns stays false, and neither the refusals
  // below nor the destructor destroy it.
  SDL_Renderer* renderer = SDL_GetRenderer(sdl);
  bool owns = false;
  // A description set by the test conditions takes the place of the real one and switches off the
  // check of the renderer's software flag.
  const bool posed = !conditions.description.empty();
  // Where OpenGL could only be drawn by the processor, its driver (with a
  // compiler and a pool of threads) is not even loaded: it would be
  // refused below by its name anyway.
  if (!renderer && !GlWorthLoading(sdl)) return nullptr;
  if (!renderer) {
    // SDL's own choice comes first, the software renderer second. The latter gets past the check
    // below only with a posed description that the list does not match.
    renderer = SDL_CreateRenderer(sdl, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return nullptr;
    owns = true;
  }
  SDL_RendererInfo info;
  // Drawing goes to a target texture, so a renderer without that ability is of no use here.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
    if (owns) SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  std::string description = info.name ? info.name : "";
  // SDL's name tells only the interface, such as opengl or opengles2; the GL string added to it
  // tells what draws, which the software list is matched against.
  std::string gl = description.rfind("opengl", 0) == 0 ? GlRendererName() : std::string();
  if (!gl.empty()) description += " " + gl;
  if (posed) description = conditions.description;
  // 3D drawn by the processor is slower than the 2D path: refused.
  std::string softwareList;
  ReadWholeFile(kSoftwareRendererList, softwareList);
  if ((!posed && (info.flags & SDL_RENDERER_SOFTWARE)) || IsSoftwareRenderer(description, softwareList)) {
    if (owns) SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  auto* device = new RenderDevice();
  // From here the device answers for the renderer; on the returns above it was destroyed by hand
  // if made here.
  device->renderer_ = renderer;
  device->ownsRenderer_ = owns;
  device->identity_.description = description;
  HashDescription(description, device->identity_.identifier);
  device->identity_.driverYear = conditions.driverYear;
  device->limits_.maxTextureWidth = info.max_texture_width;
  device->limits_.maxTextureHeight = info.max_texture_height;
  result = kRenderOk;
  return device;
}

// SDL textures go before their renderer, because destroying a renderer frees its textures too and
// a later call on them would free them twice. The RenderTexture objects live on without a device
// until their own Release.
RenderDevice::~RenderDevice() {
  // Textures still alive lose their SDL side before the renderer goes.
  for (RenderTexture* texture : textures_) {
    if (texture->sdl_) SDL_DestroyTexture(T(texture->sdl_));
    texture->sdl_ = nullptr;
    texture->device_ = nullptr;
  }
  if (target_) SDL_DestroyTexture(T(target_));
  if (renderer_) {
    SDL_SetRenderTarget(R(renderer_), nullptr);
    if (ownsRenderer_) SDL_DestroyRenderer(R(renderer_));
  }
}

int32_t RenderDevice::GetVideoMemory(uint64_t& bytes) const {
  const RenderConditions& conditions = TestRenderConditions();
  if (conditions.videoMemoryFails) return kRenderGeneric;
  if (conditions.videoMemory >= 0) {
    bytes = static_cast<uint64_t>(conditions.videoMemory);
    return kRenderOk;
  }
  // The answer is a setting, not a measurement: 256 MB, or 268435456 bytes, unless the environment
  // gives another whole number.
  uint64_t megabytes = 256;
  if (const char* setting = std::getenv("BAKEWHIRL_VIDEO_MEMORY_MB")) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(setting, &end, 10);
    // The text must be digits to its end: 512 counts, 512MB and an empty text leave the default.
    // The bound keeps the shift below far from overflow and also drops a minus sign's wrapped
    // value.
    if (end != setting && *end == '\0' && v < (1ull << 20)) megabytes = v;
  }
  bytes = megabytes << 20;
  return kRenderOk;
}

std::vector<TexelLayout> RenderDevice::TexelLayouts() const {
  if (TestRenderConditions().overrideLayouts) return TestRenderConditions().layouts;
  // SDL converts what its renderer does not hold natively, so every layout
  // below can be made on every renderer.
  return {kTexelA8R8G8B8, kTexelA4R4G4B4, kTexelR5G6B5, kTexelPalette8};
}

RenderLimits RenderDevice::Limits() const {
  if (TestRenderConditions().overrideLimits) return TestRenderConditions().limits;
  return limits_;
}

int32_t RenderDevice::CreateTarget(int width, int height) {
  if (width <= 0 || height <= 0) return kRenderInvalidParams;
  if (target_) SDL_DestroyTexture(T(target_));
  target_ = SDL_CreateTexture(R(renderer_), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!target_) return kRenderInitFailed;
  targetWidth_ = width;
  targetHeight_ = height;
  if (BeginTarget() != kRenderOk) return kRenderInitFailed;
  // Opaque black, so the first frame does not start on undefined texels.
  int32_t cleared = Clear(0xFF000000u);
  EndTarget();
  return cleared;
}

// Does nothing when the target is already current, so nested calls are harmless; but there is no
// count, and the first EndTarget leaves the target.
int32_t RenderDevice::BeginTarget() {
  if (!target_ || TestRenderConditions().refuseTarget) return kRenderTargetFailed;
  if (onTarget_) return kRenderOk;
  if (SDL_SetRenderTarget(R(renderer_), T(target_)) != 0) return kRenderTargetFailed;
  onTarget_ = true;
  return kRenderOk;
}

void RenderDevice::EndTarget() {
  if (!onTarget_) return;
  SDL_SetRenderTarget(R(renderer_), nullptr);
  onTarget_ = false;
}

int32_t RenderDevice::CreateTexture(int width, int height, const TexelLayout& layout, RenderTexture** out) {
  *out = nullptr;
  uint32_t format = SdlFormatOf(layout);
  // Format 0 means that the layout has no SDL counterpart. The out pointer is null by now, so a
  // failed call leaves no stale one.
  if (width <= 0 || height <= 0 || format == 0) return kRenderTextureCreateFailed;
  SDL_Texture* sdl = SDL_CreateTexture(R(renderer_), format, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!sdl) return kRenderTextureCreateFailed;
  auto* texture = new RenderTexture(this, width, height, layout);
  texture->sdl_ = sdl;
  // Registered so that the device's destructor can reach the texture; Release takes it out again.
  textures_.insert(texture);
  *out = texture;
  return kRenderOk;
}

// Copies 256 entries for the caller to keep. Limits() is asked and not limits_, so limits set by
// the test conditions count here too.
int32_t RenderDevice::CreatePalette(const uint32_t* entries, std::vector<uint32_t>& palette) const {
  if (TestRenderConditions().refusePalette || !Limits().alphaPalette) return kRenderInvalidPalette;
  palette.assign(entries, entries + 256);
  return kRenderOk;
}

// Clears whichever target is current, so the caller puts a BeginTarget before it when the frame is
// meant.
int32_t RenderDevice::Clear(uint32_t argb) {
  SDL_Renderer* r = R(renderer_);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, (argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24);
  return SDL_RenderClear(r) == 0 ? kRenderOk : kRenderGeneric;
}

// Takes a plain list, three vertices a triangle. Fewer than three draw nothing and succeed; 7 is
// refused, since the last triangle would be incomplete.
int32_t RenderDevice::DrawTriangles(RenderTexture* texture, const RenderVertex* vertices, int count,
                                    RenderBlend blend, bool linear) {
  if (count < 3) return kRenderOk;
  if (count % 3 != 0) return kRenderInvalidParams;
  SDL_Renderer* r = R(renderer_);
  SDL_Texture* sdl = nullptr;
  if (texture) {
    // The texture outlived its device and has no SDL side left.
    if (!texture->sdl_) return kRenderInvalidParams;
    sdl = T(texture->sdl_);
    SDL_SetTextureBlendMode(sdl, SdlBlend(blend));
    SDL_SetTextureScaleMode(sdl, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  } else {
    SDL_SetRenderDrawBlendMode(r, SdlBlend(blend));
  }
  scratch_.resize(sizeof(SDL_Vertex) * static_cast<size_t>(count));
  // Six vertices may be a rectangle, which CopyQuad draws by itself. When it declines it has not
  // touched the texture, and the triangles below do the work.
  if (sdl && count == 6) {
    int32_t copied = kRenderInvalidParams;
    if (CopyQuad(r, sdl, texture->width_, texture->height_, vertices, copied)) return copied;
  }
  SDL_Vertex* out = reinterpret_cast<SDL_Vertex*>(scratch_.data());
  for (int i = 0; i < count; ++i) {
    const RenderVertex& v = vertices[i];
    // Moves whole coordinates to pixel centres: x = 10 is drawn at 10.5.
    out[i].position = {v.x + 0.5f, v.y + 0.5f};
    // The casts keep the low byte, so a shift is enough to pick out a channel.
    out[i].color = {static_cast<Uint8>(v.color >> 16), static_cast<Uint8>(v.color >> 8),
                    static_cast<Uint8>(v.color), static_cast<Uint8>(v.color >> 24)};
    out[i].tex_coord = {v.u, v.v};
  }
  return SDL_RenderGeometry(r, sdl, out, count, nullptr, 0) == 0 ? kRenderOk : kRenderGeneric;
}

// The strip has one colour, that of the first vertex; the colours of the others are not read.
// Fewer than two points draw nothing and succeed.
int32_t RenderDevice::DrawLineStrip(const RenderVertex* vertices, int count, RenderBlend blend) {
  if (count < 2) return kRenderOk;
  SDL_Renderer* r = R(renderer_);
  uint32_t c = vertices[0].color;
  SDL_SetRenderDrawBlendMode(r, SdlBlend(blend));
  SDL_SetRenderDrawColor(r, (c >> 16) & 255, (c >> 8) & 255, c & 255, c >> 24);
  std::vector<SDL_FPoint> points(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) points[i] = {vertices[i].x, vertices[i].y};
  return SDL_RenderDrawLinesF(r, points.data(), count) == 0 ? kRenderOk : kRenderGeneric;
}

int32_t RenderDevice::ReadTarget(int x, int y, int w, int h, int bitsPerPixel, uint32_t redMask,
                                 uint32_t greenMask, uint32_t blueMask, void* pixels, int pitch) {
  if (!target_ || TestRenderConditions().failLocks) return kRenderGeneric;
  // The caller describes its pixels by masks; a set that matches no SDL format is refused before
  // the target is touched.
  uint32_t format = SDL_MasksToPixelFormatEnum(bitsPerPixel, redMask, greenMask, blueMask, 0);
  if (format == SDL_PIXELFORMAT_UNKNOWN) return kRenderInvalidParams;
  // Remembered so that a read in the middle of a frame leaves the target current, and one outside
  // a frame leaves it again. This happens before rc is looked at, so a failed read restores it
  // too.
  bool wasOn = onTarget_;
  if (BeginTarget() != kRenderOk) return kRenderTargetFailed;
  SDL_Rect area{x, y, w, h};
  int rc = SDL_RenderReadPixels(R(renderer_), &area, format, pixels, pitch);
  if (!wasOn) EndTarget();
  if (rc != 0) return kRenderGeneric;
  // The test conditions can ask for a read-back that is slightly wrong: e is added to the three
  // colour bytes and the alpha byte is kept. With e = 3, 254 becomes 255 and not 1, because the
  // sum is clamped before it is shifted back.
  if (int e = TestRenderConditions().readBackError; e != 0 && bitsPerPixel == 32) {
    for (int row = 0; row < h; ++row) {
      uint32_t* p = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(row) * pitch);
      for (int i = 0; i < w; ++i) {
        uint32_t v = p[i], out = v & 0xFF000000u;
        for (int s = 0; s < 24; s += 8)
          out |= static_cast<uint32_t>(std::clamp(static_cast<int>((v >> s) & 255) + e, 0, 255)) << s;
        p[i] = out;
      }
    }
  }
  return kRenderOk;
}

}  // namespace Platform

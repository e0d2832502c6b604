// The 3D render device: textured, coloured triangles drawn by the window's
// renderer into a render target that can be read back.
//
// What the framework's 3D renderer and its capability test ask of a
// three-dimensional drawing interface: a device on the game window (the
// window's SDL2 renderer, made when the window has none yet), its identity
// (description, a stable identifier, the driver's year), the video memory
// it reports, the texture pixel layouts and size limits it offers, textures
// that are locked for writing and reading and uploaded at unlock, and
// triangles (SDL_RenderGeometry) and lines drawn with alpha or additive
// blending and nearest or linear sampling into a target of a fixed size.
// Everything here runs on the main thread (the thread of the window).
//
// Positions follow the pixel-centre-on-whole-numbers convention of the
// framework's vertices (a quad from (-0.5, -0.5) to (w - 0.5, h - 0.5)
// covers pixels 0 .. w-1); the layer moves them by half a pixel for SDL.
//
// Limitations: SDL reports no video memory, so the amount is a setting
// (BAKEWHIRL_VIDEO_MEMORY_MB in the environment, default 256); the driver
// file's date is unknown (year 0).  Palette textures are expanded to 32-bit
// texels at upload.  The blend of both the alpha and the additive mode
// weighs the source by its alpha (source x alpha + destination x (1 - alpha)
// or + destination).
//
// The device is for hardware renderers only: Open refuses SDL's software
// renderer and any GL driver named by the software card list ("vhwb.dat" in
// the working folder, one part of a driver's name a line), so that the
// framework keeps its 2D path where 3D would be drawn by the processor.
//
// Tests replace what the real device reports through TestRenderConditions.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/DisplayDevice.h"
#include "platform/WindowSystem.h"

namespace Platform {

// Result codes, in the numbering of the framework's error names.
constexpr int32_t kRenderOk = 0;
constexpr int32_t kRenderGeneric = static_cast<int32_t>(0x80004005u);
constexpr int32_t kRenderInvalidParams = static_cast<int32_t>(0x80070057u);
constexpr int32_t kRenderInitFailed = static_cast<int32_t>(0x887602C2u);
constexpr int32_t kRenderTextureCreateFailed = static_cast<int32_t>(0x887602D1u);
constexpr int32_t kRenderTextureLockFailed = static_cast<int32_t>(0x887602D3u);
constexpr int32_t kRenderTextureUnlockFailed = static_cast<int32_t>(0x887602D4u);
constexpr int32_t kRenderTargetFailed = static_cast<int32_t>(0x887602FAu);
constexpr int32_t kRenderInvalidPalette = static_cast<int32_t>(0x887602F3u);

// A texel layout, described as the framework's texture formats are: flags
// (0x40 RGB, 0x01 with alpha, 0x20 8-bit palette index), bits per texel and
// the four channel masks.
struct TexelLayout {
  uint32_t flags = 0;
  int bits = 0;
  uint32_t alphaMask = 0, redMask = 0, greenMask = 0, blueMask = 0;
};
constexpr TexelLayout kTexelA8R8G8B8{0x41, 32, 0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu};
constexpr TexelLayout kTexelA4R4G4B4{0x41, 16, 0xF000u, 0x0F00u, 0x00F0u, 0x000Fu};
constexpr TexelLayout kTexelR5G6B5{0x40, 16, 0, 0xF800u, 0x07E0u, 0x001Fu};
constexpr TexelLayout kTexelPalette8{0x60, 8, 0, 0, 0, 0};

struct RenderIdentity {
  std::string description;  // the renderer's name, plus the GL renderer where there is one
  uint8_t identifier[16] = {};  // a stable hash of the description
  int driverYear = 0;           // 0: unknown
};

struct RenderLimits {
  int minTextureWidth = 1, minTextureHeight = 1;
  int maxTextureWidth = 0, maxTextureHeight = 0;  // 0: no limit reported
  int maxAspect = 0;                              // 0: no limit
  bool alphaPalette = true;                       // palette entries carry alpha
};

enum class RenderBlend { Alpha, Add };

struct RenderVertex {
  float x = 0, y = 0;
  uint32_t color = 0xFFFFFFFFu;  // 0xAARRGGBB
  float u = 0, v = 0;
};

// What tests make the device report.  Defaults: the real device.
struct RenderConditions {
  // Non-empty: the renderer the device reports being on, in the form of the
  // real description ("software", "opengl llvmpipe (LLVM 15.0.6, 256 bits)",
  // "opengl NVIDIA ..."), for its identity and for the refusal of software
  // renderers.  Tests that draw on SDL's software renderer pose it as a
  // hardware one with this.
  std::string description;
  int64_t videoMemory = -1;         // bytes; -1: the setting
  bool videoMemoryFails = false;
  int driverYear = 0;
  bool refuseDevice = false;        // Open fails
  bool refuseTarget = false;        // the render target cannot be set
  bool failLocks = false;           // texture and target locks fail
  bool refusePalette = false;       // palettes cannot be made
  bool overrideLayouts = false;     // report `layouts` instead of the real ones
  std::vector<TexelLayout> layouts;
  bool overrideLimits = false;      // report `limits` instead of the real ones
  RenderLimits limits;
  // Read-back pixels are changed by this much per channel (a device that
  // blends imprecisely).
  int readBackError = 0;
};
RenderConditions& TestRenderConditions();

class RenderDevice;

class RenderTexture {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  const TexelLayout& Layout() const { return layout_; }
  // The texels (bits of the layout per texel, rows `pitch` bytes apart);
  // what was written is uploaded at Unlock.
  int32_t Lock(void** pixels, int* pitch);
  int32_t Unlock();
  // The 256 ARGB entries of a palette texture.
  int32_t SetPalette(const uint32_t* entries);
  const std::vector<uint32_t>& Palette() const { return palette_; }
  // Frees the texture (its device may already be gone).
  void Release();

 private:
  friend class RenderDevice;
  RenderTexture(RenderDevice* device, int width, int height, const TexelLayout& layout);
  ~RenderTexture();
  int32_t Upload();

  RenderDevice* device_;
  int width_, height_;
  TexelLayout layout_;
  int pitch_;
  std::vector<uint8_t> texels_;
  std::vector<uint32_t> palette_;
  bool locked_ = false;
  void* sdl_ = nullptr;
};

class RenderDevice {
 public:
  // A device on the window's renderer; null with the result on failure
  // (kRenderInitFailed on a software renderer).
  static RenderDevice* Open(WindowHandle window, int32_t& result);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  const RenderIdentity& Identity() const { return identity_; }
  // Total video memory in bytes.
  int32_t GetVideoMemory(uint64_t& bytes) const;
  std::vector<TexelLayout> TexelLayouts() const;
  RenderLimits Limits() const;

  // The render target, width x height, cleared to opaque black.
  int32_t CreateTarget(int width, int height);
  int TargetWidth() const { return targetWidth_; }
  int TargetHeight() const { return targetHeight_; }
  // Draws go to the target from BeginTarget to EndTarget.
  int32_t BeginTarget();
  void EndTarget();

  int32_t CreateTexture(int width, int height, const TexelLayout& layout, RenderTexture** out);
  // A palette of 256 ARGB entries for palette textures (alpha kept).
  int32_t CreatePalette(const uint32_t* entries, std::vector<uint32_t>& palette) const;

  int32_t Clear(uint32_t argb);
  // A triangle list (count a multiple of 3), textured or (texture null)
  // coloured.
  int32_t DrawTriangles(RenderTexture* texture, const RenderVertex* vertices, int count, RenderBlend blend,
                        bool linear);
  // A strip of lines through the points, in the colour of the first.
  int32_t DrawLineStrip(const RenderVertex* vertices, int count, RenderBlend blend);

  // Copies the area (x, y, w, h) of the target into pixels of the layout
  // (16 or 32 bits with the masks), rows `pitch` bytes apart.
  int32_t ReadTarget(int x, int y, int w, int h, int bitsPerPixel, uint32_t redMask, uint32_t greenMask,
                     uint32_t blueMask, void* pixels, int pitch);

 private:
  RenderDevice() = default;
  void* renderer_ = nullptr;
  bool ownsRenderer_ = false;
  void* target_ = nullptr;
  int targetWidth_ = 0, targetHeight_ = 0;
  bool onTarget_ = false;
  RenderIdentity identity_;
  RenderLimits limits_;
  std::set<RenderTexture*> textures_;
  std::vector<uint8_t> scratch_;
  friend class RenderTexture;
};

// The card list of software renderers, read from the working folder.
constexpr const char* kSoftwareRendererList = "vhwb.dat";

// Whether a renderer's description (the SDL renderer's name, then the GL
// driver's) is a software renderer: SDL's own ("software"), or one whose
// description contains a line of the list (the list's text; lines trimmed,
// case ignored, empty lines skipped).
bool IsSoftwareRenderer(const std::string& description, const std::string& softwareList);

// The stable 16-byte identifier of a description.
void HashDescription(const std::string& description, uint8_t out[16]);

}  // namespace Platform

/*
 * Draws a frame of images and plain shapes through the render device and delivers it to the
 * display's draw surface. InitFromDisplay has to succeed first; it opens the device and records
 * which textures it can take. The first draw then opens a scene, image draws bring the image's
 * texture record up to date and hand over to it, and untextured shapes go to DrawPrimitive.
 * EndScene copies the target out and closes the scene. Texture limits, filter and error text are
 * static and so shared between instances.
 */
#include "framework/graphics/D3DInterface.h"

#include <algorithm>
#include <vector>

#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/ImageTextures.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/TriangleVertex.h"

namespace Zuvi {

uint32_t D3DInterface::gSupportedTextureFormats = 0;
int D3DInterface::gMinTextureWidth = 64;
int D3DInterface::gMinTextureHeight = 64;
int D3DInterface::gMaxTextureWidth = 64;
int D3DInterface::gMaxTextureHeight = 64;
int D3DInterface::gMaxTextureAspectRatio = 1;
bool D3DInterface::gLinearFilter = false;
bool D3DInterface::gRenderFailure = false;
std::string D3DInterface::gErrorString;

namespace {

// Gives 0xAARRGGBB, so Color(255, 128, 0) becomes 0xFFFF8000. The masks keep a component outside
// 0..255 from spilling into its neighbours: 256 turns into 0.
uint32_t Packed(const Color& c) {
  return static_cast<uint32_t>(c.mAlpha & 255) << 24 | static_cast<uint32_t>(c.mRed & 255) << 16 |
         static_cast<uint32_t>(c.mGreen & 255) << 8 | static_cast<uint32_t>(c.mBlue & 255);
}

}  // namespace

// The limits are static, so constructing an instance also resets those an earlier one had set.
D3DInterface::D3DInterface() {
  gMinTextureWidth = gMinTextureHeight = gMaxTextureWidth = gMaxTextureHeight = 64;
  gMaxTextureAspectRatio = 1;
}

D3DInterface::~D3DInterface() { Cleanup(); }

void D3DInterface::SetTextureLimits(const Platform::RenderLimits& limits) {
  if (limits.maxTextureWidth == 0) {
    gMinTextureWidth = gMinTextureHeight = gMaxTextureWidth = gMaxTextureHeight = 64;
    gMaxTextureAspectRatio = 1;
    return;
  }
  gMinTextureWidth = std::max(limits.minTextureWidth, 1);
  gMinTextureHeight = std::max(limits.minTextureHeight, 1);
  gMaxTextureWidth = std::min(limits.maxTextureWidth, 1024);
  gMaxTextureHeight = std::min(limits.maxTextureHeight, 1024);
  gMaxTextureAspectRatio = limits.maxAspect == 0 ? 65536 : limits.maxAspect;
}

// Negative codes are failures, and true means failure, so a caller can branch on the call itself.
// A later failure replaces the text of an earlier one.
bool D3DInterface::CheckResult(DXResult result, const std::string& step) {
  if (result >= 0) return false;
  gErrorString = FormatString("%s: %s", step.c_str(), DirectXErrorName(result).c_str());
  ZuviAppBase* app = mApp ? mApp : gZuviApp;
  if (app) app->WriteSettingText("Test3D\\RuntimeError", gErrorString);
  return true;
}

bool D3DInterface::InitFromDisplay(DDInterface* display) {
  gErrorString.clear();
  mDisplay = display;
  mApp = display->mApp;
  mWindow = display->mWindow;
  if (!display->mDrawSurface) {
    CheckResult(DDERR_INVALIDOBJECT, "Query DrawSurface");
    return false;
  }
  DXResult result = DD_OK;
  delete mDevice;
  mDevice = Platform::RenderDevice::Open(mWindow, result);
  if (!mDevice) {
    CheckResult(result, "CreateDevice IID_IDirect3DHALDevice");
    return false;
  }
  const int width = display->mDrawSurface->Width(), height = display->mDrawSurface->Height();
  // A device without a target is given up at once; the null mDevice then makes BeginScene refuse
  // to open a scene.
  if (CheckResult(mDevice->CreateTarget(width, height), "CreateDevice IID_IDirect3DHALDevice")) {
    delete mDevice;
    mDevice = nullptr;
    return false;
  }
  const Platform::RenderLimits limits = mDevice->Limits();
  // A device that sets no limit of its own takes the largest the renderer
  // uses.
  Platform::RenderLimits kept = limits;
  // Without this step SetTextureLimits would read the zero width as a 64 x 64 device. When
  // overrideLimits is set the zeros are passed on, and 64 x 64 is the result.
  if (kept.maxTextureWidth == 0 && kept.maxTextureHeight == 0 && !Platform::TestRenderConditions().overrideLimits)
    kept.maxTextureWidth = kept.maxTextureHeight = 1024;
  SetTextureLimits(kept);
  gLinearFilter = false;
  gSupportedTextureFormats = 0;
  for (const Platform::TexelLayout& layout : mDevice->TexelLayouts())
    gSupportedTextureFormats |= GetTexturePixelFormat(layout);
  // Palette textures are ruled out on a device without alpha in its palettes, even when it lists
  // the layout.
  if (!limits.alphaPalette) gSupportedTextureFormats &= ~static_cast<uint32_t>(PixelFormat_Palette8);
  mViewport = Viewport{0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0.0f, 1.0f};
  mSceneOpen = false;
  return true;
}

// Ends an open scene without copying it to the display, then deletes the texture records and last
// the device. The images in the set are written to here, so an image must go through RemoveImage
// before it is destroyed.
void D3DInterface::Cleanup() {
  if (mSceneOpen) {
    if (mDevice) mDevice->EndTarget();
    mSceneOpen = false;
    gErrorString.clear();
  }
  for (MemoryImage* image : mImageSet) {
    delete image->mD3DData;
    image->mD3DData = nullptr;
  }
  mImageSet.clear();
  delete mDevice;
  mDevice = nullptr;
}

// An image that is not in the set is left alone, so a second call for the same image does nothing.
void D3DInterface::RemoveImage(MemoryImage* image) {
  if (mImageSet.erase(image) == 0) return;
  delete image->mD3DData;
  image->mD3DData = nullptr;
}

// Draws call this each time: within an open scene it returns true and leaves blend and filter as
// they are. A minimized application gets false without gRenderFailure being touched; a missing or
// refusing device sets it.
bool D3DInterface::BeginScene() {
  ZuviAppBase* app = mApp ? mApp : gZuviApp;
  if (app && app->minimized) return false;
  if (mSceneOpen) return true;
  if (!mDevice || mDevice->BeginTarget() < 0) {
    gRenderFailure = true;
    return false;
  }
  gRenderFailure = false;
  mSceneOpen = true;
  gLinearFilter = false;
  mBlend = Platform::RenderBlend::Alpha;
  return true;
}

void D3DInterface::EndScene() {
  if (!mSceneOpen) return;
  mSceneOpen = false;
  // Errors stored by the draws of this scene are dropped here, so they have to be looked at before
  // this call. What the text holds afterwards comes from the copy below.
  gErrorString.clear();
  // The frame goes from the render target into the display's draw surface,
  // which the present shows.
  Platform::DisplaySurface* surface = mDisplay ? mDisplay->mDrawSurface : nullptr;
  if (surface && mDevice) {
    Platform::LockedSurface locked;
    DXResult result = surface->Lock(locked);
    if (result >= 0) {
      // Copies the area common to both sizes: an 800 x 600 surface and a 640 x 480 target give 640
      // x 480. The surface's masks and pitch are passed so that the pixels arrive in its own
      // format.
      result = mDevice->ReadTarget(0, 0, std::min(locked.width, mDevice->TargetWidth()),
                                   std::min(locked.height, mDevice->TargetHeight()), locked.bitsPerPixel,
                                   locked.redMask, locked.greenMask, locked.blueMask, locked.pixels, locked.pitch);
      surface->Unlock();
    }
    CheckResult(result, "EndScene");
  }
  if (mDevice) mDevice->EndTarget();
}

// Modes other than DRAWMODE_NORMAL all blend additively. The choice takes effect when
// DrawPrimitive passes mBlend on.
void D3DInterface::SetBlendMode(int drawMode) {
  mBlend = drawMode == DRAWMODE_NORMAL ? Platform::RenderBlend::Alpha : Platform::RenderBlend::Add;
}

void D3DInterface::SetLinearFilter(D3DInterface*, bool linear) {
  // Sampling is chosen per draw by the device; the value is remembered for
  // the draws that follow.
  if (linear == gLinearFilter) return;
  gLinearFilter = linear;
}

// Makes sure the image has a texture record that matches its present size, pixels and flags. If
// Create leaves the format unknown the result is false, and the next call tries again because that
// format is one of the rebuild conditions.
bool D3DInterface::PrepareTexture(MemoryImage* image) {
  bool isNew = false;
  bool purge = false;
  if (!image->mD3DData) {
    mImageSet.insert(image);
    image->mD3DData = new ImageTextures();
    isNew = true;
    purge = image->mPurgeBits;
  }
  ImageTextures* t = image->mD3DData;
  if (t->mFormat == PixelFormat_Unknown || t->mWidth != image->mWidth || t->mHeight != image->mHeight ||
      t->mBitsChangedCount != image->mBitsChangedCount || t->mImageFlags != image->mD3DFlags)
    t->Create(image, this);
  // Must follow Create, which is given the image to build from. Rebuilds of an existing record do
  // not drop the pixels.
  if (isNew && purge) image->DropBits();
  return image->mD3DData && image->mD3DData->mFormat != PixelFormat_Unknown;
}

bool D3DInterface::ReadBackTextures(MemoryImage* image) {
  if (!image->mD3DData) return false;
  return image->mD3DData->ReadBack(image, this);
}

// ---------------------------------------------------------------------------
// Primitives
// ---------------------------------------------------------------------------

void D3DInterface::DrawPrimitive(D3DPrimitive kind, Platform::RenderTexture* texture, const D3DTLVertex* vertices,
                                 int count, const std::string& step) {
  // There is no result to return: a failed draw shows up in gErrorString alone, and the calling
  // draw method still returns true.
  if (!mDevice) return;
  auto convert = [](const D3DTLVertex& v) {
    Platform::RenderVertex r;
    r.x = v.sx;
    r.y = v.sy;
    r.color = v.color;
    r.u = v.tu;
    r.v = v.tv;
    return r;
  };
  // The member buffer keeps its capacity between draws, which saves an allocation per primitive.
  // Its contents last until the next call.
  std::vector<Platform::RenderVertex>& out = mVertices;
  out.clear();
  if (kind == D3DPT_LINESTRIP) {
    for (int i = 0; i < count; ++i) out.push_back(convert(vertices[i]));
    CheckResult(mDevice->DrawLineStrip(out.data(), count, mBlend), step);
    return;
  }
  if (count < 3) return;
  out.reserve(static_cast<size_t>(count) * 3);
  if (kind == D3DPT_TRIANGLELIST) {
    // Vertices left over after the last full three are ignored: 7 vertices make 2 triangles.
    for (int i = 0; i + 2 < count; i += 3)
      for (int k = 0; k < 3; ++k) out.push_back(convert(vertices[i + k]));
  } else {
    // Four vertices make the triangles 0,1,2 and 0,2,3 as a fan, or 0,1,2 and 1,2,3 as a strip.
    for (int i = 0; i + 2 < count; ++i) {
      int a = kind == D3DPT_TRIANGLEFAN ? 0 : i;
      out.push_back(convert(vertices[a]));
      out.push_back(convert(vertices[i + 1]));
      out.push_back(convert(vertices[i + 2]));
    }
  }
  CheckResult(mDevice->DrawTriangles(texture, out.data(), static_cast<int>(out.size()), mBlend,
                                     texture != nullptr && gLinearFilter),
              step);
}

// Cuts the caller's polygon in place. One that lies outside the clip has too few corners left and
// draws nothing.
void D3DInterface::DrawClippedPolygon(VertexList& polygon, const Rect& clip, Platform::RenderTexture* texture) {
  ClipPolygonToRect(polygon, clip);
  if (polygon.Size() > 2)
    DrawPrimitive(D3DPT_TRIANGLEFAN, texture, polygon.Data(), polygon.Size(), "DrawPrimitive (Tri) 2");
}

// ---------------------------------------------------------------------------
// Image draws
// ---------------------------------------------------------------------------

bool D3DInterface::BeginImageDraw(MemoryImage* image, int drawMode, bool filtered) {
  // The order matters: opening a scene resets blend and filter, so both are set after BeginScene.
  // PrepareTexture also guarantees the mD3DData that the callers use next without a check.
  if (!BeginScene() || !PrepareTexture(image)) return false;
  SetBlendMode(drawMode);
  SetLinearFilter(this, filtered);
  return true;
}

bool D3DInterface::Blit(MemoryImage* image, float x, float y, const Rect& src, const Color& color, int drawMode,
                        bool filtered) {
  if (!BeginImageDraw(image, drawMode, filtered)) return false;
  image->mD3DData->DrawRect(this, src, x, y, Packed(color));
  return true;
}

// The shared end of the matrix blits below. They put their whole placement into the matrix and
// pass 0, 0 for x and y, so the offset is not applied twice.
bool D3DInterface::BlitTransformed(MemoryImage* image, const Rect* clip, const Color& color, int drawMode,
                                   const Rect& src, const Matrix3& matrix, bool filtered, float x, float y,
                                   bool centered) {
  if (!BeginImageDraw(image, drawMode, filtered)) return false;
  image->mD3DData->DrawTransformed(this, clip, Packed(color), src, matrix, x, y, centered);
  return true;
}

bool D3DInterface::BlitF(MemoryImage* image, float x, float y, const Rect& src, const Rect& clip, const Color& color,
                         int drawMode) {
  Matrix3 m;
  m.Translate(x, y);
  return BlitTransformed(image, &clip, color, drawMode, src, m, true, 0, 0, false);
}

// The steps act in the order written. With a width of 10 and x = 100, the left edge goes 0, -10,
// 10, 110 and the right edge 10, 0, 0, 100, so the mirrored image still fills 100..110.
bool D3DInterface::BlitMirrored(MemoryImage* image, float x, float y, const Rect& src, const Color& color,
                                int drawMode, bool filtered) {
  Matrix3 m;
  m.Translate(static_cast<float>(-src.mWidth), 0);
  m.Scale(-1, 1);
  m.Translate(x, y);
  return BlitTransformed(image, nullptr, color, drawMode, src, m, filtered, 0, 0, false);
}

bool D3DInterface::BlitStretched(MemoryImage* image, const Rect& dest, const Rect& src, const Rect& clip,
                                 const Color& color, int drawMode, bool nearest, bool mirror) {
  // An empty source would divide by zero in the scales below.
  if (src.mWidth == 0 || src.mHeight == 0) return false;
  float sx = static_cast<float>(dest.mWidth) / static_cast<float>(src.mWidth);
  float sy = static_cast<float>(dest.mHeight) / static_cast<float>(src.mHeight);
  Matrix3 m;
  // The shift is in source pixels, so it must come before the scale. A source 100 wide drawn 200
  // wide at 30 gets sx = -2: its left edge lands on 230, its right edge on 30.
  if (mirror) {
    m.Translate(static_cast<float>(-src.mWidth), 0);
    sx = -sx;
  }
  m.Scale(sx, sy);
  m.Translate(static_cast<float>(dest.mX), static_cast<float>(dest.mY));
  return BlitTransformed(image, &clip, color, drawMode, src, m, !nearest, 0, 0, false);
}

// The pivot is relative to the image's own corner. It is moved to the origin, the image is turned
// about it, and it ends at (x + centerX, y + centerY) whatever the angle.
bool D3DInterface::BlitRotated(MemoryImage* image, float x, float y, const Rect& clip, const Color& color,
                               int drawMode, double angle, float centerX, float centerY, const Rect& src) {
  Matrix3 m;
  m.Translate(-centerX, -centerY);
  m.Rotate(static_cast<float>(angle));
  m.Translate(centerX + x, centerY + y);
  return BlitTransformed(image, &clip, color, drawMode, src, m, true, 0, 0, false);
}

bool D3DInterface::BlitTriangles(const TriangleVertex (*triangles)[3], int count, const Color& color, int drawMode,
                                 MemoryImage* image, float x, float y, bool filtered) {
  if (!BeginImageDraw(image, drawMode, filtered)) return false;
  image->mD3DData->DrawTriangles(this, triangles, count, Packed(color), x, y);
  return true;
}

// ---------------------------------------------------------------------------
// Untextured draws
// ---------------------------------------------------------------------------

bool D3DInterface::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (!BeginScene()) return false;
  SetBlendMode(drawMode);
  const uint32_t c = Packed(color);
  // The third point carries the strip half a pixel past the end, since line rasterizers commonly
  // leave out the last pixel.
  const D3DTLVertex line[3] = {{static_cast<float>(x1), static_cast<float>(y1), c, 0, 0},
                               {static_cast<float>(x2), static_cast<float>(y2), c, 0, 0},
                               {static_cast<float>(x2 + 0.5), static_cast<float>(y2 + 0.5), c, 0, 0}};
  DrawPrimitive(D3DPT_LINESTRIP, nullptr, line, 3, "DrawPrimitive (Line)");
  return true;
}

bool D3DInterface::FillRect(const Rect& rect, const Color& color, int drawMode) {
  if (!BeginScene()) return false;
  SetBlendMode(drawMode);
  const uint32_t c = Packed(color);
  // With pixel centres on whole coordinates, the half pixel shift puts the edges between pixels: x
  // = 10 and width 3 span 9.5 to 12.5 and cover columns 10, 11 and 12.
  const float x = static_cast<float>(rect.mX) - 0.5f, y = static_cast<float>(rect.mY) - 0.5f;
  const float w = static_cast<float>(rect.mWidth), h = static_cast<float>(rect.mHeight);
  const D3DTLVertex strip[4] = {{x, y, c, 0, 0}, {x, y + h, c, 0, 0}, {x + w, y, c, 0, 0}, {x + w, y + h, c, 0, 0}};
  DrawPrimitive(D3DPT_TRIANGLESTRIP, nullptr, strip, 4, "DrawPrimitive (Rect)");
  return true;
}

// The clip is applied after x and y are added, so it is in screen coordinates. The fan starts at
// the first point, which fills convex outlines correctly.
bool D3DInterface::FillPolygon(const Point* points, int count, const Rect* clip, const Color& color, int drawMode,
                               int x, int y) {
  if (!BeginScene()) return false;
  // Too few points for an area counts as success with nothing drawn, though the scene has been
  // opened by now.
  if (count <= 2) return true;
  SetBlendMode(drawMode);
  const uint32_t c = Packed(color);
  VertexList polygon;
  for (int i = 0; i < count; ++i)
    polygon.Add(D3DTLVertex(static_cast<float>(x + points[i].mX), static_cast<float>(y + points[i].mY), c, 0, 0));
  if (clip)
    DrawClippedPolygon(polygon, *clip, nullptr);
  else
    DrawPrimitive(D3DPT_TRIANGLEFAN, nullptr, polygon.Data(), polygon.Size(), "DrawPrimitive (FillPoly)");
  return true;
}

}  // namespace Zuvi

// The 3D renderer: while the display's 3D mode is on, the frame is drawn by
// the render device (platform/RenderDevice.h) into a target of the
// display's size, and the display reads the target back into its draw
// surface at each present.  Images become textured quads or triangles
// (their textures are ImageTextures records), fills, lines and polygons
// untextured primitives.  Vertices are in screen pixels already; nothing is
// transformed or lit.
//
// A scene is opened by the first draw of a frame and closed by the
// display's present.  A failed device call stores a process-wide error
// text ("<step>: <error name>"), which the application also writes as the
// setting "Test3D\RuntimeError"; the display switches 3D off at the next
// present when the text is not empty.  Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "framework/graphics/DirectXErrors.h"
#include "framework/graphics/VertexList.h"
#include "platform/RenderDevice.h"
#include "platform/WindowSystem.h"

namespace Zuvi {

class DDInterface;
class MemoryImage;
class ZuviAppBase;
class Rect;
class Color;
class Matrix3;
class Point;
struct TriangleVertex;

// Primitive kinds.
enum D3DPrimitive { D3DPT_LINESTRIP = 3, D3DPT_TRIANGLELIST = 4, D3DPT_TRIANGLESTRIP = 5, D3DPT_TRIANGLEFAN = 6 };

class D3DInterface {
 public:
  D3DInterface();
  virtual ~D3DInterface();
  D3DInterface(const D3DInterface&) = delete;
  D3DInterface& operator=(const D3DInterface&) = delete;

  bool InitFromDisplay(DDInterface* display);
  void Cleanup();
  bool BeginScene();
  // Closes an open scene (the display's present): the frame is complete.
  void EndScene();
  void SetBlendMode(int drawMode);
  static void SetLinearFilter(D3DInterface* device, bool linear);
  bool PrepareTexture(MemoryImage* image);
  // False for a success code; a failure stores "<step>: <error name>".
  bool CheckResult(DXResult result, const std::string& step);
  bool ReadBackTextures(MemoryImage* image);
  // Forgets the image's texture record (it is being destroyed or drops
  // its 3D data).
  void RemoveImage(MemoryImage* image);

  // --- drawing ------------------------------------------------------------------
  bool Blit(MemoryImage* image, float x, float y, const Rect& src, const Color& color, int drawMode, bool filtered);
  bool BlitF(MemoryImage* image, float x, float y, const Rect& src, const Rect& clip, const Color& color,
             int drawMode);
  bool BlitMirrored(MemoryImage* image, float x, float y, const Rect& src, const Color& color, int drawMode,
                    bool filtered);
  bool BlitStretched(MemoryImage* image, const Rect& dest, const Rect& src, const Rect& clip, const Color& color,
                     int drawMode, bool nearest, bool mirror);
  bool BlitRotated(MemoryImage* image, float x, float y, const Rect& clip, const Color& color, int drawMode,
                   double angle, float centerX, float centerY, const Rect& src);
  bool BlitTransformed(MemoryImage* image, const Rect* clip, const Color& color, int drawMode, const Rect& src,
                       const Matrix3& matrix, bool filtered, float x, float y, bool centered);
  bool BlitTriangles(const TriangleVertex (*triangles)[3], int count, const Color& color, int drawMode,
                     MemoryImage* image, float x, float y, bool filtered);
  bool DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
  bool FillRect(const Rect& rect, const Color& color, int drawMode);
  bool FillPolygon(const Point* points, int count, const Rect* clip, const Color& color, int drawMode, int x, int y);

  // Sends vertices of a primitive kind to the device (strips and fans are
  // cut into triangles); the result goes through CheckResult with the step.
  void DrawPrimitive(D3DPrimitive kind, Platform::RenderTexture* texture, const D3DTLVertex* vertices, int count,
                     const std::string& step);
  // The polygon cut to the clip, drawn as a fan when more than two corners
  // remain.
  void DrawClippedPolygon(VertexList& polygon, const Rect& clip, Platform::RenderTexture* texture);

  // --- fields --------------------------------------------------------------------
  Platform::WindowHandle mWindow = 0;
  DDInterface* mDisplay = nullptr;
  ZuviAppBase* mApp = nullptr;
  Platform::RenderDevice* mDevice = nullptr;  // owned
  struct Viewport {
    unsigned x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
  } mViewport;
  bool mSceneOpen = false;
  std::set<MemoryImage*> mImageSet;  // images with a texture record
  // The blend of the draws that follow (SetBlendMode).
  Platform::RenderBlend mBlend = Platform::RenderBlend::Alpha;
  std::vector<Platform::RenderVertex> mVertices;  // the triangles of one primitive

  // --- process-wide values ---------------------------------------------------------
  static uint32_t gSupportedTextureFormats;
  static int gMinTextureWidth, gMinTextureHeight, gMaxTextureWidth, gMaxTextureHeight, gMaxTextureAspectRatio;
  static bool gLinearFilter;
  static bool gRenderFailure;
  static std::string gErrorString;

  // The device limits as the renderer keeps them: maxima at most 1024,
  // minima at least 1, aspect 0 as 65536; a maximum width of 0 gives 64 x 64
  // and aspect 1.
  static void SetTextureLimits(const Platform::RenderLimits& limits);

 private:
  bool BeginImageDraw(MemoryImage* image, int drawMode, bool filtered);
};

}  // namespace Zuvi

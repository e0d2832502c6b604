// A memory image that can also keep its picture in a surface of the display.
//
// The surface is made on demand from the pixels (with a colour key standing
// for the transparent pixels), nested locks are counted, and the picture is
// read back out of the surface when a memory form is asked for.  The memory
// forms and the surface never contradict each other: drawing into the
// surface frees the memory forms, and changing the memory forms releases
// the surface.
//
// Each drawing picks its path: the 3D renderer when the image is the surface
// the renderer draws into, the surface blitters (DDImageBlitters.cpp,
// DDImageStretch.cpp) when the destination is opaque and the display is in
// 2D, else the memory image's software blitters.
//
// The screen image and the cursor area images are attached to surfaces of
// the display (SetSurface); the storage operations leave those alone.
#pragma once

#include <cstdint>

#include "framework/graphics/MemoryImage.h"
#include "platform/DisplayDevice.h"

namespace Zuvi {

class DDInterface;
class D3DInterface;

class DDImage : public MemoryImage {
 public:
  DDInterface* mDDInterface;                      // not owned
  Platform::DisplaySurface* mSurface = nullptr;   // one reference owned
  bool mAttached = false;       // the surface came from SetSurface
  bool mHardwareOnly = false;   // never written by the CPU
  bool mVideoMemory = false;    // EnsureSurface makes video-memory surfaces
  bool mWantDDSurface = false;  // the picture is to live in the surface
  int mLockCount = 0;
  Platform::LockedSurface mLockedSurfaceDesc;  // valid while mLockCount > 0

  explicit DDImage(DDInterface* display);
  DDImage();  // on the application's display
  ~DDImage() override;

  // --- drawing ----------------------------------------------------------------
  bool FillPolygon(const Point* vertices, int count, const Rect& clip, const Color& color, int drawMode, int tx,
                   int ty) override;
  void FillRect(const Rect& rect, const Color& color, int drawMode) override;
  void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
  void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
  void BlitAtFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                   int drawMode) override;
  void BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                   int drawMode, double angle, float centerX, float centerY) override;
  void BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                     int drawMode, bool nearest) override;
  void BlitTransformed(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                       int drawMode, const Rect& srcRect, bool filtered) override;
  void BlitTriangles(Image* src, const TriangleVertex (*triangles)[3], int count, const Rect& clip,
                     const Color& color, int drawMode, float tx, float ty, bool filtered) override;
  void BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
  void BlitStretchedMirrored(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                             const Color& color, int drawMode, bool nearest) override;

  // --- storage ------------------------------------------------------------------
  void DropBits() override;
  void FreeDerivedData() override;
  void ApplyStorageOptions() override;
  void OnPixelsChanged() override;
  void UpdateTransparencyFlags() override;
  bool TransparencyFollowsBits() const override { return !mSurface; }
  void FreeNativeCaches() override;
  void Create(int width, int height) override;
  uint32_t* GetBits() override;
  bool ConvertToPalette() override;

  // --- added ----------------------------------------------------------------------
  virtual void SetVideoMemory(bool videoMemory);
  virtual void ApplyColorKey();
  virtual void FillRectOnSurface(const Rect& rect, const Color& color);
  virtual void FillRectOnSurfaceAdditive(const Rect& rect, const Color& color);
  virtual void BlitOnSurface(Image* src, int x, int y, const Rect& srcRect, const Color& color);
  virtual void BlitOnSurfaceAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color);
  virtual void DrawLineOnSurface(double x1, double y1, double x2, double y2, const Color& color);
  virtual void DrawLineOnSurfaceAdditive(double x1, double y1, double x2, double y2, const Color& color);
  virtual void BlitMirroredOnSurface(Image* src, int x, int y, const Rect& srcRect, const Color& color);
  virtual void BlitMirroredOnSurfaceAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color);
  virtual bool LockSurface();
  virtual bool UnlockSurface();
  virtual void SetSurface(Platform::DisplaySurface* surface);

  bool EnsureSurface();
  Platform::DisplaySurface* GetSurface();
  void ReleaseSurface();
  void DropMemoryCopies();

  // The image is the surface the 3D renderer draws into.
  bool On3DScreen() const;

 private:
  // Destination not drawable through the surface: alpha, transparency or 3D.
  bool NotSurfaceDrawable() const;
  // Whether the display's 3D mode is on.
  bool DisplayIs3D() const;
  // The display's renderer (only on the 3D screen).
  D3DInterface* Renderer() const;
  // A DirectDraw copy or stretch from a source surface into this image's,
  // unlocking a held lock around it; false when re-locking failed.
  bool SurfaceBlt(const Platform::SurfaceRect& dest, DDImage* src, const Platform::SurfaceRect& srcRect);
  void StretchNearest(MemoryImage* src, const Rect& dest, const RectD& srcArea, const Color& color, int drawMode,
                      bool mirrored);
  void RotateOnSurface(MemoryImage* src, float x, float y, const Rect& srcRect, const Rect& clip,
                       const Color& color, int drawMode, double angle, float centerX, float centerY);
  template <bool Mirrored>
  void BlitRunsNormal(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color);
  template <bool Mirrored>
  void BlitRunsAdditive(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color);
  // Locks for one surface drawing: nothing when hardware only, the surface
  // made when missing.
  bool BeginSurfaceDraw();
};

}  // namespace Zuvi

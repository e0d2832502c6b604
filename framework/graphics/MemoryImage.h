// A picture held in memory, in one or more forms at once, each made on demand
// from another:
//   - the bits: 32-bit 0xAARRGGBB pixels, top row first, followed by a guard
//     word;
//   - the palette form: up to 256 ARGB colours and one 8-bit index a pixel;
//   - the native data: the picture premultiplied and packed in the display's
//     pixel format (one entry a palette colour in palette form);
//   - texture data the 3D renderer keeps for it.
// Beside these it caches two run tables the software blitters use to copy or
// skip whole runs, and tracks whether the picture has transparent (alpha 0)
// and partly transparent pixels.  Its drawing operations are the software
// blitters (MemoryImageFills.cpp, MemoryImageCopies.cpp, MemoryImageRotation.cpp,
// MemoryImageStretch.cpp; their blend maths in Blend.h).
//
// Every memory image with an application registers in the application's image
// set for its whole life; one made without an application registers nowhere.
#pragma once

#include <cstdint>

#include "framework/graphics/Image.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/RectD.h"

namespace Zuvi {

class ZuviAppBase;
class ImageTextures;

enum Image3DFlags {
  D3DImageFlag_MinimizeNumSubdivisions = 1,
  D3DImageFlag_UseA4R4G4B4 = 4,
  D3DImageFlag_UseA8R8G8B8 = 8,
};

class MemoryImage : public Image {
 public:
  static constexpr uint32_t kGuardWord = 0x4BEEFADE;

  uint32_t* mBits = nullptr;  // width x height + guard word (AllocBits), or null
  int mBitsChangedCount = 0;
  ImageTextures* mD3DData = nullptr;  // owned by the renderer
  int mD3DFlags = 0;
  uint32_t* mColorTable = nullptr;   // 256 ARGB entries of the palette form
  uint8_t* mColorIndices = nullptr;  // width x height palette indices
  bool mForcedMode = false;          // flags set from outside, never recomputed
  bool mHasTrans = false;            // some pixel has alpha 0
  bool mHasAlpha = false;            // some pixel has alpha strictly between 0 and 255
  bool mIsVolatile = false;
  bool mPurgeBits = false;
  bool mWantPal = false;
  uint32_t* mNativeAlphaData = nullptr;
  uint8_t* mRLAlphaData = nullptr;
  uint8_t* mRLAdditiveData = nullptr;
  uint8_t* mWhiteCoverage = nullptr;  // see GetWhiteCoverage
  bool mWhiteCoverageChecked = false;
  int32_t* mDrawnSpans = nullptr;  // see GetDrawnSpans
  bool mBitsChanged = false;  // the transparency flags must be recomputed
  ZuviAppBase* mApp = nullptr;

  explicit MemoryImage(ZuviAppBase* app = nullptr);
  MemoryImage(const MemoryImage& other);
  MemoryImage& operator=(const MemoryImage&) = delete;
  ~MemoryImage() override;

  MemoryImage* AsMemoryImage() override { return this; }

  // --- storage --------------------------------------------------------------
  virtual uint32_t* GetNativeData(const NativeDisplay* display);
  virtual uint8_t* GetAlphaRunTable();
  virtual uint8_t* GetAdditiveRunTable(const NativeDisplay* display);
  // The alpha of every pixel, a byte each, row by row, when every pixel that
  // shows (alpha above 0) is white, as the glyph strips of image fonts are;
  // null for any other picture.  Eight zero bytes follow the last row.
  // Kept with the run tables until the pixels change.
  const uint8_t* GetWhiteCoverage();
  virtual void DropBits();
  virtual void FreeSoftwareCaches();
  virtual void FreeTextureData();
  virtual void FreeDerivedData();
  virtual void ApplyStorageOptions();
  virtual void OnPixelsChanged();
  virtual void UpdateTransparencyFlags();
  // Whether UpdateTransparencyFlags reads the flags from the bits (a
  // picture kept elsewhere, such as on a surface, keeps its own).
  virtual bool TransparencyFollowsBits() const { return true; }
  virtual void FreeNativeCaches();
  virtual void ClearBits();
  virtual void SetBits(const uint32_t* pixels, int width, int height);
  // As SetBits, taking over the malloc'ed width x height pixels instead of
  // copying them.
  void AdoptBits(uint32_t* pixels, int width, int height);
  virtual void Create(int width, int height);
  // Null when the picture lived only in a display surface that is lost (or
  // never readable): every draw from or into it then draws nothing.
  virtual uint32_t* GetBits();
  virtual void SetTransparencyFlags(bool hasTrans, bool hasAlpha);
  virtual void MarkVolatile(bool isVolatile);
  virtual bool ConvertToPalette();

  // The bits' storage: malloc'ed, with the guard word set behind the pixels.
  static uint32_t* AllocBits(int width, int height);
  static void FreeBits(uint32_t* bits);

  bool InPaletteForm() const { return mColorTable != nullptr && mColorIndices != nullptr; }
  // For each row, the first and the last column whose alpha is not 0 (the
  // first past the last in a clear row), two numbers a row; kept until the
  // pixels change.  Null when the image has no pixels.
  const int32_t* GetDrawnSpans();

  // --- software blitters ------------------------------------------------------
  void FillRect(const Rect& rect, const Color& color, int drawMode) override;
  void ClearRect(const Rect& rect) override;
  void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
  void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
  void BlitAtFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                   int drawMode) override;
  void BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                   int drawMode, double angle, float centerX, float centerY) override;
  void BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                     int drawMode, bool nearest) override;

  // Helpers the surface image shares.
  void BlitNormal(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color);
  void BlitAdditive(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color);
  static bool GetRotatedBounds(float x, float y, const Rect& srcRect, const Rect& clip, double angle,
                               RectD& outBounds, float centerX, float centerY);
  static bool ClipStretched(const Rect& srcRect, const Rect& clip, const Rect& destRect, RectD& outSrc,
                            Rect& outDest);
  static bool ClipStretchedMirrored(const Rect& srcRect, const Rect& clip, const Rect& destRect, RectD& outSrc,
                                    Rect& outDest);
  void BlitStretchedFast(MemoryImage* src, const Rect& destRect, const RectD& srcRect, const Color& color,
                         int drawMode);
  // An untinted filtered stretch at the source's own size: the source
  // pixels from (srcX, srcY) blended over destRect's visible part.  False,
  // drawing nothing, when that part reaches outside the source.
  bool BlitSameSizeOver(MemoryImage* src, const Rect& destRect, int srcX, int srcY);
  void BlitStretchedFiltered(MemoryImage* src, const Rect& destRect, const RectD& srcRect, const Color& color,
                             int drawMode);
  void DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color);
  void DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color);

  // --- transformed and triangle draws through the software rasterizer --------
  // (MemoryImageTriangles.cpp)
  void BlitTransformed(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                       int drawMode, const Rect& srcRect, bool filtered) override;
  void BlitTriangles(Image* src, const TriangleVertex (*triangles)[3], int count, const Rect& clip,
                     const Color& color, int drawMode, float tx, float ty, bool filtered) override;
  // Draw into outside pixels (pitch in bytes, a raster format code); a source
  // that is not a memory image draws nothing.
  static void BlitTransformedTo(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip,
                                const Color& color, int drawMode, const Rect& srcRect, void* dest, int pitch,
                                int format, bool filtered);
  static void BlitTrianglesTo(Image* src, const TriangleVertex (*triangles)[3], int count, const Rect& clip,
                              const Color& color, int drawMode, void* dest, int pitch, int format, float tx,
                              float ty, bool filtered);

  // The display the application draws on (null without one) and whether it
  // is in 3D mode.
  const NativeDisplay* GetAppDisplay() const;
  bool IsAppDisplay3D() const;
  // Reads the picture back from the renderer's textures into the bits.
  bool ReadBackTextureData();

 protected:
  // A horizontal or vertical line drawn as a one-pixel-wide FillRect; false
  // for any other line.
  bool FillStraightLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
  void FreePalette();
  void FreeNative();
  void FreeRunTables();

 private:
  void RegisterWithApp();
  void UnregisterFromApp();
  // OnPixelsChanged after a draw that leaves an opaque picture opaque: flags
  // known to be opaque stay known.
  void PixelsChangedByDraw();
  void BlitRotatedImpl(MemoryImage* src, float x, float y, const Rect& srcRect, const Rect& clip,
                       const Color& color, int drawMode, double angle, float centerX, float centerY);

  const NativeDisplay* mNativeDisplay = nullptr;  // format of the native data
};

}  // namespace Zuvi

// The textures the 3D renderer keeps for one memory image.
//
// The picture is cut into a grid of pieces, each one texture whose sides
// follow ChooseTextureSize (powers of two unless that wastes much memory),
// in one of four texel formats chosen from the picture's content, its 3D
// flags and what the device offers.  The record is rebuilt when the image's
// size, pixels or 3D flags change (the pieces are only uploaded again when
// the size, format and flags stay), and it can be read back into the
// image's pixels.  The renderer owns every record; the image points to it.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/graphics/TexturePixelFormat.h"
#include "platform/RenderDevice.h"

namespace Zuvi {

class D3DInterface;
class MemoryImage;
class Matrix3;
class Rect;
struct TriangleVertex;

struct TexturePiece {
  Platform::RenderTexture* mTexture = nullptr;  // owned
  int mWidth = 0, mHeight = 0;
};

class ImageTextures {
 public:
  ImageTextures() = default;
  ImageTextures(const ImageTextures&) = delete;
  ImageTextures& operator=(const ImageTextures&) = delete;
  ~ImageTextures();

  void ComputeTiling(MemoryImage* image);
  void Create(MemoryImage* image, D3DInterface* renderer);
  void ReleasePieces();
  // The piece holding image pixel (x, y); w and h come back cut at that
  // piece's edge, with the texture coordinates of the part.
  Platform::RenderTexture* GetPieceTexCoords(int x, int y, int& w, int& h, float& u1, float& v1, float& u2,
                                             float& v2);
  // Converts the textures back into the image's pixels.
  bool ReadBack(MemoryImage* image, D3DInterface* renderer);

  // Piece walks of the renderer's image draws.
  void DrawRect(D3DInterface* renderer, const Rect& src, float x, float y, uint32_t color);
  void DrawTransformed(D3DInterface* renderer, const Rect* clip, uint32_t color, const Rect& src,
                       const Matrix3& matrix, float x, float y, bool centered);
  void DrawTriangles(D3DInterface* renderer, const TriangleVertex (*triangles)[3], int count, uint32_t color,
                     float x, float y);

  std::vector<TexturePiece> mPieces;  // columns x rows, top row first
  std::vector<uint32_t> mPalette;     // 256 entries of Palette8 textures, or empty
  int mWidth = 0, mHeight = 0;        // built size
  int mColumns = 0, mRows = 0;
  int mPieceWidth = 64, mPieceHeight = 64;
  int mBitsChangedCount = 0;
  int mTexMemSize = 0;  // bytes of the textures (and 1024 for a palette)
  float mMaxTotalU = 0, mMaxTotalV = 0;  // the image's extent in pieces
  TexturePixelFormat mFormat = PixelFormat_Unknown;
  int mImageFlags = 0;  // 3D flags at the last build

 private:
  // Clips the source to the image; false when nothing is left.  The
  // destination moves with a clipped left or top edge.
  bool ClipSource(const Rect& src, Rect& out, float& x, float& y) const;
};

// The texture size rule: in/out width and height.
void ChooseTextureSize(int& width, int& height, bool powerOfTwo, int imageFlags);
// The side the size table gives (0..1023).
int TextureSizeTableEntry(int side);

// A texture of the renderer's device, or null (no error text).
Platform::RenderTexture* CreateTexture(D3DInterface* renderer, int width, int height, TexturePixelFormat format);
// Writes the image area (x, y, w, h) into the texture, converting to the
// format; an edge piece is cleared first.
void UploadTexturePiece(D3DInterface* renderer, Platform::RenderTexture* texture, MemoryImage* image, int x, int y,
                        int w, int h, TexturePixelFormat format);

}  // namespace Zuvi

/*
 * Splits a memory image into a grid of textures, fills them in one of four pixel formats and draws
 * parts of the image from them. Create has to run before drawing: it picks the format, lays the
 * grid out again when size, format or flags changed, and uploads the pixels. Rectangle draws clip
 * the source to the image and walk the pieces it covers, asking GetPieceTexCoords for the texture
 * and coordinates of each part; DrawTriangles cuts its triangles along the grid instead. ReadBack
 * goes the other way, from the textures into the image's bits.
 */
#include "framework/graphics/ImageTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/TriangleVertex.h"

namespace Zuvi {

using Platform::RenderTexture;

// ---------------------------------------------------------------------------
// Sizes and tiling
// ---------------------------------------------------------------------------

namespace {

// The piece side for an image side i. The next power of two is taken when it wastes 64 or less:
// 200 gives 256. Otherwise a smaller power is halved until the rest is below 64 or itself a power
// of two: 300 gives 256 with 44 left, 384 gives 256 with 128 left, and 350 goes down to 64 with 30
// left.
struct SizeTable {
  int entry[1024];
  SizeTable() {
    int c = 1;
    for (int i = 0; i < 1024; ++i) {
      while (i > c) c *= 2;
      if (c - i <= 64) {
        entry[i] = c;
        continue;
      }
      int d = c / 2;
      auto pow2 = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
      while (d > 1 && i % d >= 64 && !pow2(i % d)) d /= 2;
      entry[i] = d;
    }
  }
};

int NextPowerOfTwo(int side) {
  int p = 1;
  while (p < side) p *= 2;
  return p;
}

}  // namespace

// Sides above 1023 read the last entry, which is 1024.
int TextureSizeTableEntry(int side) {
  static const SizeTable table;
  return table.entry[std::clamp(side, 0, 1023)];
}

void ChooseTextureSize(int& width, int& height, bool powerOfTwo, int imageFlags) {
  if (imageFlags & 2) {
    width = height = 64;
    return;
  }
  const int maxW = D3DInterface::gMaxTextureWidth, maxH = D3DInterface::gMaxTextureHeight;
  auto side = [&](int s, int max) {
    if (s >= max) return max;
    // A power of two covers the whole side, while a table entry may be smaller and leave a rest
    // for another piece. ComputeTiling asks for powers of two when it sizes that rest.
    return powerOfTwo || (imageFlags & D3DImageFlag_MinimizeNumSubdivisions) ? NextPowerOfTwo(s)
                                                                             : TextureSizeTableEntry(s);
  };
  width = std::max(side(width, maxW), D3DInterface::gMinTextureWidth);
  height = std::max(side(height, maxH), D3DInterface::gMinTextureHeight);
  const long long aspect = D3DInterface::gMaxTextureAspectRatio;
  // Grows the shorter side until the ratio fits: 1024 by 64 with a ratio of 8 becomes 1024 by 128.
  if (height < width)
    while (height * aspect < width) height *= 2;
  else if (width < height)
    while (width * aspect < height) width *= 2;
}

// Lays the grid out. Take 300 by 200 with no flags and device limits that allow these sizes: the
// regular piece is 256 by 256, giving 2 columns and 1 row. The 44 pixels left for the last column
// get a 64 by 256 texture, and mMaxTotalU is 300 / 256, about 1.17.
void ImageTextures::ComputeTiling(MemoryImage* image) {
  const int W = image->mWidth, H = image->mHeight;
  int pw = W, ph = H;
  ChooseTextureSize(pw, ph, false, mImageFlags);
  mPieceWidth = pw;
  mPieceHeight = ph;

  int colW = pw, colH = ph;
  if (int r = W % pw; r != 0) {
    colW = r;
    ChooseTextureSize(colW, colH, true, mImageFlags);
  }
  int rowW = pw, rowH = ph;
  if (int r = H % ph; r != 0) {
    rowH = r;
    ChooseTextureSize(rowW, rowH, true, mImageFlags);
  }
  int cornerW = colW, cornerH = rowH;
  ChooseTextureSize(cornerW, cornerH, true, mImageFlags);

  mColumns = (W + pw - 1) / pw;
  mRows = (H + ph - 1) / ph;
  mPieces.assign(static_cast<size_t>(mColumns) * static_cast<size_t>(mRows), TexturePiece{nullptr, pw, ph});
  // An empty image gets no pieces, and back() must not be called then. The last row overwrites the
  // foot of the last column, so the corner has to be set after both.
  if (mColumns > 0 && mRows > 0) {
    for (int r = 0; r < mRows; ++r) mPieces[r * mColumns + mColumns - 1] = TexturePiece{nullptr, colW, colH};
    for (int c = 0; c < mColumns; ++c) mPieces[(mRows - 1) * mColumns + c] = TexturePiece{nullptr, rowW, rowH};
    mPieces.back() = TexturePiece{nullptr, cornerW, cornerH};
  }
  mMaxTotalU = static_cast<float>(W) / static_cast<float>(pw);
  mMaxTotalV = static_cast<float>(H) / static_cast<float>(ph);
}

// ---------------------------------------------------------------------------
// Building and uploading
// ---------------------------------------------------------------------------

ImageTextures::~ImageTextures() { ReleasePieces(); }

void ImageTextures::ReleasePieces() {
  for (TexturePiece& piece : mPieces)
    if (piece.mTexture) piece.mTexture->Release();
  mPieces.clear();
  mTexMemSize = 0;
  mPalette.clear();
}

RenderTexture* CreateTexture(D3DInterface* renderer, int width, int height, TexturePixelFormat format) {
  if (!renderer->mDevice) return nullptr;
  RenderTexture* texture = nullptr;
  if (renderer->mDevice->CreateTexture(width, height, MakeTexturePixelFormat(format), &texture) < 0) return nullptr;
  return texture;
}

void UploadTexturePiece(D3DInterface* renderer, RenderTexture* texture, MemoryImage* image, int x, int y, int w,
                        int h, TexturePixelFormat format) {
  void* pixels = nullptr;
  int pitch = 0;
  if (renderer->CheckResult(texture->Lock(&pixels, &pitch), "Lock Texture")) return;
  // The block may reach past the image: at x = 256 in a 300-wide image 44 columns are copied. The
  // texture is then cleared first, so that filtering at the edge does not pick up old pixels.
  const int cw = std::min(w, image->mWidth - x), ch = std::min(h, image->mHeight - y);
  if (cw < w || ch < h) std::memset(pixels, 0, static_cast<size_t>(texture->Height()) * static_cast<size_t>(pitch));

  const bool palette = image->InPaletteForm();
  const uint32_t* bits = palette ? nullptr : image->GetBits();
  if (palette || bits) {
    for (int row = 0; row < ch; ++row) {
      uint8_t* out = static_cast<uint8_t*>(pixels) + static_cast<size_t>(row) * pitch;
      size_t at = static_cast<size_t>(y + row) * image->mWidth + x;
      for (int col = 0; col < cw; ++col, ++at) {
        if (format == PixelFormat_Palette8) {
          out[col] = image->mColorIndices[at];
          continue;
        }
        uint32_t c = palette ? image->mColorTable[image->mColorIndices[at]] : bits[at];
        switch (format) {
          case PixelFormat_A8R8G8B8:
            reinterpret_cast<uint32_t*>(out)[col] = c;
            break;
          case PixelFormat_A4R4G4B4:
            reinterpret_cast<uint16_t*>(out)[col] = ToA4R4G4B4(c);
            break;
          case PixelFormat_R5G6B5:
            // Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFFFF8040 becomes 0xFC08.
            reinterpret_cast<uint16_t*>(out)[col] =
                static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
            break;
          default:
            break;
        }
      }
    }
  }
  renderer->CheckResult(texture->Unlock(), "Texture Unlock");
}

void ImageTextures::Create(MemoryImage* image, D3DInterface* renderer) {
  if (!image->InPaletteForm()) image->GetBits();
  image->FreeSoftwareCaches();
  // Must come before the format is chosen, which depends on mHasTrans and mHasAlpha.
  image->UpdateTransparencyFlags();

  const uint32_t supported = D3DInterface::gSupportedTextureFormats;
  TexturePixelFormat format = PixelFormat_A8R8G8B8;
  // This format has no alpha bits, so it is left to pictures without transparency.
  if (!image->mHasTrans && !image->mHasAlpha && (supported & PixelFormat_R5G6B5) &&
      !(image->mD3DFlags & D3DImageFlag_UseA8R8G8B8))
    format = PixelFormat_R5G6B5;

  std::vector<uint32_t> newPalette;
  bool madePalette = false;
  if (image->InPaletteForm() && (supported & PixelFormat_Palette8) && renderer->mDevice) {
    if (renderer->mDevice->CreatePalette(image->mColorTable, newPalette) >= 0) {
      format = PixelFormat_Palette8;
      madePalette = true;
    } else {
      // A failed palette takes the format out of the shared set, so later images do not try it
      // again.
      D3DInterface::gSupportedTextureFormats &= ~static_cast<uint32_t>(PixelFormat_Palette8);
    }
  }
  if (format == PixelFormat_A8R8G8B8) {
    const uint32_t now = D3DInterface::gSupportedTextureFormats;
    if (((image->mD3DFlags & D3DImageFlag_UseA4R4G4B4) && (now & PixelFormat_A4R4G4B4)) ||
        !(now & PixelFormat_A8R8G8B8))
      format = PixelFormat_A4R4G4B4;
  }

  bool createPieces = false;
  // With size, format and flags unchanged the textures are kept and their pixels are uploaded
  // again.
  if (mWidth != image->mWidth || mHeight != image->mHeight || mFormat != format || mImageFlags != image->mD3DFlags) {
    ReleasePieces();
    mFormat = format;
    mImageFlags = image->mD3DFlags;
    ComputeTiling(image);
    createPieces = true;
  }
  // Must follow ReleasePieces, which clears mPalette and sets mTexMemSize to 0.
  if (madePalette) {
    mPalette = std::move(newPalette);
    mTexMemSize += 1024;
  }

  const int bytes = TexturePixelFormatBytes(format);
  for (int r = 0; r < mRows; ++r)
    for (int c = 0; c < mColumns; ++c) {
      TexturePiece& piece = mPieces[r * mColumns + c];
      if (createPieces) {
        piece.mTexture = CreateTexture(renderer, piece.mWidth, piece.mHeight, format);
        if (!piece.mTexture) {
          // The unknown format differs from the one a later Create will choose, so that call
          // releases the pieces made so far and starts afresh.
          mFormat = PixelFormat_Unknown;
          return;
        }
        mTexMemSize += piece.mWidth * piece.mHeight * bytes;
      }
      if (format == PixelFormat_Palette8) renderer->CheckResult(piece.mTexture->SetPalette(mPalette.data()), "SetPalette");
      // The regular piece size is the step of the grid, so it is passed for the smaller edge
      // pieces too; the upload cuts the block at the image's edge.
      UploadTexturePiece(renderer, piece.mTexture, image, c * mPieceWidth, r * mPieceHeight, mPieceWidth,
                         mPieceHeight, format);
    }

  mWidth = image->mWidth;
  mHeight = image->mHeight;
  mFormat = format;
  mBitsChangedCount = image->mBitsChangedCount;
}

// Takes the wanted size in w and h and cuts both to the piece holding (x, y), which must lie
// inside the image. In the 300-wide example, x = 250 and w = 50 give w = 6 from the first piece;
// the next call at 256 gives 44 from the edge piece, with u2 = 44 / 64 = 0.6875.
RenderTexture* ImageTextures::GetPieceTexCoords(int x, int y, int& w, int& h, float& u1, float& v1, float& u2,
                                                float& v2) {
  TexturePiece& piece = mPieces[x / mPieceWidth + (y / mPieceHeight) * mColumns];
  const int lx = x % mPieceWidth, ly = y % mPieceHeight;
  const int right = std::min(lx + w, piece.mWidth), bottom = std::min(ly + h, piece.mHeight);
  w = right - lx;
  h = bottom - ly;
  u1 = static_cast<float>(lx) / static_cast<float>(piece.mWidth);
  v1 = static_cast<float>(ly) / static_cast<float>(piece.mHeight);
  u2 = static_cast<float>(right) / static_cast<float>(piece.mWidth);
  v2 = static_cast<float>(bottom) / static_cast<float>(piece.mHeight);
  return piece.mTexture;
}

// Needs mBits to exist already. False may come after some pieces have been copied, as the walk
// stops at the first missing texture or failed lock.
bool ImageTextures::ReadBack(MemoryImage* image, D3DInterface* renderer) {
  uint32_t* bits = image->mBits;
  if (!bits) return false;
  for (int r = 0; r < mRows; ++r)
    for (int c = 0; c < mColumns; ++c) {
      TexturePiece& piece = mPieces[r * mColumns + c];
      if (!piece.mTexture) return false;
      void* pixels = nullptr;
      int pitch = 0;
      if (renderer->CheckResult(piece.mTexture->Lock(&pixels, &pitch), "Lock Texture")) return false;
      const int x0 = c * mPieceWidth, y0 = r * mPieceHeight;
      const int cw = std::min(piece.mWidth, image->mWidth - x0), ch = std::min(piece.mHeight, image->mHeight - y0);
      for (int row = 0; row < ch; ++row) {
        const uint8_t* in = static_cast<const uint8_t*>(pixels) + static_cast<size_t>(row) * pitch;
        uint32_t* out = bits + static_cast<size_t>(y0 + row) * image->mWidth + x0;
        for (int col = 0; col < cw; ++col) {
          switch (mFormat) {
            case PixelFormat_A8R8G8B8:
              out[col] = reinterpret_cast<const uint32_t*>(in)[col];
              break;
            case PixelFormat_A4R4G4B4: {
              uint32_t t = reinterpret_cast<const uint16_t*>(in)[col];
              // Each 4-bit channel lands in the upper half of its byte: 0xF8C4 becomes 0xF080C040.
              out[col] = ((t & 0xF000) << 16) | ((t & 0x0F00) << 12) | ((t & 0x00F0) << 8) | ((t & 0x000F) << 4);
              break;
            }
            case PixelFormat_R5G6B5: {
              uint32_t t = reinterpret_cast<const uint16_t*>(in)[col];
              // Alpha is set to opaque, as the format stores none, and the low bits dropped at
              // upload come back as 0: 0xFC08 becomes 0xFFF88040.
              out[col] = 0xFF000000u | ((t >> 11) << 3) << 16 | (((t >> 5) & 0x3F) << 2) << 8 | ((t & 0x1F) << 3);
              break;
            }
            case PixelFormat_Palette8:
              out[col] = mPalette.empty() ? 0 : mPalette[in[col]];
              break;
            default:
              out[col] = 0;
          }
        }
      }
      renderer->CheckResult(piece.mTexture->Unlock(), "Texture Unlock");
    }
  return true;
}

// ---------------------------------------------------------------------------
// Piece walks
// ---------------------------------------------------------------------------

bool ImageTextures::ClipSource(const Rect& src, Rect& out, float& x, float& y) const {
  out = src.Intersection(Rect(0, 0, mWidth, mHeight));
  if (out.mWidth <= 0 || out.mHeight <= 0 || mColumns == 0 || mRows == 0) return false;
  // Cutting the source at its left or top moves the destination along: a source starting at -5
  // shifts x by 5, so the rest stays where it was.
  x += static_cast<float>(out.mX - src.mX);
  y += static_cast<float>(out.mY - src.mY);
  return true;
}

namespace {

// The walk over the pieces a source rectangle covers: calls part(texture,
// local x, local y, w, h, u1, v1, u2, v2) for each.
template <typename Part>
void WalkPieces(ImageTextures& t, const Rect& src, Part part) {
  const int right = src.mX + src.mWidth, bottom = src.mY + src.mHeight;
  int h = 0;
  for (int sy = src.mY; sy < bottom; sy += h) {
    int w = 0;
    for (int sx = src.mX; sx < right; sx += w) {
      w = right - sx;
      h = bottom - sy;
      float u1, v1, u2, v2;
      RenderTexture* texture = t.GetPieceTexCoords(sx, sy, w, h, u1, v1, u2, v2);
      // A part without size would keep the walk from moving on, so it ends here.
      if (w <= 0 || h <= 0) return;
      part(texture, static_cast<float>(sx - src.mX), static_cast<float>(sy - src.mY), static_cast<float>(w),
           static_cast<float>(h), u1, v1, u2, v2);
    }
  }
}

}  // namespace

void ImageTextures::DrawRect(D3DInterface* renderer, const Rect& source, float x, float y, uint32_t color) {
  Rect src;
  if (!ClipSource(source, src, x, y)) return;
  WalkPieces(*this, src, [&](RenderTexture* texture, float lx, float ly, float w, float h, float u1, float v1,
                             float u2, float v2) {
    // Direct3D puts pixel centres at whole coordinates for such pre-transformed vertices; the
    // half-pixel shift lines the texels up with them.
    const float dx = x + lx - 0.5f, dy = y + ly - 0.5f;
    const D3DTLVertex strip[4] = {{dx, dy, color, u1, v1},
                                  {dx, dy + h, color, u1, v2},
                                  {dx + w, dy, color, u2, v1},
                                  {dx + w, dy + h, color, u2, v2}};
    renderer->DrawPrimitive(D3DPT_TRIANGLESTRIP, texture, strip, 4, "DrawPrimitive (Tri) 1");
  });
}

void ImageTextures::DrawTransformed(D3DInterface* renderer, const Rect* clip, uint32_t color, const Rect& source,
                                    const Matrix3& matrix, float x, float y, bool centered) {
  Rect src;
  float ox = 0, oy = 0;
  if (!ClipSource(source, src, ox, oy)) return;
  float startX = ox, startY = oy;
  // Moves the source's middle to the origin, which the matrix turns about: a source 10 wide starts
  // at -4.5. The uncut size is used, so clipping the source does not move the centre.
  if (centered) {
    startX += 0.5f - static_cast<float>(source.mWidth) / 2.0f;
    startY += 0.5f - static_cast<float>(source.mHeight) / 2.0f;
  }
  WalkPieces(*this, src, [&](RenderTexture* texture, float lx, float ly, float w, float h, float u1, float v1,
                             float u2, float v2) {
    const float px = startX + lx, py = startY + ly;
    D3DTLVertex strip[4] = {{px, py, color, u1, v1},
                            {px, py + h, color, u1, v2},
                            {px + w, py, color, u2, v1},
                            {px + w, py + h, color, u2, v2}};
    bool outside = false;
    for (D3DTLVertex& v : strip) {
      float tx, ty;
      matrix.TransformPoint(v.sx, v.sy, tx, ty);
      v.sx = tx + x - 0.5f;
      v.sy = ty + y - 0.5f;
      if (clip && (v.sx < clip->mX || v.sx >= clip->mX + clip->mWidth || v.sy < clip->mY ||
                   v.sy >= clip->mY + clip->mHeight))
        outside = true;
    }
    // One corner outside is enough to need cutting, and clip is not null here. The polygon takes
    // its corners around the edge, so the strip's last two are swapped; in strip order the outline
    // would cross itself.
    if (outside) {
      VertexList polygon;
      polygon.Add(strip[0]);
      polygon.Add(strip[1]);
      polygon.Add(strip[3]);
      polygon.Add(strip[2]);
      renderer->DrawClippedPolygon(polygon, *clip, texture);
    } else {
      renderer->DrawPrimitive(D3DPT_TRIANGLESTRIP, texture, strip, 4, "DrawPrimitive (Tri) 3");
    }
  });
}

void ImageTextures::DrawTriangles(D3DInterface* renderer, const TriangleVertex (*triangles)[3], int count,
                                  uint32_t color, float x, float y) {
  if (count <= 0 || mPieces.empty()) return;
  auto vertex = [&](const TriangleVertex& t) {
    // A vertex colour of 0 stands for the call's colour. Texture coordinates from 0 to 1 over the
    // image become piece units, so in the 300-wide example u = 1 becomes about 1.17.
    return D3DTLVertex(t.x + x, t.y + y, t.color ? t.color : color, t.u * mMaxTotalU, t.v * mMaxTotalV);
  };
  // The image lies within its first piece, so nothing has to be cut and up to 100 triangles go out
  // in one call: 250 take three.
  if (mMaxTotalU <= 1.0f && mMaxTotalV <= 1.0f) {
    RenderTexture* texture = mPieces[0].mTexture;
    D3DTLVertex batch[300];
    for (int first = 0; first < count; first += 100) {
      int n = std::min(100, count - first);
      for (int i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k) batch[i * 3 + k] = vertex(triangles[first + i][k]);
      renderer->DrawPrimitive(D3DPT_TRIANGLELIST, texture, batch, n * 3, "DrawPrimitive (TriList)");
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    D3DTLVertex corners[3];
    float minU = 1e30f, maxU = -1e30f, minV = 1e30f, maxV = -1e30f;
    for (int k = 0; k < 3; ++k) {
      corners[k] = vertex(triangles[i][k]);
      minU = std::min(minU, corners[k].tu);
      maxU = std::max(maxU, corners[k].tu);
      minV = std::min(minV, corners[k].tv);
      maxV = std::max(maxV, corners[k].tv);
    }
    minU = std::clamp(minU, 0.0f, mMaxTotalU);
    maxU = std::clamp(maxU, 0.0f, mMaxTotalU);
    minV = std::clamp(minV, 0.0f, mMaxTotalV);
    maxV = std::clamp(maxV, 0.0f, mMaxTotalV);
    const int c0 = std::max(0, static_cast<int>(std::floor(minU)));
    // The ceiling less one keeps a triangle that ends exactly on a border out of the next column:
    // 1.0 gives column 0, 1.17 gives column 1.
    const int c1 = std::min(mColumns - 1, static_cast<int>(std::ceil(maxU)) - 1);
    const int r0 = std::max(0, static_cast<int>(std::floor(minV)));
    const int r1 = std::min(mRows - 1, static_cast<int>(std::ceil(maxV)) - 1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        const TexturePiece& piece = mPieces[r * mColumns + c];
        VertexList polygon;
        for (const D3DTLVertex& corner : corners) {
          D3DTLVertex v = corner;
          v.tu -= static_cast<float>(c);
          v.tv -= static_cast<float>(r);
          // One unit is the regular piece width, but an edge texture can be narrower: 44 / 256
          // times 256 / 64 gives 44 / 64, the coordinate in that texture.
          if (c == mColumns - 1) v.tu *= static_cast<float>(mPieceWidth) / static_cast<float>(piece.mWidth);
          if (r == mRows - 1) v.tv *= static_cast<float>(mPieceHeight) / static_cast<float>(piece.mHeight);
          polygon.Add(v);
        }
        // Leaves the part of the triangle over this piece; cells of the bounding box that it does
        // not touch end with too few corners to draw.
        ClipToUnitTexSquare(polygon);
        if (polygon.Size() > 2)
          renderer->DrawPrimitive(D3DPT_TRIANGLEFAN, piece.mTexture, polygon.Data(), polygon.Size(),
                                  "DrawPrimitive (Tri) 4");
      }
  }
}

}  // namespace Zuvi

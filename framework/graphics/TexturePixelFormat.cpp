/*
 * Translates between the render device's texel layouts and the renderer's one-bit format codes in
 * both directions, and gives the size of a texel; none of the functions keeps state.
 */
#include "framework/graphics/TexturePixelFormat.h"

namespace Zuvi {

TexturePixelFormat GetTexturePixelFormat(const Platform::TexelLayout& t) {
  auto same = [&](const Platform::TexelLayout& f) {
    return t.flags == f.flags && t.bits == f.bits && t.alphaMask == f.alphaMask && t.redMask == f.redMask &&
           t.greenMask == f.greenMask && t.blueMask == f.blueMask;
  };
  if (same(Platform::kTexelA8R8G8B8)) return PixelFormat_A8R8G8B8;
  if (same(Platform::kTexelA4R4G4B4)) return PixelFormat_A4R4G4B4;
  if (same(Platform::kTexelR5G6B5)) return PixelFormat_R5G6B5;
  // The masks are left out here, so a palette layout matches whatever its mask fields hold.
  if (t.flags == Platform::kTexelPalette8.flags && t.bits == 8) return PixelFormat_Palette8;
  return PixelFormat_Unknown;
}

Platform::TexelLayout MakeTexturePixelFormat(TexturePixelFormat format) {
  switch (format) {
    case PixelFormat_A8R8G8B8: return Platform::kTexelA8R8G8B8;
    case PixelFormat_A4R4G4B4: return Platform::kTexelA4R4G4B4;
    case PixelFormat_R5G6B5: return Platform::kTexelR5G6B5;
    case PixelFormat_Palette8: return Platform::kTexelPalette8;
    // Unknown gets a default-constructed layout, and so does an OR of several bits, such as 3,
    // because the switch takes one format at a time.
    default: return Platform::TexelLayout();
  }
}

int TexturePixelFormatBytes(TexturePixelFormat format) {
  switch (format) {
    case PixelFormat_A8R8G8B8: return 4;
    case PixelFormat_A4R4G4B4:
    case PixelFormat_R5G6B5: return 2;
    case PixelFormat_Palette8: return 1;
    default: return 0;
  }
}

}  // namespace Zuvi

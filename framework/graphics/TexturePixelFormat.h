// The texture pixel formats the 3D renderer uses, one bit each, so that a
// set of them is an OR of bits.
#pragma once

#include <cstdint>

#include "platform/RenderDevice.h"

namespace Zuvi {

enum TexturePixelFormat {
  PixelFormat_Unknown = 0,
  PixelFormat_A8R8G8B8 = 1,
  PixelFormat_A4R4G4B4 = 2,
  PixelFormat_R5G6B5 = 4,
  PixelFormat_Palette8 = 8,
};

// The bit of a device's texel layout: only an exact match of flags, bit
// count and all four masks counts (for Palette8 the flags and bit count);
// anything else is PixelFormat_Unknown.
TexturePixelFormat GetTexturePixelFormat(const Platform::TexelLayout& layout);
// The layout of a format bit.
Platform::TexelLayout MakeTexturePixelFormat(TexturePixelFormat format);
// Bytes per texel: 4, 2, 2, 1 (0 for none).
int TexturePixelFormatBytes(TexturePixelFormat format);

// An ARGB colour as an A4R4G4B4 texel: the top four bits of each channel.
inline uint16_t ToA4R4G4B4(uint32_t c) {
  return static_cast<uint16_t>(((c >> 16) & 0xF000) | ((c >> 12) & 0x0F00) | ((c >> 8) & 0x00F0) |
                               ((c >> 4) & 0x000F));
}

}  // namespace Zuvi

/*
 * Checks the in-memory file class first, then image decoding built on top of it. Encoded pictures
 * come from the fixtures, are wrapped in a CxMemFile and go through CxImage::Decode, after which
 * pixels, return values and error texts are compared. PNG results must match exactly, while JPEG
 * results get a small tolerance because the format is lossy. One test changes the pixel limit,
 * which outlives the image objects, and so has to put it back.
 */
#include <png.h>

#include <cstring>

#include "ImageFixtures.h"
#include "TestFolder.h"
#include "framework/resources/CxImage.h"
#include "framework/resources/CxMemFile.h"

using namespace Zuvi;

TEST(CxMemFile, ReadSeekAndEnd) {
  uint8_t data[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  CxMemFile file(data, 9);
  uint32_t items[10] = {};
  // Read returns whole items but copies the odd bytes as well: 9 bytes hold two items of 4, yet
  // all 9 arrive and the position moves to 9.
  EXPECT_EQ(file.Read(items, 4, 10), 2u);
  EXPECT_EQ(std::memcmp(items, data, 9), 0);
  EXPECT_EQ(file.Tell(), 9);
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.Read(items, 1, 1), 0u);

  // A target before the start is clamped to 0 and still counts as success.
  EXPECT_TRUE(file.Seek(-5, 0));
  EXPECT_EQ(file.Tell(), 0);
  // Origin 2 counts from the end: 9 - 2 = 7, and the byte at index 7 is 8.
  EXPECT_TRUE(file.Seek(-2, 2));
  EXPECT_EQ(file.GetC(), 8);
  EXPECT_EQ(file.GetC(), 9);
  EXPECT_EQ(file.GetC(), -1);
  // Seeking past the end is allowed and is not clamped: 9 + 5 = 14. Only an unknown origin, as in
  // the last call, is refused.
  EXPECT_TRUE(file.Seek(5, 2));
  EXPECT_EQ(file.Tell(), 14);
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.Error(), 1);
  EXPECT_FALSE(file.Seek(0, 3));

  // Without a buffer, position, size and error report -1 and writing or seeking fails.
  CxMemFile none;
  EXPECT_EQ(none.Tell(), -1);
  EXPECT_EQ(none.Size(), -1);
  EXPECT_TRUE(none.Eof());
  EXPECT_EQ(none.Error(), -1);
  EXPECT_FALSE(none.PutC(1));
  EXPECT_EQ(none.Write(data, 1, 1), 0u);
  EXPECT_FALSE(none.Seek(0, 0));
}

TEST(CxMemFile, WritingPastACallersBlockLeavesItUntouched) {
  uint8_t data[4] = {1, 2, 3, 4};
  uint8_t guard[4] = {9, 9, 9, 9};
  CxMemFile file(data, 4);
  ASSERT_TRUE(file.Seek(2, 0));
  uint8_t more[6] = {10, 11, 12, 13, 14, 15};
  // Three items of 2 bytes from position 2 need 8 bytes, more than the 4 the caller supplied. The
  // data must then move to another block, so results are read through GetBuffer and not through
  // the original array.
  EXPECT_EQ(file.Write(more, 2, 3), 3u);
  EXPECT_EQ(file.Size(), 8);
  EXPECT_TRUE(file.PutC(16));
  const uint8_t expected[9] = {1, 2, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(std::memcmp(file.GetBuffer(), expected, 9), 0);
  EXPECT_EQ(data[2], 3) << "the caller's block is not written";
  EXPECT_EQ(guard[0], 9);
}

namespace {

// Copies width * height pixels, row after row without gaps. Widening to size_t first keeps the
// product from overflowing int.
std::vector<uint32_t> Pixels(const CxImage& image) {
  return {image.GetPixels(), image.GetPixels() + size_t(image.GetWidth()) * image.GetHeight()};
}

// The bytes are taken by value because the file wants a writable pointer. They are gone when this
// returns, so the image must not depend on them afterwards.
bool DecodeBytes(CxImage& image, std::vector<uint8_t> bytes, uint32_t format) {
  CxMemFile file(bytes.data(), int(bytes.size()));
  return image.Decode(&file, format);
}

}  // namespace

TEST(CxImage, PngFormsDecodeToArgb) {
  struct Case {
    const char* what;
    std::vector<uint8_t> png;
    std::vector<uint32_t> expected;
  };
  // 16-bit RGBA, big-endian samples: only the high bytes count.
  std::vector<std::vector<uint8_t>> rgba16 = {
      {0x12, 0xFF, 0x34, 0x00, 0x56, 0x11, 0x80, 0x22, 0xAB, 0xCD, 0xEF, 0x01, 0x01, 0x02, 0xFF, 0xFF}};
  // An interlaced 9 x 9 grey picture: every pixel its own value.
  std::vector<std::vector<uint8_t>> grey(9, std::vector<uint8_t>(9));
  std::vector<uint32_t> greyExpected;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      // The largest value is 8 * 20 + 8 = 168, which fits a byte, and x stays below 20, so no two
      // pixels are equal. Multiplying by 0x010101 repeats the grey in red, green and blue.
      grey[y][x] = uint8_t(y * 20 + x);
      greyExpected.push_back(0xFF000000u | uint32_t(grey[y][x]) * 0x010101u);
    }
  // 16-bit grey, interlaced too.
  std::vector<std::vector<uint8_t>> grey16(3, std::vector<uint8_t>(6));
  std::vector<uint32_t> grey16Expected;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      grey16[y][2 * x] = uint8_t(0x40 * y + x);
      // The low byte of the sample; it must not show up in the result.
      grey16[y][2 * x + 1] = 0x99;
      grey16Expected.push_back(0xFF000000u | uint32_t(0x40 * y + x) * 0x010101u);
    }
  // Expected pixels are 0xAARRGGBB. In the palette case the byte 00011000 holds the 2-bit indices
  // 0, 1, 2 from the left, and a fourth that lies outside the width of 3. Alpha is given for two
  // entries only, so the third is opaque. Entry 0 is 10, 20, 30, or 0A141E, with alpha 00.
  Case cases[] = {
      {"16-bit RGBA", fixtures::MakePng(2, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA, false, rgba16), {0x80123456u, 0xFFABEF01u}},
      {"interlaced grey", fixtures::MakePng(9, 9, 8, PNG_COLOR_TYPE_GRAY, true, grey), greyExpected},
      {"interlaced 16-bit grey", fixtures::MakePng(3, 3, 16, PNG_COLOR_TYPE_GRAY, true, grey16), grey16Expected},
      {"palette with transparency",
       fixtures::MakePng(3, 1, 2, PNG_COLOR_TYPE_PALETTE, false, {{0b00011000}}, {10, 20, 30, 40, 50, 60, 70, 80, 90},
                         {0x00, 0x80}),
       {0x000A141Eu, 0x8028323Cu, 0xFF46505Au}},
      {"RGB", fixtures::MakePng(1, 2, 8, PNG_COLOR_TYPE_RGB, false, {{1, 2, 3}, {4, 5, 6}}),
       {0xFF010203u, 0xFF040506u}},
  };
  for (Case& c : cases) {
    CxImage image;
    ASSERT_TRUE(DecodeBytes(image, c.png, CXIMAGE_FORMAT_PNG)) << c.what << ": " << image.GetLastError();
    EXPECT_EQ(Pixels(image), c.expected) << c.what;
    EXPECT_EQ(image.GetPixelSize(), c.expected.size() * 4) << c.what;
  }
}

TEST(CxImage, DecodeDispatchAndFailures) {
  auto png = fixtures::MakePng(1, 1, 8, PNG_COLOR_TYPE_RGB, false, {{7, 8, 9}});
  // Format 0 tries JPEG first; that attempt must not disturb the file.
  CxImage image;
  ASSERT_TRUE(DecodeBytes(image, png, CXIMAGE_FORMAT_UNKNOWN)) << image.GetLastError();
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>{0xFF070809u});

  // The format argument is honoured even though the bytes are a valid PNG. The same image object
  // is used throughout, which lets a later check see that its first picture survived these
  // failures.
  EXPECT_FALSE(DecodeBytes(image, png, 3));
  EXPECT_STREQ(image.GetLastError(), "Decode: Unknown or wrong format");
  EXPECT_FALSE(DecodeBytes(image, {1, 2, 3, 4}, CXIMAGE_FORMAT_UNKNOWN));
  EXPECT_STREQ(image.GetLastError(), "Decode: Unknown or wrong format");

  std::vector<uint8_t> cut(png.begin(), png.begin() + long(png.size() / 2));
  EXPECT_FALSE(DecodeBytes(image, cut, CXIMAGE_FORMAT_PNG));
  EXPECT_STREQ(image.GetLastError(), "Read Error");
  // A failed decode keeps the picture held before.
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>{0xFF070809u});

  EXPECT_FALSE(DecodeBytes(image, {}, CXIMAGE_FORMAT_JPG));
  EXPECT_NE(std::string(image.GetLastError()), "");
}

TEST(CxImage, JpegDecodesGreyAndColour) {
  std::vector<uint8_t> greySamples(16 * 8);
  // The first 64 samples are four rows of 16, so the step from 40 to 200 falls inside the 8 x 8
  // blocks and not on their border.
  for (size_t i = 0; i < greySamples.size(); ++i) greySamples[i] = uint8_t(i < 64 ? 40 : 200);
  CxImage grey;
  ASSERT_TRUE(DecodeBytes(grey, fixtures::MakeJpeg(16, 8, 1, greySamples), CXIMAGE_FORMAT_JPG)) << grey.GetLastError();
  ASSERT_EQ(grey.GetWidth(), 16);
  for (size_t i = 0; i < greySamples.size(); ++i) {
    uint32_t p = grey.GetPixels()[i];
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
    EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
    EXPECT_NEAR(int(p & 0xFF), greySamples[i], 3);
  }

  std::vector<uint8_t> rgb;
  for (int i = 0; i < 64; ++i) rgb.insert(rgb.end(), {200, 30, 90});
  auto jpeg = fixtures::MakeJpeg(8, 8, 3, rgb);
  CxImage colour;
  ASSERT_TRUE(DecodeBytes(colour, jpeg, CXIMAGE_FORMAT_UNKNOWN));
  uint32_t p = colour.GetPixels()[27];
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(int((p >> 16) & 0xFF), 200, 4);
  EXPECT_NEAR(int((p >> 8) & 0xFF), 30, 4);
  EXPECT_NEAR(int(p & 0xFF), 90, 4);

  // A cut-off file still decodes (the rest is filled in); garbage does not.
  std::vector<uint8_t> cut(jpeg.begin(), jpeg.end() - 10);
  CxImage partial;
  EXPECT_TRUE(DecodeBytes(partial, cut, CXIMAGE_FORMAT_JPG)) << partial.GetLastError();
  // Cutting 100 bytes removes the start of the scan as well, so there is nothing to fill in from.
  // The 10 bytes cut above left it in place.
  std::vector<uint8_t> noScan(jpeg.begin(), jpeg.end() - 100);
  EXPECT_FALSE(DecodeBytes(partial, noScan, CXIMAGE_FORMAT_JPG));
  EXPECT_STREQ(partial.GetLastError(), "Invalid JPEG file structure: missing SOS marker");
  CxImage bad;
  EXPECT_FALSE(DecodeBytes(bad, {0xFF, 0xD8, 0x00, 0x01}, CXIMAGE_FORMAT_JPG));
  EXPECT_NE(std::string(bad.GetLastError()), "");
}

// A progressive file whose header claims a huge picture is refused before
// the decoder sets aside room for all of it.
TEST(CxImage, JpegClaimingAHugePictureIsRefusedFirst) {
  auto jpeg = fixtures::MakeJpeg(8, 8, 1, std::vector<uint8_t>(64, 100), true);
  CxImage small;
  // Shows that the file decodes before it is patched, so the later refusal can only come from the
  // new dimensions.
  ASSERT_TRUE(DecodeBytes(small, jpeg, CXIMAGE_FORMAT_JPG)) << small.GetLastError();
  size_t sof = 0;
  // FF C2 marks a progressive frame header. The bound keeps the size bytes, up to sof + 8, inside
  // the vector, and 0 can mean "not found" because a JPEG begins with FF D8.
  for (size_t i = 0; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC2) sof = i;
  ASSERT_NE(sof, 0u);
  // Height and width, big-endian, behind the length and the precision.
  for (size_t at : {sof + 5, sof + 7}) {
    jpeg[at] = 0xFD;
    jpeg[at + 1] = 0xE8;  // 65000
  }
  CxImage huge;
  EXPECT_FALSE(DecodeBytes(huge, jpeg, CXIMAGE_FORMAT_JPG));
  EXPECT_STREQ(huge.GetLastError(), "Maximum supported image dimension is 65000 pixels");
}

// The pixel limit can be lowered (the fuzz harnesses do): a picture past it
// is refused by both decoders, one at it still decodes.
TEST(CxImage, ALoweredPixelLimitRefusesLargerPictures) {
  auto png = fixtures::MakePng(3, 2, 8, PNG_COLOR_TYPE_GRAY, false, {{1, 2, 3}, {4, 5, 6}});
  auto jpeg = fixtures::MakeJpeg(8, 8, 1, std::vector<uint8_t>(64, 100));
  struct Case {
    uint64_t limit;
    bool pngDecodes, jpegDecodes;
  } cases[] = {{5, false, false}, {6, true, false}, {64, true, true}, {kMaxImagePixels, true, true}};
  // The PNG has 3 * 2 = 6 pixels and the JPEG 64, so limits 6 and 64 test the exact boundary. The
  // last case restores the default and must stay last. The checks inside are non-fatal on purpose
  // of reaching it: leaving early would keep the limit lowered for later tests.
  for (const Case& c : cases) {
    SetMaxImagePixels(c.limit);
    CxImage image;
    EXPECT_EQ(DecodeBytes(image, png, CXIMAGE_FORMAT_PNG), c.pngDecodes) << c.limit;
    EXPECT_EQ(DecodeBytes(image, jpeg, CXIMAGE_FORMAT_JPG), c.jpegDecodes) << c.limit;
  }
  EXPECT_EQ(MaxImagePixels(), kMaxImagePixels);
}

TEST(CxImage, InfoDefaults) {
  CxImage image(CXIMAGE_FORMAT_PNG);
  EXPECT_EQ(image.GetInfo().format, 2u);
  EXPECT_EQ(image.GetInfo().jpegQuality, 90);
  EXPECT_EQ(image.GetInfo().xDpi, 96);
  // Pixels per metre are dpi / 0.0254, rounded: 96 gives 3779.5, stored as 3780, and 300 gives
  // 11811. A dpi of 0 is replaced by 96.
  EXPECT_EQ(image.GetHeader().xPelsPerMeter, 3780);
  image.SetYDpi(0);
  EXPECT_EQ(image.GetInfo().yDpi, 96);
  image.SetXDpi(300);
  EXPECT_EQ(image.GetHeader().xPelsPerMeter, 11811);
}

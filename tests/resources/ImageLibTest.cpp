/*
 * Checks the image decoders and writers against known pixels. The GIF and TGA tests decode byte
 * buffers directly; the file tests put encoded pictures into a per-test folder and load them by
 * path, which brings in the extension search, the alpha companions and the data pack. Pixels are
 * 32-bit values with alpha in the top byte, then red, green and blue. A pack given to
 * LoadImageFromPack stays in force for later loads from disk, so the fixture hands in a null one
 * after each test.
 */
#include "framework/resources/ImageLib.h"

#include <png.h>
#include <tinyxml.h>

#include "ImageFixtures.h"
#include "TestFolder.h"
#include "framework/resources/CxMemFile.h"
#include "framework/resources/DataPack.h"

using namespace Zuvi;

namespace {

std::vector<uint32_t> Pixels(const ImageLib::Image& image) {
  return {image.pixels, image.pixels + size_t(image.width) * image.height};
}

std::unique_ptr<ImageLib::Image> Gif(const std::vector<uint8_t>& bytes) {
  CxMemFile file(const_cast<uint8_t*>(bytes.data()), int(bytes.size()));
  return ImageLib::DecodeGif(&file);
}

// Writes the four bytes of each pixel lowest first, whatever `bits` says: 0x80112233 becomes 33 22
// 11 80, which is blue, green, red, alpha. Only the low bytes of the sizes are set, so width and
// height must stay below 256.
std::vector<uint8_t> Tga(int width, int height, uint8_t bits, uint8_t descriptor, const std::vector<uint32_t>& px) {
  std::vector<uint8_t> t(18, 0);
  // Image type 2 is uncompressed true colour.
  t[2] = 2;
  t[12] = uint8_t(width);
  t[14] = uint8_t(height);
  t[16] = bits;
  // Bit 5 (0x20) puts the origin at the top left and the low four bits count the alpha bits, so
  // 0x28 means top-left with 8 bits of alpha.
  t[17] = descriptor;
  for (uint32_t p : px)
    for (int i = 0; i < 4; ++i) t.push_back(uint8_t(p >> (8 * i)));
  return t;
}

}  // namespace

TEST(ImageLibGif, InterlacedRowsComeOutInOrder) {
  const int w = 3, h = 10;
  std::vector<uint8_t> palette;
  // Entry i is (16i, i, 255 - i), so each index has its own colour: index 3 must come out as
  // 0xFF3003FC.
  for (int i = 0; i < 16; ++i) palette.insert(palette.end(), {uint8_t(i * 16), uint8_t(i), uint8_t(255 - i)});
  std::vector<uint8_t> picture(w * h);
  // The first column holds 0 to 9 from top to bottom, so a row put in the wrong place cannot pass.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture[y * w + x] = uint8_t((y + x * 5) % 16);
  // The stream holds rows 0, 8, then 4, then 2, 6, then the odd rows.
  std::vector<uint8_t> stream;
  for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
    for (int y = start; y < h; y += step) stream.insert(stream.end(), &picture[y * w], &picture[y * w + w]);

  for (bool local : {false, true}) {
    auto image = Gif(fixtures::MakeGif(w, h, palette, stream, true, -1, local));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, w);
    ASSERT_EQ(image->height, h);
    for (int i = 0; i < w * h; ++i) {
      int c = picture[i];
      EXPECT_EQ(image->pixels[i], 0xFF000000u | uint32_t(c * 16) << 16 | uint32_t(c) << 8 | uint32_t(255 - c)) << i;
    }
  }
  // The same picture in plain row order. The pixel at x 1, y 5 has index (5 + 5) % 16 = 10, hence
  // 0xFFA00AF5.
  auto plain = Gif(fixtures::MakeGif(w, h, palette, picture, false));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->pixels[w * 5 + 1], 0xFF000000u | uint32_t(picture[w * 5 + 1] * 16) << 16 |
                                          uint32_t(picture[w * 5 + 1]) << 8 | uint32_t(255 - picture[w * 5 + 1]));
}

TEST(ImageLibGif, TransparencyLzwRepeatsAndDamage) {
  std::vector<uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  auto image = Gif(fixtures::MakeGif(4, 1, palette, {0, 1, 2, 1}, false, 1));
  ASSERT_TRUE(image);
  // A transparent pixel is 0 as a whole; the green of its palette entry does not survive under the
  // zero alpha.
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xFFFF0000u, 0, 0xFF0000FFu, 0}));

  // A hand-packed stream that uses table codes: 4 x 1 of index 1, as the codes
  // clear(4), 1, 6 ("1 1" via code == next), 1, end(5) at width 3.
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '7', 'a', 4, 0, 1, 0, 0x81, 0, 0};
  // The flag byte 0x81 announces a global table of 2^(1+1) = 4 colours, so twelve bytes follow.
  gif.insert(gif.end(), {0, 0, 0, 255, 255, 255, 1, 1, 1, 2, 2, 2});
  // An image block at 0,0 of 4 x 1 with no table of its own. The closing 2 is the minimum code
  // size, which makes clear 4, end 5 and the first codes 3 bits wide.
  gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, 4, 0, 1, 0, 0, 2});
  // GIF packs codes from the lowest bit up. The five codes take 15 bits and give 0x538C, sent as
  // 8C 53. Code 6 is not yet in the table when it arrives, so the decoder must build it from the
  // previous string and that string's first index.
  uint32_t bits = 4 | 1 << 3 | 6 << 6 | 1 << 9 | 5 << 12;
  gif.insert(gif.end(), {2, uint8_t(bits), uint8_t(bits >> 8), 0, ';'});
  auto repeated = Gif(gif);
  ASSERT_TRUE(repeated);
  EXPECT_EQ(Pixels(*repeated), std::vector<uint32_t>(4, 0xFFFFFFFFu));

  // Cut-off data keeps the size; unreached pixels are transparent black.
  auto full = fixtures::MakeGif(4, 4, palette, std::vector<uint8_t>(16, 2), false);
  std::vector<uint8_t> cut(full.begin(), full.end() - 6);
  auto partial = Gif(cut);
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->pixels[0], 0xFF0000FFu);
  EXPECT_EQ(partial->pixels[15], 0u);

  // Refused outright: an unknown version, a file that ends without an image, and an image of width
  // 0.
  EXPECT_FALSE(Gif({'G', 'I', 'F', '9', '0', 'a', 1, 0, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(Gif({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}));
  std::vector<uint8_t> zero = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 0, 0, 1, 0, 0};
  EXPECT_FALSE(Gif(zero));
}

TEST(ImageLibTga, OnlyTopLeft32BitPictures) {
  auto good = Tga(2, 1, 32, 0x28, {0x80112233u, 0xFF445566u});
  auto image = ImageLib::DecodeTga(good.data(), good.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0x80112233u, 0xFF445566u}));
  // Without bit 5 the rows run from the bottom up, which the decoder refuses rather than flips.
  auto bottomLeft = Tga(2, 1, 32, 0x08, {1, 2});
  EXPECT_FALSE(ImageLib::DecodeTga(bottomLeft.data(), bottomLeft.size()));
  auto rgb = Tga(2, 1, 24, 0x20, {1, 2});
  EXPECT_FALSE(ImageLib::DecodeTga(rgb.data(), rgb.size()));
  // One byte short of the last pixel is refused, unlike a cut GIF, which keeps the part it has.
  EXPECT_FALSE(ImageLib::DecodeTga(good.data(), good.size() - 1));
}

class ImageLibFiles : public TestFolder {
 protected:
  // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories((root / name).parent_path());
    ASSERT_TRUE(Platform::WriteFileAtomic(Path(name), bytes.data(), bytes.size()));
  }
  static std::vector<uint8_t> Png(uint8_t r, uint8_t g, uint8_t b, int width = 2) {
    std::vector<uint8_t> row;
    for (int i = 0; i < width; ++i) row.insert(row.end(), {r, g, b});
    return fixtures::MakePng(width, 1, 8, PNG_COLOR_TYPE_RGB, false, {row});
  }
  // A test's pack is a local that is already gone here, so it must be replaced before another test
  // loads an image.
  void TearDown() override {
    ImageLib::LoadImageFromPack(nullptr, "", false);
    TestFolder::TearDown();
  }
};

TEST_F(ImageLibFiles, ExtensionsAreTriedInOrder) {
  Put("images/cake.png", Png(1, 2, 3));
  Put("images/cake.gif", fixtures::MakeGif(1, 1, {9, 9, 9, 0, 0, 0}, {0}, false));
  auto image = ImageLib::LoadImageFile(Path("images\\CAKE"), false);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels[0], 0xFF010203u) << "the PNG comes before the GIF";
  Put("images/cake.tga", Tga(1, 1, 32, 0x28, {0x11223344u}));
  image = ImageLib::LoadImageFile(Path("images/cake"), false);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels[0], 0x11223344u) << "the TGA comes first";
  // A named extension is matched in any case and picks that file alone, although the TGA would win
  // the search.
  image = ImageLib::LoadImageFile(Path("images/cake.GIF"), false);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels[0], 0xFF090909u);
  EXPECT_FALSE(ImageLib::LoadImageFile(Path("images/cake.bmp"), false));
  // The dot before the last separator is no extension.
  Put("a.b/pie.png", Png(4, 5, 6));
  EXPECT_TRUE(ImageLib::LoadImageFile(Path("a.b/pie"), false));
}

TEST_F(ImageLibFiles, AlphaCompanions) {
  Put("img/cake.png", Png(10, 20, 30));
  Put("img/_cake.png", Png(0x40, 0x40, 0x40));
  auto image = ImageLib::LoadImageFile(Path("img/cake.png"), true);
  ASSERT_TRUE(image);
  // 10, 20, 30 is 0A 14 1E, and the grey level 0x40 of the companion becomes the alpha.
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0x400A141Eu, 0x400A141Eu}));

  // Without the first form the whole path + "_" is tried.
  Put("img/pie.png", Png(10, 20, 30));
  // The two pixels are (0, 0, 0x77) and black, which shows that the alpha is taken from the blue
  // channel.
  Put("img/pie_.gif", fixtures::MakeGif(2, 1, {0, 0, 0x77, 0, 0, 0}, {0, 1}, false));
  image = ImageLib::LoadImageFile(Path("img/pie"), true);
  ASSERT_TRUE(image);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0x770A141Eu, 0x000A141Eu}));

  // A companion of another size leaves the alpha alone.
  Put("img/tart.png", Png(10, 20, 30));
  Put("img/_tart.png", Png(0x40, 0x40, 0x40, 3));
  image = ImageLib::LoadImageFile(Path("img/tart.png"), true);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels[0], 0xFF0A141Eu);

  // A companion alone is white with its alpha.
  Put("img/_glow.png", Png(0x12, 0x34, 0x56));
  image = ImageLib::LoadImageFile(Path("img/glow.png"), true);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels[1], 0x56FFFFFFu);
}

TEST_F(ImageLibFiles, WithAPackPngAndJpegComeOnlyFromIt) {
  std::vector<uint8_t> inPack = Png(7, 7, 7);
  std::vector<std::string> contents = {std::string(inPack.begin(), inPack.end()), "not an image"};
  TiXmlDocument doc;
  // LinkEndChild hands the element over to its parent, so nothing here is deleted by hand.
  auto* root = new TiXmlElement("root");
  doc.LinkEndChild(root);
  uint32_t position = 0;
  const char* names[] = {"cake.png", "bad.png"};
  for (int i = 0; i < 2; ++i) {
    auto* file = new TiXmlElement("file");
    file->SetAttribute("name", names[i]);
    file->SetAttribute("real_size", std::to_string(contents[i].size()));
    file->SetAttribute("size", std::to_string(PackedSize(contents[i])));
    file->SetAttribute("position", std::to_string(position));
    file->SetAttribute("path", "images/");
    // Positions count packed bytes, not original ones: each entry starts where the packed form of
    // the one before ends.
    position += PackedSize(contents[i]);
    root->LinkEndChild(file);
  }
  DataPack writer;
  ASSERT_TRUE(writer.Write(XmlDocumentToText(doc), contents, Path("images.dat")));
  DataPack pack;
  ASSERT_TRUE(pack.Open(Path("images.dat")));

  Put("disk.png", Png(1, 1, 1));
  Put("disk.tga", Tga(1, 1, 32, 0x28, {0x01020304u}));
  auto image = ImageLib::LoadImageFromPack(&pack, "Images\\Cake.png", false);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels[0], 0xFF070707u);
  EXPECT_FALSE(ImageLib::LoadImageFromPack(&pack, "images\\bad.png", false));
  // The pack from the calls above is still in force, so the PNG on disk is passed over, while the
  // TGA beside it still loads.
  EXPECT_FALSE(ImageLib::LoadImageFile(Path("disk.png"), false));
  auto tga = ImageLib::LoadImageFile(Path("disk"), false);
  ASSERT_TRUE(tga);
  EXPECT_EQ(tga->pixels[0], 0x01020304u);
}

TEST_F(ImageLibFiles, WrittenFilesReadBack) {
  ImageLib::Image picture;
  picture.width = 3;
  picture.height = 2;
  picture.pixels = static_cast<uint32_t*>(std::malloc(6 * 4));
  const uint32_t px[6] = {0x80FF0000u, 0xFF00FF00u, 0x000000FFu, 0xFF123456u, 0xFFFFFFFFu, 0x7F000000u};
  std::copy(px, px + 6, picture.pixels);
  ASSERT_TRUE(ImageLib::WritePng(Path("shot.png"), &picture));
  auto png = ImageLib::LoadImageFile(Path("shot.png"), false);
  ASSERT_TRUE(png);
  // PNG must keep every bit, even the blue beneath zero alpha in 0x000000FF.
  EXPECT_EQ(Pixels(*png), std::vector<uint32_t>(px, px + 6));

  ASSERT_TRUE(ImageLib::WriteJpeg(Path("shot.jpg"), &picture));
  auto jpeg = ImageLib::LoadImageFile(Path("shot.jpg"), false);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->width, 3);
  // JPEG is lossy and holds no alpha, so only the size and the opaque result are checked.
  EXPECT_EQ(jpeg->pixels[4] >> 24, 0xFFu);

  EXPECT_FALSE(ImageLib::WritePng(Path("no/folder/x.png"), &picture));
  Platform::SetFileFaultHook([](Platform::FileOp op, const std::string&) { return op == Platform::FileOp::Write; });
  EXPECT_FALSE(ImageLib::WriteJpeg(Path("y.jpg"), &picture));
}

// Loads a font descriptor (or, when the first byte is '!', a strip font's
// widths text) and measures and draws with the font at a few point sizes,
// scales and tags, so the font commands, layer preparation and the draw
// pool all see the outside bytes.  The descriptor may name "glyphs.png", a
// small glyph strip written beside it at start-up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"
#include "FuzzScratch.h"

namespace {

class QuietApp : public Zuvi::ZuviAppBase {
 public:
  ~QuietApp() override { StopLoader(); }
  void ShowFatalError(const std::string&) override {}
};

struct Setup {
  std::string folder;
  QuietApp app;
  Zuvi::MemoryImage strip;
  Setup() {
    folder = FuzzScratchFolder();
    Zuvi::ImageLib::Image glyphs;
    glyphs.width = 24;
    glyphs.height = 8;
    glyphs.pixels = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * 24 * 8));
    for (int i = 0; i < 24 * 8; ++i) glyphs.pixels[i] = (i % 3) ? 0xFFFFFFFFu : 0x80FF0000u;
    Zuvi::ImageLib::WritePng(folder + "/glyphs.png", &glyphs);
    strip.SetBits(glyphs.pixels, 24, 8);
  }
};

void Exercise(Zuvi::ImageFont& font) {
  Zuvi::MemoryImage dest;
  dest.Create(64, 32);
  Zuvi::Graphics g(&dest);
  const std::string text = "AV Bag!'\"\xE9";
  const int sizes[] = {font.GetDefaultPointSize(), 7, 24};
  const double scales[] = {1.0, 0.5, 1.75};
  for (int i = 0; i < 3; ++i) {
    font.SetPointSize(sizes[i]);
    font.SetScale(scales[i]);
    if (i == 1) font.AddTag("shadow");
    font.StringWidth(text);
    font.GetAscent();
    font.GetLineSpacing();
    int width = 0;
    std::list<Zuvi::Rect> rects;
    font.DrawStringEx(&g, 3, 20, text, Zuvi::Color(200, 100, 50, 180), Zuvi::Rect(0, 0, 64, 32), &rects, &width);
  }
  Zuvi::ImageFont copy(font);
  copy.StringWidth(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!text.empty() && text[0] == '!') {
    Zuvi::ImageFont font(&setup.strip, text.substr(1), "widths.txt");
    Exercise(font);
  } else {
    Zuvi::ImageFont font(&setup.app, text, setup.folder + "/font.txt");
    Exercise(font);
  }
  return 0;
}

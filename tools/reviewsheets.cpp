// reviewsheets: contact sheets of every picture and font the game ships, for
// looking at the content side by side.
//
//   reviewsheets <folder holding data/images.dat> <output folder>
//
// Loads the image container as the game does (the resource manager reads
// properties\resources.xml from it and loads every group), then writes, in
// the manifest's order:
//   <group>-N.png  every image id of the group on a checkerboard, at its own
//                  size (a picture wider than a sheet is shrunk, and its
//                  label says so), its cells outlined, its id, size and
//                  cells under it;
//   font-<id>.png  every Windows-1252 character of the font at the scale the
//                  game draws it at, sixteen to a row, with a sample line.
// Errors name what failed; the exit status is 1 then.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/ZuviAppBase.h"
#include "framework/audio/DSoundManager.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/DataPack.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/XMLParser.h"
#include "platform/audio/AudioDevice.h"

namespace fs = std::filesystem;
using Zuvi::Color;
using Zuvi::Graphics;
using Zuvi::MemoryImage;
using Zuvi::Rect;

namespace {

class ReviewApp : public Zuvi::ZuviAppBase {
 public:
  // The loader is stopped here because errors and the ShowFatalError override are still alive at
  // this point; by the time the base class destructor runs, both are gone.
  ~ReviewApp() override { StopLoader(); }
  void ShowFatalError(const std::string& text) override { errors.push_back(text); }
  std::vector<std::string> errors;
};

// The kind is the element's name in the manifest, "Image" or "Font", and main sorts entries by it.
// The group is the id of the nearest Resources element before the entry, and stays empty if none
// came first.
struct Entry {
  std::string id, kind, group;
};

// The scale each font is drawn at in the game (content/README.md's table).
const std::map<std::string, double> kFontScale = {
    {"FONT_DEFAULT", 0.95}, {"FONT_CREAMPUFF12", 0.85}, {"FONT_DIALOG16", 2.0 / 3.0}, {"FONT_DIALOG14", 7.0 / 12.0}};

constexpr int kSheetWidth = 1640;
constexpr int kMaxSheetHeight = 2400;
constexpr int kGap = 12;
constexpr int kLabel = 34;  // two label lines under a picture

int Fail(const std::string& text) {
  std::fprintf(stderr, "reviewsheets: %s\n", text.c_str());
  return 1;
}

// The manifest's resources in document order.
bool ReadManifest(Zuvi::DataPack& pack, std::vector<Entry>& entries, std::string& error) {
  // This array only marks the starting position of data. Failure is told by data still pointing
  // here, by address and not by content, so an entry whose text is "error" is still read properly.
  // The array is on the stack and must not reach free.
  char missing[] = "error";
  char* data = missing;
  int size = 0;
  pack.ReadEntry(data, size, "properties\\resources.xml");
  if (data == missing) {
    error = "no properties\\resources.xml in the image container";
    return false;
  }
  // The copy lets the entry's buffer be freed at once, whatever way the function returns later. It
  // is declared before the parser, so it outlives it.
  std::string text(data, size_t(size));
  std::free(data);
  Zuvi::XMLParser parser;
  if (!parser.OpenBuffer(text.data(), int(text.size()), "properties\\resources.xml")) {
    error = "cannot read the manifest";
    return false;
  }
  // Carries the current group from one item to the next, since an Image or Font item does not name
  // its own. A Resources element without an id leaves the earlier group in force.
  std::string group;
  Zuvi::XMLItem item;
  while (parser.ReadNext(item)) {
    if (item.type != Zuvi::XML_ITEM_START) continue;
    auto id = item.attributeMap.find("id");
    if (item.value == "Resources" && id != item.attributeMap.end()) {
      group = id->second;
    } else if ((item.value == "Image" || item.value == "Font") && id != item.attributeMap.end()) {
      entries.push_back({id->second, item.value, group});
    }
  }
  // The loop ends when ReadNext returns false, both at the end of the text and at a mistake in it;
  // the error text tells the two apart. Entries gathered before a mistake stay in the vector, so
  // the caller must heed the result.
  if (!parser.GetErrorText().empty()) {
    error = "manifest: " + parser.GetErrorText();
    return false;
  }
  return true;
}

// Saves only the top rows of the sheet, as many as height says, which must not exceed the sheet's
// own height. The rows lie one after another from the top, so copying fewer of them cuts the
// unused bottom off.
bool WriteSheet(MemoryImage& sheet, int height, const std::string& path) {
  Zuvi::ImageLib::Image out;
  out.width = sheet.mWidth;
  out.height = height;
  out.pixels = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * size_t(out.width) * size_t(height)));
  if (!out.pixels) return false;
  std::memcpy(out.pixels, sheet.GetBits(), sizeof(uint32_t) * size_t(out.width) * size_t(height));
  return Zuvi::ImageLib::WritePng(path, &out);
}

std::unique_ptr<MemoryImage> NewSheet(int height) {
  auto sheet = std::make_unique<MemoryImage>();
  sheet->Create(kSheetWidth, height);
  Graphics g(sheet.get());
  g.SetColor(Color(250, 250, 250));
  g.FillRect(0, 0, kSheetWidth, height);
  return sheet;
}

// Shows which parts of a picture are transparent. Squares at the right and bottom edges are
// trimmed to the area: a width of 20 gives squares of 8, 8 and 4.
void Checkerboard(Graphics& g, int x, int y, int w, int h) {
  const int square = 8;
  for (int sy = 0; sy < h; sy += square)
    for (int sx = 0; sx < w; sx += square) {
      bool dark = ((sx / square) + (sy / square)) % 2;
      g.SetColor(dark ? Color(204, 204, 204) : Color(238, 238, 238));
      g.FillRect(x + sx, y + sy, std::min(square, w - sx), std::min(square, h - sy));
    }
}

// One group's pictures, shelf by shelf, on as many sheets as they need.
bool GroupSheets(Zuvi::ResourceManager& manager, const std::vector<Entry>& images, Zuvi::Font* label,
                 const std::string& group, const std::string& folder, int& written) {
  // The entry pointer leads into the caller's images vector, which must stay unchanged while the
  // sheets are drawn.
  struct Placed {
    Zuvi::Image* image;
    const Entry* entry;
    int w, h;  // drawn size
  };
  std::vector<Placed> items;
  for (const Entry& e : images) {
    Zuvi::Image* image = manager.RequireImage(e.id);
    int w = image->mWidth, h = image->mHeight;
    // The limit is 1640 - 24 = 1616. A picture of 3232 x 1000 becomes 1616 x 500; the height is
    // worked out first because it needs the old width. The floor of 1 keeps a very flat picture
    // from vanishing.
    const int widest = kSheetWidth - 2 * kGap;
    if (w > widest) {
      h = std::max(1, h * widest / w);
      w = widest;
    }
    // The limit is 2400 - 24 - 34 = 2342, and it is applied to the size left by the width step, so
    // the result keeps within both limits.
    const int tallest = kMaxSheetHeight - 2 * kGap - kLabel;
    if (h > tallest) {
      w = std::max(1, w * tallest / h);
      h = tallest;
    }
    items.push_back({image, &e, w, h});
  }
  size_t next = 0;
  int page = 1;
  // Each pass fills one sheet. The index next is kept between passes, so a picture that did not
  // fit opens the following sheet.
  while (next < items.size()) {
    std::unique_ptr<MemoryImage> sheet = NewSheet(kMaxSheetHeight);
    Graphics g(sheet.get());
    int x = kGap, y = kGap, shelf = 0;
    for (; next < items.size(); ++next) {
      const Placed& p = items[next];
      const int rows = p.image->GetRows(), cols = p.image->GetColumns();
      std::string size = std::to_string(p.image->mWidth) + "x" + std::to_string(p.image->mHeight);
      if (rows * cols > 1) size += "  " + std::to_string(rows) + "x" + std::to_string(cols) + " cells";
      if (p.w != p.image->mWidth) size += "  shown at " + std::to_string(p.w * 100 / p.image->mWidth) + "%";
      // The labels count towards the width, or a long id under a small picture would run into its
      // neighbour's.
      const int cellWidth = std::max({p.w, label->StringWidth(p.entry->id), label->StringWidth(size)});
      if (x + cellWidth > kSheetWidth - kGap) {
        x = kGap;
        y += shelf + kGap;
        shelf = 0;
      }
      // Tested after the move to a new shelf, so that y is the picture's real place. The tallest
      // picture on the first shelf reaches 12 + 2342 + 34 = 2388, exactly the limit, and stays.
      if (y + p.h + kLabel > kMaxSheetHeight - kGap && y > kGap) break;
      Checkerboard(g, x, y, p.w, p.h);
      g.DrawImage(p.image, x, y, p.w, p.h);
      // Cells outlined, and the picture's edge.
      g.SetColor(Color(230, 0, 140));
      g.DrawRect(x - 1, y - 1, p.w + 1, p.h + 1);
      g.SetColor(Color(0, 150, 220));
      // Lines follow the drawn size, so they also fit a shrunk picture. Multiplying before
      // dividing spreads the remainder: three columns in 100 pixels are parted at 33 and 66.
      for (int c = 1; c < cols; ++c) g.FillRect(x + p.w * c / cols, y, 1, p.h);
      for (int r = 1; r < rows; ++r) g.FillRect(x, y + p.h * r / rows, p.w, 1);
      label->DrawString(&g, x, y + p.h + 14, p.entry->id, Color(40, 40, 40), Rect(0, 0, kSheetWidth, kMaxSheetHeight));
      label->DrawString(&g, x, y + p.h + 30, size, Color(110, 110, 110), Rect(0, 0, kSheetWidth, kMaxSheetHeight));
      x += cellWidth + kGap;
      shelf = std::max(shelf, p.h + kLabel);
    }
    // The sheet is drawn at full height and cut below its last shelf: a single picture 100 high
    // needs 12 + 134 + 12 = 158 rows.
    int used = std::min(kMaxSheetHeight, y + shelf + kGap);
    char number[16];
    std::snprintf(number, sizeof number, "%02d", page++);
    std::string path = folder + "/" + group + "-" + number + ".png";
    // The message is printed here, so main returns 1 without adding its own.
    if (!WriteSheet(*sheet, used, path)) {
      std::fprintf(stderr, "reviewsheets: cannot write %s\n", path.c_str());
      return false;
    }
    ++written;
  }
  return true;
}

// Every character of Windows-1252 the font may draw, sixteen a row, each
// under its code, at the game's scale.
bool FontSheet(Zuvi::Font* font, double scale, Zuvi::Font* label, const std::string& id, const std::string& path) {
  // The scale is set on a copy, because the manager's font is shared and may be the very one that
  // draws the labels.
  std::unique_ptr<Zuvi::Font> scaled(font->Duplicate());
  if (auto* imageFont = dynamic_cast<Zuvi::ImageFont*>(scaled.get())) imageFont->SetScale(scale);
  const int cell = std::max(36, scaled->GetHeight() + 24);
  const int top = 60, rows = 14;  // 0x20..0xFF
  // The three extra cells hold the sample line and the dark band under it. The band ends two cells
  // and 16 pixels below the table, which fits because a cell is at least 36.
  const int height = top + rows * cell + 3 * cell;
  std::unique_ptr<MemoryImage> sheet = NewSheet(height);
  Graphics g(sheet.get());
  const Rect clip(0, 0, kSheetWidth, height);
  char scaleText[32];
  std::snprintf(scaleText, sizeof scaleText, "%.3g", scale);
  label->DrawString(&g, kGap, 24, id + "  drawn at scale " + scaleText + ", line height " +
                                      std::to_string(scaled->GetHeight()),
                    Color(40, 40, 40), clip);
  const int column = (kSheetWidth - 2 * kGap) / 16;
  for (int code = 0x20; code <= 0xFF; ++code) {
    // Code 0x41 is 65: row (65 - 32) / 16 = 2, column 65 % 16 = 1. The plain remainder serves as
    // the column because the first code, 0x20, is a multiple of 16.
    int r = (code - 0x20) / 16, c = code % 16;
    int x = kGap + c * column, y = top + r * cell;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", code);
    label->DrawString(&g, x, y + 12, hex, Color(150, 150, 150), clip);
    g.SetColor(Color(225, 225, 225));
    g.FillRect(x, y + cell - 4, column - 8, 1);
    std::string ch(1, char(code));
    scaled->DrawString(&g, x + 26, y + 8 + scaled->GetAscent(), ch, Color(40, 30, 30), clip);
  }
  const int sample = top + rows * cell + 8;
  // The literal is split after \x93 because a hex escape takes in every hex digit that follows,
  // and the C of the next word is one.
  scaled->DrawString(&g, kGap, sample + scaled->GetAscent(), "Posy's bakery: 12 cakes sold, $1,250 - \x93" "Caf\xE9!\x94",
                     Color(40, 30, 30), clip);
  g.SetColor(Color(90, 56, 37));
  g.FillRect(kGap, sample + cell, kSheetWidth - 2 * kGap, cell + 8);
  scaled->DrawString(&g, kGap + 8, sample + cell + 4 + scaled->GetAscent(), "Light on dark: Ready? Fresh cakes!",
                     Color(255, 244, 220), clip);
  return WriteSheet(*sheet, height, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: reviewsheets <folder holding data/images.dat> <output folder>");
  std::error_code ec;
  // Made absolute before the working folder changes below; a relative output path would otherwise
  // end up inside the data folder.
  fs::path out = fs::absolute(argv[2], ec);
  fs::create_directories(out, ec);
  if (ec) return Fail("cannot make " + out.string() + ": " + ec.message());
  fs::current_path(argv[1], ec);
  if (ec) return Fail(std::string("cannot enter ") + argv[1] + ": " + ec.message());

  // Chosen before the app and the sound manager are made, so that the tool needs no sound device.
  Platform::SetAudioOutput(Platform::AudioOutput::Null);
  ReviewApp app;
  app.soundManager = new Zuvi::DSoundManager(1, false);
  Zuvi::ResourceManager& manager = *app.resourceManager;
  manager.OpenImagePack();
  if (!manager.imagePack) return Fail(std::string(argv[1]) + "/data/images.dat does not open");
  std::vector<Entry> entries;
  std::string error;
  // The manifest is read twice: here for the order, kind and group of each entry, which decide the
  // sheets, and then by the manager, which needs it to load the groups.
  if (!ReadManifest(*manager.imagePack, entries, error)) return Fail(error);
  if (!manager.ParseManifest("properties\\resources.xml")) return Fail(manager.GetErrorText());

  // Groups stand in order of first appearance, each once, so a group split over several Resources
  // elements is loaded once and its pages are numbered in one run.
  std::vector<std::string> groups;
  for (const Entry& e : entries)
    if (std::find(groups.begin(), groups.end(), e.group) == groups.end()) groups.push_back(e.group);
  // Every group is loaded before anything is drawn, since the label font is needed from the first
  // sheet on, whichever group holds it.
  for (const std::string& group : groups)
    if (!manager.LoadGroup(group)) return Fail("group " + group + ": " + manager.GetErrorText());

  Zuvi::Font* label = nullptr;
  try {
    label = manager.RequireFont("FONT_CONTINUUM12");
  } catch (...) {
    return Fail("no FONT_CONTINUUM12 to label the sheets with");
  }
  int written = 0;
  try {
    for (const std::string& group : groups) {
      // Filled anew for each group and alive until GroupSheets returns, as the pointers held there
      // require. A group with fonts alone gets no picture sheet.
      std::vector<Entry> images;
      for (const Entry& e : entries)
        if (e.group == group && e.kind == "Image") images.push_back(e);
      if (!images.empty() && !GroupSheets(manager, images, label, group, out.string(), written)) return 1;
    }
    for (const Entry& e : entries) {
      if (e.kind != "Font") continue;
      auto scale = kFontScale.find(e.id);
      std::string path = out.string() + "/font-" + e.id + ".png";
      if (!FontSheet(manager.RequireFont(e.id), scale == kFontScale.end() ? 1.0 : scale->second, label, e.id, path))
        return Fail("cannot write " + path);
      ++written;
    }
  } catch (const Zuvi::ResourceManagerException& e) {
    return Fail(e.text);
  }
  std::printf("reviewsheets: %d sheets in %s\n", written, out.string().c_str());
  manager.FreeGroup("");
  return 0;
}

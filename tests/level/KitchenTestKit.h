// What the kitchen's tests share: start tags from XML text, stand-in images
// bound to the catalogue's globals for the length of a test, a small cake
// catalogue, and a scratch folder for kitchen and
// upgrade files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameTestKit.h"
#include "framework/resources/XMLParser.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/resources/ResourceIds.h"
#include "platform/DebugOutput.h"

namespace KitchenTest {

// The start tag of the first element of the text.
inline Zuvi::XMLItem Tag(const std::string& xml) {
  Zuvi::XMLParser parser;
  parser.OpenText(xml);
  Zuvi::XMLItem item;
  EXPECT_TRUE(parser.ReadNext(item));
  EXPECT_EQ(item.type, Zuvi::XML_ITEM_START);
  return item;
}

// Sized stand-ins bound to image globals; the old values come back with it.
class StandInImages {
 public:
  ~StandInImages() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) *it->first = it->second;
  }
  // The global now names a w x h image of rows x columns cells.
  Zuvi::Image* Bind(Zuvi::Image*& global, int w, int h, int rows = 1, int columns = 1) {
    auto image = std::make_unique<GameTest::SizedImage>(w, h);
    image->mNumRows = rows;
    image->mNumCols = columns;
    saved_.emplace_back(&global, global);
    global = image.get();
    images_.push_back(std::move(image));
    return global;
  }

 private:
  std::vector<std::unique_ptr<GameTest::SizedImage>> images_;
  std::vector<std::pair<Zuvi::Image**, Zuvi::Image*>> saved_;
};

// Three cake types (positions and ids 0..2) with one base, frostings 0 and
// 1 and decorations 0..2, then the cookie type, as in the game's cake file.
inline void FillCatalogue(CakeCatalogue& catalogue) {
  for (int t = 0; t < 4; ++t) {
    CakeType type;
    type.id = t;
    if (t < 3) {
      type.bases.push_back({nullptr, nullptr, 0, 30, 0, 20, 0, 0});
      for (int f = 0; f < 2; ++f) type.frosts.push_back({nullptr, nullptr, f, 0, 30, 0, 20, 0});
      for (int d = 0; d < 3; ++d) type.decorations.push_back({nullptr, nullptr, d, 0, 10, 0, 8, 2});
    } else {
      type.cookies.push_back({});
    }
    catalogue.cakeTypes.push_back(type);
  }
}

// A scratch folder for data files, removed with the object.
class ScratchFiles {
 public:
  ScratchFiles()
      : root_(std::filesystem::path(TEST_HOME_DIR) /
              ("kitchen_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(root_);
  }
  ~ScratchFiles() { std::filesystem::remove_all(root_); }
  // Writes the file and answers its path.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = (root_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

 private:
  std::filesystem::path root_;
};

// Collects the debug output while it lives.
class DebugLog {
 public:
  DebugLog() {
    Platform::SetDebugOutputHook([this](const std::string& text) { lines.push_back(text); });
  }
  ~DebugLog() { Platform::SetDebugOutputHook(nullptr); }
  bool Has(const std::string& part) const {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

}  // namespace KitchenTest

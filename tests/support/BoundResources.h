// Resource globals as a bound group would leave them, for the lifetime of
// the object: every image global points at a sized image of its own, every
// sound global holds a distinct id (its resource id + 1000).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "GameTestKit.h"
#include "game/resources/ResourceCatalogue.h"

namespace GameTest {

class BoundResources {
 public:
  explicit BoundResources(int width = 10, int height = 10) {
    for (int id = 0; id < RESOURCE_ID_MAX; ++id) {
      const ResourceEntry& entry = gResourceTable[id];
      if (entry.kind == ResourceKind::Image) {
        auto** global = static_cast<Zuvi::Image**>(entry.global);
        images_.push_back({global, *global});
        owned_.push_back(std::make_unique<SizedImage>(width, height));
        *global = owned_.back().get();
      } else if (entry.kind == ResourceKind::Sound) {
        auto* global = static_cast<int*>(entry.global);
        sounds_.push_back({global, *global});
        *global = 1000 + id;
      }
    }
  }
  ~BoundResources() {
    for (auto [global, old] : images_) *global = old;
    for (auto [global, old] : sounds_) *global = old;
  }
  BoundResources(const BoundResources&) = delete;
  BoundResources& operator=(const BoundResources&) = delete;

 private:
  std::vector<std::pair<Zuvi::Image**, Zuvi::Image*>> images_;
  std::vector<std::pair<int*, int>> sounds_;
  std::vector<std::unique_ptr<SizedImage>> owned_;
};

}  // namespace GameTest

// Reads arbitrary bytes as a kitchen file and an upgrades file (split at the
// first zero byte), buys every step up to 3 of every guid the kitchen holds,
// drops the unbought elements and runs the kitchen for a while: nothing may
// crash, leak or touch freed memory, and the offered ids must be ids the
// catalogue has.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/cakes/CakeList.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "game/shell/GameApp.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace {

// Two cake types with two frostings and two decorations each, then the
// cookie type.
void FillCatalogue(CakeCatalogue& catalogue) {
  for (int t = 0; t < 3; ++t) {
    CakeType type;
    type.id = t;
    if (t < 2) {
      type.bases.push_back({});
      for (int i = 0; i < 2; ++i) {
        CakePart part;
        part.id = i;
        type.frosts.push_back(part);
        type.decorations.push_back(part);
      }
    } else {
      type.cookies.push_back({});
    }
    catalogue.cakeTypes.push_back(type);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = "/tmp/fuzz_game_kitchen_" + std::to_string(::getpid()) + "/";
  static GameApp* app = [] {
    Platform::SetDebugOutputHook([](const std::string&) {});
    Platform::MakeFolders(folder);
    auto* made = new GameApp();
    made->career.levels.resize(1);
    made->career.levels[0].upgradesFile = folder + "upgrades.xml";
    return made;
  }();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\0');
  if (!Platform::WriteFileAtomic(folder + "kitchen.xml", bytes.substr(0, split))) return 0;
  if (!Platform::WriteFileAtomic(folder + "upgrades.xml", split == std::string::npos ? "" : bytes.substr(split + 1)))
    return 0;

  CakeCatalogue catalogue;
  FillCatalogue(catalogue);
  CakeList cakes;
  {
    KitchenEnvironment kitchen;
    kitchen.application = app;
    kitchen.catalogue = &catalogue;
    if (!kitchen.Load(folder + "kitchen.xml", true)) std::abort();
    std::vector<UpgradeEntry> bought;
    for (const auto& e : kitchen.elements)
      for (int step = 1; step <= 3; ++step) bought.push_back({e->guid, step});
    kitchen.ApplyUpgrades(bought, true);
    kitchen.DropUnboughtElements();
    kitchen.PromoteCasesAndTrash();
    kitchen.EnableAll();
    for (int32_t id : catalogue.offeredCakeTypes)
      if (id < 0 || id >= static_cast<int32_t>(catalogue.cakeTypes.size())) std::abort();
    for (const auto* offers : {&catalogue.offeredFrosts, &catalogue.offeredDecorations})
      for (int32_t id : *offers)
        if (id < 0 || id > 1) std::abort();

    Zuvi::MemoryImage screen;
    screen.Create(80, 60);
    Zuvi::Graphics g(&screen);
    for (int step = 0; step < 50; ++step) {
      for (const auto& e : kitchen.elements) {
        // Start every machine now and then, and click everything.
        if (step % 10 == 0) e->timeLeft = e->time;
        kitchen.HoverAt(static_cast<float>(e->xGlobal + 1), static_cast<float>(e->yGlobal + 1));
        kitchen.ApplyOptionAt(static_cast<float>(e->xGlobal + 1), static_cast<float>(e->yGlobal + 1));
        e->HitTest(static_cast<float>(e->xGlobal + 1), static_cast<float>(e->yGlobal + 1));
      }
      kitchen.Update(0.25f, cakes);
      kitchen.DrawBackground(g, nullptr);
      kitchen.DrawTop(g);
    }
    kitchen.CakesLeft();
    kitchen.DisplayedCakes();
  }
  cakes.Clear();
  return 0;
}

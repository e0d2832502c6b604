// Reads arbitrary bytes as a customer catalogue, a schedule and a walk-graph
// file with its customer queue (split at the first two zero bytes), selects
// the schedule level the first byte names and runs a long day of arrivals,
// raids and walks on the graph: nothing may crash, wrap or hang, a schedule
// level's numbers stay within what a day can use, and a walk found on the
// graph runs between two of its nodes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/common/LevelUtils.h"
#include "game/customers/CustomerCatalogue.h"
#include "game/customers/CustomerManager.h"
#include "game/kitchen/WalkGraph.h"
#include "game/play/MoneyCounter.h"
#include "game/shell/GameApp.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace {

// The piece of bytes before the next zero byte from at (all the rest when
// there is none); at moves past the zero.
std::string NextPiece(const std::string& bytes, size_t& at) {
  if (at > bytes.size()) return std::string();
  const size_t end = bytes.find('\0', at);
  std::string piece = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
  at = end == std::string::npos ? bytes.size() + 1 : end + 1;
  return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string folder = FuzzScratchFolder() + "/";
  static GameApp* app = [] {
    Platform::SetDebugOutputHook([](const std::string&) {});
    return new GameApp();
  }();
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t at = 0;
  for (const char* name : {"customers.xml", "schedule.xml", "paths.xml"})
    if (!Platform::WriteFileAtomic(folder + name, NextPiece(bytes, at))) return 0;

  CustomerCatalogue catalogue;
  catalogue.app = app;
  catalogue.Load(folder + "customers.xml");
  CakeCatalogue cakes;
  MoneyCounter money;
  {
    CustomerManager manager;
    manager.app = app;
    manager.catalogue = &catalogue;
    manager.LoadSchedule(folder + "schedule.xml");
    manager.LoadPath(folder + "paths.xml");
    for (const ScheduleLevel& level : manager.levels) {
      if (level.time < 0 || level.time > kMaxContentSeconds) std::abort();
      if (!(level.minTime >= 0.0f && level.maxTime <= static_cast<float>(kMaxContentSeconds))) std::abort();
      for (const ScheduleGnome& raid : level.gnomes)
        if (raid.time < 0 || raid.time > kMaxContentSeconds || raid.num < 0 || raid.num > kMaxContentCount)
          std::abort();
    }
    manager.SelectSchedule(data[0]);
    manager.arrivalsOn = manager.gnomesOn = true;
    Zuvi::MemoryImage screen;
    screen.Create(80, 60);
    Zuvi::Graphics g(&screen);
    // A day of the longest length in steps of five seconds.
    for (int second = 0; second <= kMaxContentSeconds; second += 5) {
      manager.Update(5.0f, cakes, &money);
      if (second % 600 == 0) {
        manager.DrawAll(&g);
        manager.AwardHearts(ExtraHeartKind::Tv, "News");
      }
    }
  }

  WalkGraph graph;
  if (graph.Load(folder + "paths.xml") && graph.NodeCount() > 0) {
    const FloatPoint from = graph.points.front(), to = graph.points.back();
    if (auto path = graph.FindPath(from.x, from.y, to.x, to.y); path && !path->empty()) {
      if (graph.NodeAt(path->front().x, path->front().y) < 0 || graph.NodeAt(path->back().x, path->back().y) < 0)
        std::abort();
    }
  }
  return 0;
}

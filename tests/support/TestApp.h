// An application object on a fake clock, for the core's tests.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "framework/app/ZuviAppBase.h"

namespace Zuvi::Test {

class TestApp : public ZuviAppBase {
 public:
  std::atomic<uint32_t> now{1000};
  std::vector<int> drawsAtUpdate;  // updateCount at each DrawFrame
  std::vector<int> exitCodes;

  TestApp() {
    SetTimeSource({[this] { return now.load(); }, [this](uint32_t ms) { now += ms; }});
    onlyOneInstance = false;
    useLoadingThread = false;
    exitHook = [this](int code) { exitCodes.push_back(code); };
  }

  ~TestApp() override { StopLoader(); }

  bool SkipFolderChangeHook(const std::string&) override { return true; }

  bool DrawFrame() override {
    drawsAtUpdate.push_back(updateCount);
    return ZuviAppBase::DrawFrame();
  }

  // Steps the loop until the fake clock has advanced by ms.
  void RunFor(uint32_t ms) {
    uint32_t end = now + ms;
    bool updated = false;
    for (int guard = 0; static_cast<int32_t>(now - end) < 0 && guard < 1000000; ++guard) RunLoopStep(updated);
  }
};

}  // namespace Zuvi::Test

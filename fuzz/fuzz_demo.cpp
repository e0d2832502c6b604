// Feeds arbitrary bytes to the demo reader as a ".dmo" file and, when it is
// accepted, plays its record stream through the playback step and the
// synchronised reads until it is used up: nothing may crash or allocate
// beyond the file, a refused file must say why, and an accepted one never
// turns out corrupt while it plays.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/app/Buffer.h"
#include "framework/app/HTTPTransfer.h"
#include "framework/app/ZuviAppBase.h"
#include "platform/FileSystem.h"
#include "FuzzScratch.h"

namespace {

class FuzzApp : public Zuvi::ZuviAppBase {
 public:
  FuzzApp() {
    exitHook = [](int) {};
    registryKey = "FuzzDemo";
    productVersion = "fuzz";
  }
  // A file the reader accepted was walked whole: playing it may run past
  // its recorded end, but never into a record it cannot read.
  void ShowFatalError(const std::string& text) override {
    if (playingDemo && text == "Invalid demo file.") std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string home = [] {
    std::string h = FuzzScratchFolder();
    setenv("XDG_CONFIG_HOME", h.c_str(), 1);
    Platform::MakeFolders(h + "/bakewhirl");
    return h;
  }();
  static FuzzApp* app = new FuzzApp;
  static Zuvi::HTTPTransfer* transfer = new Zuvi::HTTPTransfer;

  app->demoFileName = home + "/input.dmo";
  if (!Platform::WriteFileAtomic(app->demoFileName, data, size)) return 0;
  app->playingDemo = false;
  app->closeReceived = false;
  app->updateCount = 0;
  app->demoRecordUpdate = 0;
  app->demoNeedHeader = true;
  app->demoMarkers.clear();
  std::string error;
  if (!app->ReadDemoFile(error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  app->playingDemo = true;
  for (int step = 0; step < 5000 && !app->DemoStreamExhausted(); ++step) {
    app->DemoPlaybackStep();
    int value = 0;
    app->ReadSettingInt("Value", value);
    Zuvi::Buffer file;
    app->ReadFileToBuffer(home + "/none", file);
    std::string text;
    app->RecordOrReplayString(text);
    transfer->SyncResultWithDemo();
    ++app->updateCount;
  }
  app->playingDemo = false;
  app->shutDown = false;
  return 0;
}

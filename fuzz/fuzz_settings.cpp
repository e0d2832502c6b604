// Feeds arbitrary bytes to the settings store as a settings file, then reads,
// writes and deletes values in it: nothing may crash, and a write must leave
// a file that reads back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    const std::string& home = FuzzScratchFolder();
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    return Platform::MakeFolders(home + "/bakewhirl");
  }();
  if (!ready) return 0;
  const std::string key = "Fuzz";
  const std::string path = Platform::SettingsFilePath(key);
  Platform::RemoveFile(path + ".bad");
  if (!Platform::WriteFileAtomic(path, data, size)) return 0;

  uint32_t type = 0;
  std::vector<uint8_t> value;
  Platform::ReadSettingValue(key, "", "MusicVolume", type, value);
  Platform::ReadSettingValue(key, "Test3D", "RuntimeError", type, value);
  Platform::DeleteSettingValue(key, "", "Muted");

  const uint32_t number = 42;
  if (Platform::WriteSettingValue(key, "Sub", "Value", Platform::REG_DWORD, &number, 4)) {
    if (!Platform::ReadSettingValue(key, "Sub", "Value", type, value) || type != Platform::REG_DWORD ||
        value.size() != 4)
      std::abort();
  }
  return 0;
}

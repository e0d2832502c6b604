// Reads arbitrary bytes as a sub-level's end-screen file through the results
// panel, then fills in the money figures of every text it read: nothing may
// crash, and a panel reads nothing but texts, pictures and labels of its own
// sub-level.  The first byte chooses the sub-level index (0..11) the panel
// asks for.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "game/board/ResultsPanel.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string folder = [] {
    Platform::SetDebugOutputHook([](const std::string&) {});
    const std::string made = FuzzScratchFolder() + "/";
    if (::chdir(made.c_str()) != 0) std::abort();
    Platform::WriteFileAtomic(made + "list.xml", "<Levels><Level id=\"0\" xml=\"ends.xml\"/></Levels>");
    return made;
  }();
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!Platform::WriteFileAtomic(folder + "ends.xml", rest)) return 0;

  ResultsPanel panel;
  panel.level = 0;
  panel.subLevel = data[0] % 12;
  if (!panel.LoadEndScreens("list.xml")) std::abort();
  for (int side = 0; side < 2; ++side)
    for (const EndScreenText& text : panel.texts[side]) {
      if (text.text.size() > rest.size()) std::abort();
      std::string shown = text.text;
      for (const char* mark : {"[%CUSTOMERS_LOST_MONEY]", "[%CAKES_SERVED]", "[%CAKES_LOST]", "[%CUSTOMER_TIP]",
                               "[%TOTAL_LEVEL_MONEY]", "[%TOTAL_MONEY]"})
        shown = ReplacePlaceholder(shown, mark, -2147483647 - 1);
    }
  // Every text and picture takes at least a tag of the input.
  if (panel.texts[0].size() + panel.texts[1].size() + panel.images[0].size() + panel.images[1].size() > rest.size())
    std::abort();
  return 0;
}

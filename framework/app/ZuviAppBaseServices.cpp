// Opening URLs, the clipboard, whole-file reads, the screen image's memory
// and the product version.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "framework/app/Buffer.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clipboard.h"
#include "platform/FileSystem.h"
#include "platform/ProcessInfo.h"
#include "platform/UrlOpener.h"

#ifndef ZUVI_PRODUCT_VERSION
#define ZUVI_PRODUCT_VERSION ""
#endif

namespace Zuvi {

bool ZuviAppBase::OpenUrl(const std::string& url, bool shutdownAfter) {
  // Asking again for the URL that is still pending reports success without a second launch, and
  // the first request's shutdownAfterUrl stays in force.
  if (urlOpenPending && pendingUrl == url) return true;
  shutdownAfterUrl = shutdownAfter;
  urlOpenPending = true;
  pendingUrl = url;
  urlOpenTime = TimeNow();
  // The pending state is set before this call so that either hook can clear it; after a success it
  // stays set until a hook runs.
  if (Platform::OpenUrlInBrowser(url)) return true;
  OpenUrlFailedHook(url);
  return false;
}

void ZuviAppBase::OpenUrlFailedHook(const std::string&) { urlOpenPending = false; }

void ZuviAppBase::OpenUrlDoneHook(const std::string&) {
  urlOpenPending = false;
  if (shutdownAfterUrl) Shutdown();
}

void ZuviAppBase::CopyToClipboard(const std::string& text) {
  if (playingDemo) return;
  Platform::SetClipboardText(text);
}

// During playback the live clipboard is not read: an empty text goes into RecordOrReplayString,
// and whatever that leaves in it is returned.
std::string ZuviAppBase::ReadClipboard() {
  std::string text;
  if (!playingDemo) Platform::GetClipboardText(text);
  RecordOrReplayString(text);
  return text;
}

bool ZuviAppBase::ReadFileToBuffer(const std::string& path, Buffer& buffer, bool noSync) {
  if (playingDemo && !noSync) {
    if (!DemoTakeRecord(15) || demoBuffer.ReadBits(1, false) == 0) return false;
    uint32_t length = static_cast<uint32_t>(demoBuffer.ReadLong());
    // Checked before the allocation, so a bad length cannot ask for a huge vector. A negative
    // length fails too, as -1 becomes 4294967295.
    if (length > static_cast<uint32_t>(DemoBytesLeft())) {
      DemoStreamCorrupt();
      return false;
    }
    std::vector<uint8_t> bytes(length);
    demoBuffer.ReadBytes(bytes.data(), static_cast<int>(length));
    buffer.Clear();
    buffer.SetData(bytes.data(), static_cast<int>(length));
    return true;
  }
  std::vector<uint8_t> bytes;
  // The limit of 268435455 bytes keeps the size in bits, 2147483640, within an int. A larger file
  // counts as a failed read.
  bool ok = Platform::ReadWholeFile(path, bytes) && bytes.size() <= static_cast<size_t>(INT32_MAX / 8);
  // A failure is recorded too, as a single 0 bit with no length or bytes after it, so that
  // playback fails at the same point.
  if (recordingDemo && !noSync) {
    DemoWriteHeader(15);
    demoBuffer.WriteBits(ok ? 1 : 0, 1);
    if (ok) {
      demoBuffer.WriteLong(static_cast<int32_t>(bytes.size()));
      demoBuffer.WriteBytes(bytes.data(), static_cast<int>(bytes.size()));
    }
  }
  if (!ok) return false;
  buffer.Clear();
  buffer.SetData(bytes.data(), static_cast<int>(bytes.size()));
  return true;
}

void ZuviAppBase::SetDrawToVideoMemory(bool videoMemory) {
  if (videoMemory == drawToVideoMemory) return;
  drawToVideoMemory = videoMemory;
  // Without a display only the choice is kept. With one, the screen image is switched before the
  // widgets take it up and are marked for redrawing.
  if (!display) return;
  display->SetScreenInVideoMemory(videoMemory);
  WidgetsUseScreenImage(true);
  WidgetsMarkAllDirty();
}

// The version is compiled into the program; only the program's own file
// carries it.  Any other file has no version block.
std::string ZuviAppBase::ReadProductVersion(const std::string& path) {
  std::error_code ec;
  // The comparison is by file identity, so different spellings of one path match. The error code
  // form reports a missing file without throwing.
  bool ownProgram = std::filesystem::equivalent(Platform::ResolveFilePath(path), Platform::ProgramPath(), ec);
  return ownProgram && !ec ? ZUVI_PRODUCT_VERSION : "";
}

}  // namespace Zuvi

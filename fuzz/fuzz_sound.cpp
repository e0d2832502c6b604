// Sound and music decoding from hostile bytes.  The first byte chooses what
// the rest is: 0 a WAV file, 1 a Sun audio file, 2 an Ogg Vorbis sound file,
// 3 an Ogg Vorbis song played from memory for a moment.  Loads run on the
// silent output, with absolute names so that no cache file is written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/audio/BassMusicInterface.h"
#include "framework/audio/DSoundManager.h"
#include "platform/FileSystem.h"
#include "platform/audio/AudioDevice.h"
#include "FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Platform::WindowHandle window = 1;
  Platform::SetAudioOutput(Platform::AudioOutput::Null);
  const std::string base = FuzzScratchFolder() + "/sound";
  const uint8_t kind = data[0] % 4;
  const uint8_t* rest = data + 1;
  const size_t restSize = size - 1;
  if (kind == 3) {
    std::vector<uint8_t> song(rest, rest + restSize);
    Zuvi::BassMusicInterface music(window);
    if (music.LoadMusicFromMemory(1, song.data(), static_cast<int>(song.size()))) {
      music.PlayMusic(1, 0, true);
      std::vector<int16_t> out(2 * 4096);
      Platform::AudioMixer::Shared().Mix(out.data(), 4096);
      music.UnloadMusic(1);
    }
    return 0;
  }
  static const char* const kExt[] = {".wav", ".au", ".ogg"};
  for (const char* ext : kExt) Platform::RemoveFile(base + ext);
  if (!Platform::WriteFileAtomic(base + kExt[kind], rest, restSize)) return 0;
  Zuvi::DSoundManager sounds(window, false);
  if (sounds.LoadSound(0, base)) {
    Zuvi::SoundInstance* inst = sounds.CreateInstance(0);
    if (inst && inst->Play(false, true)) {
      std::vector<int16_t> out(2 * 1024);
      Platform::AudioMixer::Shared().Mix(out.data(), 1024);
    }
  }
  Platform::RemoveFile(base + kExt[kind]);
  return 0;
}

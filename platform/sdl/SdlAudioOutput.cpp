// The system's sound output over SDL2's audio device: 16-bit stereo, blocks
// of 1,024 frames, filled by the caller's mix function on SDL's audio thread.
//
// SDL tries its sound drivers one after another; the libraries behind some
// of them write a dozen lines to standard error when there is no sound card.
// Unless a driver was asked for, the drivers are tried with standard error
// pointed at a scratch file: what was written there is passed on when a
// device opened, and replaced by one plain line when none did.
#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "platform/MediaBackend.h"

namespace Platform {

namespace {

SDL_AudioDeviceID g_device = 0;
void (*g_mix)(int16_t*, int) = nullptr;

void Callback(void*, Uint8* stream, int len) { g_mix(reinterpret_cast<int16_t*>(stream), len / 4); }

// Standard error pointed at a scratch file until Restore.
class StandardErrorAside {
 public:
  StandardErrorAside() {
    std::fflush(stderr);
    scratch_ = std::tmpfile();
    saved_ = scratch_ ? dup(STDERR_FILENO) : -1;
    if (saved_ < 0 || dup2(fileno(scratch_), STDERR_FILENO) < 0) Close();
  }
  ~StandardErrorAside() { Restore(false); }
  StandardErrorAside(const StandardErrorAside&) = delete;
  StandardErrorAside& operator=(const StandardErrorAside&) = delete;

  // Standard error back; with passOn, what was written meanwhile follows.
  void Restore(bool passOn) {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    if (passOn) {
      std::rewind(scratch_);
      char chunk[4096];
      size_t n;
      while ((n = std::fread(chunk, 1, sizeof chunk, scratch_)) > 0) (void)!write(STDERR_FILENO, chunk, n);
    }
    Close();
  }

 private:
  void Close() {
    if (saved_ >= 0) close(saved_);
    if (scratch_) std::fclose(scratch_);
    saved_ = -1;
    scratch_ = nullptr;
  }
  std::FILE* scratch_ = nullptr;
  int saved_ = -1;
};

bool OpenDevice(int rate) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (g_device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

bool OpenSystemAudioOutput(int rate, void (*mix)(int16_t* samples, int frames)) {
  g_mix = mix;
  const char* asked = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  bool opened;
  if (asked && *asked) {
    opened = OpenDevice(rate);
  } else {
    StandardErrorAside aside;
    opened = OpenDevice(rate);
    aside.Restore(opened);
    static std::atomic<bool> told{false};
    if (!opened && !told.exchange(true)) std::fputs("No sound device found: the game runs without sound.\n", stderr);
  }
  if (opened) SDL_PauseAudioDevice(g_device, 0);
  return opened;
}

void CloseSystemAudioOutput() {
  SDL_CloseAudioDevice(g_device);
  g_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace Platform

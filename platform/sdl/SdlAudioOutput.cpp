// The system's sound output over SDL2's audio device: 16-bit stereo, blocks
// of 1,024 frames, filled by the caller's mix function on SDL's audio thread.
#include <SDL.h>

#include "platform/MediaBackend.h"

namespace Platform {

namespace {

SDL_AudioDeviceID g_device = 0;
void (*g_mix)(int16_t*, int) = nullptr;

void Callback(void*, Uint8* stream, int len) { g_mix(reinterpret_cast<int16_t*>(stream), len / 4); }

}  // namespace

bool OpenSystemAudioOutput(int rate, void (*mix)(int16_t* samples, int frames)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  g_mix = mix;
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
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void CloseSystemAudioOutput() {
  SDL_CloseAudioDevice(g_device);
  g_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace Platform

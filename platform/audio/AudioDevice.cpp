#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <atomic>
#include <mutex>

namespace Platform {

namespace {

std::mutex g_hookLock;
AudioFaultHook g_faultHook;
std::atomic<AudioOutput> g_output{AudioOutput::System};

std::mutex g_deviceLock;
int g_systemUsers = 0;
SDL_AudioDeviceID g_sdlDevice = 0;

void Callback(void*, Uint8* stream, int len) {
  AudioMixer::Shared().Mix(reinterpret_cast<int16_t*>(stream), len / 4);
}

bool OpenSystemOutput() {
  std::lock_guard<std::mutex> guard(g_deviceLock);
  if (g_systemUsers > 0) {
    ++g_systemUsers;
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  g_sdlDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (g_sdlDevice == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(g_sdlDevice, 0);
  g_systemUsers = 1;
  return true;
}

void CloseSystemOutput() {
  std::lock_guard<std::mutex> guard(g_deviceLock);
  if (--g_systemUsers > 0) return;
  SDL_CloseAudioDevice(g_sdlDevice);
  g_sdlDevice = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

void SetAudioOutput(AudioOutput output) { g_output.store(output); }

void SetAudioFaultHook(AudioFaultHook hook) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  g_faultHook = std::move(hook);
}

bool AudioFaultInjected(AudioFault fault) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  return g_faultHook && g_faultHook(fault);
}

std::unique_ptr<AudioDevice> AudioDevice::Open() {
  if (AudioFaultInjected(AudioFault::OpenDevice)) return nullptr;
  std::unique_ptr<AudioDevice> device(new AudioDevice());
  if (g_output.load() == AudioOutput::System) {
    if (!OpenSystemOutput()) return nullptr;
    device->system_ = true;
  }
  return device;
}

AudioDevice::~AudioDevice() {
  if (system_) CloseSystemOutput();
}

}  // namespace Platform

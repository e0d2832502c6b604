/*
 * Counts the open system devices so that they share one output: the first open starts it with a
 * callback into the shared mixer, and the last destructor closes it. Devices opened with the null
 * output skip the count. A fault hook, asked first, can make an open fail.
 */
#include "platform/audio/AudioDevice.h"

#include <atomic>
#include <mutex>

#include "platform/MediaBackend.h"

namespace Platform {

namespace {

std::mutex g_hookLock;
AudioFaultHook g_faultHook;
std::atomic<AudioOutput> g_output{AudioOutput::System};

std::mutex g_deviceLock;
int g_systemUsers = 0;

void MixShared(int16_t* samples, int frames) { AudioMixer::Shared().Mix(samples, frames); }

bool OpenSystemOutput() {
  std::lock_guard<std::mutex> guard(g_deviceLock);
  if (g_systemUsers > 0) {
    ++g_systemUsers;
    return true;
  }
  // On failure the count stays 0, so the next open tries again.
  if (!OpenSystemAudioOutput(kMixRate, &MixShared)) return false;
  g_systemUsers = 1;
  return true;
}

void CloseSystemOutput() {
  std::lock_guard<std::mutex> guard(g_deviceLock);
  if (--g_systemUsers > 0) return;
  CloseSystemAudioOutput();
}

}  // namespace

void SetAudioOutput(AudioOutput output) { g_output.store(output); }

void SetAudioFaultHook(AudioFaultHook hook) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  g_faultHook = std::move(hook);
}

// The hook runs under g_hookLock, so it must not call SetAudioFaultHook or this function.
bool AudioFaultInjected(AudioFault fault) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  return g_faultHook && g_faultHook(fault);
}

std::unique_ptr<AudioDevice> AudioDevice::Open() {
  if (AudioFaultInjected(AudioFault::OpenDevice)) return nullptr;
  std::unique_ptr<AudioDevice> device(new AudioDevice());
  if (g_output.load() == AudioOutput::System) {
    if (!OpenSystemOutput()) return nullptr;
    // Kept per device, as SetAudioOutput may change the choice before the destructor runs.
    device->system_ = true;
  }
  return device;
}

AudioDevice::~AudioDevice() {
  if (system_) CloseSystemOutput();
}

}  // namespace Platform

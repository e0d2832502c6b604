// The sound output: the stand-in for the DirectSound device object.
//
// Every device plays the one process-wide mixer (AudioMixer::Shared) through
// one SDL2 audio device (44.1 kHz, 16-bit stereo), opened by the first
// device and closed with the last.  With AudioOutput::Null nothing is opened
// and nothing drives the mixer: a test calls AudioMixer::Shared().Mix itself
// and reads the samples.  The system mixer's volume is never touched.
//
// Dependencies: the media back-end's sound output (platform/MediaBackend.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundBuffer.h"

namespace Platform {

enum class AudioOutput { System, Null };
// Chooses the output of devices opened from now on (System by default).
void SetAudioOutput(AudioOutput output);

// Failures tests can force.
enum class AudioFault { OpenDevice, CreateBuffer, DuplicateBuffer };
using AudioFaultHook = std::function<bool(AudioFault)>;
void SetAudioFaultHook(AudioFaultHook hook);
bool AudioFaultInjected(AudioFault fault);

class AudioDevice {
 public:
  // Null when no output can be opened.
  static std::unique_ptr<AudioDevice> Open();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  AudioMixer& Mixer() { return AudioMixer::Shared(); }
  std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes) {
    return SoundBuffer::Create(Mixer(), format, bytes);
  }

 private:
  AudioDevice() = default;
  bool system_ = false;
};

}  // namespace Platform

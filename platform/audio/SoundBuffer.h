// A static PCM buffer of the mixer, the stand-in for a DirectSound secondary
// buffer.  Duplicates share the sample bytes (no copy) and each has its own
// position, frequency, volume, pan and playing state.
//
// Volume is an attenuation of -10000..0 hundredths of a decibel (gain
// 10^(att/2000), -10000 silent); pan -10000..10000 attenuates the right
// channel when negative and the left one when positive by that many
// hundredths of a decibel.  Frequency is 100..100000 Hz.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace Platform {

class SoundBuffer {
 public:
  // A buffer of the given size, zero-filled, over the mixer; null when the
  // format is not playable or the allocation fails.
  static std::unique_ptr<SoundBuffer> Create(AudioMixer& mixer, const PcmFormat& format, uint32_t bytes);
  // A buffer over bytes someone else already holds (shared, not copied).
  static std::unique_ptr<SoundBuffer> CreateShared(AudioMixer& mixer, const PcmFormat& format,
                                                   std::shared_ptr<std::vector<uint8_t>> bytes);
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  const PcmFormat& Format() const { return format_; }
  uint32_t Bytes() const { return static_cast<uint32_t>(data_->size()); }
  uint32_t Frames() const { return frames_; }

  // The whole sample memory, for filling; Unlock ends the write.
  uint8_t* Lock();
  bool Unlock();

  // A second buffer over the same bytes; null when the mixer refuses it.
  std::unique_ptr<SoundBuffer> Duplicate();

  // Starts from the current position; false when all voices are busy.
  bool Play(bool looping);
  // Halts and keeps the position.
  void Stop();
  void SetPosition(uint32_t byteOffset);
  uint32_t Position();
  bool IsPlaying();
  void SetLooping(bool looping);
  // Loop region in frames [start, end); an empty or out-of-range region
  // loops the whole buffer.
  void SetLoopPoints(uint32_t startFrame, uint32_t endFrame);

  bool SetVolume(int hundredthsDb);
  bool SetPan(int pan);
  bool SetFrequency(uint32_t hz);
  int Volume() const { return volume_; }
  int Pan() const { return pan_; }
  uint32_t Frequency() const { return frequency_; }

 private:
  friend class AudioMixer;
  SoundBuffer(AudioMixer& mixer, const PcmFormat& format, std::shared_ptr<std::vector<uint8_t>> data);
  void UpdateGains();
  void UpdateStep();

  AudioMixer& mixer_;
  PcmFormat format_;
  std::shared_ptr<std::vector<uint8_t>> data_;
  uint32_t frames_ = 0;

  // Voice state, guarded by the mixer lock.
  int voice_ = -1;
  bool looping_ = false;
  uint64_t position_ = 0;  // frames, 32.32 fixed point
  uint64_t step_ = 0;      // frames per output frame, 32.32
  uint32_t loopStart_ = 0;
  uint32_t loopEnd_ = 0;
  float gainL_ = 1.0f, gainR_ = 1.0f;
  int volume_ = 0;
  int pan_ = 0;
  uint32_t frequency_ = 0;
};

}  // namespace Platform

// A sound instance over a duplicate of its sound's buffer: the bytes are
// shared, the position, frequency, volume and pan are its own.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/audio/SoundInstance.h"
#include "platform/audio/SoundBuffer.h"

namespace Zuvi {

class DSoundManager;

class DSoundInstance : public SoundInstance {
 public:
  // Without a source buffer the instance is silent and Play returns false.
  // A duplicate the mixer refuses leaves the instance without its own buffer;
  // Create reports that as none.
  static std::unique_ptr<DSoundInstance> Create(DSoundManager* manager, Platform::SoundBuffer* source);
  ~DSoundInstance() override;

  void Release() override;
  void SetBaseVolume(double volume) override;
  void SetBasePan(int pan) override;
  void ShiftPitch(double semitones) override;
  void SetVolume(double volume) override;
  void SetPan(int pan) override;
  bool Play(bool looping, bool autoRelease) override;
  void Stop() override;
  bool IsPlaying() override;
  bool IsReleased() override;
  double GetVolume() override;

  bool AutoRelease() const { return mAutoRelease; }
  void SetAutoRelease(bool autoRelease) { mAutoRelease = autoRelease; }
  // The id's buffer this instance copies, or none.
  Platform::SoundBuffer* SourceBuffer() const { return mSourceBuffer; }
  uint32_t Frequency() const { return mOwnBuffer ? mOwnBuffer->Frequency() : mSourceFrequency; }
  int BufferVolume() const { return mOwnBuffer ? mOwnBuffer->Volume() : 0; }
  int BufferPan() const { return mOwnBuffer ? mOwnBuffer->Pan() : 0; }

  // x = global x volume x base volume; (log10(9x + 1) - 1) x 2333 hundredths
  // of a decibel, truncated; below -2000 silence (-10000).
  static int VolumeToAttenuation(double x);
  void ApplyVolume();

 private:
  DSoundInstance(DSoundManager* manager, Platform::SoundBuffer* source);

  DSoundManager* mManager;
  Platform::SoundBuffer* mSourceBuffer;
  std::unique_ptr<Platform::SoundBuffer> mOwnBuffer;
  bool mAutoRelease = false;
  bool mPlayed = false;
  bool mReleased = false;
  int mBasePan = 0;
  double mBaseVolume = 1.0;
  int mPan = 0;
  double mVolume = 1.0;
  uint32_t mSourceFrequency = 44100;
};

}  // namespace Zuvi

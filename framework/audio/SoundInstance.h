// One playing copy of a loaded sound effect.
#pragma once

namespace Zuvi {

class SoundInstance {
 public:
  virtual ~SoundInstance() = default;
  // Stops, then marks the instance released: its channel is reused.
  virtual void Release() = 0;
  virtual void SetBaseVolume(double volume) = 0;
  virtual void SetBasePan(int pan) = 0;
  // Frequency = source frequency x 2^(semitones/12), 100..100000 Hz.
  virtual void ShiftPitch(double semitones) = 0;
  virtual void SetVolume(double volume) = 0;
  // Hundredths of a decibel: negative quietens the right channel, positive the left.
  virtual void SetPan(int pan) = 0;
  virtual bool Play(bool looping, bool autoRelease) = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() = 0;
  // An auto-release instance that was played and has finished releases itself here.
  virtual bool IsReleased() = 0;
  virtual double GetVolume() = 0;
};

}  // namespace Zuvi

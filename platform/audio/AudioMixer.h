// The program's own software mixer: what the DirectSound buffers and the
// music libraries of the original design play through.
//
// Output is always 44.1 kHz, 16-bit, stereo.  Static PCM buffers (mono or
// stereo, 8 or 16 bit, any rate) play on up to 32 voices with linear
// resampling for their frequency, looping, volume and pan in hundredths of a
// decibel; music streams (MixSource) add their own decoded frames.
//
// Mix() is called by the output device's thread (AudioDevice) or, without a
// device, directly by a test.  It allocates nothing: voice state lives in the
// SoundBuffer objects and the accumulator is a member.  The mixer lock guards
// the voice and source tables and is held only while one block of voices is
// mixed; a source decodes under its own lock, outside the mixer lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Platform {

class SoundBuffer;

constexpr int kMixRate = 44100;
constexpr int kMixVoices = 32;
constexpr int kMixSources = 64;  // music streams open at once
// Attenuation in hundredths of a decibel at or below which a channel is silent.
constexpr int kSilence = -10000;

struct PcmFormat {
  int channels = 1;  // 1 or 2
  int rate = 22050;  // frames per second
  int bits = 16;     // 8 (unsigned) or 16 (signed, little-endian)
  int BlockAlign() const { return channels * bits / 8; }
  bool Valid() const {
    return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate > 0;
  }
};

// Linear gain of an attenuation in hundredths of a decibel (0 for silence).
float AttenuationGain(int hundredthsDb);

// A streamed source (a music stream).  The mixer locks it with LockSource
// while it still holds its own lock, then calls MixInto outside its own lock.
class MixSource {
 public:
  virtual ~MixSource() = default;
  // Adds frames stereo frames (L, R interleaved, 16-bit scale) into acc.
  virtual void MixInto(float* acc, int frames) = 0;
  std::mutex& SourceLock() { return sourceLock_; }

 private:
  std::mutex sourceLock_;
};

class AudioMixer {
 public:
  // The process-wide mixer that the output device plays.
  static AudioMixer& Shared();

  AudioMixer() = default;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Fills frames stereo frames of 16-bit samples.
  void Mix(int16_t* out, int frames);

  // The program's own master volume 0..1 (never the system mixer's).
  void SetMasterVolume(double v);
  double MasterVolume() const { return master_.load(); }

  // Streams register for their whole life; RemoveSource returns only when
  // the audio thread no longer uses the source.
  bool AddSource(MixSource* source);
  void RemoveSource(MixSource* source);

  // Voices playing now (for tests and diagnostics).
  int ActiveVoices();

 private:
  friend class SoundBuffer;
  static constexpr int kBlock = 1024;

  void MixVoice(SoundBuffer& b, float* acc, int frames);

  std::mutex lock_;
  SoundBuffer* voices_[kMixVoices] = {};
  MixSource* sources_[kMixSources] = {};
  float acc_[kBlock * 2] = {};
  std::atomic<double> master_{1.0};
};

}  // namespace Platform

/*
 * Sums voices and sources into a float buffer block by block, then applies the master volume and
 * writes clipped 16-bit stereo. Voices are mixed under the mixer lock; sources are only picked and
 * locked there, and mix after it is released. The buffer acc_ belongs to the mixer, so two calls
 * of Mix must not overlap.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/SoundBuffer.h"

namespace Platform {

float AttenuationGain(int hundredthsDb) {
  if (hundredthsDb <= kSilence) return 0.0f;
  if (hundredthsDb >= 0) return 1.0f;
  // Turns hundredths of a decibel into an amplitude factor: -2000 is -20 dB, and 10 to the power
  // -1 gives 0.1.
  return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

AudioMixer& AudioMixer::Shared() {
  static AudioMixer mixer;
  return mixer;
}

void AudioMixer::SetMasterVolume(double v) { master_.store(std::clamp(v, 0.0, 1.0)); }

bool AudioMixer::AddSource(MixSource* source) {
  std::lock_guard<std::mutex> guard(lock_);
  for (MixSource*& s : sources_) {
    if (!s) {
      s = source;
      return true;
    }
  }
  return false;
}

void AudioMixer::RemoveSource(MixSource* source) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (MixSource*& s : sources_)
      if (s == source) s = nullptr;
  }
  // The audio thread takes a source's lock only while it holds the mixer
  // lock, so once this lock is ours it has finished with the source.
  std::lock_guard<std::mutex> wait(source->SourceLock());
}

int AudioMixer::ActiveVoices() {
  std::lock_guard<std::mutex> guard(lock_);
  int n = 0;
  for (SoundBuffer* v : voices_) n += v != nullptr;
  return n;
}

namespace {

inline float SampleAt(const uint8_t* data, const PcmFormat& f, uint32_t frame, int channel) {
  if (f.bits == 16) {
    const uint8_t* p = data + (static_cast<size_t>(frame) * f.channels + channel) * 2;
    return static_cast<float>(static_cast<int16_t>(p[0] | (p[1] << 8)));
  }
  // Unsigned 8-bit samples centre on 128. Scaled to the 16-bit range, 0 becomes -32768 and 255
  // becomes 32512.
  return static_cast<float>((static_cast<int>(data[static_cast<size_t>(frame) * f.channels + channel]) - 128) * 256);
}

}  // namespace

void AudioMixer::MixVoice(SoundBuffer& b, float* acc, int frames) {
  const uint8_t* data = b.data_->data();
  const PcmFormat& f = b.format_;
  uint32_t loopStart = 0, end = b.frames_;
  if (b.loopEnd_ > b.loopStart_ && b.loopEnd_ <= b.frames_) {
    loopStart = b.loopStart_;
    end = b.loopEnd_;
  }
  // A voice that does not loop ignores the loop end and plays the whole buffer.
  if (!b.looping_) end = b.frames_;
  const bool stereo = f.channels == 2;
  for (int n = 0; n < frames; ++n) {
    // position_ is 32.32 fixed point with whole frames in the upper half. At 2.5, idx is 2 and
    // frac 0.5, so the output lies midway between frames 2 and 3.
    uint32_t idx = static_cast<uint32_t>(b.position_ >> 32);
    if (idx >= end) {
      if (b.looping_ && end > loopStart) {
        // A step can be longer than the loop: wrap as often as it takes, or
        // the read lands past the loop, even past the buffer.
        idx = loopStart + (idx - loopStart) % (end - loopStart);
        // Only the whole part wraps: in a loop from 100 to 110, index 125 becomes 105. The
        // fraction is kept so the phase does not jump.
        b.position_ = (static_cast<uint64_t>(idx) << 32) | (b.position_ & 0xFFFFFFFFu);
      } else {
        // Played out: the voice is free again and the buffer rewinds.
        voices_[b.voice_] = nullptr;
        b.voice_ = -1;
        b.position_ = 0;
        return;
      }
    }
    const float frac = static_cast<float>(b.position_ & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    uint32_t next = idx + 1;
    // The last frame blends into the loop's first one for a smooth join, or into itself, so
    // nothing past the end is read.
    if (next >= end) next = b.looping_ ? loopStart : idx;
    float l0 = SampleAt(data, f, idx, 0), l1 = SampleAt(data, f, next, 0);
    float l = l0 + (l1 - l0) * frac;
    float r = l;
    if (stereo) {
      float r0 = SampleAt(data, f, idx, 1), r1 = SampleAt(data, f, next, 1);
      r = r0 + (r1 - r0) * frac;
    }
    acc[2 * n] += l * b.gainL_;
    acc[2 * n + 1] += r * b.gainR_;
    b.position_ += b.step_;
  }
}

void AudioMixer::Mix(int16_t* out, int frames) {
  while (frames > 0) {
    const int n = std::min(frames, kBlock);
    std::memset(acc_, 0, sizeof(float) * 2 * n);
    MixSource* active[kMixSources];
    int activeCount = 0;
    {
      std::lock_guard<std::mutex> guard(lock_);
      for (SoundBuffer* v : voices_)
        if (v) MixVoice(*v, acc_, n);
      for (MixSource* s : sources_) {
        if (s) {
          // Taken before the mixer lock is released, so RemoveSource waits until MixInto has
          // finished with this source.
          s->SourceLock().lock();
          active[activeCount++] = s;
        }
      }
    }
    for (int i = 0; i < activeCount; ++i) {
      active[i]->MixInto(acc_, n);
      active[i]->SourceLock().unlock();
    }
    const float master = static_cast<float>(master_.load());
    for (int i = 0; i < 2 * n; ++i) {
      const float v = std::round(acc_[i] * master);
      // Sums can exceed 16 bits: 60000 becomes 32767 instead of wrapping to a negative sample.
      out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
    out += 2 * n;
    frames -= n;
  }
}

}  // namespace Platform

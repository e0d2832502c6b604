/*
 * Holds PCM bytes and the playback state that the mixer reads for one voice. Playing a buffer puts
 * its raw pointer into a free slot of the mixer's voice table, and stopping or destroying it takes
 * the pointer out again, so the mixer must outlive its buffers. The playback methods take the
 * mixer's lock, because the voice table and the voice fields change together. Volume, pan and
 * frequency are kept as set, and the gains and step are recomputed from them on each change.
 */
#include "platform/audio/SoundBuffer.h"

#include <new>

#include "platform/audio/AudioDevice.h"

namespace Platform {

SoundBuffer::SoundBuffer(AudioMixer& mixer, const PcmFormat& format, std::shared_ptr<std::vector<uint8_t>> data)
    : mixer_(mixer), format_(format), data_(std::move(data)) {
  // Bytes beyond the last whole frame are not counted.
  frames_ = static_cast<uint32_t>(data_->size() / format_.BlockAlign());
  frequency_ = static_cast<uint32_t>(format_.rate);
  UpdateStep();
  UpdateGains();
}

std::unique_ptr<SoundBuffer> SoundBuffer::Create(AudioMixer& mixer, const PcmFormat& format, uint32_t bytes) {
  if (!format.Valid() || format.rate < 100 || format.rate > 100000) return nullptr;
  if (AudioFaultInjected(AudioFault::CreateBuffer)) return nullptr;
  std::shared_ptr<std::vector<uint8_t>> data;
  try {
    // 8-bit PCM is unsigned with its midpoint at 0x80, so silence is 0x80 there and 0 for the
    // signed wider samples.
    data = std::make_shared<std::vector<uint8_t>>(bytes, format.bits == 8 ? 0x80 : 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return std::unique_ptr<SoundBuffer>(new SoundBuffer(mixer, format, std::move(data)));
}

std::unique_ptr<SoundBuffer> SoundBuffer::CreateShared(AudioMixer& mixer, const PcmFormat& format,
                                                       std::shared_ptr<std::vector<uint8_t>> bytes) {
  if (!bytes || !format.Valid() || format.rate < 100 || format.rate > 100000) return nullptr;
  if (AudioFaultInjected(AudioFault::CreateBuffer)) return nullptr;
  return std::unique_ptr<SoundBuffer>(new SoundBuffer(mixer, format, std::move(bytes)));
}

// Without this the voice table would keep a pointer to a destroyed buffer.
SoundBuffer::~SoundBuffer() { Stop(); }

uint8_t* SoundBuffer::Lock() { return data_->data(); }

bool SoundBuffer::Unlock() { return true; }

std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() {
  if (AudioFaultInjected(AudioFault::DuplicateBuffer)) return nullptr;
  // The copy starts at position 0, stopped and not looping; only the settings below are carried
  // over. The lock is taken after construction and covers reading them.
  auto copy = std::unique_ptr<SoundBuffer>(new SoundBuffer(mixer_, format_, data_));
  std::lock_guard<std::mutex> guard(mixer_.lock_);
  copy->frequency_ = frequency_;
  copy->volume_ = volume_;
  copy->pan_ = pan_;
  copy->loopStart_ = loopStart_;
  copy->loopEnd_ = loopEnd_;
  copy->UpdateStep();
  copy->UpdateGains();
  return copy;
}

bool SoundBuffer::Play(bool looping) {
  std::lock_guard<std::mutex> guard(mixer_.lock_);
  looping_ = looping;
  // A buffer holds at most one voice, so playing it again only updates the looping flag and does
  // not restart it.
  if (voice_ >= 0) return true;
  if (frames_ == 0) return false;
  for (int i = 0; i < kMixVoices; ++i) {
    if (!mixer_.voices_[i]) {
      mixer_.voices_[i] = this;
      voice_ = i;
      return true;
    }
  }
  return false;
}

void SoundBuffer::Stop() {
  std::lock_guard<std::mutex> guard(mixer_.lock_);
  if (voice_ >= 0) {
    mixer_.voices_[voice_] = nullptr;
    voice_ = -1;
  }
}

void SoundBuffer::SetPosition(uint32_t byteOffset) {
  std::lock_guard<std::mutex> guard(mixer_.lock_);
  // Rounds down to a whole frame: with 4-byte frames, offset 10 gives frame 2, which Position
  // reports as 8. The whole frame number sits in the upper 32 bits, and the fraction is cleared.
  uint32_t frame = byteOffset / format_.BlockAlign();
  if (frame > frames_) frame = frames_;
  position_ = static_cast<uint64_t>(frame) << 32;
}

uint32_t SoundBuffer::Position() {
  std::lock_guard<std::mutex> guard(mixer_.lock_);
  return static_cast<uint32_t>(position_ >> 32) * format_.BlockAlign();
}

bool SoundBuffer::IsPlaying() {
  std::lock_guard<std::mutex> guard(mixer_.lock_);
  return voice_ >= 0;
}

void SoundBuffer::SetLooping(bool looping) {
  std::lock_guard<std::mutex> guard(mixer_.lock_);
  looping_ = looping;
}

void SoundBuffer::SetLoopPoints(uint32_t startFrame, uint32_t endFrame) {
  std::lock_guard<std::mutex> guard(mixer_.lock_);
  loopStart_ = startFrame;
  loopEnd_ = endFrame;
}

bool SoundBuffer::SetVolume(int hundredthsDb) {
  if (hundredthsDb > 0 || hundredthsDb < kSilence) return false;
  std::lock_guard<std::mutex> guard(mixer_.lock_);
  volume_ = hundredthsDb;
  UpdateGains();
  return true;
}

bool SoundBuffer::SetPan(int pan) {
  if (pan < kSilence || pan > -kSilence) return false;
  std::lock_guard<std::mutex> guard(mixer_.lock_);
  pan_ = pan;
  UpdateGains();
  return true;
}

bool SoundBuffer::SetFrequency(uint32_t hz) {
  if (hz < 100 || hz > 100000) return false;
  std::lock_guard<std::mutex> guard(mixer_.lock_);
  frequency_ = hz;
  UpdateStep();
  return true;
}

void SoundBuffer::UpdateGains() {
  // Pan only attenuates: a pan of 600 with volume -1000 gives -1600 on the left and leaves the
  // right at -1000.
  gainL_ = AttenuationGain(volume_ + (pan_ > 0 ? -pan_ : 0));
  gainR_ = AttenuationGain(volume_ + (pan_ < 0 ? pan_ : 0));
}

// The shift comes before the division to keep the fraction: a frequency of half kMixRate gives
// 0x80000000, or half a source frame per output frame. The 64-bit cast keeps the shift from
// overflowing.
void SoundBuffer::UpdateStep() { step_ = (static_cast<uint64_t>(frequency_) << 32) / kMixRate; }

}  // namespace Platform

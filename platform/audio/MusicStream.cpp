/*
 * Decodes an Ogg Vorbis song chunk by chunk and resamples it to the mixer's rate. Register adds
 * the stream to the mixer, whose calls to MixInto pull frames through NextFrame and blend
 * neighbouring ones. Play, Stop and SetPosition take the source lock; MixInto and its helpers need
 * it already held.
 */
#include "platform/audio/MusicStream.h"

namespace Platform {

MusicStream::MusicStream(AudioMixer& mixer, std::unique_ptr<OggReader> reader)
    : mixer_(mixer), reader_(std::move(reader)) {
  // Source frames per output frame in 32.32 fixed point: 22050 Hz gives 0.5, stored as 2^31.
  step_ = (static_cast<uint64_t>(reader_->Rate()) << 32) / kMixRate;
}

std::unique_ptr<MusicStream> MusicStream::Register(AudioMixer& mixer, std::unique_ptr<OggReader> reader) {
  if (!reader) return nullptr;
  std::unique_ptr<MusicStream> stream(new MusicStream(mixer, std::move(reader)));
  // On failure registered_ is still false, so the destructor does not call RemoveSource.
  if (!mixer.AddSource(stream.get())) return nullptr;
  stream->registered_ = true;
  return stream;
}

std::unique_ptr<MusicStream> MusicStream::OpenFile(AudioMixer& mixer, const std::string& path) {
  return Register(mixer, OggReader::OpenFile(path));
}

std::unique_ptr<MusicStream> MusicStream::OpenMemory(AudioMixer& mixer, const void* data, size_t size) {
  return Register(mixer, OggReader::OpenMemory(data, size));
}

MusicStream::~MusicStream() {
  if (registered_) mixer_.RemoveSource(this);
}

void MusicStream::RewindLocked() {
  reader_->SeekSample(0);
  chunkFrames_ = chunkPos_ = 0;
  phase_ = 0;
  primed_ = atEnd_ = false;
}

void MusicStream::Play(bool looping, bool restart) {
  std::lock_guard<std::mutex> guard(SourceLock());
  looping_.store(looping);
  if (restart) RewindLocked();
  state_.store(Playing);
}

void MusicStream::Stop() {
  std::lock_guard<std::mutex> guard(SourceLock());
  state_.store(Stopped);
}

void MusicStream::Pause() {
  if (state_.load() == Playing) state_.store(Paused);
}

void MusicStream::Resume() {
  if (state_.load() == Paused) state_.store(Playing);
}

bool MusicStream::SetPosition(uint64_t byteOffset) {
  std::lock_guard<std::mutex> guard(SourceLock());
  RewindLocked();
  // Samples are 2 bytes, so byte 4000 of a stereo song is frame 1000.
  return reader_->SeekSample(static_cast<int64_t>(byteOffset / (2 * reader_->Channels())));
}

bool MusicStream::NextFrame(float& l, float& r) {
  if (chunkPos_ >= chunkFrames_) {
    long got = reader_->Read(chunk_, kChunk);
    // Rewinds and tries only once more, so a song without frames ends instead of looping forever.
    if (got <= 0 && looping_.load()) {
      reader_->SeekSample(0);
      got = reader_->Read(chunk_, kChunk);
    }
    if (got <= 0) return false;
    chunkFrames_ = static_cast<int>(got / (2 * reader_->Channels()));
    chunkPos_ = 0;
    if (chunkFrames_ == 0) return false;
  }
  const int16_t* f = chunk_ + chunkPos_ * reader_->Channels();
  l = f[0];
  r = reader_->Channels() == 2 ? f[1] : f[0];
  ++chunkPos_;
  return true;
}

void MusicStream::MixInto(float* acc, int frames) {
  if (state_.load() != Playing) return;
  const float gain = volume_.load();
  for (int n = 0; n < frames; ++n) {
    if (!primed_) {
      if (!NextFrame(prevL_, prevR_)) return EndLocked();
      // A song of a single frame repeats it as the current one.
      if (!NextFrame(curL_, curR_)) {
        curL_ = prevL_;
        curR_ = prevR_;
        atEnd_ = true;
      }
      primed_ = true;
    }
    const float frac = static_cast<float>(phase_ & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    acc[2 * n] += (prevL_ + (curL_ - prevL_) * frac) * gain;
    acc[2 * n + 1] += (prevR_ + (curR_ - prevR_) * frac) * gain;
    phase_ += step_;
    // At 88200 Hz the step is 2, so this runs twice per output frame.
    while (phase_ >= (uint64_t{1} << 32)) {
      phase_ -= uint64_t{1} << 32;
      // The last frame has now been played, so nothing is left to blend towards.
      if (atEnd_) return EndLocked();
      prevL_ = curL_;
      prevR_ = curR_;
      if (!NextFrame(curL_, curR_)) {
        curL_ = prevL_;
        curR_ = prevR_;
        atEnd_ = true;
      }
    }
  }
}

void MusicStream::EndLocked() {
  // Played out: the stream stops and starts from the beginning next time.
  state_.store(Stopped);
  RewindLocked();
}

}  // namespace Platform

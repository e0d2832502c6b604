// A music stream: an Ogg Vorbis song decoded in small chunks on the audio
// thread and mixed into the shared mixer, the stand-in for a music library's
// stream channel.  Memory streams read the caller's block, which must stay
// valid while the stream exists.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/OggReader.h"

namespace Platform {

class MusicStream : public MixSource {
 public:
  enum State { Stopped = 0, Playing = 1, Paused = 3 };

  // Null when the song does not open or the mixer has no room for it.
  static std::unique_ptr<MusicStream> OpenFile(AudioMixer& mixer, const std::string& path);
  static std::unique_ptr<MusicStream> OpenMemory(AudioMixer& mixer, const void* data, size_t size);
  ~MusicStream() override;

  // Plays from the current position (from the start when restart is set).
  void Play(bool looping, bool restart);
  void Stop();
  void Pause();
  void Resume();
  State GetState() const { return state_.load(); }
  // Volume 0..1 of this stream; the global factor is shared by all streams.
  void SetVolume(float v) { volume_.store(v); }
  float Volume() const { return volume_.load(); }
  // Moves to a byte offset of the decoded 16-bit PCM.
  bool SetPosition(uint64_t byteOffset);
  int Channels() const { return reader_->Channels(); }
  int Rate() const { return reader_->Rate(); }

  void MixInto(float* acc, int frames) override;

 private:
  MusicStream(AudioMixer& mixer, std::unique_ptr<OggReader> reader);
  static std::unique_ptr<MusicStream> Register(AudioMixer& mixer, std::unique_ptr<OggReader> reader);
  bool NextFrame(float& l, float& r);
  void RewindLocked();
  void EndLocked();

  AudioMixer& mixer_;
  std::unique_ptr<OggReader> reader_;
  std::atomic<State> state_{Stopped};
  std::atomic<bool> looping_{false};
  std::atomic<float> volume_{1.0f};
  bool registered_ = false;

  // Decoder state, guarded by the source lock.
  static constexpr int kChunk = 4096;  // bytes decoded at a time
  int16_t chunk_[kChunk / 2] = {};
  int chunkFrames_ = 0;
  int chunkPos_ = 0;
  bool primed_ = false;  // prev and cur hold the first two frames
  bool atEnd_ = false;   // cur repeats the last frame: nothing follows
  uint64_t phase_ = 0;   // 32.32 position from prev towards cur
  uint64_t step_ = 0;
  float prevL_ = 0, prevR_ = 0, curL_ = 0, curR_ = 0;
};

}  // namespace Platform

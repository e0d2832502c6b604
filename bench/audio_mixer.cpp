// The mixer's hot path: 32 voices of looping 16-bit mono sound at the
// output rate, each at half volume in the middle, mixed into one block of
// 1024 stereo frames.  Peer: SDL doing the same work with its own parts,
// each voice's block turned to stereo by its converter (SDL_ConvertAudio)
// and added at volume 64 of 128 (SDL_MixAudioFormat), through the same
// sound data.  Pan is left out because SDL's mixing has one volume for both
// channels; it costs ours nothing, whose every voice has a gain a channel.
//
// The first blocks are compared first: ours sums in floating point at a gain
// of 10^(-602/2000) (0.50007) and rounds once, the peer truncates each
// voice's half, so a frame may differ by one a voice and the gains'
// difference: at most 34 of 32768 (-60 dB).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundBuffer.h"

namespace {

constexpr int kFrames = 1024;
constexpr int kVoices = 32;
constexpr int kSoundFrames = 44100;
constexpr int kHalfVolume = -602;  // hundredths of a decibel
constexpr int kTolerance = 34;

int16_t Sample(int voice, int i) { return static_cast<int16_t>((i * (voice + 1)) % 2000 - 1000); }

struct Ours {
  Platform::AudioMixer mixer;
  std::vector<std::unique_ptr<Platform::SoundBuffer>> voices;
  std::vector<int16_t> out = std::vector<int16_t>(kFrames * 2);

  Ours() {
    for (int v = 0; v < kVoices; ++v) {
      auto b = Platform::SoundBuffer::Create(mixer, {1, Platform::kMixRate, 16}, kSoundFrames * 2);
      auto* s = reinterpret_cast<int16_t*>(b->Lock());
      for (int i = 0; i < kSoundFrames; ++i) s[i] = Sample(v, i);
      b->SetVolume(kHalfVolume);
      b->Play(true);
      voices.push_back(std::move(b));
    }
  }
  void Mix() { mixer.Mix(out.data(), kFrames); }
};

struct Peer {
  std::vector<std::vector<int16_t>> sounds = std::vector<std::vector<int16_t>>(kVoices);
  SDL_AudioCVT cvt{};
  std::vector<Uint8> scratch;
  std::vector<int16_t> out = std::vector<int16_t>(kFrames * 2);
  int position = 0;

  Peer() {
    for (int v = 0; v < kVoices; ++v)
      for (int i = 0; i < kSoundFrames; ++i) sounds[v].push_back(Sample(v, i));
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, Platform::kMixRate, AUDIO_S16SYS, 2, Platform::kMixRate) <= 0)
      std::abort();
    scratch.resize(size_t(kFrames) * 2 * cvt.len_mult);
    cvt.buf = scratch.data();
  }
  void Mix() {
    std::fill(out.begin(), out.end(), 0);
    for (int v = 0; v < kVoices; ++v) {
      std::memcpy(scratch.data(), sounds[v].data() + position, kFrames * 2);
      cvt.len = kFrames * 2;
      if (SDL_ConvertAudio(&cvt) != 0) std::abort();
      SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()), scratch.data(), AUDIO_S16SYS, kFrames * 4, 64);
    }
    // On through the sounds, as ours plays them.
    position = position + 2 * kFrames <= kSoundFrames ? position + kFrames : 0;
  }
};

void MixOurs(benchmark::State& state) {
  Ours ours;
  for (auto _ : state) {
    ours.Mix();
    benchmark::DoNotOptimize(ours.out.data());
  }
}

void MixPeer(benchmark::State& state) {
  Peer peer;
  for (auto _ : state) {
    peer.Mix();
    benchmark::DoNotOptimize(peer.out.data());
  }
}

bool MixCheck(std::string& why) {
  Ours ours;
  Peer peer;
  for (int block = 0; block < 3; ++block) {
    ours.Mix();
    peer.Mix();
    bool sound = false;
    for (size_t i = 0; i < ours.out.size(); ++i) {
      sound = sound || ours.out[i] != 0;
      if (std::abs(ours.out[i] - peer.out[i]) > kTolerance) {
        why = "block " + std::to_string(block) + " sample " + std::to_string(i) + ": " +
              std::to_string(ours.out[i]) + " against " + std::to_string(peer.out[i]);
        return false;
      }
    }
    if (!sound) {
      why = "ours mixed silence";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Bench::RegisterPairs({{"mix_32_voices", MixOurs, MixPeer, MixCheck}});
  return Bench::Main(argc, argv);
}

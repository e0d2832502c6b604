// The mixer's hot path: 32 voices mixed into one block of 1024 stereo
// frames.  Peer: SDL's own mixing of 32 ready 16-bit stereo blocks at a set
// volume (SDL_MixAudioFormat), which does no resampling and no pan; ours
// takes mono sources through the resampler and both channel gains.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundBuffer.h"

namespace {

constexpr int kFrames = 1024;
constexpr int kVoices = 32;

void MixOurs(benchmark::State& state) {
  Platform::AudioMixer mixer;
  std::vector<std::unique_ptr<Platform::SoundBuffer>> voices;
  for (int v = 0; v < kVoices; ++v) {
    auto b = Platform::SoundBuffer::Create(mixer, {1, 44100, 16}, 44100 * 2);
    auto* s = reinterpret_cast<int16_t*>(b->Lock());
    for (int i = 0; i < 44100; ++i) s[i] = static_cast<int16_t>((i * (v + 1)) % 2000 - 1000);
    b->SetVolume(-600);
    b->SetPan(v * 100 - 1600);
    b->Play(true);
    voices.push_back(std::move(b));
  }
  std::vector<int16_t> out(kFrames * 2);
  for (auto _ : state) {
    mixer.Mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
}

void MixPeer(benchmark::State& state) {
  std::vector<std::vector<int16_t>> sources(kVoices, std::vector<int16_t>(kFrames * 2));
  for (int v = 0; v < kVoices; ++v)
    for (int i = 0; i < kFrames * 2; ++i) sources[v][i] = static_cast<int16_t>((i * (v + 1)) % 2000 - 1000);
  std::vector<int16_t> out(kFrames * 2);
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0);
    for (int v = 0; v < kVoices; ++v)
      SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()), reinterpret_cast<const Uint8*>(sources[v].data()),
                         AUDIO_S16SYS, kFrames * 4, 64);
    benchmark::DoNotOptimize(out.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // No output check: the peer does less work (see above); the line is marked
  // unchecked.
  Bench::RegisterPairs({{"mix_32_voices", MixOurs, MixPeer}});
  return Bench::Main(argc, argv);
}

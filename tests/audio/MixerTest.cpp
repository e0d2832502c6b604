// The software mixer: exact output for known volumes and pans, sample
// formats, resampling, looping and the voice limit.
#include <gtest/gtest.h>

#include <vector>

#include "support/AudioTestUtil.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/OggReader.h"
#include "platform/audio/SoundBuffer.h"

using namespace AudioTest;
using Platform::AudioMixer;
using Platform::PcmFormat;
using Platform::SoundBuffer;

namespace {

std::unique_ptr<SoundBuffer> MakeBuffer(AudioMixer& mixer, PcmFormat format, const std::vector<uint8_t>& bytes) {
  auto b = SoundBuffer::Create(mixer, format, static_cast<uint32_t>(bytes.size()));
  EXPECT_TRUE(b);
  if (b) std::copy(bytes.begin(), bytes.end(), b->Lock());
  return b;
}

std::vector<int16_t> Mix(AudioMixer& mixer, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
  mixer.Mix(out.data(), frames);
  return out;
}

}  // namespace

// One mono voice at 44.1 kHz: gain 10^(att/2000) on both sides, the pan
// taking that many hundredths of a decibel more off one side.
TEST(AudioMixer, OneVoiceAtKnownVolumeAndPan) {
  struct Case {
    int volume, pan;
    std::vector<int16_t> left, right;
  } cases[] = {
      {0, 0, {10000, -10000, 20000, 0}, {10000, -10000, 20000, 0}},
      {-600, 0, {5012, -5012, 10024, 0}, {5012, -5012, 10024, 0}},
      {-600, 2000, {501, -501, 1002, 0}, {5012, -5012, 10024, 0}},
      {-600, -2000, {5012, -5012, 10024, 0}, {501, -501, 1002, 0}},
      {0, -10000, {10000, -10000, 20000, 0}, {0, 0, 0, 0}},
      {-10000, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    AudioMixer mixer;
    auto b = MakeBuffer(mixer, {1, 44100, 16}, Samples16({10000, -10000, 20000, 0}));
    ASSERT_TRUE(b->SetVolume(c.volume));
    ASSERT_TRUE(b->SetPan(c.pan));
    ASSERT_TRUE(b->Play(false));
    std::vector<int16_t> out = Mix(mixer, 6);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(out[2 * i], c.left[i]) << "frame " << i;
      EXPECT_EQ(out[2 * i + 1], c.right[i]) << "frame " << i;
    }
    // Played out: silence follows and the voice is free again.
    EXPECT_EQ(out[8], 0);
    EXPECT_EQ(out[11], 0);
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(mixer.ActiveVoices(), 0);
  }
}

TEST(AudioMixer, RejectsOutOfRangeSettings) {
  AudioMixer mixer;
  auto b = MakeBuffer(mixer, {1, 44100, 16}, Samples16({1, 2}));
  EXPECT_FALSE(b->SetVolume(1));
  EXPECT_FALSE(b->SetVolume(-10001));
  EXPECT_FALSE(b->SetPan(10001));
  EXPECT_FALSE(b->SetFrequency(99));
  EXPECT_FALSE(b->SetFrequency(100001));
  EXPECT_TRUE(b->SetFrequency(100000));
  EXPECT_EQ(b->Volume(), 0);
  EXPECT_FALSE(SoundBuffer::Create(mixer, {3, 44100, 16}, 4));
  EXPECT_FALSE(SoundBuffer::Create(mixer, {1, 44100, 12}, 4));
}

TEST(AudioMixer, EightBitStereoAndSumming) {
  AudioMixer mixer;
  // Unsigned 8-bit: 0xC0 is +64 steps of 256, 0x40 is -64; 0xFF plus 1000 clips.
  auto a = MakeBuffer(mixer, {2, 44100, 8}, {0xC0, 0x40, 0x80, 0xFF});
  auto b = MakeBuffer(mixer, {1, 44100, 16}, Samples16({1000, 1000}));
  ASSERT_TRUE(a->Play(false));
  ASSERT_TRUE(b->Play(false));
  std::vector<int16_t> out = Mix(mixer, 2);
  EXPECT_EQ(out, (std::vector<int16_t>{16384 + 1000, -16384 + 1000, 0 + 1000, 32767}));
}

TEST(AudioMixer, ClipsTheSum) {
  AudioMixer mixer;
  auto a = MakeBuffer(mixer, {1, 44100, 16}, Samples16({30000, -30000}));
  auto b = a->Duplicate();
  ASSERT_TRUE(a->Play(false));
  ASSERT_TRUE(b->Play(false));
  EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{32767, 32767, -32768, -32768}));
}

TEST(AudioMixer, FrequencyResamples) {
  AudioMixer mixer;
  auto b = MakeBuffer(mixer, {1, 44100, 16}, Samples16({0, 1000, 2000, 3000, 4000, 5000}));
  // Twice the output rate: every other sample.
  ASSERT_TRUE(b->SetFrequency(88200));
  ASSERT_TRUE(b->Play(false));
  std::vector<int16_t> out = Mix(mixer, 4);
  EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 2000, 2000, 4000, 4000, 0, 0}));

  // Half the output rate: linear steps between the samples.
  auto slow = MakeBuffer(mixer, {1, 22050, 16}, Samples16({0, 1000, 2000}));
  ASSERT_TRUE(slow->Play(false));
  out = Mix(mixer, 7);
  std::vector<int16_t> left;
  for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
  EXPECT_EQ(left, (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2000, 0}));
}

TEST(AudioMixer, LoopsAndDuplicatesShareBytes) {
  AudioMixer mixer;
  auto a = MakeBuffer(mixer, {1, 44100, 16}, Samples16({100, 200}));
  auto dup = a->Duplicate();
  ASSERT_TRUE(dup);
  // The duplicate plays the original's bytes, written after it was made.
  std::vector<uint8_t> later = Samples16({300, 400});
  std::copy(later.begin(), later.end(), a->Lock());
  ASSERT_TRUE(dup->Play(true));
  std::vector<int16_t> out = Mix(mixer, 5);
  EXPECT_EQ(out, (std::vector<int16_t>{300, 300, 400, 400, 300, 300, 400, 400, 300, 300}));
  EXPECT_TRUE(dup->IsPlaying());
  EXPECT_FALSE(a->IsPlaying());
  // A duplicate outlives its original.
  a.reset();
  out = Mix(mixer, 1);
  EXPECT_EQ(out[0], 400);
  dup->Stop();
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

// A step longer than the loop stays inside it: frames behind the loop end
// (or the buffer's end) are never read.
TEST(AudioMixer, StepLongerThanTheLoopStaysInside) {
  AudioMixer mixer;
  auto b = MakeBuffer(mixer, {1, 44100, 16}, Samples16({1000, 9000, 9000, 9000}));
  b->SetLoopPoints(0, 1);
  ASSERT_TRUE(b->SetFrequency(88200));
  ASSERT_TRUE(b->Play(true));
  EXPECT_EQ(Mix(mixer, 4), (std::vector<int16_t>{1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}));

  // A whole one-frame buffer looped at more than twice the output rate.
  auto one = MakeBuffer(mixer, {1, 44100, 16}, Samples16({700}));
  ASSERT_TRUE(one->SetFrequency(100000));
  b->Stop();
  ASSERT_TRUE(one->Play(true));
  EXPECT_EQ(Mix(mixer, 5), (std::vector<int16_t>(10, 700)));
}

TEST(AudioMixer, ThirtyTwoVoicesAtMost) {
  AudioMixer mixer;
  auto first = MakeBuffer(mixer, {1, 44100, 16}, Samples16({1, 1, 1, 1}));
  std::vector<std::unique_ptr<SoundBuffer>> copies;
  for (int i = 0; i < Platform::kMixVoices; ++i) {
    copies.push_back(first->Duplicate());
    ASSERT_TRUE(copies.back()->Play(true)) << i;
  }
  EXPECT_FALSE(first->Play(false));
  EXPECT_EQ(mixer.ActiveVoices(), 32);
  copies[5].reset();  // destroying a playing buffer frees its voice
  EXPECT_TRUE(first->Play(false));
}

TEST(AudioMixer, MasterVolumeScalesTheOutput) {
  AudioMixer mixer;
  auto b = MakeBuffer(mixer, {1, 44100, 16}, Samples16({10000}));
  mixer.SetMasterVolume(0.25);
  ASSERT_TRUE(b->Play(false));
  EXPECT_EQ(Mix(mixer, 1), (std::vector<int16_t>{2500, 2500}));
}

// A 44.1 kHz stereo song streams through the mixer unchanged, across the
// decoder's chunk boundaries, and starts again when it loops.
TEST(MusicStream, StreamsDecodedFramesExactly) {
  const std::vector<uint8_t> song = ReadBytes(DataFile("tone_stereo.ogg"));
  ASSERT_FALSE(song.empty());
  auto reader = Platform::OggReader::OpenMemory(song.data(), song.size());
  ASSERT_TRUE(reader);
  ASSERT_EQ(reader->Rate(), 44100);
  std::vector<int16_t> decoded(static_cast<size_t>(reader->TotalSamples()) * 2);
  size_t filled = 0;
  long got;
  while ((got = reader->Read(reinterpret_cast<uint8_t*>(decoded.data()) + filled, 4096)) > 0) filled += got;
  ASSERT_EQ(filled, decoded.size() * 2);

  AudioMixer mixer;
  auto stream = Platform::MusicStream::OpenMemory(mixer, song.data(), song.size());
  ASSERT_TRUE(stream);
  stream->Play(true, true);
  const int frames = static_cast<int>(decoded.size() / 2);
  std::vector<int16_t> out = Mix(mixer, frames + 3);
  EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), out.begin()));
  EXPECT_EQ(std::vector<int16_t>(out.begin() + 2 * frames, out.end()),
            std::vector<int16_t>(decoded.begin(), decoded.begin() + 6));
  EXPECT_EQ(stream->GetState(), Platform::MusicStream::Playing);

  // Played once, it stops at its end and then is silent.
  stream->Play(false, true);
  out = Mix(mixer, frames + 10);
  EXPECT_EQ(stream->GetState(), Platform::MusicStream::Stopped);
  EXPECT_EQ(std::vector<int16_t>(out.begin() + 2 * frames, out.end()), std::vector<int16_t>(20, 0));
}

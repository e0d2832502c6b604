// The sound manager: the loading chain with its decoded-WAV cache, the
// decoders and their bad input, channels, the volume law and pitch.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml.h>

#include <cstring>
#include <filesystem>

#include "support/AudioTestUtil.h"
#include "framework/audio/DSoundManager.h"
#include "framework/resources/DataPack.h"

using namespace AudioTest;
using Zuvi::DSoundInstance;
using Zuvi::DSoundManager;
using Zuvi::SoundInstance;

namespace {

// Stands for the main window: a manager with a window has a device.
constexpr Platform::WindowHandle gWindow = 1;

// The time never advances, so an interval measured with it never runs out.
uint32_t FrozenClock() { return 0; }

// Sounds are written with an extension and loaded by their bare name, so a test chooses the
// decoder through the extension of the file it writes.
class SoundManagerTest : public AudioFixture {
 protected:
  // A short 16-bit mono sound of the given rate under name + ".wav".
  void WriteWavSound(const std::string& name, int rate, int frames) {
    std::vector<int16_t> s(frames, 1000);
    WriteBytes(name + ".wav", MakeWav(1, rate, 16, Samples16(s)));
  }
  // Mu-law AU bytes 0x80, 0x00, 0xFF, 0xA5 at 8000 Hz.
  std::vector<uint8_t> AuBytes() { return MakeAu(1, 8000, 1, {0x80, 0x00, 0xFF, 0xA5}); }

  // An id of size 0 gives an empty vector, and SoundBytes is then not called at all. The copy goes
  // through memcpy because the sound is held as bytes, which need not be aligned for 16-bit reads.
  std::vector<int16_t> Sound16(DSoundManager& m, unsigned id) {
    std::vector<int16_t> v(m.SoundByteSize(id) / 2);
    if (!v.empty()) std::memcpy(v.data(), m.SoundBytes(id), v.size() * 2);
    return v;
  }
};

}  // namespace

// Attenuation is in hundredths of a decibel. The curve is not the plain 20·log10 law: 0.25 would
// give -1204 there but gives -1138 here. Near the bottom it jumps, with 0.0435 still at -1998
// while 0.04 is already at the silent floor of -10000.
TEST(SoundVolumeLaw, AttenuationTable) {
  struct {
    double x;
    int att;
  } table[] = {{1.0, 0},      {0.75, -258},    {0.5, -605},     {0.25, -1138}, {0.1, -1682},
               {0.05, -1956}, {0.0435, -1998}, {0.04, -10000}, {0.0, -10000}};
  for (const auto& row : table) EXPECT_EQ(DSoundInstance::VolumeToAttenuation(row.x), row.att) << row.x;
}

// Mu-law bytes are stored inverted, with the sign on top, then a 3-bit exponent and a 4-bit
// mantissa. For 0xA5 the inverted byte is 0x5A: exponent 5, mantissa 10, so (10 x 8 + 128) x 32 -
// 128 = 6528. The bias is 128; a decoder with the usual bias of 132 would give 32124 for 0x80
// instead of 31616.
TEST(SoundMuLaw, SpotValues) {
  struct {
    uint8_t in;
    int16_t out;
  } table[] = {{0xFF, 0},     {0x7F, 0},     {0x80, 31616}, {0x00, -31616}, {0xF0, 120},  {0xE0, 368},
               {0xD0, 864},   {0xC0, 1856},  {0xB0, 3840},  {0xA5, 6528},   {0x25, -6528}, {0x90, 15744}};
  for (const auto& row : table) EXPECT_EQ(DSoundManager::MuLawToLinear(row.in), row.out) << int(row.in);
}

// In each check at most one of the global, base and instance volumes differs from 1.0, so the
// expected number is that factor's own row in the attenuation table.
TEST_F(SoundManagerTest, InstanceVolumeCombinesGlobalVolumeAndBaseVolume) {
  WriteWavSound("click", 22050, 64);
  DSoundManager m(gWindow, false);
  ASSERT_TRUE(m.IsReady());
  ASSERT_TRUE(m.LoadSound(3, "click"));
  // Set before the instance exists: the sound's volume becomes the base volume of instances
  // created from it, which SetBaseVolume then replaces for this one.
  ASSERT_TRUE(m.SetSoundVolume(3, 0.5));
  auto* inst = static_cast<DSoundInstance*>(m.CreateInstance(3));
  ASSERT_TRUE(inst);
  EXPECT_EQ(inst->BufferVolume(), -605);
  inst->SetBaseVolume(1.0);
  EXPECT_EQ(inst->BufferVolume(), 0);
  // The global volume re-applies to instances that already exist.
  m.SetGlobalVolume(0.04);
  EXPECT_EQ(inst->BufferVolume(), -10000);
  m.SetGlobalVolume(1.0);
  inst->SetVolume(0.25);
  EXPECT_EQ(inst->BufferVolume(), -1138);
  // The getter answers on the 0 to 1 scale that was set, not in attenuation units.
  EXPECT_DOUBLE_EQ(inst->GetVolume(), 0.25);
}

TEST_F(SoundManagerTest, PanAddsBasePanAndInstancePan) {
  WriteWavSound("click", 22050, 64);
  DSoundManager m(gWindow, false);
  ASSERT_TRUE(m.LoadSound(0, "click"));
  // The sound's pan is handed to the instance at creation. SetPan adds to it and does not replace
  // it: -300 + 1000 = 700.
  ASSERT_TRUE(m.SetSoundPan(0, -300));
  auto* inst = static_cast<DSoundInstance*>(m.CreateInstance(0));
  ASSERT_TRUE(inst);
  EXPECT_EQ(inst->BufferPan(), -300);
  inst->SetPan(1000);
  EXPECT_EQ(inst->BufferPan(), 700);
}

TEST_F(SoundManagerTest, ShiftPitchDoublesAndClamps) {
  WriteWavSound("note", 22050, 64);
  DSoundManager m(gWindow, false);
  ASSERT_TRUE(m.LoadSound(0, "note"));
  auto* inst = static_cast<DSoundInstance*>(m.CreateInstance(0));
  ASSERT_TRUE(inst);
  EXPECT_EQ(inst->Frequency(), 22050u);
  // Truncated: 2^(-12/12) through the semitone constant is just below 0.5.
  struct {
    double semitones;
    uint32_t hz;
  } table[] = {{12, 44100}, {1, 23361}, {0, 22050}, {-12, 11024}, {-120, 100}, {30, 100000}};
  // Each shift starts from the loaded 22050 Hz, not from the previous result: after 12 has given
  // 44100, a shift of 1 gives 22050 x 1.05946 = 23361. The last two rows hit the limits: -120
  // would be about 21 Hz and is held at 100, and 30 would be about 124700 Hz and is held at
  // 100000.
  for (const auto& row : table) {
    inst->ShiftPitch(row.semitones);
    EXPECT_EQ(inst->Frequency(), row.hz) << row.semitones;
  }
}

TEST_F(SoundManagerTest, WavLoadsItsFormatAndSamples) {
  // Two stereo frames of one byte per channel. 8-bit WAV samples are already unsigned, so the
  // bytes come through unchanged.
  WriteBytes("stereo.wav", MakeWav(2, 11025, 8, {0x10, 0x20, 0x30, 0x40}));
  DSoundManager m(gWindow, false);
  ASSERT_TRUE(m.LoadSound(7, "stereo"));
  EXPECT_EQ(m.SoundFormat(7).channels, 2);
  EXPECT_EQ(m.SoundFormat(7).rate, 11025);
  EXPECT_EQ(m.SoundFormat(7).bits, 8);
  ASSERT_EQ(m.SoundByteSize(7), 4u);
  EXPECT_EQ(std::vector<uint8_t>(m.SoundBytes(7), m.SoundBytes(7) + 4), (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x40}));
  // Names are Windows-style: '\' and any letter case find the file.
  std::filesystem::create_directory("Sounds");
  WriteWavSound("Sounds/Bell", 22050, 8);
  EXPECT_TRUE(m.LoadSound(8, "sounds\\BELL"));
}

TEST_F(SoundManagerTest, OggLoadsFromFile) {
  std::filesystem::copy_file(DataFile("tone_stereo.ogg"), "tone.ogg");
  DSoundManager m(gWindow, false);
  ASSERT_TRUE(m.LoadSound(0, "tone"));
  EXPECT_EQ(m.SoundFormat(0).channels, 2);
  EXPECT_EQ(m.SoundFormat(0).rate, 44100);
  EXPECT_EQ(m.SoundFormat(0).bits, 16);
  // 11025 frames, each of two channels with two bytes.
  EXPECT_EQ(m.SoundByteSize(0), 11025u * 4);  // a quarter of a second
  // Ogg sounds are not cached.
  EXPECT_FALSE(std::filesystem::exists("cached"));
}

// Three loads into the same id follow one cache file: written, trusted while the recorded source
// time matches, then replaced. Each load also replaces the sound the id held before.
TEST_F(SoundManagerTest, AuCacheIsWrittenReadAndRewrittenWhenTheSourceChanges) {
  WriteBytes("snd.au", AuBytes());
  DSoundManager m(gWindow, false);

  // First load decodes the AU and writes the cache with its "dep " chunk.
  ASSERT_TRUE(m.LoadSound(0, "snd"));
  const std::vector<int16_t> decoded = {31616, -31616, 0, 6528};
  EXPECT_EQ(Sound16(m, 0), decoded);
  std::vector<uint8_t> cache = ReadBytes("cached/snd.wav");
  const std::string source = "snd.au";
  const size_t L = source.size();
  // The file is 36 bytes of RIFF header and format chunk, 18 + L bytes of "dep " chunk, an 8-byte
  // data header and the samples. With L = 6 that is 62 + 6 + 8 = 76 bytes, and the offsets below
  // follow from the same sum.
  ASSERT_EQ(cache.size(), 62 + L + 8);
  EXPECT_EQ(std::string(cache.begin(), cache.begin() + 4), "RIFF");
  EXPECT_EQ(cache[4] | (cache[5] << 8), 8 + 36);
  EXPECT_EQ(std::string(cache.begin() + 36, cache.begin() + 40), "dep ");
  // The chunk body is a 2-byte name length, the L bytes of the name and the 8-byte write time of
  // the source. A name this short fits the low byte, so one byte is enough to compare.
  EXPECT_EQ(cache[40], L + 10);
  EXPECT_EQ(cache[44], L);
  EXPECT_EQ(std::string(cache.begin() + 46, cache.begin() + 46 + L), source);
  uint64_t recorded = 0;
  // The time starts at 46 + L = 52, which is not a multiple of 8, so it is copied out and not read
  // through a cast pointer.
  std::memcpy(&recorded, &cache[46 + L], 8);
  EXPECT_EQ(recorded, Zuvi::FileWriteTime("snd.au"));
  // Without this, a write time that could not be read, giving 0 on both sides, would pass the
  // comparison above.
  EXPECT_NE(recorded, 0u);
  EXPECT_EQ(std::string(cache.begin() + 54 + L, cache.begin() + 58 + L), "data");
  EXPECT_EQ(std::vector<uint8_t>(cache.begin() + 62 + L, cache.end()), Samples16(decoded));

  // Second load reads the cache: a sample changed in it shows.
  cache[62 + L] = 0x34;
  cache[63 + L] = 0x12;
  WriteBytes("cached/snd.wav", cache);
  ASSERT_TRUE(m.LoadSound(0, "snd"));
  EXPECT_EQ(Sound16(m, 0)[0], 0x1234);

  // A touched source makes the cache stale: decoded again, cache rewritten.
  struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, "snd.au", times, 0), 0);
  ASSERT_TRUE(m.LoadSound(0, "snd"));
  EXPECT_EQ(Sound16(m, 0), decoded);
  cache = ReadBytes("cached/snd.wav");
  ASSERT_EQ(cache.size(), 62 + L + 8);
  std::memcpy(&recorded, &cache[46 + L], 8);
  // Write times count 100-nanosecond steps from 1601, as Windows file times do. 11644473600 is the
  // number of seconds from there to the Unix epoch of 1970.
  EXPECT_EQ(recorded, (1000000000ull + 11644473600ull) * 10000000ull);
  // The patched 0x1234 is gone from the file as well, not just from the loaded sound.
  EXPECT_EQ(cache[62 + L] | (cache[63 + L] << 8), 31616 & 0xFFFF);
}

TEST_F(SoundManagerTest, AbsoluteNamesNeverUseTheCache) {
  WriteBytes("snd.au", AuBytes());
  DSoundManager m(gWindow, false);
  // The same AU as in the cache test, reached through a full path: it is decoded, but no cache
  // directory appears.
  ASSERT_TRUE(m.LoadSound(0, dir_ + "/snd"));
  EXPECT_FALSE(std::filesystem::exists("cached"));
}

TEST_F(SoundManagerTest, EightBitLinearAuBecomesUnsignedSamples) {
  // AU stores 8-bit linear samples signed and WAV stores them unsigned, so each byte moves by
  // 0x80: silence 0x00 becomes 0x80, and the lowest value 0x80 becomes 0x00.
  WriteBytes("lin.au", MakeAu(2, 8000, 2, {0x00, 0x7F, 0x80, 0xFF}));
  DSoundManager m(gWindow, false);
  ASSERT_TRUE(m.LoadSound(0, "lin"));
  EXPECT_EQ(m.SoundFormat(0).bits, 8);
  EXPECT_EQ(m.SoundFormat(0).channels, 2);
  EXPECT_EQ(std::vector<uint8_t>(m.SoundBytes(0), m.SoundBytes(0) + 4), (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x7F}));
}

// Each bad file fails its load with false and leaves the id free and no cache.
TEST_F(SoundManagerTest, BadInputFailsTheLoad) {
  // The header still promises 8 bytes of samples while only 5 remain.
  std::vector<uint8_t> truncated = MakeWav(1, 22050, 16, Samples16({1, 2, 3, 4}));
  truncated.resize(truncated.size() - 3);
  std::vector<uint8_t> badHeaderAu = AuBytes();
  badHeaderAu[0] = 'X';
  std::vector<uint8_t> badEncodingAu = MakeAu(27, 8000, 1, {1, 2});
  std::vector<uint8_t> shortAu = AuBytes();
  shortAu.resize(shortAu.size() - 2);
  std::vector<uint8_t> floatWav = MakeWav(1, 22050, 16, Samples16({1}));
  // Byte 20 holds the format tag, where 1 is PCM and 3 is floating point. Everything else stays
  // valid, so the tag alone must fail the load.
  floatWav[20] = 3;
  std::vector<uint8_t> noData = MakeWav(1, 22050, 16, {});
  // 36 is where the format chunk ends, so even the header of the data chunk is cut off.
  noData.resize(36);
  const std::vector<uint8_t> notOgg(300, 'x');
  std::vector<uint8_t> brokenOgg = ReadBytes(DataFile("tone_mono.ogg"));
  brokenOgg.resize(brokenOgg.size() / 3);  // headers intact, audio cut short

  struct {
    const char* what;
    const char* file;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"truncated WAV", "bad.wav", truncated},        {"WAV not PCM", "bad.wav", floatWav},
      {"WAV without data", "bad.wav", noData},        {"not an Ogg stream", "bad.ogg", notOgg},
      {"Ogg cut short", "bad.ogg", brokenOgg},        {"AU with wrong magic", "bad.au", badHeaderAu},
      {"AU encoding unknown", "bad.au", badEncodingAu}, {"AU data cut short", "bad.au", shortAu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The loader goes on to the next extension when one fails, so a leftover file from an earlier
    // case could decide the result of this one.
    for (const char* old : {"bad.wav", "bad.ogg", "bad.au", "cached"}) std::filesystem::remove_all(old);
    WriteBytes(c.file, c.bytes);
    DSoundManager m(gWindow, false);
    EXPECT_FALSE(m.LoadSound(5, "bad"));
    EXPECT_FALSE(m.HasSound(5));
    EXPECT_EQ(m.SoundByteSize(5), 0u);
    EXPECT_FALSE(std::filesystem::exists("cached"));
    EXPECT_EQ(m.LoadIntoFreeId("bad"), -1);
  }
}

TEST_F(SoundManagerTest, ChainFallsThroughToTheNextFile) {
  // A broken WAV beside a good AU: the AU is loaded.
  WriteBytes("mix.wav", std::vector<uint8_t>(20, 0));
  // The rate checked below tells which file was used, as this AU runs at 8000 Hz.
  WriteBytes("mix.au", AuBytes());
  DSoundManager m(gWindow, false);
  ASSERT_TRUE(m.LoadSound(0, "mix"));
  EXPECT_EQ(m.SoundFormat(0).rate, 8000);
  EXPECT_FALSE(m.LoadSound(1, "missing"));
}

TEST_F(SoundManagerTest, PackLoadWithoutContainerOrEntryFailsWithoutTryingAu) {
  WriteBytes("snd.au", AuBytes());
  DSoundManager m(gWindow, false);
  // The plain LoadSound would take this AU. The pack variant ends at the container step when there
  // is no container.
  EXPECT_FALSE(m.LoadSoundFromPack(0, "snd", nullptr));
  EXPECT_FALSE(m.HasSound(0));
  // A WAV beside it is still found before the container is asked.
  WriteWavSound("snd", 22050, 4);
  EXPECT_TRUE(m.LoadSoundFromPack(0, "snd", nullptr));
}

// Valid ids are 0 to 255, and each call checks the range itself. The search for a free id runs
// from the top down: with 255 taken it gives 254, and once 255 is released it gives 255 again.
TEST_F(SoundManagerTest, IdsAbove255AreRejected) {
  WriteWavSound("s", 22050, 4);
  DSoundManager m(gWindow, false);
  EXPECT_FALSE(m.LoadSound(256, "s"));
  EXPECT_FALSE(m.SetSoundVolume(256, 0.5));
  EXPECT_FALSE(m.SetSoundPan(256, 10));
  EXPECT_EQ(m.CreateInstance(256), nullptr);
  EXPECT_TRUE(m.LoadSound(255, "s"));
  EXPECT_EQ(m.LoadIntoFreeId("s"), 254);
  m.ReleaseSound(255);
  EXPECT_EQ(m.LoadIntoFreeId("s"), 255);
}

// Without a device a load reports success even for a file that does not exist, and instances are
// still handed out. Game code can then run the same path, and only Play tells that nothing sounds.
TEST_F(SoundManagerTest, WithoutWindowLoadsSucceedSilently) {
  DSoundManager m(0, false);
  EXPECT_FALSE(m.IsReady());
  EXPECT_TRUE(m.LoadSound(0, "nothing-here"));
  SoundInstance* inst = m.CreateInstance(0);
  ASSERT_TRUE(inst);
  EXPECT_FALSE(inst->Play(false, true));
  EXPECT_FALSE(inst->IsPlaying());
}

TEST_F(SoundManagerTest, AnInstanceOfAnEmptyIdIsNone) {
  DSoundManager m(gWindow, false);
  // With a device an id without a sound gives null, unlike the manager without a window in the
  // test above.
  EXPECT_EQ(m.CreateInstance(9), nullptr);
}

TEST_F(SoundManagerTest, ThirtyThirdInstanceIsRefusedAndFinishedChannelsAreReused) {
  WriteWavSound("beep", 44100, 100);
  DSoundManager m(gWindow, false);
  m.SetTickSource(&FrozenClock);  // no periodic reclaim: only the on-demand one
  ASSERT_TRUE(m.LoadSound(0, "beep"));
  std::vector<SoundInstance*> playing;
  for (int i = 0; i < 32; ++i) {
    SoundInstance* inst = m.CreateInstance(0);
    ASSERT_TRUE(inst) << i;
    // All loop but the last, which plays once and releases itself.
    ASSERT_TRUE(inst->Play(i < 31, true));
    playing.push_back(inst);
  }
  // All 32 channels are busy and none has finished, so there is nothing to take over.
  EXPECT_EQ(m.CreateInstance(0), nullptr);

  // 200 frames are twice the length of the sound: the one-shot runs out, while the loops wrap
  // round and go on.
  MixShared(200);  // the one-shot finishes
  EXPECT_FALSE(playing[31]->IsPlaying());
  EXPECT_TRUE(playing[0]->IsPlaying());
  // The only free place is the one of playing[31], so that pointer must not be used from here on.
  SoundInstance* next = m.CreateInstance(0);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->Play(false, true));
  EXPECT_EQ(m.CreateInstance(0), nullptr);
  m.DeleteAllInstances();
}

// The test moves this by hand, so a second passes without waiting.
uint32_t gNow = 0;
uint32_t TestClock() { return gNow; }

TEST_F(SoundManagerTest, ReclaimDeletesEveryFinishedInstanceAtMostOnceASecond) {
  WriteWavSound("beep", 44100, 10);
  DSoundManager m(gWindow, false);
  gNow = 5000;
  m.SetTickSource(&TestClock);
  ASSERT_TRUE(m.LoadSound(0, "beep"));
  ASSERT_TRUE(m.CreateInstance(0)->Play(true, true));  // channel 0 keeps playing
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(m.CreateInstance(0)->Play(false, true));
  // Longer than the 10-frame sound, so the three one-shots end. They still hold their channels
  // afterwards, as ending alone frees nothing.
  MixShared(20);
  EXPECT_EQ(m.UsedChannels(), 4);
  // Within the second: only the first finished channel is taken over.
  gNow += 500;
  ASSERT_TRUE(m.CreateInstance(0));
  EXPECT_EQ(m.UsedChannels(), 4);
  // Past it: every finished instance goes before the new one is placed.
  gNow += 501;
  ASSERT_TRUE(m.CreateInstance(0));
  // Before this call the four channels hold the loop, two finished one-shots and the instance
  // created at 5500, which was never played and so does not count as finished. The two one-shots
  // go and the new instance comes: 4 - 2 + 1 = 3.
  EXPECT_EQ(m.UsedChannels(), 3);
}

TEST_F(SoundManagerTest, StopAllInstancesKeepsAutoRelease) {
  WriteWavSound("loop", 44100, 10);
  DSoundManager m(gWindow, false);
  ASSERT_TRUE(m.LoadSound(0, "loop"));
  SoundInstance* keep = m.CreateInstance(0);
  SoundInstance* once = m.CreateInstance(0);
  ASSERT_TRUE(keep->Play(true, false));
  ASSERT_TRUE(once->Play(true, true));
  // An instance counts as released once it is silent and was played with auto-release. This call
  // silences both but leaves that mark alone, so only the second one becomes reclaimable.
  m.StopAllInstances();
  EXPECT_FALSE(keep->IsPlaying());
  EXPECT_FALSE(keep->IsReleased());
  EXPECT_TRUE(once->IsReleased());
  // A plain Stop clears it.
  ASSERT_TRUE(keep->Play(true, true));
  keep->Stop();
  EXPECT_FALSE(keep->IsReleased());
}

TEST_F(SoundManagerTest, FailedDuplicateDropsTheEffectAndGoesOn) {
  WriteWavSound("pop", 44100, 10);
  DSoundManager m(gWindow, false);
  ASSERT_TRUE(m.LoadSound(0, "pop"));
  // Set after the load, so only the copy of the buffer made for an instance fails. The loaded
  // sound stays usable, as the next CreateInstance shows once the hook is removed.
  Platform::SetAudioFaultHook([](Platform::AudioFault f) { return f == Platform::AudioFault::DuplicateBuffer; });
  EXPECT_EQ(m.CreateInstance(0), nullptr);
  Platform::SetAudioFaultHook(nullptr);
  SoundInstance* inst = m.CreateInstance(0);
  ASSERT_TRUE(inst);
  EXPECT_TRUE(inst->Play(false, true));
}

TEST_F(SoundManagerTest, PlayedEffectReachesTheOutput) {
  WriteBytes("hit.wav", MakeWav(1, 44100, 16, Samples16({8000, 8000, 8000})));
  DSoundManager m(gWindow, false);
  ASSERT_TRUE(m.LoadSound(0, "hit"));
  SoundInstance* inst = m.CreateInstance(0);
  inst->SetVolume(0.5);  // -605: gain 10^(-605/2000)
  inst->SetPan(10000);   // left silent
  ASSERT_TRUE(inst->Play(false, true));
  // Four frames of left and right samples, one more than the sound has, so out[7] is the right
  // channel after its end.
  std::vector<int16_t> out = MixShared(4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 3986);  // 8000 x 10^(-0.3025) = 3986.4
  EXPECT_EQ(out[7], 0);
  EXPECT_TRUE(inst->IsReleased());
}

TEST_F(SoundManagerTest, SystemVolumeIsTheProgramsOwnMaster) {
  DSoundManager m(gWindow, false);
  m.SetSystemVolume(0.3);
  EXPECT_DOUBLE_EQ(m.GetSystemVolume(), 0.3);
  EXPECT_DOUBLE_EQ(Platform::AudioMixer::Shared().MasterVolume(), 0.3);
  // The volume sits in the shared mixer, which outlives this manager, so it is put back to full.
  m.SetSystemVolume(1.0);
}

namespace {

// A container holding the given files (name with '/' folders, content).
void WritePack(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files) {
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
  auto* root = new TiXmlElement("root");
  doc.LinkEndChild(root);
  // Each entry starts where the packed bytes of the ones before it end, so contents must be filled
  // in the same order as the index.
  uint32_t position = 0;
  std::vector<std::string> contents;
  for (const auto& [name, content] : files) {
    // "sounds/click.ogg" splits into the path "sounds/", slash included, and the name "click.ogg".
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, leaving the whole name and an
    // empty path.
    const size_t slash = name.rfind('/');
    auto* file = new TiXmlElement("file");
    file->SetAttribute("name", name.substr(slash + 1));
    file->SetAttribute("real_size", std::to_string(content.size()));
    file->SetAttribute("size", std::to_string(Zuvi::PackedSize(content)));
    file->SetAttribute("position", std::to_string(position));
    file->SetAttribute("path", name.substr(0, slash + 1));
    // The parent node takes ownership of the child, so nothing here is deleted by hand.
    root->LinkEndChild(file);
    position += Zuvi::PackedSize(content);
    contents.push_back(content);
  }
  Zuvi::DataPack writer;
  // A failed ASSERT leaves only this helper, not the test that called it; the caller notices when
  // it opens the pack.
  ASSERT_TRUE(writer.Write(Zuvi::XmlDocumentToText(doc), contents, path)) << writer.GetLastError();
}

}  // namespace

TEST_F(SoundManagerTest, OggSoundsLoadFromTheImageContainer) {
  std::vector<uint8_t> ogg = ReadBytes(DataFile("tone_mono.ogg"));
  // No Ogg file lies loose in the folder, so a sound that loads as Ogg must have come from the
  // container.
  WritePack("images.dat", {{"sounds/click.ogg", std::string(ogg.begin(), ogg.end())},
                           {"sounds/junk.ogg", std::string(400, 'j')}});
  std::filesystem::create_directory("sounds");
  WriteBytes("sounds/missing.au", AuBytes());
  WriteBytes("sounds/junk.au", AuBytes());
  Zuvi::DataPack pack;
  ASSERT_TRUE(pack.Open("images.dat"));
  DSoundManager m(gWindow, false);

  ASSERT_TRUE(m.LoadSoundFromPack(0, "sounds\\click", &pack));
  EXPECT_EQ(m.SoundFormat(0).channels, 1);
  EXPECT_EQ(m.SoundFormat(0).rate, 22050);
  // A quarter of a second in mono, 22050 / 4 rounded down to 5512 frames of two bytes.
  EXPECT_EQ(m.SoundByteSize(0), 5512u * 2);
  // Not in the container: false at once, the AU beside it is not tried.
  EXPECT_FALSE(m.LoadSoundFromPack(1, "sounds\\missing", &pack));
  EXPECT_FALSE(m.HasSound(1));
  // In the container but not decodable: the AU step follows.
  ASSERT_TRUE(m.LoadSoundFromPack(2, "sounds\\junk", &pack));
  EXPECT_EQ(m.SoundFormat(2).rate, 8000);
}

// The music back-ends: fades, caps, stop-when-silent, songs from memory and
// files, and the sample songs of the FMOD-shaped back-end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/AudioTestUtil.h"
#include "framework/audio/BassInstance.h"
#include "framework/audio/BassMusicInterface.h"
#include "framework/audio/DSoundManager.h"
#include "framework/audio/FModMusicInterface.h"

using namespace AudioTest;
using Zuvi::BassMusicInterface;
using Zuvi::FModMusicInterface;

namespace {

constexpr Platform::WindowHandle gWindow = 1;

// One non-zero sample on either side is enough, and an empty mix counts as silent.
bool AnySound(const std::vector<int16_t>& out) {
  for (int16_t s : out)
    if (s != 0) return true;
  return false;
}

class BassMusicTest : public AudioFixture {
 protected:
  // A fatal assertion here makes googletest skip the test body, so the tests may rely on having
  // song bytes.
  void SetUp() override {
    AudioFixture::SetUp();
    song_ = ReadBytes(DataFile("tone_mono.ogg"));  // 0.25 s at 22050 Hz
    ASSERT_FALSE(song_.empty());
  }
  // The fixture owns these bytes and the back-ends are locals of the test bodies, so the pointers
  // handed to LoadMusicFromMemory stay valid for as long as a song can play.
  std::vector<uint8_t> song_;
};

}  // namespace

TEST_F(BassMusicTest, SongFromMemoryPlaysThenStops) {
  BassMusicInterface music(gWindow);
  ASSERT_TRUE(music.LoadMusicFromMemory(1, song_.data(), static_cast<int>(song_.size())));
  EXPECT_FALSE(music.IsPlaying(1));
  music.PlayMusic(1, 0, true);
  EXPECT_TRUE(music.IsPlaying(1));
  EXPECT_TRUE(AnySound(MixShared(4410)));
  EXPECT_TRUE(music.IsPlaying(1));
  // At 44100 frames per second the song lasts about 11025 output frames. The 4410 already mixed
  // plus these 10000 make 14410, which is past its end.
  MixShared(10000);  // past the quarter second
  EXPECT_FALSE(music.IsPlaying(1));
  EXPECT_FALSE(AnySound(MixShared(1000)));
}

TEST_F(BassMusicTest, LoopingSongKeepsPlayingAndStopsOnRequest) {
  BassMusicInterface music(gWindow);
  ASSERT_TRUE(music.LoadMusicFromMemory(1, song_.data(), static_cast<int>(song_.size())));
  music.PlayMusic(1, 0, false);
  // One second of output is four times the song's length, so only a looping song is still playing
  // afterwards.
  MixShared(44100);
  EXPECT_TRUE(music.IsPlaying(1));
  music.PauseMusic(1);
  // A paused song counts as not playing in this back-end. The FMOD-shaped one still reports a
  // paused sample song as playing.
  EXPECT_FALSE(music.IsPlaying(1));
  EXPECT_FALSE(AnySound(MixShared(100)));
  music.ResumeMusic(1);
  EXPECT_TRUE(music.IsPlaying(1));
  music.StopMusic(1);
  EXPECT_FALSE(music.IsPlaying(1));
  EXPECT_EQ(music.Song(1)->volume, 0.0);
  music.UnloadMusic(1);
  EXPECT_EQ(music.Song(1), nullptr);
}

TEST_F(BassMusicTest, SongVolumeAndGlobalVolumeScaleTheOutput) {
  BassMusicInterface music(gWindow);
  ASSERT_TRUE(music.LoadMusicFromMemory(1, song_.data(), static_cast<int>(song_.size())));
  music.PlayMusic(1, 0, false);
  // Samples are widened to int before the sign is dropped, because 32768 does not fit in 16 bits.
  auto peak = [](const std::vector<int16_t>& v) {
    int p = 0;
    for (int16_t s : v) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
  };
  const int full = peak(MixShared(2000));
  music.SetSongVolume(1, 0.5);
  music.PlayMusic(1, 0, false);
  // PlayMusic puts the volume back to the song's cap, so the 0.5 set before it is lost and has to
  // be set again for the second measurement.
  music.SetSongVolume(1, 0.5);
  const int half = peak(MixShared(2000));
  // The tolerance is a twentieth of the full peak: for a peak of 10000, anything from 4500 to 5500
  // passes.
  EXPECT_NEAR(half, full / 2, full / 20);
  music.SetVolume(0.0);
  EXPECT_FALSE(AnySound(MixShared(500)));
}

TEST_F(BassMusicTest, FadeInReachesTheCapOnThe143rdUpdate) {
  BassMusicInterface music(gWindow);
  ASSERT_TRUE(music.LoadMusicFromMemory(1, song_.data(), static_cast<int>(song_.size())));
  music.FadeIn(1, 0, 0.007, false);
  EXPECT_TRUE(music.IsPlaying(1));
  for (int i = 0; i < 142; ++i) music.Update();
  // 142 steps of 0.007 add up to 0.994. The comparison is approximate because rounding errors
  // gather in the sum. The next step would give 1.001, so the volume is held at the cap of 1.0 and
  // the fade step is cleared.
  EXPECT_NEAR(music.Song(1)->volume, 0.994, 1e-9);
  EXPECT_NE(music.Song(1)->fadeStep, 0.0);
  music.Update();
  EXPECT_EQ(music.Song(1)->volume, 1.0);
  EXPECT_EQ(music.Song(1)->fadeStep, 0.0);
}

TEST_F(BassMusicTest, FadeOutStopsWhenItGoesBelowZero) {
  BassMusicInterface music(gWindow);
  ASSERT_TRUE(music.LoadMusicFromMemory(1, song_.data(), static_cast<int>(song_.size())));
  music.PlayMusic(1, 0, false);
  music.FadeOut(1, true, 0.02);
  // 49 steps of 0.02 leave about 0.02. The fiftieth would reach 0 in exact arithmetic, but 0.02
  // has no exact binary form and the running value ends just under 0, which is what stops the
  // song.
  for (int i = 0; i < 49; ++i) music.Update();
  EXPECT_TRUE(music.IsPlaying(1));
  music.Update();
  EXPECT_FALSE(music.IsPlaying(1));
  EXPECT_EQ(music.Song(1)->volume, 0.0);

  // Landing exactly on 0 keeps it playing until the next step.
  music.PlayMusic(1, 0, false);
  // 0.5 and 0.25 are exact in binary, so two updates land on 0 with no rounding. This must follow
  // PlayMusic, which raises the volume to the cap.
  music.SetSongVolume(1, 0.5);
  music.FadeOut(1, true, 0.25);
  music.Update();
  music.Update();
  EXPECT_EQ(music.Song(1)->volume, 0.0);
  EXPECT_TRUE(music.IsPlaying(1));
  music.Update();
  EXPECT_FALSE(music.IsPlaying(1));
}

TEST_F(BassMusicTest, FadeOutWithoutStopLeavesTheSongPlaying) {
  BassMusicInterface music(gWindow);
  ASSERT_TRUE(music.LoadMusicFromMemory(1, song_.data(), static_cast<int>(song_.size())));
  music.PlayMusic(1, 0, false);
  music.FadeOutAll(false, 0.5);
  // The volume goes 1.0, 0.5, 0.0, and the third update would take it below zero. The extra
  // updates show that it is held at 0 and that the song still isn't stopped.
  for (int i = 0; i < 5; ++i) music.Update();
  EXPECT_TRUE(music.IsPlaying(1));
  EXPECT_EQ(music.Song(1)->volume, 0.0);
}

TEST_F(BassMusicTest, FadeOutAtVolumeZeroStartsNoFade) {
  BassMusicInterface music(gWindow);
  ASSERT_TRUE(music.LoadMusicFromMemory(1, song_.data(), static_cast<int>(song_.size())));
  // The song was loaded but never played, so its volume is still 0 and there is nothing to fade.
  // The stop request is recorded all the same.
  music.FadeOut(1, true, 0.02);
  EXPECT_EQ(music.Song(1)->fadeStep, 0.0);
  EXPECT_TRUE(music.Song(1)->stopWhenSilent);
}

TEST_F(BassMusicTest, CapBelowTheVolumeLowersItAtOnce) {
  BassMusicInterface music(gWindow);
  ASSERT_TRUE(music.LoadMusicFromMemory(1, song_.data(), static_cast<int>(song_.size())));
  music.PlayMusic(1, 0, false);
  EXPECT_EQ(music.Song(1)->volume, 1.0);
  music.SetSongVolumeCap(1, 0.6);
  EXPECT_EQ(music.Song(1)->volume, 0.6);
  // Playing again starts at the cap of 0.6, not at full volume.
  music.PlayMusic(1, 0, false);
  EXPECT_EQ(music.Song(1)->volume, 0.6);
}

TEST_F(BassMusicTest, ExtensionChoosesStreamOrModule) {
  // All three files hold the same valid Ogg data, so only the name can make a load fail. The
  // capital letters check that the case of the extension is ignored.
  for (const char* name : {"song.OGG", "song.xm", "songfile"}) WriteBytes(name, song_);
  BassMusicInterface music(gWindow);
  EXPECT_TRUE(music.LoadMusic(1, "song.OGG"));
  EXPECT_NE(music.Song(1)->secondHandle, 0u);
  // Any other extension is a tracker module, which this player cannot load.
  EXPECT_FALSE(music.LoadMusic(2, "song.xm"));
  EXPECT_FALSE(music.LoadMusic(3, "songfile"));
  // The extension is accepted here, so it is the absent file that fails the load.
  EXPECT_FALSE(music.LoadMusic(4, "missing.ogg"));
  EXPECT_EQ(music.Song(2), nullptr);
  // A second load under a loaded id keeps the first song.
  const uintptr_t handle = music.Song(1)->secondHandle;
  EXPECT_TRUE(music.LoadMusic(1, "song.OGG"));
  EXPECT_EQ(music.Song(1)->secondHandle, handle);
}

TEST_F(BassMusicTest, BadSongDataFailsTheLoad) {
  BassMusicInterface music(gWindow);
  std::vector<uint8_t> junk(500, 7);
  EXPECT_FALSE(music.LoadMusicFromMemory(1, junk.data(), static_cast<int>(junk.size())));
  // The pointer is good and only the length is zero, which must also fail without leaving a song
  // under the id.
  EXPECT_FALSE(music.LoadMusicFromMemory(1, song_.data(), 0));
  EXPECT_EQ(music.Song(1), nullptr);
}

TEST_F(BassMusicTest, StreamOffsetPositionsTheSong) {
  BassMusicInterface music(gWindow);
  ASSERT_TRUE(music.LoadMusicFromMemory(1, song_.data(), static_cast<int>(song_.size())));
  // 0.2 s into the 0.25 s song (bytes of 16-bit mono at 22050 Hz).
  music.PlayMusic(1, 4410 * 2, true);
  // Only 0.05 s of the song is left, about 2205 output frames, so this runs past its end. Had the
  // offset been ignored, 0.15 s would remain and the song would still be playing.
  MixShared(4410);  // 0.1 s of output
  EXPECT_FALSE(music.IsPlaying(1));
}

TEST_F(BassMusicTest, StreamOffsetWithoutPositionEntryStartsAtTheBeginning) {
  // Has to be set before the back-end is created, as that is when the entries are looked up. This
  // entry is optional: when missing, its pointer is left null and the program goes on.
  Platform::SetAudioLibraryMissing("bass.dll", "BASS_ChannelSetPosition", true);
  BassMusicInterface music(gWindow);
  ASSERT_EQ(Zuvi::gBassInstance->BASS_ChannelSetPosition, nullptr);
  ASSERT_TRUE(music.LoadMusicFromMemory(1, song_.data(), static_cast<int>(song_.size())));
  music.PlayMusic(1, 4410 * 2, true);
  // FadeIn takes an offset too, so it also has to avoid calling through the null pointer. Starting
  // at 0.2 s would end the song within the 0.1 s mixed below. Still playing shows that it began at
  // the start.
  music.FadeIn(1, 4410 * 2, 0.1, true);
  MixShared(4410);
  EXPECT_TRUE(music.IsPlaying(1));
}

TEST_F(BassMusicTest, VersionOneLibraryUsesTheFirstForms) {
  // The absence of this one entry is what marks the library as version one. The pointers of the
  // second forms then stay null, so callers must choose by version before calling.
  Platform::SetAudioLibraryMissing("bass.dll", "BASS_SetConfig", true);
  BassMusicInterface music(gWindow);
  Zuvi::BASS_INSTANCE* bass = Zuvi::gBassInstance;
  EXPECT_FALSE(bass->mVersion2);
  EXPECT_NE(bass->BASS_Init, nullptr);
  EXPECT_EQ(bass->BASS_Init2, nullptr);
  EXPECT_NE(bass->BASS_MusicLoad, nullptr);
  EXPECT_EQ(bass->BASS_MusicLoad2, nullptr);
  ASSERT_TRUE(music.LoadMusicFromMemory(1, song_.data(), static_cast<int>(song_.size())));
  music.PlayMusic(1, 0, false);
  EXPECT_TRUE(AnySound(MixShared(1000)));
  // Global volumes 40 x v on a scale of 100.
  music.SetVolume(0.0);
  EXPECT_FALSE(AnySound(MixShared(500)));
}

TEST_F(BassMusicTest, VersionOneLibraryWithOnlyTheOutputVolume) {
  // With the global volumes entry hidden as well, SetVolume has to work through BASS_SetVolume, in
  // both directions: down to silence and back up.
  Platform::SetAudioLibraryMissing("bass.dll", "BASS_SetConfig", true);
  Platform::SetAudioLibraryMissing("bass.dll", "BASS_SetGlobalVolumes", true);
  BassMusicInterface music(gWindow);
  ASSERT_TRUE(music.LoadMusicFromMemory(1, song_.data(), static_cast<int>(song_.size())));
  music.PlayMusic(1, 0, false);
  music.SetVolume(0.0);
  EXPECT_FALSE(AnySound(MixShared(500)));
  music.SetVolume(1.0);
  EXPECT_TRUE(AnySound(MixShared(500)));
}

// The two ids hold separate songs even though they were loaded from the same bytes. Unloading is
// done while both play, so it must also silence them.
TEST_F(BassMusicTest, UnloadAllForgetsEverySong) {
  BassMusicInterface music(gWindow);
  ASSERT_TRUE(music.LoadMusicFromMemory(1, song_.data(), static_cast<int>(song_.size())));
  ASSERT_TRUE(music.LoadMusicFromMemory(2, song_.data(), static_cast<int>(song_.size())));
  music.PlayMusic(1, 0, false);
  music.PlayMusic(2, 0, false);
  music.PauseAllMusic();
  EXPECT_FALSE(music.IsPlaying(1));
  music.ResumeAllMusic();
  EXPECT_TRUE(music.IsPlaying(2));
  music.UnloadAllMusic();
  EXPECT_EQ(music.Song(1), nullptr);
  EXPECT_EQ(music.Song(2), nullptr);
  EXPECT_FALSE(AnySound(MixShared(500)));
}

// The real output device on SDL's dummy driver, which runs the mixer on its
// own thread: a song played once ends by itself.
TEST_F(BassMusicTest, PlaysThroughTheOutputDevice) {
  // Selected before the back-end is created. The other tests pull frames themselves with
  // MixShared, while here the driver's thread asks for them in real time.
  Platform::SetAudioOutput(Platform::AudioOutput::System);
  BassMusicInterface music(gWindow);
  ASSERT_TRUE(music.LoadMusicFromMemory(1, song_.data(), static_cast<int>(song_.size())));
  music.PlayMusic(1, 0, true);
  EXPECT_TRUE(music.IsPlaying(1));
  // Waits up to about 3 s for a quarter-second song and leaves as soon as it ends, so a slow
  // machine doesn't fail the test and a stuck song doesn't hang it.
  for (int i = 0; i < 300 && music.IsPlaying(1); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(music.IsPlaying(1));
}

namespace {

class FmodMusicTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    std::filesystem::create_directory("music");
    std::filesystem::copy_file(DataFile("tone_mono.ogg"), "music/intro.ogg");
    std::filesystem::copy_file(DataFile("tone_mono.ogg"), "music/loop.ogg");
    // Stereo, unlike the other two files, which gives the joined song test a pair of formats that
    // don't match.
    std::filesystem::copy_file(DataFile("tone_stereo.ogg"), "music/other.ogg");
    // FMOD output is started by the sound manager.
    sounds_ = std::make_unique<Zuvi::DSoundManager>(gWindow, true);
  }
  void TearDown() override {
    // Released before the base class tears down, the reverse of the order in SetUp.
    sounds_.reset();
    AudioFixture::TearDown();
  }
  std::unique_ptr<Zuvi::DSoundManager> sounds_;
};

}  // namespace

TEST_F(FmodMusicTest, SampleSongKeepsADecodedCopyAndReadsItNextTime) {
  FModMusicInterface music;
  // The name has no extension and uses a backslash, yet it must find music/intro.ogg. The copy
  // goes in the same folder, with "cached_" put before the file name.
  ASSERT_TRUE(music.LoadSampleSong(1, "music\\intro", false));
  ASSERT_TRUE(std::filesystem::exists("music/cached_intro.wav"));
  std::vector<uint8_t> copy = ReadBytes("music/cached_intro.wav");
  // 44 bytes is the size of the plain WAV header. Checking it first keeps the byte reads below
  // inside the vector.
  ASSERT_GE(copy.size(), 44u);
  EXPECT_EQ(std::string(copy.begin(), copy.begin() + 4), "RIFF");
  EXPECT_EQ(copy[22], 1);                  // mono
  // The rate is stored low byte first: 0x22 and 0x56 give 34 + 86 * 256 = 22050.
  EXPECT_EQ(copy[24] | (copy[25] << 8), 22050);
  // A quarter of 22050 is 5512.5, rounded down to 5512 samples of two bytes, so the file has 44 +
  // 11024 = 11068 bytes.
  EXPECT_EQ(copy.size(), 44u + 5512 * 2);  // a quarter second of 16-bit samples

  // The copy is read without looking at the source again.
  std::filesystem::remove("music/intro.ogg");
  EXPECT_TRUE(music.LoadSampleSong(2, "music\\intro", false));
  EXPECT_FALSE(music.LoadSampleSong(3, "music\\nothing", false));

  // A name without a folder keeps its copy in the current folder.
  std::filesystem::copy_file(DataFile("tone_mono.ogg"), "plain.ogg");
  EXPECT_TRUE(music.LoadSampleSong(4, "plain", false));
  EXPECT_TRUE(std::filesystem::exists("cached_plain.wav"));
}

TEST_F(FmodMusicTest, SampleSongPlaysOnItsChannelAndEnds) {
  FModMusicInterface music;
  ASSERT_TRUE(music.LoadSampleSong(5, "music/intro", false));
  // The false that makes a song loop in the other back-end doesn't do so here. Whether a sample
  // song repeats is decided by the last argument of LoadSampleSong.
  music.PlayMusic(5, 0, false);
  EXPECT_TRUE(music.IsPlaying(5));
  EXPECT_TRUE(AnySound(MixShared(2000)));
  music.PauseMusic(5);
  EXPECT_FALSE(AnySound(MixShared(100)));
  EXPECT_TRUE(music.IsPlaying(5));
  music.ResumeMusic(5);
  // Together with the 2000 frames mixed before the pause, this passes the song's roughly 11025
  // frames.
  MixShared(20000);
  EXPECT_FALSE(music.IsPlaying(5));
}

TEST_F(FmodMusicTest, RepeatingSampleSongLoops) {
  FModMusicInterface music;
  ASSERT_TRUE(music.LoadSampleSong(1, "music/intro", true));
  music.PlayMusic(1, 0, false);
  MixShared(44100);
  EXPECT_TRUE(music.IsPlaying(1));
  music.SetVolume(0.0);
  EXPECT_FALSE(AnySound(MixShared(100)));
  music.StopAllMusic();
  EXPECT_FALSE(music.IsPlaying(1));
}

TEST_F(FmodMusicTest, FadesStepAsTheBassBackEndDoes) {
  FModMusicInterface music;
  ASSERT_TRUE(music.LoadSampleSong(1, "music/intro", true));
  music.FadeIn(1, 0, 0.007, false);
  EXPECT_TRUE(music.IsPlaying(1));
  for (int i = 0; i < 142; ++i) music.Update();
  EXPECT_LT(music.Song(1)->volume, 1.0);
  music.Update();
  EXPECT_EQ(music.Song(1)->volume, 1.0);
  music.FadeOut(1, true, 0.02);
  for (int i = 0; i < 49; ++i) music.Update();
  EXPECT_TRUE(music.IsPlaying(1));
  music.Update();
  EXPECT_FALSE(music.IsPlaying(1));
}

TEST_F(FmodMusicTest, FadeOutAllFadesOnlyTheLowestId) {
  FModMusicInterface music;
  // Loaded out of order so that the lowest id is neither the first nor the last one loaded. A
  // fade-out is stored as a negative step.
  for (int id : {7, 3, 5}) ASSERT_TRUE(music.LoadSampleSong(id, "music/intro", true));
  music.FadeOutAll(true, 0.1);
  EXPECT_EQ(music.Song(3)->fadeStep, -0.1);
  EXPECT_EQ(music.Song(5)->fadeStep, 0.0);
  EXPECT_EQ(music.Song(7)->fadeStep, 0.0);
}

TEST_F(FmodMusicTest, JoinedSampleSongNeedsMatchingFormats) {
  FModMusicInterface music;
  // One part is mono and the other stereo, so they can't be joined. The next call fails because
  // its second part doesn't exist. Neither failure may leave a song under the id.
  EXPECT_FALSE(music.LoadJoinedSampleSong(1, "music/intro", "music/other", true));
  EXPECT_FALSE(music.LoadJoinedSampleSong(1, "music/intro", "music/none", true));
  EXPECT_EQ(music.Song(1), nullptr);
  ASSERT_TRUE(music.LoadJoinedSampleSong(2, "music/intro", "music/loop", true));
  music.PlayMusic(2, 0, false);
  // Two quarter-second parts last half a second in all, so a song still playing after one second
  // must be repeating.
  MixShared(44100);  // longer than both parts: the second part repeats
  EXPECT_TRUE(music.IsPlaying(2));
}

TEST_F(FmodMusicTest, ModulesDoNotLoad) {
  FModMusicInterface music;
  // The file exists and can be read, so the load fails because of what it is, not because it is
  // missing.
  WriteBytes("tune.mod", std::vector<uint8_t>(1084, 0));
  EXPECT_FALSE(music.LoadMusic(1, "tune.mod"));
  EXPECT_FALSE(music.LoadMusicFromMemory(1, "x", 1));
  // Asking about an id that has no song is allowed and answers false.
  EXPECT_FALSE(music.IsPlaying(1));
}

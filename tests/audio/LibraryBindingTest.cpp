// The shared entry tables of the music libraries: what a missing library or
// entry point does, and the sharing between owners.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/AudioTestUtil.h"
#include "framework/audio/BassInstance.h"
#include "framework/audio/BassMusicInterface.h"
#include "framework/audio/DSoundManager.h"
#include "framework/audio/FModMusicInterface.h"
#include "framework/audio/FmodInstance.h"

using namespace AudioTest;

namespace {

// Any non-zero value does. The sound manager test below uses 0 to stand for having no window, and
// no library is bound then.
constexpr Platform::WindowHandle gWindow = 1;

class LibraryBindingTest : public AudioFixture {};

// Reports each box on standard error, where the death test can see it.
void ReportBoxes() {
  // The box text goes to standard error because a death test matches its pattern against what the
  // child process writes there. Returning the default answer lets the program carry on to its exit
  // without waiting for a user.
  Platform::SetMessageBoxHook([](const Platform::MessageBoxRequest& r) {
    std::fprintf(stderr, "[box '%s' %s] %s\n", r.title.c_str(),
                 r.icon == Platform::MessageBoxIcon::Error ? "error-icon" : "other-icon", r.text.c_str());
    return Platform::DefaultAnswer(r);
  });
}
using LibraryBindingDeathTest = LibraryBindingTest;

}  // namespace

TEST_F(LibraryBindingDeathTest, MissingLibraryEndsTheProgramWithAnErrorBox) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in a child process, so the missing library and the exit do not reach this
  // process or the next check.
  EXPECT_EXIT(
      {
        ReportBoxes();
        Platform::SetAudioLibraryMissing("bass.dll", "", true);
        Zuvi::BassMusicInterface music(gWindow);
      },
      testing::ExitedWithCode(1), "\\[box 'Error' error-icon\\] Can't find bass\\.dll\\.");
  // No hook is installed in this child, so the pattern expects the plain "Error: " text instead of
  // the box format.
  EXPECT_EXIT(
      {
        Platform::SetAudioLibraryMissing("fmod.dll", "", true);
        Zuvi::FModMusicInterface music;
      },
      testing::ExitedWithCode(1), "Error: Can't find fmod.dll\\.");
}

TEST_F(LibraryBindingDeathTest, MissingEntryPointNamesIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Platform::SetAudioLibraryMissing("bass.dll", "BASS_ChannelStop", true);
        Zuvi::AcquireBassInstance();
      },
      testing::ExitedWithCode(1), "BASS_ChannelStop function not found in bass.dll");
  // Both entries have to be hidden here, since either one alone is enough to bind the library.
  EXPECT_EXIT(
      {
        Platform::SetAudioLibraryMissing("bass.dll", "BASS_SetVolume", true);
        Platform::SetAudioLibraryMissing("bass.dll", "BASS_SetGlobalVolumes", true);
        Zuvi::AcquireBassInstance();
      },
      testing::ExitedWithCode(1), "Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll");
  EXPECT_EXIT(
      {
        Platform::SetAudioLibraryMissing("fmod.dll", "_FSOUND_Init@12", true);
        Zuvi::DSoundManager sounds(gWindow, true);
      },
      testing::ExitedWithCode(1), "\"_FSOUND_Init@12\" function not found in fmod\\.dll");
}

TEST_F(LibraryBindingTest, EitherVolumeEntryIsEnough) {
  for (const char* missing : {"BASS_SetVolume", "BASS_SetGlobalVolumes"}) {
    SCOPED_TRACE(missing);
    // Drops the entry hidden by the previous pass. Without this the second pass would have both
    // volume entries missing, and acquiring would end the program.
    Platform::ClearAudioLibraryHooks();
    Platform::SetAudioLibraryMissing("bass.dll", missing, true);
    Zuvi::AcquireBassInstance();
    ASSERT_NE(Zuvi::gBassInstance, nullptr);
    EXPECT_NE(Zuvi::gBassInstance->mModule, nullptr);
    // This is the only share, so releasing it clears the global table and the next pass binds
    // afresh.
    Zuvi::ReleaseBassInstance();
    EXPECT_EQ(Zuvi::gBassInstance, nullptr);
  }
}

TEST_F(LibraryBindingTest, OwnersShareOneFmodLibrary) {
  auto sounds = std::make_unique<Zuvi::DSoundManager>(gWindow, true);
  Zuvi::FMOD_INSTANCE* table = Zuvi::gFmodInstance;
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(Platform::AudioLibraryLoadCount("fmod.dll"), 1);
  auto music = std::make_unique<Zuvi::FModMusicInterface>();
  EXPECT_EQ(Zuvi::gFmodInstance, table);
  EXPECT_EQ(Platform::AudioLibraryLoadCount("fmod.dll"), 1);
  // The first owner goes first on purpose: the table must stay at the same address, with one load,
  // as long as the music back-end holds its share.
  sounds.reset();
  EXPECT_EQ(Zuvi::gFmodInstance, table);
  EXPECT_EQ(Platform::AudioLibraryLoadCount("fmod.dll"), 1);
  music.reset();
  EXPECT_EQ(Zuvi::gFmodInstance, nullptr);
  EXPECT_EQ(Platform::AudioLibraryLoadCount("fmod.dll"), 0);
}

TEST_F(LibraryBindingTest, SoundManagerWithoutDeviceTakesNoShare) {
  Zuvi::DSoundManager sounds(0, true);
  EXPECT_EQ(Zuvi::gFmodInstance, nullptr);
  // Only opening the device fails. The window handle below is valid, so this reaches a later
  // failure than the zero handle above.
  Platform::SetAudioFaultHook([](Platform::AudioFault f) { return f == Platform::AudioFault::OpenDevice; });
  Zuvi::DSoundManager noDevice(gWindow, true);
  EXPECT_FALSE(noDevice.IsReady());
  EXPECT_EQ(Zuvi::gFmodInstance, nullptr);
}

// The base class serves as a silent back-end: loading reports failure, and the other calls are
// accepted for an id that was never loaded.
TEST_F(LibraryBindingTest, NullBackEndDoesNothing) {
  Zuvi::MusicInterface none;
  EXPECT_FALSE(none.LoadMusic(1, "x.ogg"));
  none.PlayMusic(1, 0, false);
  none.Update();
  EXPECT_FALSE(none.IsPlaying(1));
}

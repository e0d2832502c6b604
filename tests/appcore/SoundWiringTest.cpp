// The application's sound manager and music back-end: what start-up makes,
// volumes and mutes reaching what is heard, and the release at the end.  The
// mixer runs on the null output, so each test mixes the samples itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/TestApp.h"
#include "support/AudioTestUtil.h"
#include "framework/audio/BassMusicInterface.h"
#include "framework/audio/DSoundInstance.h"
#include "framework/audio/DSoundManager.h"
#include "framework/audio/FModMusicInterface.h"
#include "framework/graphics/DDInterface.h"
#include "platform/FramePresenter.h"

namespace Zuvi::Test {
namespace {

using namespace AudioTest;
using Platform::AudioLibraryLoadCount;
using Platform::AudioMixer;

const std::string kSong = std::string(PROJECT_SOURCE_DIR) + "/tests/audio/data/tone_stereo.ogg";

int Peak(const std::vector<int16_t>& samples, int channel) {
  int peak = 0;
  for (size_t i = static_cast<size_t>(channel); i < samples.size(); i += 2)
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return peak;
}

int PeakBoth(const std::vector<int16_t>& samples) { return std::max(Peak(samples, 0), Peak(samples, 1)); }

class SoundWiringTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    Platform::TestDisplayConditions() = Platform::DisplayConditions();
    // A second of constant 16-bit mono at the mixer's own rate: every mixed
    // frame of a playing copy is 10000 times its gain.
    WriteBytes("hum.wav", MakeWav(1, 44100, 16, Samples16(std::vector<int16_t>(44100, 10000))));
  }
  void TearDown() override {
    Platform::TestDisplayConditions() = Platform::DisplayConditions();
    AudioFixture::TearDown();
  }

  // The one frame value a copy of "hum" plays at under the volume and pan.
  static int Expected(double volume, int pan = 0) {
    const int att = DSoundInstance::VolumeToAttenuation(volume);
    return static_cast<int>(10000 * Platform::AttenuationGain(att - std::max(pan, 0)) + 0.5f);
  }

  void PushWindowEvent(TestApp& app, SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(Platform::GetNativeWindow(app.mainWindow)));
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
    Platform::PumpMessages();
    while (app.ProcessQueuedMessages(false)) {
    }
  }
};

TEST_F(SoundWiringTest, StartUpMakesTheSoundManagerAndTheChosenMusicBackEnd) {
  struct Case {
    bool noSound, useFmod;
    bool ready, bass, fmod;
  } cases[] = {
      {false, false, true, true, false},
      {false, true, true, false, true},
      // No sound: a silent manager and the null back-end, and neither music
      // library is loaded.
      {true, false, false, false, false},
      {true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "noSound " << c.noSound << " useFmod " << c.useFmod);
    {
      TestApp app;
      app.noSound = c.noSound;
      app.useFmodMusic = c.useFmod;
      app.Init();
      ASSERT_TRUE(app.initialized);
      EXPECT_TRUE(app.exitCodes.empty());
      ASSERT_NE(app.soundManager, nullptr);
      ASSERT_NE(app.musicInterface, nullptr);
      EXPECT_EQ(app.soundManager->IsReady(), c.ready);
      EXPECT_EQ(dynamic_cast<BassMusicInterface*>(app.musicInterface) != nullptr, c.bass);
      EXPECT_EQ(dynamic_cast<FModMusicInterface*>(app.musicInterface) != nullptr, c.fmod);
      EXPECT_EQ(AudioLibraryLoadCount("bass.dll") > 0, c.bass);
      EXPECT_EQ(AudioLibraryLoadCount("fmod.dll") > 0, c.fmod);
      // The stored effects volume is in force from the start.
      EXPECT_DOUBLE_EQ(app.soundManager->GlobalVolume(), 0.85);

      // Without sound every service still answers and nothing plays.
      EXPECT_TRUE(app.soundManager->LoadSound(0, "hum"));
      app.PlayEffect(0);
      app.SetMusicVolume(0.5);
      app.Mute(false);
      app.Unmute(false);
      if (c.noSound) {
        EXPECT_EQ(AudioMixer::Shared().ActiveVoices(), 0);
        EXPECT_EQ(PeakBoth(MixShared(64)), 0);
      }
    }
    // The destructor releases both and, with them, the libraries.
    EXPECT_EQ(AudioLibraryLoadCount("bass.dll"), 0);
    EXPECT_EQ(AudioLibraryLoadCount("fmod.dll"), 0);
    EXPECT_EQ(AudioMixer::Shared().ActiveVoices(), 0);
  }
}

TEST_F(SoundWiringTest, EffectsPlayAtTheApplicationsVolumeAndPan) {
  TestApp app;
  app.Init();
  ASSERT_TRUE(app.soundManager->LoadSound(4, "hum"));

  app.SetSfxVolume(0.5);
  app.PlayEffect(4);
  std::vector<int16_t> out = MixShared(16);
  EXPECT_EQ(Peak(out, 0), Expected(0.5));
  EXPECT_EQ(Peak(out, 1), Expected(0.5));
  EXPECT_LT(Expected(0.5), 5000);  // really attenuated
  app.soundManager->StopAllInstances();

  // A pan to the right takes its hundredths of a decibel off the left side.
  app.SetSfxVolume(1.0);
  app.PlayEffectPanned(4, 2000);
  out = MixShared(16);
  EXPECT_EQ(Peak(out, 0), Expected(1.0, 2000));
  EXPECT_EQ(Peak(out, 1), 10000);
  app.soundManager->StopAllInstances();

  // While muted a new volume is stored but effects stay silent; unmuting
  // brings it back.
  app.Mute(false);
  app.SetSfxVolume(0.75);
  EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.75);
  app.PlayEffect(4);
  EXPECT_EQ(PeakBoth(MixShared(16)), 0);
  app.Unmute(false);
  EXPECT_EQ(PeakBoth(MixShared(16)), Expected(0.75));

  // The master volume is the program's own output level.
  app.SetMasterVolume(0.5);
  EXPECT_DOUBLE_EQ(app.GetMasterVolume(), 0.5);
  app.SetMasterVolume(1.0);

  // An unknown sound plays nothing.
  app.soundManager->StopAllInstances();
  app.PlayEffect(9);
  app.PlayEffect(300);
  EXPECT_EQ(PeakBoth(MixShared(16)), 0);
}

TEST_F(SoundWiringTest, LosingFocusOrMinimisingSilencesEffectsAndMusicUntilBack) {
  struct Case {
    SDL_WindowEventID leave, back;
    int mutes;
  } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, 1},
               // Minimising mutes once for the size change and once for
               // becoming inactive; restoring takes back both.
               {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "leave " << c.leave);
    TestApp app;
    app.Init();
    Platform::PumpMessages();
    while (app.ProcessQueuedMessages(false)) {
    }
    ASSERT_TRUE(app.isActive);
    ASSERT_TRUE(app.soundManager->LoadSound(0, "hum"));
    ASSERT_TRUE(app.musicInterface->LoadMusic(1, kSong));
    app.musicInterface->PlayMusic(1, 0, false);
    app.PlayEffect(0);
    ASSERT_GT(PeakBoth(MixShared(64)), 0);

    PushWindowEvent(app, c.leave);
    EXPECT_FALSE(app.isActive);
    EXPECT_EQ(app.muteCount, c.mutes);
    EXPECT_EQ(app.autoMuteCount, c.mutes);
    // The playing effect and the playing song both fall silent.
    EXPECT_EQ(PeakBoth(MixShared(256)), 0);
    EXPECT_TRUE(app.musicInterface->IsPlaying(1));

    PushWindowEvent(app, c.back);
    EXPECT_TRUE(app.isActive);
    EXPECT_EQ(app.muteCount, 0);
    EXPECT_EQ(app.autoMuteCount, 0);
    app.soundManager->StopAllInstances();
    EXPECT_GT(PeakBoth(MixShared(256)), 0);  // the song is heard again
    app.musicInterface->StopAllMusic();
    app.PlayEffect(0);
    EXPECT_EQ(PeakBoth(MixShared(16)), Expected(0.85));  // and effects at their volume
  }
}

TEST_F(SoundWiringTest, PlayerMuteOutlastsFocusChangesAndInactiveMuteCanBeOff) {
  TestApp app;
  app.Init();
  ASSERT_TRUE(app.soundManager->LoadSound(0, "hum"));
  app.Mute(false);
  PushWindowEvent(app, SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(app, SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(app.IsMuted());
  app.PlayEffect(0);
  EXPECT_EQ(PeakBoth(MixShared(16)), 0);
  app.Unmute(false);
  app.soundManager->StopAllInstances();

  app.muteWhenInactive = false;
  PushWindowEvent(app, SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_FALSE(app.isActive);
  EXPECT_FALSE(app.IsMuted());
  app.PlayEffect(0);
  EXPECT_EQ(PeakBoth(MixShared(16)), Expected(0.85));
}

TEST_F(SoundWiringTest, MusicFadesAdvanceWithEachUpdate) {
  TestApp app;
  app.Init();
  auto* music = dynamic_cast<BassMusicInterface*>(app.musicInterface);
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->LoadMusic(1, kSong));
  music->FadeIn(1, 0, 0.005, false);
  const int before = app.updateCount;
  app.RunFor(500);
  const int updates = app.updateCount - before;
  ASSERT_GT(updates, 0);
  EXPECT_NEAR(music->Song(1)->volume, 0.005 * updates, 1e-9);
}

TEST_F(SoundWiringTest, ShutDownStopsTheMusicAndReleasesInOrder) {
  for (bool useFmod : {false, true}) {
    SCOPED_TRACE(testing::Message() << "useFmod " << useFmod);
    std::filesystem::copy_file(kSong, "song.ogg", std::filesystem::copy_options::overwrite_existing);
    {
      TestApp app;
      app.useFmodMusic = useFmod;
      app.Init();
      ASSERT_TRUE(app.soundManager->LoadSound(0, "hum"));
      if (useFmod)
        ASSERT_TRUE(static_cast<FModMusicInterface*>(app.musicInterface)->LoadSampleSong(1, "song", true));
      else
        ASSERT_TRUE(app.musicInterface->LoadMusic(1, "song.ogg"));
      app.musicInterface->PlayMusic(1, 0, false);
      app.PlayEffect(0);
      ASSERT_GT(PeakBoth(MixShared(64)), 0);

      app.Shutdown();
      EXPECT_FALSE(app.musicInterface->IsPlaying(1));
    }
    // Songs, instances and the libraries are gone, and nothing plays on.
    EXPECT_EQ(AudioLibraryLoadCount("bass.dll"), 0);
    EXPECT_EQ(AudioLibraryLoadCount("fmod.dll"), 0);
    EXPECT_EQ(AudioMixer::Shared().ActiveVoices(), 0);
    EXPECT_EQ(PeakBoth(MixShared(256)), 0);
  }
}

// An application torn down while its loading thread still runs keeps the
// sound manager and the display until that thread is done with them.
TEST_F(SoundWiringTest, TeardownWaitsForTheLoaderBeforeFreeingWhatItUses) {
  std::atomic<bool> soundKept{false}, displayKept{false};
  struct App : TestApp {
    std::atomic<bool>* sound = nullptr;
    std::atomic<bool>* shown = nullptr;
    std::atomic<bool> running{false};
    ~App() override { StopLoader(); }
    void LoaderBody() override {
      running = true;
      while (!shutDown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Gives a teardown that does not wait the time to free things.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      *sound = soundManager != nullptr && soundManager->LoadSound(2, "hum");
      *shown = display != nullptr;
    }
  };
  {
    App app;
    app.sound = &soundKept;
    app.shown = &displayKept;
    app.Init();
    ASSERT_TRUE(app.initialized);
    ASSERT_NE(app.display, nullptr);
    app.StartLoader();
    while (!app.running) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(soundKept);
  EXPECT_TRUE(displayKept);
}

}  // namespace
}  // namespace Zuvi::Test

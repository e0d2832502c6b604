// The screen fades: overlay alpha over time, the long first step, the mouse
// block, the buttons, and the music they start and stop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <memory>

#include "GameTestKit.h"
#include "framework/resources/DataPack.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/common/ScreenFadeIn.h"
#include "game/common/ScreenFadeOut.h"

namespace {

using GameTest::RecordingGraphics;
using GameTest::TestGameApp;

// The overlay's alpha of the last draw; -1 when it drew nothing.
int OverlayAlpha(RecordingGraphics& rg) {
  // Reads the fills recorded since the last call. Clearing the draws here ties each result to one
  // draw, so a fade that paints nothing yields -1 instead of an older fill's alpha.
  auto fills = rg.screen.Fills();
  rg.screen.draws.clear();
  if (fills.empty()) return -1;
  EXPECT_EQ(fills.back().dest.mWidth, 800);
  EXPECT_EQ(fills.back().dest.mHeight, 600);
  return fills.back().color.mAlpha;
}

// The clock moves first and the fade is drawn after it, because a fade takes in elapsed time only
// when drawn. Expected values therefore follow the sum of the steps: 0.001 s from the first draw,
// then each ms passed here.
template <class Fade>
int DrawAfter(TestGameApp& app, Fade& fade, RecordingGraphics& rg, uint32_t ms) {
  app.Advance(ms);
  fade.Draw(&rg.g, nullptr);
  return OverlayAlpha(rg);
}

TEST(ScreenFadeOut, DarkensTo254AtFourFifthsAndEndsJustAfterItsDuration) {
  TestGameApp app;
  RecordingGraphics rg;
  ScreenFadeOut fade;
  // Turned off so that the 400 ms step below counts in full; the dropping of a long step has its
  // own test.
  fade.skipLongStep = false;
  EXPECT_FALSE(app.mouseBlocked);
  EXPECT_EQ(DrawAfter(app, fade, rg, 0), -1) << "first step 0.001 s: alpha 0 draws nothing";
  EXPECT_TRUE(app.mouseBlocked);
  // 254 * 0.401 / 0.8 = 127.3, cut to 127; the next step gives 254 * 0.799 / 0.8 = 253.7, cut to
  // 253. Alpha is truncated, not rounded.
  EXPECT_EQ(DrawAfter(app, fade, rg, 400), 127);  // progress 0.401 of 0.8
  EXPECT_EQ(DrawAfter(app, fade, rg, 398), 253);  // 0.799
  EXPECT_EQ(DrawAfter(app, fade, rg, 100), 254);  // held between 80% and 100%
  EXPECT_EQ(DrawAfter(app, fade, rg, 100), 254);
  EXPECT_NEAR(fade.progress, 0.999f, 1e-5f);
  // Set by hand to land exactly on the boundary, which summed float steps would hardly hit. Being
  // equal to the duration is not yet done; the 10 ms after it tips it over.
  fade.progress = fade.duration;
  EXPECT_FALSE(fade.IsDone()) << "done only once past its duration";
  EXPECT_TRUE(app.mouseBlocked);
  EXPECT_EQ(DrawAfter(app, fade, rg, 10), 254);
  EXPECT_TRUE(fade.IsDone());
  EXPECT_FALSE(app.mouseBlocked);
  EXPECT_TRUE(fade.timer.paused);
  EXPECT_EQ(DrawAfter(app, fade, rg, 500), 254) << "a done fade-out keeps its black overlay";
}

TEST(ScreenFadeOut, FirstLongStepIsDroppedOnceOnly) {
  TestGameApp app;
  RecordingGraphics rg;
  ScreenFadeOut fade;
  // The ramp then runs from 150 to 254, a span of 104, rather than from 0.
  fade.startAlpha = 150;  // the level board's exit
  // This draw takes the fixed 0.001 s step, so the 500 ms that follow are the first measured step,
  // the one that may be dropped.
  fade.Draw(&rg.g, nullptr);
  OverlayAlpha(rg);
  // The screen took half a second to build: that step is dropped.
  EXPECT_EQ(DrawAfter(app, fade, rg, 500), 150);
  // Progress still holds only the first step and the timer has restarted, so the lost half second
  // cannot come back in a later draw.
  EXPECT_NEAR(fade.progress, 0.001f, 1e-6f);
  EXPECT_NEAR(fade.timer.elapsed, 0.0f, 1e-6f);
  EXPECT_FALSE(fade.skipLongStep);
  // A second long step counts.
  EXPECT_EQ(DrawAfter(app, fade, rg, 400), 150 + static_cast<int>(104 * 0.401f / 0.8f));
}

// The song is unloaded at the end even when it is not playing; only the volume fade depends on
// that. Without an owner, or with fadesMusic off, the music gets no calls at all.
TEST(ScreenFadeOut, MusicFadesOnlyWithAnOwnerThatFadesMusic) {
  struct Case {
    bool owner, fadesMusic, playing;
    std::vector<std::string> calls;
  } cases[] = {
      {true, true, true, {"fadeout 1 stop 0.02", "unload 1"}},
      {true, true, false, {"unload 1"}},
      {true, false, true, {}},
      {false, true, true, {}},
  };
  for (const Case& c : cases) {
    TestGameApp app;
    RecordingGraphics rg;
    app.music->playing = c.playing;
    ScreenFadeOut fade;
    fade.owner = c.owner ? &app : nullptr;
    fade.fadesMusic = c.fadesMusic;
    fade.skipLongStep = false;
    // At most 20 draws of 100 ms, so a fade that never ends fails the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 20 && !fade.IsDone(); ++i) DrawAfter(app, fade, rg, 100);
    ASSERT_TRUE(fade.IsDone());
    EXPECT_EQ(app.music->calls, c.calls) << c.owner << c.fadesMusic << c.playing;
  }
}

TEST(ScreenFades, ButtonsFadeWithTheOverlay) {
  TestGameApp app;
  RecordingGraphics rg;
  Zuvi::ButtonWidget button(1, nullptr);
  button.SetColor(0, Zuvi::Color(10, 20, 30));
  button.SetColor(1, Zuvi::Color(40, 50, 60));
  button.SetColor(2, Zuvi::Color(70, 80, 90));
  std::vector<Zuvi::ButtonWidget*> buttons{&button};

  ScreenFadeOut out;
  out.skipLongStep = false;
  // Uses up the 0.001 s first step, so that 400 ms later progress is 0.401 and the alpha 127.
  out.Draw(&rg.g, &buttons);
  app.Advance(400);
  out.Draw(&rg.g, &buttons);  // alpha 127
  EXPECT_EQ(button.mImageDimming, 127);
  EXPECT_EQ(button.GetColor(0), Zuvi::Color(10, 20, 30, 127));
  EXPECT_EQ(button.GetColor(2), Zuvi::Color(70, 80, 90, 127));

  // The same button comes in with alpha 127 left by the fade-out. Ending at 127 again shows that
  // the fade sets the alpha outright and does not scale the old one; red, green and blue stay as
  // they were.
  ScreenFadeIn in;
  in.skipLongStep = false;
  in.Draw(&rg.g, &buttons);
  app.Advance(348);
  in.Draw(&rg.g, &buttons);  // alpha 254 - 254 * 0.349 / 0.7 = 127.4
  EXPECT_EQ(button.mImageDimming, 127);
  EXPECT_EQ(button.GetColor(1), Zuvi::Color(40, 50, 60, 127));
}

TEST(ScreenFadeIn, LightensLinearlyAndEndsWithNothingVisible) {
  TestGameApp app;
  RecordingGraphics rg;
  ScreenFadeIn fade;
  fade.skipLongStep = false;
  EXPECT_EQ(DrawAfter(app, fade, rg, 0), 253);  // 254 - 254 / 0.7 * 0.001
  EXPECT_TRUE(app.mouseBlocked);
  EXPECT_EQ(DrawAfter(app, fade, rg, 348), 127);
  // Progress 0.649: 254 - 254 * 0.649 / 0.7 = 18.5, cut to 18. The next 60 ms reach 0.709, past
  // the 0.7 s duration.
  EXPECT_EQ(DrawAfter(app, fade, rg, 300), 18);
  EXPECT_FALSE(fade.IsDone());
  EXPECT_EQ(DrawAfter(app, fade, rg, 60), -1) << "alpha 0 once done";
  EXPECT_TRUE(fade.IsDone());
  EXPECT_FALSE(app.mouseBlocked);
}

// A scratch music container with one song entry.
class FadeInMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side from overwriting or removing each
    // other's container.
    path_ = std::string(TEST_HOME_DIR) + "/fade_music_" + std::to_string(::getpid()) + ".dat";
    std::vector<std::string> names{"music/theme.ogg"};
    // The bytes are no real song; their count, 1234, is what the "loadmem" call is checked
    // against.
    std::vector<std::string> contents{std::string(1234, 'x')};
    std::string error;
    std::string index = Zuvi::MakeIndexText(names, contents, error);
    Zuvi::DataPack writer;
    ASSERT_TRUE(writer.Write(index, contents, path_)) << writer.GetLastError();
  }
  // gtest runs this even after a failed SetUp; removing a file that was never written does no
  // harm.
  void TearDown() override { std::remove(path_.c_str()); }
  std::string path_;
};

// An entry is found whatever the letter case or slash direction. With a container open, a missing
// entry is not looked up as a loose file, yet the fade-in call is still made; the plain path is
// loaded only when there is no container. An empty name or no owner leaves the music alone.
TEST_F(FadeInMusic, SongComesFromTheContainerEntryOrNotAtAll) {
  struct Case {
    bool owner, pack;
    std::string name;
    std::vector<std::string> calls;
  } cases[] = {
      {true, true, "MUSIC\\Theme.ogg", {"loadmem 1 1234", "fadein 1 0 0.007 loop"}},
      {true, true, "music/missing.ogg", {"fadein 1 0 0.007 loop"}},
      {true, false, "music/plain.ogg", {"load 1 music/plain.ogg", "fadein 1 0 0.007 loop"}},
      {true, true, "", {}},
      {false, true, "music/theme.ogg", {}},
  };
  for (const Case& c : cases) {
    TestGameApp app;
    if (c.pack) {
      app.musicPack = new Zuvi::DataPack();
      ASSERT_TRUE(app.musicPack->Open(path_));
    }
    RecordingGraphics rg;
    ScreenFadeIn fade;
    fade.skipLongStep = false;
    if (c.owner) fade.SetMusic(&app, c.name);
    else fade.musicName = c.name;
    fade.Draw(&rg.g, nullptr);
    // 800 ms exceeds the 0.7 s duration, so two draws finish the fade.
    app.Advance(800);
    fade.Draw(&rg.g, nullptr);
    EXPECT_TRUE(fade.IsDone()) << "the screen fades in with or without music";
    EXPECT_EQ(app.music->calls, c.calls) << c.name;
  }
}

// Every screen that opens reads its song anew; the blocks must go once the
// song is unloaded, else each screen opened keeps another song in memory.
TEST_F(FadeInMusic, FadeOutFreesTheSongBlocksReadSinceTheLastOne) {
  TestGameApp app;
  app.musicPack = new Zuvi::DataPack();
  ASSERT_TRUE(app.musicPack->Open(path_));
  RecordingGraphics rg;
  // The second round must count from 1 again; a block left over from the first would make it 2.
  for (int round = 0; round < 2; ++round) {
    for (int screen = 1; screen <= 3; ++screen) {
      ScreenFadeIn in;
      in.skipLongStep = false;
      in.SetMusic(&app, "music/theme.ogg");
      in.Draw(&rg.g, nullptr);
      // Each fade-in is destroyed at the end of its pass, yet the count climbs 1, 2, 3: the blocks
      // are kept by the app, not by the fade.
      EXPECT_EQ(app.KeptMusicBlocks(), size_t(screen)) << "round " << round;
    }
    ScreenFadeOut out;
    out.owner = &app;
    out.fadesMusic = true;
    out.skipLongStep = false;
    // One finished fade-out has to release all three blocks, not just the latest.
    for (int i = 0; i < 20 && !out.IsDone(); ++i) DrawAfter(app, out, rg, 100);
    ASSERT_TRUE(out.IsDone());
    EXPECT_EQ(app.KeptMusicBlocks(), 0u) << "round " << round;
  }
}

}  // namespace

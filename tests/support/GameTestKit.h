// The game's test kit: a GameApp on a fake active-time clock with recorded
// effects, music and sound instances, and a recording Graphics over an image
// that logs every draw, with a font that logs its strings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/DSoundManager.h"
#include "framework/audio/MusicInterface.h"
#include "framework/audio/SoundInstance.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameApp.h"

namespace GameTest {

// Every call as one line: "load 1 name", "loadmem 1 <size>", "fadein 1 0 0.007 loop",
// "fadeout 1 stop 0.02", "unload 1".
class FakeMusic : public Zuvi::MusicInterface {
 public:
  std::vector<std::string> calls;
  bool playing = false;  // what IsPlaying answers for song 1

  bool LoadMusic(int id, const std::string& name) override {
    calls.push_back("load " + std::to_string(id) + " " + name);
    return true;
  }
  bool LoadMusicFromMemory(int id, const void*, int size) override {
    calls.push_back("loadmem " + std::to_string(id) + " " + std::to_string(size));
    return true;
  }
  void FadeIn(int id, int offset, double speed, bool noLoop) override {
    calls.push_back("fadein " + std::to_string(id) + " " + std::to_string(offset) + " " + Num(speed) +
                    (noLoop ? " once" : " loop"));
  }
  void FadeOut(int id, bool stop, double speed) override {
    calls.push_back("fadeout " + std::to_string(id) + (stop ? " stop " : " keep ") + Num(speed));
  }
  void UnloadMusic(int id) override { calls.push_back("unload " + std::to_string(id)); }
  bool IsPlaying(int id) override { return id == 1 && playing; }

 private:
  static std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }
};

class FakeSoundInstance : public Zuvi::SoundInstance {
 public:
  explicit FakeSoundInstance(unsigned id) : soundId(id) {}
  unsigned soundId;
  int plays = 0;
  bool looping = false, playing = false, released = false;

  void Release() override {
    playing = false;
    released = true;
  }
  void SetBaseVolume(double) override {}
  void SetBasePan(int) override {}
  void ShiftPitch(double) override {}
  void SetVolume(double) override {}
  void SetPan(int) override {}
  bool Play(bool loop, bool) override {
    ++plays;
    looping = loop;
    playing = true;
    return true;
  }
  void Stop() override { playing = false; }
  bool IsPlaying() override { return playing; }
  bool IsReleased() override { return released; }
  double GetVolume() override { return 1.0; }
};

// A sound manager without a device whose instances are recorded.
class FakeSoundManager : public Zuvi::DSoundManager {
 public:
  FakeSoundManager() : DSoundManager(0, false) {}
  std::vector<std::unique_ptr<FakeSoundInstance>> instances;
  Zuvi::SoundInstance* CreateInstance(unsigned id) override {
    instances.push_back(std::make_unique<FakeSoundInstance>(id));
    return instances.back().get();
  }
};

// The game's application on a fake clock: the loop's clock and the active
// time are set by the test; focus, minimised and mouse-blocked are its
// public flags.  Effects, fatal errors and exits are recorded, not shown.
class TestGameApp : public GameApp {
 public:
  uint32_t now = 1000;
  std::vector<int> effects;
  std::vector<std::string> fatalErrors;
  std::vector<int> exitCodes;
  FakeMusic* music;
  FakeSoundManager* sounds;

  TestGameApp() {
    SetTimeSource({[this] { return now; }, [this](uint32_t ms) { now += ms; }});
    onlyOneInstance = false;
    useLoadingThread = false;
    exitHook = [this](int code) { exitCodes.push_back(code); };
    music = new FakeMusic();
    musicInterface = music;
    sounds = new FakeSoundManager();
    soundManager = sounds;
    activeTime = 0;
  }

  // The application's own destructor may still ask the time (a board going
  // with it does): it gets the last time, not this part, which is gone by then.
  ~TestGameApp() override {
    const uint32_t last = now;
    SetTimeSource({[last] { return last; }, [](uint32_t) {}});
    exitHook = nullptr;
  }

  void SetActiveTime(uint32_t ms) { activeTime = ms; }
  void Advance(uint32_t ms) { activeTime += ms; }

  void PlayEffect(int soundId) override { effects.push_back(soundId); }
  void ShowFatalError(const std::string& text) override { fatalErrors.push_back(text); }
  bool SkipFolderChangeHook(const std::string&) override { return true; }
  Zuvi::MusicInterface* CreateMusicInterface(Platform::WindowHandle) override { return music; }
};

// An image of a given size and no pixels, standing in for a loaded picture.
class SizedImage : public Zuvi::Image {
 public:
  SizedImage(int w, int h) {
    mWidth = w;
    mHeight = h;
  }
};

// Every draw that reaches the image, in order.
struct DrawRecord {
  std::string kind;  // "fill", "blit", "stretch", "rotated"
  Zuvi::Image* source = nullptr;
  Zuvi::Rect dest;
  Zuvi::Rect src;
  Zuvi::Color color;
  // Rotated draws: the angle in radians and the centre, relative to dest.
  double angle = 0.0;
  float centerX = 0.0f;
  float centerY = 0.0f;
};

class RecordingImage : public Zuvi::Image {
 public:
  std::vector<DrawRecord> draws;

  RecordingImage(int w, int h) {
    mWidth = w;
    mHeight = h;
  }
  void FillRect(const Zuvi::Rect& r, const Zuvi::Color& c, int) override { draws.push_back({"fill", nullptr, r, {}, c}); }
  void Blit(Zuvi::Image* src, int x, int y, const Zuvi::Rect& srcRect, const Zuvi::Color& c, int) override {
    draws.push_back({"blit", src, Zuvi::Rect(x, y, srcRect.mWidth, srcRect.mHeight), srcRect, c});
  }
  void BlitStretched(Zuvi::Image* src, const Zuvi::Rect& dest, const Zuvi::Rect& srcRect, const Zuvi::Rect&,
                     const Zuvi::Color& c, int, bool) override {
    draws.push_back({"stretch", src, dest, srcRect, c});
  }
  void BlitRotated(Zuvi::Image* src, float x, float y, const Zuvi::Rect& srcRect, const Zuvi::Rect&,
                   const Zuvi::Color& c, int, double angle, float centerX, float centerY) override {
    Zuvi::Rect dest(static_cast<int>(x), static_cast<int>(y), srcRect.mWidth, srcRect.mHeight);
    draws.push_back({"rotated", src, dest, srcRect, c, angle, centerX, centerY});
  }
  // The draws of one source image.
  std::vector<DrawRecord> Of(Zuvi::Image* source) const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& d : draws)
      if (d.source == source) out.push_back(d);
    return out;
  }
  std::vector<DrawRecord> Fills() const { return Of(nullptr); }
};

// A Graphics over an 800x600 recording image.
struct RecordingGraphics {
  RecordingImage screen{800, 600};
  Zuvi::Graphics g{&screen};
};

// A font of fixed-width characters that logs each string it draws.
class TestFont : public Zuvi::Font {
 public:
  struct Text {
    std::string text;
    int x, y;
    Zuvi::Color color;
  };
  std::shared_ptr<std::vector<Text>> log = std::make_shared<std::vector<Text>>();
  int charWidth = 8;

  TestFont() {
    mAscent = 10;
    mHeight = 14;
  }
  int StringWidth(const std::string& text) override { return charWidth * static_cast<int>(text.size()); }
  int CharWidth(char) override { return charWidth; }
  void DrawString(Zuvi::Graphics*, int x, int y, const std::string& text, const Zuvi::Color& color,
                  const Zuvi::Rect&) override {
    log->push_back({text, x, y, color});
  }
  Zuvi::Font* Duplicate() override { return new TestFont(*this); }
};

// Draws the application's widget tree as the frame would: each visible
// top-level widget at its place.
inline void DrawWidgetTree(Zuvi::WidgetManager* manager, Zuvi::Graphics& g) {
  Zuvi::PassFlags flags = manager->GetPassFlags();
  for (Zuvi::Widget* w : manager->mChildren) {
    if (!w->mVisible) continue;
    Zuvi::Graphics placed(g);
    placed.Translate(w->mX, w->mY);
    w->DrawAll(&flags, &placed);
  }
}

}  // namespace GameTest

// The system's sound output where there is no sound device and no driver was
// asked for: the drivers are probed quietly, and one line says the game runs
// without sound (once), in place of the drivers' own reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/MediaBackend.h"

namespace {

// Environment variables set (or, with nullopt, removed) for the scope.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const std::map<std::string, std::optional<std::string>>& values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

void Silence(int16_t* samples, int frames) {
  for (int i = 0; i < frames * 2; ++i) samples[i] = 0;
}

TEST(SystemAudioOutput, NoSoundDeviceIsOneLine) {
  // No driver asked for, and nothing any driver could open: no sound
  // server, no sound card of that name, no sound device file.
  ScopedEnvironment environment({{"SDL_AUDIODRIVER", std::nullopt},
                                 {"PULSE_SERVER", "unix:/nonexistent/bakewhirl-test"},
                                 {"PIPEWIRE_REMOTE", "/nonexistent/bakewhirl-test"},
                                 {"ALSA_CARD", "NoSuchCardForBakewhirl"},
                                 {"AUDIODEV", "/nonexistent/bakewhirl-test"},
                                 {"JACK_NO_START_SERVER", "1"}});
  ::testing::internal::CaptureStderr();
  const bool opened = Platform::OpenSystemAudioOutput(44100, Silence);
  const std::string first = ::testing::internal::GetCapturedStderr();
  if (opened) {
    Platform::CloseSystemAudioOutput();
    GTEST_SKIP() << "a sound device opened all the same";
  }
  EXPECT_EQ(first, "No sound device found: the game runs without sound.\n");

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Platform::OpenSystemAudioOutput(44100, Silence));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "said once";
}

}  // namespace

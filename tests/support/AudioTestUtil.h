// Helpers of the audio tests: sound files made in memory, a scratch folder
// the test works in, and the headless output.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/MessageBox.h"

namespace AudioTest {

// Low byte first, as WAV files need it; bits above the lowest 16 are dropped.
inline void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
// High byte first, the order of AU headers.
inline void PutBe32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 3; i >= 0; --i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
// Reads exactly four characters, so the tag must have at least that many.
inline void PutTag(std::vector<uint8_t>& v, const char* t) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(t[i]));
}

// The cast keeps the bit pattern of negative samples: -2 becomes FFFE and is stored as FE FF.
inline std::vector<uint8_t> Samples16(const std::vector<int16_t>& s) {
  std::vector<uint8_t> v;
  for (int16_t x : s) Put16(v, static_cast<uint16_t>(x));
  return v;
}

inline std::vector<uint8_t> MakeWav(int channels, int rate, int bits, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> v;
  PutTag(v, "RIFF");
  // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
  // data chunk's header make 36, plus the samples.
  Put32(v, static_cast<uint32_t>(data.size() + 36));
  PutTag(v, "WAVE");
  PutTag(v, "fmt ");
  Put32(v, 16);
  Put16(v, 1);
  Put16(v, channels);
  Put32(v, rate);
  // Bytes per second, then bytes per frame: 22050 Hz, 2 channels and 16 bits give 88200 and 4.
  Put32(v, rate * channels * bits / 8);
  Put16(v, channels * bits / 8);
  Put16(v, bits);
  PutTag(v, "data");
  Put32(v, static_cast<uint32_t>(data.size()));
  v.insert(v.end(), data.begin(), data.end());
  return v;
}

// The samples go in as given, so 16-bit data must already be in the big-endian order of AU files.
inline std::vector<uint8_t> MakeAu(uint32_t encoding, uint32_t rate, uint32_t channels,
                                   const std::vector<uint8_t>& data) {
  std::vector<uint8_t> v = {'.', 's', 'n', 'd'};
  PutBe32(v, 28);  // header plus a 4-byte annotation
  PutBe32(v, static_cast<uint32_t>(data.size()));
  PutBe32(v, encoding);
  PutBe32(v, rate);
  PutBe32(v, channels);
  PutBe32(v, 0);
  v.insert(v.end(), data.begin(), data.end());
  return v;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // A failed assert returns only from this helper; the calling test runs on, marked as failed.
  ASSERT_TRUE(Platform::WriteFileAtomic(path, bytes.data(), bytes.size())) << path;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> v;
  Platform::ReadWholeFile(path, v);
  return v;
}

inline std::string DataFile(const std::string& name) { return std::string(TEST_SOURCE_DIR) + "/data/" + name; }

// Works in a fresh scratch folder with the headless output; undoes the
// audio test hooks afterwards.
class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[PATH_MAX];
    ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
    oldDir_ = buf;
    std::string tmpl = std::string(TEST_BINARY_DIR) + "/audio-test-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, terminated copy.
    std::vector<char> t(tmpl.begin(), tmpl.end());
    t.push_back('\0');
    ASSERT_NE(::mkdtemp(t.data()), nullptr);
    dir_ = t.data();
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    // Set before a test opens any sound, so that nothing depends on the machine's audio hardware.
    Platform::SetAudioOutput(Platform::AudioOutput::Null);
    // A test that opens the real output plays into SDL's silent driver.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Answers message boxes at once; a real one would wait for a user.
    Platform::SetMessageBoxHook([](const Platform::MessageBoxRequest& r) { return Platform::DefaultAnswer(r); });
  }
  void TearDown() override {
    Platform::SetAudioFaultHook(nullptr);
    Platform::ClearAudioLibraryHooks();
    Platform::SetMessageBoxHook(nullptr);
    Platform::SetAudioOutput(Platform::AudioOutput::System);
    // Leaves the scratch folder before it is deleted, so the process does not stay in a folder
    // that is gone.
    ASSERT_EQ(::chdir(oldDir_.c_str()), 0);
    // With an error code, remove_all reports a failed removal here instead of throwing out of
    // TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_;
  std::string oldDir_;
};

// Mixes frames of the shared mixer and returns them (L, R interleaved).
inline std::vector<int16_t> MixShared(int frames) {
  // Two samples per frame: 100 frames need 200 values.
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  Platform::AudioMixer::Shared().Mix(out.data(), frames);
  return out;
}

}  // namespace AudioTest

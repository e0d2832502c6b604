// The sound manager over the program's mixer (the stand-in for DirectSound):
// 256 sound ids, each a static buffer of decoded PCM, and 32 channels of
// instances that duplicate those buffers.  Sounds load from WAV, Ogg Vorbis,
// MP3 (through the "fmod.dll" library when it is enabled, which here cannot
// decode MP3) and Sun audio files, Ogg sounds also from the image container.
// MP3 and AU sounds are kept decoded under "cached\" with a "dep " chunk that
// names the source and its last-write time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/audio/DSoundInstance.h"
#include "framework/audio/SoundManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/OggReader.h"

namespace Zuvi {

class DSoundManager : public SoundManager {
 public:
  // Without a window there is no device: loads succeed without reading and
  // instances are silent.
  DSoundManager(Platform::WindowHandle window, bool useFmod);
  ~DSoundManager() override;

  bool IsReady() override;
  int LoadIntoFreeId(const std::string& baseName) override;
  bool LoadSound(unsigned id, const std::string& baseName) override;
  bool LoadSoundFromPack(unsigned id, const std::string& baseName, DataPack* pack) override;
  void ReleaseSound(unsigned id) override;
  void SetGlobalVolume(double volume) override;
  bool SetSoundVolume(unsigned id, double volume) override;
  bool SetSoundPan(unsigned id, int pan) override;
  SoundInstance* CreateInstance(unsigned id) override;
  void ReleaseAllSounds() override;
  void DeleteAllInstances() override;
  double GetSystemVolume() override;
  void SetSystemVolume(double volume) override;
  void Refresh() override;
  void AttachWindow(Platform::WindowHandle window, bool flag) override;
  void StopAllInstances() override;

  double GlobalVolume() const { return mGlobalVolume; }
  bool HasSound(unsigned id) const { return id < kMaxSoundIds && mSoundBuffers[id] != nullptr; }
  uint32_t SoundByteSize(unsigned id) const { return id < kMaxSoundIds ? mSoundByteSizes[id] : 0; }
  // The id's decoded sample bytes (SoundByteSize of them), or null.
  const uint8_t* SoundBytes(unsigned id) const { return HasSound(id) ? mSoundBuffers[id]->Lock() : nullptr; }
  // Channels holding an instance, released ones included.
  int UsedChannels() const {
    int n = 0;
    for (const auto& ch : mChannels) n += ch != nullptr;
    return n;
  }
  // The format the id's buffer holds (the default format when none).
  Platform::PcmFormat SoundFormat(unsigned id) const;
  // Milliseconds of the tick count; tests may replace the clock.
  using TickSource = uint32_t (*)();
  void SetTickSource(TickSource ticks) { mTicks = ticks; }

  // The sample conversion of Sun audio 8-bit mu-law.
  static int16_t MuLawToLinear(uint8_t b);

 private:
  bool LoadChain(unsigned id, const std::string& name, DataPack* pack, bool fromPack);
  bool CreateSoundBuffer(unsigned id, const Platform::PcmFormat& format, uint32_t bytes);
  void FailLoad(unsigned id);
  bool ReadWav(unsigned id, const std::string& path);
  bool DecodeOggFile(unsigned id, const std::string& path);
  bool DecodeOggMemory(unsigned id, const uint8_t* data, size_t size);
  bool FillFromOgg(unsigned id, Platform::OggReader& reader);
  bool DecodeMp3(unsigned id, const std::string& path);
  bool ReadAu(unsigned id, const std::string& path);
  void WriteCache(unsigned id, const std::string& cacheName, const std::string& sourceName);

  std::unique_ptr<Platform::SoundBuffer> mSoundBuffers[kMaxSoundIds];
  uint32_t mSoundByteSizes[kMaxSoundIds] = {};
  double mBaseVolumes[kMaxSoundIds];
  int mBasePans[kMaxSoundIds] = {};
  std::unique_ptr<DSoundInstance> mChannels[kMaxSoundChannels];
  double mGlobalVolume = 1.0;
  uint32_t mLastReclaimTime = 0;
  std::unique_ptr<Platform::AudioDevice> mDevice;
  bool mUseFmod = false;
  bool mFmodShare = false;
  TickSource mTicks;
};

// The last-write time of a file as a Windows FILETIME (100 ns units since
// 1601), 0 when the file is not found.
uint64_t FileWriteTime(const std::string& path);

}  // namespace Zuvi

// The program's sound effects: up to 256 decoded sounds addressed by a
// SoundId (0..255) and up to 32 playing copies of them.
#pragma once

#include <string>

#include "framework/audio/SoundInstance.h"
#include "platform/WindowSystem.h"

namespace Zuvi {

class DataPack;

using SoundId = int;

constexpr int kMaxSoundIds = 256;
constexpr int kMaxSoundChannels = 32;

class SoundManager {
 public:
  virtual ~SoundManager() = default;
  virtual bool IsReady() = 0;
  // The highest free id (searched from 255 down) that the sound loads into, or -1.
  virtual int LoadIntoFreeId(const std::string& baseName) = 0;
  virtual bool LoadSound(unsigned id, const std::string& baseName) = 0;
  virtual bool LoadSoundFromPack(unsigned id, const std::string& baseName, DataPack* pack) = 0;
  virtual void ReleaseSound(unsigned id) = 0;
  virtual void SetGlobalVolume(double volume) = 0;
  virtual bool SetSoundVolume(unsigned id, double volume) = 0;
  virtual bool SetSoundPan(unsigned id, int pan) = 0;
  // An instance on a free channel, or none; the manager owns it.
  virtual SoundInstance* CreateInstance(unsigned id) = 0;
  virtual void ReleaseAllSounds() = 0;
  virtual void DeleteAllInstances() = 0;
  // The program's own master volume 0..1 (the system mixer is left alone).
  virtual double GetSystemVolume() = 0;
  virtual void SetSystemVolume(double volume) = 0;
  virtual void Refresh() = 0;
  virtual void AttachWindow(Platform::WindowHandle window, bool flag) = 0;
  virtual void StopAllInstances() = 0;
};

}  // namespace Zuvi

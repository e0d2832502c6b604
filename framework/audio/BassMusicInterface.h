// The music back-end over the "bass.dll" library: streams for WAV, Ogg and
// MP3 files and for memory blocks, tracker modules for every other file.
// Here the library is the project's own Ogg Vorbis player: songs are Ogg
// Vorbis, and modules (and MP3) do not load.
#pragma once

#include <map>

#include "framework/audio/MusicInterface.h"
#include "framework/audio/MusicSong.h"
#include "platform/WindowSystem.h"

namespace Zuvi {

class BassMusicInterface : public MusicInterface {
 public:
  explicit BassMusicInterface(Platform::WindowHandle window);
  ~BassMusicInterface() override;

  bool LoadMusic(int id, const std::string& fileName) override;
  bool LoadMusicFromMemory(int id, const void* data, int size) override;
  void PlayMusic(int id, int offset, bool noLoop) override;
  void StopMusic(int id) override;
  void PauseMusic(int id) override;
  void ResumeMusic(int id) override;
  void StopAllMusic() override;
  void UnloadMusic(int id) override;
  void UnloadAllMusic() override;
  void PauseAllMusic() override;
  void ResumeAllMusic() override;
  void FadeIn(int id, int offset, double speed, bool noLoop) override;
  void FadeOut(int id, bool stopWhenSilent, double speed) override;
  void FadeOutAll(bool stopWhenSilent, double speed) override;
  void SetSongVolume(int id, double volume) override;
  void SetSongVolumeCap(int id, double cap) override;
  bool IsPlaying(int id) override;
  void SetVolume(double volume) override;
  void SetAmplification(int id, double amplification) override;
  void Update() override;

  // The song of an id, or null (for tests and diagnostics).
  const MusicSong* Song(int id) const;

 private:
  static uint32_t Handle(const MusicSong& song);
  void ApplyVolume(const MusicSong& song);
  void StartSong(MusicSong& song, int offset, bool noLoop, bool fromCurrentForModule);
  void FreeSong(const MusicSong& song);

  std::map<int, MusicSong> mSongs;
  int mGlobalVolumeScale = 40;
};

}  // namespace Zuvi

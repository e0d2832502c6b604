// The music back-end over the "fmod.dll" library: tracker modules, and
// sample songs played on the channel numbered by their id, a sample song
// also joined from two files.  Here the library is the project's own
// player: sample songs load from Ogg Vorbis and WAV files, and modules do
// not load.  Sound output is started by the sound manager.
#pragma once

#include <map>

#include "framework/audio/MusicInterface.h"
#include "framework/audio/MusicSong.h"
#include "platform/audio/AudioLibrary.h"

namespace Zuvi {

class FModMusicInterface : public MusicInterface {
 public:
  FModMusicInterface();
  ~FModMusicInterface() override;

  bool LoadMusic(int id, const std::string& fileName) override;
  void PlayMusic(int id, int offset, bool noLoop) override;
  void StopMusic(int id) override;
  void PauseMusic(int id) override;
  void ResumeMusic(int id) override;
  void StopAllMusic() override;
  void FadeIn(int id, int offset, double speed, bool noLoop) override;
  void FadeOut(int id, bool stopWhenSilent, double speed) override;
  void FadeOutAll(bool stopWhenSilent, double speed) override;
  void SetSongVolume(int id, double volume) override;
  bool IsPlaying(int id) override;
  void SetVolume(double volume) override;
  void Update() override;

  // Both files without extension; the second plays after the first.
  virtual bool LoadJoinedSampleSong(int id, const std::string& first, const std::string& second, bool repeat);
  virtual bool LoadSampleSong(int id, const std::string& file, bool repeat);

  const MusicSong* Song(int id) const;

 private:
  static Platform::Fmod::Sample* SampleOf(const MusicSong& s) {
    return reinterpret_cast<Platform::Fmod::Sample*>(s.firstHandle);
  }
  static Platform::Fmod::Module* ModuleOf(const MusicSong& s) {
    return reinterpret_cast<Platform::Fmod::Module*>(s.secondHandle);
  }
  Platform::Fmod::Sample* LoadSample(const std::string& name);
  void ApplyVolume(int id, const MusicSong& song);
  void StopSong(int id, const MusicSong& song);

  std::map<int, MusicSong> mSongs;
  double mMasterVolume = 1.0;
  int mModuleVolumeScale = 100;
  int mSampleVolumeScale = 100;
};

}  // namespace Zuvi

// Music playback: songs addressed by an int id, loaded from files or memory,
// played, paused, stopped, and faded in or out by a step per update.  This
// base does nothing: it is the back-end used when sound is off.
#pragma once

#include <string>

namespace Zuvi {

class MusicInterface {
 public:
  virtual ~MusicInterface() = default;
  virtual bool LoadMusic(int id, const std::string& fileName);
  // The block must stay valid while the song exists.
  virtual bool LoadMusicFromMemory(int id, const void* data, int size);
  // offset -1: go on from where the song is.
  virtual void PlayMusic(int id, int offset, bool noLoop);
  virtual void StopMusic(int id);
  virtual void PauseMusic(int id);
  virtual void ResumeMusic(int id);
  virtual void StopAllMusic();
  virtual void UnloadMusic(int id);
  virtual void UnloadAllMusic();
  virtual void PauseAllMusic();
  virtual void ResumeAllMusic();
  virtual void FadeIn(int id, int offset, double speed, bool noLoop);
  virtual void FadeOut(int id, bool stopWhenSilent, double speed);
  virtual void FadeOutAll(bool stopWhenSilent, double speed);
  virtual void SetSongVolume(int id, double volume);
  virtual void SetSongVolumeCap(int id, double cap);
  virtual bool IsPlaying(int id);
  virtual void SetVolume(double volume);
  virtual void SetAmplification(int id, double amplification);
  virtual void Update();
};

}  // namespace Zuvi

// Music and effect volumes, muting and effect playback.
#include "framework/app/ZuviAppBase.h"

namespace Zuvi {

void ZuviAppBase::PlayEffect(int soundId) { SoundPlayEffect(soundId, nullptr); }
// The address is that of this call's own parameter, so it is valid only until the call returns.
void ZuviAppBase::PlayEffectPanned(int soundId, int pan) { SoundPlayEffect(soundId, &pan); }
double ZuviAppBase::GetMasterVolume() { return SoundGetSystemVolume(); }
void ZuviAppBase::SetMasterVolume(double volume) { SoundSetSystemVolume(volume); }

double ZuviAppBase::GetMusicVolume() { return musicVolume; }
double ZuviAppBase::GetSfxVolume() { return sfxVolume; }
bool ZuviAppBase::IsMuted() { return muteCount > 0; }

void ZuviAppBase::SetMusicVolume(double volume) {
  musicVolume = volume;
  // The wanted volume is kept while muted and only the output is set to 0, so Unmute can restore
  // it.
  MusicSetVolume(muteCount > 0 ? 0.0 : volume);
}

void ZuviAppBase::SetSfxVolume(double volume) {
  sfxVolume = volume;
  SoundSetGlobalVolume(muteCount > 0 ? 0.0 : volume);
}

void ZuviAppBase::Mute(bool automatic) {
  // Mutes nest: two calls need two Unmutes before sound returns. Setting both volumes again
  // applies the new state.
  ++muteCount;
  if (automatic) ++autoMuteCount;
  SetMusicVolume(musicVolume);
  SetSfxVolume(sfxVolume);
}

void ZuviAppBase::Unmute(bool automatic) {
  // A surplus Unmute is ignored, so it cannot cancel a later Mute.
  if (muteCount <= 0) return;
  --muteCount;
  if (automatic) --autoMuteCount;
  SetMusicVolume(musicVolume);
  SetSfxVolume(sfxVolume);
}

}  // namespace Zuvi

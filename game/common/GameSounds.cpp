/*
 * Passes sound requests on to the running application and drops them when there is none or the id
 * is negative.
 */
#include "framework/app/ZuviAppBase.h"
#include "framework/audio/DSoundManager.h"
#include "game/common/GameSounds.h"
#include "game/resources/ResourceCatalogue.h"

void PlaySoundEffect(int soundId) {
  if (soundId >= 0 && Zuvi::gZuviApp) Zuvi::gZuviApp->PlayEffect(soundId);
}

void PlayHoverSound() { PlaySoundEffect(SOUND_HIGHLIGHT); }

Zuvi::SoundInstance* MakeSoundInstance(int soundId) {
  // Tested before the cast, which would turn -1 into a huge unsigned id.
  if (soundId < 0 || !Zuvi::gZuviApp || !Zuvi::gZuviApp->soundManager) return nullptr;
  return Zuvi::gZuviApp->soundManager->CreateInstance(static_cast<unsigned>(soundId));
}

// The game's way to its sound effects: every room plays them through these,
// which reach the running application (nothing happens without one, as in
// tests that run without it, or for an id of -1, which names no sound).
#pragma once

namespace Zuvi {
class SoundInstance;
}  // namespace Zuvi

// Plays the effect once.
void PlaySoundEffect(int soundId);
// The sound a menu button makes when the mouse enters it (SOUND_HIGHLIGHT);
// used by the options dialog and the screens' buttons.
void PlayHoverSound();
// A sound instance of the effect, owned by the caller, for sounds that are
// started, looped and stopped; none without a sound manager.
Zuvi::SoundInstance* MakeSoundInstance(int soundId);

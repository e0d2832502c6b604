// The sound a menu button makes when the mouse enters it; used by the options
// dialog and the high-score screen.
#pragma once

// Plays SOUND_HIGHLIGHT through the application (nothing without one).
void PlayHoverSound();

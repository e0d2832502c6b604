// What the media back-end (platform/sdl/) does for the rest of the platform
// layer: the few operations outside the window system and the presenter that
// need the media library.  Only the back-end's files include that library.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/MessageBox.h"

namespace Platform {

// --- sound output ---
// Opens the system's sound output, 16-bit stereo at the given rate, which
// calls mix from its own thread for every block it plays; false when there
// is no output.  One output at a time.  Unless a driver was asked for
// (SDL_AUDIODRIVER), the sound drivers are probed with standard error set
// aside, since some report a missing sound card in many lines; a failure
// then says in one line, once, that the game runs without sound.
bool OpenSystemAudioOutput(int rate, void (*mix)(int16_t* samples, int frames));
void CloseSystemAudioOutput();

// --- message boxes ---
// True when no box can be shown, so waiting for an answer would never end.
bool MessageBoxesUnavailable();
// Shows the box and waits for the answer; nothing when it could not be shown.
std::optional<MessageBoxResult> ShowSystemMessageBox(const MessageBoxRequest& request, void* parentWindow);
// The buttons of a box, left to right.
std::vector<MessageBoxResult> MessageBoxAnswers(MessageBoxButtons buttons);

}  // namespace Platform

// One loaded song of a music back-end.
#pragma once

#include <cstdint>

namespace Zuvi {

struct MusicSong {
  // BASS: tracker-module handle, stream handle.  FMOD: sample, tracker module.
  // The one a song does not use is 0.
  uintptr_t firstHandle = 0;
  uintptr_t secondHandle = 0;
  double volume = 0.0;
  double fadeStep = 0.0;
  double volumeCap = 1.0;
  bool stopWhenSilent = false;
  bool repeat = false;  // FMOD sample songs only

  // Moves the volume one fade step; the fade ends at the cap or at silence.
  // True when this step faded the song out.
  bool StepFade() {
    volume += fadeStep;
    if (volume > volumeCap) {
      volume = volumeCap;
      fadeStep = 0;
    } else if (volume < 0) {
      volume = 0;
      fadeStep = 0;
      return true;
    }
    return false;
  }
};

}  // namespace Zuvi

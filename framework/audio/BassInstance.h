// The entry table of the music library "bass.dll": one per process, shared
// with a reference count by its owners (the BASS music back-end).  A missing
// library or required entry point ends the program with an error box.
#pragma once

#include "platform/audio/AudioLibrary.h"

namespace Zuvi {

class BASS_INSTANCE {
 public:
  explicit BASS_INSTANCE(const char* fileName);
  virtual ~BASS_INSTANCE();
  BASS_INSTANCE(const BASS_INSTANCE&) = delete;
  BASS_INSTANCE& operator=(const BASS_INSTANCE&) = delete;

  void* mModule = nullptr;
  // BASS_SetConfig exists: BASS_Init and BASS_MusicLoad take their second forms.
  bool mVersion2 = false;

  Platform::Bass::Init1 BASS_Init = nullptr;
  Platform::Bass::Init2 BASS_Init2 = nullptr;
  Platform::Bass::NoArgs BASS_Free = nullptr;
  Platform::Bass::NoArgs BASS_Stop = nullptr;
  Platform::Bass::NoArgs BASS_Start = nullptr;
  Platform::Bass::SetGlobalVolumes BASS_SetGlobalVolumes = nullptr;
  Platform::Bass::SetVolume BASS_SetVolume = nullptr;
  Platform::Bass::MusicSetAmplify BASS_MusicSetAmplify = nullptr;
  Platform::Bass::SetConfig BASS_SetConfig = nullptr;
  Platform::Bass::ChannelOp BASS_ChannelStop = nullptr;
  Platform::Bass::ChannelOp BASS_ChannelPause = nullptr;
  Platform::Bass::ChannelOp BASS_ChannelResume = nullptr;
  Platform::Bass::ChannelSetAttributes BASS_ChannelSetAttributes = nullptr;
  // Positions a stream at a byte offset; optional, so callers check it.
  Platform::Bass::ChannelSetPosition BASS_ChannelSetPosition = nullptr;
  Platform::Bass::ChannelIsActive BASS_ChannelIsActive = nullptr;
  Platform::Bass::MusicLoad1 BASS_MusicLoad = nullptr;
  Platform::Bass::MusicLoad2 BASS_MusicLoad2 = nullptr;
  Platform::Bass::MusicPlay BASS_MusicPlay = nullptr;
  Platform::Bass::MusicPlayEx BASS_MusicPlayEx = nullptr;
  Platform::Bass::Free BASS_MusicFree = nullptr;
  Platform::Bass::StreamCreateFile BASS_StreamCreateFile = nullptr;
  Platform::Bass::Free BASS_StreamFree = nullptr;
  Platform::Bass::StreamPlay BASS_StreamPlay = nullptr;
};

// The shared table while it has owners, else null.
extern BASS_INSTANCE* gBassInstance;
void AcquireBassInstance();
void ReleaseBassInstance();

// Shows the error box of a library failure, then ends the program.
[[noreturn]] void AudioLibraryFatal(const char* text);

}  // namespace Zuvi

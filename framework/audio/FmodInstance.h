// The entry table of the sample and music library "fmod.dll": one per
// process, shared with a reference count by its owners (the sound manager
// when it decodes MP3 through it, the FMOD music back-end).  A missing
// library or entry point ends the program with an error box.
#pragma once

#include "platform/audio/AudioLibrary.h"

namespace Zuvi {

class FMOD_INSTANCE {
 public:
  explicit FMOD_INSTANCE(const char* fileName);
  virtual ~FMOD_INSTANCE();
  FMOD_INSTANCE(const FMOD_INSTANCE&) = delete;
  FMOD_INSTANCE& operator=(const FMOD_INSTANCE&) = delete;

  void* mModule = nullptr;
  Platform::Fmod::SetBufferSize FSOUND_SetBufferSize = nullptr;
  Platform::Fmod::SetHWND FSOUND_SetHWND = nullptr;
  Platform::Fmod::Init FSOUND_Init = nullptr;
  Platform::Fmod::Close FSOUND_Close = nullptr;
  Platform::Fmod::SampleLoad FSOUND_Sample_Load = nullptr;
  Platform::Fmod::SampleAlloc FSOUND_Sample_Alloc = nullptr;
  Platform::Fmod::SampleFree FSOUND_Sample_Free = nullptr;
  Platform::Fmod::SampleLock FSOUND_Sample_Lock = nullptr;
  Platform::Fmod::SampleUnlock FSOUND_Sample_Unlock = nullptr;
  Platform::Fmod::SampleSetLoopPoints FSOUND_Sample_SetLoopPoints = nullptr;
  Platform::Fmod::SampleGetLength FSOUND_Sample_GetLength = nullptr;
  Platform::Fmod::SampleGetDefaults FSOUND_Sample_GetDefaults = nullptr;
  Platform::Fmod::SampleGetMode FSOUND_Sample_GetMode = nullptr;
  Platform::Fmod::PlaySound FSOUND_PlaySound = nullptr;
  Platform::Fmod::ChannelOp FSOUND_StopSound = nullptr;
  Platform::Fmod::ChannelSetInt FSOUND_SetVolume = nullptr;
  Platform::Fmod::SetPaused FSOUND_SetPaused = nullptr;
  Platform::Fmod::SetLoopMode FSOUND_SetLoopMode = nullptr;
  Platform::Fmod::ChannelOp FSOUND_IsPlaying = nullptr;
  Platform::Fmod::StreamOpenFile FSOUND_Stream_OpenFile = nullptr;
  Platform::Fmod::StreamClose FSOUND_Stream_Close = nullptr;
  Platform::Fmod::StreamPlay FSOUND_Stream_Play = nullptr;
  Platform::Fmod::LoadSong FMUSIC_LoadSong = nullptr;
  Platform::Fmod::ModuleOp FMUSIC_PlaySong = nullptr;
  Platform::Fmod::ModuleOp FMUSIC_StopSong = nullptr;
  Platform::Fmod::ModuleSetFlag FMUSIC_SetLooping = nullptr;
  Platform::Fmod::ModuleSetInt FMUSIC_SetOrder = nullptr;
  Platform::Fmod::ModuleSetFlag FMUSIC_SetPaused = nullptr;
  Platform::Fmod::ModuleSetInt FMUSIC_SetMasterVolume = nullptr;
  Platform::Fmod::ModuleOp FMUSIC_IsPlaying = nullptr;
};

// The shared table while it has owners, else null.
extern FMOD_INSTANCE* gFmodInstance;
void AcquireFmodInstance();
void ReleaseFmodInstance();

}  // namespace Zuvi

/*
 * Binds the library's exported functions to typed pointers and keeps that table alive while anyone
 * holds it. The first acquire builds the table, and later ones only raise the count. The release
 * that brings the count to zero deletes the table and unloads the library, so each acquire needs
 * one matching release and no pointer from the table may be called afterwards.
 */
#include "framework/audio/FmodInstance.h"

#include <atomic>
#include <cstdio>

#include "framework/audio/BassInstance.h"

namespace Zuvi {

FMOD_INSTANCE* gFmodInstance = nullptr;

namespace {

std::atomic<int> gFmodCount{0};

// F is deduced from the slot, so the untyped address is cast to the type the field declares;
// nothing here checks that this type fits the export.
template <typename F>
void Take(void* module, F& slot, const char* exportName) {
  slot = reinterpret_cast<F>(Platform::GetAudioLibraryEntry(module, exportName));
  if (!slot) {
    char text[256];
    std::snprintf(text, sizeof text, "\"%s\" function not found in fmod.dll", exportName);
    AudioLibraryFatal(text);
  }
}

}  // namespace

FMOD_INSTANCE::FMOD_INSTANCE(const char* fileName) {
  mModule = Platform::LoadAudioLibrary(fileName);
  // Without a module the slots all stay null; AcquireFmodInstance tests mModule and reports the
  // failure.
  if (!mModule) return;
  // The names carry 32-bit stdcall decoration: the number after @ is the size of the arguments in
  // bytes, so @12 means three four-byte ones.
  Take(mModule, FSOUND_SetBufferSize, "_FSOUND_SetBufferSize@4");
  Take(mModule, FSOUND_SetHWND, "_FSOUND_SetHWND@4");
  Take(mModule, FSOUND_Init, "_FSOUND_Init@12");
  Take(mModule, FSOUND_Close, "_FSOUND_Close@0");
  Take(mModule, FSOUND_Sample_Load, "_FSOUND_Sample_Load@16");
  Take(mModule, FSOUND_Sample_Alloc, "_FSOUND_Sample_Alloc@28");
  Take(mModule, FSOUND_Sample_Free, "_FSOUND_Sample_Free@4");
  Take(mModule, FSOUND_Sample_Lock, "_FSOUND_Sample_Lock@28");
  Take(mModule, FSOUND_Sample_Unlock, "_FSOUND_Sample_Unlock@20");
  Take(mModule, FSOUND_Sample_SetLoopPoints, "_FSOUND_Sample_SetLoopPoints@12");
  Take(mModule, FSOUND_Sample_GetLength, "_FSOUND_Sample_GetLength@4");
  Take(mModule, FSOUND_Sample_GetDefaults, "_FSOUND_Sample_GetDefaults@20");
  Take(mModule, FSOUND_Sample_GetMode, "_FSOUND_Sample_GetMode@4");
  Take(mModule, FSOUND_PlaySound, "_FSOUND_PlaySound@8");
  Take(mModule, FSOUND_StopSound, "_FSOUND_StopSound@4");
  Take(mModule, FSOUND_SetVolume, "_FSOUND_SetVolume@8");
  Take(mModule, FSOUND_SetPaused, "_FSOUND_SetPaused@8");
  Take(mModule, FSOUND_SetLoopMode, "_FSOUND_SetLoopMode@8");
  Take(mModule, FSOUND_IsPlaying, "_FSOUND_IsPlaying@4");
  Take(mModule, FSOUND_Stream_OpenFile, "_FSOUND_Stream_OpenFile@12");
  Take(mModule, FSOUND_Stream_Close, "_FSOUND_Stream_Close@4");
  Take(mModule, FSOUND_Stream_Play, "_FSOUND_Stream_Play@8");
  Take(mModule, FMUSIC_LoadSong, "_FMUSIC_LoadSong@4");
  Take(mModule, FMUSIC_PlaySong, "_FMUSIC_PlaySong@4");
  Take(mModule, FMUSIC_StopSong, "_FMUSIC_StopSong@4");
  Take(mModule, FMUSIC_SetLooping, "_FMUSIC_SetLooping@8");
  Take(mModule, FMUSIC_SetOrder, "_FMUSIC_SetOrder@8");
  Take(mModule, FMUSIC_SetPaused, "_FMUSIC_SetPaused@8");
  Take(mModule, FMUSIC_SetMasterVolume, "_FMUSIC_SetMasterVolume@8");
  Take(mModule, FMUSIC_IsPlaying, "_FMUSIC_IsPlaying@4");
}

FMOD_INSTANCE::~FMOD_INSTANCE() { Platform::FreeAudioLibrary(mModule); }

void AcquireFmodInstance() {
  ++gFmodCount;
  if (!gFmodInstance) gFmodInstance = new FMOD_INSTANCE("fmod.dll");
  if (!gFmodInstance->mModule) AudioLibraryFatal("Can't find fmod.dll.");
}

void ReleaseFmodInstance() {
  // With no table the count is left untouched. With two owners, the first release goes from 2 to 1
  // and keeps the table; the second reaches 0.
  if (gFmodInstance && --gFmodCount <= 0) {
    delete gFmodInstance;
    gFmodInstance = nullptr;
  }
}

}  // namespace Zuvi

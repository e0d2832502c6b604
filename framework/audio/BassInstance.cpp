/*
 * Loads the audio library at run time and looks up its functions by name into one table that the
 * back-end calls through. The first AcquireBassInstance builds the table, and later calls only add
 * an owner. ReleaseBassInstance removes one, and the last release unloads the library and clears
 * gBassInstance. Each acquire therefore needs one release, and no entry may be called after the
 * last. Acquiring returns only if the library was loaded, because AudioLibraryFatal does not
 * return.
 */
#include "framework/audio/BassInstance.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/MessageBox.h"

namespace Zuvi {

BASS_INSTANCE* gBassInstance = nullptr;

namespace {

std::atomic<int> gBassCount{0};

// The slot's own type decides the cast, so each entry gets the signature declared for it in the
// table. A missing optional entry leaves its slot null for callers to test.
template <typename F>
void Take(void* module, F& slot, const char* name, bool required) {
  slot = reinterpret_cast<F>(Platform::GetAudioLibraryEntry(module, name));
  if (!slot && required) {
    char text[256];
    std::snprintf(text, sizeof text, "%s function not found in bass.dll", name);
    AudioLibraryFatal(text);
  }
}

}  // namespace

void AudioLibraryFatal(const char* text) {
  // Also on standard error, for runs where no box can be shown.
  std::fprintf(stderr, "Error: %s\n", text);
  std::fflush(stderr);
  Platform::ShowMessageBox("Error", text, Platform::MessageBoxButtons::Ok, Platform::MessageBoxIcon::Error);
  // The program cannot go on without the library; it ends as a failure.
  std::exit(1);
}

BASS_INSTANCE::BASS_INSTANCE(const char* fileName) {
  mModule = Platform::LoadAudioLibrary(fileName);
  // The null module is left for AcquireBassInstance to report.
  if (!mModule) return;
  Take(mModule, BASS_Init, "BASS_Init", true);
  Take(mModule, BASS_Free, "BASS_Free", true);
  Take(mModule, BASS_Stop, "BASS_Stop", true);
  Take(mModule, BASS_Start, "BASS_Start", true);
  // Either of the two volume functions will do, so both are looked up as optional and then checked
  // together.
  Take(mModule, BASS_SetGlobalVolumes, "BASS_SetGlobalVolumes", false);
  Take(mModule, BASS_SetVolume, "BASS_SetVolume", false);
  if (!BASS_SetGlobalVolumes && !BASS_SetVolume)
    AudioLibraryFatal("Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll");
  Take(mModule, BASS_SetConfig, "BASS_SetConfig", false);
  Take(mModule, BASS_MusicSetAmplify, "BASS_MusicSetAmplify", true);
  Take(mModule, BASS_ChannelStop, "BASS_ChannelStop", true);
  Take(mModule, BASS_ChannelPause, "BASS_ChannelPause", true);
  Take(mModule, BASS_ChannelResume, "BASS_ChannelResume", true);
  Take(mModule, BASS_ChannelSetAttributes, "BASS_ChannelSetAttributes", true);
  Take(mModule, BASS_ChannelSetPosition, "BASS_ChannelSetPosition", false);
  Take(mModule, BASS_ChannelIsActive, "BASS_ChannelIsActive", true);
  Take(mModule, BASS_MusicLoad, "BASS_MusicLoad", true);
  Take(mModule, BASS_MusicPlay, "BASS_MusicPlay", true);
  Take(mModule, BASS_MusicPlayEx, "BASS_MusicPlayEx", true);
  Take(mModule, BASS_MusicFree, "BASS_MusicFree", true);
  Take(mModule, BASS_StreamCreateFile, "BASS_StreamCreateFile", true);
  Take(mModule, BASS_StreamFree, "BASS_StreamFree", true);
  Take(mModule, BASS_StreamPlay, "BASS_StreamPlay", true);
  mVersion2 = BASS_SetConfig != nullptr;
  if (mVersion2) {
    // A version-2 library exports the longer argument lists under the same names.
    BASS_Init2 = reinterpret_cast<Platform::Bass::Init2>(reinterpret_cast<void*>(BASS_Init));
    BASS_MusicLoad2 = reinterpret_cast<Platform::Bass::MusicLoad2>(reinterpret_cast<void*>(BASS_MusicLoad));
    // Clearing the short forms leaves one usable pointer per function, so a call through the wrong
    // form meets null rather than a mismatched argument list.
    BASS_Init = nullptr;
    BASS_MusicLoad = nullptr;
  }
}

BASS_INSTANCE::~BASS_INSTANCE() { Platform::FreeAudioLibrary(mModule); }

void AcquireBassInstance() {
  ++gBassCount;
  if (!gBassInstance) gBassInstance = new BASS_INSTANCE("bass.dll");
  if (!gBassInstance->mModule) AudioLibraryFatal("Can't find bass.dll.");
}

void ReleaseBassInstance() {
  // After two acquires, the first release takes the count to 1 and keeps the table; the second
  // takes it to 0 and deletes it. Without a table the count is left alone.
  if (gBassInstance && --gBassCount <= 0) {
    delete gBassInstance;
    gBassInstance = nullptr;
  }
}

}  // namespace Zuvi

// The music and sample libraries the framework loads by file name and whose
// entry points it takes by name ("bass.dll", "fmod.dll").  Here the
// project's own back-end stands behind them: the libraries are tables of
// in-process functions over the shared mixer, Ogg Vorbis streams and PCM
// samples.  The entry-point types below are the argument lists the framework
// passes; each library file implements them.
//
// Tests can make a library or one of its entry points "missing"; a
// "bass.dll" without BASS_SetConfig presents itself as a version-1 library
// (first argument forms of BASS_Init and BASS_MusicLoad).
//
// Not provided: tracker modules (BASS_MusicLoad and FMUSIC_LoadSong load
// nothing) and MP3 (neither library decodes it).
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// Null when the library is not there.
void* LoadAudioLibrary(const std::string& fileName);
// Null when the library has no such entry point.
void* GetAudioLibraryEntry(void* library, const std::string& name);
void FreeAudioLibrary(void* library);

// Test hooks: an empty entry name marks the whole library.
void SetAudioLibraryMissing(const std::string& fileName, const std::string& entry, bool missing);
void ClearAudioLibraryHooks();
// How many loads of the library are in force (for the sharing test).
int AudioLibraryLoadCount(const std::string& fileName);

// --- "bass.dll" -------------------------------------------------------------
namespace Bass {
using BOOL = int;
using DWORD = uint32_t;
using QWORD = uint64_t;
using Init1 = BOOL (*)(int device, DWORD freq, DWORD flags, void* win);
using Init2 = BOOL (*)(int device, DWORD freq, DWORD flags, void* win, const void* clsid);
using NoArgs = BOOL (*)();
using SetGlobalVolumes = BOOL (*)(int musvol, int samvol, int strvol);
using SetVolume = BOOL (*)(DWORD volume);
using MusicSetAmplify = BOOL (*)(DWORD handle, DWORD amp);
using SetConfig = DWORD (*)(DWORD option, DWORD value);
using ChannelOp = BOOL (*)(DWORD handle);
using ChannelSetAttributes = BOOL (*)(DWORD handle, int freq, int volume, int pan);
using ChannelSetPosition = BOOL (*)(DWORD handle, QWORD pos);
using ChannelIsActive = DWORD (*)(DWORD handle);
using MusicLoad1 = DWORD (*)(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags);
using MusicLoad2 = DWORD (*)(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags, DWORD freq);
using MusicPlay = BOOL (*)(DWORD handle);
using MusicPlayEx = BOOL (*)(DWORD handle, DWORD pos, int flags, BOOL reset);
using Free = void (*)(DWORD handle);
using StreamCreateFile = DWORD (*)(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags);
using StreamPlay = BOOL (*)(DWORD handle, BOOL flush, DWORD flags);
}  // namespace Bass

// --- "fmod.dll" -------------------------------------------------------------
namespace Fmod {
struct Sample;
struct Stream;
struct Module;
using SetBufferSize = signed char (*)(int ms);
using SetHWND = signed char (*)(void* window);
using Init = signed char (*)(int mixRate, int maxChannels, unsigned flags);
using Close = void (*)();
using SampleLoad = Sample* (*)(int index, const char* name, unsigned mode, int memLength);
using SampleAlloc = Sample* (*)(int index, int length, unsigned mode, int freq, int vol, int pan, int pri);
using SampleFree = void (*)(Sample* sample);
using SampleLock = signed char (*)(Sample* sample, int offset, int length, void** ptr1, void** ptr2,
                                   unsigned* len1, unsigned* len2);
using SampleUnlock = signed char (*)(Sample* sample, void* ptr1, void* ptr2, unsigned len1, unsigned len2);
using SampleSetLoopPoints = signed char (*)(Sample* sample, int loopStart, int loopEnd);
using SampleGetLength = unsigned (*)(Sample* sample);
using SampleGetDefaults = signed char (*)(Sample* sample, int* freq, int* vol, int* pan, int* pri);
using SampleGetMode = unsigned (*)(Sample* sample);
using PlaySound = int (*)(int channel, Sample* sample);
using ChannelOp = signed char (*)(int channel);
using ChannelSetInt = signed char (*)(int channel, int value);
using SetPaused = signed char (*)(int channel, signed char paused);
using SetLoopMode = signed char (*)(int channel, unsigned mode);
using StreamOpenFile = Stream* (*)(const char* name, unsigned mode, int memLength);
using StreamClose = signed char (*)(Stream* stream);
using StreamPlay = int (*)(int channel, Stream* stream);
using LoadSong = Module* (*)(const char* name);
using ModuleOp = signed char (*)(Module* module);
using ModuleSetFlag = signed char (*)(Module* module, signed char flag);
using ModuleSetInt = signed char (*)(Module* module, int value);

constexpr int kFree = -1;  // FSOUND_FREE: any free index or channel
constexpr unsigned kLoopOff = 0x01;
constexpr unsigned kLoopNormal = 0x02;
constexpr unsigned k8Bits = 0x08;
constexpr unsigned k16Bits = 0x10;
constexpr unsigned kMono = 0x20;
constexpr unsigned kStereo = 0x40;
}  // namespace Fmod

}  // namespace Platform

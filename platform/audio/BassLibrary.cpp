// The "bass.dll" stand-in: BASS-shaped entry points over the shared mixer.
// Streams are Ogg Vorbis songs (MusicStream); handles are small numbers.
// Tracker modules are not supported: BASS_MusicLoad loads nothing and the
// module calls report failure.  Global volumes act on this library's own
// streams, never on the system mixer.
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioLibraryTables.h"
#include "platform/audio/MusicStream.h"

namespace Platform {

namespace {

using Bass::BOOL;
using Bass::DWORD;
using Bass::QWORD;

// ChannelIsActive translates MusicStream states into these numbers, and an unknown handle counts
// as stopped.
constexpr DWORD kActiveStopped = 0, kActivePlaying = 1, kActivePaused = 3;
constexpr DWORD kSampleLoop = 4;
constexpr DWORD kConfigBuffer = 0, kConfigGvolStream = 5, kConfigGvolMusic = 6;

// The channel keeps its own volume apart from the global factors, so ApplyVolume can work out the
// product again whenever one of them changes.
struct Channel {
  std::unique_ptr<MusicStream> stream;
  float volume = 1.0f;
};

// Members are destroyed in reverse order, so the streams, which refer to the device's mixer, go
// before the device does.
struct State {
  std::recursive_mutex lock;
  std::unique_ptr<AudioDevice> device;
  std::map<DWORD, Channel> streams;
  // Handles that Stop paused. Start resumes just these, so a stream the program paused through
  // ChannelPause stays paused.
  std::set<DWORD> pausedByStop;
  // Counting starts at 1 because StreamCreateFile returns 0 for failure.
  DWORD nextHandle = 1;
  float streamGlobal = 1.0f;
  float output = 1.0f;
  DWORD bufferMs = 500;
};

State& S() {
  static State s;
  return s;
}

void ApplyVolume(Channel& c) { c.stream->SetVolume(c.volume * S().streamGlobal * S().output); }

void ApplyAll() {
  for (auto& [h, c] : S().streams) ApplyVolume(c);
}

// The pointer stays good until that handle is erased, since a map does not move its other entries.
// Call it with the lock held.
Channel* Find(DWORD h) {
  auto it = S().streams.find(h);
  return it == S().streams.end() ? nullptr : &it->second;
}

BOOL DoInit(int device) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  if (S().device || device == 0) return 0;
  S().device = AudioDevice::Open();
  return S().device != nullptr;
}

// The two library versions pass different argument lists, so each needs its own entry; only the
// device number is used.
BOOL InitV1(int device, DWORD, DWORD, void*) { return DoInit(device); }
BOOL InitV2(int device, DWORD, DWORD, void*, const void*) { return DoInit(device); }

BOOL FreeAll() {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  // Streams go before the device because each one takes itself out of the mixer as it is
  // destroyed. nextHandle keeps counting, so an old handle cannot match a stream opened later.
  S().streams.clear();
  S().pausedByStop.clear();
  bool had = S().device != nullptr;
  S().device.reset();
  return had;
}

BOOL Stop() {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  if (!S().device) return 0;
  for (auto& [h, c] : S().streams) {
    // Streams already paused or stopped are left out of the set, otherwise Start would wake them.
    if (c.stream->GetState() == MusicStream::Playing) {
      c.stream->Pause();
      S().pausedByStop.insert(h);
    }
  }
  return 1;
}

BOOL Start() {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  if (!S().device) return 0;
  // Resume acts only on a paused stream, so one that was played again since Stop is not disturbed.
  for (DWORD h : S().pausedByStop)
    if (Channel* c = Find(h)) c->stream->Resume();
  S().pausedByStop.clear();
  return 1;
}

BOOL SetGlobalVolumes(int, int, int strvol) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  if (strvol < 0 || strvol > 100) return 0;
  S().streamGlobal = strvol / 100.0f;
  ApplyAll();
  return 1;
}

BOOL SetVolumeAll(DWORD volume) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  // The argument is unsigned, so a negative number from the caller arrives as a huge one and is
  // refused here too.
  if (volume > 100) return 0;
  S().output = volume / 100.0f;
  ApplyAll();
  return 1;
}

BOOL MusicSetAmplify(DWORD, DWORD) { return 0; }

DWORD SetConfig(DWORD option, DWORD value) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  switch (option) {
    case kConfigBuffer:
      S().bufferMs = value;
      return value;
    case kConfigGvolStream:
      // A value above 100 is not applied, and the call then answers with the volume still in
      // force.
      if (value <= 100) {
        S().streamGlobal = value / 100.0f;
        ApplyAll();
      }
      // Adding 0.5 rounds to the nearest whole number, so a product of 28.99 reads back as 29 and
      // not 28.
      return static_cast<DWORD>(S().streamGlobal * 100.0f + 0.5f);
    case kConfigGvolMusic:
      return value <= 100 ? value : 100;  // no modules to apply it to
    default:
      return static_cast<DWORD>(-1);
  }
}

BOOL ChannelStop(DWORD h) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  Channel* c = Find(h);
  if (!c) return 0;
  c->stream->Stop();
  // Without this, a later Start could resume the stream after it had been played again and paused
  // on purpose.
  S().pausedByStop.erase(h);
  return 1;
}

BOOL ChannelPause(DWORD h) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  Channel* c = Find(h);
  if (!c || c->stream->GetState() != MusicStream::Playing) return 0;
  c->stream->Pause();
  return 1;
}

BOOL ChannelResume(DWORD h) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  Channel* c = Find(h);
  if (!c || c->stream->GetState() != MusicStream::Paused) return 0;
  c->stream->Resume();
  return 1;
}

BOOL ChannelSetAttributes(DWORD h, int, int volume, int) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  Channel* c = Find(h);
  if (!c) return 0;
  // A volume of -1 keeps the present one. The other two attributes are accepted but not used.
  if (volume != -1) {
    if (volume < 0 || volume > 100) return 0;
    c->volume = volume / 100.0f;
    ApplyVolume(*c);
  }
  return 1;
}

// The position is a byte offset in the decoded 16-bit PCM, not in the Ogg file.
BOOL ChannelSetPosition(DWORD h, QWORD pos) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  Channel* c = Find(h);
  return c && c->stream->SetPosition(pos);
}

DWORD ChannelIsActive(DWORD h) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  Channel* c = Find(h);
  if (!c) return kActiveStopped;
  switch (c->stream->GetState()) {
    case MusicStream::Playing:
      return kActivePlaying;
    case MusicStream::Paused:
      return kActivePaused;
    default:
      return kActiveStopped;
  }
}

DWORD MusicLoadV1(BOOL, const void*, DWORD, DWORD, DWORD) { return 0; }
DWORD MusicLoadV2(BOOL, const void*, DWORD, DWORD, DWORD, DWORD) { return 0; }
BOOL MusicPlay(DWORD) { return 0; }
BOOL MusicPlayEx(DWORD, DWORD, int, BOOL) { return 0; }
void MusicFree(DWORD) {}

// With mem set, file is an address and offset and length select the block there; otherwise file is
// a path and both are ignored. The new stream is silent until StreamPlay.
DWORD StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  if (!S().device || !file) return 0;
  std::unique_ptr<MusicStream> stream =
      mem ? MusicStream::OpenMemory(S().device->Mixer(), static_cast<const uint8_t*>(file) + offset, length)
          : MusicStream::OpenFile(S().device->Mixer(), static_cast<const char*>(file));
  if (!stream) return 0;
  DWORD h = S().nextHandle++;
  Channel& c = S().streams[h];
  c.stream = std::move(stream);
  // A new stream starts at full volume, so the global factors set earlier must be applied to it
  // now.
  ApplyVolume(c);
  return h;
}

// Erasing the entry destroys the stream, which leaves the mixer first. An unknown handle does
// nothing.
void StreamFree(DWORD h) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  S().streams.erase(h);
  S().pausedByStop.erase(h);
}

// A nonzero flush starts the song from the beginning; otherwise it goes on from where it stands.
// Only the loop bit of flags is read.
BOOL StreamPlay(DWORD h, BOOL flush, DWORD flags) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  Channel* c = Find(h);
  if (!c) return 0;
  c->stream->Play((flags & kSampleLoop) != 0, flush != 0);
  return 1;
}

}  // namespace

AudioEntryList BassLibraryEntries(bool version2) {
  AudioEntryList e = {
      {"BASS_Init", version2 ? EntryPointer(&InitV2) : EntryPointer(&InitV1)},
      {"BASS_Free", EntryPointer(&FreeAll)},
      {"BASS_Stop", EntryPointer(&Stop)},
      {"BASS_Start", EntryPointer(&Start)},
      {"BASS_SetGlobalVolumes", EntryPointer(&SetGlobalVolumes)},
      {"BASS_SetVolume", EntryPointer(&SetVolumeAll)},
      {"BASS_MusicSetAmplify", EntryPointer(&MusicSetAmplify)},
      {"BASS_ChannelStop", EntryPointer(&ChannelStop)},
      {"BASS_ChannelPause", EntryPointer(&ChannelPause)},
      {"BASS_ChannelResume", EntryPointer(&ChannelResume)},
      {"BASS_ChannelSetAttributes", EntryPointer(&ChannelSetAttributes)},
      {"BASS_ChannelSetPosition", EntryPointer(&ChannelSetPosition)},
      {"BASS_ChannelIsActive", EntryPointer(&ChannelIsActive)},
      {"BASS_MusicLoad", version2 ? EntryPointer(&MusicLoadV2) : EntryPointer(&MusicLoadV1)},
      {"BASS_MusicPlay", EntryPointer(&MusicPlay)},
      {"BASS_MusicPlayEx", EntryPointer(&MusicPlayEx)},
      {"BASS_MusicFree", EntryPointer(&MusicFree)},
      {"BASS_StreamCreateFile", EntryPointer(&StreamCreateFile)},
      {"BASS_StreamFree", EntryPointer(&StreamFree)},
      {"BASS_StreamPlay", EntryPointer(&StreamPlay)},
  };
  // Version 2 also differs in the argument lists of BASS_Init and BASS_MusicLoad, chosen in the
  // table above.
  if (version2) e.push_back({"BASS_SetConfig", EntryPointer(&SetConfig)});
  return e;
}

void BassLibraryUnloaded() {
  // A library loaded again starts from its defaults.
  FreeAll();
  std::lock_guard<std::recursive_mutex> g(S().lock);
  S().streamGlobal = 1.0f;
  S().output = 1.0f;
  S().bufferMs = 500;
}

}  // namespace Platform

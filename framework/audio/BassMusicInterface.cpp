/*
 * Plays music by song number through the shared BASS table. Loading opens a file as a stream or a
 * module and keeps its handle and volume state in mSongs; the playback calls look the number up
 * there and do nothing if it is unknown. Fades are only set up by FadeIn and FadeOut: Update has
 * to be called repeatedly to move the volumes and send them to the library. The constructor
 * acquires the table that every playback call relies on, and the destructor gives it up.
 */
#include "framework/audio/BassMusicInterface.h"

#include "framework/audio/BassInstance.h"
#include "platform/audio/AudioMixer.h"

namespace Zuvi {

namespace {
constexpr uint32_t kLoop = 4;           // BASS_SAMPLE_LOOP
constexpr uint32_t kRampModule = 0x200;  // BASS_MUSIC_RAMP with version 2
// The same two flags combined: kLoop | kRampModule.
constexpr uint32_t kModuleLoadFlagsV2 = 0x204;
constexpr uint32_t kConfigBuffer = 0, kConfigGvolStream = 5, kConfigGvolMusic = 6;

// Gives the part after the last dot with A to Z lowered, so "Song.OGG" gives "ogg". A name without
// a dot gives an empty string, which LoadMusic treats as a module.
std::string LowerExtension(const std::string& file) {
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = file.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}
}  // namespace

BassMusicInterface::BassMusicInterface(Platform::WindowHandle windowHandle) {
  AcquireBassInstance();
  void* window = reinterpret_cast<void*>(static_cast<uintptr_t>(windowHandle));
  BASS_INSTANCE* bass = gBassInstance;
  // The library's start-up may change the output volume; the program's own
  // master volume is saved and written back around it.
  const double saved = Platform::AudioMixer::Shared().MasterVolume();
  if (bass->mVersion2) {
    bass->BASS_Init2(1, 44100, 0, window, nullptr);
    bass->BASS_SetConfig(kConfigBuffer, 2000);
  } else {
    bass->BASS_Init(-1, 44100, 0, window);
  }
  Platform::AudioMixer::Shared().SetMasterVolume(saved);
  bass->BASS_Start();
  mGlobalVolumeScale = 40;
}

BassMusicInterface::~BassMusicInterface() {
  // Stopping and freeing must come before the release, which may delete the table they are called
  // through. The songs are not freed one by one, as BASS_Free releases what the library holds.
  gBassInstance->BASS_Stop();
  gBassInstance->BASS_Free();
  ReleaseBassInstance();
  mSongs.clear();
}

// The pointer leads into mSongs, so it must not be kept after the song is unloaded.
const MusicSong* BassMusicInterface::Song(int id) const {
  auto it = mSongs.find(id);
  return it == mSongs.end() ? nullptr : &it->second;
}

uint32_t BassMusicInterface::Handle(const MusicSong& song) {
  // A stored song has just one handle that is not zero: the first for a module, the second for a
  // stream.
  return static_cast<uint32_t>(song.firstHandle ? song.firstHandle : song.secondHandle);
}

void BassMusicInterface::ApplyVolume(const MusicSong& song) {
  // The library takes whole percentages, so 0.5 is sent as 50. The -1 and -101 leave the frequency
  // and the panning as they are.
  gBassInstance->BASS_ChannelSetAttributes(Handle(song), -1, static_cast<int>(song.volume * 100), -101);
}

bool BassMusicInterface::LoadMusic(int id, const std::string& fileName) {
  // An id already loaded keeps its song; nothing new is opened for it.
  if (mSongs.count(id)) return true;
  BASS_INSTANCE* bass = gBassInstance;
  MusicSong song;
  const std::string ext = LowerExtension(fileName);
  if (ext == "wav" || ext == "ogg" || ext == "mp3") {
    song.secondHandle = bass->BASS_StreamCreateFile(0, fileName.c_str(), 0, 0, 0);
  } else if (bass->mVersion2) {
    song.firstHandle = bass->BASS_MusicLoad2(0, fileName.c_str(), 0, 0, kModuleLoadFlagsV2, 0);
  } else {
    song.firstHandle = bass->BASS_MusicLoad(0, fileName.c_str(), 0, 0, kLoop);
  }
  // Nothing is stored on failure, so a later call with the same id tries again.
  if (!song.firstHandle && !song.secondHandle) return false;
  mSongs[id] = song;
  return true;
}

bool BassMusicInterface::LoadMusicFromMemory(int id, const void* data, int size) {
  if (mSongs.count(id)) return true;
  // Tested before the cast below, which would turn a negative size into a huge one.
  if (size <= 0) return false;
  MusicSong song;
  // Data in memory is opened as a stream whatever its format. No copy of it is made here.
  song.secondHandle = gBassInstance->BASS_StreamCreateFile(1, data, 0, static_cast<uint32_t>(size), 0);
  if (!song.secondHandle) return false;
  mSongs[id] = song;
  return true;
}

void BassMusicInterface::StartSong(MusicSong& song, int offset, bool noLoop, bool fromCurrentForModule) {
  BASS_INSTANCE* bass = gBassInstance;
  if (song.firstHandle) {
    const uint32_t module = static_cast<uint32_t>(song.firstHandle);
    // Only FadeIn asks for this: with offset -1 a module goes on from its current position under
    // the flags it was loaded with, which include kLoop.
    if (fromCurrentForModule && offset == -1) {
      bass->BASS_MusicPlay(module);
    } else {
      int flags = noLoop ? 0 : static_cast<int>(kLoop);
      if (bass->mVersion2) flags |= kRampModule;
      bass->BASS_MusicPlayEx(module, static_cast<uint32_t>(offset), flags, 1);
    }
    return;
  }
  const uint32_t stream = static_cast<uint32_t>(song.secondHandle);
  // Offset -1 plays without a flush, so a stopped stream goes on from where it was. Any other
  // offset flushes, and only a positive one is then also positioned.
  bass->BASS_StreamPlay(stream, offset != -1, noLoop ? 0 : kLoop);
  // A positive offset positions the stream, when the library can.
  if (offset > 0 && bass->BASS_ChannelSetPosition) bass->BASS_ChannelSetPosition(stream, static_cast<uint64_t>(offset));
}

void BassMusicInterface::PlayMusic(int id, int offset, bool noLoop) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  MusicSong& song = it->second;
  // A plain start cancels a running fade and returns to the cap. The volume is sent before
  // playback starts, so the song does not begin at an old level.
  song.volume = song.volumeCap;
  song.fadeStep = 0;
  song.stopWhenSilent = noLoop;
  ApplyVolume(song);
  gBassInstance->BASS_ChannelStop(Handle(song));
  StartSong(song, offset, noLoop, false);
}

void BassMusicInterface::StopMusic(int id) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  // The zero is only stored, not sent: a later FadeIn rises from it, while PlayMusic replaces it
  // with the cap.
  it->second.volume = 0;
  gBassInstance->BASS_ChannelStop(Handle(it->second));
}

void BassMusicInterface::PauseMusic(int id) {
  auto it = mSongs.find(id);
  if (it != mSongs.end()) gBassInstance->BASS_ChannelPause(Handle(it->second));
}

void BassMusicInterface::ResumeMusic(int id) {
  auto it = mSongs.find(id);
  if (it != mSongs.end()) gBassInstance->BASS_ChannelResume(Handle(it->second));
}

void BassMusicInterface::StopAllMusic() {
  for (auto& [id, song] : mSongs) {
    song.volume = 0;
    gBassInstance->BASS_ChannelStop(Handle(song));
  }
}

void BassMusicInterface::FreeSong(const MusicSong& song) {
  if (song.secondHandle)
    gBassInstance->BASS_StreamFree(static_cast<uint32_t>(song.secondHandle));
  else
    gBassInstance->BASS_MusicFree(static_cast<uint32_t>(song.firstHandle));
}

void BassMusicInterface::UnloadMusic(int id) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  // The song is stopped and freed while its entry still holds the handle. StopMusic does not
  // change the map, so the iterator stays valid.
  StopMusic(id);
  FreeSong(it->second);
  mSongs.erase(it);
}

void BassMusicInterface::UnloadAllMusic() {
  StopAllMusic();
  for (auto& [id, song] : mSongs) FreeSong(song);
  mSongs.clear();
}

void BassMusicInterface::PauseAllMusic() {
  for (auto& [id, song] : mSongs) gBassInstance->BASS_ChannelPause(Handle(song));
}

void BassMusicInterface::ResumeAllMusic() {
  for (auto& [id, song] : mSongs) gBassInstance->BASS_ChannelResume(Handle(song));
}

void BassMusicInterface::FadeIn(int id, int offset, double speed, bool noLoop) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  MusicSong& song = it->second;
  song.fadeStep = speed;
  song.stopWhenSilent = noLoop;
  gBassInstance->BASS_ChannelStop(Handle(song));
  // The fade begins at the song's present volume, which is 0 after StopMusic, and Update moves it
  // from there.
  ApplyVolume(song);
  StartSong(song, offset, noLoop, true);
}

void BassMusicInterface::FadeOut(int id, bool stopWhenSilent, double speed) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  // A song already at volume 0 is given no downward step.
  if (it->second.volume != 0) it->second.fadeStep = -speed;
  it->second.stopWhenSilent = stopWhenSilent;
}

void BassMusicInterface::FadeOutAll(bool stopWhenSilent, double speed) {
  for (auto& [id, song] : mSongs) {
    // Unlike FadeOut, this sets the step on silent songs as well.
    song.fadeStep = -speed;
    song.stopWhenSilent = stopWhenSilent;
  }
}

void BassMusicInterface::SetSongVolume(int id, double volume) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  it->second.volume = volume;
  ApplyVolume(it->second);
}

void BassMusicInterface::SetSongVolumeCap(int id, double cap) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  it->second.volumeCap = cap;
  // A lower cap pulls the volume down at once, but a higher one does not raise it: at 0.8 a cap of
  // 0.5 gives 0.5, and a later cap of 1.0 leaves it there until something else, such as PlayMusic,
  // changes it.
  if (cap < it->second.volume) it->second.volume = cap;
  ApplyVolume(it->second);
}

bool BassMusicInterface::IsPlaying(int id) {
  auto it = mSongs.find(id);
  // The value 1 means playing; a paused or stalled channel reports another value and so counts as
  // not playing.
  return it != mSongs.end() && gBassInstance->BASS_ChannelIsActive(Handle(it->second)) == 1;
}

void BassMusicInterface::SetVolume(double volume) {
  BASS_INSTANCE* bass = gBassInstance;
  if (bass->mVersion2) {
    // Modules and streams have separate global volumes, so both are set: 0.75 sends 75 to each.
    bass->BASS_SetConfig(kConfigGvolMusic, static_cast<uint32_t>(static_cast<int>(volume * 100)));
    bass->BASS_SetConfig(kConfigGvolStream, static_cast<uint32_t>(static_cast<int>(volume * 100)));
    return;
  }
  // Without version 2, full volume is the scale set in the constructor, 40, so 0.5 gives 20.
  const int m = static_cast<int>(mGlobalVolumeScale * volume);
  if (bass->BASS_SetGlobalVolumes)
    bass->BASS_SetGlobalVolumes(m, m, m);
  else
    bass->BASS_SetVolume(static_cast<uint32_t>(m));  // a library that only has the output volume
}

void BassMusicInterface::SetAmplification(int id, double amplification) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  // Sent as a whole percentage: 0.5 becomes 50.
  gBassInstance->BASS_MusicSetAmplify(Handle(it->second), static_cast<uint32_t>(static_cast<int>(amplification * 100)));
}

void BassMusicInterface::Update() {
  for (auto& [id, song] : mSongs) {
    // A step of 0 means no fade, so songs at a steady volume cost no library calls.
    if (song.fadeStep == 0) continue;
    if (song.StepFade() && song.stopWhenSilent) gBassInstance->BASS_ChannelStop(Handle(song));
    // Sent after a stop as well, so the channel's level agrees with the stored volume.
    ApplyVolume(song);
  }
}

}  // namespace Zuvi

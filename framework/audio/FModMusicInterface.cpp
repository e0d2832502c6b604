/*
 * Plays music through fmod in two forms: modules, driven by the FMUSIC calls, and samples, driven
 * by the FSOUND calls on the channel whose number is the song id. The load methods put a song in
 * mSongs; the control methods look it up there and leave an unknown id alone. A fade is stored as
 * a step in the song, and Update must be called repeatedly to carry it out. Volume reaches fmod
 * through ApplyVolume, which multiplies a scale, the master volume and the song's own.
 */
#include "framework/audio/FModMusicInterface.h"

#include <cstring>
#include <vector>

#include "framework/audio/FmodInstance.h"
#include "platform/FileSystem.h"

namespace Zuvi {

namespace {

using Platform::Fmod::k8Bits;
using Platform::Fmod::kFree;
using Platform::Fmod::kLoopNormal;
using Platform::Fmod::kLoopOff;
using Platform::Fmod::kMono;

void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
// Byte by byte: a ranged insert here draws a false overflow warning from the
// compiler in the thread-sanitizer build.
void PutTag(std::vector<uint8_t>& v, const char* tag) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

FModMusicInterface::FModMusicInterface() { AcquireFmodInstance(); }

FModMusicInterface::~FModMusicInterface() {
  ReleaseFmodInstance();
  mSongs.clear();
}

const MusicSong* FModMusicInterface::Song(int id) const {
  auto it = mSongs.find(id);
  return it == mSongs.end() ? nullptr : &it->second;
}

void FModMusicInterface::ApplyVolume(int id, const MusicSong& song) {
  FMOD_INSTANCE* fmod = gFmodInstance;
  if (ModuleOf(song))
    fmod->FMUSIC_SetMasterVolume(ModuleOf(song), static_cast<int>(mModuleVolumeScale * mMasterVolume * song.volume));
  else
    fmod->FSOUND_SetVolume(id, static_cast<int>(mSampleVolumeScale * mMasterVolume * song.volume));
}

void FModMusicInterface::StopSong(int id, const MusicSong& song) {
  if (ModuleOf(song))
    gFmodInstance->FMUSIC_StopSong(ModuleOf(song));
  else
    gFmodInstance->FSOUND_StopSound(id);
}

bool FModMusicInterface::LoadMusic(int id, const std::string& fileName) {
  // An id in use reports success and keeps its song, whatever the new file name is.
  if (mSongs.count(id)) return true;
  Platform::Fmod::Module* module = gFmodInstance->FMUSIC_LoadSong(fileName.c_str());
  if (!module) return false;
  MusicSong song;
  // Modules go into secondHandle and samples into firstHandle; ModuleOf decides which set of fmod
  // calls a song gets.
  song.secondHandle = reinterpret_cast<uintptr_t>(module);
  mSongs[id] = song;
  return true;
}

// Starts at the volume cap and cancels any fade. A sample song ignores offset and noLoop: it loops
// according to the repeat flag given when it was loaded.
void FModMusicInterface::PlayMusic(int id, int offset, bool noLoop) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  FMOD_INSTANCE* fmod = gFmodInstance;
  MusicSong& song = it->second;
  song.volume = song.volumeCap;
  song.fadeStep = 0;
  if (Platform::Fmod::Module* module = ModuleOf(song)) {
    ApplyVolume(id, song);
    fmod->FMUSIC_SetLooping(module, !noLoop);
    fmod->FMUSIC_PlaySong(module);
    fmod->FMUSIC_SetOrder(module, offset);
  } else {
    fmod->FSOUND_PlaySound(id, SampleOf(song));
    // Loop mode and volume belong to the channel, so they are set once the sample is playing on
    // it.
    fmod->FSOUND_SetLoopMode(id, song.repeat ? kLoopNormal : kLoopOff);
    ApplyVolume(id, song);
  }
}

void FModMusicInterface::StopMusic(int id) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  // A later FadeIn starts from the current volume, so after a stop it rises from silence.
  it->second.volume = 0;
  StopSong(id, it->second);
}

void FModMusicInterface::PauseMusic(int id) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  if (ModuleOf(it->second))
    gFmodInstance->FMUSIC_SetPaused(ModuleOf(it->second), 1);
  else
    gFmodInstance->FSOUND_SetPaused(id, 1);
}

void FModMusicInterface::ResumeMusic(int id) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  if (ModuleOf(it->second))
    gFmodInstance->FMUSIC_SetPaused(ModuleOf(it->second), 0);
  else
    gFmodInstance->FSOUND_SetPaused(id, 0);
}

void FModMusicInterface::StopAllMusic() {
  for (auto& [id, song] : mSongs) {
    song.volume = 0;
    StopSong(id, song);
  }
}

// Unlike PlayMusic this leaves the volume where it is and does not restart a song that is already
// playing, so a fade-out can be turned round midway. An offset of -1 keeps the module's position.
void FModMusicInterface::FadeIn(int id, int offset, double speed, bool noLoop) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  FMOD_INSTANCE* fmod = gFmodInstance;
  MusicSong& song = it->second;
  song.fadeStep = speed;
  if (Platform::Fmod::Module* module = ModuleOf(song)) {
    ApplyVolume(id, song);
    fmod->FMUSIC_SetLooping(module, !noLoop);
    if (!fmod->FMUSIC_IsPlaying(module)) fmod->FMUSIC_PlaySong(module);
    if (offset != -1) fmod->FMUSIC_SetOrder(module, offset);
  } else {
    if (!fmod->FSOUND_IsPlaying(id)) fmod->FSOUND_PlaySound(id, SampleOf(song));
    fmod->FSOUND_SetLoopMode(id, song.repeat ? kLoopNormal : kLoopOff);
    ApplyVolume(id, song);
  }
}

void FModMusicInterface::FadeOut(int id, bool stopWhenSilent, double speed) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  // A positive speed becomes a downward step: 0.01 is stored as -0.01. A speed of 0 amounts to no
  // fade, as Update skips such songs.
  it->second.fadeStep = -speed;
  it->second.stopWhenSilent = stopWhenSilent;
}

void FModMusicInterface::FadeOutAll(bool stopWhenSilent, double speed) {
  // Only the song with the lowest id fades.
  if (mSongs.empty()) return;
  MusicSong& song = mSongs.begin()->second;
  song.fadeStep = -speed;
  song.stopWhenSilent = stopWhenSilent;
}

void FModMusicInterface::SetSongVolume(int id, double volume) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return;
  it->second.volume = volume;
  ApplyVolume(id, it->second);
}

bool FModMusicInterface::IsPlaying(int id) {
  auto it = mSongs.find(id);
  if (it == mSongs.end()) return false;
  if (ModuleOf(it->second)) return gFmodInstance->FMUSIC_IsPlaying(ModuleOf(it->second)) != 0;
  return gFmodInstance->FSOUND_IsPlaying(id) != 0;
}

void FModMusicInterface::SetVolume(double volume) {
  mMasterVolume = volume;
  for (auto& [id, song] : mSongs) ApplyVolume(id, song);
}

void FModMusicInterface::Update() {
  for (auto& [id, song] : mSongs) {
    if (song.fadeStep == 0) continue;
    // The stop needs both a true result from StepFade and stopWhenSilent. ApplyVolume follows
    // either way, so fmod also gets the volume of the last step.
    if (song.StepFade() && song.stopWhenSilent) StopSong(id, song);
    ApplyVolume(id, song);
  }
}

// For "music\theme" the copy is "music\cached_theme.wav" and the source "music\theme.ogg". The
// copy is tried first and its date is not compared, so after replacing the source the copy has to
// be deleted too.
Platform::Fmod::Sample* FModMusicInterface::LoadSample(const std::string& name) {
  FMOD_INSTANCE* fmod = gFmodInstance;
  const size_t sep = name.find_last_of("\\/");
  const std::string folder = sep == std::string::npos ? std::string() : name.substr(0, sep + 1);
  const std::string base = sep == std::string::npos ? name : name.substr(sep + 1);
  const std::string copy = folder + "cached_" + base + ".wav";

  if (Platform::Fmod::Sample* s = fmod->FSOUND_Sample_Load(kFree, copy.c_str(), 0, 0)) return s;
  Platform::Fmod::Sample* s = fmod->FSOUND_Sample_Load(kFree, (name + ".ogg").c_str(), 0, 0);
  if (!s) return nullptr;

  // Keep a decoded copy beside the source for the next run.
  const unsigned mode = fmod->FSOUND_Sample_GetMode(s);
  int rate = 0;
  fmod->FSOUND_Sample_GetDefaults(s, &rate, nullptr, nullptr, nullptr);
  const uint32_t channels = (mode & kMono) ? 1 : 2;
  const uint32_t bits = (mode & k8Bits) ? 8 : 16;
  // Bytes per frame: 16-bit stereo gives 2 x 16 / 8 = 4, so 1000 frames take 4000 bytes.
  const uint32_t align = channels * bits / 8;
  const uint32_t bytes = fmod->FSOUND_Sample_GetLength(s) * align;
  void *p1 = nullptr, *p2 = nullptr;
  unsigned l1 = 0, l2 = 0;
  if (fmod->FSOUND_Sample_Lock(s, 0, static_cast<int>(bytes), &p1, &p2, &l1, &l2)) {
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // 36 covers "WAVE" (4), the "fmt " chunk (24) and the "data" header (8).
    Put32(out, bytes + 36);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate) * align);
    Put16(out, align);
    Put16(out, bits);
    PutTag(out, "data");
    Put32(out, bytes);
    const uint8_t* data = static_cast<const uint8_t*>(p1);
    out.insert(out.end(), data, data + std::min<unsigned>(l1, bytes));
    Platform::WriteFileAtomic(copy, out.data(), out.size());
    fmod->FSOUND_Sample_Unlock(s, p1, p2, l1, l2);
  }
  return s;
}

bool FModMusicInterface::LoadSampleSong(int id, const std::string& file, bool repeat) {
  if (mSongs.count(id)) return true;
  Platform::Fmod::Sample* s = LoadSample(file);
  if (!s) return false;
  MusicSong song;
  song.firstHandle = reinterpret_cast<uintptr_t>(s);
  song.repeat = repeat;
  mSongs[id] = song;
  return true;
}

// Copies both parts into one new sample, so a single channel plays across the change from the
// first part to the second without starting another sound.
bool FModMusicInterface::LoadJoinedSampleSong(int id, const std::string& first, const std::string& second,
                                              bool repeat) {
  if (mSongs.count(id)) return true;
  FMOD_INSTANCE* fmod = gFmodInstance;
  Platform::Fmod::Sample* a = LoadSample(first);
  Platform::Fmod::Sample* b = LoadSample(second);
  auto freeBoth = [&] {
    if (a) fmod->FSOUND_Sample_Free(a);
    if (b) fmod->FSOUND_Sample_Free(b);
  };
  if (!a || !b) {
    freeBoth();
    return false;
  }
  int freqA = 0, freqB = 0;
  fmod->FSOUND_Sample_GetDefaults(a, &freqA, nullptr, nullptr, nullptr);
  fmod->FSOUND_Sample_GetDefaults(b, &freqB, nullptr, nullptr, nullptr);
  const unsigned mode = fmod->FSOUND_Sample_GetMode(a);
  // One sample has a single rate and a single mode, so parts that differ cannot be joined.
  if (freqA != freqB || mode != fmod->FSOUND_Sample_GetMode(b)) {
    freeBoth();
    return false;
  }
  const unsigned lenA = fmod->FSOUND_Sample_GetLength(a);
  const unsigned lenB = fmod->FSOUND_Sample_GetLength(b);
  Platform::Fmod::Sample* joined = fmod->FSOUND_Sample_Alloc(kFree, static_cast<int>(lenA + lenB),
                                                             mode | kLoopNormal, freqA, 255, 128, 0);
  if (!joined) {
    freeBoth();
    return false;
  }
  // Lengths and loop points count samples, while locks and copies count bytes.
  const unsigned bytesPerSample = ((mode & kMono) ? 1 : 2) * ((mode & k8Bits) ? 1 : 2);
  void *dst = nullptr, *dst2 = nullptr;
  unsigned dstLen = 0, dstLen2 = 0;
  if (fmod->FSOUND_Sample_Lock(joined, 0, static_cast<int>((lenA + lenB) * bytesPerSample), &dst, &dst2, &dstLen,
                               &dstLen2)) {
    unsigned done = 0;
    for (Platform::Fmod::Sample* part : {a, b}) {
      const unsigned len = (part == a ? lenA : lenB) * bytesPerSample;
      void *src = nullptr, *src2 = nullptr;
      unsigned srcLen = 0, srcLen2 = 0;
      if (fmod->FSOUND_Sample_Lock(part, 0, static_cast<int>(len), &src, &src2, &srcLen, &srcLen2)) {
        // Takes the smallest of what was locked, what is wanted and what room is left; the inner
        // min keeps the unsigned subtraction from wrapping once done passes dstLen.
        const unsigned n = std::min({srcLen, len, dstLen - std::min(done, dstLen)});
        std::memcpy(static_cast<uint8_t*>(dst) + done, src, n);
        fmod->FSOUND_Sample_Unlock(part, src, src2, srcLen, srcLen2);
      }
      // Advances by the full length even if less was copied, so the second part starts at lenA,
      // where the loop begins. With lenA 1000 in 16-bit stereo that is byte 4000.
      done += len;
    }
    fmod->FSOUND_Sample_Unlock(joined, dst, dst2, dstLen, dstLen2);
  }
  freeBoth();
  // The first part plays once, then the second part repeats.
  fmod->FSOUND_Sample_SetLoopPoints(joined, static_cast<int>(lenA), static_cast<int>(lenA + lenB));
  MusicSong song;
  song.firstHandle = reinterpret_cast<uintptr_t>(joined);
  // PlayMusic and FadeIn set the channel's loop mode from this, so with repeat false the loop is
  // switched off and the song ends after the second part.
  song.repeat = repeat;
  mSongs[id] = song;
  return true;
}

}  // namespace Zuvi

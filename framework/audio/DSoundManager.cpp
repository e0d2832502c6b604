/*
 * Keeps decoded sounds by id and plays them through a fixed set of channels. A load empties the
 * id, then tries the cached copy and the source formats in turn until one fills a buffer obtained
 * from CreateSoundBuffer. CreateInstance finds a free channel, has DSoundInstance duplicate the
 * id's buffer, and applies the id's base volume and pan. The manager owns the instances, so a
 * returned pointer lasts only until its channel is reclaimed. With a device open, a sound must be
 * loaded before instances can be made from it.
 */
#include "framework/audio/DSoundManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/audio/FmodInstance.h"
#include "framework/resources/CxMemFile.h"
#include "framework/resources/DataPack.h"
#include "platform/FileSystem.h"
#include "platform/audio/OggReader.h"


namespace Zuvi {

namespace {

uint32_t SystemTicks() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint32_t Be32(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

void Put16(std::vector<uint8_t>& v, uint16_t x) {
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

// Buffers larger than this are refused, as the sound device refuses them.
constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;

// The entry's bytes from the image container; false when it has no such entry.
bool ReadPackEntry(DataPack* pack, const std::string& name, std::vector<uint8_t>& out) {
  // Serves as a marker: if ReadEntry leaves data pointing here, the entry was not found. Otherwise
  // data is a heap block that must be freed after the copy.
  static char missing[] = "error";
  char* data = missing;
  int size = 0;
  pack->ReadEntry(data, size, name);
  if (data == missing) return false;
  out.assign(data, data + (size > 0 ? size : 0));
  std::free(data);
  return true;
}

// Tremor reads the entry through a memory file.
size_t MemFileRead(void* buffer, size_t size, size_t count, void* file) {
  return static_cast<CxMemFile*>(file)->Read(buffer, size, count);
}
int MemFileSeek(void* file, int64_t offset, int whence) {
  return static_cast<CxMemFile*>(file)->Seek(static_cast<long>(offset), whence) ? 0 : -1;
}
long MemFileTell(void* file) { return static_cast<CxMemFile*>(file)->Tell(); }

}  // namespace

uint64_t FileWriteTime(const std::string& path) {
  int64_t nanoseconds = 0;
  if (!Platform::FileWriteTime(path, nanoseconds)) return 0;
  // 100 ns steps counted from 1601 (11,644,473,600 seconds before 1970).
  return static_cast<uint64_t>(nanoseconds / 100) + 11644473600ull * 10000000ull;
}

DSoundManager::DSoundManager(Platform::WindowHandle window, bool useFmod) : mUseFmod(useFmod), mTicks(&SystemTicks) {
  for (double& v : mBaseVolumes) v = 1.0;
  if (!window) return;
  mDevice = Platform::AudioDevice::Open();
  if (mDevice && mUseFmod) {
    AcquireFmodInstance();
    // Records that this object holds a share, so the destructor closes and releases fmod only if
    // it was acquired here.
    mFmodShare = true;
    gFmodInstance->FSOUND_SetHWND(reinterpret_cast<void*>(static_cast<uintptr_t>(window)));
    gFmodInstance->FSOUND_SetBufferSize(200);
    gFmodInstance->FSOUND_Init(44100, 64, 2);
  }
}

// Instances go first because they refer to the sound buffers, and the device goes last because it
// made those buffers. Left to member order, mDevice would be destroyed before both.
DSoundManager::~DSoundManager() {
  DeleteAllInstances();
  ReleaseAllSounds();
  if (mFmodShare) {
    gFmodInstance->FSOUND_Close();
    ReleaseFmodInstance();
  }
  mDevice.reset();
}

bool DSoundManager::IsReady() { return mDevice != nullptr; }

Platform::PcmFormat DSoundManager::SoundFormat(unsigned id) const {
  return HasSound(id) ? mSoundBuffers[id]->Format() : Platform::PcmFormat{};
}

// Searches from the highest id down and tries only the first empty one: if that load fails the
// result is -1, even when lower ids are free. Without a device LoadSound succeeds but fills
// nothing, so the next call returns the same id.
int DSoundManager::LoadIntoFreeId(const std::string& baseName) {
  for (int id = kMaxSoundIds - 1; id >= 0; --id) {
    if (!mSoundBuffers[id]) return LoadSound(static_cast<unsigned>(id), baseName) ? id : -1;
  }
  return -1;
}

bool DSoundManager::LoadSound(unsigned id, const std::string& baseName) {
  return LoadChain(id, baseName, nullptr, false);
}

bool DSoundManager::LoadSoundFromPack(unsigned id, const std::string& baseName, DataPack* pack) {
  return LoadChain(id, baseName, pack, true);
}

bool DSoundManager::LoadChain(unsigned id, const std::string& name, DataPack* pack, bool fromPack) {
  if (id >= kMaxSoundIds) return false;
  // Done before any attempt, so a failed load leaves the id empty rather than holding the old
  // sound.
  ReleaseSound(id);
  if (!mDevice) return true;

  // Only relative names have a cached copy: "sounds\click" maps to "cached\sounds\click.wav",
  // while "C:\click" or "\click" gives an empty cacheName, which WriteCache ignores.
  const bool relative = name.size() > 2 && name[0] != '\\' && name[0] != '/' && name[1] != ':';
  const std::string cacheName = relative ? "cached\\" + name + ".wav" : std::string();
  if (relative && ReadWav(id, cacheName)) return true;
  if (ReadWav(id, name + ".wav")) return true;
  if (mUseFmod && DecodeMp3(id, name + ".mp3")) {
    WriteCache(id, cacheName, name + ".mp3");
    return true;
  }
  if (fromPack) {
    std::vector<uint8_t> entry;
    // A name absent from the pack ends the search here; an entry that is present but does not
    // decode still falls through to the .au file.
    if (!pack || !ReadPackEntry(pack, name + ".ogg", entry)) return false;
    if (DecodeOggMemory(id, entry.data(), entry.size())) return true;
  } else if (DecodeOggFile(id, name + ".ogg")) {
    return true;
  }
  if (ReadAu(id, name + ".au")) {
    WriteCache(id, cacheName, name + ".au");
    return true;
  }
  return false;
}

// Clears the id first, so on failure buffer and size agree that nothing is loaded. A size of 0 is
// refused, hence a file with no samples counts as a failed load.
bool DSoundManager::CreateSoundBuffer(unsigned id, const Platform::PcmFormat& format, uint32_t bytes) {
  mSoundBuffers[id].reset();
  mSoundByteSizes[id] = 0;
  if (bytes == 0 || bytes > kMaxBufferBytes || !mDevice) return false;
  mSoundBuffers[id] = mDevice->CreateBuffer(format, bytes);
  if (!mSoundBuffers[id]) return false;
  mSoundByteSizes[id] = bytes;
  return true;
}

void DSoundManager::FailLoad(unsigned id) {
  mSoundBuffers[id].reset();
  mSoundByteSizes[id] = 0;
}

// Walks the chunks until the first "data" chunk, which ends the load either way. A "fmt " or "dep
// " chunk therefore has an effect only if it comes before the samples.
bool DSoundManager::ReadWav(unsigned id, const std::string& path) {
  std::vector<uint8_t> file;
  if (!Platform::ReadWholeFile(path, file)) return false;
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
    return false;
  Platform::PcmFormat format;  // 1 channel, 22050 Hz, 16 bits until a "fmt " chunk says otherwise
  size_t pos = 12;
  while (pos + 8 <= file.size()) {
    const uint8_t* chunk = file.data() + pos;
    const uint32_t size = Le32(chunk + 4);
    const size_t body = pos + 8;
    const size_t avail = file.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (avail < 16) return false;
      // Only format tag 1, plain PCM, is accepted. Channels, rate and bits sit at body offsets 2,
      // 4 and 14; the byte rate and block align before the bits are skipped.
      if (Le16(chunk + 8) != 1) return false;
      format.channels = Le16(chunk + 10);
      format.rate = static_cast<int>(Le32(chunk + 12));
      format.bits = Le16(chunk + 22);
    } else if (std::memcmp(chunk, "dep ", 4) == 0) {
      if (avail < 2) return false;
      // The body is a 2-byte name length, the name, then the 8-byte write time, low half first.
      // With a 7-character name the time starts at chunk + 17.
      const uint16_t len = Le16(chunk + 8);
      if (avail < 2u + len + 8u) return false;
      std::string source(reinterpret_cast<const char*>(chunk + 10), std::min<uint16_t>(len, 255));
      const uint64_t recorded = Le32(chunk + 10 + len) | (static_cast<uint64_t>(Le32(chunk + 14 + len)) << 32);
      if (FileWriteTime(source) != recorded) return false;  // stale: the source changed or is gone
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (size > avail) return false;  // the file ends inside its samples
      if (!CreateSoundBuffer(id, format, size)) return false;
      std::memcpy(mSoundBuffers[id]->Lock(), chunk + 8, size);
      if (!mSoundBuffers[id]->Unlock()) {
        FailLoad(id);
        return false;
      }
      return true;
    }
    if (size > avail) break;
    pos = body + size;
  }
  return false;
}

bool DSoundManager::DecodeOggFile(unsigned id, const std::string& path) {
  auto reader = Platform::OggReader::OpenFile(path);
  return reader && FillFromOgg(id, *reader);
}

bool DSoundManager::DecodeOggMemory(unsigned id, const uint8_t* data, size_t size) {
  if (size == 0 || size > 0x7FFFFFFF) return false;
  CxMemFile file(const_cast<uint8_t*>(data), static_cast<int>(size));
  Platform::OggSource source;
  source.handle = &file;
  source.read = &MemFileRead;
  source.seek = &MemFileSeek;
  source.tell = &MemFileTell;
  // The reader calls back into file, which must outlive it; being declared later, the reader is
  // destroyed first.
  auto reader = Platform::OggReader::OpenSource(source);
  return reader && FillFromOgg(id, *reader);
}

bool DSoundManager::FillFromOgg(unsigned id, Platform::OggReader& reader) {
  Platform::PcmFormat format{reader.Channels(), reader.Rate(), 16};
  const uint32_t samples = static_cast<uint32_t>(reader.TotalSamples());
  // Widened to 64 bits so the product cannot wrap before the limit check. One second of 44100 Hz
  // stereo is 44100 x 2 x 2 = 176400 bytes.
  const uint64_t bytes = static_cast<uint64_t>(samples) * format.channels * 2;
  if (bytes > kMaxBufferBytes || !CreateSoundBuffer(id, format, static_cast<uint32_t>(bytes))) return false;
  uint8_t* out = mSoundBuffers[id]->Lock();
  uint32_t filled = 0;
  while (filled < bytes) {
    const long got = reader.Read(out + filled, static_cast<int>(std::min<uint64_t>(bytes - filled, 1 << 20)));
    if (got <= 0) break;
    filled += static_cast<uint32_t>(got);
  }
  if (!mSoundBuffers[id]->Unlock() || filled != bytes) {
    FailLoad(id);  // the stream ended early or did not decode
    return false;
  }
  return true;
}

// Lets fmod decode the whole file into a sample of its own, copies the PCM into the id's buffer,
// and frees the sample on each path once it has been loaded.
bool DSoundManager::DecodeMp3(unsigned id, const std::string& path) {
  FMOD_INSTANCE* fmod = gFmodInstance;
  if (!fmod) return false;
  Platform::Fmod::Sample* sample = fmod->FSOUND_Sample_Load(Platform::Fmod::kFree, path.c_str(), 0, 0);
  if (!sample) return false;
  const unsigned mode = fmod->FSOUND_Sample_GetMode(sample);
  int freq = 0;
  fmod->FSOUND_Sample_GetDefaults(sample, &freq, nullptr, nullptr, nullptr);
  Platform::PcmFormat format{(mode & Platform::Fmod::kMono) ? 1 : 2, freq, (mode & Platform::Fmod::k8Bits) ? 8 : 16};
  const uint64_t bytes = static_cast<uint64_t>(fmod->FSOUND_Sample_GetLength(sample)) * format.BlockAlign();
  if (bytes > kMaxBufferBytes || !CreateSoundBuffer(id, format, static_cast<uint32_t>(bytes))) {
    fmod->FSOUND_Sample_Free(sample);
    return false;
  }
  uint8_t* out = mSoundBuffers[id]->Lock();
  void *p1 = nullptr, *p2 = nullptr;
  unsigned l1 = 0, l2 = 0;
  if (fmod->FSOUND_Sample_Lock(sample, 0, static_cast<int>(bytes), &p1, &p2, &l1, &l2)) {
    std::memcpy(out, p1, std::min<uint64_t>(l1, bytes));
    fmod->FSOUND_Sample_Unlock(sample, p1, p2, l1, l2);
  }
  mSoundBuffers[id]->Unlock();
  fmod->FSOUND_Sample_Free(sample);
  return true;
}

// Works in segments of 16 codes: the high nibble chooses the step, which doubles from 2 to 256 as
// m falls from the 0xF0 segment to the 0x80 one. Codes from 0x80 up are positive, the rest
// negative: 0xFF gives 0, 0x80 gives (0x9EE0 - 0x80 x 256) x 4 = 31616, and 0x00 gives -31616.
int16_t DSoundManager::MuLawToLinear(uint8_t b) {
  const int sign = b >= 0x80 ? 1 : -1;
  const int m = b | 0x80;
  int v;
  if (m >= 0xF0)
    v = (0xFF - m) * 2;
  else if (m >= 0xE0)
    v = (0xF7 - m) * 4;
  else if (m >= 0xD0)
    v = (0xEB - m) * 8;
  else if (m >= 0xC0)
    v = (0xDD - m) * 16;
  else if (m >= 0xB0)
    v = (0xCE - m) * 32;
  else if (m >= 0xA0)
    v = 0x2FA0 - m * 64;
  else if (m >= 0x90)
    v = 0x5760 - m * 128;
  else
    v = 0x9EE0 - m * 256;
  return static_cast<int16_t>(sign * v * 4);
}

// The header is six big-endian 32-bit words: magic, data offset, data size, encoding, rate and
// channels. Encoding 1 is mu-law and grows to 16 bits, so 8000 file bytes fill 16000; encoding 2
// is 8-bit linear and keeps its size.
bool DSoundManager::ReadAu(unsigned id, const std::string& path) {
  std::vector<uint8_t> file;
  if (!Platform::ReadWholeFile(path, file)) return false;
  if (file.size() < 24 || std::memcmp(file.data(), ".snd", 4) != 0) return false;
  const uint32_t offset = Be32(&file[4]);
  const uint32_t size = Be32(&file[8]);
  const uint32_t encoding = Be32(&file[12]);
  const uint32_t rate = Be32(&file[16]);
  const uint32_t channels = Be32(&file[20]);
  if (encoding != 1 && encoding != 2) return false;
  if (rate > 100000 || channels < 1 || channels > 2) return false;
  Platform::PcmFormat format{static_cast<int>(channels), static_cast<int>(rate), encoding == 1 ? 16 : 8};
  const uint64_t bytes = static_cast<uint64_t>(size) * format.bits / 8;
  // The offset is compared first, so the subtraction cannot wrap.
  if (offset > file.size() || size > file.size() - offset) return false;  // fewer bytes than promised
  if (bytes > kMaxBufferBytes || !CreateSoundBuffer(id, format, static_cast<uint32_t>(bytes))) return false;
  const uint8_t* in = file.data() + offset;
  uint8_t* out = mSoundBuffers[id]->Lock();
  for (uint32_t i = 0; i < size; ++i) {
    if (encoding == 1) {
      const int16_t s = MuLawToLinear(in[i]);
      out[2 * i] = static_cast<uint8_t>(s & 0xFF);
      out[2 * i + 1] = static_cast<uint8_t>((s >> 8) & 0xFF);
    } else {
      // Sun 8-bit linear is signed; the buffer's 8-bit samples are unsigned.
      out[i] = static_cast<uint8_t>(in[i] ^ 0x80);
    }
  }
  if (!mSoundBuffers[id]->Unlock()) {
    FailLoad(id);
    return false;
  }
  return true;
}

void DSoundManager::WriteCache(unsigned id, const std::string& cacheName, const std::string& sourceName) {
  if (cacheName.empty() || id >= kMaxSoundIds || !mSoundBuffers[id]) return;
  Platform::SoundBuffer& buffer = *mSoundBuffers[id];
  const Platform::PcmFormat format = buffer.Format();
  const uint32_t dataSize = buffer.Bytes();
  const uint16_t nameLen = static_cast<uint16_t>(std::min<size_t>(sourceName.size(), 0xFFFF));
  const uint64_t time = FileWriteTime(sourceName);
  std::vector<uint8_t> out;
  // 62 is the fixed part: 12 for RIFF and WAVE, 24 for "fmt ", 18 for "dep " without the name, and
  // 8 for the "data" header.
  out.reserve(62 + nameLen + dataSize);
  PutTag(out, "RIFF");
  Put32(out, dataSize + 36);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(format.channels));
  Put32(out, static_cast<uint32_t>(format.rate));
  Put32(out, static_cast<uint32_t>(format.rate * format.BlockAlign()));
  Put16(out, static_cast<uint16_t>(format.BlockAlign()));
  Put16(out, static_cast<uint16_t>(format.bits));
  // This chunk has to be written before "data", because ReadWav stops at the samples and would not
  // see a later one.
  PutTag(out, "dep ");
  Put32(out, nameLen + 10u);
  Put16(out, nameLen);
  out.insert(out.end(), sourceName.begin(), sourceName.begin() + nameLen);
  Put32(out, static_cast<uint32_t>(time));
  Put32(out, static_cast<uint32_t>(time >> 32));
  PutTag(out, "data");
  Put32(out, dataSize);
  const uint8_t* data = buffer.Lock();
  out.insert(out.end(), data, data + dataSize);
  buffer.Unlock();

  std::string path = Platform::ResolveFilePath(cacheName);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) Platform::MakeFolders(path.substr(0, slash));
  // The result is not checked: if the write fails the sound stays loaded and is decoded again next
  // time.
  Platform::WriteFileAtomic(path, out.data(), out.size());
}

// The id's base volume and pan stay as set and apply to the next sound loaded under it.
void DSoundManager::ReleaseSound(unsigned id) {
  if (id >= kMaxSoundIds) return;
  mSoundBuffers[id].reset();
  mSoundByteSizes[id] = 0;
}

// Reaches instances that already exist, whereas SetSoundVolume and SetSoundPan affect only those
// created afterwards.
void DSoundManager::SetGlobalVolume(double volume) {
  mGlobalVolume = volume;
  for (auto& ch : mChannels)
    if (ch) ch->ApplyVolume();
}

bool DSoundManager::SetSoundVolume(unsigned id, double volume) {
  if (id >= kMaxSoundIds) return false;
  mBaseVolumes[id] = volume;
  return true;
}

bool DSoundManager::SetSoundPan(unsigned id, int pan) {
  if (id >= kMaxSoundIds) return false;
  mBasePans[id] = pan;
  return true;
}

SoundInstance* DSoundManager::CreateInstance(unsigned id) {
  if (id >= kMaxSoundIds) return nullptr;
  const uint32_t now = mTicks();
  // Sweeps all channels when more than a second has passed since the last sweep. Unsigned
  // subtraction survives the wrap of the tick count: from 4294967000 to 1000 is 1296 ms.
  if (now - mLastReclaimTime > 1000) {
    for (auto& ch : mChannels)
      if (ch && ch->IsReleased()) ch.reset();
    mLastReclaimTime = now;
  }
  int channel = -1;
  for (int i = 0; i < kMaxSoundChannels; ++i) {
    if (!mChannels[i]) {
      channel = i;
      break;
    }
    // IsReleased also releases an auto-release instance that has finished, so its channel can be
    // taken before the next sweep.
    if (mChannels[i]->IsReleased()) {
      mChannels[i].reset();
      channel = i;
      break;
    }
  }
  // With every channel held the request is dropped; no playing sound is cut off to make room.
  if (channel < 0) return nullptr;

  Platform::SoundBuffer* source = nullptr;
  if (mDevice) {
    source = mSoundBuffers[id].get();
    if (!source) return nullptr;
  }
  std::unique_ptr<DSoundInstance> inst = DSoundInstance::Create(this, source);
  if (!inst) {
    // The mixer refused a copy of the buffer: this effect is not played.
    std::fprintf(stderr, "Sound %u not played: its buffer could not be duplicated\n", id);
    return nullptr;
  }
  mChannels[channel] = std::move(inst);
  mChannels[channel]->SetBasePan(mBasePans[id]);
  mChannels[channel]->SetBaseVolume(mBaseVolumes[id]);
  return mChannels[channel].get();
}

void DSoundManager::ReleaseAllSounds() {
  for (unsigned id = 0; id < kMaxSoundIds; ++id) ReleaseSound(id);
}

void DSoundManager::DeleteAllInstances() {
  for (auto& ch : mChannels) ch.reset();
}

double DSoundManager::GetSystemVolume() { return Platform::AudioMixer::Shared().MasterVolume(); }

void DSoundManager::SetSystemVolume(double volume) { Platform::AudioMixer::Shared().SetMasterVolume(volume); }

void DSoundManager::Refresh() {}

void DSoundManager::AttachWindow(Platform::WindowHandle, bool) {
  // The mixer plays for the whole process; there is no window to bind it to.
}

void DSoundManager::StopAllInstances() {
  for (auto& ch : mChannels) {
    if (!ch) continue;
    // Stop clears the auto-release flag. Putting it back lets IsReleased reclaim the stopped
    // instance; otherwise its channel would stay taken until someone released it.
    const bool autoRelease = ch->AutoRelease();
    ch->Stop();
    ch->SetAutoRelease(autoRelease);
  }
}

}  // namespace Zuvi

// The "fmod.dll" stand-in: FMOD-3-shaped sample and channel calls over the
// shared mixer.  Samples load from PCM WAV and Ogg Vorbis files (fully
// decoded) and play on numbered channels; streams are Ogg Vorbis songs.
// Neither MP3 nor tracker modules can be decoded here: such loads return
// none, and the module calls report failure.
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioLibraryTables.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/OggReader.h"

namespace Platform {
namespace Fmod {
// A loaded or allocated sound. PlaySound gives each channel a share of data and copies the
// defaults into the new buffer, so later changes to the defaults reach only later plays.
struct Sample {
  std::shared_ptr<std::vector<uint8_t>> data;
  PcmFormat format;
  unsigned mode = 0;
  int freq = 44100, vol = 255, pan = 128, pri = 0;
  uint32_t loopStart = 0, loopEnd = 0;
};
// The address of this object is the handle the program holds.
struct Stream {
  std::unique_ptr<MusicStream> music;
};
// No object of this type is created; it gives the module calls a pointer type for their arguments.
struct Module {};
}  // namespace Fmod

namespace {

using Fmod::Module;
using Fmod::Sample;
using Fmod::Stream;
using Fmod::kFree;
using Fmod::kLoopNormal;
using Fmod::kLoopOff;
using Fmod::kMono;
using Fmod::kStereo;
using Fmod::k8Bits;
using Fmod::k16Bits;

// The paused flag tells a buffer halted by SetPaused from one that has played to its end, since
// neither is playing.
struct ChannelState {
  std::unique_ptr<SoundBuffer> buffer;
  bool paused = false;
};

// Handles given out are raw addresses of the objects owned by samples and streams. The device is
// declared before the channels and streams, so it is destroyed after them.
struct State {
  std::recursive_mutex lock;
  std::unique_ptr<AudioDevice> device;
  std::vector<ChannelState> channels;
  std::vector<std::unique_ptr<Sample>> samples;
  std::vector<std::unique_ptr<Stream>> streams;
  int bufferMs = 50;
};

State& S() {
  static State s;
  return s;
}

// The top byte is widened to unsigned before the shift, because a value of 0x80 or more moved up
// 24 bits does not fit a signed int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Mode bits for a loaded sample, taken from its real format. Looping is off, so it plays once
// unless SetLoopMode changes the channel.
unsigned ModeOf(const PcmFormat& f) {
  return (f.channels == 1 ? kMono : kStereo) | (f.bits == 8 ? k8Bits : k16Bits) | kLoopOff;
}

// A plain PCM RIFF WAVE file.
bool DecodeWav(const std::vector<uint8_t>& file, PcmFormat& fmt, std::vector<uint8_t>& pcm) {
  // The header is 12 bytes: the RIFF tag, a size that is not checked, and the WAVE tag.
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
    return false;
  bool haveFmt = false;
  size_t pos = 12;
  // Each chunk is a 4-byte tag and a 4-byte size followed by its body. The condition makes sure
  // the tag and size can be read.
  while (pos + 8 <= file.size()) {
    const uint8_t* c = file.data() + pos;
    uint32_t size = Le32(c + 4);
    size_t body = pos + 8;
    // The loop condition keeps body within the file, so the subtraction cannot wrap, while adding
    // size to body might.
    if (size > file.size() - body) return false;
    if (std::memcmp(c, "fmt ", 4) == 0 && size >= 16) {
      // Format tag 1 is plain PCM; other encodings are refused. The offsets count from the chunk's
      // tag, so the body starts at c + 8.
      if (Le16(c + 8) != 1) return false;
      fmt.channels = Le16(c + 10);
      fmt.rate = static_cast<int>(Le32(c + 12));
      fmt.bits = Le16(c + 22);
      haveFmt = true;
    } else if (std::memcmp(c, "data", 4) == 0) {
      // The format chunk has to come before the data, as the samples cannot be interpreted without
      // it. Decoding ends at the first data chunk.
      if (!haveFmt || !fmt.Valid()) return false;
      pcm.assign(file.begin() + body, file.begin() + body + size);
      return true;
    }
    // Reached after the format chunk and after unknown chunks, which are skipped by their size.
    pos = body + size;
  }
  return false;
}

bool DecodeOgg(const std::string& name, PcmFormat& fmt, std::vector<uint8_t>& pcm) {
  auto reader = OggReader::OpenFile(name);
  if (!reader) return false;
  fmt.channels = reader->Channels();
  fmt.rate = reader->Rate();
  fmt.bits = 16;
  pcm.clear();
  uint8_t chunk[4096];
  long got;
  while ((got = reader->Read(chunk, sizeof chunk)) > 0) pcm.insert(pcm.end(), chunk, chunk + got);
  // Zero from Read means the end of the song and a negative number an error, so a file that breaks
  // off with an error is refused even if part of it was decoded.
  return got == 0 && !pcm.empty();
}

// Takes ownership and returns the handle. Growth of the vector moves only the owning pointers, so
// the sample's address holds until SampleFree or Close.
Sample* Keep(std::unique_ptr<Sample> s) {
  Sample* raw = s.get();
  S().samples.push_back(std::move(s));
  return raw;
}

// Compares addresses without reading through s, so a null, freed or made-up handle can be tested.
// Calls that take a sample check it here before using it.
bool Known(Sample* s) {
  for (auto& k : S().samples)
    if (k.get() == s) return true;
  return false;
}

// Null for a number out of range, and for every number before Init or after Close, when the list
// is empty.
ChannelState* ChannelAt(int ch) {
  if (ch < 0 || ch >= static_cast<int>(S().channels.size())) return nullptr;
  return &S().channels[ch];
}

signed char SetBufferSize(int ms) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  // The size can be set only before Init opens the device.
  if (S().device || ms <= 0) return 0;
  S().bufferMs = ms;
  return 1;
}

signed char SetHWND(void*) { return 1; }

// Accepts 1 to 1024 channels. The mix rate must be positive but is not otherwise used, since
// output stays at the mixer's own rate. A second call fails until Close.
signed char Init(int mixRate, int maxChannels, unsigned) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  if (S().device || mixRate <= 0 || maxChannels <= 0 || maxChannels > 1024) return 0;
  S().device = AudioDevice::Open();
  if (!S().device) return 0;
  S().channels.clear();
  // The list keeps this size until Close, so a ChannelState pointer stays valid during a call.
  S().channels.resize(maxChannels);
  return 1;
}

void Close() {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  // Channels and streams use the device's mixer, so they are dropped before the device. Every
  // sample and stream handle given out becomes unknown.
  S().channels.clear();
  S().streams.clear();
  S().samples.clear();
  S().device.reset();
}

// The decoder is chosen by the file name's ending alone; the mode and the two integers are
// ignored.
Sample* SampleLoad(int, const char* name, unsigned, int) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  if (!S().device || !name) return nullptr;
  auto s = std::make_unique<Sample>();
  std::vector<uint8_t> pcm;
  std::string n = name;
  // Takes the last four characters and lowers their case, so "Door.WAV" gives ".wav". A shorter
  // name gives no ending and the load returns none.
  std::string ext = n.size() >= 4 ? n.substr(n.size() - 4) : "";
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool ok = false;
  if (ext == ".ogg") {
    ok = DecodeOgg(n, s->format, pcm);
  } else if (ext == ".wav") {
    std::vector<uint8_t> file;
    ok = ReadWholeFile(n, file) && DecodeWav(file, s->format, pcm);
  }
  // At least one whole frame is required.
  if (!ok || pcm.size() < static_cast<size_t>(s->format.BlockAlign())) return nullptr;
  // Drops a partial frame at the end: 16-bit stereo has 4 bytes a frame, so 4098 bytes become
  // 4096.
  pcm.resize(pcm.size() - pcm.size() % s->format.BlockAlign());
  s->data = std::make_shared<std::vector<uint8_t>>(std::move(pcm));
  s->mode = ModeOf(s->format);
  // The default frequency is the file's own rate, which plays it at its natural pitch.
  s->freq = s->format.rate;
  return Keep(std::move(s));
}

// The length is in frames, so 1000 frames of 16-bit stereo take 4000 bytes. Without the stereo bit
// the sample is mono, and without the 8-bit one it is 16-bit.
Sample* SampleAlloc(int, int length, unsigned mode, int freq, int vol, int pan, int pri) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  if (!S().device || length <= 0 || freq < 100 || freq > 100000) return nullptr;
  auto s = std::make_unique<Sample>();
  s->format.channels = (mode & kStereo) ? 2 : 1;
  s->format.bits = (mode & k8Bits) ? 8 : 16;
  s->format.rate = freq;
  s->mode = mode;
  s->freq = freq;
  s->vol = vol;
  s->pan = pan;
  s->pri = pri;
  try {
    // The new sample is silent: unsigned 8-bit audio rests at 0x80, signed 16-bit audio at 0.
    s->data = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(length) * s->format.BlockAlign(),
                                                     s->format.bits == 8 ? 0x80 : 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return Keep(std::move(s));
}

void SampleFree(Sample* s) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  for (auto it = S().samples.begin(); it != S().samples.end(); ++it) {
    if (it->get() == s) {
      // Channels playing it keep its bytes alive through their own share.
      S().samples.erase(it);
      return;
    }
  }
}

// Offset and length are in bytes. The pointer leads into the sample's own bytes, clipped at their
// end: with 4000 bytes, offset 3000 and length 2000 give 1000.
signed char SampleLock(Sample* s, int offset, int length, void** p1, void** p2, unsigned* l1, unsigned* l2) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  if (!Known(s) || offset < 0 || length < 0 || static_cast<size_t>(offset) > s->data->size()) return 0;
  size_t avail = s->data->size() - offset;
  *p1 = s->data->data() + offset;
  *l1 = static_cast<unsigned>(std::min<size_t>(length, avail));
  // The bytes form one unbroken block, so the second part is always empty.
  if (p2) *p2 = nullptr;
  if (l2) *l2 = 0;
  return 1;
}

// Writes went straight into the sample, so there is nothing to copy back; only the handle is
// checked.
signed char SampleUnlock(Sample* s, void*, void*, unsigned, unsigned) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  return Known(s);
}

// The points are only stored here and take effect at the next PlaySound; channels already playing
// keep theirs.
signed char SampleSetLoopPoints(Sample* s, int start, int end) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  if (!Known(s) || start < 0 || end < 0) return 0;
  s->loopStart = static_cast<uint32_t>(start);
  s->loopEnd = static_cast<uint32_t>(end);
  return 1;
}

// Counts frames, not bytes: 4000 bytes of 16-bit stereo are 1000.
unsigned SampleGetLength(Sample* s) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  return Known(s) ? static_cast<unsigned>(s->data->size() / s->format.BlockAlign()) : 0;
}

signed char SampleGetDefaults(Sample* s, int* freq, int* vol, int* pan, int* pri) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  if (!Known(s)) return 0;
  if (freq) *freq = s->freq;
  if (vol) *vol = s->vol;
  if (pan) *pan = s->pan;
  if (pri) *pri = s->pri;
  return 1;
}

unsigned SampleGetMode(Sample* s) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  return Known(s) ? s->mode : 0;
}

// Turns a linear 0..255 volume into hundredths of a decibel: 128 gives 2000 * log10(128 / 255),
// about -598. Zero is handled first because its logarithm has no finite value.
int Attenuation(int vol) {
  if (vol <= 0) return kSilence;
  if (vol >= 255) return 0;
  return std::max(kSilence, static_cast<int>(2000.0 * std::log10(vol / 255.0)));
}

// Returns the channel used, or -1 on failure. A channel asked for by number is taken over even
// while it plays.
int PlaySound(int channel, Sample* s) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  if (!S().device || !Known(s)) return -1;
  if (channel == kFree) {
    for (size_t i = 0; i < S().channels.size(); ++i) {
      ChannelState& c = S().channels[i];
      // A paused channel counts as taken although its buffer is not playing, otherwise a new sound
      // would replace it before it could resume.
      if (!c.buffer || (!c.paused && !c.buffer->IsPlaying())) {
        channel = static_cast<int>(i);
        break;
      }
    }
  }
  ChannelState* c = ChannelAt(channel);
  if (!c) return -1;
  // The old sound is dropped before the new one is made, so a failure below leaves the channel
  // empty.
  c->buffer.reset();
  c->paused = false;
  auto buffer = SoundBuffer::CreateShared(S().device->Mixer(), s->format, s->data);
  if (!buffer) return -1;
  buffer->SetFrequency(static_cast<uint32_t>(s->freq));
  buffer->SetVolume(Attenuation(s->vol));
  buffer->SetLoopPoints(s->loopStart, s->loopEnd);
  // The buffer moves into the channel only once it plays; until then a return destroys it.
  if (!buffer->Play((s->mode & kLoopNormal) != 0)) return -1;
  c->buffer = std::move(buffer);
  return channel;
}

// An empty channel also returns 1; only a number out of range fails.
signed char StopSound(int channel) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  ChannelState* c = ChannelAt(channel);
  if (!c) return 0;
  c->buffer.reset();
  c->paused = false;
  return 1;
}

signed char SetChannelVolume(int channel, int vol) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  ChannelState* c = ChannelAt(channel);
  if (!c || !c->buffer) return 0;
  // Clamping brings 300 down to 255, which is no attenuation, and a negative volume up to 0, which
  // is silence.
  return c->buffer->SetVolume(Attenuation(std::clamp(vol, 0, 255)));
}

signed char SetPaused(int channel, signed char paused) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  ChannelState* c = ChannelAt(channel);
  if (!c || !c->buffer) return 0;
  // A sound that has already ended is not marked paused, as that would keep its channel taken.
  // Asking for the state already in force changes nothing and still returns 1.
  if (paused && !c->paused && c->buffer->IsPlaying()) {
    c->buffer->Stop();
    c->paused = true;
  } else if (!paused && c->paused) {
    c->paused = false;
    c->buffer->Play(false);
  }
  return 1;
}

// Affects only the sound now on this channel; the sample's mode still decides for the next
// PlaySound.
signed char SetLoopMode(int channel, unsigned mode) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  ChannelState* c = ChannelAt(channel);
  if (!c || !c->buffer) return 0;
  c->buffer->SetLooping((mode & kLoopNormal) != 0);
  return 1;
}

signed char IsPlaying(int channel) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  ChannelState* c = ChannelAt(channel);
  // A paused sound still counts as playing, in line with the search for a free channel in
  // PlaySound.
  return c && c->buffer && (c->paused || c->buffer->IsPlaying());
}

// The stream is opened but stays stopped until StreamPlay. It lives until StreamClose or Close.
Stream* StreamOpenFile(const char* name, unsigned, int) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  if (!S().device || !name) return nullptr;
  auto music = MusicStream::OpenFile(S().device->Mixer(), name);
  if (!music) return nullptr;
  auto st = std::make_unique<Stream>();
  st->music = std::move(music);
  Stream* raw = st.get();
  S().streams.push_back(std::move(st));
  return raw;
}

// Looks the handle up by address, so an unknown one returns 0. Erasing it destroys the music
// stream, which leaves the mixer.
signed char StreamClose(Stream* st) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  for (auto it = S().streams.begin(); it != S().streams.end(); ++it) {
    if (it->get() == st) {
      S().streams.erase(it);
      return 1;
    }
  }
  return 0;
}

int StreamPlay(int channel, Stream* st) {
  std::lock_guard<std::recursive_mutex> g(S().lock);
  for (auto& k : S().streams) {
    if (k.get() == st) {
      // Plays the song once, from the beginning, even if it was already playing.
      st->music->Play(false, true);
      return channel == kFree ? 0 : channel;
    }
  }
  return -1;
}

Module* LoadSong(const char*) { return nullptr; }
// This and the next two differ only in their argument lists, and each serves the entries of that
// shape.
signed char ModuleFails(Module*) { return 0; }
signed char ModuleFlagFails(Module*, signed char) { return 0; }
signed char ModuleIntFails(Module*, int) { return 0; }

}  // namespace

// In these 32-bit stdcall names the number after @ is the size of the arguments in bytes: the
// seven 4-byte arguments of SampleLock make 28.
AudioEntryList FmodLibraryEntries() {
  return {
      {"_FSOUND_SetBufferSize@4", EntryPointer(&SetBufferSize)},
      {"_FSOUND_SetHWND@4", EntryPointer(&SetHWND)},
      {"_FSOUND_Init@12", EntryPointer(&Init)},
      {"_FSOUND_Close@0", EntryPointer(&Close)},
      {"_FSOUND_Sample_Load@16", EntryPointer(&SampleLoad)},
      {"_FSOUND_Sample_Alloc@28", EntryPointer(&SampleAlloc)},
      {"_FSOUND_Sample_Free@4", EntryPointer(&SampleFree)},
      {"_FSOUND_Sample_Lock@28", EntryPointer(&SampleLock)},
      {"_FSOUND_Sample_Unlock@20", EntryPointer(&SampleUnlock)},
      {"_FSOUND_Sample_SetLoopPoints@12", EntryPointer(&SampleSetLoopPoints)},
      {"_FSOUND_Sample_GetLength@4", EntryPointer(&SampleGetLength)},
      {"_FSOUND_Sample_GetDefaults@20", EntryPointer(&SampleGetDefaults)},
      {"_FSOUND_Sample_GetMode@4", EntryPointer(&SampleGetMode)},
      {"_FSOUND_PlaySound@8", EntryPointer(&PlaySound)},
      {"_FSOUND_StopSound@4", EntryPointer(&StopSound)},
      {"_FSOUND_SetVolume@8", EntryPointer(&SetChannelVolume)},
      {"_FSOUND_SetPaused@8", EntryPointer(&SetPaused)},
      {"_FSOUND_SetLoopMode@8", EntryPointer(&SetLoopMode)},
      {"_FSOUND_IsPlaying@4", EntryPointer(&IsPlaying)},
      {"_FSOUND_Stream_OpenFile@12", EntryPointer(&StreamOpenFile)},
      {"_FSOUND_Stream_Close@4", EntryPointer(&StreamClose)},
      {"_FSOUND_Stream_Play@8", EntryPointer(&StreamPlay)},
      {"_FMUSIC_LoadSong@4", EntryPointer(&LoadSong)},
      {"_FMUSIC_PlaySong@4", EntryPointer(&ModuleFails)},
      {"_FMUSIC_StopSong@4", EntryPointer(&ModuleFails)},
      {"_FMUSIC_SetLooping@8", EntryPointer(&ModuleFlagFails)},
      {"_FMUSIC_SetOrder@8", EntryPointer(&ModuleIntFails)},
      {"_FMUSIC_SetPaused@8", EntryPointer(&ModuleFlagFails)},
      {"_FMUSIC_SetMasterVolume@8", EntryPointer(&ModuleIntFails)},
      {"_FMUSIC_IsPlaying@4", EntryPointer(&ModuleFails)},
  };
}

void FmodLibraryUnloaded() { Close(); }

}  // namespace Platform

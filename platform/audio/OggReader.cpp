/*
 * Decodes Ogg Vorbis to PCM by handing Tremor read, seek and tell callbacks, so that one decoding
 * path serves files, memory blocks and caller-supplied sources. Each opener fills an Impl with its
 * source and passes it to Finish, which opens the stream and checks its format before a reader is
 * built around it. The callbacks get that Impl as their opaque pointer, so it must stay at one
 * heap address; moving the unique_ptr leaves it there. Read and SeekSample then move the same
 * stream position.
 */
#include "platform/audio/OggReader.h"

#include <tremor/ivorbisfile.h>

#include <cstdio>
#include <cstring>

#include "platform/FileSystem.h"

namespace Platform {

struct OggReader::Impl {
  OggVorbis_File vf{};
  bool open = false;
  FILE* file = nullptr;
  const uint8_t* mem = nullptr;
  size_t size = 0;
  size_t pos = 0;
  OggSource source;
  int channels = 0;
  int rate = 0;

  // The decoder is cleared before its file is closed. The open flag stays false until Tremor
  // accepts the stream, so ov_clear is not run after a failed open.
  ~Impl() {
    if (open) ov_clear(&vf);
    if (file) std::fclose(file);
  }
};

namespace {

size_t FileRead(void* ptr, size_t size, size_t n, void* src) {
  return std::fread(ptr, size, n, static_cast<OggReader::Impl*>(src)->file);
}
int FileSeek(void* src, ogg_int64_t off, int whence) {
  return fseeko(static_cast<OggReader::Impl*>(src)->file, static_cast<off_t>(off), whence);
}
long FileTell(void* src) { return static_cast<long>(ftello(static_cast<OggReader::Impl*>(src)->file)); }

// Copies whole items only: with 10 bytes left, a request for 5 items of 4 bytes copies 2 items,
// moves pos by 8 and returns 2. At the end it returns 0.
size_t MemRead(void* ptr, size_t size, size_t n, void* src) {
  auto* m = static_cast<OggReader::Impl*>(src);
  if (size == 0) return 0;
  size_t avail = (m->size - m->pos) / size;
  if (n > avail) n = avail;
  std::memcpy(ptr, m->mem + m->pos, n * size);
  m->pos += n * size;
  return n;
}
int MemSeek(void* src, ogg_int64_t off, int whence) {
  auto* m = static_cast<OggReader::Impl*>(src);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                                                 : static_cast<ogg_int64_t>(m->size);
  ogg_int64_t to = base + off;
  // A target equal to size is accepted, being the end position, and a refused seek leaves pos
  // alone. Keeping pos within size stops the subtraction in MemRead from wrapping.
  if (to < 0 || to > static_cast<ogg_int64_t>(m->size)) return -1;
  m->pos = static_cast<size_t>(to);
  return 0;
}
long MemTell(void* src) { return static_cast<long>(static_cast<OggReader::Impl*>(src)->pos); }
size_t SourceRead(void* ptr, size_t size, size_t n, void* src) {
  const OggSource& s = static_cast<OggReader::Impl*>(src)->source;
  // The handle goes last for read but first for seek and tell.
  return s.read(ptr, size, n, s.handle);
}
int SourceSeek(void* src, ogg_int64_t off, int whence) {
  const OggSource& s = static_cast<OggReader::Impl*>(src)->source;
  return s.seek(s.handle, off, whence);
}
long SourceTell(void* src) {
  const OggSource& s = static_cast<OggReader::Impl*>(src)->source;
  return s.tell(s.handle);
}
// The stream does not own what it reads: the reader closes the file itself.
int NoClose(void*) { return 0; }

}  // namespace

OggReader::OggReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OggReader::~OggReader() = default;

static std::unique_ptr<OggReader::Impl> Finish(std::unique_ptr<OggReader::Impl> impl, ov_callbacks cb) {
  if (ov_open_callbacks(impl.get(), &impl->vf, nullptr, 0, cb) != 0) return nullptr;
  // Set before the format check, so that a stream refused there is still cleared when impl is
  // destroyed.
  impl->open = true;
  vorbis_info* info = ov_info(&impl->vf, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) return nullptr;
  impl->channels = info->channels;
  impl->rate = static_cast<int>(info->rate);
  return impl;
}

std::unique_ptr<OggReader> OggReader::OpenFile(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  impl->file = Platform::OpenFile(path, "rb");
  if (!impl->file) return nullptr;
  impl = Finish(std::move(impl), ov_callbacks{FileRead, FileSeek, NoClose, FileTell});
  if (!impl) return nullptr;
  return std::unique_ptr<OggReader>(new OggReader(std::move(impl)));
}

std::unique_ptr<OggReader> OggReader::OpenMemory(const void* data, size_t size) {
  if (!data || size == 0) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->mem = static_cast<const uint8_t*>(data);
  impl->size = size;
  impl = Finish(std::move(impl), ov_callbacks{MemRead, MemSeek, NoClose, MemTell});
  if (!impl) return nullptr;
  return std::unique_ptr<OggReader>(new OggReader(std::move(impl)));
}

std::unique_ptr<OggReader> OggReader::OpenSource(const OggSource& source) {
  if (!source.read || !source.seek || !source.tell) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->source = source;
  impl = Finish(std::move(impl), ov_callbacks{SourceRead, SourceSeek, NoClose, SourceTell});
  if (!impl) return nullptr;
  return std::unique_ptr<OggReader>(new OggReader(std::move(impl)));
}

int OggReader::Channels() const { return impl_->channels; }
int OggReader::Rate() const { return impl_->rate; }
int64_t OggReader::TotalSamples() { return ov_pcm_total(&impl_->vf, -1); }

// One call may yield fewer bytes than requested before the end, so a caller that needs a full
// buffer has to loop.
long OggReader::Read(void* out, int bytes) {
  int section = 0;
  return ov_read(&impl_->vf, static_cast<char*>(out), bytes, &section);
}

bool OggReader::SeekSample(int64_t sample) { return ov_pcm_seek(&impl_->vf, sample) == 0; }

}  // namespace Platform

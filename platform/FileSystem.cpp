#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace Platform {

namespace {

std::mutex g_hookMutex;
FileFaultHook g_hook;
thread_local std::string t_errorText;

void NoteError(const std::string& path, const std::string& reason) { t_errorText = path + ": " + reason; }
void NoteErrno(const std::string& path, int error) { NoteError(path, std::strerror(error)); }

// An injected fault stands for the error the hook left in errno (so a test
// can ask for "No space left on device"), or for a refused permission.
bool Injected(FileOp op, const std::string& path) {
  errno = 0;
  if (!FileFaultInjected(op, path)) return false;
  int error = errno != 0 ? errno : EACCES;
  NoteErrno(path, error);
  errno = error;
  return true;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The name in folder that equals name without regard to ASCII case, or "".
std::string FindNoCase(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string found;
  while (dirent* e = ::readdir(dir)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_hook = std::move(hook);
}

bool FileFaultInjected(FileOp op, const std::string& path) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  return g_hook && g_hook(op, path);
}

namespace {

std::string WithSlashes(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

// stat of the path as written, and of its letter-case match only when it is
// not found as written; the path looked at is left in resolved.
bool StatResolved(const std::string& path, struct stat& st, std::string& resolved) {
  resolved = WithSlashes(path);
  if (::stat(resolved.c_str(), &st) == 0) return true;
  std::string found = ResolveFilePath(path);
  if (found == resolved) return false;
  resolved = std::move(found);
  return ::stat(resolved.c_str(), &st) == 0;
}

}  // namespace

std::string ResolveFilePath(const std::string& path) {
  std::string p = WithSlashes(path);
  if (p.empty() || Exists(p)) return p;

  std::string result;
  size_t pos = 0;
  if (p[0] == '/') {
    result = "/";
    pos = 1;
  }
  bool resolving = true;
  while (pos <= p.size()) {
    size_t next = p.find('/', pos);
    if (next == std::string::npos) next = p.size();
    std::string comp = p.substr(pos, next - pos);
    if (!comp.empty()) {
      std::string folder = result;
      std::string candidate = result + comp;
      if (resolving && !Exists(candidate)) {
        std::string match = (comp == "." || comp == "..") ? std::string() : FindNoCase(folder, comp);
        if (!match.empty())
          candidate = result + match;
        else
          resolving = false;
      }
      result = candidate;
    }
    if (next < p.size() && !result.empty() && result.back() != '/') result += '/';
    pos = next + 1;
  }
  return result;
}

namespace {

int OpenNoWait(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Opens a file for reading without waiting (a FIFO with no writer would hold
// a blocking open for ever) and keeps it only when it is a regular file; -1,
// with the reason noted, otherwise.  The path is opened as written first;
// only when that fails is it resolved (letter case) and, when that gives
// another name, opened again.  An injected fault on the resolved path fails
// the open all the same; reading has no side effect to undo.
int OpenRegularForReading(const std::string& path, std::string& resolved, struct stat& st) {
  resolved = WithSlashes(path);
  int fd = OpenNoWait(resolved);
  int error = errno;
  if (fd < 0) {
    std::string found = ResolveFilePath(path);
    if (found != resolved) {
      resolved = std::move(found);
      fd = OpenNoWait(resolved);
      error = errno;
    }
  }
  if (Injected(FileOp::Open, resolved)) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  if (fd < 0) {
    NoteErrno(resolved, error);
    errno = error;
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    int error = errno;
    ::close(fd);
    NoteErrno(resolved, error);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    NoteError(resolved, S_ISDIR(st.st_mode) ? "is a folder, not a file; not read"
                                            : "is a device, FIFO or socket, not a regular file; not read");
    errno = EINVAL;
    return -1;
  }
  // Reads of the regular file wait as usual.  O_NONBLOCK is the only status
  // flag the open set, so clearing them all clears it alone.
  ::fcntl(fd, F_SETFL, 0);
  return fd;
}

}  // namespace

bool ReadFileAt(FILE* file, uint64_t offset, void* data, size_t size) {
  if (!file || offset > uint64_t(INT64_MAX)) return false;
  const int fd = ::fileno(file);
  auto* at = static_cast<uint8_t*>(data);
  while (size > 0) {
    const ssize_t got = ::pread(fd, at, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    offset += uint64_t(got);
    size -= size_t(got);
  }
  return true;
}

FILE* OpenFile(const std::string& path, const char* mode) {
  bool writing = mode[0] == 'w' || mode[0] == 'a' || std::strchr(mode, '+') != nullptr;
  if (!writing) {
    // Only regular files are read: devices and FIFOs never end or never come.
    std::string resolved;
    struct stat st;
    int fd = OpenRegularForReading(path, resolved, st);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, mode);
    if (!f) {
      NoteErrno(resolved, errno);
      ::close(fd);
    }
    return f;
  }
  std::string resolved = ResolveFilePath(path);
  if (Injected(FileOp::Open, resolved) || Injected(FileOp::Write, resolved)) return nullptr;
  FILE* f = std::fopen(resolved.c_str(), mode);
  if (!f) NoteErrno(resolved, errno);
  return f;
}

bool FileExists(const std::string& path) {
  struct stat st;
  std::string resolved;
  return StatResolved(path, st, resolved) && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st;
  std::string resolved;
  return StatResolved(path, st, resolved) && S_ISDIR(st.st_mode);
}

template <typename Container>
static bool ReadAll(const std::string& path, Container& out, uint64_t limit) {
  out.clear();
  std::string resolved;
  struct stat st;
  int fd = OpenRegularForReading(path, resolved, st);
  if (fd < 0) return false;
  auto refuse = [&](const std::string& reason) {
    ::close(fd);
    NoteError(resolved, reason);
    errno = EINVAL;
    return false;
  };
  if (uint64_t(st.st_size) > limit)
    return refuse("is larger than " + std::to_string(limit) + " bytes; not read");
  if (Injected(FileOp::Read, resolved)) {
    ::close(fd);
    return false;
  }
  try {
    out.reserve(size_t(st.st_size));
  } catch (const std::bad_alloc&) {
    return refuse("is too large for the memory left; not read");
  }
  // The file may still grow while it is read: the limit holds all the same.
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      out.clear();
      NoteErrno(resolved, error);
      return false;
    }
    if (n == 0) break;
    if (out.size() + size_t(n) > limit) {
      out.clear();
      return refuse("is larger than " + std::to_string(limit) + " bytes; not read");
    }
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, uint64_t limit) {
  return ReadAll(path, out, limit);
}
bool ReadWholeFile(const std::string& path, std::string& out, uint64_t limit) { return ReadAll(path, out, limit); }

namespace {

std::string UniqueSuffix() {
  // Unique per call, so two threads saving the same file never share a name.
  static std::atomic<unsigned> counter{0};
  return std::to_string(::getpid()) + "." + std::to_string(counter++);
}

// Where a write to path lands: a symbolic link is followed to the file it
// names, which need not exist yet.  False, with the reason noted, when the
// target exists and is no regular file, or the links go round in a loop.
bool FindWriteTarget(const std::string& path, std::string& target, bool& exists, mode_t& mode,
                     bool asNamed = false) {
  target = asNamed ? path : ResolveFilePath(path);
  for (int links = 0;; ++links) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        NoteErrno(target, errno);
        return false;
      }
      exists = false;
      return true;
    }
    if (S_ISREG(st.st_mode)) {
      exists = true;
      mode = st.st_mode & 07777;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      NoteError(target, S_ISDIR(st.st_mode) ? "is a folder, not a file"
                                            : "is a device, FIFO or socket, not a regular file; not written");
      return false;
    }
    if (links == 40) {
      NoteErrno(path, ELOOP);
      return false;
    }
    std::vector<char> buffer(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = ::readlink(target.c_str(), buffer.data(), buffer.size());
    if (n < 0 || size_t(n) >= buffer.size()) {
      NoteErrno(target, n < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    std::string link(buffer.data(), size_t(n));
    size_t slash = target.rfind('/');
    if (link.empty() || link[0] != '/') link = (slash == std::string::npos ? "" : target.substr(0, slash + 1)) + link;
    target = link;
  }
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

// A new temporary file beside target, with the old file's permissions when
// it replaces one; -1 on failure.
int CreateTemporary(const std::string& target, bool replacing, mode_t mode, std::string& temp) {
  temp = target + ".tmp" + UniqueSuffix();
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    NoteErrno(target, errno);
    return -1;
  }
  if (replacing) (void)::fchmod(fd, mode);
  return fd;
}

// Flushes the temporary file to the disk and closes it.
bool FinishTemporary(int fd, const std::string& target) {
  bool ok = ::fsync(fd) == 0;
  if (!ok) NoteErrno(target, errno);
  if (::close(fd) != 0 && ok) {
    NoteErrno(target, errno);
    ok = false;
  }
  return ok;
}

bool RenameInto(const std::string& temp, const std::string& target) {
  if (Injected(FileOp::Rename, target)) return false;
  if (::rename(temp.c_str(), target.c_str()) == 0) return true;
  NoteErrno(target, errno);
  return false;
}

}  // namespace

namespace {
bool WriteFiles(const std::vector<FileToWrite>& files, WriteFailure* failure, bool asNamed);
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, WriteFailure* failure) {
  return WriteFiles({{path, data, size}}, failure, false);
}

bool WriteFileAtomicAsNamed(const std::string& path, const void* data, size_t size) {
  return WriteFiles({{path, data, size}}, nullptr, true);
}

bool WriteFilesAtomic(const std::vector<FileToWrite>& files, WriteFailure* failure) {
  return WriteFiles(files, failure, false);
}

namespace {

bool WriteFiles(const std::vector<FileToWrite>& files, WriteFailure* failure, bool asNamed) {
  WriteFailure ignored;
  WriteFailure& reason = failure ? *failure : ignored;
  struct Pending {
    std::string target, temp, backup;
    bool existed = false;
    bool linkedBackup = false;  // the backup is a second name of the old file
    bool placed = false;        // the new file has taken the target's place
  };
  std::vector<Pending> pending;
  auto discard = [&] {
    for (const Pending& p : pending) ::unlink(p.temp.c_str());
  };
  for (const FileToWrite& file : files) {
    Pending p;
    mode_t mode = 0;
    reason = WriteFailure::Open;
    if (!FindWriteTarget(file.path, p.target, p.existed, mode, asNamed)) {
      discard();
      return false;
    }
    reason = WriteFailure::Write;
    if (Injected(FileOp::Write, p.target)) {
      discard();
      return false;
    }
    int fd = CreateTemporary(p.target, p.existed, mode, p.temp);
    if (fd < 0) {
      reason = WriteFailure::Open;
      discard();
      return false;
    }
    pending.push_back(p);
    bool written = WriteAll(fd, file.data, file.size);
    if (!written) NoteErrno(p.target, errno);
    if (!FinishTemporary(fd, p.target) || !written) {
      discard();
      return false;
    }
  }

  // Every new file is on the disk; now each takes its target's place.  Until
  // the last one has, the replaced files stay under a second name, so that a
  // failed rename can put every one of them back.
  bool ok = true;
  for (size_t i = 0; ok && i < pending.size(); ++i) {
    Pending& p = pending[i];
    if (p.existed && i + 1 < pending.size()) {
      std::string backup = p.target + ".old" + UniqueSuffix();
      if (::link(p.target.c_str(), backup.c_str()) == 0) {
        p.linkedBackup = true;
      } else if (::rename(p.target.c_str(), backup.c_str()) != 0) {
        NoteErrno(p.target, errno);
        ok = false;
        break;
      }
      p.backup = backup;
    }
    p.placed = ok = RenameInto(p.temp, p.target);
  }
  for (const Pending& p : pending) {
    if (ok || (!p.placed && p.linkedBackup)) {
      if (!p.backup.empty()) ::unlink(p.backup.c_str());
    } else if (!p.backup.empty()) {
      ::rename(p.backup.c_str(), p.target.c_str());
    } else if (p.placed) {
      ::unlink(p.target.c_str());
    }
  }
  if (!ok) {
    discard();
    return false;
  }
  reason = WriteFailure::None;
  return true;
}

}  // namespace

bool CanWriteFile(const std::string& path) {
  std::string target, temp;
  bool exists = false;
  mode_t mode = 0;
  if (!FindWriteTarget(path, target, exists, mode) || Injected(FileOp::Write, target)) return false;
  int fd = CreateTemporary(target, exists, mode, temp);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(temp.c_str());
  return true;
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) {
  bool exists = false;
  mode_t mode = 0;
  if (!FindWriteTarget(path, target_, exists, mode) || Injected(FileOp::Write, target_)) return;
  fd_ = CreateTemporary(target_, exists, mode, temp_);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return false;
  if (WriteAll(fd_, data, size)) return true;
  NoteErrno(target_, errno);
  failed_ = true;
  return false;
}

bool AtomicFileWriter::Commit() {
  if (fd_ < 0 || failed_) return false;
  bool ok = FinishTemporary(fd_, target_);
  fd_ = -1;
  if (ok) ok = RenameInto(temp_, target_);
  if (ok) temp_.clear();
  return ok;
}

std::string FileErrorText() { return t_errorText; }

bool MakeFolders(const std::string& path) {
  std::string p = ResolveFilePath(path);
  if (p.empty()) return false;
  for (size_t i = 1; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/') {
      std::string part = p.substr(0, i);
      if (Injected(FileOp::MakeFolder, part)) return false;
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
        NoteErrno(part, errno);
        return false;
      }
    }
  }
  if (FolderExists(p)) return true;
  NoteErrno(p, ENOTDIR);
  return false;
}

bool RemoveFile(const std::string& path) {
  std::string p = ResolveFilePath(path);
  if (Injected(FileOp::Remove, p)) return false;
  if (std::remove(p.c_str()) == 0) return true;
  NoteErrno(p, errno);
  return false;
}

bool RenameFile(const std::string& from, const std::string& to) {
  std::string source = ResolveFilePath(from);
  std::string target = ResolveFilePath(to);
  if (Injected(FileOp::Rename, source)) return false;
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    NoteErrno(source, errno);
    return false;
  }
  // A file system without the no-replace flag: check, then rename.
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0) {
    NoteErrno(target, EEXIST);
    return false;
  }
  if (std::rename(source.c_str(), target.c_str()) == 0) return true;
  NoteErrno(source, errno);
  return false;
}

bool KeepFileAside(const std::string& path, const std::string& tag, std::string* keptAs) {
  const std::string source = ResolveFilePath(path);
  // The rename never replaces a name already there, so of two processes
  // keeping files aside at once each gets its own name.
  for (unsigned n = 1; n != 0; ++n) {
    std::string aside = source + "." + tag + "-" + std::to_string(n);
    struct stat st;
    if (::lstat(aside.c_str(), &st) == 0) continue;
    if (RenameFile(source, aside)) {
      if (keptAs) *keptAs = aside;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  NoteErrno(source, EEXIST);
  return false;
}

bool RemoveFolder(const std::string& path) {
  std::string p = ResolveFilePath(path);
  if (Injected(FileOp::Remove, p)) return false;
  if (::rmdir(p.c_str()) == 0) return true;
  NoteErrno(p, errno);
  return false;
}

bool DeleteFolderTree(const std::string& folderPath) {
  if (folderPath.size() < 2) return false;
  std::string folder = ResolveFilePath(folderPath);
  if (folder.back() != '/') folder += '/';

  // The entries are listed first, so deleting cannot disturb the listing.
  struct Entry {
    std::string path;
    bool isFolder;
  };
  std::vector<Entry> entries;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return false;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    // A link is deleted as itself, never followed into what it points at.
    std::error_code statusError;
    bool isFolder = it->is_directory(statusError) && !it->is_symlink(statusError);
    entries.push_back({folder + it->path().filename().string(), isFolder});
  }

  bool ok = !error;
  for (const Entry& entry : entries) {
    bool deleted = entry.isFolder ? DeleteFolderTree(entry.path) : RemoveFile(entry.path);
    if (!deleted) ok = false;
  }
  folder.pop_back();
  if (!RemoveFolder(folder)) ok = false;
  return ok;
}

bool FileWriteTime(const std::string& path, int64_t& nanoseconds) {
  struct stat st;
  std::string resolved;
  if (!StatResolved(path, st, resolved)) return false;
  nanoseconds = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

int FileWriteTimeSeconds(const std::string& path) {
  struct stat st;
  std::string resolved;
  if (!StatResolved(path, st, resolved)) return 0;
  return int(st.st_mtime);
}

}  // namespace Platform

#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <mutex>

namespace Platform {

namespace {

std::mutex g_hookMutex;
FileFaultHook g_hook;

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

std::string ResolveFilePath(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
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

FILE* OpenFile(const std::string& path, const char* mode) {
  std::string resolved = ResolveFilePath(path);
  bool writing = mode[0] == 'w' || mode[0] == 'a' || std::string(mode).find('+') != std::string::npos;
  if (FileFaultInjected(FileOp::Open, resolved) || (writing && FileFaultInjected(FileOp::Write, resolved))) {
    errno = EACCES;
    return nullptr;
  }
  return std::fopen(resolved.c_str(), mode);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(ResolveFilePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st;
  return ::stat(ResolveFilePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

template <typename Container>
static bool ReadAll(const std::string& path, Container& out) {
  out.clear();
  FILE* f = OpenFile(path, "rb");
  if (!f) return false;
  if (FileFaultInjected(FileOp::Read, ResolveFilePath(path))) {
    std::fclose(f);
    return false;
  }
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) { return ReadAll(path, out); }
bool ReadWholeFile(const std::string& path, std::string& out) { return ReadAll(path, out); }

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, WriteFailure* failure) {
  WriteFailure ignored;
  WriteFailure& reason = failure ? *failure : ignored;
  reason = WriteFailure::Write;
  std::string target = ResolveFilePath(path);
  // Unique per call, so two threads saving the same file never share a temporary.
  static std::atomic<unsigned> counter{0};
  std::string temp = target + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
  if (FileFaultInjected(FileOp::Write, target)) return false;
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    reason = WriteFailure::Open;
    return false;
  }
  bool ok = (size == 0 || std::fwrite(data, 1, size, f) == size);
  ok = (std::fflush(f) == 0) && ok;
  ok = (::fsync(::fileno(f)) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (ok && FileFaultInjected(FileOp::Rename, target)) ok = false;
  if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  if (ok) reason = WriteFailure::None;
  return ok;
}

bool MakeFolders(const std::string& path) {
  std::string p = ResolveFilePath(path);
  if (p.empty()) return false;
  for (size_t i = 1; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/') {
      std::string part = p.substr(0, i);
      if (FileFaultInjected(FileOp::MakeFolder, part)) return false;
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  return FolderExists(p);
}

bool RemoveFile(const std::string& path) {
  std::string p = ResolveFilePath(path);
  if (FileFaultInjected(FileOp::Remove, p)) return false;
  return std::remove(p.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
  std::string source = ResolveFilePath(from);
  std::string target = ResolveFilePath(to);
  if (FileFaultInjected(FileOp::Rename, source)) return false;
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace flag: check, then rename.
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0) return false;
  return std::rename(source.c_str(), target.c_str()) == 0;
}

bool RemoveFolder(const std::string& path) {
  std::string p = ResolveFilePath(path);
  if (FileFaultInjected(FileOp::Remove, p)) return false;
  return ::rmdir(p.c_str()) == 0;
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
  if (::stat(ResolveFilePath(path).c_str(), &st) != 0) return false;
  nanoseconds = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

int FileWriteTimeSeconds(const std::string& path) {
  struct stat st;
  if (::stat(ResolveFilePath(path).c_str(), &st) != 0) return 0;
  return int(st.st_mtime);
}

}  // namespace Platform

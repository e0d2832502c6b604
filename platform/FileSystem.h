// The one way the project opens files.
//
// The game's data names files Windows-style: '\' separators and letters in
// any case.  Every open goes through here, which turns '\' into '/' and finds
// the existing file or folder whose name matches without regard to case.
// Saved data is written through WriteFileAtomic (temporary file + rename), so
// a failed write never loses the old file.
//
// Tests run as root, which ignores file permissions, so failures are injected
// through SetFileFaultHook instead.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

enum class FileOp { Open, Read, Write, Rename, Remove, MakeFolder };

// Returns true when the operation on that (resolved) path must fail.
using FileFaultHook = std::function<bool(FileOp op, const std::string& path)>;
void SetFileFaultHook(FileFaultHook hook);
bool FileFaultInjected(FileOp op, const std::string& path);

// '\' becomes '/', and each component that does not exist as written is
// replaced by a case-insensitive match in its folder when there is one.
// Components that match nothing are kept as written (a file to be created).
std::string ResolveFilePath(const std::string& path);

// fopen on the resolved path; writing modes also count as FileOp::Write.
// A reading mode opens regular files only: a folder, device, FIFO or socket
// is refused at once, with the reason in FileErrorText.
FILE* OpenFile(const std::string& path, const char* mode);

// Reads exactly size bytes at offset of a file opened for reading, without
// moving its position or passing through its buffer; false on a short read
// or an error.
bool ReadFileAt(FILE* file, uint64_t offset, void* data, size_t size);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Reads a whole regular file of at most limit bytes.  Anything else is
// refused with the reason in FileErrorText, without waiting or reading:
// a folder, a FIFO (whose writer may never come), a device (/dev/zero and
// /dev/urandom never end), a socket, or a file larger than the limit.
constexpr uint64_t kWholeFileLimit = 256u * 1024 * 1024;
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, uint64_t limit = kWholeFileLimit);
bool ReadWholeFile(const std::string& path, std::string& out, uint64_t limit = kWholeFileLimit);

// Writes the bytes to a temporary file of its own in the same folder, flushes, then
// renames it over the path.  On any failure the old file is untouched and the
// temporary file is removed.  A path that is a symbolic link writes the file
// the link points to (the link stays); a path that names a folder, device,
// FIFO or socket is refused.  A replaced file keeps its permissions.
// When given, failure tells whether the target could not be written to at
// all (Open: refused, or no temporary file could be made) or a later step
// failed (Write).  FileErrorText tells why.
enum class WriteFailure { None, Open, Write };
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, WriteFailure* failure = nullptr);
inline bool WriteFileAtomic(const std::string& path, const std::string& text) {
  return WriteFileAtomic(path, text.data(), text.size());
}

// Whether WriteFileAtomic could write the path now: the target is refused
// as there, and a temporary file is made beside it and removed again.  False,
// with the reason in FileErrorText, for a missing folder, a folder, a device
// or a folder that takes no new file.
bool CanWriteFile(const std::string& path);

// WriteFileAtomic for a caller that has checked the name itself (a tool
// writing many new files into one folder): the path is taken as written,
// with no '\' turned and no existing name matched without regard to case,
// so a new file costs no search through its folder.
bool WriteFileAtomicAsNamed(const std::string& path, const void* data, size_t size);

// Several files written together: either every one is replaced or every
// old one is kept (a file that did not exist stays missing).
struct FileToWrite {
  std::string path;
  const void* data = nullptr;
  size_t size = 0;
};
bool WriteFilesAtomic(const std::vector<FileToWrite>& files, WriteFailure* failure = nullptr);

// A file written in pieces (a download): the pieces go to a temporary file
// beside the path, which takes the path's place only at Commit.  Dropped
// without a Commit, or after a failed one, the temporary file is removed and
// the old file is untouched.  The same targets as WriteFileAtomic are refused.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::string& path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  bool IsOpen() const { return fd_ >= 0; }
  bool Write(const void* data, size_t size);
  bool Commit();

 private:
  std::string target_, temp_;
  int fd_ = -1;
  bool failed_ = false;
};

// The reason the last failed call of this file helper on this thread
// failed: the path it concerns and the system's text, e.g.
// "/data/font.png: No space left on device".
std::string FileErrorText();

// Creates the folder and its missing parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);
bool RemoveFile(const std::string& path);
// Moves a file to a new name in the same file system; fails rather than
// replace a file already at the new name.
bool RenameFile(const std::string& from, const std::string& to);
// Keeps a file that cannot be used under a fresh name beside it,
// "<path>.<tag>-N" with the lowest N never used there, so no earlier file
// kept aside is ever replaced.  keptAs (when given) receives the new path.
// False, with the reason in FileErrorText, when the file could not be moved.
bool KeepFileAside(const std::string& path, const std::string& tag, std::string* keptAs = nullptr);
// Removes an empty folder.
bool RemoveFolder(const std::string& path);
// Deletes everything below the folder, then the folder.  True only when
// every delete succeeded; a failed delete does not stop the others.  Links
// are deleted as themselves, never followed.
bool DeleteFolderTree(const std::string& folderPath);

// Last-write time in nanoseconds since 1970-01-01 UTC; false when the file
// is not found.
bool FileWriteTime(const std::string& path, int64_t& nanoseconds);
// Last-write time in whole seconds since 1970-01-01 UTC; 0 when not found.
int FileWriteTimeSeconds(const std::string& path);

}  // namespace Platform

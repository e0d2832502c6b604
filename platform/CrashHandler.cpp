/*
 * Turns a fatal signal into a saved report, using storage and a stack prepared before the crash.
 * OnCrash copies the registers and a frame walk into one static record, writes the raw text, asks
 * the refresh thread for newer application data, then pipes everything to a helper process and
 * waits for it. In the helper, ReadCrashHandover reads the same bytes in the same order, and
 * CrashSymbolizer resolves addresses against the crashed process, which that wait keeps alive.
 * InstallCrashHandler has to run first, since the handler relies on the path and stack bounds it
 * stores.
 */
#include "platform/CrashHandler.h"

#include <elfutils/libdwfl.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

extern char** environ;

namespace Platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
constexpr size_t kAltStackSize = 256 * 1024;
// Limit on both ends of the pipe: the senders cut to it, and ReadCrashHandover rejects a larger
// announced size.
constexpr size_t kDataSize = 32768;
constexpr int kRefreshWaitMs = 3000;

alignas(16) char gAltStack[kAltStackSize];
char gHelperPath[4096];
// The application's data as last noted, and as the refresh thread renewed it
// at the crash (each with a zero byte after it).
char gApplicationData[kDataSize + 1];
size_t gApplicationSize = 0;
char gFreshData[kDataSize + 1];
size_t gFreshSize = 0;
// The refresh thread: woken through one pipe, answers through the other.
std::function<std::string()>* gRefresh = nullptr;
// Index 0 is the read end, 1 the write end; -1 in gRefreshRequest[1] tells the handler that there
// is no thread to ask.
int gRefreshRequest[2] = {-1, -1};
int gRefreshDone[2] = {-1, -1};
// Kernel thread id, 0 until the thread runs; no real thread has id 0.
volatile pid_t gRefreshThread = 0;
// Stack bounds of the thread that installed the handler; while both are 0, no stack pointer falls
// between them.
uint64_t gMainStackLow = 0, gMainStackHigh = 0;
CrashRecord gRecord;
// Set by the first crash and never cleared, so a later signal takes one of the short exits at the
// top of OnCrash.
volatile sig_atomic_t gHandling = 0;

// Appends to a fixed buffer without the heap.
struct RawText {
  char data[16384];
  size_t size = 0;
  void Add(const char* text) {
    while (*text && size < sizeof data) data[size++] = *text++;
  }
  // Pads with zeros to at least the given digits and does not cut longer values: Hex(0x1A2, 8)
  // gives 000001A2. Digits are produced lowest first, so tmp is emptied backwards.
  void Hex(uint64_t v, int digits) {
    char tmp[17];
    int n = 0;
    do {
      tmp[n++] = "0123456789ABCDEF"[v & 15];
      v >>= 4;
    } while ((v || n < digits) && n < 16);
    while (n > 0 && size < sizeof data) data[size++] = tmp[--n];
  }
};
RawText gRaw;

// Goes on after a short write, which a pipe may give. An error ends it silently, so the reader has
// to check that it got everything.
void WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n <= 0) return;
    p += n;
    size -= static_cast<size_t>(n);
  }
}

// Text past the end of gRaw is dropped, so frames and registers come first and a long application
// text is what gets cut.
void WriteRawReport(const CrashRecord& r, const char* applicationText) {
  gRaw.size = 0;
  gRaw.Add("Exception: (code 0x");
  gRaw.Hex(r.exceptionCode, 8);
  gRaw.Add(") at address ");
  gRaw.Hex(r.address, 8);
  gRaw.Add(" in thread ");
  gRaw.Hex(r.threadId, 1);
  gRaw.Add("\r\n\r\n");
  for (int i = 0; i < r.frameCount; ++i) {
    gRaw.Hex(r.frames[i].pc, 8);
    gRaw.Add("  ");
    gRaw.Hex(r.frames[i].frame, 8);
    gRaw.Add("\r\n");
  }
  gRaw.Add("\r\nRIP:");
  gRaw.Hex(r.rip, 16);
  gRaw.Add(" RSP:");
  gRaw.Hex(r.rsp, 16);
  gRaw.Add("  RBP:");
  gRaw.Hex(r.rbp, 16);
  gRaw.Add("\r\n\r\n");
  gRaw.Add(applicationText);  // up to its first zero byte
  gRaw.Add("\n");
  // A relative name: the report lands in the current directory and replaces an earlier one.
  int fd = open("crash.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  WriteAll(fd, gRaw.data, gRaw.size);
  close(fd);
}

// Asks the refresh thread for the application's data as it is now; the
// noted data when there is no such thread or it gives no answer in time.
void RefreshApplicationData(const char*& data, size_t& size) {
  // The fallback is set first, so each early return leaves usable data.
  data = gApplicationData;
  size = gApplicationSize;
  if (gRefreshRequest[1] < 0) return;
  char byte = 1;
  if (write(gRefreshRequest[1], &byte, 1) != 1) return;
  pollfd done = {gRefreshDone[0], POLLIN, 0};
  // The answering byte says that gFreshData is complete. After a timeout the buffer is left alone,
  // as the thread may still be filling it.
  if (poll(&done, 1, kRefreshWaitMs) == 1 && read(gRefreshDone[0], &byte, 1) == 1) {
    data = gFreshData;
    size = gFreshSize;
  }
}

void StartHelper(const char* data, size_t size) {
  if (!gHelperPath[0]) return;
  int fds[2];
  // Both ends close in the child on exec; the copy that dup2 makes on descriptor 0 does not carry
  // the flag and stays open as its standard input.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  char pidText[24];
  {
    // Digits come lowest first and are then reversed: 1203 is stored as 3, 0, 2, 1 and copied out
    // as "1203".
    long pid = getpid();
    char digits[24];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + pid % 10);
      pid /= 10;
    } while (pid);
    int k = 0;
    while (n) pidText[k++] = digits[--n];
    pidText[k] = 0;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  char arg1[] = "-crashreport";
  char* argv[] = {gHelperPath, arg1, pidText, nullptr};
  pid_t child = -1;
  int rc = posix_spawn(&child, gHelperPath, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (rc == 0) {
    uint32_t dataSize = static_cast<uint32_t>(size);
    WriteAll(fds[1], &dataSize, sizeof dataSize);
    WriteAll(fds[1], data, size);
    WriteAll(fds[1], &gRecord, sizeof gRecord);
  }
  // Gives the helper its end of input before the wait; otherwise a helper reading to the end and
  // this process would wait for each other.
  close(fds[1]);
  if (rc == 0) {
    int status = 0;
    // An interrupted wait is resumed, so this process does not end while the helper still examines
    // it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

void OnCrash(int signal, siginfo_t* info, void* context) {
  // The refresh thread failing while it serves a crash: it stays here, and
  // the crashed thread goes on without it once its wait is over.
  if (gHandling && gRefreshThread != 0 && pid_t(syscall(SYS_gettid)) == gRefreshThread)
    for (;;) pause();
  // A second fatal signal, from this handler or another thread, ends the process at once; SIGSEGV
  // (11) gives exit code 139.
  if (gHandling) _exit(128 + signal);
  gHandling = 1;
  auto* uc = static_cast<ucontext_t*>(context);
  const greg_t* g = uc->uc_mcontext.gregs;
  CrashRecord& r = gRecord;
  // Clears what the record held and sets the magic that ReadCrashHandover checks.
  r = CrashRecord();
  r.rax = uint64_t(g[REG_RAX]);
  r.rbx = uint64_t(g[REG_RBX]);
  r.rcx = uint64_t(g[REG_RCX]);
  r.rdx = uint64_t(g[REG_RDX]);
  r.rsi = uint64_t(g[REG_RSI]);
  r.rdi = uint64_t(g[REG_RDI]);
  r.rbp = uint64_t(g[REG_RBP]);
  r.rsp = uint64_t(g[REG_RSP]);
  r.rip = uint64_t(g[REG_RIP]);
  r.r8 = uint64_t(g[REG_R8]);
  r.r9 = uint64_t(g[REG_R9]);
  r.r10 = uint64_t(g[REG_R10]);
  r.r11 = uint64_t(g[REG_R11]);
  r.r12 = uint64_t(g[REG_R12]);
  r.r13 = uint64_t(g[REG_R13]);
  r.r14 = uint64_t(g[REG_R14]);
  r.r15 = uint64_t(g[REG_R15]);
  r.flags = uint32_t(g[REG_EFL]);
  // One 64-bit slot packs the selectors, 16 bits each: 0x002B000000000033 gives cs 0x33, gs 0 and
  // fs 0. The top 16 bits are not read, and ss, ds and es stay 0.
  uint64_t segments = uint64_t(g[REG_CSGSFS]);
  r.cs = uint16_t(segments);
  r.gs = uint16_t(segments >> 16);
  r.fs = uint16_t(segments >> 32);
  r.address = r.rip;
  r.threadId = uint64_t(syscall(SYS_gettid));
  uint64_t fault = reinterpret_cast<uint64_t>(info->si_addr);
  // A fault within 64 KB of the stack pointer counts as a stack overflow: with rsp 0x7FFC00001000,
  // an access at 0x7FFC00000FF8 does, a null pointer does not.
  bool overflow = signal == SIGSEGV && fault + 65536 >= r.rsp && fault <= r.rsp + 65536;
  r.exceptionCode = CrashExceptionCode(signal, info->si_code, overflow);
  // The walk runs from rsp up to the known stack end when rsp lies within the stored bounds,
  // otherwise up to 8 MB above rsp.
  uint64_t high = r.rsp >= gMainStackLow && r.rsp < gMainStackHigh ? gMainStackHigh : r.rsp + (8u << 20);
  r.frameCount = WalkFrames(r.rip, r.rbp, r.rsp, high, r.frames, CrashRecord::kMaxFrames);

  WriteRawReport(r, gApplicationData);
  const char* data = gApplicationData;
  size_t size = gApplicationSize;
  // The refresh thread cannot answer its own request; asking would only use up the wait.
  if (pid_t(r.threadId) != gRefreshThread) RefreshApplicationData(data, size);
  StartHelper(data, size);

  // With OnCrash still installed, the raise below would enter it again instead of taking the
  // default action.
  struct sigaction plain = {};
  plain.sa_handler = SIG_DFL;
  sigaction(signal, &plain, nullptr);
  // The signal is blocked while its handler runs: unblocked, it ends the
  // program the way it would have without a handler.
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, signal);
  sigprocmask(SIG_UNBLOCK, &self, nullptr);
  raise(signal);
  _exit(128 + signal);
}

}  // namespace

// Call it on the main thread: the stack bounds and the alternate stack set here are those of the
// calling thread.
void InstallCrashHandler(const std::string& helperPath) {
  std::snprintf(gHelperPath, sizeof gHelperPath, "%s", helperPath.c_str());
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* base = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &base, &size) == 0) {
      gMainStackLow = reinterpret_cast<uint64_t>(base);
      gMainStackHigh = gMainStackLow + size;
    }
    pthread_attr_destroy(&attr);
  }
  stack_t alt = {};
  alt.ss_sp = gAltStack;
  alt.ss_size = sizeof gAltStack;
  sigaltstack(&alt, nullptr);
  struct sigaction action = {};
  action.sa_sigaction = OnCrash;
  // SA_SIGINFO selects the three-argument handler; SA_ONSTACK moves it to the alternate stack, as
  // an overflowed stack has no room for it.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaction(s, &action, nullptr);
}

void UninstallCrashHandler() {
  struct sigaction plain = {};
  plain.sa_handler = SIG_DFL;
  for (int s : kSignals) sigaction(s, &plain, nullptr);
}

void SetCrashApplicationData(const std::string& data) {
  gApplicationSize = 0;
  // Longer data is cut to 32768 bytes; the array's extra byte holds the closing zero even then.
  size_t size = std::min(data.size(), kDataSize);
  std::memcpy(gApplicationData, data.data(), size);
  gApplicationData[size] = 0;
  gApplicationSize = size;
}

void SetCrashRefresh(std::function<std::string()> refresh) {
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  // Pipes and thread are made once; a later call only replaces the function.
  if (gRefresh) {
    *gRefresh = std::move(refresh);
    return;
  }
  if (pipe2(gRefreshRequest, O_CLOEXEC) != 0) return;
  if (pipe2(gRefreshDone, O_CLOEXEC) != 0) {
    close(gRefreshRequest[0]);
    close(gRefreshRequest[1]);
    // Without this reset the handler would take the closed descriptor for a working request pipe.
    gRefreshRequest[0] = gRefreshRequest[1] = -1;
    return;
  }
  gRefresh = new std::function<std::string()>(std::move(refresh));
  std::thread([] {
    gRefreshThread = pid_t(syscall(SYS_gettid));
    char byte = 0;
    // Sleeps here until OnCrash sends its byte.
    while (read(gRefreshRequest[0], &byte, 1) == 1) {
      std::string data = (*gRefresh)();
      size_t size = std::min(data.size(), kDataSize);
      std::memcpy(gFreshData, data.data(), size);
      gFreshData[size] = 0;
      gFreshSize = size;
      // Sent last, because the handler reads the buffer and its size as soon as this byte arrives.
      if (write(gRefreshDone[1], &byte, 1) != 1) return;
    }
  }).detach();
}

// Mirrors StartHelper: a 4-byte size, that many bytes, then the record as raw memory, so both
// processes need the same CrashRecord layout. The outputs may be partly filled when it returns
// false.
bool ReadCrashHandover(int fd, CrashRecord& record, std::string& applicationData) {
  auto readAll = [fd](void* out, size_t size) {
    char* p = static_cast<char*>(out);
    while (size > 0) {
      ssize_t n = read(fd, p, size);
      if (n <= 0) return false;
      p += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  };
  uint32_t dataSize = 0;
  if (!readAll(&dataSize, sizeof dataSize) || dataSize > kDataSize) return false;
  applicationData.assign(dataSize, '\0');
  if (dataSize && !readAll(applicationData.data(), dataSize)) return false;
  if (!readAll(&record, sizeof record)) return false;
  // frameCount bounds later loops over frames, so a value outside 0 to 64 is refused.
  return record.magic == CrashRecord::kMagic && record.frameCount >= 0 && record.frameCount <= CrashRecord::kMaxFrames;
}

std::string OwnProgramPath() {
  char buffer[4096];
  // readlink adds no closing zero, so the string is built from the count. Failure gives an empty
  // path, which means no helper.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

void CrashOnPurpose() {
  // The volatile target keeps the compiler from dropping the write; abort makes sure that the
  // function does not return.
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  std::abort();
}

// ---------------------------------------------------------------------------

struct CrashSymbolizer::Impl {
  Dwfl* dwfl = nullptr;
  int pid = 0;
  // libdwfl keeps a pointer to these callbacks, so they must live as long as dwfl.
  Dwfl_Callbacks callbacks = {};
  char* debugPath = nullptr;
};

CrashSymbolizer::CrashSymbolizer(int pid) : impl_(new Impl) {
  impl_->pid = pid;
  impl_->callbacks.find_elf = dwfl_linux_proc_find_elf;
  impl_->callbacks.find_debuginfo = dwfl_standard_find_debuginfo;
  impl_->callbacks.debuginfo_path = &impl_->debugPath;
  impl_->dwfl = dwfl_begin(&impl_->callbacks);
  if (impl_->dwfl) {
    // Any failure leaves dwfl null and makes Lookup return false; Module still works, as it reads
    // /proc itself.
    if (dwfl_linux_proc_report(impl_->dwfl, pid) != 0 || dwfl_report_end(impl_->dwfl, nullptr, nullptr) != 0) {
      dwfl_end(impl_->dwfl);
      impl_->dwfl = nullptr;
    }
  }
}

CrashSymbolizer::~CrashSymbolizer() {
  if (impl_->dwfl) dwfl_end(impl_->dwfl);
  delete impl_;
}

// Needs only a symbol to succeed; without line data, file is empty and line is 0. On false the
// outputs are untouched.
bool CrashSymbolizer::Lookup(uint64_t pc, std::string& function, uint64_t& displacement, std::string& file,
                             int& line) {
  if (!impl_->dwfl) return false;
  Dwfl_Module* module = dwfl_addrmodule(impl_->dwfl, pc);
  if (!module) return false;
  GElf_Sym sym;
  GElf_Off off = 0;
  const char* name = dwfl_module_addrinfo(module, pc, &off, &sym, nullptr, nullptr, nullptr);
  if (!name) return false;
  int status = 0;
  // Returns null for a plain C name such as main, which is then used as it is. The result comes
  // from malloc, hence the free.
  char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  function = status == 0 && demangled ? demangled : name;
  std::free(demangled);
  displacement = off;
  file.clear();
  line = 0;
  // A return address points after its call: look the line up one byte back.
  if (Dwfl_Line* l = dwfl_module_getsrc(module, pc > 0 ? pc - 1 : pc)) {
    int lineNo = 0;
    if (const char* src = dwfl_lineinfo(l, nullptr, &lineNo, nullptr, nullptr, nullptr)) {
      file = src;
      line = lineNo;
    }
  }
  return true;
}

// If the third successive mapping of a file spans 401000-402000, address 0x401234 gives section 3
// and offset 0x234.
bool CrashSymbolizer::Module(uint64_t address, std::string& path, uint32_t& section, uint64_t& offset) {
  std::ifstream maps("/proc/" + std::to_string(impl_->pid) + "/maps");
  std::string entry;
  std::string lastPath;
  uint32_t index = 0;
  while (std::getline(maps, entry)) {
    unsigned long long start = 0, end = 0;
    char mapped[4096] = "";
    // Skips permissions, offset, device and inode. An anonymous mapping has no name, so two
    // converted fields are enough.
    if (std::sscanf(entry.c_str(), "%llx-%llx %*s %*s %*s %*s %4095s", &start, &end, mapped) < 2) continue;
    std::string file = mapped;
    // Counting restarts at each change of name, also after an anonymous mapping in between.
    if (file != lastPath) index = 0;
    lastPath = file;
    ++index;
    if (address >= start && address < end) {
      // Anonymous memory and entries such as [stack] belong to no file.
      if (file.empty() || file[0] != '/') return false;
      path = file;
      section = index;
      offset = address - start;
      return true;
    }
  }
  return false;
}

}  // namespace Platform

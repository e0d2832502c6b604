// Catching a crash: SEGV, BUS, FPE, ILL, ABRT and TRAP on an alternate stack
// (so a stack overflow is caught too).  The handler only captures a
// CrashRecord, writes "crash.txt" with the raw addresses using plain system
// calls, and starts the crash-report process (the program itself with
// "-crashreport <pid>"), handing it the record through a pipe; it waits for
// that process, then lets the signal end the program.  No heap, file-stream
// or window work runs on the crashed thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/CrashRecord.h"

namespace Platform {

// helperPath: the program to start in crash-report mode (empty: none, only
// the raw report is written).
void InstallCrashHandler(const std::string& helperPath);
void UninstallCrashHandler();
// The application's data handed to the crash-report process (32 KB at most,
// copied into a fixed buffer); the raw report shows it up to its first zero
// byte.
void SetCrashApplicationData(const std::string& data);
// A function that gives the application's data as it is at the moment of a
// crash.  It runs on a thread of its own, started here, never on the
// crashed one; the handler waits for it at most 3 seconds and otherwise
// hands over the data last set.
void SetCrashRefresh(std::function<std::string()> refresh);
// The application's data and the record the handler hands over, read back in
// the crash-report process from its standard input; false when the pipe
// does not hold a whole record.
bool ReadCrashHandover(int fd, CrashRecord& record, std::string& applicationData);
// The running program's file.
std::string OwnProgramPath();
// Faults on purpose (the "-crash" option).
[[noreturn]] void CrashOnPurpose();

// Function, source file and line of code addresses in a running process
// (the crashed one, still alive while its report process runs).
class CrashSymbolizer {
 public:
  explicit CrashSymbolizer(int pid);
  ~CrashSymbolizer();
  CrashSymbolizer(const CrashSymbolizer&) = delete;
  CrashSymbolizer& operator=(const CrashSymbolizer&) = delete;
  bool Lookup(uint64_t pc, std::string& function, uint64_t& displacement, std::string& file, int& line);
  // The mapped file holding the address, the number of its mapping (from 1)
  // and the offset from that mapping's start.
  bool Module(uint64_t address, std::string& path, uint32_t& section, uint64_t& offset);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace Platform

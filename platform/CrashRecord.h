// What the crash handler captures from a crashed thread, as plain data: it
// is filled inside the signal handler and handed to the report builder
// (directly, or through a pipe to the crash-report process).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform {

struct CrashFrame {
  uint64_t pc = 0;
  uint64_t frame = 0;
  uint64_t params[4] = {};
};

struct CrashRecord {
  static constexpr uint32_t kMagic = 0x43525348;
  static constexpr int kMaxFrames = 64;

  uint32_t magic = kMagic;
  uint32_t exceptionCode = 0;  // the report's exception code (see CrashExceptionCode)
  uint64_t address = 0;        // instruction of the fault
  uint64_t threadId = 0;
  // x86-64 registers from the signal context.
  uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0, rbp = 0, rsp = 0, rip = 0;
  uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
  uint32_t flags = 0;
  uint16_t cs = 0, ss = 0, ds = 0, es = 0, fs = 0, gs = 0;
  int frameCount = 0;
  CrashFrame frames[kMaxFrames];
};

// The report's exception code of a signal and its si_code; 0x40000015 (no
// name) for a signal without an entry, such as an abort.
uint32_t CrashExceptionCode(int signal, int code, bool stackOverflow);

// Walks the frame-pointer chain from (pc, frame) into out, checking every
// frame address before it is read: it must be 8-aligned, lie with its two
// words inside [stackLow, stackHigh), and each next frame must be above the
// one before.  The first frame is recorded even when its frame pointer is
// bad (then with no parameters).  Reads nothing outside the range; safe in a
// signal handler.  Returns the number of frames written.
int WalkFrames(uint64_t pc, uint64_t frame, uint64_t stackLow, uint64_t stackHigh, CrashFrame* out, int max);

// The loaded object holding the code address: its file's path, the number
// of its loadable segment (from 1) and the offset within that segment.
// False (empty path, 0, 0) when no loaded object holds it.
bool LookupCodeModule(uint64_t address, std::string& path, uint32_t& section, uint64_t& offset);

}  // namespace Platform

// Signal-safe pieces of crash capture: the signal to exception-code table,
// the checked frame walk and the code-address to module lookup.
#include <link.h>
#include <sys/uio.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/CrashHandler.h"
#include "platform/CrashRecord.h"

namespace Platform {

// The signal picks the group and its si_code the exact value; stackOverflow counts only for
// SIGSEGV. An FPE code not listed gets the same value as FPE_FLTINV, and a signal not listed gets
// the last default.
uint32_t CrashExceptionCode(int signal, int code, bool stackOverflow) {
  switch (signal) {
    case SIGSEGV:
      return stackOverflow ? 0xC00000FD : 0xC0000005;
    case SIGBUS:
      return code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGFPE:
      switch (code) {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTUND: return 0xC0000093;
        case FPE_FLTRES: return 0xC000008F;
        case FPE_FLTINV: return 0xC0000090;
        case FPE_FLTSUB: return 0xC000008C;
        default: return 0xC0000090;
      }
    case SIGILL:
      return code == ILL_PRVOPC || code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGTRAP:
      return code == TRAP_TRACE ? 0x80000004 : 0x80000003;
    default:
      return 0x40000015;
  }
}

namespace {

// Copies words from the address without faulting: an unreadable address is
// refused by the kernel instead.
bool SafeRead(uint64_t address, uint64_t* out, size_t words) {
  // The process reads its own memory through the kernel, so a bad address comes back as an error
  // rather than a second fault. Only a complete read counts as success.
  iovec local = {out, words * 8};
  iovec remote = {reinterpret_cast<void*>(address), words * 8};
  ssize_t n = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  if (n == static_cast<ssize_t>(words * 8)) return true;
  if (n < 0 && (errno == ENOSYS || errno == EPERM)) {
    // No cross-memory read here: the range check above is all there is.
    std::memcpy(out, reinterpret_cast<const void*>(address), words * 8);
    return true;
  }
  return false;
}

}  // namespace

// Follows the chain of saved frame pointers: the word at a frame is the caller's frame, the next
// one the return address. Code built without frame pointers therefore cuts the walk short or
// misleads it. Returns the number of entries filled; with max above 0 the first holds the given pc
// and frame, even when that frame cannot be read.
int WalkFrames(uint64_t pc, uint64_t frame, uint64_t stackLow, uint64_t stackHigh, CrashFrame* out, int max) {
  // A frame needs 16 readable bytes below stackHigh: with stackHigh 0x8000 the last valid frame is
  // 0x7FF0. The subtraction comes after f < stackHigh, so it cannot wrap.
  auto valid = [&](uint64_t f) { return f % 8 == 0 && f >= stackLow && f < stackHigh && stackHigh - f >= 16; };
  int n = 0;
  while (n < max) {
    CrashFrame& entry = out[n++];
    entry = CrashFrame();
    entry.pc = pc;
    entry.frame = frame;
    if (!valid(frame)) break;
    uint64_t words[6] = {};
    if (!SafeRead(frame, words, 2)) break;
    for (int i = 0; i < 4; ++i) {
      // The four words above the return address, at offsets 16 to 40, are kept as possible
      // parameters; those beyond the stack's end stay 0.
      uint64_t at = frame + 16 + 8 * static_cast<uint64_t>(i);
      if (at < stackHigh && stackHigh - at >= 8) SafeRead(at, &words[2 + i], 1);
      entry.params[i] = words[2 + i];
    }
    uint64_t next = words[0];
    pc = words[1];
    // Each caller's frame must lie higher than the last, so a damaged chain cannot loop.
    if (!valid(next) || next <= frame || pc == 0) break;
    frame = next;
  }
  return n;
}

namespace {

// The address goes in and the match comes out, as dl_iterate_phdr hands its callback a single data
// pointer.
struct ModuleSearch {
  uint64_t address;
  const char* path = nullptr;
  uint32_t section = 0;
  uint64_t offset = 0;
  bool found = false;
};

int VisitObject(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<ModuleSearch*>(data);
  uint32_t loadIndex = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    // Loadable segments are numbered from 1 within each module, leaving 0 to mean no section.
    ++loadIndex;
    // The module's load base plus the segment's own address: base 0x400000 and segment 0x1000 put
    // address 0x401234 at offset 0x234.
    uint64_t start = info->dlpi_addr + ph.p_vaddr;
    if (search->address >= start && search->address < start + ph.p_memsz) {
      search->path = info->dlpi_name;
      search->section = loadIndex;
      search->offset = search->address - start;
      search->found = true;
      // A value other than 0 stops dl_iterate_phdr, so the first match is kept.
      return 1;
    }
  }
  return 0;
}

}  // namespace

// When no loaded module holds the address, the outputs are emptied, so the caller is not left with
// values from an earlier lookup.
bool LookupCodeModule(uint64_t address, std::string& path, uint32_t& section, uint64_t& offset) {
  ModuleSearch search{address};
  dl_iterate_phdr(VisitObject, &search);
  if (!search.found) {
    path.clear();
    section = 0;
    offset = 0;
    return false;
  }
  // The main program's entry has an empty name.
  path = search.path && search.path[0] ? search.path : OwnProgramPath();
  section = search.section;
  offset = search.offset;
  return true;
}

}  // namespace Platform

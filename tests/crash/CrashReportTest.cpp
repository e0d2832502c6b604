// The crash report built from captured records, the checked frame walk, the
// signal table and "crash.txt".
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/app/CrashCatcher.h"
#include "platform/CrashRecord.h"

namespace Zuvi::Test {
namespace {

using Platform::CrashFrame;
using Platform::CrashRecord;

// A module map of two fake objects.
bool FakeModules(uint64_t address, std::string& path, uint32_t& section, uint64_t& offset) {
  // The range is half-open, and a hit gives the offset from 0x400000: 0x401000 becomes section 2,
  // offset 0x1000, which the report prints as 0002:00001000.
  if (address >= 0x400000 && address < 0x500000) {
    path = "/opt/game/bakewhirl";
    section = 2;
    offset = address - 0x400000;
    return true;
  }
  // A miss leaves the three outputs as they were, so the empty module name and 0000:00000000
  // expected for address 0x900000 come from the report builder's own starting values.
  return false;
}

// Exactly one pc has a symbol. The record's second frame, 0x499999, has none, so a single report
// shows both the symbolised and the raw form of a frame.
bool FakeSymbols(uint64_t pc, CrashSymbol& out) {
  if (pc != 0x401234) return false;
  out.function = "Bakewhirl::Oven::Bake(int)";
  out.displacement = 0x14;
  out.file = "game/Oven.cpp";
  out.line = 88;
  return true;
}

// Both frames are fixed whatever address is passed, so the address only affects the header lines
// and RIP. Registers left unset here, such as RBX and DS, are expected to print as zeros, so the
// tests rely on a new CrashRecord starting out zeroed.
CrashRecord Record(uint32_t code, uint64_t address) {
  CrashRecord r;
  r.exceptionCode = code;
  r.address = address;
  r.threadId = 0x1a2b;
  r.rax = 0x1111;
  r.rip = address;
  r.rsp = 0x7ffd0000;
  r.rbp = 0x7ffd0040;
  r.flags = 0x246;
  r.cs = 0x33;
  r.ss = 0x2b;
  r.frameCount = 2;
  // Each frame is pc, frame address, then parameters. The four values differ so that a swapped
  // order would show in the "Params:" line.
  r.frames[0] = {0x401234, 0x7ffd0040, {1, 2, 3, 4}};
  r.frames[1] = {0x499999, 0x7ffd0080, {}};
  return r;
}

TEST(CrashReport, ExceptionLineModuleAndLogicalAddress) {
  struct Case {
    const char* what;
    uint32_t code;
    uint64_t address;
    // Compared as a prefix only, so a row may stop early, as the one for the unnamed code does
    // after its first line.
    const char* firstLines;
    const char* title;
  };
  const Case cases[] = {
      {"access violation", 0xC0000005, 0x401000,
       "Exception: Access Violation (code 0xc0000005) at address 00401000 in thread 1A2B\r\n"
       "Module: bakewhirl\r\nLogical Address: 0002:00001000\r\n\r\n",
       "Exception at 0002:00001000"},
      {"code without a name", 0xE06D7363, 0x401000,
       "Unknown exception: (code 0xe06d7363) at address 00401000 in thread 1A2B\r\n", "Exception at 0002:00001000"},
      {"outside every module", 0xC00000FD, 0x900000,
       "Exception: Stack Overflow (code 0xc00000fd) at address 00900000 in thread 1A2B\r\n"
       "Module: \r\nLogical Address: 0000:00000000\r\n\r\n",
       "Exception at 0000:00000000"},
  };
  for (const Case& c : cases) {
    auto report = CrashCatcher::BuildReport(Record(c.code, c.address), FakeModules, FakeSymbols, "SYS\r\n", "");
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // "starts with" test.
    EXPECT_EQ(report.text.rfind(c.firstLines, 0), 0u) << c.what << "\n" << report.text;
    EXPECT_EQ(report.title, c.title) << c.what;
  }
}

TEST(CrashReport, StackRegistersSystemAndApplicationText) {
  auto report = CrashCatcher::BuildReport(Record(0xC0000005, 0x401234), FakeModules, FakeSymbols, "Linux Ver: 6.1\r\n",
                                          "Product: Bakewhirl\r\n");
  // Only the end of the text is compared, from the first frame onwards. The two frame forms order
  // their columns differently: a symbolised frame prints the frame address before the pc, a raw
  // one the pc first. The raw offset is 0x499999 - 0x400000 = 0x99999.
  const std::string expectedTail =
      "7FFD0040 00401234 Bakewhirl::Oven::Bake(int)+14\r\n"
      "    game/Oven.cpp line 88\r\n"
      "Params: 00000001 00000002 00000003 00000004\r\n\r\n"
      "00499999  7FFD0080  0002:00099999 bakewhirl\r\n"
      "\r\n"
      "RAX:0000000000001111 RBX:0000000000000000 RCX:0000000000000000 RDX:0000000000000000\r\n"
      "RSI:0000000000000000 RDI:0000000000000000 R8:0000000000000000 R9:0000000000000000\r\n"
      "R10:0000000000000000 R11:0000000000000000 R12:0000000000000000 R13:0000000000000000\r\n"
      "R14:0000000000000000 R15:0000000000000000\r\n"
      "RIP:0000000000401234 RSP:000000007FFD0000  RBP:000000007FFD0040\r\n"
      "CS:0033 SS:002B DS:0000 ES:0000 FS:0000 GS:0000\r\n"
      "Flags:00000246\r\n\r\n"
      "Linux Ver: 6.1\r\n"
      "\r\nProduct: Bakewhirl\r\n";
  // Must stop the test here: with a shorter text the unsigned subtraction below would wrap and
  // substr would throw.
  ASSERT_GE(report.text.size(), expectedTail.size());
  EXPECT_EQ(report.text.substr(report.text.size() - expectedTail.size()), expectedTail) << report.text;

  // Without symbols every frame keeps its raw module form.
  auto raw = CrashCatcher::BuildReport(Record(0xC0000005, 0x401234), FakeModules, nullptr, "", "");
  EXPECT_NE(raw.text.find("00401234  7FFD0040  0002:00001234 bakewhirl\r\n"), std::string::npos) << raw.text;
  // Parameters are printed only under a symbolised frame, although the record still holds them.
  EXPECT_EQ(raw.text.find("Params:"), std::string::npos);
}

TEST(CrashReport, CrashFileHoldsTheTextAndOneLineEnd) {
  auto dir = std::filesystem::temp_directory_path() / ("bakewhirl-crash-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto old = std::filesystem::current_path();
  // WriteCrashFile takes no path and writes into the current folder, so the test moves into its
  // own folder first. The longer text already there would leave a tail behind if the file were not
  // truncated.
  std::filesystem::current_path(dir);
  { std::ofstream("crash.txt") << "an older and much longer report of an earlier crash"; }
  EXPECT_TRUE(CrashCatcher::WriteCrashFile("Exception: x\r\nModule: y\r\n"));
  std::ifstream in("crash.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  // The text is written unchanged and a single "\n" is added after it.
  EXPECT_EQ(s.str(), "Exception: x\r\nModule: y\r\n\n");
  // Go back before deleting, or the process would be left standing in a removed folder.
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

TEST(CrashFrameWalk, ChecksEveryFrameBeforeReadingIt) {
  // A fake stack: frames are (saved frame, return address, params...).
  alignas(8) uint64_t stack[32] = {};
  const uint64_t base = reinterpret_cast<uint64_t>(stack);
  // The upper bound is exclusive: 32 words of 8 bytes put high 256 bytes above low.
  const uint64_t low = base, high = base + sizeof stack;
  auto at = [&](int word) { return base + 8 * static_cast<uint64_t>(word); };
  stack[2] = at(10);  // frame at word 2 -> word 10
  stack[3] = 0x401111;
  stack[4] = 7;
  stack[10] = at(20);
  stack[11] = 0x402222;
  stack[20] = at(4);  // points back down: the walk stops
  stack[21] = 0x403333;

  CrashFrame frames[8];
  int n = Platform::WalkFrames(0x400000, at(2), low, high, frames, 8);
  // The given pc is the first frame. Word 3 supplies the second pc and word 11 the third, whose
  // frame is word 20. Word 20 links down to word 4, so the walk ends and 0x403333 is never
  // reported.
  ASSERT_EQ(n, 3);
  EXPECT_EQ(frames[0].pc, 0x400000u);
  // Parameters start two words above the frame: frame word 2 gives word 4, which holds 7.
  EXPECT_EQ(frames[0].params[0], 7u);
  EXPECT_EQ(frames[1].pc, 0x401111u);
  EXPECT_EQ(frames[2].pc, 0x402222u);
  EXPECT_EQ(frames[2].frame, at(20));

  struct Case {
    const char* what;
    uint64_t frame;
  };
  // The last row lies inside the stack and is aligned, but its return address would be at word 32,
  // which is already past the end.
  const Case bad[] = {{"null", 0}, {"misaligned", at(2) + 4}, {"below the stack", low - 64}, {"above the stack", high},
                      {"wild", 0xdead0000beef0000ull}, {"last word only", at(31)}};
  for (const Case& c : bad) {
    n = Platform::WalkFrames(0x400000, c.frame, low, high, frames, 8);
    EXPECT_EQ(n, 1) << c.what;
    EXPECT_EQ(frames[0].pc, 0x400000u) << c.what;
    // The array still holds the 7 from the first walk, so this also shows that the walk clears
    // parameters it cannot read.
    EXPECT_EQ(frames[0].params[0], 0u) << c.what;
  }
  // This link is in range and points upwards, so only the alignment check can stop the walk, after
  // two frames. The call after it shows the limit on the frame count doing the same after one.
  stack[10] = at(12) + 4;  // misaligned next frame
  EXPECT_EQ(Platform::WalkFrames(0x400000, at(2), low, high, frames, 8), 2);
  EXPECT_EQ(Platform::WalkFrames(0x400000, at(2), low, high, frames, 1), 1);
}

TEST(CrashSignals, MapOntoTheReportCodes) {
  struct Case {
    int signal, code;
    bool overflow;
    uint32_t expected;
  };
  // The overflow flag decides for SIGSEGV: the row that sets it gets the stack overflow code
  // instead of the access violation one.
  const Case cases[] = {
      {SIGSEGV, SEGV_MAPERR, false, 0xC0000005}, {SIGSEGV, SEGV_ACCERR, true, 0xC00000FD},
      {SIGBUS, BUS_ADRALN, false, 0x80000002},   {SIGBUS, BUS_ADRERR, false, 0xC0000006},
      {SIGFPE, FPE_INTDIV, false, 0xC0000094},   {SIGFPE, FPE_FLTDIV, false, 0xC000008E},
      {SIGFPE, FPE_FLTUND, false, 0xC0000093},   {SIGILL, ILL_ILLOPC, false, 0xC000001D},
      {SIGILL, ILL_PRVOPC, false, 0xC0000096},   {SIGTRAP, TRAP_BRKPT, false, 0x80000003},
      {SIGABRT, 0, false, 0x40000015},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Platform::CrashExceptionCode(c.signal, c.code, c.overflow), c.expected) << c.signal << "/" << c.code;
  // A code can be mapped and still have no name. Null is the answer for such a code.
  EXPECT_EQ(CrashCatcher::ExceptionName(0x40000015), nullptr);
}

TEST(CrashModules, FindsThisProgramsOwnCode) {
  std::string path;
  uint32_t section = 0;
  uint64_t offset = 0;
  // The address of a function in this test is certain to lie in loaded code. The path check below
  // needs the test program's name to contain "test_crash".
  ASSERT_TRUE(Platform::LookupCodeModule(reinterpret_cast<uint64_t>(&FakeModules), path, section, offset));
  EXPECT_NE(path.find("test_crash"), std::string::npos) << path;
  EXPECT_GE(section, 1u);
  // Address 8 is in the first page, which no module occupies. The path still holds the earlier
  // result, so the failed lookup has to clear it.
  EXPECT_FALSE(Platform::LookupCodeModule(8, path, section, offset));
  EXPECT_EQ(path, "");
}

}  // namespace
}  // namespace Zuvi::Test

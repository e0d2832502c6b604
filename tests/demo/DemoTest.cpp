// Demo files and the record stream: the bytes written, the files refused,
// corrupt records, and a recorded run played back (at normal speed and
// fast-forwarded) to the same input, outside reads, times and random draws.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/TestApp.h"
#include "framework/app/MersenneRandom.h"
#include "framework/app/StringHelpers.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clipboard.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "platform/WindowMessages.h"

namespace Zuvi::Test {
namespace {

using namespace Platform;
using Bytes = std::vector<uint8_t>;

// The process id keeps test processes running side by side off each other's files. Within one
// process the same name gives the same path, so each test removes its file when done.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("bakewhirl-demo-" + std::to_string(getpid()) + "-" + name))
      .string();
}

// Low byte first, whatever the machine: 0x42BEEF78 is appended as 78 EF BE 42.
void Put32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// A 16-bit length, low byte first, then the bare characters without a terminator. Only the low 16
// bits of the size are stored, so the text must stay below 65536 bytes.
void PutText(Bytes& out, const std::string& text) {
  out.push_back(uint8_t(text.size()));
  out.push_back(uint8_t(text.size() >> 8));
  out.insert(out.end(), text.begin(), text.end());
}

// A demo file: header, optional marker block (version 2), length, stream.
Bytes DemoFile(uint32_t version, const std::string& product, const Bytes& markerBlock, const Bytes& stream,
               uint32_t length = 10) {
  Bytes out;
  Put32(out, 0x42BEEF78);
  Put32(out, version);
  Put32(out, 1234);
  PutText(out, product);
  // A version 1 file goes straight from the product to the length, so markerBlock is ignored for
  // it. The block's byte size comes before its content and does not count its own four bytes.
  if (version > 1) {
    Put32(out, uint32_t(markerBlock.size()));
    out.insert(out.end(), markerBlock.begin(), markerBlock.end());
  }
  Put32(out, length);
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

// Collects the fatal texts in order, so a test can check both the wording and that an error was
// raised exactly once.
class FatalApp : public TestApp {
 public:
  std::vector<std::string> fatal;
  void ShowFatalError(const std::string& text) override { fatal.push_back(text); }
};

// Pins the stream bit by bit, low bits first. A record starts with a 4-bit delta and a flag bit; a
// clear flag is followed by a 5-bit code. The filler is code 31.
TEST(DemoStream, RecordsHaveTheirBitLayout) {
  FatalApp app;
  app.recordingDemo = true;
  app.mouseInWindow = true;  // no "entered" record
  // A gap of 40 updates: two fillers of 15 and a key record with delta 10.
  app.updateCount = 40;
  app.messageQueue.push_back({app.mainWindow, WM_KEYDOWN, 0x41, 0});
  // A move of (+31, -31) is short; a further (+32, 0) is long.
  app.messageQueue.push_back({0, WM_MOUSEMOVE, 0, intptr_t(uint16_t(-31)) << 16 | 31});
  app.messageQueue.push_back({0, WM_MOUSEMOVE, 0, intptr_t(uint16_t(-31)) << 16 | 63});
  app.ProcessQueuedMessages(false);
  // Two fillers take 10 bits each, the key record 10 plus 8 for the key, the short move 4 + 1 + 1
  // + 6 + 6 = 18, and the long move 10 + 12 + 12 = 34: 90 in all, padded to 12 bytes. The long
  // move stores the position (63, -31), not the distance, because +32 does not fit a signed 6-bit
  // field that ends at 31.
  EXPECT_EQ(app.demoBuffer.bitSize, 90);
  EXPECT_EQ(app.demoBuffer.data, (Bytes{0xEF, 0xBF, 0xAF, 0x46, 0x10, 0xF4, 0x85, 0x00, 0xFC, 0x40, 0xF8, 0x03}));

  // The file around it.
  app.productVersion = "1.2";
  app.randomSeed = 0x01020304;
  app.demoFileName = TempPath("golden.dmo");
  app.WriteDemoFile();
  Bytes file;
  ASSERT_TRUE(ReadWholeFile(app.demoFileName, file));
  // In order: magic, version 2, seed, the text "1.2" with its length, a marker block of 4 bytes
  // holding a count of 0, and the length 40, which is the update count.
  Bytes expected{0x78, 0xEF, 0xBE, 0x42, 2, 0, 0, 0, 4, 3, 2, 1, 3, 0, '1', '.', '2', 4, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0};
  expected.insert(expected.end(), app.demoBuffer.data.begin(), app.demoBuffer.data.end());
  EXPECT_EQ(file, expected);
  std::filesystem::remove(app.demoFileName);
}

TEST(DemoFile, ReadsAcceptedAndRefusedFiles) {
  // The low four bits of 0xC0 are delta 0 and the next bit is the clear flag; the code is 0xC0 >>
  // 5 = 6, with its two upper bits in the second byte.
  const Bytes stream{0xC0, 0x00};  // a close record at update 0
  Bytes twoMarkers;
  Put32(twoMarkers, 2);
  PutText(twoMarkers, "Boss");
  Put32(twoMarkers, 300);
  // The copy has to be taken here, before the second marker is appended. Its count of 2 then has
  // one entry behind it.
  Bytes oneOfTwo = twoMarkers;  // the count promises two, the block holds one
  PutText(twoMarkers, "End");
  Put32(twoMarkers, 900);
  Bytes badMagic = DemoFile(2, "1.0", twoMarkers, stream);
  badMagic[0] = 0x79;
  Bytes blockTooLong = DemoFile(2, "1.0", twoMarkers, stream);
  // The block size starts at 4 + 4 + 4 + 2 + 3 = 17, so this is its second byte. The true size of
  // 23 becomes 23 + 0xFF00 = 65303.
  blockTooLong[18] = 0xFF;  // M larger than what follows

  struct Case {
    const char* name;
    Bytes file;
    std::string error;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"version 2 with markers", DemoFile(2, "1.0", twoMarkers, stream), ""},
      {"version 1 without marker block", DemoFile(1, "1.0", {}, stream), ""},
      {"other product", DemoFile(2, "0.9 beta", twoMarkers, stream),
       "This demo file appears to be for '0.9 beta'"},
      {"bad magic", badMagic, "Invalid demo file."},
      {"marker count beyond block", DemoFile(2, "1.0", oneOfTwo, stream), "Invalid demo file."},
      {"marker block past the end", blockTooLong, "Invalid demo file."},
      {"empty stream", DemoFile(2, "1.0", twoMarkers, {}), "Invalid demo file."},
      {"cut in the header", Bytes{0x78, 0xEF, 0xBE, 0x42, 2}, "Invalid demo file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FatalApp app;
    app.productVersion = "1.0";
    app.demoFileName = TempPath("read.dmo");
    ASSERT_TRUE(WriteFileAtomic(app.demoFileName, c.file.data(), c.file.size()));
    std::string error;
    bool ok = app.ReadDemoFile(error);
    // An accepted file must also leave the error text empty, which the next check covers with the
    // same expected string.
    EXPECT_EQ(ok, c.error.empty());
    EXPECT_EQ(error, c.error);
    if (ok) {
      // The seed that DemoFile writes into each header, and its default length.
      EXPECT_EQ(app.randomSeed, 1234u);
      EXPECT_EQ(app.demoLength, 10);
    }
    // Byte 4 is the low byte of the version. A version 1 file has no markers to compare.
    if (ok && c.file[4] == 2) {
      using Marker = std::pair<std::string, int>;
      EXPECT_EQ(app.demoMarkers, (std::list<Marker>{{"Boss", 300}, {"End", 900}}));
    }
    std::filesystem::remove(app.demoFileName);
  }

  // Nothing is written under this name, so the error has to be the one for a missing file, with
  // the path in it, and not the one for a bad file.
  FatalApp missing;
  missing.demoFileName = TempPath("none.dmo");
  std::string error;
  EXPECT_FALSE(missing.ReadDemoFile(error));
  EXPECT_EQ(error, "Demo file not found: " + missing.demoFileName);
}

// The same error seen from Init: it is shown once, exit code 1 is asked for, and the app stays
// uninitialized.
TEST(DemoFile, PlayingAMissingFileEndsTheProgramWithAFailure) {
  FatalApp app;
  app.playingDemo = true;
  app.demoFileName = TempPath("absent.dmo");
  app.Init();
  EXPECT_EQ(app.fatal, (std::vector<std::string>{"Demo file not found: " + app.demoFileName}));
  EXPECT_EQ(app.exitCodes, (std::vector<int>{1}));
  EXPECT_FALSE(app.initialized);
}

// Records 11, 15 and 18 carry lengths from the file; a length beyond the
// bytes left (or the reader's buffer) ends playback as an invalid file.
TEST(DemoStream, CorruptReadLengthsAreRefused) {
  struct Case {
    int code;
    // Whether the record has a one bit ahead of its length; code 11 also has a value type in
    // between.
    bool flagBit;
  };
  for (Case c : {Case{11, true}, Case{15, true}, Case{18, false}}) {
    SCOPED_TRACE(c.code);
    FatalApp app;
    app.registryKey = "DemoCorrupt";
    app.recordingDemo = true;
    app.DemoWriteHeader(c.code);
    if (c.flagBit) app.demoBuffer.WriteBits(1, 1);
    if (c.code == 11) app.demoBuffer.WriteLong(REG_DWORD);
    // Only 15 below the largest signed 32-bit value, so a bounds check that adds this length to a
    // position can overflow instead of noticing that the bytes are not there.
    app.demoBuffer.WriteLong(0x7FFFFFF0);
    app.demoBuffer.WriteLong(0);
    app.recordingDemo = false;
    // The bytes are copied out first because Clear empties the buffer they come from. They are
    // then set as whole bytes, the way the content of a file arrives.
    Buffer stream = app.demoBuffer;
    app.demoBuffer.Clear();
    app.demoBuffer.SetData(stream.Data(), stream.ByteLength());
    app.demoRecordUpdate = 0;
    app.playingDemo = true;

    int value = 0;
    Buffer file;
    // The result of RecordOrReplayString is not looked at, so the unchanged text is the evidence
    // that nothing was taken from the bad record. For the other two codes the check holds
    // trivially.
    std::string text = "kept";
    if (c.code == 11) {
      EXPECT_FALSE(app.ReadSettingInt("Value", value));
    } else if (c.code == 15) {
      // This file exists on most Linux systems, so a replay that fell back to the real disk would
      // return true here and fail the test.
      EXPECT_FALSE(app.ReadFileToBuffer("/etc/hostname", file));
    } else {
      app.RecordOrReplayString(text);
    }
    EXPECT_EQ(app.fatal, (std::vector<std::string>{"Invalid demo file."}));
    EXPECT_EQ(app.exitCodes, (std::vector<int>{1}));
    EXPECT_EQ(text, "kept");
  }
}

// --- damaged demos -------------------------------------------------------------

struct Played {
  bool refused = false;  // at start, before any update
  bool endedWell = false;  // shut down by the played run itself
  std::vector<std::string> fatal;
  std::vector<int> exitCodes;
};

// Plays the file to its end (or to the end of a generous guard, which a
// played run must never reach).
Played PlayFile(const Bytes& file, const std::string& name) {
  Played out;
  FatalApp play;
  // The key and the product version must match those in RecordShortRun. With another version the
  // file would be turned away as another product's demo before its damage mattered.
  play.registryKey = "DemoDamaged";
  play.productVersion = "damaged-1";
  play.playingDemo = true;
  play.demoFileName = TempPath(name);
  // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
  EXPECT_TRUE(WriteFileAtomic(play.demoFileName, file.data(), file.size()));
  play.Init();
  out.refused = !play.initialized;
  // Three things end the loop: a refusal in Init, a shutdown, or an exit code. The guard turns a
  // run that does none of these into a test failure instead of a hang.
  for (int guard = 0; !out.refused && !play.shutDown && play.exitCodes.empty(); ++guard) {
    if (guard == 200000) {
      ADD_FAILURE() << "the played run never ended";
      break;
    }
    bool updated = false;
    play.RunLoopStep(updated);
  }
  // A shutdown alone is not enough: a run that asked for an exit code on its way out counts as
  // failed.
  out.endedWell = !out.refused && play.shutDown && play.exitCodes.empty();
  out.fatal = play.fatal;
  out.exitCodes = play.exitCodes;
  std::filesystem::remove(play.demoFileName);
  return out;
}

// A short recorded run: keys at a few updates, then the window closed.
Bytes RecordShortRun() {
  const std::string path = TempPath("short.dmo");
  {
    // The inner block destroys the recording app before the file is read back, so the demo is
    // completely on disk by then.
    FatalApp rec;
    rec.registryKey = "DemoDamaged";
    rec.productVersion = "damaged-1";
    rec.recordingDemo = true;
    rec.demoFileName = path;
    rec.Init();
    EXPECT_TRUE(rec.initialized);
    // A loop step need not advance updateCount, so the same update can be seen several times. The
    // set makes sure its keys are sent once.
    std::set<int> sent;
    // Reaching this guard raises no failure here; the caller's check that the recorded length is
    // at least 40 catches a run that got stuck.
    for (int guard = 0; rec.updateCount < 40 && guard < 100000; ++guard) {
      if ((rec.updateCount == 5 || rec.updateCount == 21) && sent.insert(rec.updateCount).second) {
        rec.WindowProc(rec.mainWindow, WM_KEYDOWN, 0x41, 0);
        rec.WindowProc(rec.mainWindow, WM_KEYUP, 0x41, 0);
      }
      bool updated = false;
      rec.RunLoopStep(updated);
    }
    // The close goes through the window procedure like other input, so the stream gets a close
    // record. The shutdown follows in a later loop step, hence the second loop.
    rec.WindowProc(rec.mainWindow, WM_CLOSE, 0, 0);
    for (int guard = 0; !rec.shutDown && guard < 100000; ++guard) {
      bool updated = false;
      rec.RunLoopStep(updated);
    }
    EXPECT_TRUE(rec.shutDown);
  }
  Bytes file;
  EXPECT_TRUE(ReadWholeFile(path, file));
  std::filesystem::remove(path);
  return file;
}

// Overwrites four bytes in place, low byte first, where Put32 appends. The file must already reach
// to at + 4; nothing checks it.
void Set32(Bytes& file, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) file[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A stream of one record of the long code at update 1, then a close.
Bytes StreamWithCode(int code) {
  // Each record is a 4-bit delta, a clear flag bit and a 5-bit code, so code must be below 32. The
  // two take 20 bits, padded to 3 bytes: code 10 gives 41 01 03.
  Buffer b;
  b.WriteBits(1, 4);
  b.WriteBits(0, 1);
  b.WriteBits(code, 5);
  b.WriteBits(0, 4);
  b.WriteBits(0, 1);
  b.WriteBits(6, 5);
  return Bytes(b.Data(), b.Data() + b.ByteLength());
}

// Damages one good recording in many ways and plays each copy. A copy has to end with one "Invalid
// demo file" error and exit code 1, never by hanging or by seeming to succeed.
TEST(DemoDamaged, EveryDamagedCopyIsRefusedOrStopsWithAFailure) {
  const Bytes good = RecordShortRun();
  // Header: magic, version, seed, product (2 + 9 bytes), marker block size
  // and the empty block's count, then the length and the stream.
  const size_t lengthAt = 4 + 4 + 4 + 2 + 9 + 4 + 4;
  // 31 + 4 = 35. The offsets hold only while the product version has 9 characters and the
  // recording has no markers.
  const size_t streamAt = lengthAt + 4;
  ASSERT_GT(good.size(), streamAt + 2);
  uint32_t recordedLength = 0;
  for (int i = 0; i < 4; ++i) recordedLength |= uint32_t(good[lengthAt + size_t(i)]) << (8 * i);
  ASSERT_GE(recordedLength, 40u);

  {
    SCOPED_TRACE("the good copy");
    // The undamaged file has to play to its end first; otherwise the cases below could fail for a
    // reason that has nothing to do with their damage.
    Played p = PlayFile(good, "good.dmo");
    EXPECT_TRUE(p.endedWell);
    EXPECT_TRUE(p.fatal.empty());
  }

  struct Case {
    std::string label;
    Bytes file;
    // A cut that takes only records behind the close (the settings the run
    // saved while closing) leaves a demo that still plays to its end.
    bool mayEndWell = false;
  };
  std::vector<Case> cases;
  // Each case starts from a fresh copy of the good file, so damage does not add up. The change
  // runs before the call returns, which is why the callers may capture their loop variables by
  // reference.
  auto with = [&](const std::string& label, auto change, bool mayEndWell = false) {
    Bytes file = good;
    change(file);
    cases.push_back({label, file, mayEndWell});
  };
  for (uint32_t version : {0u, 3u, 0xFFFFFFFFu})
    with("version " + std::to_string(version), [&](Bytes& f) { Set32(f, 4, version); });
  // Held in a signed 32-bit int, the last two are negative: the lowest value and -1. One update
  // less than recorded must fail as well, while a longer length is accepted at the end of this
  // test.
  for (uint32_t length : {0u, 1u, recordedLength - 1, 0x80000000u, 0xFFFFFFFFu})
    with("length " + std::to_string(length), [&](Bytes& f) { Set32(f, lengthAt, length); });
  // Zero bytes decode as long moves to (0, 0) with delta 0, so such a stream never gets past
  // update 0 and never holds a close.
  for (uint8_t fill : {0x00, 0xFF})
    with("stream all " + std::to_string(fill), [&](Bytes& f) { std::fill(f.begin() + long(streamAt), f.end(), fill); });
  // The records of the run are intact here; what follows them must still make the file invalid.
  for (const Bytes& tail : {Bytes(8, 0xFF), Bytes(8, 0x00), Bytes{'j', 'u', 'n', 'k'}})
    with("trailing garbage", [&](Bytes& f) { f.insert(f.end(), tail.begin(), tail.end()); });
  // Tries each possible cut that leaves at least one byte of the stream. The empty stream is
  // covered by the test of accepted and refused files.
  for (size_t cut = streamAt + 1; cut < good.size(); ++cut)
    with("cut at " + std::to_string(cut), [&](Bytes& f) { f.resize(cut); }, true);
  // The header is valid, with a marker block that holds only a count of 0, so the record code
  // alone has to cause the refusal.
  for (int code : {10, 13, 14, 16, 19, 20, 22, 24, 30})
    cases.push_back({"record code " + std::to_string(code), DemoFile(2, "damaged-1", Bytes(4, 0), StreamWithCode(code))});

  int failed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Played p = PlayFile(c.file, "damaged.dmo");
    // Only cuts may end well. A cut that does not end well has to fail in the same way as the
    // other cases.
    if (p.endedWell && c.mayEndWell) continue;
    ++failed;
    EXPECT_FALSE(p.endedWell);
    ASSERT_EQ(p.exitCodes, (std::vector<int>{1}));
    // Has to stop the test when it fails, since the next line reads the first element.
    ASSERT_EQ(p.fatal.size(), 1u);
    // A search from position 0 only finds a match at the very start, so this accepts further
    // detail after the prefix.
    EXPECT_EQ(p.fatal[0].rfind("Invalid demo file", 0), 0u) << p.fatal[0];
  }
  // Most cuts lose input the run needs.
  EXPECT_GT(failed, int(cases.size()) * 3 / 4);
  // A file that promises more updates than its run had plays to the run's
  // own end.
  Bytes longer = good;
  Set32(longer, lengthAt, recordedLength + 1000);
  EXPECT_TRUE(PlayFile(longer, "longer.dmo").endedWell);
}

TEST(DemoRecording, AFileThatCannotBeWrittenIsReportedWithAFailure) {
  const std::string folder = TempPath("record-folder");
  std::filesystem::create_directories(folder);
  struct Case {
    std::string target;
    const char* reason;
  };
  const Case cases[] = {
      {"/dev/full", "not a regular file"},
      {folder, "is a folder"},
      {folder + "/missing/run.dmo", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    FatalApp app;
    app.recordingDemo = true;
    app.demoFileName = c.target;
    // The target is tried at the start, so the user learns of a bad path before playing a whole
    // run that could not be saved.
    app.Init();
    EXPECT_FALSE(app.initialized);
    // Init must also have turned recording off, not merely reported the error.
    EXPECT_FALSE(app.recordingDemo);
    ASSERT_EQ(app.fatal.size(), 1u);
    EXPECT_EQ(app.fatal[0].rfind("Cannot record the demo: " + c.target, 0), 0u) << app.fatal[0];
    EXPECT_NE(app.fatal[0].find(c.reason), std::string::npos) << app.fatal[0];
    EXPECT_EQ(app.exitCodes, (std::vector<int>{1}));
  }
  // The disk refusing the file at the end of a run: said, and a failure.
  std::vector<int> exitCodes;
  std::vector<std::string> said;
  SetDebugOutputHook([&](const std::string& text) { said.push_back(text); });
  {
    FatalApp app;
    // The app is gone before the checks below, and its own list of exit codes with it, so the
    // codes go to a vector outside the block.
    app.exitHook = [&](int code) { exitCodes.push_back(code); };
    app.recordingDemo = true;
    app.demoFileName = folder + "/run.dmo";
    app.Init();
    ASSERT_TRUE(app.initialized);
    // Installed only after Init, whose own check of the file has to succeed. The demo is written
    // when the app is destroyed at the end of the block, and that write fails with the errno set
    // here.
    SetFileFaultHook([](FileOp op, const std::string& path) {
      errno = ENOSPC;
      return op == FileOp::Write && path.find("run.dmo") != std::string::npos;
    });
  }
  // Both hooks outlive this test unless they are reset, and the debug hook refers to a local
  // vector.
  SetFileFaultHook(nullptr);
  SetDebugOutputHook(nullptr);
  EXPECT_EQ(exitCodes, (std::vector<int>{1}));
  bool told = false;
  for (const std::string& text : said)
    if (text.find("The demo was not written") != std::string::npos && text.find("No space left") != std::string::npos)
      told = true;
  EXPECT_TRUE(told);
  // The failed write must leave neither an empty nor a partial file under the demo's name.
  EXPECT_FALSE(std::filesystem::exists(folder + "/run.dmo"));
  std::filesystem::remove_all(folder);
}

// Works on an app without Init or a stream: the keys only set the target update and the speed, and
// the jump list is computed from demoLength and updateCount.
TEST(DemoPlayback, KeysAndJumpTimes) {
  FatalApp app;
  app.playingDemo = true;
  app.demoLength = 50000;
  app.updateCount = 100;
  app.HandleDemoKey('0');
  EXPECT_EQ(app.demoTargetUpdate, 50000);
  app.HandleDemoKey('7');  // 30 s before the end
  // Updates count hundredths of a second, so 30 s are 3000 updates.
  EXPECT_EQ(app.demoTargetUpdate, 50000 - 3000);
  app.HandleDemoKey('n');
  // One past the current update 100: a single step, which also asks for that update to be drawn.
  EXPECT_EQ(app.demoTargetUpdate, 101);
  EXPECT_TRUE(app.demoStepDraw);
  app.HandleDemoKey('+');
  app.HandleDemoKey('+');
  // 1.5 times 1.5, so repeated presses multiply the speed.
  EXPECT_DOUBLE_EQ(app.speed, 2.25);
  app.HandleDemoKey('=');
  EXPECT_DOUBLE_EQ(app.speed, 1.0);

  EXPECT_EQ(DemoJumpSeconds("1:30"), 90);
  // Read from the right as seconds, minutes and hours: 3600 + 0 + 5.
  EXPECT_EQ(DemoJumpSeconds("1:00:05"), 3605);
  EXPECT_EQ(DemoJumpSeconds("45"), 45);

  app.demoMarkers = {{"Past", 50}, {"Boss", 38200}};
  std::vector<DemoMarkerLine> lines = app.DemoMarkerLines();
  // The marker at 50 lies behind the current update 100 and is left out, as playback only jumps
  // forward.
  ASSERT_EQ(lines.size(), 1u);
  // The time is what remains until the end, not the time since the start: (50000 - 38200) / 100 =
  // 118 s, which is 1:58.
  EXPECT_EQ(lines[0].text, "Boss (00:01:58)");
  EXPECT_EQ(lines[0].update, 38200);
}

// --- a whole recorded session ----------------------------------------------

// A widget changed at every update that logs the updates it is drawn at: a
// game's fades advance as they are drawn, so a replay must draw at the same
// updates as the recorded run.
class DrawLogWidget : public Widget {
 public:
  // Keeps references to the log and to the app's counter, so both must outlive the widget.
  explicit DrawLogWidget(std::vector<std::string>& log, const int64_t& updates) : log_(log), updates_(updates) {}
  void Update() override {
    Widget::Update();
    // Asks for a redraw at each update, so the updates that get logged depend on the main loop's
    // choice of when to draw.
    Invalidate();
  }
  void Draw(Graphics*) override { log_.push_back(std::to_string(updates_) + " drawn"); }

 private:
  std::vector<std::string>& log_;
  const int64_t& updates_;
};

// Logs every widget-manager input call and, at every update, the active
// time and the random draws; some updates read and write outside the program.
class SessionApp : public FatalApp {
 public:
  std::vector<std::string> log;
  std::string dataFile;
  int lastX = 0, lastY = 0;

  // Recording and playback share this constructor, so the demo is accepted as the same product's
  // and both use the same settings key.
  SessionApp() {
    registryKey = "DemoSession";
    productVersion = "session-1";
  }
  // The update number in front makes an event that is replayed at the wrong update differ, even
  // when the order of events is right.
  void Log(const std::string& what) { log.push_back(std::to_string(updateCount) + " " + what); }
  void WidgetsKeyDown(int k) override { Log(FormatString("keydown %d", k)); }
  void WidgetsKeyUp(int k) override { Log(FormatString("keyup %d", k)); }
  void WidgetsKeyChar(int c) override { Log(FormatString("char %d", c)); }
  // A move to where the mouse already is carries no input (and a demo has no
  // record for it): only moves that change the position are logged.
  void WidgetsMouseMove(int x, int y) override {
    if (x == lastX && y == lastY) return;
    lastX = x;
    lastY = y;
    Log(FormatString("move %d,%d", x, y));
  }
  void WidgetsMouseDown(int x, int y, int c) override { Log(FormatString("down %d,%d %d", x, y, c)); }
  void WidgetsMouseUp(int x, int y, int c) override { Log(FormatString("up %d,%d %d", x, y, c)); }
  void WidgetsMouseWheel(int d) override { Log(FormatString("wheel %d", d)); }
  void WidgetsMouseExit(int x, int y) override { Log(FormatString("exit %d,%d", x, y)); }

  void AdvanceFrame() override {
    ZuviAppBase::AdvanceFrame();
    // Two separate random sources are logged, and both have to repeat. One extra draw anywhere
    // shifts the later values and shows up as a difference.
    Log(FormatString("active %u random %d %d", activeTime, RandomNext(), std::rand()));
    // Hits updates 7, 57, 107 and 157 of the 200. The setting is read before it is written, so
    // update 7 finds the initial 5 and update 57 finds the 7 stored there.
    if (updateCount % 50 == 7) {
      int counter = -1;
      bool found = ReadSettingInt("Counter", counter);
      bool written = WriteSettingInt("Counter", updateCount);
      Buffer file;
      bool read = ReadFileToBuffer(dataFile, file);
      // An empty buffer may have no data pointer, and std::string must not be built from null.
      std::string bytes(reinterpret_cast<const char*>(file.Data() ? file.Data() : (const uint8_t*)""),
                        size_t(file.ByteLength()));
      Log(FormatString("setting %d %d written %d file %d '%s' clipboard '%s'", found, counter, written, read,
                       bytes.c_str(), ReadClipboard().c_str()));
    }
  }
};

// Packs a mouse position as window messages carry it, y in the high word and x in the low one. The
// casts keep a negative x from spilling into y: (-45, -3) becomes 0xFFFDFFD3.
intptr_t Point(int x, int y) { return intptr_t(uint16_t(y)) << 16 | uint16_t(x); }

TEST(DemoSession, ReplaysTheSameRunEvenAfterTheOutsideChanged) {
  const std::string demo = TempPath("session.dmo");
  const std::string data = TempPath("session.txt");
  ASSERT_TRUE(WriteFileAtomic(data, std::string("recorded contents")));

  std::vector<std::string> recorded;
  int recordedUpdates = 0;
  {
    SessionApp rec;
    rec.recordingDemo = true;
    rec.demoFileName = demo;
    rec.dataFile = data;
    // The value that the first read, at update 7, is expected to find.
    rec.WriteSettingInt("Counter", 5);
    rec.Init();
    ASSERT_TRUE(rec.initialized);
    ASSERT_TRUE(SetClipboardText("copied before"));
    // Shares the app's log, so draws and input are compared in one sequence.
    DrawLogWidget drawn(rec.log, rec.updateCount);
    drawn.Resize(0, 0, 20, 20);
    rec.widgetManager->AddWidget(&drawn);

    // Input by update: moves (short and long), a drag past the left edge,
    // clicks, keys, the wheel and a spell without focus.
    std::map<int, std::vector<QueuedMessage>> script;
    const WindowHandle w = rec.mainWindow;
    // The first move is too far for the short form; the second, by (+10, -5), fits it.
    script[3] = {{w, WM_MOUSEMOVE, 0, Point(100, 100)}, {w, WM_MOUSEMOVE, 0, Point(110, 95)}};
    script[10] = {{w, WM_LBUTTONDOWN, 0, Point(110, 95)}};
    script[12] = {{w, WM_MOUSEMOVE, 0, Point(-40, 80)}, {w, WM_MOUSEMOVE, 0, Point(-45, -3)}};
    script[14] = {{w, WM_LBUTTONUP, 0, Point(-45, -3)}};
    script[20] = {{w, WM_KEYDOWN, 0x41, 0}, {w, WM_CHAR, 'a', 0}, {w, WM_KEYUP, 0x41, 0}};
    script[33] = {{w, WM_MOUSEWHEEL, uintptr_t(uint16_t(-240)) << 16, 0}};
    // The wheel distance is in the high word, 120 per notch, so -240 is logged as -2.
    script[40] = {{w, WM_RBUTTONDOWN, 0, Point(300, 200)}, {w, WM_RBUTTONUP, 0, Point(300, 200)}};
    script[60] = {{w, WM_ACTIVATEAPP, 0, 0}};
    script[90] = {{w, WM_ACTIVATEAPP, 1, 0}};
    script[120] = {{w, WM_LBUTTONDBLCLK, 0, Point(5, 470)}};
    script[175] = {{w, WM_MOUSEMOVE, 0, Point(600, 20)}};
    std::set<int> sent;
    for (int guard = 0; rec.updateCount < 200 && guard < 1000000; ++guard) {
      auto it = script.find(rec.updateCount);
      if (it != script.end() && sent.insert(it->first).second)
        for (const QueuedMessage& m : it->second) rec.WindowProc(m.window, m.message, m.wParam, m.lParam);
      bool updated = false;
      rec.RunLoopStep(updated);
    }
    // The widget is destroyed before the app, so the manager must let go of it first.
    rec.widgetManager->RemoveWidget(&drawn);
    recorded = rec.log;
    recordedUpdates = rec.updateCount;
  }

  // The run read the outside as it was then.
  auto has = [&](const std::string& text) {
    for (const std::string& line : recorded)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("setting 1 5 written 1 file 1 'recorded contents' clipboard 'copied before'"));
  EXPECT_TRUE(has("move -45,-3"));
  EXPECT_TRUE(has("up -45,-3 1"));
  EXPECT_TRUE(has("wheel -2"));
  EXPECT_TRUE(has("down 5,470 2"));
  EXPECT_TRUE(has("100 drawn"));
  // The widget asks to be drawn at each update, yet 101 is skipped. A replay that drew at all
  // updates would therefore not match.
  EXPECT_FALSE(has("101 drawn"));

  // Now the outside differs.
  ASSERT_TRUE(WriteFileAtomic(data, std::string("changed")));
  ASSERT_TRUE(SetClipboardText("changed too"));
  {
    FatalApp other;
    other.registryKey = "DemoSession";
    // Stored under the same key, so a replay that read the real settings would log 99 instead of
    // 5.
    other.WriteSettingInt("Counter", 99);
  }

  for (bool fastForward : {false, true}) {
    SCOPED_TRACE(fastForward ? "fast-forward" : "normal speed");
    SessionApp play;
    play.playingDemo = true;
    play.demoFileName = demo;
    play.dataFile = data;
    // The command line's fast-forward to the end, with a frame saved.
    const std::string frames = TempPath("frames");
    // The options go in before Init; the checks below expect the target to be the demo's last
    // update, and the picture of update 150 to be saved although playback is rushing past it.
    if (fastForward) play.SplitCommandLine("-fastforward -frameat=150 -framefolder=" + frames);
    play.Init();
    ASSERT_TRUE(play.initialized);
    ASSERT_TRUE(play.fatal.empty());
    EXPECT_EQ(play.demoLength, recordedUpdates);
    EXPECT_EQ(play.demoTargetUpdate, fastForward ? recordedUpdates : 0);
    // The replay needs the same widget at the same place, or the draw entries would be missing
    // from its log.
    DrawLogWidget drawn(play.log, play.updateCount);
    drawn.Resize(0, 0, 20, 20);
    play.widgetManager->AddWidget(&drawn);
    for (int guard = 0; play.updateCount < recordedUpdates && guard < 1000000; ++guard) {
      bool updated = false;
      play.RunLoopStep(updated);
    }
    play.widgetManager->RemoveWidget(&drawn);
    if (fastForward) {
      EXPECT_TRUE(std::filesystem::exists(frames + "/frame150.png"));
      std::filesystem::remove_all(frames);
    }
    std::vector<std::string> replayed = play.log;
    // A loop step may run past the last recorded update, so extra entries at the end are dropped.
    // A replay that logged too little still fails, because first then stays below the recorded
    // size.
    if (replayed.size() > recorded.size()) replayed.resize(recorded.size());
    size_t first = 0;
    while (first < replayed.size() && first < recorded.size() && replayed[first] == recorded[first]) ++first;
    EXPECT_EQ(first, recorded.size()) << "first difference: replayed '"
                                      << (first < replayed.size() ? replayed[first] : "") << "', recorded '"
                                      << (first < recorded.size() ? recorded[first] : "") << "'";
  }

  std::filesystem::remove(demo);
  std::filesystem::remove(data);
}

}  // namespace
}  // namespace Zuvi::Test

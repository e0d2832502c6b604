// Demo recording and playback: the ".dmo" file, the record stream, the
// playback step that feeds recorded input to the widget manager, the
// synchronised outside reads and the playback keys.
//
// The record stream is a bit stream.  Each record starts with a 4-bit update
// delta, a form bit (1 short) and a 1-bit (short) or 5-bit (long) code.
#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/app/MersenneRandom.h"
#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace Zuvi {

namespace {

constexpr uint32_t kDemoMagic = 0x42BEEF78;
constexpr int kDemoVersion = 2;
constexpr int kFillerCode = 31;

// Little-endian reads from a byte range that never run past its end.
class ByteReader {
 public:
  ByteReader(const std::vector<uint8_t>& bytes, size_t begin, size_t end) : bytes_(bytes), pos_(begin), end_(end) {}
  size_t Left() const { return end_ - pos_; }
  size_t Pos() const { return pos_; }
  bool U16(uint32_t& v) { return Number(2, v); }
  bool U32(uint32_t& v) { return Number(4, v); }
  bool Text(size_t count, std::string& out) {
    if (count > Left()) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), count);
    pos_ += count;
    return true;
  }

 private:
  bool Number(int size, uint32_t& v) {
    if (Left() < size_t(size)) return false;
    v = 0;
    for (int i = 0; i < size; ++i) v |= uint32_t(bytes_[pos_ + i]) << (8 * i);
    pos_ += size_t(size);
    return true;
  }
  const std::vector<uint8_t>& bytes_;
  size_t pos_, end_;
};

// Reads a record stream bit by bit, least significant bit first, and never
// past its end.
class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), bits_(uint64_t(size) * 8) {}
  uint64_t Left() const { return bits_ - pos_; }
  bool Bits(int count, uint32_t& value) {
    if (Left() < uint64_t(count)) return false;
    value = 0;
    for (int i = 0; i < count; ++i, ++pos_)
      if ((data_[pos_ / 8] >> (pos_ % 8)) & 1) value |= 1u << i;
    return true;
  }
  bool Skip(uint64_t count) {
    if (Left() < count) return false;
    pos_ += count;
    return true;
  }

 private:
  const uint8_t* data_;
  uint64_t bits_, pos_ = 0;
};

// Walks the whole record stream before it is played: every record must have
// a code the format knows and its whole payload, no record may fall after the
// last update the header promises, and behind the last record only the zero
// bits that fill its byte may follow.  A stream that passes can be played to
// its end without surprises.
bool RecordStreamSound(const uint8_t* data, size_t size, uint32_t updates) {
  BitReader in(data, size);
  uint64_t update = 0;
  uint32_t v = 0;
  while (in.Left() >= 8) {
    uint32_t delta = 0, shortForm = 0, code = 0;
    if (!in.Bits(4, delta) || !in.Bits(1, shortForm) || !in.Bits(shortForm ? 1 : 5, code)) return false;
    update += delta;
    if (update > updates) return false;
    bool ok = true;
    if (shortForm) {
      ok = in.Skip(code == 0 ? 12 : 4);
    } else {
      switch (code) {
        case 0: ok = in.Skip(24); break;
        case 1: case 12: ok = in.Skip(1); break;
        case 2: case 3: case 4: case 5: case 21: ok = in.Skip(8); break;
        case 23: ok = in.Skip(16); break;
        case 6: case 7: case 8: case 9: case kFillerCode: break;
        case 11:
          ok = in.Bits(1, v) && (v == 0 || (in.Skip(32) && in.Bits(32, v) && in.Skip(uint64_t(v) * 8)));
          break;
        case 15: ok = in.Bits(1, v) && (v == 0 || (in.Bits(32, v) && in.Skip(uint64_t(v) * 8))); break;
        case 17:
          // A string's 16-bit length is signed; none or a negative one
          // stands for an empty text.
          ok = in.Skip(40) && in.Bits(16, v) && in.Skip(int16_t(uint16_t(v)) > 0 ? uint64_t(v) * 8 : 0);
          break;
        case 18: ok = in.Bits(32, v) && in.Skip(uint64_t(v) * 8); break;
        default: return false;
      }
    }
    if (!ok) return false;
  }
  return in.Bits(int(in.Left()), v) && v == 0;
}

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

// ---------------------------------------------------------------------------
// The record stream
// ---------------------------------------------------------------------------

void ZuviAppBase::DemoWriteDelta() {
  int d = static_cast<int>(updateCount - demoRecordUpdate);
  while (d > 15) {
    demoBuffer.WriteBits(15, 4);
    demoBuffer.WriteBits(0, 1);
    demoBuffer.WriteBits(kFillerCode, 5);
    d -= 15;
  }
  demoBuffer.WriteBits(d, 4);
  demoRecordUpdate = updateCount;
}

void ZuviAppBase::DemoWriteHeader(int code, bool shortForm) {
  DemoWriteDelta();
  demoBuffer.WriteBits(shortForm ? 1 : 0, 1);
  demoBuffer.WriteBits(code, shortForm ? 1 : 5);
}

bool ZuviAppBase::DemoReadRecordHeader() {
  if (demoNeedHeader) {
    demoRecordUpdate += demoBuffer.ReadBits(4, false);
    demoShortCode = demoBuffer.ReadBits(1, false) != 0;
    demoCode = demoBuffer.ReadBits(demoShortCode ? 1 : 5, false);
    demoNeedHeader = false;
  }
  return demoRecordUpdate == updateCount;
}

int ZuviAppBase::DemoBytesLeft() const { return std::max(0, demoBuffer.bitSize - demoBuffer.readBitPos) / 8; }

bool ZuviAppBase::DemoStreamExhausted() const {
  // The last byte's unused bits are too few for any record (10 bits at least).
  return demoNeedHeader && demoBuffer.bitSize - demoBuffer.readBitPos < 8;
}

bool ZuviAppBase::SkipDemoPayload(int code) {
  auto skipBytes = [this](uint32_t count) {
    if (count > uint32_t(DemoBytesLeft())) {
      DemoStreamCorrupt();
      return false;
    }
    demoBuffer.readBitPos += int(count) * 8;
    return true;
  };
  switch (code) {
    case 11:
      if (demoBuffer.ReadBits(1, false) == 0) return true;
      demoBuffer.ReadLong();
      return skipBytes(uint32_t(demoBuffer.ReadLong()));
    case 12:
      demoBuffer.ReadBits(1, false);
      return true;
    case 15:
      if (demoBuffer.ReadBits(1, false) == 0) return true;
      return skipBytes(uint32_t(demoBuffer.ReadLong()));
    case 17:
      demoBuffer.ReadLong();
      demoBuffer.ReadByte();
      demoBuffer.ReadString();
      return true;
    case 18:
      return skipBytes(uint32_t(demoBuffer.ReadLong()));
    default:
      return true;
  }
}

bool ZuviAppBase::DemoTakeRecord(int code) {
  if (!playingDemo || closeReceived) return false;
  if (DemoStreamExhausted()) return false;
  if (!DemoReadRecordHeader() || demoShortCode || demoCode != code) return false;
  demoNeedHeader = true;
  return true;
}

void ZuviAppBase::DemoStreamCorrupt() { DemoPlaybackFailed("Invalid demo file."); }

void ZuviAppBase::DemoPlaybackFailed(const std::string& text) {
  // Nothing more is taken from the stream.
  demoBuffer.readBitPos = demoBuffer.bitSize;
  demoNeedHeader = true;
  ShowFatalError(text);
  ExitProgram(1);
}

void ZuviAppBase::DemoPlaybackStep() {
  if (!playingDemo) return;
  // The recorded run ended after demoLength updates; a played run that goes
  // on past them no longer follows it, and would go on without input for
  // ever.
  if (updateCount > demoLength && !shutDown) {
    DemoPlaybackFailed("Invalid demo file: the played run went on past the recorded end (" +
                       std::to_string(demoLength) + " updates).");
    return;
  }
  while (!shutDown) {
    if (updateCount != demoRecordUpdate || DemoStreamExhausted()) break;
    if (!DemoReadRecordHeader()) break;
    demoNeedHeader = true;
    if (demoShortCode) {
      if (demoCode == 0) {
        demoMouseX += demoBuffer.ReadBits(6, true);
        demoMouseY += demoBuffer.ReadBits(6, true);
        WidgetsMouseMove(demoMouseX, demoMouseY);
      } else {
        bool down = demoBuffer.ReadBits(1, false) != 0;
        int click = demoBuffer.ReadBits(3, true);
        if (down)
          WidgetsMouseDown(demoMouseX, demoMouseY, click);
        else
          WidgetsMouseUp(demoMouseX, demoMouseY, click);
      }
      continue;
    }
    switch (demoCode) {
      case 0:
        // Twelve bits each, read signed: a drag held past the window's left
        // or top edge comes back negative, as it was recorded.
        demoMouseX = demoBuffer.ReadBits(12, true);
        demoMouseY = demoBuffer.ReadBits(12, true);
        WidgetsMouseMove(demoMouseX, demoMouseY);
        break;
      case 1:
        hasFocus = demoBuffer.ReadBits(1, false) != 0;
        UpdateActiveState();
        if (hasFocus && !windowed) WidgetsMarkAllDirty();
        if (urlOpenPending && !hasFocus) OpenUrlDoneHook(pendingUrl);
        break;
      case 2: {
        bool nowMinimized = demoBuffer.ReadBits(8, false) != 0;
        if (!shutDown) {
          if (nowMinimized != minimized) {
            minimized = nowMinimized;
            if (minimized) {
              Mute(true);
            } else {
              Unmute(true);
              WidgetsMarkAllDirty();
            }
          }
          UpdateActiveState();
        }
        break;
      }
      case 3:
        WidgetsKeyDown(demoBuffer.ReadBits(8, false));
        break;
      case 4:
        WidgetsKeyUp(demoBuffer.ReadBits(8, false));
        break;
      case 5:
        WidgetsKeyChar(demoBuffer.ReadBits(8, false));
        break;
      case 6:
        Shutdown();
        break;
      case 7:
        mouseInWindow = true;
        ApplyCursor();
        break;
      case 8:
        WidgetsMouseExit(demoMouseX, demoMouseY);
        mouseInWindow = false;
        ApplyCursor();
        break;
      case 9:
        demoLoadingMark = true;
        break;
      case 21:
        WidgetsMouseWheel(demoBuffer.ReadBits(8, true));
        break;
      case 23:
        windowed = demoBuffer.ReadBits(8, false) != 0;
        refreshRate = demoBuffer.ReadBits(8, false);
        break;
      default:
        // Filler records, and records of synchronised reads that nothing
        // asked for (a drifted replay): passed over.  A read's record is
        // normally taken by the read itself at this update.
        if (!SkipDemoPayload(demoCode)) return;
        break;
    }
  }
}

// ---------------------------------------------------------------------------
// Synchronised buffers
// ---------------------------------------------------------------------------

void ZuviAppBase::RecordOrReplayBuffer(Buffer& buffer) {
  if (playingDemo) {
    if (!DemoTakeRecord(18)) return;
    uint32_t length = uint32_t(demoBuffer.ReadLong());
    if (length > uint32_t(DemoBytesLeft())) {
      DemoStreamCorrupt();
      return;
    }
    std::vector<uint8_t> bytes(length);
    demoBuffer.ReadBytes(bytes.data(), int(length));
    buffer.Clear();
    buffer.SetData(bytes.data(), int(length));
    buffer.writeBitPos = buffer.bitSize;
  } else if (recordingDemo) {
    DemoWriteHeader(18);
    demoBuffer.WriteLong(buffer.ByteLength());
    demoBuffer.WriteBytes(buffer.Data(), buffer.ByteLength());
  }
}

void ZuviAppBase::RecordOrReplayBool(bool& value) {
  Buffer buffer;
  buffer.WriteByte(value ? 1 : 0);
  RecordOrReplayBuffer(buffer);
  buffer.RewindRead();
  value = buffer.ReadByte() != 0;
}

void ZuviAppBase::RecordOrReplayString(std::string& text) {
  Buffer buffer;
  buffer.WriteString(text);
  RecordOrReplayBuffer(buffer);
  buffer.RewindRead();
  text = buffer.ReadString();
}

// ---------------------------------------------------------------------------
// The file
// ---------------------------------------------------------------------------

void ZuviAppBase::WriteDemoFile() {
  if (!recordingDemo) return;
  std::vector<uint8_t> out;
  PutU32(out, kDemoMagic);
  PutU32(out, kDemoVersion);
  PutU32(out, randomSeed);
  std::string version = productVersion.substr(0, 0xFFFF);
  PutU16(out, uint32_t(version.size()));
  out.insert(out.end(), version.begin(), version.end());
  std::vector<uint8_t> markers;
  PutU32(markers, uint32_t(demoMarkers.size()));
  for (const auto& [name, update] : demoMarkers) {
    std::string n = name.substr(0, 0xFFFF);
    PutU16(markers, uint32_t(n.size()));
    markers.insert(markers.end(), n.begin(), n.end());
    PutU32(markers, uint32_t(update));
  }
  PutU32(out, uint32_t(markers.size()));
  out.insert(out.end(), markers.begin(), markers.end());
  PutU32(out, uint32_t(updateCount));
  out.insert(out.end(), demoBuffer.data.begin(), demoBuffer.data.begin() + demoBuffer.ByteLength());
  // The run itself has ended well, but the recording is lost: the program
  // says so and ends with a failure once it is shut down.
  if (!Platform::WriteFileAtomic(demoFileName, out.data(), out.size())) {
    demoWriteFailed = true;
    Platform::OutputDebugText("The demo was not written: " + Platform::FileErrorText() + "\n");
  }
}

bool ZuviAppBase::DemoFileWritable(std::string& error) {
  if (Platform::CanWriteFile(demoFileName)) return true;
  error = "Cannot record the demo: " + Platform::FileErrorText();
  return false;
}

bool ZuviAppBase::ReadDemoFile(std::string& error) {
  std::vector<uint8_t> bytes;
  if (!Platform::ReadWholeFile(demoFileName, bytes)) {
    error = "Demo file not found: " + demoFileName;
    // A FIFO, a device, a folder or a huge file is refused unread: say which.
    std::string reason = Platform::FileErrorText();
    if (reason.find("No such file") == std::string::npos) error += " (" + reason + ")";
    return false;
  }
  const std::string invalid = "Invalid demo file.";
  ByteReader in(bytes, 0, bytes.size());
  uint32_t magic = 0, version = 0, seed = 0, length = 0;
  // Version 1 files have no marker block; no later version than ours is known.
  if (!in.U32(magic) || magic != kDemoMagic || !in.U32(version) || version < 1 || version > kDemoVersion ||
      !in.U32(seed)) {
    error = invalid;
    return false;
  }
  randomSeed = seed;
  RandomSeed(randomSeed);

  std::string stored;
  if (!in.U16(length) || !in.Text(std::min<uint32_t>(length, 255), stored)) {
    error = invalid;
    return false;
  }
  if (stored != productVersion) {
    error = "This demo file appears to be for '" + stored + "'";
    return false;
  }

  std::list<std::pair<std::string, int>> markers;
  if (version > 1) {
    uint32_t blockSize = 0;
    if (!in.U32(blockSize) || blockSize >= in.Left()) {
      error = invalid;
      return false;
    }
    ByteReader block(bytes, in.Pos(), in.Pos() + blockSize);
    uint32_t count = 0;
    block.U32(count);
    while (markers.size() < count) {
      uint32_t nameLength = 0, update = 0;
      std::string name;
      if (!block.U16(nameLength) || !block.Text(nameLength, name) || !block.U32(update)) break;
      markers.emplace_back(name, int(update));
    }
    if (markers.size() < count) {
      error = invalid;
      return false;
    }
    std::string skipped;
    in.Text(blockSize, skipped);
  }

  // The length is the recorded run's update count: a run that recorded a
  // stream has updates, and the count must fit the update counter.
  uint32_t updates = 0;
  if (!in.U32(updates) || updates == 0 || updates > uint32_t(INT32_MAX) || in.Left() == 0 ||
      in.Left() > size_t(INT32_MAX / 8) || !RecordStreamSound(bytes.data() + in.Pos(), in.Left(), updates)) {
    error = invalid;
    return false;
  }
  demoLength = int(updates);
  demoMarkers = std::move(markers);
  demoBuffer.Clear();
  demoBuffer.SetData(bytes.data() + in.Pos(), int(in.Left()));
  demoNeedHeader = true;
  demoRecordUpdate = 0;
  return true;
}

// ---------------------------------------------------------------------------
// Playback keys
// ---------------------------------------------------------------------------

void ZuviAppBase::ToggleDemoSound() {
  if (GetMusicVolume() != 0.0) {
    demoSavedMusicVolume = GetMusicVolume();
    SetMusicVolume(0.0);
  } else {
    SetMusicVolume(demoSavedMusicVolume);
  }
  if (GetSfxVolume() != 0.0) {
    demoSavedSfxVolume = GetSfxVolume();
    SetSfxVolume(0.0);
  } else {
    SetSfxVolume(demoSavedSfxVolume);
  }
}

void ZuviAppBase::HandleDemoKey(int character) {
  static const int kTailSeconds[] = {120, 90, 60, 30, 10, 5};  // keys 4 to 9
  switch (character) {
    case '+':
      speed *= 1.5;
      break;
    case '-':
      speed *= 2.0 / 3.0;
      break;
    case '=':
      speed = 1.0;
      break;
    case '0':
      demoTargetUpdate = demoLength;
      break;
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      demoTargetUpdate = demoLength - kTailSeconds[character - '4'] * 1000 / frameTime;
      break;
    case 'J':
    case 'j':
      ShowJumpToTime();
      break;
    case 'L':
    case 'l':
      ShowMarkerList();
      break;
    case 'M':
    case 'm':
      demoRunToEnd = true;
      break;
    case 'N':
    case 'n':
      demoTargetUpdate = updateCount + 1;
      demoStepDraw = true;
      break;
    case 'P':
    case 'p':
      paused = !paused;
      lastTimingTime = TimeNow();
      pendingTime = 0;
      break;
    case 'S':
    case 's':
      ToggleDemoSound();
      break;
    default:
      break;
  }
}

}  // namespace Zuvi

// The application's settings (kept in the per-user settings store under
// registryKey) and its command line.
#include <cstring>
#include <filesystem>
#include <vector>

#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "platform/CrashHandler.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"

namespace Zuvi {

using namespace Platform;

namespace {

// "Test3D\RuntimeError" is the value RuntimeError of the sub-key Test3D.
void SplitSettingName(const std::string& name, std::string& subKey, std::string& value) {
  // The last backslash splits the name, so a nested "A\B\C" gives the sub-key "A\B" and the value
  // C.
  size_t slash = name.rfind('\\');
  if (slash == std::string::npos) {
    subKey.clear();
    value = name;
  } else {
    subKey = name.substr(0, slash);
    value = name.substr(slash + 1);
  }
}

// The highest number a demo file name or a command-line count may carry:
// far beyond any real use, and "+ 1" of it still fits an int.
constexpr int kMaxDemoNumber = 1000000000;

// A whole number written in decimal digits only, from 0 to kMaxDemoNumber.
bool ParseDemoNumber(const std::string& text, int& value) {
  // Ten digits are as many as kMaxDemoNumber has and fit a long long, so stoll cannot throw:
  // 9999999999 is converted and then refused by the range check. Leading zeros count towards the
  // length. On failure the caller's value is left as it was.
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  long long n = std::stoll(text);
  if (n > kMaxDemoNumber) return false;
  value = static_cast<int>(n);
  return true;
}

}  // namespace

bool ZuviAppBase::WriteSetting(const std::string& name, uint32_t type, const void* data, uint32_t length) {
  if (registryKey.empty()) return false;
  // A played run takes the recorded outcome and leaves the store alone.
  if (playingDemo) return closeReceived || (DemoTakeRecord(12) && demoBuffer.ReadBits(1, false) != 0);
  std::string subKey, value;
  SplitSettingName(name, subKey, value);
  bool ok = WriteSettingValue(registryKey, subKey, value, type, data, length);
  if (recordingDemo) {
    DemoWriteHeader(12);
    demoBuffer.WriteBits(ok ? 1 : 0, 1);
  }
  return ok;
}

// The length works both ways: on entry it is the size of the caller's buffer, on success the size
// of the stored value. The type is handed back unchecked, so the typed readers below compare it
// themselves.
bool ZuviAppBase::ReadSetting(const std::string& name, uint32_t& type, void* data, uint32_t& length) {
  if (registryKey.empty()) return false;
  if (playingDemo) {
    if (!DemoTakeRecord(11) || demoBuffer.ReadBits(1, false) == 0) return false;
    uint32_t storedType = static_cast<uint32_t>(demoBuffer.ReadLong());
    uint32_t storedLength = static_cast<uint32_t>(demoBuffer.ReadLong());
    // The recorded value fitted the same caller's buffer.
    if (storedLength > length || storedLength > static_cast<uint32_t>(DemoBytesLeft())) {
      DemoStreamCorrupt();
      return false;
    }
    type = storedType;
    length = storedLength;
    demoBuffer.ReadBytes(static_cast<uint8_t*>(data), static_cast<int>(length));
    return true;
  }
  std::string subKey, value;
  SplitSettingName(name, subKey, value);
  std::vector<uint8_t> bytes;
  bool found = ReadSettingValue(registryKey, subKey, value, type, bytes);
  // A value larger than the caller's buffer is not read, as with the
  // registry; the length then tells the size needed.
  bool fits = found && bytes.size() <= length;
  if (found) {
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (fits && !bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    length = static_cast<uint32_t>(bytes.size());
  }
  if (recordingDemo) {
    // The order of bit, type, length and bytes must match the playback branch above. A value that
    // was found but did not fit is recorded like a missing one, with the 0 bit alone.
    DemoWriteHeader(11);
    demoBuffer.WriteBits(fits ? 1 : 0, 1);
    if (fits) {
      demoBuffer.WriteLong(static_cast<int32_t>(type));
      demoBuffer.WriteLong(static_cast<int32_t>(length));
      demoBuffer.WriteBytes(bytes.data(), static_cast<int>(length));
    }
  }
  return fits;
}

void ZuviAppBase::DeleteSetting(const std::string& name) {
  if (registryKey.empty()) return;
  std::string subKey, value;
  SplitSettingName(name, subKey, value);
  DeleteSettingValue(registryKey, subKey, value);
}

void ZuviAppBase::WriteSettingText(const std::string& name, const std::string& text) {
  // The closing zero is stored as part of the value, so "abc" takes 4 bytes.
  WriteSetting(name, REG_SZ, text.c_str(), static_cast<uint32_t>(text.size() + 1));
}

bool ZuviAppBase::ReadSettingText(const std::string& name, std::string& text) {
  char buffer[1024];
  uint32_t type = 0;
  // One less than the buffer, so that the zero written at buffer[length] stays inside it even for
  // a value of full size. The longest text that WriteSettingText can store and this can read back
  // is therefore 1022 bytes.
  uint32_t length = 1023;
  if (!ReadSetting(name, type, buffer, length) || type != REG_SZ) return false;
  buffer[length] = '\0';
  text = buffer;  // cut at the first zero byte
  return true;
}

bool ZuviAppBase::ReadSettingInt(const std::string& name, int& value) {
  uint32_t type = 0;
  uint32_t length = 4;
  uint8_t bytes[4];
  // ReadSetting also accepts values shorter than the buffer, which would leave some of the bytes
  // unset; hence the test for exactly 4.
  if (!ReadSetting(name, type, bytes, length) || type != REG_DWORD || length != 4) return false;
  // The lowest byte comes first whatever the machine's own byte order: 2C 01 00 00 gives 44 + 256
  // = 300. The bytes are widened to unsigned before the shift so that the top one cannot overflow
  // a signed int.
  value = static_cast<int>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  return true;
}

bool ZuviAppBase::WriteSettingInt(const std::string& name, int value) {
  // The conversion to unsigned keeps the bit pattern of a negative number, so -1 is stored as four
  // FF bytes and ReadSettingInt gets -1 back.
  uint32_t v = static_cast<uint32_t>(value);
  uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                      static_cast<uint8_t>(v >> 24)};
  return WriteSetting(name, REG_DWORD, bytes, 4);
}

// A setting that is missing or has the wrong type leaves its member at the value it had. While a
// demo is recorded or played each read here is one record, so adding, removing or reordering reads
// changes the sequence that existing demos must match.
void ZuviAppBase::ReadSettings() {
  settingsRead = true;
  registryKey = GetString("RegistryKey", registryKey);
  if (registryKey.empty()) return;
  int v = 0;
  // Volumes are stored as whole percentages: 85 becomes 0.85.
  if (ReadSettingInt("MusicVolume", v)) musicVolume = v * 0.01;
  if (ReadSettingInt("SfxVolume", v)) sfxVolume = v * 0.01;
  if (ReadSettingInt("Muted", v)) muteCount = v;
  // The stored value has the opposite sense to the member: 0 means windowed, anything else full
  // screen.
  if (ReadSettingInt("ScreenMode", v)) windowed = v == 0;
  if (ReadSettingInt("PreferredX", v)) preferredX = v;
  if (ReadSettingInt("PreferredY", v)) preferredY = v;
  if (ReadSettingInt("CustomCursors", v)) {
    customCursors = v != 0;
    ApplyCursor();
  }
  if (ReadSettingInt("WaitForVSync", v)) waitForVSync = v != 0;
  ReadSettingInt("InProgress", v);
  // The mark stays 1 until WriteSettings puts it back to 0, so a run that ends without saving
  // leaves it set. A screensaver run does not set it.
  if (!screensaverMode) WriteSettingInt("InProgress", 1);
}

void ZuviAppBase::WriteSettings() {
  if (registryKey.empty()) return;
  // The conversion drops the fraction, so 0.857 is stored as 85.
  WriteSettingInt("MusicVolume", static_cast<int>(musicVolume * 100));
  WriteSettingInt("SfxVolume", static_cast<int>(sfxVolume * 100));
  // Automatic mutes are taken out, so they do not carry over to the next run: a muteCount of 1
  // that is all automatic stores 0, while 2 with one automatic stores 1.
  WriteSettingInt("Muted", muteCount - autoMuteCount > 0 ? 1 : 0);
  WriteSettingInt("ScreenMode", windowed ? 0 : 1);
  WriteSettingInt("PreferredX", preferredX);
  WriteSettingInt("PreferredY", preferredY);
  WriteSettingInt("CustomCursors", customCursors ? 1 : 0);
  WriteSettingInt("InProgress", 0);
  WriteSettingInt("WaitForVSync", waitForVSync ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Command line
// ---------------------------------------------------------------------------

std::string ZuviAppBase::JoinCommandLine(int argc, char** argv) {
  // For a program named game with the parameters -record and -demofile=my run.dmo, the result is
  // "game" -record "-demofile=my run.dmo", which ReadCommandLine and SplitCommandLine can take
  // apart again.
  std::string line;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i] ? argv[i] : "";
    if (i > 0) line += ' ';
    // The program name is always quoted; a parameter only when it holds a
    // space, the way the desktop's command lines come.
    if (i == 0 || arg.find(' ') != std::string::npos)
      line += "\"" + arg + "\"";
    else
      line += arg;
  }
  return line;
}

void ZuviAppBase::ReadCommandLine() {
  commandLineRead = true;
  std::string text = commandLine_;
  size_t start = 0;
  // A quoted program name may hold spaces, so the search for the first parameter starts after its
  // closing quote. If that quote is missing, no parameters are read.
  if (!text.empty() && text[0] == '"') {
    size_t close = text.find('"', 1);
    if (close == std::string::npos) return;
    start = close + 1;
  }
  size_t space = text.find(' ', start);
  if (space != std::string::npos) SplitCommandLine(text.substr(space + 1));
}

// Goes through the text one character at a time, filling name up to an equals sign and value after
// it. Quotes are dropped and only keep a space from ending the option: -demofile="my run.dmo"
// -record gives -demofile with the value my run.dmo, then -record with no value.
void ZuviAppBase::SplitCommandLine(const std::string& text) {
  std::string name, value;
  bool inQuotes = false, afterEquals = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool ends = false;
    if (c == '"') {
      inQuotes = !inQuotes;
    } else if (c == ' ' && !inQuotes) {
      ends = true;
    } else if (c == '=') {
      afterEquals = true;
    } else {
      (afterEquals ? value : name) += c;
    }
    // The last character ends an option as well, since no space follows it.
    if (ends || i + 1 == text.size()) {
      ApplyCommandLineOption(name, value);
      // Once an option has led to shutDown, the ones after it are not applied.
      if (shutDown) return;
      name.clear();
      value.clear();
      afterEquals = false;
    }
  }
}

void ZuviAppBase::ApplyCommandLineOption(const std::string& name, const std::string& value) {
  // The four options that choose playing or recording set one flag and clear the other, so the two
  // are not both on and the last such option wins.
  if (name == "-play") {
    playingDemo = true;
    recordingDemo = false;
  } else if (name == "-recnum") {
    int n = 0;
    if (!ParseDemoNumber(value, n)) {
      RejectCommandLineOption(name + "=" + value);
      return;
    }
    // A count of 0 means 5, while an option without a number was already rejected above. With
    // files 3 to 7 and a count of 5, file 3 is deleted, 7 is returned and the new demo gets number
    // 8.
    int keep = n > 0 ? n : 5;
    int d = FindDemoFileNumber(demoFilePrefix, keep, true);
    demoFileName = demoFilePrefix + FormatString("%d.dmo", d + 1);
    recordingDemo = true;
    playingDemo = false;
  } else if (name == "-playnum") {
    int n = 0;
    if (!ParseDemoNumber(value, n)) {
      RejectCommandLineOption(name + "=" + value);
      return;
    }
    // Counts back from the newest file, with 0 and 1 both meaning the newest itself. If the
    // highest number is 7, a value of 3 gives c = 2 and plays file 5.
    int c = std::max(n - 1, 0);
    int d = FindDemoFileNumber(demoFilePrefix, c, false);
    demoFileName = demoFilePrefix + FormatString("%d.dmo", d - c);
    playingDemo = true;
    recordingDemo = false;
  } else if (name == "-record") {
    recordingDemo = true;
    playingDemo = false;
  } else if (name == "-demofile") {
    demoFileName = value;
  } else if (name == "-fastforward") {
    demoFastForward = true;
  } else if (name == "-frameat") {
    int n = 0;
    if (!ParseDemoNumber(value, n)) {
      RejectCommandLineOption(name + "=" + value);
      return;
    }
    // The option may be given several times; each use adds its number.
    demoFrameUpdates.insert(n);
  } else if (name == "-framefolder") {
    demoFrameFolder = value;
  } else if (name == "-crash") {
    Platform::CrashOnPurpose();
  } else if (name == "-screensaver") {
    screensaverMode = true;
  } else {
    RejectCommandLineOption(name);
  }
}

// A parameter the program does not know, or a count that is no number or out
// of range, ends the program as a failure.
void ZuviAppBase::RejectCommandLineOption(const std::string& text) {
  ShowFatalError("Invalid Command Line Param: " + text);
  ExitProgram(1);
}

// Looks in the current directory for files named prefix, number, ".dmo" and returns the highest
// number, or 0 if there are none, so that numbering starts at 1. The limit matters only when
// deleteOldest is set.
int ZuviAppBase::FindDemoFileNumber(const std::string& prefix, int limit, bool deleteOldest) {
  std::vector<int> numbers;
  std::error_code ec;
  std::string lowerPrefix = ToLowerCase(prefix);
  for (const auto& entry : std::filesystem::directory_iterator(".", ec)) {
    std::string name = entry.path().filename().string();
    std::string lower = ToLowerCase(name);
    // The length must exceed the prefix and extension together, which leaves at least one
    // character for the number and keeps the substr below in range.
    if (lower.size() <= lowerPrefix.size() + 4 || lower.compare(0, lowerPrefix.size(), lowerPrefix) != 0 ||
        lower.compare(lower.size() - 4, 4, ".dmo") != 0)
      continue;
    // With the prefix "demo", "demo12.dmo" gives "12". Anything other than digits here makes
    // ParseDemoNumber refuse the file.
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    int n = 0;
    if (ParseDemoNumber(digits, n)) numbers.push_back(n);
  }
  if (numbers.empty()) return 0;
  std::sort(numbers.begin(), numbers.end());
  // At most one file is deleted per call, the lowest numbered. Its number still counts for the
  // result, so even with a limit of 1 the numbering goes on upwards.
  if (deleteOldest && static_cast<int>(numbers.size()) >= limit)
    RemoveFile(prefix + FormatString("%d.dmo", numbers.front()));
  return numbers.back();
}

}  // namespace Zuvi

/*
 * Passes each call on to the platform layer and keeps no state of its own, so results and failures
 * are the platform's. Just the settings check and the debug lines add a step.
 */
#include "framework/app/GameServices.h"

#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "platform/TextEncoding.h"
#include "platform/UserFolders.h"

namespace Zuvi {

bool ReadWholeFile(const std::string& path, std::string& text) { return Platform::ReadWholeFile(path, text); }

bool WriteFileAtomic(const std::string& path, const std::string& text) {
  return Platform::WriteFileAtomic(path, text);
}

bool FileExists(const std::string& path) { return Platform::FileExists(path); }

bool FolderExists(const std::string& path) { return Platform::FolderExists(path); }

bool RenameFile(const std::string& from, const std::string& to) { return Platform::RenameFile(from, to); }

bool MakeFolders(const std::string& path) { return Platform::MakeFolders(path); }

bool KeepFileAside(const std::string& path, const std::string& tag, std::string& keptAs) {
  return Platform::KeepFileAside(path, tag, &keptAs);
}


std::string UserDataFolder() { return Platform::UserFolder(Platform::UserFolderKind::Data); }

// The key serves to derive the path of a settings file; a first run shows as that file being
// absent.
bool SettingsExist(const std::string& registryKey) {
  return Platform::FileExists(Platform::SettingsFilePath(registryKey));
}

std::string Cp1252ToUtf8(const std::string& text) { return Platform::Cp1252ToUtf8(text); }

std::string Utf8ToCp1252(const std::string& text) { return Platform::Utf8ToCp1252(text); }

void DebugLog(const std::string& line) { Platform::OutputDebugText(line + "\n"); }

// DebugLog("net", "timeout") puts out "net: timeout" and a line break, in one call so that the
// parts stay together.
void DebugLog(const std::string& source, const std::string& text) {
  Platform::OutputDebugText(source + ": " + text + "\n");
}

}  // namespace Zuvi

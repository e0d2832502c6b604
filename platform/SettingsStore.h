// The settings store: named values under a key, kept per user.
//
// Values are kept the way the framework's settings expect of a registry:
// a key ("Maker\Title"), optional sub-keys ("Test3D"), named values with a
// type (32-bit number, text or bytes).  Each key is one file under
// $XDG_CONFIG_HOME/bakewhirl/ (default ~/.config), written to a temporary
// file and renamed, so a failed write never loses the old values.
//
// A file that cannot be read or parsed gives no values and a warning on
// stderr; before the key is written again it is moved aside under a name
// never used before ("<file>.bad-1", "<file>.bad-2", ...), so every damaged
// file is kept.
//
// Limits: the store is per user, not per machine.  Key components are
// reduced to letters, digits, '.', '-', '_' and spaces when they become a
// file name, so a key can never name a file outside the folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;

// The file that holds the key.
std::string SettingsFilePath(const std::string& key);

// subKey may be empty; it names a sub-key below the key ("Test3D").
bool ReadSettingValue(const std::string& key, const std::string& subKey, const std::string& name,
                      uint32_t& type, std::vector<uint8_t>& data);
bool WriteSettingValue(const std::string& key, const std::string& subKey, const std::string& name,
                       uint32_t type, const void* data, size_t length);
bool DeleteSettingValue(const std::string& key, const std::string& subKey, const std::string& name);

}  // namespace Platform

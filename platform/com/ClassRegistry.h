// The COM class registry: the keys and string values that registration
// writes (class identifiers, ProgIDs, AppIDs, type libraries, interfaces) and
// that creation by class identifier reads.
//
// It stands in for HKEY_CLASSES_ROOT.  It lives in a file of its own,
// "$XDG_CONFIG_HOME/bakewhirl/com-classes.reg" (XDG_CONFIG_HOME defaulting to
// ~/.config), apart from the game's settings.  Key paths use '\' between
// names and compare without regard to case, as registry keys do.  Every
// change is written at once, atomically; every read loads the file again, so
// that what an installer process registered is seen by the next creation.
#pragma once

#include <string>
#include <vector>

namespace Platform {

class ClassRegistry {
 public:
  // The value name "" is the key's default value.
  static bool SetValue(const std::string& key, const std::string& name, const std::string& data);
  static bool CreateKey(const std::string& key);
  static bool GetValue(const std::string& key, const std::string& name, std::string& data);
  static bool KeyExists(const std::string& key);
  // Removes the key with all its sub-keys and values; true when none remains.
  static bool DeleteKeyTree(const std::string& key);
  static bool DeleteValue(const std::string& key, const std::string& name);
  // The names (last component) of the key's direct sub-keys.
  static std::vector<std::string> SubKeyNames(const std::string& key);
  // Every key in the registry, full paths as written.
  static std::vector<std::string> AllKeys();
  static std::string FilePath();
};

}  // namespace Platform

/*
 * Checks how the config, data and cache folders are chosen from the environment. Each case sets
 * one folder variable and HOME through a scoped helper, asks for the folder and compares the path.
 * The environment belongs to the whole process, so the helper puts the earlier state back when its
 * scope ends.
 */
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using Platform::UserFolderKind;

namespace {

// Sets or clears an environment variable for one scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    // No value removes the variable, while an empty string sets it to empty; the cases below test
    // both.
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object.
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(UserFolders, OneRuleForConfigDataAndCache) {
  struct Case {
    UserFolderKind kind;
    const char* variable;
    std::optional<std::string> value;
    std::optional<std::string> home;
    std::string expected;
  };
  const std::string none;
  for (const Case& c : {
           // The trailing slash is dropped from the result.
           Case{UserFolderKind::Config, "XDG_CONFIG_HOME", "/x/conf/", "/home/p", "/x/conf"},
           Case{UserFolderKind::Data, "XDG_DATA_HOME", "/x/data", "/home/p", "/x/data"},
           Case{UserFolderKind::Cache, "XDG_CACHE_HOME", "/x/cache", "/home/p", "/x/cache"},
           // Unset, empty or relative values fall back to the home folder.
           Case{UserFolderKind::Config, "XDG_CONFIG_HOME", std::nullopt, "/home/p", "/home/p/.config"},
           Case{UserFolderKind::Data, "XDG_DATA_HOME", "", "/home/p", "/home/p/.local/share"},
           Case{UserFolderKind::Cache, "XDG_CACHE_HOME", "rel/cache", "/home/p", "/home/p/.cache"},
           Case{UserFolderKind::Config, "XDG_CONFIG_HOME", "rel", "/home/p", "/home/p/.config"},
           // No usable home either: the current folder.
           Case{UserFolderKind::Config, "XDG_CONFIG_HOME", std::nullopt, std::nullopt, "."},
           Case{UserFolderKind::Data, "XDG_DATA_HOME", "rel", "home/p", "."},
       }) {
    // Both variables are restored at the end of each pass, so no case sees the values of the one
    // before.
    ScopedVariable variable(c.variable, c.value);
    ScopedVariable home("HOME", c.home);
    EXPECT_EQ(Platform::UserFolder(c.kind), c.expected) << c.variable << "=" << c.value.value_or("(unset)");
  }
}

TEST(UserFolders, TheProgramsSettingsLieInItsOwnConfigFolder) {
  ScopedVariable variable("XDG_CONFIG_HOME", "/x/conf");
  EXPECT_EQ(Platform::ProgramConfigFolder(), "/x/conf/bakewhirl");
}

// A fresh, empty common data folder for one test: XDG_DATA_HOME points at it
// while the test runs, and file faults injected by the test are cleared.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/FileSystem.h"

class DataHome {
 public:
  DataHome() {
    std::string parent = std::string(TEST_BINARY_DIR) + "/test-home/scores";
    Platform::MakeFolders(parent);
    std::string pattern = parent + "/data-XXXXXX";
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    EXPECT_FALSE(path_.empty());
    const char* old = ::getenv("XDG_DATA_HOME");
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv("XDG_DATA_HOME", path_.c_str(), 1);
  }
  ~DataHome() {
    Platform::SetFileFaultHook(nullptr);
    if (had_)
      ::setenv("XDG_DATA_HOME", old_.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
  }
  // The folder with a trailing '/'.
  std::string Base() const { return path_ + "/"; }

 private:
  std::string path_;
  bool had_ = false;
  std::string old_;
};

/*
 * Gives each test an empty folder, `root`, named after the process and the test so that runs side
 * by side stay apart, and turns names inside it into full paths.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/FileSystem.h"

// A fresh folder per test, removed afterwards; clears any injected fault.
class TestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("res_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  void TearDown() override {
    // Cleared first, so that no injected fault outlives its test.
    Platform::SetFileFaultHook(nullptr);
    std::filesystem::remove_all(root);
  }
  std::string Path(const std::string& name) const { return (root / name).string(); }
  std::filesystem::path root;
};

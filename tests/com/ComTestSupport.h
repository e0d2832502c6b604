// Each test gets a class registry of its own (tests run in parallel).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/com/Com.h"

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/com_registry_XXXXXX";
    // mkdtemp fills in the X characters in place, so the pattern must be a writable array, not a
    // literal.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
    setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    CoFreeUnusedLibraries();
    std::filesystem::remove_all(home_);
  }
  std::string home_;
};

// Owns one string and frees it once; a copy would free the same string again.
struct Bstr {
  BSTR value = nullptr;
  Bstr() = default;
  explicit Bstr(const char16_t* text) : value(SysAllocString(text)) {}
  ~Bstr() { SysFreeString(value); }
};

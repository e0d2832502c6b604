// The high-score suites' scratch folder: the working folder, the save
// folder, the class registry and the user's data folder of one test, a
// game application behind the table, and the local SOAP test server with
// the services library registered for the online views.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <tinyxml.h>

#include "GameTestKit.h"
#include "framework/resources/DataPack.h"
#include "game/scores/HighScoreTable.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Com.h"
#include "services/module/VlmsvcIds.h"
#include "support/SoapTestServer.h"


namespace ScoresTest {

namespace fs = std::filesystem;
using GameTest::TestGameApp;

inline constexpr char kTable[] = "saved/highscores.xml";
inline constexpr char kCertificate[] = "0123456789abcdef";
inline constexpr int32_t kGame = 7;

struct Row {
  std::string name;
  int32_t count;
  bool operator==(const Row& o) const { return name == o.name && count == o.count; }
};
inline void PrintTo(const Row& r, std::ostream* os) { *os << '"' << r.name << "\" " << r.count; }

inline std::vector<Row> Rows(const std::vector<HighScoreEntry>& entries) {
  std::vector<Row> rows;
  for (const HighScoreEntry& e : entries) rows.push_back({e.name, e.count});
  return rows;
}

inline std::vector<HighScoreEntry> Entries(const std::vector<Row>& rows) {
  std::vector<HighScoreEntry> entries;
  for (const Row& r : rows) entries.push_back({r.name, 0, 0, 0, r.count});
  return entries;
}

using Date = std::tuple<int, int, int>;
inline Date DateOf(const HighScoreEntry& e) { return {e.day, e.month, e.year}; }
inline Date Ymd(std::chrono::sys_days day) {
  const std::chrono::year_month_day date{day};
  return {static_cast<int>(unsigned(date.day())), static_cast<int>(unsigned(date.month())), int(date.year())};
}

inline std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The one entry of a container, "" when it cannot be read.
inline std::string ContainerEntry(const fs::path& path, const std::string& name) {
  Zuvi::DataPack pack;
  if (!pack.Open(path.string())) return "";
  static char kMissing[] = "error";
  char* data = kMissing;
  int size = 5;
  pack.ReadEntry(data, size, name);
  if (data == kMissing) return "";
  std::string text(data, static_cast<size_t>(size));
  std::free(data);
  return text;
}

// A scratch folder per test: the working folder (where the game's plain data
// files are read), the per-machine save folder, the class registry and the
// user's data folder.  A game application stands behind the table.
class ScoresFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    oldDir_ = cwd;
    root = fs::path(TEST_HOME_DIR) /
           ("t" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    for (const char* dir : {"work", "save", "config", "share"}) fs::create_directories(root / dir);
    ASSERT_EQ(::chdir((root / "work").c_str()), 0);
    oldConfig_ = Env("XDG_CONFIG_HOME");
    oldData_ = Env("XDG_DATA_HOME");
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
    Platform::SetDebugOutputHook([this](const std::string& text) { log += text; });
    app = std::make_unique<TestGameApp>();
    app->appFolder = (root / "save").string() + "/";
    app->useDataPacks = true;
    table.app = app.get();
  }
  void TearDown() override {
    Platform::SetFileFaultHook(nullptr);
    Platform::SetDebugOutputHook(nullptr);
    CoFreeUnusedLibraries();
    app.reset();
    ::setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
    ASSERT_EQ(::chdir(oldDir_.c_str()), 0);
    fs::remove_all(root);
  }

  fs::path Container() const { return root / "save" / "scores.sav"; }

  // The local table as a fresh table reads it.
  std::vector<Row> LocalRows() {
    HighScoreTable fresh(app.get());
    EXPECT_TRUE(fresh.Load(kTable));
    return Rows(fresh.entries);
  }
  void SeedLocal(const std::vector<Row>& rows) {
    HighScoreTable seed(app.get());
    seed.entries = Entries(rows);
    ASSERT_TRUE(seed.Save(kTable));
  }

  fs::path root;
  std::unique_ptr<TestGameApp> app;
  HighScoreTable table;
  std::string log;

 private:
  static std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
  }
  std::string oldDir_, oldConfig_, oldData_;
};


// --- the online views ------------------------------------------------------------------

// The services library registered in this test's class registry, the local
// SOAP test server with all-time scores of game 7, and settings that reach it.
class OnlineScores : public ScoresFolder {
 protected:
  void SetUp() override {
    ScoresFolder::SetUp();
    server = std::make_unique<SoapTestServer>(kCertificate);
    server->SetEnvironment();
    server->AddScore(kGame, "alltime", {"Ann", 300, 0, ""});
    server->AddScore(kGame, "alltime", {"Bob", 200, 0, ""});
    ASSERT_EQ(RegisterServerLibrary(VLMSVC_PATH), S_OK);
    WriteSettings("Bakewhirl");
    SeedLocal({{"Local", 42}});
  }
  void TearDown() override {
    ::unsetenv("VLMSVC_SERVICE_DOMAIN");
    server.reset();
    ScoresFolder::TearDown();
  }
  static void WriteSettings(const std::string& gameFolder) {
    WriteBytes("HighScoresScreen/highscores_data.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Data><GameFolder id=\"" + gameFolder +
                   "\"/><CompanyName id=\"Velmora\"/><Certificate id=\"" + kCertificate +
                   "\"/><Login id=\"\"/><Password id=\"\"/><Game id=\"7\"/></Data>");
  }

  std::unique_ptr<SoapTestServer> server;
};


}  // namespace ScoresTest

// The recorded demos of a new player's first days played by the real
// program, fast-forwarded, from fresh settings and data folders: each ends
// with 0 at its close, goes through the screens its trace lists at the same
// updates, leaves the players file the recorded run left, and draws the
// frames its reference pictures hold.
// scripts/record-demos.sh records the demos and everything beside them.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "framework/resources/DataPack.h"
#include "framework/resources/ImageLib.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the program with the environment's entries replaced or added; its
// pid, or -1.
pid_t StartProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& extra : extraEnv)
      if (entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp, argv;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> all = args;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

// The exit code, or -1 when the program did not exit on its own.
int WaitForExit(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Played {
  pid_t pid = -1;
  fs::path work;
  fs::path frames() const { return work / "frames"; }
  fs::path data() const { return work / "data"; }
};

// Starts playing the demo in a virtual X server of its own, with fresh
// settings and data folders under work.
Played StartPlaying(const fs::path& demo, const std::vector<int>& frameUpdates, const fs::path& work) {
  fs::remove_all(work);
  fs::create_directories(work / "config");
  fs::create_directories(work / "data");
  fs::create_directories(work / "frames");
  Played played;
  played.work = work;
  std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 800x600x24", BAKEWHIRL_PROGRAM,
                                   "-play",    "-fastforward", "-demofile=" + demo.string(),
                                   "-framefolder=" + played.frames().string()};
  for (int update : frameUpdates) args.push_back("-frameat=" + std::to_string(update));
  played.pid = StartProgram(args, {"XDG_CONFIG_HOME=" + (work / "config").string(),
                                   "XDG_DATA_HOME=" + played.data().string(),
                                   "BAKEWHIRL_SCREEN_TRACE=" + (work / "trace.txt").string(),
                                   "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
  return played;
}

// Pixels that differ between the two pictures; -1 when either is missing or
// their sizes differ.
long DifferentPixels(const fs::path& a, const fs::path& b) {
  auto first = Zuvi::ImageLib::LoadPng(a.string());
  auto second = Zuvi::ImageLib::LoadPng(b.string());
  if (!first || !second || first->width != second->width || first->height != second->height) return -1;
  long count = 0;
  for (long i = 0; i < long(first->width) * first->height; ++i)
    if ((first->pixels[i] & 0xFFFFFF) != (second->pixels[i] & 0xFFFFFF)) ++count;
  return count;
}

// The players document of the game's players file in the data folder
// (players, their careers and save slots); "" when there is none.
std::string PlayersDocument(const fs::path& dataFolder) {
  const fs::path file = dataFolder / "Redavad Eziva" / "Bakewhirl" / "players.sav";
  Zuvi::DataPack pack;
  if (!fs::exists(file) || !pack.Open(file.string())) return "";
  static char kMissing[] = "error";
  char* data = kMissing;
  int size = 0;
  pack.ReadEntry(data, size, "saved/playerslots.xml");
  if (data == kMissing) return "";
  std::string text(data, size_t(size));
  std::free(data);
  return text;
}

std::vector<fs::path> Demos() {
  std::vector<fs::path> demos;
  for (const auto& entry : fs::directory_iterator(TEST_SOURCE_DIR))
    if (entry.path().extension() == ".dmo") demos.push_back(entry.path());
  std::sort(demos.begin(), demos.end());
  return demos;
}

std::vector<int> FrameUpdates(const fs::path& demo) {
  std::vector<int> updates;
  std::ifstream in(fs::path(demo).replace_extension(".frames"));
  for (int update = 0; in >> update;) updates.push_back(update);
  return updates;
}

// The career a demo stores in a save slot: the player's slot 0 with the
// days passed (career_level), the lives, the cash and the upgrades bought.
struct StoredCareer {
  const char* demo;
  const char* player;
  int daysPassed;
  int lives;
};
const StoredCareer kStoredCareers[] = {
    {"two-days", "Posy", 2, 4},
};

// The players document's slot 0 of the player, or null.
const TiXmlElement* FirstSlot(const TiXmlDocument& document, const std::string& player) {
  const TiXmlElement* root = document.RootElement();
  for (const TiXmlElement* p = root ? root->FirstChildElement("Player") : nullptr; p;
       p = p->NextSiblingElement("Player"))
    if (p->Attribute("name") && player == p->Attribute("name"))
      for (const TiXmlElement* slot = p->FirstChildElement("Slot"); slot; slot = slot->NextSiblingElement("Slot"))
        if (slot->Attribute("id") && std::string(slot->Attribute("id")) == "0") return slot;
  return nullptr;
}

int IntAttribute(const TiXmlElement& element, const char* name) {
  int value = -1;
  return element.QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : -1;
}

// Whether the players document holds the career the demo stored.
void ExpectStoredCareer(const std::string& demo, const std::string& players) {
  for (const StoredCareer& stored : kStoredCareers) {
    if (demo != stored.demo) continue;
    TiXmlDocument document;
    document.Parse(players.c_str());
    ASSERT_FALSE(document.Error()) << document.ErrorDesc();
    const TiXmlElement* slot = FirstSlot(document, stored.player);
    ASSERT_NE(slot, nullptr) << "no slot 0 of " << stored.player;
    EXPECT_EQ(IntAttribute(*slot, "career_level"), stored.daysPassed);
    EXPECT_EQ(IntAttribute(*slot, "lives"), stored.lives);
    EXPECT_GT(IntAttribute(*slot, "cash"), 0);
    ASSERT_NE(slot->Attribute("upgrades"), nullptr);
    EXPECT_NE(std::string(slot->Attribute("upgrades")), "") << "nothing bought in the shop";
  }
}

TEST(RecordedDemos, PlayBackToTheirRecordedScreensAndFrames) {
  const std::vector<fs::path> demos = Demos();
  ASSERT_FALSE(demos.empty()) << "no demo in " << TEST_SOURCE_DIR;
  for (const StoredCareer& stored : kStoredCareers)
    EXPECT_TRUE(fs::exists(fs::path(TEST_SOURCE_DIR) / (std::string(stored.demo) + ".dmo"))) << stored.demo;
  const fs::path root = fs::temp_directory_path() / ("bakewhirl-e2e-" + std::to_string(getpid()));
  // The demos play side by side, each in its own X server and folders.
  std::vector<Played> runs;
  for (const fs::path& demo : demos) runs.push_back(StartPlaying(demo, FrameUpdates(demo), root / demo.stem()));
  for (size_t i = 0; i < demos.size(); ++i) {
    const fs::path& demo = demos[i];
    SCOPED_TRACE(demo.filename().string());
    EXPECT_EQ(WaitForExit(runs[i].pid), 0);
    const fs::path work = runs[i].work;
    EXPECT_EQ(ReadText(work / "trace.txt"), ReadText(fs::path(demo).replace_extension(".trace")));
    // The player, the career and the slots stored as the recorded run left them.
    const std::string players = PlayersDocument(runs[i].data());
    EXPECT_NE(players, "");
    EXPECT_EQ(players, ReadText(fs::path(demo).replace_extension(".players.xml")));
    ExpectStoredCareer(demo.stem().string(), players);
    const std::vector<int> frames = FrameUpdates(demo);
    EXPECT_FALSE(frames.empty());
    const fs::path references = fs::path(demo).replace_extension("");
    for (int update : frames) {
      const std::string name = "frame" + std::to_string(update) + ".png";
      EXPECT_EQ(DifferentPixels(runs[i].frames() / name, references / name), 0) << name;
    }
  }
  fs::remove_all(root);
}

}  // namespace

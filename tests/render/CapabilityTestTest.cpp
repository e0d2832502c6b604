// The 3D capability test on SDL's software renderer: the five pictures, the
// video memory and card-list checks, and the cached outcome.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>

#include "support/TestApp.h"
#include "framework/graphics/D3DTester.h"
#include "platform/FramePresenter.h"
#include "platform/RenderDevice.h"
#include "platform/SettingsStore.h"
#include "platform/WindowSystem.h"

namespace Zuvi::Test {
namespace {

namespace fs = std::filesystem;
using namespace Platform;

class CapabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestDisplayConditions() = DisplayConditions();
    TestDisplayConditions().desktopDepth = 32;
    TestRenderConditions() = RenderConditions();
    // The card lists are read from the working folder: a clean one.
    oldFolder = fs::current_path();
    folder = fs::temp_directory_path() / ("bakewhirl-captest-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    ASSERT_TRUE(InitWindowSystem());
    WindowDesc desc;
    desc.width = desc.height = 120;
    window = CreateAppWindow(desc);
    ASSERT_NE(window, 0u);
    // A key of each test's own: the tests run in parallel processes.
    key = std::string("BakewhirlTest\\") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    app.registryKey = key + "\\";  // the trailing '\' is dropped
    ForgetCache();
  }
  void TearDown() override {
    DestroyAppWindow(window);
    fs::current_path(oldFolder);
    fs::remove_all(folder);
    TestDisplayConditions() = DisplayConditions();
    TestRenderConditions() = RenderConditions();
  }

  void ForgetCache() {
    for (const char* name : {"Version", "MinVidMemory", "RecVidMemory", "DisplayGUID", "FailureReason", "Warning"})
      DeleteSettingValue(key, "Test3D", name);
  }
  void WriteList(const char* name, const std::string& text) { std::ofstream(folder / name) << text; }
  void ShipLists() {
    fs::copy_file(fs::path(PROJECT_SOURCE_DIR) / "content/hardware/vhw.dat", folder / "vhw.dat");
    fs::copy_file(fs::path(PROJECT_SOURCE_DIR) / "content/hardware/vhwb.dat", folder / "vhwb.dat");
  }
  // Video memory such that, with the desktop's share, the total is `mb`.
  void TotalVideoMemory(int64_t mb) {
    int w = 0, h = 0;
    GetDesktopSize(w, h);
    TestRenderConditions().videoMemory = (mb << 20) - static_cast<int64_t>(DesktopColorDepth() / 8) * w * h;
  }
  std::unique_ptr<D3DTester> Run(uint32_t minMb = 6, uint32_t recMb = 14) {
    auto tester = std::make_unique<D3DTester>(&app);
    tester->mMinVidMemory = minMb;
    tester->mRecVidMemory = recMb;
    tester->Run(window);
    return tester;
  }
  std::string CachedText(const char* name) {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    if (!ReadSettingValue(key, "Test3D", name, type, data) || type != REG_SZ)
      return "<missing>";
    return std::string(data.begin(), std::find(data.begin(), data.end(), uint8_t{0}));
  }

  std::string key;
  fs::path oldFolder, folder;
  WindowHandle window = 0;
  TestApp app;
};

TEST_F(CapabilityTest, BlendTestsPassAndTheCacheIsReused) {
  ShipLists();
  // SDL's software renderer draws, posing as a card the lists do not know.
  TestRenderConditions().description = "S3 Savage4";
  auto first = Run();
  EXPECT_EQ(first->mFailureReason, "");
  // A card the allowed list does not name: 3D is not recommended.
  EXPECT_EQ(first->mWarning, "Unsupported video card: S3 Savage4");
  EXPECT_TRUE(first->mResultsChanged);
  ASSERT_NE(first->mTestImage.mBits, nullptr);
  EXPECT_EQ(first->mTestImage.CountStripeMismatches(), 0);  // the clip picture was the last drawn
  EXPECT_EQ(CachedText("FailureReason"), "");
  EXPECT_EQ(CachedText("Warning"), first->mWarning);

  // The second run takes the cached outcome and draws nothing: a device
  // that cannot draw would fail the test otherwise.
  TestRenderConditions().refuseTarget = true;
  auto second = Run();
  EXPECT_FALSE(second->mResultsChanged);
  EXPECT_EQ(second->mFailureReason, "");
  EXPECT_EQ(second->mWarning, first->mWarning);
  EXPECT_EQ(second->mTestImage.mBits, nullptr);

  // Another minimum video memory is another outcome: the pictures are drawn
  // again (and fail on this device).
  auto third = Run(8, 14);
  EXPECT_TRUE(third->mResultsChanged);
  EXPECT_EQ(third->mFailureReason, "DXError - CreateSurface (Primary): D3DERR_INITFAILED");
  EXPECT_EQ(CachedText("FailureReason"), third->mFailureReason);
}

// A recorded run keeps its outcome in the demo stream; the played run takes
// it from there and neither tests this machine nor touches its cache, so
// the display makes the recorded choice.
TEST_F(CapabilityTest, APlayedDemoTakesTheRecordedOutcome) {
  ShipLists();
  TestRenderConditions().description = "S3 Savage4";
  app.recordingDemo = true;
  auto recorded = Run();
  app.recordingDemo = false;
  ASSERT_EQ(recorded->mWarning, "Unsupported video card: S3 Savage4");
  ASSERT_EQ(recorded->mFailureReason, "");
  ASSERT_TRUE(recorded->mResultsChanged);
  const std::vector<uint8_t> stream(app.demoBuffer.data.begin(),
                                    app.demoBuffer.data.begin() + app.demoBuffer.ByteLength());

  // This machine now fails the test, and has no cache entry.
  ForgetCache();
  TestRenderConditions().refuseTarget = true;
  ASSERT_EQ(Run()->mFailureReason, "DXError - CreateSurface (Primary): D3DERR_INITFAILED");
  ForgetCache();

  TestApp player;
  player.registryKey = app.registryKey;
  player.playingDemo = true;
  player.demoBuffer.SetData(stream.data(), int(stream.size()));
  player.demoNeedHeader = true;
  player.demoRecordUpdate = 0;
  auto played = std::make_unique<D3DTester>(&player);
  played->mMinVidMemory = 6;
  played->mRecVidMemory = 14;
  played->Run(window);
  EXPECT_EQ(played->mFailureReason, "");
  EXPECT_EQ(played->mWarning, recorded->mWarning);
  EXPECT_TRUE(played->mResultsChanged);
  EXPECT_EQ(played->mTestImage.mBits, nullptr);
  EXPECT_EQ(CachedText("FailureReason"), "<missing>");
  // All three records were taken.
  EXPECT_TRUE(player.DemoStreamExhausted());

  // The other way round: a recorded failure wins over a machine that passes.
  TestRenderConditions().refuseTarget = false;
  app.demoBuffer.Clear();
  app.demoRecordUpdate = 0;
  app.recordingDemo = true;
  TestRenderConditions().refuseTarget = true;
  auto failed = Run();
  app.recordingDemo = false;
  ASSERT_FALSE(failed->mFailureReason.empty());
  TestRenderConditions().refuseTarget = false;
  ForgetCache();
  TestApp second;
  second.registryKey = app.registryKey;
  second.playingDemo = true;
  second.demoBuffer.SetData(app.demoBuffer.data.data(), app.demoBuffer.ByteLength());
  second.demoNeedHeader = true;
  auto replayed = std::make_unique<D3DTester>(&second);
  replayed->Run(window);
  EXPECT_EQ(replayed->mFailureReason, failed->mFailureReason);
}

// 3D drawn by the processor is slower than the 2D path: the render device
// refuses SDL's software renderer and the GL drivers the software card list
// names, so the capability test fails on them and 3D stays off.
TEST_F(CapabilityTest, SoftwareRenderersAreRefused) {
  ShipLists();
  struct Case {
    const char* description;  // "": the real renderer (SDL's software one here)
    bool opens;
  } cases[] = {
      {"", false},
      {"software", false},
      {"opengl llvmpipe (LLVM 15.0.6, 256 bits)", false},
      {"opengles2 SwiftShader Device (LLVM 10.0.0)", false},
      {"opengl Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
      {"opengles2 Mali-G52", true},
      {"metal Apple M1", true},
  };
  for (const Case& c : cases) {
    TestRenderConditions().description = c.description;
    int32_t result = kRenderOk;
    std::unique_ptr<RenderDevice> device(RenderDevice::Open(window, result));
    EXPECT_EQ(device != nullptr, c.opens) << c.description;
    EXPECT_EQ(result, c.opens ? kRenderOk : kRenderInitFailed) << c.description;
    device.reset();
    ForgetCache();
    auto tester = Run();
    const std::string failure = c.opens ? "" : "DXError - DirectDrawCreateEx: D3DERR_INITFAILED";
    EXPECT_EQ(tester->mFailureReason, failure) << c.description;
  }
}

TEST(SoftwareRendererList, LinesNamePartsOfTheDescription) {
  struct Case {
    const char* description;
    const char* list;
    bool software;
  } cases[] = {
      {"software", "", true},  // SDL's own, listed or not
      {"Software", "", true},
      {"opengl llvmpipe (LLVM 15.0.6, 256 bits)", "llvmpipe\n", true},
      {"opengl LLVMPIPE (LLVM 15.0.6, 256 bits)", "  LlvmPipe \r\n", true},  // case and spaces ignored
      {"opengl llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe\nswrast\n", false},
      {"opengl NVIDIA GeForce GTX 1060", "\n  \n\r\n", false},  // empty lines name nothing
      {"opengl softwarely named card", "", false},  // only the renderer's own name "software"
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSoftwareRenderer(c.description, c.list), c.software) << c.description << " / " << c.list;
}

TEST_F(CapabilityTest, ImpreciseBlendingFailsTheFirstTest) {
  TestRenderConditions().description = "NVIDIA test card";
  TestRenderConditions().readBackError = 20;  // (128, 0, 127) reads as (148, 20, 147): 1241 > 768
  auto tester = Run();
  EXPECT_EQ(tester->mFailureReason, "Alpha blend Not Supported");
  TestRenderConditions().readBackError = 15;  // 256 + 225 + 225 = 706: still a match
  ForgetCache();
  EXPECT_EQ(Run()->mFailureReason, "");
}

TEST_F(CapabilityTest, VideoMemory) {
  TestRenderConditions().description = "NVIDIA test card";  // supported without lists
  struct Case {
    int64_t totalMb;
    bool fails;
    const char* failure;
    const char* warning;
  } cases[] = {
      {8, false, "", "Low video memory."},
      {4, false, "Not enough video memory.", ""},
      {6, false, "", "Low video memory."},
      {14, false, "", ""},
      {0, true, "", "GetAvailableVidMem failed: DSERR_GENERIC"},
  };
  for (const Case& c : cases) {
    ForgetCache();
    TotalVideoMemory(c.totalMb);
    TestRenderConditions().videoMemoryFails = c.fails;
    auto tester = Run(6, 14);
    EXPECT_EQ(tester->mFailureReason, c.failure) << c.totalMb;
    EXPECT_EQ(tester->mWarning, c.warning) << c.totalMb;
    if (*c.failure) {
      EXPECT_EQ(tester->mTestImage.mBits, nullptr) << "nothing is drawn";
    }
  }
}

TEST_F(CapabilityTest, CardLists) {
  D3DTester tester(&app);
  struct Case {
    const char* deny;  // null: no file
    const char* allow;
    const char* description;
    int year;
    bool supported;
  } cases[] = {
      {nullptr, nullptr, "ATI Radeon 7000", 2001, true},
      {nullptr, nullptr, "S3 Savage4", 2001, false},
      {nullptr, nullptr, "S3 Savage4", 2003, true},
      {nullptr, nullptr, "S3 Savage4", 0, false},
      {nullptr, nullptr, "Rage ATI Mobility", 0, true},
      {nullptr, nullptr, "Corporation ATIX", 0, false},
      {"\n  geforce2 mx  \r\n", "GeForce2 MX\n", "NVIDIA GeForce2 MX/MX 400", 2003, false},
      {nullptr, "radeon\n\n", "S3 Savage4", 2003, false},
      {nullptr, "radeon\n", "ATI RADEON 9600", 0, true},
      {"", nullptr, "S3 Savage4", 2001, false},  // an empty deny list refuses nothing
  };
  for (const Case& c : cases) {
    fs::remove(folder / "vhwb.dat");
    fs::remove(folder / "vhw.dat");
    if (c.deny) WriteList("vhwb.dat", c.deny);
    if (c.allow) WriteList("vhw.dat", c.allow);
    tester.mDriverYear = c.year;
    EXPECT_EQ(tester.IsCardSupported(c.description), c.supported) << c.description << " " << c.year;
  }
  // The shipped lists: hardware renderers allowed, software ones refused.
  fs::remove(folder / "vhwb.dat");
  fs::remove(folder / "vhw.dat");
  ShipLists();
  tester.mDriverYear = 0;
  EXPECT_FALSE(tester.IsCardSupported("software"));
  EXPECT_FALSE(tester.IsCardSupported("opengl llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(tester.IsCardSupported("opengl Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
  EXPECT_TRUE(tester.IsCardSupported("opengles2 Mali-G52"));
}

TEST_F(CapabilityTest, PartialCacheEntryLeavesNoStaleFailureReason) {
  TestRenderConditions().description = "NVIDIA test card";
  TotalVideoMemory(64);
  auto first = Run();
  ASSERT_EQ(first->mFailureReason, "");
  // An entry for this device whose failure reason reads but whose warning
  // does not: not valid, and its failure reason must not survive.
  const char* old = "Alpha blend Not Supported";
  WriteSettingValue(key, "Test3D", "FailureReason", REG_SZ, old, std::strlen(old) + 1);
  DeleteSettingValue(key, "Test3D", "Warning");
  auto second = Run();
  EXPECT_TRUE(second->mResultsChanged);
  EXPECT_EQ(second->mFailureReason, "");
  EXPECT_EQ(CachedText("FailureReason"), "");
  EXPECT_EQ(CachedText("Warning"), "");
}

TEST(TestImageTest, MismatchRule) {
  D3DTestImage image;
  image.Create(10, 10);
  auto fill = [&](uint32_t v) { std::fill(image.mBits, image.mBits + 100, v); };
  const uint32_t expected = 0x7F007F;
  fill(0xFF7D0080u);  // 4 + 0 + 1 = 5
  EXPECT_EQ(image.CountMismatches(expected), 0);
  fill(0xFF60007Fu);  // 961
  EXPECT_EQ(image.CountMismatches(expected), 100);
  fill(0xFF8F107Fu);  // 256 + 256 + 0 = 512 ... and one pixel at exactly 768
  image.mBits[55] = 0xFF8F108Fu;
  EXPECT_EQ(image.CountMismatches(expected), 0);
  EXPECT_FALSE(image.IsUniform());
  image.mBits[55] = 0xFF90108Fu;  // 289 + 256 + 256 = 801
  EXPECT_EQ(image.CountMismatches(expected), 1);
}

}  // namespace
}  // namespace Zuvi::Test

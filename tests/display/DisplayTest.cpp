// The display: pixel formats and saturation tables, refresh rates, the
// result codes and error texts of Init, the screen image, presenting, the
// software cursor and recovery from a lost display.
#include "support/DisplayTestKit.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "support/WidgetTestKit.h"

namespace Zuvi::Test {
namespace {

using Platform::TestDisplayConditions;

uint32_t PrimaryPixel(DDInterface* display, int x, int y) {
  Platform::LockedSurface locked;
  if (display->mPrimarySurface->Lock(locked) < 0) return 0xDEADBEEF;
  const uint8_t* row = static_cast<const uint8_t*>(locked.pixels) + static_cast<size_t>(y) * locked.pitch;
  uint32_t v = locked.bitsPerPixel == 16 ? reinterpret_cast<const uint16_t*>(row)[x]
                                         : reinterpret_cast<const uint32_t*>(row)[x];
  display->mPrimarySurface->Unlock();
  return v;
}

TEST(Display, PixelFormatAndSaturationTables) {
  struct Case {
    const PixelLayout& layout;
    uint32_t masks[3];
    int shifts[3], bits[3];
  } cases[] = {
      {kLayouts[0], {0xF800, 0x07E0, 0x001F}, {11, 5, 0}, {5, 6, 5}},
      {kLayouts[1], {0x7C00, 0x03E0, 0x001F}, {10, 5, 0}, {5, 5, 5}},
      {kLayouts[2], {0xFF0000, 0xFF00, 0xFF}, {16, 8, 0}, {8, 8, 8}},
  };
  for (const Case& c : cases) {
    DisplayFixture fx(c.layout);
    DDInterface* d = fx.Display();
    ASSERT_TRUE(d->mInitialized) << c.layout.name;
    EXPECT_EQ(d->mRGBBits, c.layout.depth);
    EXPECT_EQ((std::vector<uint32_t>{d->mRedMask, d->mGreenMask, d->mBlueMask}),
              (std::vector<uint32_t>(c.masks, c.masks + 3)));
    EXPECT_EQ((std::vector<int>{d->mRedShift, d->mGreenShift, d->mBlueShift}), (std::vector<int>(c.shifts, c.shifts + 3)));
    EXPECT_EQ((std::vector<int>{d->mRedBits, d->mGreenBits, d->mBlueBits}), (std::vector<int>(c.bits, c.bits + 3)));
    // 2 x max + 1 entries, entry i = min(i, max).
    int max = (1 << c.bits[0]) - 1;
    EXPECT_EQ(d->mRedAddTable[max - 1], max - 1);
    EXPECT_EQ(d->mRedAddTable[max + 9], max);
    EXPECT_EQ(d->mRedAddTable[2 * max], max);
    int maxGreen = (1 << c.bits[1]) - 1;
    EXPECT_EQ(d->mGreenAddTable[2 * maxGreen], maxGreen);
  }
}

TEST(Display, RefreshRateIsHeldBetween60And100) {
  struct Case {
    int monitor;
    unsigned rate, ms;
  } cases[] = {{50, 60, 16}, {120, 100, 10}, {75, 75, 13}};
  for (const Case& c : cases) {
    DisplayFixture fx(kLayouts[2]);
    TestDisplayConditions().monitorFrequency = c.monitor;
    ASSERT_EQ(fx.Display()->Init(fx.app.mainWindow, true), RESULT_OK);
    EXPECT_EQ(fx.Display()->mRefreshRate, c.rate) << c.monitor;
    EXPECT_EQ(fx.Display()->mMillisecondsPerFrame, c.ms) << c.monitor;
  }
}

TEST(Display, InitResultCodesAndErrorTexts) {
  struct Case {
    const char* what;
    bool windowed;
    Platform::DisplayConditions conditions;
    int result;
    const char* error;
  } cases[] = {
      {"no display device", true, {32, false, false, false, 0, false, false, 0, true}, RESULT_DD_CREATE_FAIL,
       "DirectDrawCreate: DSERR_GENERIC"},
      {"24-bit desktop", true, {24, false, false, false, 0}, RESULT_INVALID_COLORDEPTH, ""},
      {"no off-screen surface", true, {32, false, false, false, 0, false, false, Platform::kCapsOffscreenPlain},
       RESULT_SURFACE_FAIL, "CreateSurface Windowed DrawSurface: E_OUTOFMEMORY"},
      {"exclusive mode refused", false, {32, true, false, false, 0}, RESULT_EXCLUSIVE_FAIL,
       "SetCooperativeLevel FullScreen: DDERR_NOEXCLUSIVEMODE"},
      {"mode change refused", false, {32, false, true, false, 0}, RESULT_DISPCHANGE_FAIL,
       "SetDisplayMode FullScreen: DDERR_UNSUPPORTEDMODE"},
      {"no full-screen primary", false, {32, false, false, false, 0, false, false, Platform::kCapsFlip},
       RESULT_SURFACE_FAIL, "CreateSurface FullScreen Primary: E_OUTOFMEMORY"},
      {"full screen", false, {32, false, false, false, 0}, RESULT_OK, ""},
  };
  for (const Case& c : cases) {
    DisplayFixture fx(kLayouts[2]);
    TestDisplayConditions() = c.conditions;
    fx.Display()->mErrorString.clear();
    EXPECT_EQ(fx.Display()->Init(fx.app.mainWindow, c.windowed), c.result) << c.what;
    EXPECT_EQ(fx.Display()->mErrorString, c.error) << c.what;
    EXPECT_EQ(fx.Display()->mInitialized, c.result == RESULT_OK) << c.what;
  }
}

TEST(Display, ScreenInVideoMemory) {
  DisplayFixture fx(kLayouts[2]);
  DDInterface* d = fx.Display();
  d->SetScreenInVideoMemory(true);
  EXPECT_TRUE(d->mVideoOnlyDraw);
  EXPECT_EQ(d->GetScreenImage()->mSurface, d->mSecondarySurface);
  EXPECT_TRUE(d->GetScreenImage()->mHardwareOnly);
  EXPECT_EQ(d->GetScreenImage()->GetBits(), nullptr);  // never read by the CPU

  // A display initialised with the screen in system memory has no back
  // surface; without video memory it cannot make one.
  d->SetScreenInVideoMemory(false);
  ASSERT_EQ(d->Init(fx.app.mainWindow, true), RESULT_OK);
  EXPECT_EQ(d->mSecondarySurface, nullptr);
  TestDisplayConditions().noVideoMemory = true;
  d->SetScreenInVideoMemory(true);
  EXPECT_FALSE(d->mVideoOnlyDraw);
  EXPECT_EQ(d->GetScreenImage()->mSurface, d->mDrawSurface);
  EXPECT_FALSE(d->GetScreenImage()->mHardwareOnly);
}

// The cursor thread moves the cursor on the primary itself: the old box gets
// its background back, the new one shows the cursor, and a present is due.
TEST(Display, SoftwareCursorOnThePrimary) {
  DisplayFixture fx(kLayouts[2], 96, 80);
  DDInterface* d = fx.Display();
  Graphics g(d->GetScreenImage());
  g.SetColor(Color(0, 0, 255));
  g.FillRect(0, 0, 96, 80);
  ASSERT_TRUE(d->Redraw(nullptr));
  const uint32_t blue = 0x0000FE;
  ASSERT_EQ(PrimaryPixel(d, 50, 50), blue);

  auto cursor = fx.MakeFilled(8, 8, 0xFFFF0000);
  EXPECT_TRUE(d->SetCursorImage(cursor.get()));
  EXPECT_FALSE(d->SetCursorImage(cursor.get()));
  d->mDD->TakePresentDue();
  d->SetCursorPos(20, 20);  // image at 20 - 32 + 28 = 16 .. 23
  EXPECT_TRUE(d->mDD->TakePresentDue());
  EXPECT_EQ(PrimaryPixel(d, 16, 16) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(PrimaryPixel(d, 23, 23) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(PrimaryPixel(d, 24, 24), blue);

  d->SetCursorPos(26, 22);  // overlapping boxes
  EXPECT_EQ(PrimaryPixel(d, 16, 16), blue);
  EXPECT_EQ(PrimaryPixel(d, 21, 17), blue);
  EXPECT_EQ(PrimaryPixel(d, 22, 18) & 0xFFFFFF, 0xFF0000u);
  d->SetCursorPos(70, 60);
  for (auto [x, y] : {std::pair{22, 18}, {29, 25}, {16, 16}}) EXPECT_EQ(PrimaryPixel(d, x, y), blue) << x << "," << y;
  EXPECT_EQ(PrimaryPixel(d, 66, 56) & 0xFFFFFF, 0xFF0000u);

  // A present draws the cursor into the frame it shows, and leaves the
  // screen image as the widgets drew it.
  g.SetColor(Color(0, 255, 0));
  g.FillRect(0, 0, 96, 80);
  ASSERT_TRUE(d->Redraw(nullptr));
  EXPECT_EQ(PrimaryPixel(d, 66, 56) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(PrimaryPixel(d, 10, 10), 0x00FE00u);
  EXPECT_EQ(SurfacePixel(*d->GetScreenImage(), 66, 56), 0x00FE00u);

  // Near the corner the box is cut to the display.
  auto big = fx.MakeFilled(32, 32, 0xFFFF0000);
  d->SetCursorImage(big.get());
  d->mHasOldCursorArea = false;
  d->SetCursorPos(2, 3);  // image at (-14, -13)
  EXPECT_EQ(PrimaryPixel(d, 17, 18) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(PrimaryPixel(d, 18, 18), 0x00FE00u);
  EXPECT_EQ(PrimaryPixel(d, 17, 19), 0x00FE00u);
  d->SetCursorImage(nullptr);
}

// A lost display makes the present fail; the application initialises the
// display again and every widget is drawn again into the new screen image.
TEST(Display, LostDisplayIsRecoveredAndEveryWidgetRedrawn) {
  DisplayFixture fx(kLayouts[0], 80, 60);
  Probe left("left", 0, 0, 40, 60), right("right", 40, 0, 40, 60);
  left.fill = Color(255, 0, 0);
  right.fill = Color(0, 0, 255);
  fx.app.widgetManager->AddWidget(&left);
  fx.app.widgetManager->AddWidget(&right);
  ASSERT_EQ(fx.app.widgetManager->mImage, fx.Display()->GetScreenImage());
  fx.app.nextPresentTime = fx.app.now.load();  // presents are due on the test's clock
  ASSERT_TRUE(fx.app.DrawFrame());
  EXPECT_EQ(PrimaryPixel(fx.Display(), 10, 10), 0xF800u);
  EXPECT_EQ(PrimaryPixel(fx.Display(), 60, 10), 0x001Fu);
  int leftDraws = left.draws, rightDraws = right.draws;

  Platform::LoseAllDisplaySurfaces();
  fx.app.RedrawScreen(nullptr);
  EXPECT_TRUE(fx.app.DisplayLost());
  EXPECT_TRUE(fx.Display()->mInitialized);
  EXPECT_FALSE(fx.Display()->mPrimarySurface->IsLost());  // made anew
  EXPECT_EQ(fx.app.widgetManager->mImage, fx.Display()->GetScreenImage());

  fx.app.now += 2000;
  EXPECT_FALSE(fx.app.DrawFrame());  // presents once more
  EXPECT_FALSE(fx.app.DisplayLost());
  ASSERT_TRUE(fx.app.DrawFrame());
  EXPECT_EQ(left.draws, leftDraws + 1);
  EXPECT_EQ(right.draws, rightDraws + 1);
  EXPECT_EQ(PrimaryPixel(fx.Display(), 10, 10), 0xF800u);
  EXPECT_EQ(PrimaryPixel(fx.Display(), 60, 10), 0x001Fu);
  fx.app.widgetManager->RemoveWidget(&left);
  fx.app.widgetManager->RemoveWidget(&right);
}

}  // namespace
}  // namespace Zuvi::Test

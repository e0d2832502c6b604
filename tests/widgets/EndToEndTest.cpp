// A click synthesised as an SDL event goes through the window procedure,
// the application's queue and the widget manager to a nested test widget;
// the next frame draws the dirty widgets into the screen image.
#include <SDL.h>
#include <gtest/gtest.h>

#include "support/WidgetTestKit.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/WindowSystem.h"

namespace Zuvi::Test {
namespace {

class EndToEndApp : public ZuviAppBase {
 public:
  EndToEndApp() {
    onlyOneInstance = false;
    useLoadingThread = false;
    width = 320;
    height = 240;
  }
  ~EndToEndApp() override { StopLoader(); }
  bool SkipFolderChangeHook(const std::string&) override { return true; }
};

void PushButton(Uint32 windowId, Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = windowId;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = clicks;
  e.button.x = x;
  e.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(WidgetsEndToEnd, SdlClickReachesTheWidgetWithLocalPositionAndClickCode) {
  EndToEndApp app;
  app.Init();
  ASSERT_TRUE(app.initialized);
  auto* window = static_cast<SDL_Window*>(Platform::GetNativeWindow(app.mainWindow));
  ASSERT_NE(window, nullptr);
  Uint32 id = SDL_GetWindowID(window);

  MemoryImage screen;
  screen.Create(320, 240);
  app.widgetManager->mImage = &screen;

  Probe board("board", 50, 40, 200, 150), piece("piece", 10, 20, 50, 50);
  piece.fill = Color(200, 100, 50);
  board.AddWidget(&piece);
  app.widgetManager->AddWidget(&board);

  PushButton(id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 75, 70);
  PushButton(id, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 75, 70);
  PushButton(id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 61, 61);
  PushButton(id, SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 2, 61, 61);

  // Pumped until the last click arrived and the queue drained: on a slow
  // run (a sanitizer's) the window's timer may queue a message meanwhile,
  // which a later step takes.
  bool updated = false;
  for (int step = 0; step < 2000 && !(piece.Saw("up 1 1 -1") && app.messageQueue.empty()); ++step)
    app.RunLoopStep(updated);

  EXPECT_TRUE(piece.Saw("down 15 10 1"));
  EXPECT_TRUE(piece.Saw("up 15 10 1"));
  EXPECT_TRUE(piece.Saw("down 1 1 -2"));  // a right double click
  EXPECT_TRUE(piece.Saw("up 1 1 -1"));
  EXPECT_FALSE(board.Saw("down 25 30 1"));
  EXPECT_TRUE(app.messageQueue.empty());

  // The loop's draw put the widgets into the screen image.
  for (int step = 0; step < 2000 && piece.draws == 0; ++step) app.RunLoopStep(updated);
  uint32_t* bits = screen.GetBits();
  EXPECT_EQ(bits[(40 + 20 + 5) * 320 + (50 + 10 + 5)], 0xFFC86432u);
  EXPECT_EQ(bits[(40 + 5) * 320 + (50 + 5)], 0xFF0A141Eu);

  app.widgetManager->RemoveWidget(&board);
  app.widgetManager->mImage = nullptr;
}

}  // namespace
}  // namespace Zuvi::Test

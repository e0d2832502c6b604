// The screen trace: a line for each update after which another kind of
// screen, board or dialog is in front, so that a played demo's screen
// sequence can be compared with the one recorded beside it.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "framework/app/GameServices.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/PlayBoard.h"
#include "game/screens/GameScreen.h"
#include "game/shell/GameApp.h"

namespace {

// The class name without its namespace ("MainMenuScreen", "Dialog").
std::string ClassName(const Zuvi::Widget& widget) {
  const char* mangled = typeid(widget).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && plain ? plain.get() : mangled;
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Screens, boards and dialogs count; their buttons and other widgets in the
// tree do not.
bool IsScreen(const Zuvi::Widget* widget) {
  return dynamic_cast<const GameScreen*>(widget) || dynamic_cast<const PlayBoard*>(widget) ||
         dynamic_cast<const Zuvi::Dialog*>(widget);
}

}  // namespace

bool GameApp::DoOneUpdate() {
  const bool updated = GameHost::DoOneUpdate();
  if (updated) TraceFrontWidget();
  return updated;
}

void GameApp::TraceFrontWidget() {
  if (!screenTraceChecked) {
    screenTraceChecked = true;
    if (const char* file = std::getenv("BAKEWHIRL_SCREEN_TRACE")) screenTraceFile = file;
  }
  if (screenTraceFile.empty() || !widgetManager) return;
  const Zuvi::Widget* front = nullptr;
  for (auto it = widgetManager->mChildren.rbegin(); it != widgetManager->mChildren.rend() && !front; ++it)
    if (IsScreen(*it)) front = *it;
  const std::string name = front ? ClassName(*front) : "none";
  // A screen replaced by a new one of its class is one entry.
  if (name == tracedName) return;
  tracedName = name;
  screenTraceText += "update " + std::to_string(updateCount) + ": " + name + "\n";
  if (!Zuvi::WriteFileAtomic(screenTraceFile, screenTraceText))
    Zuvi::DebugLog("The screen trace was not written: " + screenTraceFile);
}

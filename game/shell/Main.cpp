// The program's entry point: the program's own folder becomes the working
// folder, then the one GameApp is built, started up, run and deleted.
#include "game/shell/GameApp.h"
#include "platform/ProcessInfo.h"

int main(int argc, char** argv) {
  std::string folder = Platform::ProgramFolder();
  if (!folder.empty()) Platform::SetWorkingFolder(folder);
  auto* app = new GameApp();
  app->programFolder = folder;
  app->SetCommandLine(Zuvi::ZuviAppBase::JoinCommandLine(argc, argv));
  app->Init();
  app->Start();
  delete app;
  return 0;
}

// The program's entry point: the program's own folder becomes the working
// folder, then the one GameApp is built, started up, run and deleted.
// Crashes are caught from before the entry point until after it returns;
// "-crashreport <pid>" runs the program as the report process of a crash.
#include <cstdlib>
#include <string>

#include "framework/app/CrashCatcher.h"
#include "game/shell/GameApp.h"
#include "platform/ProcessInfo.h"
#include "platform/ProgramEnd.h"

static Zuvi::CrashCatcher gCrashCatcher;

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "-crashreport") return Zuvi::CrashCatcher::RunReportProcess(std::atoi(argv[2]));
  std::string folder = Platform::ProgramFolder();
  if (!folder.empty()) Platform::SetWorkingFolder(folder);
  auto* app = new GameApp();
  app->programFolder = folder;
  Zuvi::CrashCatcher::NoteApplication(app);
  app->SetCommandLine(Zuvi::ZuviAppBase::JoinCommandLine(argc, argv));
  app->Init();
  // The settings and the command line are read: the report's info anew.
  Zuvi::CrashCatcher::NoteApplication(app);
  app->Start();
  Zuvi::CrashCatcher::NoteApplication(nullptr);
  delete app;
  Platform::ReleasePlatform();
  return 0;
}

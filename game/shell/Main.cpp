// The program's entry point: builds the application, runs it, ends it.
#include "framework/app/ZuviAppBase.h"

int main(int argc, char** argv) {
  auto* app = new Zuvi::ZuviAppBase();
  app->productName = "Bakewhirl";
  app->title = "Bakewhirl";
  app->registryKey = "Bakewhirl";
  app->width = 800;
  app->height = 600;
  app->SetCommandLine(Zuvi::ZuviAppBase::JoinCommandLine(argc, argv));
  app->Init();
  app->Start();
  delete app;
  return 0;
}

// The application's calls into the components it owns that are built apart
// from it: the widget manager, the sound manager and the music back-end.
// Until the widget manager joins the application, its calls here do nothing
// and the core runs on its own; each forwards to the operation named beside
// it.
#include "framework/app/ZuviAppBase.h"

#include "framework/audio/DSoundManager.h"
#include "framework/audio/MusicInterface.h"

namespace Zuvi {

// WidgetManager: KeyDown, KeyUp, KeyChar, MouseMove, MouseDown, MouseUp,
// (button still held), MouseWheel, MouseExit, GotFocus, LostFocus,
// ReleaseMouseCapture, UpdateWidgets, DrawWidgets, marking every widget
// dirty, SetScreenSize, clearing the 255 key states, and the screen image.
void ZuviAppBase::WidgetsKeyDown(int) {}
void ZuviAppBase::WidgetsKeyUp(int) {}
void ZuviAppBase::WidgetsKeyChar(int) {}
void ZuviAppBase::WidgetsMouseMove(int, int) {}
void ZuviAppBase::WidgetsMouseDown(int, int, int) {}
void ZuviAppBase::WidgetsMouseUp(int, int, int) {}
bool ZuviAppBase::WidgetsHoldMouseButton() { return false; }
void ZuviAppBase::WidgetsMouseWheel(int) {}
void ZuviAppBase::WidgetsMouseExit(int, int) {}
void ZuviAppBase::WidgetsGotFocus() {}
void ZuviAppBase::WidgetsLostFocus() {}
void ZuviAppBase::WidgetsReleaseMouseCapture() {}
void ZuviAppBase::WidgetsUpdate() {}
bool ZuviAppBase::WidgetsDraw() { return false; }
void ZuviAppBase::WidgetsMarkAllDirty() {}
void ZuviAppBase::WidgetsSetScreenSize(int, int) {}
void ZuviAppBase::WidgetsClearKeyStates() {}
void ZuviAppBase::WidgetsUseScreenImage(bool) {}

// Widgets are deleted through their virtual destructor once the widget
// classes are part of the program; before that none can exist.
void ZuviAppBase::DeleteWidget(Widget* widget) {
  if (deleteWidgetHook) deleteWidgetHook(widget);
}

// The music back-end and the sound manager.  Both exist from Init to the
// destructor; before Init (or when a derived application makes no music
// back-end) these calls do nothing.
void ZuviAppBase::MusicSetVolume(double volume) {
  if (musicInterface) musicInterface->SetVolume(volume);
}

void ZuviAppBase::MusicUpdate() {
  if (musicInterface) musicInterface->Update();
}

void ZuviAppBase::MusicStopAll() {
  if (musicInterface) musicInterface->StopAllMusic();
}

void ZuviAppBase::SoundSetGlobalVolume(double volume) {
  if (soundManager) soundManager->SetGlobalVolume(volume);
}

void ZuviAppBase::SoundStopAllInstances() {
  if (soundManager) soundManager->StopAllInstances();
}

// An effect plays once on a channel of its own and gives the channel back
// when it has played out.
void ZuviAppBase::SoundPlayEffect(int soundId, const int* pan) {
  if (!soundManager) return;
  SoundInstance* instance = soundManager->CreateInstance(static_cast<unsigned>(soundId));
  if (!instance) return;
  if (pan) instance->SetPan(*pan);
  instance->Play(false, true);
}

double ZuviAppBase::SoundGetSystemVolume() { return soundManager ? soundManager->GetSystemVolume() : 0.0; }

void ZuviAppBase::SoundSetSystemVolume(double volume) {
  if (soundManager) soundManager->SetSystemVolume(volume);
}

void ZuviAppBase::SoundAttachWindow() {
  if (soundManager) soundManager->AttachWindow(mainWindow, windowed);
}

}  // namespace Zuvi

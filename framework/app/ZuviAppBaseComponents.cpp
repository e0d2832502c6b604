// The application's calls into the components it owns that are built apart
// from it: the widget manager, the sound manager and the music back-end.
// Each forwards to the component's operation of the same meaning.
#include "framework/app/ZuviAppBase.h"

#include "framework/audio/DSoundManager.h"
#include "framework/audio/MusicInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/widgets/WidgetManager.h"

namespace Zuvi {

// WidgetManager: every queued input and window-focus message, each update
// and each frame's draw go to the application's widget manager.
void ZuviAppBase::WidgetsKeyDown(int virtualKey) { widgetManager->KeyDown(virtualKey); }
void ZuviAppBase::WidgetsKeyUp(int virtualKey) { widgetManager->KeyUp(virtualKey); }
void ZuviAppBase::WidgetsKeyChar(int character) { widgetManager->KeyChar(static_cast<char>(character)); }
void ZuviAppBase::WidgetsMouseMove(int x, int y) { widgetManager->MouseMove(x, y); }
void ZuviAppBase::WidgetsMouseDown(int x, int y, int clickCode) { widgetManager->MouseDown(x, y, clickCode); }
void ZuviAppBase::WidgetsMouseUp(int x, int y, int clickCode) { widgetManager->MouseUp(x, y, clickCode); }
bool ZuviAppBase::WidgetsHoldMouseButton() { return widgetManager->mButtonsHeld != 0; }
void ZuviAppBase::WidgetsMouseWheel(int delta) { widgetManager->MouseWheel(delta); }
void ZuviAppBase::WidgetsMouseExit(int, int) { widgetManager->MouseExit(); }
void ZuviAppBase::WidgetsGotFocus() { widgetManager->GotFocus(); }
void ZuviAppBase::WidgetsLostFocus() { widgetManager->LostFocus(); }
void ZuviAppBase::WidgetsReleaseMouseCapture() { widgetManager->ReleaseMouseCapture(); }
void ZuviAppBase::WidgetsUpdate() { widgetManager->UpdateWidgets(); }
bool ZuviAppBase::WidgetsDraw() { return widgetManager->DrawWidgets(); }
void ZuviAppBase::WidgetsMarkAllDirty() { widgetManager->InvalidateAll(); }
void ZuviAppBase::WidgetsSetScreenSize(int w, int h) { widgetManager->SetScreenSize(w, h); }
void ZuviAppBase::WidgetsClearKeyStates() { widgetManager->ClearKeyStates(); }

// The widgets draw into the display's screen image; a display that goes away
// takes it out of the draw pass.
void ZuviAppBase::WidgetsUseScreenImage(bool displayImage) {
  widgetManager->mImage = displayImage && display ? display->GetScreenImage() : nullptr;
}

// Deferred deletions end here; a test may take the widgets instead.
void ZuviAppBase::DeleteWidget(Widget* widget) {
  if (deleteWidgetHook)
    deleteWidgetHook(widget);
  else
    delete widget;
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

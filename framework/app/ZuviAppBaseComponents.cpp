// The application's calls into the components it owns that are built apart
// from it: the widget manager, the sound manager and the music back-end.
// Until a component joins the application, its calls here do nothing and the
// core runs on its own; each forwards to the operation named beside it.
#include "framework/app/ZuviAppBase.h"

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

// MusicInterface: SetVolume, Update, StopAllMusic.
void ZuviAppBase::MusicSetVolume(double) {}
void ZuviAppBase::MusicUpdate() {}
void ZuviAppBase::MusicStopAll() {}

// DSoundManager: SetGlobalVolume, StopAllInstances, CreateInstance then
// (SetPan and) Play once, GetSystemVolume, SetSystemVolume, and AttachWindow
// with the main window and `windowed` after a mode change.
void ZuviAppBase::SoundSetGlobalVolume(double) {}
void ZuviAppBase::SoundStopAllInstances() {}
void ZuviAppBase::SoundPlayEffect(int, const int*) {}
double ZuviAppBase::SoundGetSystemVolume() { return 0.0; }
void ZuviAppBase::SoundSetSystemVolume(double) {}
void ZuviAppBase::SoundAttachWindow() {}

}  // namespace Zuvi

// The application's calls into the components it owns that are built apart
// from it: the widget manager, the sound manager and the music back-end.
// Until a component joins the application, its calls here do nothing and the
// core runs on its own; each forwards to the operation named beside it.
#include "framework/app/ZuviAppBase.h"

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

// MusicInterface: SetVolume, Update, StopAllMusic.
void ZuviAppBase::MusicSetVolume(double) {}
void ZuviAppBase::MusicUpdate() {}
void ZuviAppBase::MusicStopAll() {}

// DSoundManager: SetGlobalVolume, StopAllInstances.
void ZuviAppBase::SoundSetGlobalVolume(double) {}
void ZuviAppBase::SoundStopAllInstances() {}

}  // namespace Zuvi

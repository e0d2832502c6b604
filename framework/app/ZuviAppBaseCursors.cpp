// The mouse cursor: system cursors, the two built-in ones and custom images
// drawn by the display.
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "platform/WindowSystem.h"

namespace Zuvi {

using namespace Platform;

namespace {

// The built-in cursors, 32 x 32, 'X' black outline, '.' white fill.
const char* const kHandCursor[32] = {
    "           XX                   ", "          X..X                  ", "          X..X                  ",
    "          X..X                  ", "          X..X                  ", "          X..XXX                ",
    "          X..X..XXX             ", "          X..X..X..XX           ", "          X..X..X..X.X          ",
    "      XXX X..X..X..X..X         ", "      X..XX........X..X         ", "      X...X...........X         ",
    "       X..X...........X         ", "        X.............X         ", "        X.............X         ",
    "         X............X         ", "         X...........X          ", "          X..........X          ",
    "          X.........X           ", "           X........X           ", "           X........X           ",
    "           XXXXXXXXXX           ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                "};
// Each string is one row, three rows to a source line. Blank rows and trailing spaces count too,
// because CreateBuiltInCursors passes a fixed size of 32 x 32.
const char* const kDraggingCursor[32] = {
    "                                ", "                                ", "                                ",
    "                                ", "           XX XX XX            ", "          X..X..X..X           ",
    "          X..X..X..X XX        ", "          X..X..X..XX..X       ", "       XX X..X..X..X...X       ",
    "      X..XX........X...X       ", "      X...X............X       ", "       X..X............X       ",
    "        X..............X       ", "        X..............X       ", "         X.............X       ",
    "         X............X        ", "          X...........X        ", "          X..........X         ",
    "           X.........X         ", "           X.........X         ", "           XXXXXXXXXXX         ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                "};

}  // namespace

void ZuviAppBase::CreateBuiltInCursors() {
  // The null tests make a second call harmless: a cursor that already exists is kept, not made
  // again.
  if (!handCursor) handCursor = CreateMonochromeCursor(kHandCursor, 32, 32, 11, 4);
  if (!draggingCursor) draggingCursor = CreateMonochromeCursor(kDraggingCursor, 32, 32, 15, 10);
}

void ZuviAppBase::SetCursor(int id) {
  // The id is stored unchecked. ApplyCursor tests its range before indexing cursorImages, and an
  // id it does not know ends as the arrow.
  cursorId = id;
  ApplyCursor();
}

void ZuviAppBase::SetCursorImage(int id, Image* image) {
  // An id outside the table is dropped here, which keeps the write below in bounds. A null image
  // is accepted and sends that id back to its system cursor.
  if (id < 0 || id >= NUM_CURSORS) return;
  cursorImages[id] = image;
  ApplyCursor();
}

void ZuviAppBase::UseCustomCursors(bool use) {
  customCursors = use;
  ApplyCursor();
}

// Works out the cursor afresh from the stored state, so each setter stores its value first and
// then calls this. Without a display nothing is applied, but the stored values remain for the next
// call.
void ZuviAppBase::ApplyCursor() {
  if (!display) return;
  bool changed;
  if (hidden || !mouseInWindow) {
    SetCursorShape(SystemCursor::Arrow);
    // A null image takes the custom cursor out of the display, so it is not left drawn after the
    // pointer has gone.
    changed = display->SetCursorImage(nullptr);
  } else if (cursorId >= 0 && cursorId < NUM_CURSORS && cursorImages[cursorId] && (customCursors || playingDemo)) {
    // A demo shows the custom image even when customCursors is off. The system cursor then stays
    // visible beside it, as the "no" sign over the client area; outside a demo it is hidden so
    // that two cursors do not show.
    changed = display->SetCursorImage(cursorImages[cursorId]);
    if (playingDemo)
      SetCursorShape(IsCursorInClient(mainWindow) ? SystemCursor::No : SystemCursor::Arrow);
    else
      ShowCursorShape(false);
  } else {
    switch (cursorId) {
      case CURSOR_HAND: SetCursorShape(handCursor); break;
      case CURSOR_DRAGGING: SetCursorShape(draggingCursor); break;
      case CURSOR_TEXT: SetCursorShape(SystemCursor::IBeam); break;
      case CURSOR_FORBIDDEN: SetCursorShape(SystemCursor::No); break;
      case CURSOR_NONE: ShowCursorShape(false); break;
      default: SetCursorShape(SystemCursor::Arrow); break;
    }
    changed = display->SetCursorImage(nullptr);
  }
  // The flag is only raised here, never cleared, so a change still waiting to be handled survives
  // a later call that changes nothing.
  if (changed) cursorImageChanged = true;
}

}  // namespace Zuvi

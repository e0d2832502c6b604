// The software cursor: drawn into the frame at each present, and moved on
// the primary itself by the cursor thread between presents, touching only
// the old and the new cursor boxes.  The old cursor area keeps what lies
// under the drawn cursor.
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"

namespace Zuvi {

using Platform::DisplaySurface;
using Platform::SurfaceRect;

namespace {

// Turns position and size into edges, with right and bottom one past the last pixel: x 10 and
// width 32 give left 10, right 42.
SurfaceRect ToSurfaceRect(const Rect& r) { return SurfaceRect{r.mX, r.mY, r.mX + r.mWidth, r.mY + r.mHeight}; }

}  // namespace

// Centres the cursor box on x, y, clips it to the screen and tells whether a part is left. left
// and top stay unclipped, so box.mX - left is the offset into the cursor areas: with width 32 and
// x 10, left is -6, the box covers 0 to 26 and the offset is 6.
bool DDInterface::CursorBox(int x, int y, int& left, int& top, Rect& box) const {
  left = x - mCursorWidth / 2;
  top = y - mCursorHeight / 2;
  box = Rect(left, top, mCursorWidth, mCursorHeight).Intersection(Rect(0, 0, mWidth, mHeight));
  return box.mWidth > 0 && box.mHeight > 0;
}

void DDInterface::DrawCursorImageInto(DDImage* image, int x, int y) {
  Graphics g(image);
  g.DrawImage(mCursorImage, x, y);
}

void DDInterface::DrawCursor(DisplaySurface* surface) {
  if (!mCursorImage || !mPrimarySurface || !surface) {
    mHasOldCursorArea = false;
    return;
  }
  int left, top;
  Rect box;
  if (!CursorBox(mCursorDrawnX, mCursorDrawnY, left, top, box)) {
    mHasOldCursorArea = false;
    return;
  }
  SurfaceRect onSurface = ToSurfaceRect(box);
  SurfaceRect inArea = ToSurfaceRect(Rect(box.mX - left, box.mY - top, box.mWidth, box.mHeight));
  // The background must be saved before the cursor is drawn over it. A failed copy clears the
  // flag, which keeps RestoreCursorArea from painting back pixels that were not saved.
  mHasOldCursorArea = mOldCursorArea->Blt(&inArea, surface, &onSurface, Platform::kBltWait) >= 0;

  int imageX = (mCursorWidth - mCursorImage->GetWidth()) / 2;
  int imageY = (mCursorHeight - mCursorImage->GetHeight()) / 2;
  // Here the cursor is composed off the surface, on a copy of the background, and put there with
  // one blit of the visible part; otherwise it is drawn straight into the screen image.
  if (surface != mDrawSurface || mIs3D) {
    mNewCursorArea->Blt(nullptr, mOldCursorArea, nullptr, Platform::kBltWait);
    DrawCursorImageInto(mNewCursorAreaImage, imageX, imageY);
    surface->Blt(&onSurface, mNewCursorArea, &inArea, Platform::kBltWait);
  } else {
    DrawCursorImageInto(mScreenImage, left + imageX, top + imageY);
  }
}

// Moves the cursor without showing a gap: both boxes are prepared in the cursor areas first, then
// the surface gets one blit for the old box and one for the new.
void DDInterface::MoveCursor(DisplaySurface* surface, int newX, int newY) {
  if (!mCursorImage || !mPrimarySurface || !surface) {
    mHasOldCursorArea = false;
    return;
  }
  int oldLeft, oldTop, newLeft, newTop;
  Rect oldBox, newBox;
  bool oldVisible = CursorBox(mCursorDrawnX, mCursorDrawnY, oldLeft, oldTop, oldBox);
  bool newVisible = CursorBox(newX, newY, newLeft, newTop, newBox);
  SurfaceRect newOnSurface = ToSurfaceRect(newBox);
  SurfaceRect newInArea = ToSurfaceRect(Rect(newBox.mX - newLeft, newBox.mY - newTop, newBox.mWidth, newBox.mHeight));
  if (newVisible) mNewCursorArea->Blt(&newInArea, surface, &newOnSurface, Platform::kBltWait);

  int imageX = (mCursorWidth - mCursorImage->GetWidth()) / 2;
  int imageY = (mCursorHeight - mCursorImage->GetHeight()) / 2;
  int dx = newLeft - oldLeft, dy = newTop - oldTop;
  Rect overlap = Rect(dx, dy, mCursorWidth, mCursorHeight).Intersection(Rect(0, 0, mCursorWidth, mCursorHeight));
  if (overlap.mWidth > 0 && overlap.mHeight > 0) {
    // The saved background under the new box must not hold the old cursor.
    SurfaceRect from = ToSurfaceRect(overlap);
    SurfaceRect to = ToSurfaceRect(Rect(overlap.mX - dx, overlap.mY - dy, overlap.mWidth, overlap.mHeight));
    mNewCursorArea->Blt(&to, mOldCursorArea, &from, Platform::kBltWait);
    // The new cursor goes into the old area too, so the blit that restores the old box already
    // shows it where the boxes overlap. This has to follow the copy above, which needs the clean
    // background.
    DrawCursorImageInto(mOldCursorAreaImage, dx + imageX, dy + imageY);
  }
  if (oldVisible) {
    SurfaceRect oldOnSurface = ToSurfaceRect(oldBox);
    SurfaceRect oldInArea =
        ToSurfaceRect(Rect(oldBox.mX - oldLeft, oldBox.mY - oldTop, oldBox.mWidth, oldBox.mHeight));
    surface->Blt(&oldOnSurface, mOldCursorArea, &oldInArea, Platform::kBltWait);
  }

  // The new area still holds plain background here; it becomes the saved one before the cursor is
  // drawn into it.
  mOldCursorArea->Blt(nullptr, mNewCursorArea, nullptr, Platform::kBltWait);
  DrawCursorImageInto(mNewCursorAreaImage, imageX, imageY);
  if (newVisible) surface->Blt(&newOnSurface, mNewCursorArea, &newInArea, Platform::kBltWait);
  mCursorDrawnX = newX;
  mCursorDrawnY = newY;
}

// Relies on mCursorDrawnX and mCursorDrawnY still being the position the area was saved for.
// Clearing the flag makes a second call do nothing.
void DDInterface::RestoreCursorArea(DisplaySurface* surface) {
  if (!mHasOldCursorArea || !mPrimarySurface || !surface) return;
  int left, top;
  Rect box;
  if (CursorBox(mCursorDrawnX, mCursorDrawnY, left, top, box)) {
    SurfaceRect onSurface = ToSurfaceRect(box);
    SurfaceRect inArea = ToSurfaceRect(Rect(box.mX - left, box.mY - top, box.mWidth, box.mHeight));
    surface->Blt(&onSurface, mOldCursorArea, &inArea, Platform::kBltWait);
  }
  mHasOldCursorArea = false;
}

}  // namespace Zuvi

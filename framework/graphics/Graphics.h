// The drawing context: turns each draw call into translated, clipped calls
// of the destination image's operations and lays out text.  A Graphics over
// no image draws nothing and serves for measuring text.
#pragma once

#include <list>
#include <string>

#include "framework/graphics/GraphicsState.h"
#include "framework/graphics/Image.h"

namespace Zuvi {

class Font;

class Graphics : public GraphicsState {
 public:
  explicit Graphics(Image* dest = nullptr);
  // Takes the other's current state; the saved states are not copied.
  Graphics(const Graphics& other);
  Graphics& operator=(const Graphics&) = delete;
  virtual ~Graphics();

  Graphics* Create();
  void PushState();
  void PopState();

  void SetFont(Font* font) { mFont = font; }
  Font* GetFont() const { return mFont; }
  void SetColor(const Color& color) { mColor = color; }
  const Color& GetColor() const { return mColor; }
  void SetDrawMode(int mode) { mDrawMode = mode; }
  int GetDrawMode() const { return mDrawMode; }
  void SetTintImages(bool on) { mColorizeImages = on; }
  bool GetTintImages() const { return mColorizeImages; }
  void SetNearestStretch(bool on) { mFastStretch = on; }
  bool GetNearestStretch() const { return mFastStretch; }

  void Translate(int dx, int dy);
  void ClipRect(int x, int y, int w, int h);
  void ClipRect(const Rect& r) { ClipRect(r.mX, r.mY, r.mWidth, r.mHeight); }

  void FillRect(int x, int y, int w, int h);
  void FillRect(const Rect& r) { FillRect(r.mX, r.mY, r.mWidth, r.mHeight); }
  void DrawRect(int x, int y, int w, int h);
  void DrawRect(const Rect& r) { DrawRect(r.mX, r.mY, r.mWidth, r.mHeight); }

  void DrawImage(Image* image, int x, int y);
  void DrawImage(Image* image, int x, int y, const Rect& srcRect);
  void DrawImage(Image* image, int x, int y, int w, int h);
  void DrawImage(Image* image, const Rect& destRect, const Rect& srcRect);
  void DrawImageAtFloat(Image* image, float x, float y);
  void DrawImageRotatedAtFloat(Image* image, float x, float y, double angle, float centerX, float centerY,
                               const Rect* srcRect = nullptr);
  void DrawImageRotatedAtFloat(Image* image, float x, float y, double angle, const Rect* srcRect = nullptr);
  void DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY,
                        const Rect* srcRect = nullptr);
  void DrawImageRotated(Image* image, int x, int y, double angle, const Rect* srcRect = nullptr);
  void DrawImageCell(Image* image, const Rect& destRect, int column, int row);
  void DrawImageCell(Image* image, const Rect& destRect, int cellIndex);
  void DrawNinePartBox(const Rect& srcRect, const Rect& destRect, Image* image);
  void DrawNinePartBox(const Rect& destRect, Image* image);

  void DrawString(const std::string& text, int x, int y);
  // justification: 0 centred, 1 right, anything else left.  Returns the
  // width of the text (without the justification shift).
  int DrawJustifiedLine(const std::string& text, int x, int y, int width, int justification, bool draw = true,
                        int offset = 0, int length = -1);
  // Returns the height of the laid-out text; lineSpacing -1 means the font's.
  int DrawWrappedText(const Rect& rect, const std::string& text, int lineSpacing = -1, int justification = -1,
                      int* maxWidth = nullptr);
  int GetWrappedTextHeight(int width, const std::string& text, int lineSpacing = -1, int* maxWidth = nullptr);

 private:
  int TX(int x) const { return static_cast<int>(static_cast<float>(x) + mTransX); }
  int TY(int y) const { return static_cast<int>(static_cast<float>(y) + mTransY); }
  const Color& ImageColor() const { return mColorizeImages ? mColor : Color::White; }

  std::list<GraphicsState> mStateStack;
};

}  // namespace Zuvi

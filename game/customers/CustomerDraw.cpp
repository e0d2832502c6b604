// How a customer is drawn each frame and how a mouse point is tested against
// it: the animated sprite of its state at its depth scale, hopping along its
// curve, outlined when the mouse is over it or blinking orange with one heart
// left; the order bubble, the payment marker, the hearts and the puff it
// leaves in.  Behaviour is in Customer.cpp.
#include <cmath>
#include <memory>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/common/LevelUtils.h"
#include "game/customers/Customer.h"

namespace {

constexpr uint32_t kRim = 0xFF1E1E1Eu;  // opaque dark grey
constexpr int kOutlineMargin = 5;

// The state's image, or the Normal one for a state the type draws nothing
// for; null when the type has neither.
int DrawnState(const Customer& c, int state) {
  if (state >= 0 && state < 5 && c.images[state].image) return state;
  return CUSTOMER_NORMAL;
}

int RowsOf(const Zuvi::Image* image) { return image->GetRows() > 0 ? image->GetRows() : 1; }
int ColumnsOf(const Zuvi::Image* image) { return image->GetColumns() > 0 ? image->GetColumns() : 1; }

// The sprite's rectangle for the image of a state, its top-left corner
// (before the image's offsets) at (ax, ay).
Zuvi::Rect SpriteRect(const CharacterImage& picture, float ax, float ay, float k) {
  const Zuvi::Image* image = picture.image;
  const float w = static_cast<float>(image->GetWidth()) * picture.scale / static_cast<float>(ColumnsOf(image)) * k;
  const float h = static_cast<float>(image->GetHeight()) * picture.scale / static_cast<float>(RowsOf(image)) * k;
  return Zuvi::Rect(static_cast<int>(ax + picture.offsetX), static_cast<int>(ay + picture.offsetY),
                    static_cast<int>(w), static_cast<int>(h));
}

// Draws the cell inside its outline silhouette, the cell itself at alpha on
// top.  The copy and the outline are made anew every time.
void DrawOutlined(Zuvi::Graphics* g, const CharacterImage& picture, int cell, const Zuvi::Rect& dest,
                  const Zuvi::Color& colour, int alpha) {
  Zuvi::Image* image = picture.image;
  if (!image || !Zuvi::gZuviApp) return;
  const int columns = ColumnsOf(image), rows = RowsOf(image);
  const int w = image->GetWidth() / columns, h = image->GetHeight() / rows;
  const int x = columns > 1 ? (cell % columns) * image->GetWidth() / columns : 0;
  const int y = rows > 1 ? (cell / columns) * image->GetHeight() / rows : 0;
  std::unique_ptr<Zuvi::DDImage> copy(Zuvi::gZuviApp->DuplicateImageRect(image, Zuvi::Rect(x, y, w, h)));
  // The copy takes the strip's rows and columns along; it is one cell.
  copy->mNumRows = 1;
  copy->mNumCols = 1;
  auto outline = std::make_unique<Zuvi::DDImage>();
  outline->Create(w + 2 * kOutlineMargin, h + 2 * kOutlineMargin);
  BuildOutlineImage(copy.get(), outline.get(), colour, kOutlineMargin);
  g->DrawImage(outline.get(), dest.mX - kOutlineMargin, dest.mY - kOutlineMargin, dest.mWidth + 2 * kOutlineMargin,
               dest.mHeight + 2 * kOutlineMargin);
  g->SetTintImages(true);
  g->SetColor(Zuvi::Color(255, 255, 255, alpha));
  g->DrawImage(copy.get(), dest.mX, dest.mY, dest.mWidth, dest.mHeight);
  g->SetTintImages(false);
  g->SetColor(Zuvi::Color::White);
}

}  // namespace

float Customer::DepthScale() const {
  return std::floor((nearScale + (farScale - nearScale) * (600.0f - y) / 600.0f) * 100.0f + 0.5f) * 0.01f;
}

float Customer::FrameTime(int forState, int forFrame) const {
  if (forState < 0 || forState > 4) return 0.0f;
  return FrameSeconds(images[forState], forFrame);
}

void Customer::HopOffset(float& px, float& py) const {
  if (hopCurve.size() < 2 || hopTime <= 0.0f) return;
  float t = hopElapsed;
  if (t >= hopTime / 2.0f) t -= hopTime;
  // Out along the curve with growing speed for half the hop, back for the
  // other half.
  const float d = t * t * hopLength / (hopTime * hopTime * 0.25f);
  float start = 0.0f;
  for (size_t i = 0; i + 1 < hopCurve.size(); ++i) {
    const auto& p = hopCurve[i];
    const auto& q = hopCurve[i + 1];
    const float length = std::hypot(q.first - p.first, q.second - p.second);
    if (start <= d && d <= start + length) {
      const float along = length > 0.0f ? (d - start) / length : 0.0f;
      px += p.first + along * (q.first - p.first);
      // The curve's y points up.
      py -= p.second + along * (q.second - p.second);
      return;
    }
    start += length;
  }
}

void Customer::StepBlink(float dt) {
  blinkTime += dt;
  if (blinkTime > blinkPeriod) {
    blinkTime = 0.0f;  // the alpha keeps its last value until the next step
    return;
  }
  if (blinkTime <= blinkPeriod / 2.0f)
    blinkAlpha = static_cast<int>(510.0f * blinkTime / blinkPeriod);
  else
    blinkAlpha = static_cast<int>(510.0f * (1.0f - blinkTime / blinkPeriod));
}

void Customer::Draw(Zuvi::Graphics* g) {
  if (leavingActive) {
    if (leaving.image) {
      g->SetTintImages(true);
      g->SetColor(Zuvi::Color(255, 255, 255, 200));
      g->DrawImageCell(leaving.image,
                       Zuvi::Rect(leaving.x, leaving.y, leaving.image->GetWidth(),
                                  leaving.image->GetHeight() / RowsOf(leaving.image)),
                       leaving.cel);
      g->SetTintImages(false);
      g->SetColor(Zuvi::Color::White);
    }
    if (served && serveCountdown <= 0.0f) {
      payment.Draw(g);
      bubble.wrapping = false;
    }
    return;
  }

  const int drawn = DrawnState(*this, state);
  const CharacterImage& picture = images[drawn];
  const float k = DepthScale();
  float top = static_cast<float>(static_cast<int>(y));
  float left = static_cast<float>(static_cast<int>(x));
  if (picture.image) {
    const Zuvi::Image* image = picture.image;
    top -= k * static_cast<float>(image->GetHeight()) * picture.scale / static_cast<float>(RowsOf(image));
    left -= k * static_cast<float>(image->GetWidth()) * picture.scale / static_cast<float>(ColumnsOf(image)) * 0.5f;
  }
  bubble.anchorX = left;
  bubble.anchorY = top;
  bubble.centreX = static_cast<float>(payment.moneyX);
  bubble.centreY = static_cast<float>(payment.moneyY);
  bubble.highlighted = hovered;

  if (served) {
    if (serveCountdown > 0.0f) {
      bubble.wrapping = true;
      bubble.Draw(g);
    } else {
      payment.Draw(g);
      bubble.wrapping = false;
    }
  }

  // Once the countdown has gone below 0 the customer has left its place.
  if (serveCountdown >= 0.0f && picture.image) {
    if (FrameTime(drawn, frame) < frameTimer) {
      ++frame;
      frameTimer = 0.0f;
    }
    const int rows = RowsOf(picture.image);
    const int length = static_cast<int>(picture.sequence.size());
    const int last = length > 0 ? length - 1 : rows - 1;
    if (frame > last) {
      frame = 0;
      // Happy and Eating play once; Menu repeats until the menu is read.
      if (state != CUSTOMER_MENU) state = CUSTOMER_NORMAL;
    }
    float ax = left, ay = top;
    HopOffset(ax, ay);
    const Zuvi::Rect dest = SpriteRect(picture, ax, ay, k);
    centreX = static_cast<float>(dest.mX + dest.mWidth / 2);
    centreY = static_cast<float>(dest.mY + dest.mHeight / 2);
    const int cell = CellOfFrame(picture, rows, frame);
    if (hovered && !bubble.wrapping)
      DrawHovered(g, drawn, cell, dest);
    else if (state == CUSTOMER_BORED && !bubble.wrapping)
      DrawBored(g, drawn, cell, dest);
    else
      g->DrawImageCell(picture.image, dest, cell);
  }

  if (menuTime <= 0.0f && !served) bubble.Draw(g);

  // The hearts sit on the bubble, a little above its middle.
  heartsRow.originX = static_cast<int>(bubble.centreX - 30.0f);
  heartsRow.originY = static_cast<int>(bubble.centreY - 64.0f);
  if (!served) heartsRow.Draw(g);
}

void Customer::DrawHovered(Zuvi::Graphics* g, int forState, int cell, const Zuvi::Rect& dest) {
  if (forState < 0 || forState > 4) return;
  DrawOutlined(g, images[forState], cell, dest, Zuvi::Color(254, 255, 186), 112);
}

void Customer::DrawBored(Zuvi::Graphics* g, int forState, int cell, const Zuvi::Rect& dest) {
  if (forState < 0 || forState > 4) return;
  DrawOutlined(g, images[forState], cell, dest, Zuvi::Color(255, 66, 0), blinkAlpha);
}

bool Customer::HitTest(float px, float py) const {
  if (bubble.wrapping || serveCountdown < 0.0f) return false;
  float ax = bubble.anchorX, ay = bubble.anchorY;
  HopOffset(ax, ay);
  // The Normal image's rectangle, whatever the state.
  bool hit = false;
  if (images[CUSTOMER_NORMAL].image) {
    const Zuvi::Rect r = SpriteRect(images[CUSTOMER_NORMAL], ax, ay, DepthScale());
    hit = PointInRect(r.mX, r.mY, r.mWidth, r.mHeight, px, py);
  }
  if (!hit && menuTime <= 0.0f && !served) hit = bubble.HitTest(px, py);
  return hit;
}

void BuildOutlineImage(Zuvi::Image* source, Zuvi::Image* target, const Zuvi::Color& colour, int margin) {
  auto* from = dynamic_cast<Zuvi::MemoryImage*>(source);
  auto* to = dynamic_cast<Zuvi::MemoryImage*>(target);
  if (!from || !to) return;
  const uint32_t* in = from->GetBits();
  uint32_t* out = to->GetBits();
  if (!in || !out) return;
  const int w = from->GetWidth(), h = from->GetHeight();
  const int tw = to->GetWidth(), th = to->GetHeight();
  const uint32_t fill = static_cast<uint32_t>(colour.mAlpha) << 24 | static_cast<uint32_t>(colour.mRed) << 16 |
                        static_cast<uint32_t>(colour.mGreen) << 8 | static_cast<uint32_t>(colour.mBlue);
  auto alpha = [&](int i, int j) -> uint32_t {
    if (i < 0 || i >= h || j < 0 || j >= w) return 0;
    return in[i * w + j] >> 24;
  };
  for (int i = 0; i < h; ++i) {
    for (int j = 0; j < w; ++j) {
      const int ti = i + margin, tj = j + margin;
      // A target smaller than asked for keeps what fits.
      if (ti < 0 || ti >= th || tj < 0 || tj >= tw) continue;
      uint32_t& pixel = out[ti * tw + tj];
      if (alpha(i, j) != 0) {
        const bool edge = i == 0 || i == h - 1 || j == 0 || j == w - 1;
        pixel = edge ? kRim : fill;
      } else {
        const bool across = (alpha(i, j - 1) != 0) != (alpha(i, j + 1) != 0);
        const bool down = (alpha(i - 1, j) != 0) != (alpha(i + 1, j) != 0);
        if (across || down) pixel = kRim;
      }
    }
  }
  to->OnPixelsChanged();
}

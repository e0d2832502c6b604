// How a customer is drawn each frame and how a mouse point is tested against
// it: the animated sprite of its state at its depth scale, hopping along its
// curve, in a lemon halo when the mouse is over it or a pulsing berry-red one
// with one heart left; the order bubble, the payment marker, the hearts on
// the bubble and the puff it leaves in.  Behaviour is in Customer.cpp.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/common/LevelUtils.h"
#include "game/customers/Customer.h"

namespace {

// The round part of the bubble picture, from the bubble's centre: its middle
// lies this much right of it, its top this much above.
constexpr float kBubbleRoundDX = 10.0f;
constexpr float kBubbleRoundTopDY = -43.0f;

// The halo reaches this far beyond the figure.
constexpr int kOutlineMargin = 4;

// The halos' colours, from the house palette: lemon under the mouse (its
// rim the deep sunshine yellow), berry red for a customer about to walk out
// (its rim the deep strawberry).
const Zuvi::Color kHoverHalo(0xFF, 0xF2, 0xA8);
const Zuvi::Color kHoverRim(0xF6, 0xC8, 0x4A);
const Zuvi::Color kBoredHalo(0xE8, 0x47, 0x4C);
const Zuvi::Color kBoredRim(0xD8, 0x36, 0x3C);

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

// The cell's halo for this customer, built the first time it is asked for.
Zuvi::Image* HaloOf(Customer& c, int state, int cell, bool bored) {
  auto& halo = c.halos[{state, cell, bored}];
  if (halo) return halo.get();
  Zuvi::Image* image = c.images[state].image;
  if (!image || !Zuvi::gZuviApp) return nullptr;
  const int columns = ColumnsOf(image), rows = RowsOf(image);
  const int w = image->GetWidth() / columns, h = image->GetHeight() / rows;
  const int x = columns > 1 ? (cell % columns) * image->GetWidth() / columns : 0;
  const int y = rows > 1 ? (cell / columns) * image->GetHeight() / rows : 0;
  std::unique_ptr<Zuvi::DDImage> copy(Zuvi::gZuviApp->DuplicateImageRect(image, Zuvi::Rect(x, y, w, h)));
  if (!copy) return nullptr;
  // The copy takes the strip's rows and columns along; it is one cell.
  copy->mNumRows = 1;
  copy->mNumCols = 1;
  auto outline = std::make_unique<Zuvi::DDImage>();
  outline->Create(w + 2 * kOutlineMargin, h + 2 * kOutlineMargin);
  BuildOutlineImage(copy.get(), outline.get(), bored ? kBoredHalo : kHoverHalo, bored ? kBoredRim : kHoverRim,
                    kOutlineMargin);
  halo = std::move(outline);
  return halo.get();
}

// The halo at alpha around the destination rectangle, the cell whole on top.
void DrawWithHalo(Zuvi::Graphics* g, Customer& c, int state, int cell, const Zuvi::Rect& dest, bool bored,
                  int alpha) {
  if (Zuvi::Image* halo = HaloOf(c, state, cell, bored); halo && alpha > 0) {
    g->SetTintImages(true);
    g->SetColor(Zuvi::Color(255, 255, 255, alpha));
    g->DrawImage(halo, dest.mX - kOutlineMargin, dest.mY - kOutlineMargin, dest.mWidth + 2 * kOutlineMargin,
                 dest.mHeight + 2 * kOutlineMargin);
    g->SetTintImages(false);
    g->SetColor(Zuvi::Color::White);
  }
  g->DrawImageCell(c.images[state].image, dest, cell);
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

void Customer::PlaceSprite() {
  const CharacterImage& picture = images[DrawnState(*this, state)];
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
  PlaceSprite();
  const float left = bubble.anchorX, top = bubble.anchorY;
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

  // The hearts stand in a row on the top of the bubble's round part,
  // centred over it, so that they read as this customer's.
  const Zuvi::Image* heart = heartsRow.animations[HEART_REST].image;
  const float heartWidth = heart ? static_cast<float>(heart->GetWidth()) : 0.0f;
  const float step = heartsRow.spacing / 3.0f;
  const float rowWidth = static_cast<float>(heartsRow.shown - 1) * step + heartWidth;
  // The row's leftmost heart stands two steps right of the origin.
  heartsRow.originX = static_cast<int>(bubble.centreX + kBubbleRoundDX - rowWidth / 2.0f - 2.0f * step);
  heartsRow.originY = static_cast<int>(bubble.centreY + kBubbleRoundTopDY - heartWidth / 2.0f);
  if (!served) heartsRow.Draw(g);
}

void Customer::DrawHovered(Zuvi::Graphics* g, int forState, int cell, const Zuvi::Rect& dest) {
  if (forState < 0 || forState > 4) return;
  DrawWithHalo(g, *this, forState, cell, dest, false, 255);
}

void Customer::DrawBored(Zuvi::Graphics* g, int forState, int cell, const Zuvi::Rect& dest) {
  if (forState < 0 || forState > 4) return;
  DrawWithHalo(g, *this, forState, cell, dest, true, blinkAlpha);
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

void BuildOutlineImage(Zuvi::Image* source, Zuvi::Image* target, const Zuvi::Color& colour, const Zuvi::Color& rim,
                       int margin) {
  auto* from = dynamic_cast<Zuvi::MemoryImage*>(source);
  auto* to = dynamic_cast<Zuvi::MemoryImage*>(target);
  if (!from || !to || margin < 1) return;
  const uint32_t* in = from->GetBits();
  uint32_t* out = to->GetBits();
  if (!in || !out) return;
  const int w = from->GetWidth(), h = from->GetHeight();
  const int tw = to->GetWidth(), th = to->GetHeight();
  auto solid = [&](int i, int j) { return i >= 0 && i < h && j >= 0 && j < w && (in[i * w + j] >> 24) >= 128; };
  auto pack = [](const Zuvi::Color& c, float a) {
    return static_cast<uint32_t>(a * 255.0f + 0.5f) << 24 | static_cast<uint32_t>(c.mRed) << 16 |
           static_cast<uint32_t>(c.mGreen) << 8 | static_cast<uint32_t>(c.mBlue);
  };
  const float reach = static_cast<float>(margin);
  // The neighbourhood within reach, nearest first: the first figure pixel
  // found in this order is the nearest one.
  struct Offset {
    int di, dj;
    float distance;
  };
  std::vector<Offset> around;
  for (int di = -margin; di <= margin; ++di)
    for (int dj = -margin; dj <= margin; ++dj) {
      const float d = std::hypot(static_cast<float>(di), static_cast<float>(dj));
      if (d <= reach) around.push_back({di, dj, d});
    }
  std::stable_sort(around.begin(), around.end(),
                   [](const Offset& a, const Offset& b) { return a.distance < b.distance; });
  for (int ti = 0; ti < th; ++ti) {
    for (int tj = 0; tj < tw; ++tj) {
      // The distance from this pixel's centre to the nearest figure pixel.
      const int i = ti - margin, j = tj - margin;
      float nearest = reach + 1.0f;
      for (const Offset& o : around)
        if (solid(i + o.di, j + o.dj)) {
          nearest = o.distance;
          break;
        }
      uint32_t& pixel = out[ti * tw + tj];
      if (nearest > reach) {
        pixel = 0;
        continue;
      }
      // Full inside the band, fading over its last pixel; the last one and a
      // half pixels are the rim.
      const float cover = std::clamp(reach + 0.5f - nearest, 0.0f, 1.0f);
      pixel = pack(nearest > reach - 1.5f ? rim : colour, cover);
    }
  }
  to->OnPixelsChanged();
}

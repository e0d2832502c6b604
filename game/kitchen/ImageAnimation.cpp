/*
 * Keeps two separate clocks: elapsed gives the place on the path or the angle of the swing, and
 * frameTimer steps the cel of a curved animation. Advance changes them and Draw only reads them.
 * The length of the curve is measured once in Create, so code that changes curve later must also
 * set length again.
 */
#include "game/kitchen/ImageAnimation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/XMLParser.h"
#include "game/common/ItemAttributes.h"
#include "game/common/LevelUtils.h"
#include "game/resources/ResourceCatalogue.h"

namespace {

// Degrees to radians, with pi taken as 3.14.
constexpr double kDegree = 0.017444444444444446;

// The curve's points: "x,y;x,y;", as the level's pair lists are written.
std::vector<FloatPoint> CurvePoints(const std::string& text) {
  std::vector<FloatPoint> out;
  for (const auto& [x, y] : ParsePairList(text)) out.push_back({x, y});
  return out;
}

float Distance(const FloatPoint& a, const FloatPoint& b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

std::unique_ptr<ImageAnimation> ImageAnimation::Create(const Zuvi::XMLItem& item) {
  auto a = std::make_unique<ImageAnimation>();
  a->image = ImageByName(Attribute(item, "img"));
  a->timing = FloatAttribute(item, "timing");
  a->count = IntAttribute(item, "count");
  // The count divides the image height and sets its rows, so it must be at least 1.
  if (a->count < 1) a->count = 1;
  a->time = FloatAttribute(item, "time");
  a->elapsed = FloatAttribute(item, "starttime");
  a->curve = CurvePoints(Attribute(item, "curve"));
  a->type = Attribute(item, "type");
  if (a->image) {
    a->image->mNumCols = 1;
    a->image->mNumRows = a->count;
  }
  a->length = CurveLength(a->curve);
  return a;
}

float ImageAnimation::CurveLength(const std::vector<FloatPoint>& curve) {
  float total = 0.0f;
  for (size_t i = 1; i < curve.size(); ++i) total += Distance(curve[i - 1], curve[i]);
  return total;
}

void ImageAnimation::Advance(float seconds) {
  elapsed += seconds;
  // elapsed may equal time exactly, which places the image at the very end of the curve.
  if (elapsed > time) elapsed = 0.0f;
  frameTimer += seconds;
  if (frameTimer > timing) {
    frameTimer = 0.0f;
    if (++frame > count - 1) frame = 0;
  }
}

void ImageAnimation::Draw(Zuvi::Graphics* g) const {
  if (!image) return;
  if (type == "curved")
    DrawCurved(g);
  else if (type == "rotated")
    DrawRotated(g);
}

// Turns elapsed into a distance d at constant speed, then walks the segments with h as the length
// already passed. For the curve 0,0;100,0;100,50 (length 150) with time 3 and elapsed 2.5, d is
// 125: the first segment ends at 100, and 25 of the second's 50 remain, giving (100, 25).
void ImageAnimation::DrawCurved(Zuvi::Graphics* g) const {
  // A cycle of no time stands at the start of the curve.
  const float d = time > 0.0f ? length / time * elapsed : 0.0f;
  const int frames = count < 1 ? 1 : count;
  float h = 0.0f;
  for (size_t i = 1; i < curve.size(); ++i) {
    const FloatPoint& p = curve[i - 1];
    const FloatPoint& q = curve[i];
    const float l = Distance(p, q);
    if (h <= d && d <= h + l) {
      float x = p.x, y = p.y;
      // Two equal points in a row make a segment of length 0, which would divide by zero; the
      // image then stands on the point itself.
      if (l != 0.0f) {
        x += (q.x - p.x) * (d - h) / l;
        y += (q.y - p.y) * (d - h) / l;
      }
      Zuvi::Rect dest(static_cast<int>(x), static_cast<int>(y), image->GetWidth(), image->GetHeight() / frames);
      // Frames run from the bottom row up: with 4 frames, frame 0 draws cell 3 and frame 3 draws
      // cell 0.
      g->DrawImageCell(image, dest, frames - 1 - frame);
      return;
    }
    h += l;
  }
}

void ImageAnimation::DrawRotated(Zuvi::Graphics* g) const {
  if (curve.size() != 3) return;
  const double amplitude = curve[2].x * kDegree;
  const double rest = curve[2].y * kDegree;
  double angle = rest;
  // A cycle of no time does not swing: the image rests.
  if (time > 0.0f) {
    const double t = time, e = elapsed;
    double s;
    // Three parabola pieces stand in for a cosine: s is amplitude at 0, zero at t/4, -amplitude at
    // t/2, zero at 3t/4 and amplitude again at t. The pieces meet in value and slope, so the swing
    // has no jerk, also when the cycle restarts.
    if (e < t / 4)
      s = amplitude * (1 - 16 * e * e / (t * t));
    else if (e < 3 * t / 4)
      s = amplitude * (16 * (e - t / 2) * (e - t / 2) / (t * t) - 1);
    else
      s = amplitude * (1 - 16 * (e - t) * (e - t) / (t * t));
    // The swing is divided by the cycle time, so a longer cycle swings less far: an amplitude of
    // 20 degrees with time 2 reaches 10 degrees to each side of rest.
    angle = rest + s / t;
  }
  g->DrawImageRotated(image, static_cast<int>(curve[0].x), static_cast<int>(curve[0].y), angle,
                      static_cast<int>(curve[1].x), static_cast<int>(curve[1].y));
}

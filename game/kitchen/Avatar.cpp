/*
 * Moves and draws the avatar as she walks a node graph on her errands. WalkTo accepts a target
 * only while she is idle and not busy, and stores the path; FollowPath advances along it on each
 * call, and Arrive ends the walk and calls the hook. Update runs the clocks: the busy delay, the
 * cel and the trail. The facing index ties these together, since it selects the animation used for
 * cel timing, drawing and hit testing, and it shifts by cakelines while a cake is carried. Load
 * comes first, because it supplies the animations and the starting node.
 */
#include "game/kitchen/Avatar.h"

#include <algorithm>
#include <cmath>

#include "framework/app/GameServices.h"
#include "framework/app/MersenneRandom.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/XMLParser.h"
#include "game/cakes/Cake.h"
#include "game/common/GameHost.h"
#include "game/common/ItemAttributes.h"
#include "game/common/LevelUtils.h"
#include "game/resources/ResourceCatalogue.h"

namespace {

// The strip's cel grid: count rows of one column when vertical, else one row
// of count columns.  A count below 1 leaves the image's grid as it is.
void SetCels(Zuvi::Image* image, int count, bool vertical) {
  if (!image || count < 1) return;
  image->mNumRows = vertical ? count : 1;
  image->mNumCols = vertical ? 1 : count;
}

// The attributes an Animation and an Upgrade share.
AvatarAnimation ReadStrip(const Zuvi::XMLItem& item) {
  AvatarAnimation a;
  a.image = ImageByName(Attribute(item, "image"));
  a.scale = FloatAttribute(item, "scale");
  a.count = IntAttribute(item, "count");
  a.xDec = FloatAttribute(item, "x_dec");
  a.yDec = FloatAttribute(item, "y_dec");
  // The grid is set on the image itself, not kept in the animation, so strips holding the same
  // image share whichever grid was set last.
  SetCels(a.image, a.count, IntAttribute(item, "is_vertical") != 0);
  return a;
}

// An image's cel grid, or false when it has none to divide by.
bool Grid(const Zuvi::Image* image, int& columns, int& rows) {
  if (!image) return false;
  columns = image->GetColumns();
  rows = image->GetRows();
  return columns >= 1 && rows >= 1;
}

// Where a position lies against the segment p1 to p2.
enum SegmentPlace { kBetween = 0, kAtStart = 1, kAtEnd = 2, kOff = 3 };

SegmentPlace Classify(float x, float y, const FloatPoint& p1, const FloatPoint& p2) {
  // The end points are tested first and by exact equality, which works because StepTowards copies
  // the target's coordinates on its last step.
  if (x == p1.x && y == p1.y) return kAtStart;
  if (x == p2.x && y == p2.y) return kAtEnd;
  const float dx = p2.x - p1.x, dy = p2.y - p1.y;
  const float rx = x - p1.x, ry = y - p1.y;
  // Off the line by more than a tenth of a pixel.  The cross product is that
  // distance times the segment's length: compared bare, float drift along a
  // long segment would strand her half way.
  const float length = std::sqrt(dx * dx + dy * dy);
  // On a segment from (0, 0) to (300, 400) the limit is 50; the point (30.06, 40) gives about 24,
  // which is 0.048 pixels off, and still counts as on the line.
  if (std::fabs(ry * dx - dy * rx) > 0.1f * std::max(length, 1.0f)) return kOff;
  if (rx * rx + ry * ry > dx * dx + dy * dy) return kOff;
  if (rx * dx < 0.0f || ry * dy < 0.0f) return kOff;
  return kBetween;
}

}  // namespace

bool Avatar::Load(const std::string& avatarFile, const std::string& walkGraphFile) {
  std::string text;
  if (!ReadGameDataFile(app, avatarFile, text)) {
    Zuvi::DebugLog("Avatar " + avatarFile, "not found");
    return false;
  }

  Zuvi::XMLParser parser;
  parser.OpenText(text);
  Zuvi::XMLItem item;
  // Results are gathered in locals and taken over only after the whole file has parsed, so a
  // broken file leaves the present speed and animations alone.
  float fileSpeed = speed;
  int fileCakelines = cakelines;
  std::vector<AvatarAnimation> read;
  std::vector<std::pair<std::pair<int, int>, AvatarAnimation>> readOverlays;
  while (parser.ReadNext(item)) {
    if (item.type != Zuvi::XML_ITEM_START) continue;
    if (item.sectionPath.empty() && item.value == "Avatar") {
      fileSpeed = FloatAttribute(item, "speed");
      fileCakelines = ClampRead(IntAttribute(item, "cakelines"), 0, kMaxContentCount, "Avatar cakelines");
    } else if (item.sectionPath == "Avatar" && item.value == "Animation") {
      AvatarAnimation a = ReadStrip(item);
      a.id = IntAttribute(item, "id");
      a.speed = FloatAttribute(item, "speed");
      a.xCake = FloatAttribute(item, "x_cake");
      a.yCake = FloatAttribute(item, "y_cake");
      a.render = IntAttribute(item, "render") != 0;
      read.push_back(a);
    } else if (item.sectionPath == "Avatar" && item.value == "Upgrade") {
      const int id = IntAttribute(item, "id"), level = IntAttribute(item, "idupg");
      if (level == 0) continue;
      if (id < 0 || id >= kOverlayAnimations || level < 0 || level >= kOverlayLevels) {
        Zuvi::DebugLog("Avatar " + avatarFile, "Upgrade id " + std::to_string(id) + " step " + std::to_string(level) +
                            " fits no overlay, skipped");
        continue;
      }
      readOverlays.push_back({{id, level}, ReadStrip(item)});
    }
  }
  if (parser.HasFailed) {
    Zuvi::DebugLog("Avatar " + avatarFile, parser.GetErrorText() + " (line " + std::to_string(parser.lineNumber) + ")");
    return false;
  }

  speed = fileSpeed;
  cakelines = fileCakelines;
  animations = std::move(read);
  // Emptied first so that a step missing from this file does not keep the overlay of an earlier
  // load; for a repeated id and step the last entry wins.
  for (auto& row : overlays)
    for (AvatarAnimation& overlay : row) overlay = AvatarAnimation();
  for (const auto& [at, overlay] : readOverlays) overlays[at.first][at.second] = overlay;
  if (animations.size() < kAnimationsPerSet)
    Zuvi::DebugLog("Avatar " + avatarFile, "only " + std::to_string(animations.size()) + " animations; the missing ones draw nothing");

  ChooseFacing(0.0f, 0.0f, 0.0f, 0.0f);
  walkGraph.app = app;
  if (!walkGraph.Load(walkGraphFile) || walkGraph.points.empty()) {
    Zuvi::DebugLog("Avatar " + avatarFile, "walk graph " + walkGraphFile + " cannot be loaded or has no node");
    return false;
  }
  x = walkGraph.points[0].x;
  y = walkGraph.points[0].y;
  return true;
}

void Avatar::ReadUpgrade(const Zuvi::XMLItem& item) {
  // An absent attribute leaves its member as it is, so an upgrade item needs to list only what it
  // changes.
  if (HasAttribute(item, "upgr_step")) upgradeLevel = IntAttribute(item, "upgr_step");
  if (HasAttribute(item, "speed")) speed = FloatAttribute(item, "speed");
  if (HasAttribute(item, "name")) name = Attribute(item, "name");
  if (HasAttribute(item, "description")) description = Attribute(item, "description");
  if (HasAttribute(item, "ext_description")) extDescription = Attribute(item, "ext_description");
  if (HasAttribute(item, "purchase_points")) purchasePoints = IntAttribute(item, "purchase_points");
  if (HasAttribute(item, "icon")) upgradeIcon = ImageByName(Attribute(item, "icon"));
  if (HasAttribute(item, "particle")) trailImage = ImageByName(Attribute(item, "particle"));
  if (HasAttribute(item, "particle_time")) trailLifetime = FloatAttribute(item, "particle_time");
}

// Each test in turn, so that a later one wins on a shared boundary.
int Avatar::FacingSector(float angle) {
  // Exactly -1 is the marker for no direction rather than an angle.
  if (angle == -1.0f) return kStanding;
  // The default covers what no range claims, such as 0 up to 20, and 360. At 70 both the first and
  // the second test hold, and sector 1 wins.
  int sector = 3;
  if (angle >= 20.0f && angle <= 70.0f) sector = 5;
  if (angle >= 70.0f && angle <= 110.0f) sector = 1;
  if (angle >= 110.0f && angle <= 160.0f) sector = 4;
  if (angle >= 160.0f && angle <= 200.0f) sector = 2;
  if (angle >= 200.0f && angle <= 250.0f) sector = 6;
  if (angle >= 250.0f && angle <= 270.0f) sector = 0;
  if (angle >= 270.0f && angle < 360.0f) sector = 7;
  return sector;
}

const AvatarAnimation* Avatar::CurrentAnimation() const {
  if (facing < 0 || static_cast<size_t>(facing) >= animations.size()) return nullptr;
  return &animations[static_cast<size_t>(facing)];
}

const AvatarAnimation* Avatar::Overlay(int at, int level) const {
  if (at < 0 || at >= kOverlayAnimations || level < 0 || level >= kOverlayLevels) return nullptr;
  return &overlays[at][level];
}

void Avatar::ChooseFacing(float nextX, float nextY, float currentX, float currentY) {
  // While she is busy the action pose stays; the zero test can be exact because Update clamps the
  // delay to 0.
  if (busyDelay != 0.0f) return;
  const int base = errand.carried ? cakelines : 0;
  // With cakelines 9 and a sector of 5, a carried cake selects animation 14 instead of 5.
  facing = base + FacingSector(AngleOf(nextX - currentX, nextY - currentY));
  const AvatarAnimation* a = CurrentAnimation();
  animScale = a ? a->scale : 1.0f;
}

bool Avatar::WalkTo(float targetX, float targetY) {
  if (busyDelay != 0.0f || errand.walkState != AVATAR_IDLE) return false;
  std::optional<std::vector<FloatPoint>> found = walkGraph.FindPath(x, y, targetX, targetY);
  if (!found) return false;  // no way there: she stays idle
  // The path is stored target first: index 0 is the goal and the last index her starting node.
  path = std::move(*found);
  errand.walkState = AVATAR_WALKING;
  return true;
}

void Avatar::Arrive() {
  ChooseFacing(0.0f, 0.0f, 0.0f, 0.0f);
  // The state is settled before the hook runs, so a hook that calls WalkTo again finds her idle;
  // after ApplyAtMachine she is acting and WalkTo refuses.
  errand.walkState = errand.action == AvatarAction::ApplyAtMachine ? AVATAR_ACTING : AVATAR_IDLE;
  if (arrivalHook) arrivalHook(errand);
}

void Avatar::StepTowards(const FloatPoint& target) {
  const float dx = target.x - x, dy = target.y - y;
  const float dist = std::sqrt(dx * dx + dy * dy);
  // speed is the distance covered per call. A shorter remainder snaps exactly onto the target,
  // which the equality tests depend on, and the zero test guards the division. At speed 5 with dx
  // 6 and dy 8 the step is (3, 4).
  if (dist < speed || dist == 0.0f) {
    x = target.x;
    y = target.y;
    return;
  }
  x += dx * speed / dist;
  y += dy * speed / dist;
}

void Avatar::FollowPath() {
  if (busyDelay != 0.0f) return;
  if (errand.walkState != AVATAR_WALKING) {
    facing = (errand.carried ? cakelines : 0) + kStanding;
    const AvatarAnimation* a = CurrentAnimation();
    animScale = a ? a->scale : 1.0f;
    return;
  }
  SpawnTrail();

  // From her starting node towards the target; reaching a node with a step
  // lets her take the next segment's step in the same update.
  for (size_t k = path.size() - 1; path.size() >= 2 && k >= 1; --k) {
    const FloatPoint current = path[k], next = path[k - 1];
    if (x == current.x && y == current.y) ChooseFacing(next.x, next.y, current.x, current.y);
    // The place is taken before the step, so stepping onto the last node is noticed as an arrival
    // on the next call. At an inner node kAtEnd does nothing here, and the next pass sees the same
    // spot as kAtStart.
    const SegmentPlace place = Classify(x, y, current, next);
    if (place == kAtEnd && k == 1) {
      Arrive();  // the hook may send her off again: the path is its own now
      break;
    }
    if (place == kBetween || place == kAtStart) StepTowards(next);
  }
  if (errand.walkState == AVATAR_WALKING && path.empty()) Arrive();
  // A hook that began a new walk has left the state at walking, and then its fresh path must
  // survive.
  if (errand.walkState != AVATAR_WALKING) path.clear();
}

float Avatar::DepthScale() const {
  return LerpRounded(600.0f, 0.0f, nearScale, farScale, y) * animScale;
}

void Avatar::Update(float seconds) {
  if (busyDelay != 0.0f) {
    busyDelay -= seconds;
    if (busyDelay < 0.0f) busyDelay = 0.0f;
  }

  const AvatarAnimation* a = CurrentAnimation();
  int columns = 0, rows = 0;
  if (a && Grid(a->image, columns, rows)) {
    // Cels run from the last down to the first.
    const int n = rows < columns ? columns : rows;
    // speed counts full cycles per second. With 8 cels, speed 0.5 and a quarter of a second, frame
    // drops by 1; once the truncated cel falls below 0 it restarts at 7.
    frame -= seconds * a->speed * static_cast<float>(n);
    const int cel = static_cast<int>(frame);
    if (cel < 0 || cel > n - 1) frame = static_cast<float>(n - 1);
  }

  if (errand.walkState == AVATAR_WALKING) {
    idleTime = 0.0f;
  } else {
    idleTime += seconds;
    // The standing pose is held still for two seconds before it animates.
    if (idleTime < 2.0f && rows >= 1) frame = static_cast<float>(rows - 1);
  }

  // While busy the action animation follows the remaining delay down to cel 0.
  if (busyDelay != 0.0f && rows >= 1 && a->speed != 0.0f)
    frame = busyDelay / (static_cast<float>(rows) * a->speed) * static_cast<float>(rows - 1);

  // Each lifetime lowers the cel by one, so a particle counts from 4 to 0 over five lifetimes
  // before it is removed.
  for (TrailParticle& p : trail) {
    if (!p.image) continue;
    p.age += seconds;
    if (p.age > p.lifetime) {
      --p.cel;
      p.age = 0.0f;
      if (p.cel < 0) p.image = nullptr;
    }
  }
  std::erase_if(trail, [](const TrailParticle& p) { return p.image == nullptr; });
}

void Avatar::SpawnTrail() {
  if (upgradeLevel <= 0 || !trailImage) return;
  trailImage->mNumRows = 4;
  trailImage->mNumCols = 1;
  const int w = trailImage->GetWidth(), h = trailImage->GetHeight();
  const int r1 = Zuvi::RandomNext() % 100;
  const int r2 = Zuvi::RandomNext() % 100;
  TrailParticle p;
  p.image = trailImage;
  // r1 runs from 0 to 99, so the offset spans about half the width either way: for w 40, from 20
  // to -19. The extra 4 below does the same with the height of one cel.
  p.x = static_cast<int>(x) + w * (r1 - 50) / -100;
  p.y = static_cast<int>(y) + h * (r2 - 50) / (4 * -100);
  p.lifetime = trailLifetime;
  p.cel = 4;  // beyond the four cels: invisible for its first lifetime
  trail.push_back(p);
}

void Avatar::Draw(Zuvi::Graphics& g, bool dimOverlay) {
  for (const TrailParticle& p : trail)
    if (p.image) g.DrawImageCell(p.image, Zuvi::Rect(p.x, p.y, p.image->GetWidth(), p.image->GetHeight() / 4), p.cel);

  const AvatarAnimation* a = CurrentAnimation();
  if (!a) return;
  const float s = DepthScale();
  int columns = 1, rows = 1;
  const bool hasSprite = Grid(a->image, columns, rows);
  const float w = hasSprite ? static_cast<float>(a->image->GetWidth()) : 0.0f;
  const float h = hasSprite ? static_cast<float>(a->image->GetHeight()) : 0.0f;
  // Her position is the bottom centre of one cel. For a 400 by 1600 image of 8 rows at scale 0.5
  // and position (300, 400), without offsets, the box starts at (200, 300) and is 200 by 100.
  const Zuvi::Rect sprite(static_cast<int>(x - w * s / (2.0f * columns) + drawOffsetX + a->xDec),
                          static_cast<int>(y - h * s / rows + drawOffsetY + a->yDec),
                          static_cast<int>(w * s / columns), static_cast<int>(h * s / rows));
  const int cel = static_cast<int>(frame);

  // render decides the order: unset draws her behind the cake, set draws her in front of it.
  if (hasSprite && !a->render) g.DrawImageCell(a->image, sprite, cel);

  if (Cake* cake = errand.carried) {
    // The cake is shown at 0.7 of its scales only while carried; the saved values are put back
    // after drawing, or it would shrink with each frame.
    const float nearWas = cake->nearScale, farWas = cake->farScale;
    cake->nearScale *= 0.7f;
    cake->farScale *= 0.7f;
    cake->x = s * a->xCake + static_cast<float>(sprite.mX);
    cake->y = s * a->yCake + static_cast<float>(sprite.mY);
    const bool cookie = !cake->layers.empty() && cake->layers.front()->kind == kLayerCookie;
    if (!cookie && IMAGE_CAKETRAY)
      g.DrawImage(IMAGE_CAKETRAY, static_cast<int>(cake->x - IMAGE_CAKETRAY->GetWidth() * 0.5f),
                  static_cast<int>(cake->y - IMAGE_CAKETRAY->GetHeight() * 0.8f));
    cake->DrawCarried(&g);
    cake->nearScale = nearWas;
    cake->farScale = farWas;
  }

  if (hasSprite && a->render) g.DrawImageCell(a->image, sprite, cel);

  const AvatarAnimation* overlay = Overlay(facing, upgradeLevel);
  int overlayColumns = 0, overlayRows = 0;
  if (!overlay || !Grid(overlay->image, overlayColumns, overlayRows)) return;
  const bool dim = dimOverlay && upgradeLevel == 0;
  if (dim) {
    g.SetTintImages(true);
    g.SetColor(Zuvi::Color(0, 0, 0, 122));
  }
  // The overlay uses her own cel index and is placed from the corner of her box, so it moves,
  // scales and animates with her.
  const float ow = static_cast<float>(overlay->image->GetWidth()) * overlay->scale * s / overlayColumns;
  const float oh = static_cast<float>(overlay->image->GetHeight()) * overlay->scale * s / overlayRows;
  g.DrawImageCell(overlay->image,
                  Zuvi::Rect(static_cast<int>(s * overlay->xDec + sprite.mX), static_cast<int>(s * overlay->yDec + sprite.mY),
                             static_cast<int>(ow), static_cast<int>(oh)),
                  cel);
  if (dim) {
    g.SetTintImages(false);
    g.SetColor(Zuvi::Color::White);
  }
}

bool Avatar::HitTest(float px, float py) const {
  const AvatarAnimation* a = CurrentAnimation();
  int columns = 0, rows = 0;
  // Without an image she cannot be hit; otherwise the whole cel box counts, transparent parts
  // included.
  if (!a || !Grid(a->image, columns, rows)) return false;
  const float s = DepthScale();
  const float w = static_cast<float>(a->image->GetWidth()), h = static_cast<float>(a->image->GetHeight());
  return PointInRect(static_cast<int>(x - w * s / (2.0f * columns) + a->xDec), static_cast<int>(y - h * s / rows + a->yDec),
                     static_cast<int>(w * s / columns), static_cast<int>(h * s / rows), px, py);
}

// With no animations left CurrentAnimation returns null, so drawing then stops after the trail and
// hit tests fail.
void Avatar::DeleteAnimations() {
  path.clear();
  animations.clear();
  for (auto& row : overlays)
    for (AvatarAnimation& overlay : row) overlay = AvatarAnimation();
}

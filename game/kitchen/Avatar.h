// The heroine the player steers.  She reads a file of animations, stands on a
// node of her walk graph, walks a node path a fixed number of pixels per
// update, turns to one of eight facings by the direction she walks, carries
// one cake, leaves a trail of particles once her shop upgrade is bought, and
// calls her owner's arrival hook when she gets where she was sent.
//
// The avatar file:
//   <Avatar speed="4.2" cakelines="9">
//     <Animation image="IMAGE_..." scale="1" count="8" speed="2.5" x_dec="0"
//                y_dec="4" x_cake="48" y_cake="98" render="1" is_vertical="1"/>
//     <Upgrade id="0" idupg="1" image="IMAGE_..." scale="1" count="8"
//              x_dec="0" y_dec="0" is_vertical="1"/>
//   </Avatar>
// The animations come in sets of nine, 0..8 empty-handed and cakelines + 0..8
// carrying; within a set 0 up, 1 down, 2 left, 3 right, 4 down-left,
// 5 down-right, 6 up-left, 7 up-right, 8 standing.  An `Upgrade` draws over
// animation `id` (0..17) once upgrade step `idupg` (1..3) is bought; other
// ids and steps fit no overlay and are skipped.
//
// Walking speed is counted in pixels per update, so it relies on the fixed
// 100 updates a second; animations and timers use the time step.
#pragma once

#include <string>
#include <vector>

#include "game/common/FloatPoint.h"
#include "game/kitchen/AvatarErrand.h"
#include "game/kitchen/WalkGraph.h"

class GameHost;

namespace Zuvi {
class Graphics;
class Image;
struct XMLItem;
}  // namespace Zuvi

// One animation strip of the heroine, or one overlay drawn over it.
struct AvatarAnimation {
  Zuvi::Image* image = nullptr;  // a resource, not owned
  int id = 0;
  float scale = 0.0f;  // multiplies the depth scale while the animation is current
  int count = 0;       // cels
  float speed = 0.0f;  // strips per second
  float xDec = 0.0f, yDec = 0.0f;
  // Where the carried cake sits, in unscaled sprite pixels from the sprite's
  // top-left corner.
  float xCake = 0.0f, yCake = 0.0f;
  bool render = false;  // true: the sprite is drawn in front of the carried cake
};

// A particle of the heroine's trail.
struct TrailParticle {
  Zuvi::Image* image = nullptr;  // none once dead
  int x = 0, y = 0;              // top-left
  float lifetime = 0.0f;         // seconds per cel
  float age = 0.0f;
  int cel = 0;
};

class Avatar {
 public:
  using ArrivalHook = void (*)(AvatarErrand errand);

  static constexpr int kAnimationsPerSet = 9;
  static constexpr int kOverlayAnimations = 18;
  static constexpr int kOverlayLevels = 4;
  static constexpr int kStanding = 8;

  // Reads the avatar file (the configuration container's entry when there is
  // an owner application, else the plain file), loads the walk graph (an
  // empty name: the current sub-level's) and puts her on node 0.  False,
  // logged, when the avatar file is missing or not well-formed (she keeps
  // what she had) or the walk graph cannot be loaded or has no node.
  bool Load(const std::string& avatarFile, const std::string& walkGraphFile);
  // Reads the heroine's element of an upgrades file: each of upgr_step,
  // speed, name, description, ext_description, purchase_points, icon,
  // particle, particle_time only when present.
  void ReadUpgrade(const Zuvi::XMLItem& item);

  // Starts a walk to the node at (targetX, targetY) when she is idle and not
  // busy.  A target she cannot reach, or a point that is no node, starts
  // nothing: she stays idle.  True when she set off.
  bool WalkTo(float targetX, float targetY);
  // One update of walking; the owners call it every update before Update.
  void FollowPath();
  // The busy countdown, the animation frame, the idle timer and the trail.
  void Update(float seconds);
  // Turns her by the direction from (currentX, currentY) to (nextX, nextY)
  // (no movement: standing); the carrying set while she carries.  Nothing
  // while she is busy.
  void ChooseFacing(float nextX, float nextY, float currentX, float currentY);
  // The facing within a set for a direction in degrees (-1: no movement).
  static int FacingSector(float angle);
  // Her draw scale: the depth scale at her y, rounded to hundredths, times
  // the current animation's scale.
  float DepthScale() const;
  // Trail, sprite, carried cake (on a tray unless it is a cookie) and the
  // upgrade overlay.  dimOverlay tints a step-0 overlay black.
  void Draw(Zuvi::Graphics& g, bool dimOverlay = false);
  // True when the point lies on her sprite.
  bool HitTest(float px, float py) const;
  // Adds one trail particle (only once the upgrade is bought and it has a
  // picture).
  void SpawnTrail();
  // Empties the path and deletes every animation.
  void DeleteAnimations();

  // The current animation, or none when the file has none at this facing.
  const AvatarAnimation* CurrentAnimation() const;
  // The overlay of animation `facing` at upgrade step `level`, or none.
  const AvatarAnimation* Overlay(int facing, int level) const;

  float speed = 4.2f;  // pixels per update
  int upgradeLevel = 0;
  Zuvi::Image* upgradeIcon = nullptr;
  float busyDelay = 0.0f;  // seconds; while not 0 she neither walks nor turns
  float x = 0.0f, y = 0.0f;
  GameHost* app = nullptr;
  WalkGraph walkGraph;
  float animScale = 1.0f;
  AvatarErrand errand;
  int facing = kStanding;
  int cakelines = 0;
  std::string name, description, extDescription;
  int purchasePoints = 0;
  Zuvi::Image* trailImage = nullptr;
  float trailLifetime = 0.0f;
  std::string guid = "posy";
  float drawOffsetX = 0.0f, drawOffsetY = 0.0f;
  std::vector<FloatPoint> path;  // from the target back to where she set off
  ArrivalHook arrivalHook = nullptr;
  float nearScale = 1.0f;  // at y = 600
  float farScale = 0.7f;   // at y = 0
  std::vector<AvatarAnimation> animations;
  AvatarAnimation overlays[kOverlayAnimations][kOverlayLevels];
  float frame = 0.0f;
  float idleTime = 0.0f;
  std::vector<TrailParticle> trail;

 private:
  // Reaching the target: standing, idle (acting when a machine is to work on
  // her cake) and the hook told.
  void Arrive();
  // Steps speed pixels towards the point, landing on it when it is closer.
  void StepTowards(const FloatPoint& target);
};

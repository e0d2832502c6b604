// The heroine: walking a path at her speed and arriving, her facing by the
// direction of travel, the busy delay, targets she cannot reach, her frame
// clock and trail, her file and upgrade readers, and what she draws in which
// order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "framework/app/MersenneRandom.h"
#include "framework/resources/XMLParser.h"
#include "game/common/LevelUtils.h"
#include "game/kitchen/Avatar.h"
#include "game/cakes/Cake.h"
#include "game/resources/ResourceCatalogue.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace {

// The hook is a plain function with no object to write to, so the list lives at namespace scope
// and SetUp empties it. Errands arrive by value, so later changes to the heroine's errand do not
// alter the recorded ones.
std::vector<AvatarErrand> arrivals;
void RecordArrival(AvatarErrand errand) { arrivals.push_back(errand); }

// A strip of `rows` cels stacked vertically.
std::unique_ptr<GameTest::SizedImage> Strip(int w, int h, int rows) {
  auto image = std::make_unique<GameTest::SizedImage>(w, h);
  image->mNumRows = rows;
  image->mNumCols = 1;
  return image;
}

// A heroine with eighteen animations of one 64 x 640 strip of 8 cels (the
// animation's scale 1, speed 2), a graph of the given nodes and connections,
// standing on node 0, her arrivals recorded.
class AvatarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arrivals.clear();
    strip = Strip(64, 640, 8);
    for (int i = 0; i < 18; ++i) {
      AvatarAnimation a;
      a.image = strip.get();
      a.id = i;
      a.scale = 1.0f;
      a.count = 8;
      a.speed = 2.0f;
      avatar.animations.push_back(a);
    }
    // Facings come in two blocks of nine: 0 to 8 empty-handed, 9 to 17 carrying. This is the
    // offset between them, and 8 within a block is the standing pose.
    avatar.cakelines = 9;
    avatar.arrivalHook = RecordArrival;
  }

  // links[i] lists the nodes that can be reached from node i, in that direction only. There must
  // be at least one node, because she is placed on the first.
  void Graph(std::vector<FloatPoint> nodes, std::vector<std::vector<int>> links) {
    avatar.walkGraph.points = std::move(nodes);
    avatar.walkGraph.connections = std::move(links);
    avatar.walkGraph.BuildEdgeTable();
    avatar.x = avatar.walkGraph.points[0].x;
    avatar.y = avatar.walkGraph.points[0].y;
  }

  // Declared before the avatar, whose animations point to it, so that it is destroyed after her.
  std::unique_ptr<GameTest::SizedImage> strip;
  Avatar avatar;
};

TEST_F(AvatarTest, FortyPixelsAtSpeedFourPointTwoTakeTenUpdatesAndArriveOnTheEleventh) {
  // 40 / 4.2 is about 9.5, so the tenth step is cut short to land exactly on the node instead of
  // passing it.
  Graph({{100, 300}, {140, 300}}, {{1}, {}});
  Cake cake;
  avatar.errand.carried = &cake;
  avatar.errand.targetX = 140;
  ASSERT_TRUE(avatar.WalkTo(140, 300));
  for (int update = 1; update <= 10; ++update) {
    avatar.FollowPath();
    EXPECT_EQ(avatar.facing, 9 + 3) << "carrying, walking right; update " << update;
    EXPECT_TRUE(arrivals.empty()) << "update " << update;
    if (update < 10) {
      EXPECT_NEAR(avatar.x, 100 + 4.2f * update, 1e-3f) << "update " << update;
    }
  }
  EXPECT_EQ(avatar.x, 140.0f);
  EXPECT_EQ(avatar.y, 300.0f);
  // Landing on the last node and arriving are separate: the hook is called one update later, and
  // until then she counts as walking.
  EXPECT_EQ(avatar.errand.walkState, AVATAR_WALKING);

  avatar.FollowPath();
  ASSERT_EQ(arrivals.size(), 1u);
  EXPECT_EQ(arrivals[0].carried, &cake);
  EXPECT_EQ(arrivals[0].targetX, 140.0f);
  // The state has already changed when the hook receives the errand, while the cake and the target
  // are still in it.
  EXPECT_EQ(arrivals[0].walkState, AVATAR_IDLE);
  EXPECT_EQ(avatar.errand.walkState, AVATAR_IDLE);
  EXPECT_EQ(avatar.facing, 9 + 8) << "standing, carrying";
  EXPECT_TRUE(avatar.path.empty());
  // A further update after arriving must not report the same arrival again.
  avatar.FollowPath();
  EXPECT_EQ(arrivals.size(), 1u);
}

TEST_F(AvatarTest, ANodeReachedMidUpdateLetsHerTakeTheNextSegmentsStep) {
  // 0 -> 1 is 6 px, 1 -> 2 turns down: the first update lands on node 1 and
  // steps 4.2 px down at once, facing down.
  Graph({{0, 0}, {6, 0}, {6, 100}}, {{1}, {2}, {}});
  ASSERT_TRUE(avatar.WalkTo(6, 100));
  avatar.FollowPath();
  // The first call takes her to x = 4.2. This one covers the last 1.8 px to node 1 and still takes
  // a full step of 4.2 px down.
  avatar.FollowPath();
  EXPECT_EQ(avatar.x, 6.0f);
  EXPECT_NEAR(avatar.y, 4.2f, 1e-4f);
  EXPECT_EQ(avatar.facing, 1);
}

TEST_F(AvatarTest, AWalkToWhereSheStandsArrivesInTheNextUpdateAndAMachineErrandLeavesHerActing) {
  Graph({{10, 10}}, {{}});
  // The action decides the state on arrival: this one leaves her acting, where an errand without
  // it leaves her idle.
  avatar.errand.action = AvatarAction::ApplyAtMachine;
  ASSERT_TRUE(avatar.WalkTo(10, 10));
  // WalkTo does not call the hook itself, not even when there is no distance to cover; that waits
  // for FollowPath.
  EXPECT_TRUE(arrivals.empty());
  avatar.FollowPath();
  ASSERT_EQ(arrivals.size(), 1u);
  EXPECT_EQ(arrivals[0].walkState, AVATAR_ACTING);
  EXPECT_EQ(arrivals[0].action, AvatarAction::ApplyAtMachine);
  // Acting is not idle: no new walk until the board ends it.
  EXPECT_FALSE(avatar.WalkTo(10, 10));
}

TEST_F(AvatarTest, LongSlowDiagonalsAreWalkedToTheirEnd) {
  // Each float step leaves her a hair off the line; on a long segment the
  // cross product grows with its length, so the on-segment test must allow
  // a tenth of a pixel of distance, not a tenth of the product.
  struct Case {
    FloatPoint from, to;
    float speed;
  };
  for (const Case& c : {Case{{37, 512}, {713, 61}, 0.8f}, Case{{700, 40}, {90, 560}, 0.8f},
                        Case{{12, 20}, {780, 590}, 1.3f}}) {
    arrivals.clear();
    // The cases share one avatar, so the errand and path of the last walk are reset before the
    // next.
    avatar.errand = AvatarErrand();
    avatar.path.clear();
    Graph({c.from, c.to}, {{1}, {0}});
    avatar.speed = c.speed;
    ASSERT_TRUE(avatar.WalkTo(c.to.x, c.to.y));
    const float length = std::hypot(c.to.x - c.from.x, c.to.y - c.from.y);
    // The limit leaves room for the cut-short last step, the arriving update and one spare. The
    // first case is about 812.6 px long at 0.8, which is 1015 whole steps, so it may take 1018
    // updates.
    const int updates = static_cast<int>(length / c.speed) + 3;
    for (int update = 0; update < updates && arrivals.empty(); ++update) avatar.FollowPath();
    EXPECT_EQ(arrivals.size(), 1u) << "from (" << c.from.x << ", " << c.from.y << ") at speed " << c.speed
                                   << ": stopped at (" << avatar.x << ", " << avatar.y << ")";
  }
}

TEST_F(AvatarTest, ATargetSheCannotReachLeavesHerIdle) {
  // Only 0 to 1 is connected; node 2 has no connection in either direction.
  Graph({{0, 0}, {50, 0}, {99, 99}}, {{1}, {}, {}});
  struct Case {
    float fromX, toX, toY;
  } cases[] = {
      {50, 0, 0},   // the way back is one-way
      {0, 99, 99},  // no connection at all
      {0, 25, 0},   // a point between nodes
  };
  for (const Case& c : cases) {
    avatar.x = c.fromX;
    avatar.y = 0;
    // A refused walk must leave the state idle, since a heroine left walking without a path would
    // refuse the next click as well.
    EXPECT_FALSE(avatar.WalkTo(c.toX, c.toY));
    EXPECT_EQ(avatar.errand.walkState, AVATAR_IDLE);
    avatar.FollowPath();
    EXPECT_EQ(avatar.x, c.fromX);
    EXPECT_TRUE(arrivals.empty());
    // She still answers the next click.
    EXPECT_TRUE(avatar.WalkTo(c.fromX, 0));
    avatar.FollowPath();
    EXPECT_EQ(arrivals.size(), 1u);
    arrivals.clear();
  }
}

TEST_F(AvatarTest, FacingTableAtItsBounds) {
  // Angles run clockwise on the screen from 0 at the right, so 90 is down. A sector owns its lower
  // bound: 19.9 is still 3 and 20 is already 5. A negative angle stands for no direction and gives
  // the standing pose 8, and 360 is read as 0.
  struct Case {
    float angle;
    int sector;
  } cases[] = {{-1, 8},  {0, 3},    {19.9f, 3}, {20, 5},   {70, 1},  {90, 1},  {110, 4},  {160, 2},
               {180, 2}, {200, 6},  {250, 0},   {260, 0},  {270, 7}, {300, 7}, {359.9f, 7}, {360, 3}};
  for (const Case& c : cases) EXPECT_EQ(Avatar::FacingSector(c.angle), c.sector) << c.angle;

  // Real directions, empty-handed and carrying; the facing's animation scale
  // becomes hers.
  avatar.animations[7].scale = 0.5f;
  // 7 and 16 are the same direction, up, in the two blocks: 16 = 9 + 7.
  avatar.animations[16].scale = 0.25f;
  // The slanted move (-0.1763, -1) lies 10 degrees left of straight up, as tan 10 is 0.1763. That
  // makes the angle 260, in sector 0, while straight up at 270 is in 7.
  struct Move {
    float dx, dy;
    int facing;
  } moves[] = {{0, -3, 7}, {0, 3, 1}, {-5, 0, 2}, {5, 0, 3}, {-0.1763f, -1, 0}, {1, 1, 5}, {0, 0, 8}};
  Cake cake;
  for (Cake* carried : {static_cast<Cake*>(nullptr), &cake}) {
    avatar.errand.carried = carried;
    const int base = carried ? 9 : 0;
    for (const Move& m : moves) {
      // The first pair is the point she heads for and the second the point she comes from.
      avatar.ChooseFacing(m.dx, m.dy, 0, 0);
      EXPECT_EQ(avatar.facing, base + m.facing) << m.dx << "," << m.dy;
    }
    avatar.ChooseFacing(0, -1, 0, 0);
    EXPECT_EQ(avatar.animScale, carried ? 0.25f : 0.5f);
  }
  // A cakelines past the file's animations faces nothing drawable.
  avatar.cakelines = 12;
  avatar.ChooseFacing(0, 0, 0, 0);
  EXPECT_EQ(avatar.facing, 20);
  EXPECT_EQ(avatar.CurrentAnimation(), nullptr);
  EXPECT_EQ(avatar.animScale, 1.0f);
  GameTest::RecordingGraphics rg;
  avatar.Draw(rg.g);
  avatar.Update(0.5f);
  EXPECT_TRUE(rg.screen.draws.empty());
  EXPECT_FALSE(avatar.HitTest(avatar.x, avatar.y - 1));
}

TEST_F(AvatarTest, BusyDelayBlocksWalkingAndTurningUntilItHasRunDown) {
  Graph({{0, 0}, {100, 0}}, {{1}, {}});
  ASSERT_TRUE(avatar.WalkTo(100, 0));
  avatar.FollowPath();
  const float x = avatar.x;
  avatar.busyDelay = 0.25f;
  avatar.FollowPath();
  // Without the delay this call, which has no direction, would turn her to the standing pose 8.
  avatar.ChooseFacing(0, 0, 0, 0);
  EXPECT_EQ(avatar.x, x);
  EXPECT_EQ(avatar.facing, 3);
  // The action animation follows the delay down: 0.15 s left of 8 cels at 2
  // strips a second is 0.15 / 16 * 7.
  avatar.Update(0.1f);
  EXPECT_NEAR(avatar.busyDelay, 0.15f, 1e-6f);
  EXPECT_NEAR(avatar.frame, 0.15f / 16 * 7, 1e-5f);
  // 0.15 - 0.2 would be negative; the delay stops at exactly 0, which sets her free to walk.
  avatar.Update(0.2f);
  EXPECT_EQ(avatar.busyDelay, 0.0f);
  avatar.FollowPath();
  EXPECT_GT(avatar.x, x);

  // An idle heroine sent off while busy stays where she is.
  avatar.x = 0;
  // Set to idle by hand, so that the delay alone is the reason for the refusal.
  avatar.errand.walkState = AVATAR_IDLE;
  avatar.busyDelay = 1;
  EXPECT_FALSE(avatar.WalkTo(100, 0));
  EXPECT_EQ(avatar.errand.walkState, AVATAR_IDLE);
}

TEST_F(AvatarTest, FrameClockRunsDownItsCelsAndHoldsTheStandingPoseForTwoSeconds) {
  Graph({{0, 0}, {100, 0}}, {{1}, {}});
  // Walking: 8 cels at 2 strips a second run 16 cels a second, last to first.
  ASSERT_TRUE(avatar.WalkTo(100, 0));
  avatar.frame = 7;
  // 0.25 s at 16 cels a second is 4 cels: 7 - 4 = 3.
  avatar.Update(0.25f);
  EXPECT_FLOAT_EQ(avatar.frame, 3);
  avatar.Update(0.2f);
  EXPECT_NEAR(avatar.frame, -0.2f, 1e-5f) << "truncates to 0: still the first cel";
  // -0.2 - 1.6 = -1.8 truncates below 0, so the frame restarts at the last cel, 7, and the excess
  // is dropped.
  avatar.Update(0.1f);
  EXPECT_FLOAT_EQ(avatar.frame, 7) << "wrapped to the last cel";

  // Standing: the last cel for two seconds, then the strip runs.
  avatar.errand.walkState = AVATAR_IDLE;
  avatar.Update(1.0f);
  EXPECT_EQ(avatar.frame, 7);
  // 1.99 s in all, just short of the two seconds of holding.
  avatar.Update(0.99f);
  EXPECT_EQ(avatar.frame, 7);
  // At 2.0525 s the hold is over and the whole update counts, not just the part past two seconds:
  // 0.0625 x 16 = 1 cel.
  avatar.Update(0.0625f);
  EXPECT_FLOAT_EQ(avatar.frame, 6);

  // A strip of one row of 4 columns counts its columns; a speed of 0 holds
  // the cel, busy or not.
  auto wide = std::make_unique<GameTest::SizedImage>(400, 50);
  // The animation's own count is still 8, but the picture has 4 columns. At speed 1, 0.25 s is
  // then one cel, 3 to 2, where a count of 8 would make it two.
  wide->mNumCols = 4;
  avatar.animations[avatar.facing].image = wide.get();
  avatar.animations[avatar.facing].speed = 1;
  avatar.frame = 3;
  avatar.Update(0.25f);
  EXPECT_FLOAT_EQ(avatar.frame, 2);
  avatar.animations[avatar.facing].speed = 0;
  // The busy formula divides by cels times speed, so a speed of 0 must leave the frame alone
  // instead.
  avatar.busyDelay = 1;
  avatar.Update(0.25f);
  EXPECT_FLOAT_EQ(avatar.frame, 2);
}

TEST_F(AvatarTest, TrailOnlyOnceTheUpgradeIsBoughtAndItsParticlesRunThroughTheirCels) {
  Graph({{200, 300}, {300, 300}}, {{1}, {}});
  GameTest::SizedImage puff(40, 80);
  avatar.trailImage = &puff;
  avatar.trailLifetime = 0.05f;
  ASSERT_TRUE(avatar.WalkTo(300, 300));
  avatar.FollowPath();
  EXPECT_TRUE(avatar.trail.empty()) << "no upgrade bought";

  avatar.upgradeLevel = 1;
  // Puts her back on the node that the step above left, since the expected positions are counted
  // from x = 200.
  avatar.x = 200;
  // Seeding twice lets the test read the two numbers that SpawnTrail is about to draw: the first
  // pass takes them, the second puts the generator back to the same start.
  Zuvi::RandomSeed(77);
  const int r1 = Zuvi::RandomNext() % 100, r2 = Zuvi::RandomNext() % 100;
  Zuvi::RandomSeed(77);
  avatar.SpawnTrail();
  ASSERT_EQ(avatar.trail.size(), 1u);
  const TrailParticle p = avatar.trail[0];
  // Integer division keeps the scatter small: for r1 from 0 to 99 the offset runs from 20 down to
  // -19 px, and the y offset below from 10 down to -9.
  EXPECT_EQ(p.x, 200 + 40 * (r1 - 50) / -100);
  EXPECT_EQ(p.y, 300 + 80 * (r2 - 50) / -400);
  // With four rows the last cel is 3, so 4 is a step before the strip begins, and the particle
  // does not show yet.
  EXPECT_EQ(p.cel, 4);
  // The test sets no rows on the picture; the heroine's own code has divided it into four.
  EXPECT_EQ(puff.GetRows(), 4);

  // Invisible for its first lifetime, then cels 3, 2, 1, 0, then gone.
  std::vector<int> cels;
  // The bound of 8 ends the loop even if a particle never dies. Each update of 0.06 s exceeds the
  // lifetime of 0.05 s, so it moves the particle on by one cel.
  for (int i = 0; i < 8 && !avatar.trail.empty(); ++i) {
    GameTest::RecordingGraphics rg;
    avatar.Draw(rg.g);
    cels.push_back(static_cast<int>(rg.screen.Of(&puff).size()));
    avatar.Update(0.06f);
  }
  EXPECT_EQ(cels, (std::vector<int>{0, 1, 1, 1, 1}));
  EXPECT_TRUE(avatar.trail.empty());
}

// What she draws, in order, at y = 600 (scale 1): a sprite of 64 x 80 with
// her foot at (200, 600), moved by the animation's (2, 4).
class AvatarDrawTest : public AvatarTest {
 protected:
  void SetUp() override {
    // The base has to run first, because it fills the animations that the loop below adjusts.
    AvatarTest::SetUp();
    // The tray picture is a global shared with other code, so it is put back in TearDown.
    savedTray = IMAGE_CAKETRAY;
    IMAGE_CAKETRAY = &tray;
    for (AvatarAnimation& a : avatar.animations) {
      a.xDec = 2;
      a.yDec = 4;
      a.xCake = 30;
      a.yCake = 70;
    }
    avatar.x = 200;
    avatar.y = 600;
    // The fraction is cut off when drawing, so cel 5 is shown.
    avatar.frame = 5.7f;
    base.SetImage(&cakeImage);
  }
  void TearDown() override { IMAGE_CAKETRAY = savedTray; }

  // The draw log reduced to which image was drawn.
  std::vector<std::string> Order(const GameTest::RecordingImage& screen) {
    // Tells pictures apart by their address, so each one must be a separate object even where the
    // sizes match.
    std::vector<std::string> out;
    for (const GameTest::DrawRecord& d : screen.draws)
      out.push_back(d.source == strip.get()     ? "sprite"
                    : d.source == &tray         ? "tray"
                    : d.source == &cakeImage    ? "cake"
                    : d.source == &cookieImage  ? "cookie"
                    : d.source == overlay.get() ? "overlay"
                                                : "other");
    return out;
  }

  GameTest::SizedImage tray{40, 20}, cakeImage{50, 30}, cookieImage{20, 10};
  std::unique_ptr<GameTest::SizedImage> overlay = Strip(64, 320, 8);
  CakeLayer base{kLayerBase};
  Zuvi::Image* savedTray = nullptr;
};

TEST_F(AvatarDrawTest, SpriteRectangleAndCelAndHitTest) {
  GameTest::RecordingGraphics rg;
  avatar.Draw(rg.g);
  ASSERT_EQ(rg.screen.draws.size(), 1u);
  const GameTest::DrawRecord& d = rg.screen.draws[0];
  // The foot is the middle of the bottom edge: 200 - 64 / 2 + 2 = 170 and 600 - 80 + 4 = 524.
  EXPECT_EQ(d.dest, Zuvi::Rect(170, 524, 64, 80));
  EXPECT_EQ(d.src, Zuvi::Rect(0, 5 * 80, 64, 80));
  // The map screen's offset moves the drawing, not the hit test.
  avatar.drawOffsetX = 100;
  GameTest::RecordingGraphics moved;
  avatar.Draw(moved.g);
  EXPECT_EQ(moved.screen.draws[0].dest.mX, 270);
  EXPECT_TRUE(avatar.HitTest(170, 524));
  // Both edges belong to her: the far corner is 170 + 64 = 234 and 524 + 80 = 604.
  EXPECT_TRUE(avatar.HitTest(234, 604));
  // Inside the shifted drawing, yet outside the rectangle that counts for clicks.
  EXPECT_FALSE(avatar.HitTest(270, 524));
  EXPECT_FALSE(avatar.HitTest(169, 524));
  // Higher up the screen she is smaller: 0.85 at y = 300.
  avatar.y = 300;
  // The scale falls with height on the screen, from 1 at y = 600, and the animation's scale
  // multiplies it: 0.85 x 0.5 = 0.425.
  EXPECT_NEAR(avatar.DepthScale(), 0.85f, 1e-6f);
  avatar.animScale = 0.5f;
  EXPECT_NEAR(avatar.DepthScale(), 0.425f, 1e-6f);
}

TEST_F(AvatarDrawTest, CarriedCakeOnItsTrayBehindOrInFrontOfTheSprite) {
  auto layer = std::make_unique<CakeLayer>(kLayerBase);
  layer->SetImage(&cakeImage);
  // Comes after SetImage, as it takes the layer's size from the picture.
  layer->UpdateSizeFromImage();
  Cake cake;
  ASSERT_TRUE(cake.AddLayer(layer));
  avatar.errand.carried = &cake;
  // 9 + 3, walking right with something in her hands.
  avatar.facing = 12;

  for (bool render : {false, true}) {
    // With render set, the cake and its tray go first and the sprite covers them; otherwise they
    // are drawn over her.
    avatar.animations[12].render = render;
    GameTest::RecordingGraphics rg;
    avatar.Draw(rg.g);
    EXPECT_EQ(Order(rg.screen), render ? (std::vector<std::string>{"tray", "cake", "sprite"})
                                       : (std::vector<std::string>{"sprite", "tray", "cake"}));
    // The cake stands at the sprite's (30, 70), the tray around it; both
    // scales are 0.7 of the cake's own for the draw and then restored.
    EXPECT_EQ(cake.x, 200.0f);
    // The cake's point counts from the sprite's top left corner: 170 + 30 = 200 and 524 + 70 =
    // 594. Drawing moves the cake itself, not just its picture.
    EXPECT_EQ(cake.y, 594.0f);
    // The tray is centred on the cake: 200 - 40 / 2 = 180. Its lower edge, 598, lies 4 px below
    // the cake's foot.
    EXPECT_EQ(rg.screen.Of(&tray)[0].dest, Zuvi::Rect(180, 578, 40, 20));
    // 0.42 is 0.7 of the near scale 0.6, and the tolerance of 1 allows for the rounding to whole
    // pixels.
    EXPECT_NEAR(rg.screen.Of(&cakeImage)[0].dest.mWidth, 50 * 0.42, 1);
    // If the scales were not restored, the second pass of the loop would shrink the cake again,
    // from 0.6 to 0.42 and on.
    EXPECT_EQ(cake.nearScale, 0.6f);
    EXPECT_EQ(cake.farScale, 0.4f);
  }
}

TEST_F(AvatarDrawTest, ACookieIsCarriedWithoutATray) {
  auto layer = std::make_unique<CakeLayer>(kLayerBase);
  // The kind of the layer is what makes the tray disappear; the rest is set up as for the cake.
  layer->kind = kLayerCookie;
  layer->SetImage(&cookieImage);
  layer->UpdateSizeFromImage();
  Cake cookie;
  ASSERT_TRUE(cookie.AddLayer(layer));
  avatar.errand.carried = &cookie;
  avatar.facing = 17;
  GameTest::RecordingGraphics rg;
  avatar.Draw(rg.g);
  EXPECT_EQ(Order(rg.screen), (std::vector<std::string>{"sprite", "cookie"}));
}

TEST_F(AvatarDrawTest, TheOverlayOfTheBoughtStepIsDrawnLastAndOtherStepsDrawNone) {
  // The first index is the facing, the second the upgrade step.
  AvatarAnimation& o = avatar.overlays[3][1];
  o.image = overlay.get();
  o.scale = 0.5f;
  o.xDec = 10;
  o.yDec = 20;
  avatar.facing = 3;
  // Steps 0 and 2 hold no overlay here, while 4 and -1 check that a step past either end is
  // refused before it is used as an index.
  for (int level : {0, 2, 4, -1}) {
    avatar.upgradeLevel = level;
    GameTest::RecordingGraphics rg;
    avatar.Draw(rg.g);
    EXPECT_EQ(Order(rg.screen), std::vector<std::string>{"sprite"}) << level;
  }
  avatar.upgradeLevel = 1;
  GameTest::RecordingGraphics rg;
  avatar.Draw(rg.g);
  ASSERT_EQ(Order(rg.screen), (std::vector<std::string>{"sprite", "overlay"}));
  // The overlay is placed from the sprite's corner: 170 + 10 = 180 and 524 + 20 = 544. Its own
  // scale halves the 64 x 40 cel on the screen, while the source rectangle keeps the full size.
  EXPECT_EQ(rg.screen.draws[1].dest, Zuvi::Rect(180, 544, 32, 20));
  EXPECT_EQ(rg.screen.draws[1].src, Zuvi::Rect(0, 5 * 40, 64, 40));
}

// Reading the avatar file and the heroine's upgrade element, with stand-in
// pictures for two strip names and one overlay name.
class AvatarFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time out of each
    // other's folders.
    folder = std::filesystem::path(TEST_HOME_DIR) / ("avatar_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    saved[0] = IMAGE_POSY_NORTH;
    saved[1] = IMAGE_POSY_EAST;
    saved[2] = IMAGE_POSY_UPGR1_NORTH;
    IMAGE_POSY_NORTH = &north;
    IMAGE_POSY_EAST = &east;
    IMAGE_POSY_UPGR1_NORTH = &shoes;
    // The hook holds a pointer to this fixture, so TearDown has to remove it before the fixture is
    // gone.
    Platform::SetDebugOutputHook([this](const std::string& text) { log.push_back(text); });
    graphFile = Write("graph.xml", R"(<Nodes count="2"><Point id="0" x="300" y="450"/><Point id="1" x="10" y="20"/></Nodes>
<Connections><Connection id="0" data="1,"/></Connections>)");
  }
  void TearDown() override {
    Platform::SetDebugOutputHook(nullptr);
    IMAGE_POSY_NORTH = saved[0];
    IMAGE_POSY_EAST = saved[1];
    IMAGE_POSY_UPGR1_NORTH = saved[2];
    std::filesystem::remove_all(folder);
  }
  std::string Write(const std::string& name, const std::string& xml) {
    std::string path = (folder / name).string();
    EXPECT_TRUE(Platform::WriteFileAtomic(path, xml));
    return path;
  }

  std::filesystem::path folder;
  std::string graphFile;
  std::vector<std::string> log;
  GameTest::SizedImage north{64, 640}, east{400, 100}, shoes{64, 320};
  Zuvi::Image* saved[3] = {};
  Avatar avatar;
};

TEST_F(AvatarFileTest, ReadsItsAnimationsAndOverlaysAndStandsOnNodeZero) {
  std::string xml = R"(<Avatar speed="3.5" cakelines="9">)";
  // Odd entries are side-by-side strips of 4 cels, even ones vertical strips of 8, so both ways of
  // dividing a picture are read.
  for (int i = 0; i < 18; ++i)
    xml += i % 2 ? R"(<Animation id="1" image="IMAGE_POSY_EAST" scale="0.5" count="4" speed="2" x_dec="1" y_dec="2"
                      x_cake="30" y_cake="40" render="1"/>)"
                 : R"(<Animation image="IMAGE_POSY_NORTH" scale="1" count="8" is_vertical="1" speed="0.5"/>)";
  xml += R"(<Upgrade id="17" idupg="3" image="IMAGE_POSY_UPGR1_NORTH" scale="0.75" count="8" is_vertical="1" x_dec="5" y_dec="6"/>
<Upgrade id="18" idupg="1" image="IMAGE_POSY_UPGR1_NORTH"/><Upgrade id="0" idupg="4" image="IMAGE_POSY_UPGR1_NORTH"/>
<Upgrade id="-1" idupg="1" image="IMAGE_POSY_UPGR1_NORTH"/><Upgrade id="2" idupg="0" image="IMAGE_POSY_UPGR1_NORTH"/>
</Avatar>)";
  ASSERT_TRUE(avatar.Load(Write("avatar.xml", xml), graphFile));
  EXPECT_EQ(avatar.speed, 3.5f);
  EXPECT_EQ(avatar.cakelines, 9);
  ASSERT_EQ(avatar.animations.size(), 18u);
  // The odd entries all carry the id 1 and still make eighteen animations: the place in the file
  // decides the index, not the id.
  const AvatarAnimation& a = avatar.animations[1];
  EXPECT_EQ(a.image, &east);
  EXPECT_EQ(a.scale, 0.5f);
  EXPECT_EQ(a.count, 4);
  EXPECT_EQ(a.speed, 2.0f);
  EXPECT_EQ(a.xDec, 1.0f);
  EXPECT_EQ(a.yDec, 2.0f);
  EXPECT_EQ(a.xCake, 30.0f);
  EXPECT_EQ(a.yCake, 40.0f);
  EXPECT_TRUE(a.render);
  EXPECT_FALSE(avatar.animations[0].render);
  EXPECT_EQ(east.GetColumns(), 4);
  // Without is_vertical the count goes to the columns and the rows stay at 1.
  EXPECT_EQ(east.GetRows(), 1);
  EXPECT_EQ(north.GetColumns(), 1);
  EXPECT_EQ(north.GetRows(), 8);

  const AvatarAnimation& o = avatar.overlays[17][3];
  EXPECT_EQ(o.image, &shoes);
  EXPECT_EQ(o.scale, 0.75f);
  EXPECT_EQ(o.xDec, 5.0f);
  EXPECT_EQ(o.yDec, 6.0f);
  EXPECT_EQ(shoes.GetRows(), 8);
  int filled = 0;
  for (auto& row : avatar.overlays)
    for (auto& overlay : row) filled += overlay.image != nullptr;
  // Only facing 17 with step 3 is stored. Facings 18 and -1 and step 4 are logged; step 0 leaves
  // neither a picture nor a log line.
  EXPECT_EQ(filled, 1);
  EXPECT_EQ(log.size(), 3u) << "the three overlays that fit nowhere";

  EXPECT_EQ(avatar.x, 300.0f);
  EXPECT_EQ(avatar.y, 450.0f);
  EXPECT_EQ(avatar.facing, 8);
  EXPECT_EQ(avatar.animScale, 1.0f);
  // Shows that the graph was loaded and linked, and gives DeleteAnimations below a path to clear.
  EXPECT_TRUE(avatar.WalkTo(10, 20));

  avatar.DeleteAnimations();
  EXPECT_TRUE(avatar.animations.empty());
  EXPECT_TRUE(avatar.path.empty());
  EXPECT_EQ(avatar.overlays[17][3].image, nullptr);
}

TEST_F(AvatarFileTest, FilesThatCannotBeReadAreRefused) {
  const std::string good = Write("good.xml", R"(<Avatar speed="3" cakelines="9"><Animation image="IMAGE_POSY_NORTH"/></Avatar>)");
  // A good load comes first, so that the failed ones can be seen to leave its speed, strip count
  // and animations untouched.
  ASSERT_TRUE(avatar.Load(good, graphFile));
  // The broken file names a speed of 9 and 2 cakelines, which would show if it were applied in
  // part. The last two cases pair a good avatar file with a graph that is absent or has no node to
  // stand on, and the whole load is refused.
  struct Case {
    std::string avatarFile, graph;
  } cases[] = {
      {(folder / "missing.xml").string(), graphFile},
      {Write("broken.xml", R"(<Avatar speed="9" cakelines="2"><Animation></Avatar>)"), graphFile},
      {good, (folder / "nograph.xml").string()},
      {good, Write("empty.xml", "<Nodes count=\"0\"/>")},
  };
  for (const Case& c : cases) {
    log.clear();
    EXPECT_FALSE(avatar.Load(c.avatarFile, c.graph)) << c.avatarFile << " " << c.graph;
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(avatar.speed, 3.0f);
    EXPECT_EQ(avatar.cakelines, 9);
    EXPECT_EQ(avatar.animations.size(), 1u);
  }
}

// A strip count at the top of the int range is held when read: turning with
// a cake in hand then faces a line that draws nothing, without a wrap.
TEST_F(AvatarFileTest, CakelinesAtTheEndsOfTheIntRangeAreHeld) {
  for (const char* lines : {"2147483647", "-2147483648"}) {
    log.clear();
    ASSERT_TRUE(avatar.Load(Write("big.xml", std::string(R"(<Avatar speed="3" cakelines=")") + lines +
                                                 R"("><Animation image="IMAGE_POSY_NORTH"/></Avatar>)"),
                            graphFile))
        << lines;
    // A negative count is held at 0 and an oversized one at kMaxContentCount, which leaves room to
    // add a sector without overflow.
    EXPECT_EQ(avatar.cakelines, lines[0] == '-' ? 0 : kMaxContentCount);
    EXPECT_FALSE(log.empty()) << "logged";
    Cake cake;
    avatar.errand.carried = &cake;
    avatar.ChooseFacing(10.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(avatar.facing, avatar.cakelines + Avatar::FacingSector(0.0f));
    // The cake ends with this pass of the loop while the avatar lives on, so she must let go of it
    // first.
    avatar.errand.carried = nullptr;
  }
}

TEST_F(AvatarFileTest, TheUpgradeElementSetsOnlyWhatItNames) {
  GameTest::SizedImage icon(10, 10), puff(8, 32);
  IMAGE_POSY_EAST = &icon;
  IMAGE_POSY_NORTH = &puff;
  // The element has no name, so this one must survive, and the guid is made from it in lower case.
  avatar.name = "Posy";
  Zuvi::XMLParser parser;
  parser.OpenText(R"(<Avatar upgr_step="2" speed="5.5" description="Quick shoes" ext_description="Walks faster"
      purchase_points="300" icon="IMAGE_POSY_EAST" particle="IMAGE_POSY_NORTH" particle_time="0.125"/>
<Avatar speed="6"/>)");
  Zuvi::XMLItem item;
  ASSERT_TRUE(parser.ReadNext(item));
  avatar.ReadUpgrade(item);
  EXPECT_EQ(avatar.upgradeLevel, 2);
  EXPECT_EQ(avatar.speed, 5.5f);
  EXPECT_EQ(avatar.name, "Posy");
  EXPECT_EQ(avatar.description, "Quick shoes");
  EXPECT_EQ(avatar.extDescription, "Walks faster");
  EXPECT_EQ(avatar.purchasePoints, 300);
  EXPECT_EQ(avatar.upgradeIcon, &icon);
  EXPECT_EQ(avatar.trailImage, &puff);
  EXPECT_EQ(avatar.trailLifetime, 0.125f);
  EXPECT_EQ(avatar.guid, "posy");
  // Skips the end of the first element and whatever lies between, up to the start of the second.
  while (parser.ReadNext(item) && item.type != Zuvi::XML_ITEM_START) {
  }
  // The second element names a speed alone, so the step and the trail picture from the first must
  // stay.
  avatar.ReadUpgrade(item);
  EXPECT_EQ(avatar.speed, 6.0f);
  EXPECT_EQ(avatar.upgradeLevel, 2);
  EXPECT_EQ(avatar.trailImage, &puff);
}

}  // namespace

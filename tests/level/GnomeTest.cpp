// The gnome: where it perches, its frame clock and cels, the steal at its
// steal frame (inside the strip and past it), a machine emptied before the
// steal, the end of its stay, and the machine that lets it go.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FakeBoard.h"
#include "GameTestKit.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeList.h"
#include "game/play/CurrentBoard.h"
#include "game/kitchen/Gnome.h"
#include "game/kitchen/KitchenElement.h"

namespace {

// A machine that does nothing of its own.
class Machine : public KitchenElement {
 public:
  explicit Machine(KitchenElementKind kind) : KitchenElement(kind) {}
  void Update(CakeList&, float) override {}
  void Draw(Zuvi::Graphics&, int, int, float, float) override {}
  bool ApplyPart(int, CakeCatalogue&) override { return false; }
  bool HitTest(float, float) override { return false; }
};

// A froster holding a cake of the board's, and a gnome type whose line strip
// has 4 cels of 60 x 100 and the default 0.1 s a frame.
class GnomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.xGlobal = 100;
    machine.yGlobal = 200;
    machine.mainX = 10;
    machine.mainY = 20;
    cake = new Cake();
    board.cakes.Add(cake);
    machine.cake = cake;
    line.mNumRows = 4;
    gnome.images[GNOME_LINE].image = &line;
    gnome.images[GNOME_LINE].offsetX = 5.5f;
    gnome.images[GNOME_LINE].offsetY = -30;
    gnome.kind = 1;
  }
  void TearDown() override {
    // The machine owns a gnome still perched on it.
    if (machine.gnome == &gnome) machine.gnome = nullptr;
  }

  // One draw of the gnome: the cel drawn, or -1 for none.
  int DrawCel(Gnome& g) {
    GameTest::RecordingGraphics rg;
    g.Draw(rg.g);
    auto draws = rg.screen.Of(&line);
    return draws.empty() ? -1 : draws[0].src.mY / 100;
  }
  // One update and one draw of 0.05 s.
  int Tick() {
    gnome.Update(0.05f);
    return DrawCel(gnome);
  }

  GameTest::FakeBoard board;
  Machine machine{KitchenElementKind::Froster};
  Cake* cake = nullptr;
  GameTest::SizedImage line{60, 400};
  Gnome gnome;
};

TEST_F(GnomeTest, PerchesOnTheMachinesMainRectangleOnceAndIsHitThere) {
  gnome.AttachTo(&machine);
  EXPECT_EQ(machine.gnome, &gnome);
  EXPECT_EQ(gnome.element, &machine);
  EXPECT_EQ(gnome.drawX, 115);
  EXPECT_EQ(gnome.drawY, 190);
  EXPECT_EQ(gnome.drawW, 60);
  EXPECT_EQ(gnome.drawH, 100);
  EXPECT_TRUE(gnome.HitTest(115, 190));
  EXPECT_TRUE(gnome.HitTest(175, 290));
  EXPECT_FALSE(gnome.HitTest(114, 190));
  EXPECT_FALSE(gnome.HitTest(115, 291));

  // A second gnome finds the seat taken.
  Gnome second = gnome;
  second.element = nullptr;
  second.drawX = 0;
  second.AttachTo(&machine);
  EXPECT_EQ(machine.gnome, &gnome);
  EXPECT_EQ(second.element, nullptr);
  EXPECT_EQ(second.drawX, 0);

  // A cake oven's main rectangle repeats its global one and is not added.
  Machine oven(KitchenElementKind::CakeOven);
  oven.xGlobal = 100;
  oven.yGlobal = 200;
  oven.mainX = 100;
  oven.mainY = 200;
  Gnome third;
  third.AttachTo(&oven);
  EXPECT_EQ(oven.gnome, &third);
  EXPECT_EQ(third.drawX, 100);
  EXPECT_EQ(third.drawY, 200);
  EXPECT_EQ(third.drawW, 0) << "no line image";
  oven.gnome = nullptr;
}

TEST_F(GnomeTest, StealsOnTheUpdateThatSeesItsStealFrameInsideOrPastTheStrip) {
  for (int stealFrame : {0, 2, 3, 6}) {
    SCOPED_TRACE(stealFrame);
    if (!machine.cake) {
      machine.cake = new Cake();
      board.cakes.Add(machine.cake);
    }
    Cake* held = machine.cake;
    machine.gnome = nullptr;
    Gnome g = gnome;
    g.stealFrame = stealFrame;
    g.AttachTo(&machine);
    std::vector<int> cels;
    bool stolen = false;
    for (int tick = 0; tick < 40 && !g.done; ++tick) {
      const int seen = g.frame;
      g.Update(0.05f);
      if (!stolen) {
        ASSERT_EQ(machine.cake == nullptr, seen == stealFrame) << "tick " << tick;
        stolen = machine.cake == nullptr;
        if (stolen) {
          EXPECT_FALSE(board.cakes.Contains(held)) << "the stolen cake left the board";
        }
      }
      const int cel = DrawCel(g);
      if (cels.empty() || cels.back() != cel) cels.push_back(cel);
    }
    EXPECT_TRUE(stolen);
    EXPECT_TRUE(board.cakes.Cakes().empty());
    EXPECT_TRUE(g.done) << "an empty machine and the strip played out";
    // The strip plays from its last cel up, then the gnome is invisible.
    EXPECT_EQ(cels, (std::vector<int>{3, 2, 1, 0, -1}));
  }
  machine.gnome = nullptr;
}

TEST_F(GnomeTest, AMachineEmptiedBeforeTheStealLosesNothingAndTheGnomeFinishesItsStrip) {
  gnome.stealFrame = 3;
  gnome.AttachTo(&machine);
  EXPECT_EQ(Tick(), 3);
  machine.cake = nullptr;  // the heroine takes it
  std::vector<int> cels;
  int ticks = 0;
  while (!gnome.done && ticks < 100) {
    cels.push_back(Tick());
    ++ticks;
  }
  EXPECT_TRUE(gnome.done);
  EXPECT_EQ(gnome.stayTime, 0.0f);
  EXPECT_EQ(gnome.frame, 4);
  EXPECT_LT(ticks, 20) << "done with the strip, long before its stay is up";
  EXPECT_EQ(board.cakes.Size(), 1u);
  EXPECT_TRUE(board.cakes.Contains(cake));
}

TEST_F(GnomeTest, IsDoneWhenItsStayRunsOutWhileTheStripStillPlays) {
  gnome.stealFrame = 99;
  gnome.images[GNOME_LINE].timings = {{0, 4, 5.0f}};
  gnome.AttachTo(&machine);
  for (int i = 0; i < 199; ++i) Tick();
  EXPECT_FALSE(gnome.done);
  EXPECT_EQ(gnome.frame, 1);
  Tick();
  Tick();
  EXPECT_TRUE(gnome.done);
  EXPECT_EQ(gnome.stayTime, 0.0f);
  EXPECT_EQ(machine.cake, cake);
}

TEST_F(GnomeTest, FrameTimesAndAFrameSequence) {
  gnome.images[GNOME_LINE].timings = {{0, 2, 0.5f}, {1, 3, 0.2f}, {5, 5, 0.0f}};
  struct Case {
    int image, frame;
    float seconds;
  } cases[] = {{0, 0, 0.5f}, {0, 1, 0.2f}, {0, 2, 0.2f}, {0, 3, 0.1f}, {0, 5, 0.1f},
               {1, 0, 0.1f}, {2, 0, 0.0f},  {-1, 0, 0.0f}};
  for (const Case& c : cases) EXPECT_EQ(gnome.FrameTime(c.image, c.frame), c.seconds) << c.image << "/" << c.frame;

  // The frames 0, 0, 2 in file order, stored last first: cels 3, 3, 1, then
  // nothing.  Frames of no time advance on every draw.
  gnome.images[GNOME_LINE].timings = {{0, 9, 0.0f}};
  gnome.images[GNOME_LINE].sequence = {2, 0, 0};
  gnome.AttachTo(&machine);
  std::vector<int> cels{DrawCel(gnome)};
  for (int i = 0; i < 3; ++i) cels.push_back(Tick());
  EXPECT_EQ(cels, (std::vector<int>{3, 3, 1, -1}));
}

TEST_F(GnomeTest, TheMachineAdvancesItsGnomeAndDeletesItOnceDone) {
  Gnome* perched = new Gnome(gnome);
  perched->stealFrame = 0;
  perched->AttachTo(&machine);
  machine.StepGnome(0.05f);
  EXPECT_EQ(machine.cake, nullptr) << "advanced: it stole at frame 0";
  EXPECT_TRUE(board.cakes.Cakes().empty());
  GameTest::RecordingGraphics rg;
  machine.DrawGnome(rg.g);
  EXPECT_EQ(rg.screen.Of(&line).size(), 1u);
  perched->done = true;
  machine.StepGnome(0.05f);
  EXPECT_EQ(machine.gnome, nullptr);  // deleted: AddressSanitizer sees a leak or a double free
  machine.StepGnome(0.05f);
  // A gnome still perched when the kitchen goes is deleted with its machine.
  auto oven = std::make_unique<Machine>(KitchenElementKind::CakeOven);
  (new Gnome(gnome))->AttachTo(oven.get());
  EXPECT_NE(oven->gnome, nullptr);
}

}  // namespace

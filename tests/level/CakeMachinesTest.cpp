// The cake machines at work on a fake board with recorded sounds: the cake
// oven's bake and burn, the froster's and the decoration station's layers
// and sounds, and the cookie oven's batches.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BoundResources.h"
#include "CountedLayer.h"
#include "FakeBoard.h"
#include "GameTestKit.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/kitchen/CakeOven.h"
#include "game/kitchen/CookieOven.h"
#include "game/kitchen/Decoration.h"
#include "game/kitchen/Froster.h"

namespace {

using GameTest::FakeSoundInstance;
using GameTest::SizedImage;

// Two offered cake types: id 0 with two bases, two frostings and two
// decorations, id 1 (offered last) with a base and the cookie; each part with
// its own large and small picture.  The frostings are offered in the order
// 1, 0, so that an id and its position differ.
struct Catalogue {
  // Owns the pictures that the parts point to. Holding them by unique_ptr keeps their addresses
  // fixed while the vector grows, so pointers taken earlier stay valid.
  std::vector<std::unique_ptr<SizedImage>> images;
  CakeCatalogue catalogue;

  // Makes the large picture first and the small one second, so after both pushes the large one is
  // at size() - 2. Sizes depend on the id alone: id 1 gives 81 x 41 and 51 x 21. Parts with equal
  // ids therefore differ by picture address, not by size.
  CakePart Part(int id, int height, int heightD, int heightSm, int heightSmD, int xDec) {
    images.push_back(std::make_unique<SizedImage>(80 + id, 40 + id));
    images.push_back(std::make_unique<SizedImage>(50 + id, 20 + id));
    return {images[images.size() - 2].get(), images.back().get(), id, height, heightD, heightSm, heightSmD, xDec};
  }
  // The types are copied into the catalogue, but their parts hold plain pointers, so the copies
  // still refer to the pictures owned here. The two types' bases have different heights (40 and 41
  // against 45), so a layer's step shows which type it came from.
  Catalogue() {
    CakeType type;
    type.id = 0;
    type.bases = {Part(0, 40, 2, 20, 3, 0), Part(1, 41, 2, 21, 3, 0)};
    type.frosts = {Part(0, 10, 60, 5, 30, 7), Part(1, 11, 61, 6, 31, 8)};
    type.decorations = {Part(0, 12, 70, 6, 35, 4), Part(1, 13, 71, 7, 36, 5)};
    catalogue.cakeTypes.push_back(type);
    CakeType second;
    second.id = 1;
    second.bases = {Part(0, 45, 2, 20, 3, 0)};
    second.cookies = {Part(0, 9, 0, 0, 0, 0)};
    catalogue.cakeTypes.push_back(second);
    catalogue.OfferCakeType(0);
    catalogue.OfferCakeType(1);
    catalogue.OfferFrost(1);
    catalogue.OfferFrost(0);
    catalogue.OfferDecoration(0);
    catalogue.OfferDecoration(1);
  }
  // Uses the id as an index, which works because the parts above are listed in id order. The order
  // in which frostings are offered plays no role here.
  const CakePart& Frost(int id) const { return catalogue.cakeTypes[0].frosts[id]; }
  const CakePart& Decor(int id) const { return catalogue.cakeTypes[0].decorations[id]; }
};

// The id ties a button to the part being applied, and its price ends up on the new layer: with
// Button(1, 30) and part 1 chosen, the layer costs 30.
Form* Button(int id, int price) {
  Form* button = new Form();
  button->id = id;
  button->price = price;
  return button;
}

// The tests create their machines as locals, so these are destroyed before the application, the
// board and the catalogue they work with.
class Machines : public ::testing::Test {
 protected:
  GameTest::TestGameApp app;
  GameTest::BoundResources resources;
  GameTest::FakeBoard board;
  Catalogue parts;

  // Counts the one-shot sounds recorded since app.effects was last cleared; a test that runs
  // several patterns has to clear it between them.
  int Effects(int soundId) const { return static_cast<int>(std::count(app.effects.begin(), app.effects.end(), soundId)); }
  // Includes instances that were already released, because the list keeps them; a test can thus
  // check a loop after it has ended. The pointers hold until the list is cleared.
  std::vector<FakeSoundInstance*> Instances(int soundId) const {
    std::vector<FakeSoundInstance*> out;
    for (const auto& instance : app.sounds->instances)
      if (static_cast<int>(instance->soundId) == soundId) out.push_back(instance.get());
    return out;
  }
  // One kitchen step of the oven: its update, then the base for a new cake.
  void Step(CakeOven& oven, float seconds) {
    // The update may put a new cake without layers into the oven. Only such a bare cake gets a
    // base on the next line, so an old cake still inside, or one already given its base, is left
    // as it is.
    oven.Update(board.cakes, seconds);
    if (oven.cake && oven.cake->layers.empty()) oven.ApplyPart(oven.chosenPart, parts.catalogue);
  }
};

// A 10 s oven at (100, 200), 90 x 50, whose base 1 costs 30.
struct Oven : CakeOven {
  // The baking time must be set before SetPhaseMarks, which works from it. The global and main
  // rectangles are given the same values, so expected positions can be worked out from (100, 200)
  // directly.
  Oven() {
    time = 10.0f;
    SetPhaseMarks();
    xGlobal = mainX = 100;
    yGlobal = mainY = 200;
    widthGlobal = mainWidth = 90;
    heightGlobal = mainHeight = 50;
    options = {Button(0, 20), Button(1, 30)};
    // Picks both the button with id 1, hence the price 30, and the cake type with id 1, whose base
    // is 45 high.
    chosenPart = 1;
  }
};

// With 10 s and 2 s the marks lie 2.0, 1.8, 1.6, 0.6 and 0.4 s before the end. One second is too
// short for that, so other marks are expected there, still rising and within the bake. No time at
// all puts every mark at 0.
TEST(CakeOvenMarks, FollowTheBakingTime) {
  struct Case {
    float time, m1, m2, m3, m4, m5;
  } cases[] = {
      {10.0f, 8.0f, 8.2f, 8.4f, 9.4f, 9.6f},
      {2.0f, 0.0f, 0.2f, 0.4f, 1.4f, 1.6f},
      {1.0f, 0.0f, 0.2f, 0.6f, 0.65f, 0.85f},
      {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    CakeOven oven;
    oven.time = c.time;
    oven.SetPhaseMarks();
    EXPECT_FLOAT_EQ(oven.m1, c.m1) << c.time;
    EXPECT_FLOAT_EQ(oven.m2, c.m2) << c.time;
    EXPECT_FLOAT_EQ(oven.m3, c.m3) << c.time;
    EXPECT_FLOAT_EQ(oven.m4, c.m4) << c.time;
    EXPECT_FLOAT_EQ(oven.m5, c.m5) << c.time;
  }
}

// The steps add up to 11, 10, 25, 10 and 10 seconds, so each pattern reaches the end of the bake.
// The result must not depend on which phases a single step jumps over.
TEST_F(Machines, TheOvenBakesOneCakeWithTheChosenBaseAndItsLoopStops) {
  // However the time is cut: small steps, the whole bake at once, a step
  // far past the end, or one from before m5 straight to the end.
  const std::vector<std::vector<float>> patterns = {
      std::vector<float>(110, 0.1f), {10.0f}, {25.0f}, {9.5f, 0.5f}, {9.0f, 0.7f, 0.3f}};
  for (const std::vector<float>& steps : patterns) {
    // The application is shared by all patterns, so its sounds are cleared for the counts below to
    // cover one bake.
    app.effects.clear();
    app.sounds->instances.clear();
    Oven oven;
    // Setting the time left to the full time is what starts a bake; 0 means idle.
    oven.timeLeft = oven.time;
    // A negative madeAt means that no cake has been seen yet.
    float elapsed = 0.0f, madeAt = -1.0f;
    for (float step : steps) {
      Step(oven, step);
      elapsed += step;
      // Keeps the first moment a cake is seen. In the last pattern that is after the second step,
      // at 9.0 + 0.7 = 9.7; in the single 25 s step it is 25.
      if (oven.cake && madeAt < 0) madeAt = elapsed;
    }
    SCOPED_TRACE(testing::Message() << steps.size() << " steps of " << steps[0]);
    EXPECT_EQ(oven.timeLeft, 0.0f);
    // The bound is 0.05 s below the mark, which leaves room for the rounding that builds up when
    // 0.1 s steps are summed.
    EXPECT_GT(madeAt, 9.55f) << "made only past m5 (9.6)";
    ASSERT_NE(oven.cake, nullptr);
    EXPECT_TRUE(board.cakes.Contains(oven.cake)) << "the board's list owns the new cake";
    EXPECT_EQ(oven.cake->cookie, 0);
    ASSERT_EQ(oven.cake->layers.size(), 1u);
    const CakeLayer& base = *oven.cake->layers[0];
    EXPECT_EQ(base.kind, kLayerBase);
    EXPECT_EQ(base.price, 30) << "the chosen button's price";
    EXPECT_EQ(base.cakeTypeId, 1);
    const CakePart& part = parts.catalogue.cakeTypes[1].bases[0];
    EXPECT_EQ(base.image, part.image) << "the base with id 0 of the cake type, large";
    // The part's height becomes the layer's step and its heightD the vertical offset: 45 and 2 for
    // this base.
    EXPECT_EQ(base.step, 45);
    EXPECT_EQ(base.offsetY, 2);
    EXPECT_EQ(base.width, static_cast<float>(part.image->GetWidth()));

    auto loops = Instances(SOUND_CAKEOVEN_WORK);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_TRUE(loops[0]->looping);
    // A count of one shows that the loop was started once and not again on later updates.
    EXPECT_EQ(loops[0]->plays, 1);
    EXPECT_TRUE(loops[0]->released);
    // The oven must let go of the sound it released, or it would hold on to an instance that is
    // finished.
    EXPECT_EQ(oven.workSound, nullptr);
    EXPECT_EQ(Effects(SOUND_CAKEOVEN_DOOROPEN), 1);
    EXPECT_EQ(Effects(SOUND_GCAKEREADY), 1);
    // The oven started empty, so nothing was burnt: there is no trash sound and no loss to report.
    EXPECT_EQ(Effects(SOUND_TRASH), 0);
    EXPECT_EQ(board.lossCalls.size(), 0u);

    // Idle, it keeps the cake and makes no other.
    Step(oven, 1.0f);
    EXPECT_EQ(board.cakes.Size(), 1u);
    // The list is shared by the patterns as well, so it is emptied for the next one; oven.cake is
    // not read after this.
    board.cakes.Clear();
  }
}

// The first step and the 900 that follow come to 9.01 s, still short of the last mark at 9.6 s, so
// the bake is running and its loop must still play.
TEST_F(Machines, TheLoopPlaysWhileTheOvenBakes) {
  Oven oven;
  oven.timeLeft = oven.time;
  Step(oven, 0.01f);
  auto loops = Instances(SOUND_CAKEOVEN_WORK);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_TRUE(loops[0]->playing);
  EXPECT_TRUE(loops[0]->looping);
  for (int i = 0; i < 900; ++i) Step(oven, 0.01f);
  EXPECT_TRUE(loops[0]->playing);
  EXPECT_EQ(Instances(SOUND_CAKEOVEN_WORK).size(), 1u) << "one loop for the bake";
}

TEST_F(Machines, AnOldCakeLeftInsideBurnsAndIsChargedOnce) {
  // The patterns visit the burning phases finely, not at all, and in part: 9.0 and 9.5 s fall on
  // either side of the mark at 9.4 s. The old cake must be charged once in all three.
  const std::vector<std::vector<float>> patterns = {std::vector<float>(220, 0.05f), {10.0f}, {9.0f, 0.5f, 0.5f}};
  for (const std::vector<float>& steps : patterns) {
    SCOPED_TRACE(testing::Message() << steps.size() << " steps of " << steps[0]);
    app.effects.clear();
    board.lossCalls.clear();
    // Money, popups and losses build up on the shared board, so they are set back before each
    // pattern.
    board.money.total = 100;
    board.money.popups.clear();
    int deletions = 0;
    Oven oven;
    // The old cake has two layers priced 25 and 5, so it is worth 30. Both layers report to the
    // same counter, which is why one deletion of the cake counts as 2.
    oven.cake = CountedCake(&deletions, {25, 5});
    board.cakes.Add(oven.cake);
    oven.timeLeft = oven.time;  // restarted with the cake still inside
    for (float step : steps) Step(oven, step);

    EXPECT_EQ(deletions, 2) << "the old cake is deleted, once";
    // The loss is the full price of the old cake: 100 - (25 + 5) = 70.
    EXPECT_EQ(board.money.total, 70);
    ASSERT_EQ(board.money.popups.size(), 1u);
    EXPECT_EQ(board.money.popups[0].amount, -30);
    // The popup is centred on the oven: 100 + 90 / 2 = 145.
    EXPECT_EQ(board.money.popups[0].x, 145);
    EXPECT_EQ(board.money.popups[0].y, 241);
    EXPECT_EQ(board.lossCalls, std::vector<int>({30}));
    EXPECT_EQ(Effects(SOUND_TRASH), 1);
    // Then the new cake comes as for an empty oven.
    ASSERT_NE(oven.cake, nullptr);
    // This 30 is the price of the chosen base; that it equals the value of the burnt cake is a
    // coincidence of the numbers.
    EXPECT_EQ(oven.cake->Price(), 30);
    EXPECT_EQ(board.cakes.Size(), 1u);
    board.cakes.Clear();
  }
}

TEST_F(Machines, AnOvenWithoutBakingTimeMakesNothing) {
  Oven oven;
  oven.time = 0.0f;
  // The constructor set the marks for 10 s, so they have to be worked out again after the time
  // changes.
  oven.SetPhaseMarks();
  oven.timeLeft = oven.time;
  for (int i = 0; i < 10; ++i) Step(oven, 0.5f);
  EXPECT_EQ(oven.cake, nullptr);
  EXPECT_EQ(board.cakes.Size(), 0u);
  EXPECT_TRUE(app.effects.empty());
  EXPECT_FALSE(oven.ApplyPart(1, parts.catalogue)) << "no cake to put a base on";
}

// A cake of layers of those kinds, each of cake type 0.
Cake* CakeOf(std::vector<CakeLayerKind> kinds) {
  // The caller owns the result. AddLayer can refuse a layer, so the kinds must come in an order a
  // cake accepts, bottom first; a refusal fails the test that asked for the cake.
  Cake* cake = new Cake();
  for (CakeLayerKind kind : kinds) {
    auto layer = std::make_unique<CakeLayer>(kind);
    EXPECT_TRUE(cake->AddLayer(layer));
  }
  return cake;
}

// A frosting goes on only when a base is on top. It is small when the cake already has a lower
// tier, and its price comes from the button with the same id, or is 0 without one.
TEST_F(Machines, FrosterTable) {
  struct Case {
    std::vector<CakeLayerKind> below;
    int frostId;
    bool added;
    bool small;
    int price;
  } cases[] = {
      {{kLayerBase}, 1, true, false, 12},                                   // offered first: index 0
      {{kLayerBase}, 0, true, false, 0},                                    // offered second; no button: price 0
      {{kLayerBase, kLayerFrost, kLayerBase}, 1, true, true, 12},           // the upper tier: small
      {{kLayerBase, kLayerFrost}, 1, false, false, 0},                      // frosted already
      {{kLayerBase, kLayerFrost, kLayerDecoration}, 1, false, false, 0},    // decorated
      {{}, 1, false, false, 0},                                             // an empty cake has no base
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.below.size() << " layers, frost " << c.frostId);
    Froster froster;
    froster.time = 3.0f;
    froster.timeLeft = 3.0f;
    froster.options = {Button(1, 12)};
    // The test owns the cake; the froster only points to it.
    std::unique_ptr<Cake> cake(CakeOf(c.below));
    froster.cake = cake.get();
    EXPECT_EQ(froster.ApplyPart(c.frostId, parts.catalogue), c.added);
    ASSERT_EQ(cake->layers.size(), c.below.size() + (c.added ? 1 : 0));
    if (!c.added) {
      EXPECT_EQ(froster.timeLeft, 0.0f) << "the work ends at once";
      continue;
    }
    // Accepted work keeps its full time, since Update still has to run it down; a refusal sets it
    // to 0 instead.
    EXPECT_EQ(froster.timeLeft, 3.0f);
    EXPECT_EQ(froster.chosenPart, c.frostId);
    const CakeLayer& frost = *cake->layers.back();
    const CakePart& part = parts.Frost(c.frostId);
    EXPECT_EQ(frost.kind, kLayerFrost);
    EXPECT_EQ(frost.image, c.small ? part.smallImage : part.image);
    // For frosting 1 the large form has step 11, offset 61 and width 81, the small one 6, 31 and
    // 51. The sideways offset checked below is 8 in both.
    EXPECT_EQ(frost.step, c.small ? part.heightSm : part.height);
    EXPECT_EQ(frost.offsetY, c.small ? part.heightSmD : part.heightD);
    EXPECT_EQ(frost.width, static_cast<float>((c.small ? part.smallImage : part.image)->GetWidth()));
    EXPECT_EQ(frost.xDec, static_cast<float>(part.xDec));
    EXPECT_EQ(frost.price, c.price);
    // The value is 0 for frosting 1 as well as for frosting 0, so it follows the base's cake type
    // and neither the frosting's id nor its position.
    EXPECT_EQ(frost.cakeTypeId, 0);
  }
}

// A decoration needs frosting on top, so a bare base, a decorated cake and an empty one are
// refused. On a second tier it uses the small picture.
TEST_F(Machines, DecorationTable) {
  struct Case {
    std::vector<CakeLayerKind> below;
    bool added;
    bool small;
  } cases[] = {
      {{kLayerBase, kLayerFrost}, true, false},
      {{kLayerBase, kLayerFrost, kLayerBase, kLayerFrost}, true, true},
      {{kLayerBase}, false, false},
      {{kLayerBase, kLayerFrost, kLayerDecoration}, false, false},
      {{}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.below.size() << " layers");
    Decoration station;
    station.time = 2.0f;
    station.timeLeft = 2.0f;
    station.options = {Button(0, 4), Button(1, 9)};
    std::unique_ptr<Cake> cake(CakeOf(c.below));
    station.cake = cake.get();
    EXPECT_EQ(station.ApplyPart(1, parts.catalogue), c.added);
    ASSERT_EQ(cake->layers.size(), c.below.size() + (c.added ? 1 : 0));
    if (!c.added) {
      EXPECT_EQ(station.timeLeft, 0.0f);
      continue;
    }
    const CakeLayer& decoration = *cake->layers.back();
    const CakePart& part = parts.Decor(1);
    EXPECT_EQ(decoration.kind, kLayerDecoration);
    EXPECT_EQ(decoration.image, c.small ? part.smallImage : part.image);
    EXPECT_EQ(decoration.step, c.small ? part.heightSm : part.height);
    EXPECT_EQ(decoration.xDec, static_cast<float>(part.xDec));
    // Taken from the button with id 1; the first button would have given 4.
    EXPECT_EQ(decoration.price, 9);
    // The frosting below and the decoration carry the decoration's id.
    EXPECT_EQ(decoration.cakeTypeId, 1);
    // The frosting was built with cake type 0, so this shows that decorating rewrites the layer
    // beneath and does not only add one.
    EXPECT_EQ(cake->layers[cake->layers.size() - 2]->cakeTypeId, 1);
    EXPECT_EQ(station.chosenPart, 1);
  }
}

// The top layer's alpha is the finished share of the work times 254, cut to a whole number: with
// 1.5 of 2 s left it is 0.25 * 254 = 63.5, so 63. The last step is longer than the time left,
// which stops at 0.
TEST_F(Machines, FrostAndDecorationFadeInWhileTheWorkRunsDown) {
  Froster froster;
  froster.time = 2.0f;
  froster.timeLeft = 2.0f;
  froster.options = {Button(1, 12)};
  std::unique_ptr<Cake> cake(CakeOf({kLayerBase}));
  froster.cake = cake.get();
  ASSERT_TRUE(froster.ApplyPart(1, parts.catalogue));
  GameTest::RecordingGraphics rec;
  struct Case {
    float step;
    float timeLeft;
    int alpha;
  } cases[] = {{0.5f, 1.5f, 63}, {1.0f, 0.5f, 190}, {1.0f, 0.0f, 254}};
  for (const Case& c : cases) {
    froster.Update(board.cakes, c.step);
    EXPECT_FLOAT_EQ(froster.timeLeft, c.timeLeft);
    // Earlier frames are dropped so that the single draw expected below belongs to this step.
    rec.screen.draws.clear();
    froster.Draw(rec.g, 0, 0, 1.0f, 1.0f);
    auto top = rec.screen.Of(parts.Frost(1).image);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].color.mAlpha, c.alpha) << c.timeLeft;
  }
  // An empty froster does not count down.
  froster.cake = nullptr;
  froster.timeLeft = 1.0f;
  froster.Update(board.cakes, 0.5f);
  EXPECT_EQ(froster.timeLeft, 1.0f);
}

// A froster whose chosen button has a 32-frame work animation.
TEST_F(Machines, FrosterSoundsFollowTheAnimation) {
  SizedImage strip(32 * 10, 10);
  // The column count divides the strip into cells: 320 pixels over 32 columns gives frames 10
  // wide.
  strip.mNumCols = 32;
  Froster froster;
  froster.time = 3.0f;
  Form* button = Button(1, 12);
  button->workAnimation = &strip;
  froster.options = {button};
  froster.chosenPart = 1;
  GameTest::RecordingGraphics rec;

  // Idle and empty: the last frame starts no sound.
  froster.Draw(rec.g, 0, 0, 1.0f, 1.0f);
  EXPECT_TRUE(app.sounds->instances.empty());

  std::unique_ptr<Cake> cake(CakeOf({kLayerBase}));
  froster.cake = cake.get();
  // The rows build on each other. The second stays in the phase of the first and starts nothing
  // new; the fifth goes back to the spray, which must start afresh after the end sound.
  struct Case {
    float elapsed;
    int frame;
    int playing;  // the one sound playing, or 0
  } cases[] = {
      {0.4f, 6, SOUND_FROSTER_BEGIN},  {0.5f, 8, SOUND_FROSTER_BEGIN},  {0.72f, 12, SOUND_FROSTER_SPRAY},
      {2.9f, 29, SOUND_FROSTER_END},   {0.72f, 12, SOUND_FROSTER_SPRAY}, {0.01f, 0, 0},
  };
  for (const Case& c : cases) {
    // Turns elapsed time into the time left that the froster reads: 0.4 s into the 3 s job leaves
    // 2.6 s.
    froster.timeLeft = froster.time - c.elapsed;
    WorkAnimationTable table;
    // Confirms that the row's time really falls on the frame it names, so a failure in the sounds
    // below is not a wrong assumption about the animation.
    ASSERT_EQ(table.AnimationFrame(c.elapsed, 3.0f, 32, 12, 14, false, 1.9f), c.frame);
    froster.Draw(rec.g, 0, 0, 1.0f, 1.0f);
    int playing = 0, live = 0;
    for (const auto& instance : app.sounds->instances) {
      // Finished sounds stay in the list as released, so they are skipped; at most one may remain,
      // which also makes the sound found below unambiguous.
      if (instance->released) continue;
      ++live;
      EXPECT_FALSE(instance->looping);
      if (instance->playing) playing = static_cast<int>(instance->soundId);
    }
    EXPECT_EQ(playing, c.playing) << c.elapsed;
    EXPECT_LE(live, 1) << c.elapsed;
  }
  // Begin, spray, end and spray again: each sound started once per phase.
  EXPECT_EQ(Instances(SOUND_FROSTER_BEGIN).size(), 1u);
  EXPECT_EQ(Instances(SOUND_FROSTER_SPRAY).size(), 2u);
  EXPECT_EQ(Instances(SOUND_FROSTER_END).size(), 1u);
  // Two rows draw the begin phase, yet the sound is played once.
  EXPECT_EQ(Instances(SOUND_FROSTER_BEGIN)[0]->plays, 1);
}

// Staying on frame 2 from 0.3 to 0.35 s gives one big sound; leaving for frame 5 and coming back
// gives a second. The small sound belongs to the last frame, 20, once the work is over with a cake
// present, and is not repeated on the next draw.
TEST_F(Machines, DecoratorSoundsPlayOncePerVisitOfTheirFrame) {
  SizedImage strip(21 * 10, 10);
  strip.mNumCols = 21;
  Decoration station;
  station.time = 3.0f;
  Form* button = Button(1, 9);
  button->workAnimation = &strip;
  station.options = {button};
  station.chosenPart = 1;
  GameTest::RecordingGraphics rec;
  station.Draw(rec.g, 0, 0, 1.0f, 1.0f);
  EXPECT_TRUE(app.effects.empty()) << "idle and empty, its last frame sounds nothing";

  std::unique_ptr<Cake> cake(CakeOf({kLayerBase, kLayerFrost}));
  station.cake = cake.get();
  struct Case {
    float elapsed;  // 0: the work is over
    int frame;
    int big, small;  // the counts so far
  } cases[] = {
      {0.3f, 2, 1, 0}, {0.35f, 2, 1, 0}, {0.8f, 5, 1, 0}, {0.3f, 2, 2, 0}, {0.0f, 20, 2, 1}, {0.0f, 20, 2, 1},
  };
  for (const Case& c : cases) {
    // An elapsed time of 0 is not the start of the work here but its end, so the time left becomes
    // 0.
    station.timeLeft = c.elapsed > 0.0f ? station.time - c.elapsed : 0.0f;
    if (c.elapsed > 0.0f) {
      WorkAnimationTable table;
      ASSERT_EQ(table.AnimationFrame(c.elapsed, 3.0f, 21, 1, 1, false, 1.8f), c.frame);
    }
    station.Draw(rec.g, 0, 0, 1.0f, 1.0f);
    EXPECT_EQ(Effects(SOUND_DECORATOR_BIG), c.big) << c.elapsed;
    EXPECT_EQ(Effects(SOUND_DECORATOR_SMALL), c.small) << c.elapsed;
  }
}

// A 2 s cookie oven with three slots.
struct Cookies : CookieOven {
  // Points to the same shelves as options, but with their own type, so that the tests can reach
  // the cakes on them.
  FormShelf* slots[3];
  Cookies() {
    time = 2.0f;
    for (FormShelf*& slot : slots) {
      slot = new FormShelf();
      options.push_back(slot);
    }
  }
  // Counts a slot only when its cake is marked as a cookie, not for any cake.
  int Filled() const {
    return static_cast<int>(std::count_if(std::begin(slots), std::end(slots),
                                          [](const FormShelf* s) { return s->cake && s->cake->cookie; }));
  }
  // Clearing the pointer is what makes the slot count as empty; without it the oven would see a
  // deleted cookie.
  void Take(int i) {
    delete slots[i]->cake;
    slots[i]->cake = nullptr;
  }
};

TEST_F(Machines, TheCookieOvenFillsEverySlotAndBakesAgainWhenAllAreTaken) {
  Cookies oven;
  // Inactive, it never bakes.
  for (int i = 0; i < 5; ++i) oven.Update(board.cakes, 1.0f);
  EXPECT_EQ(oven.timeLeft, 0.0f);
  EXPECT_EQ(oven.Filled(), 0);
  EXPECT_TRUE(app.effects.empty());

  oven.active = true;
  oven.Update(board.cakes, 0.5f);
  // The update that starts a batch does not use up its own 0.5 s: the full 2 s remain.
  EXPECT_EQ(oven.timeLeft, 2.0f);
  EXPECT_EQ(Effects(SOUND_COOKIE_START), 1);
  oven.Update(board.cakes, 1.5f);
  oven.Update(board.cakes, 0.5f);  // baked: the door opens for a second
  EXPECT_EQ(Effects(SOUND_COOKIE_READY), 1);
  EXPECT_EQ(oven.timeLeft, 0.0f);
  // The step that ends the bake is also taken off the one second of delay, which leaves 0.5.
  EXPECT_FLOAT_EQ(oven.readyDelay, 0.5f);
  EXPECT_EQ(oven.Filled(), 0);
  oven.Update(board.cakes, 0.5f);  // the delay comes to exactly 0
  EXPECT_EQ(oven.Filled(), 3);
  EXPECT_EQ(oven.readyDelay, 0.0f);
  EXPECT_EQ(oven.timeLeft, 0.0f) << "no new batch while cookies wait";

  // The kitchen gives each cookie its one layer.
  EXPECT_TRUE(oven.ApplyPart(0, parts.catalogue));
  // The first call gave all three cookies their layer, so the second finds none without one and
  // reports that nothing was added.
  EXPECT_FALSE(oven.ApplyPart(0, parts.catalogue));
  // The first cake type has no cookies. Although the picture comes from type 1, the layer is
  // expected to carry cake type 0 and price 0.
  const CakePart& cookie = parts.catalogue.cakeTypes[1].cookies[0];  // of the last offered type
  for (FormShelf* slot : oven.slots) {
    ASSERT_EQ(slot->cake->layers.size(), 1u);
    const CakeLayer& layer = *slot->cake->layers[0];
    EXPECT_EQ(layer.kind, kLayerCookie);
    EXPECT_EQ(layer.image, cookie.image);
    EXPECT_EQ(layer.step, cookie.height);
    EXPECT_EQ(layer.price, 0);
    EXPECT_EQ(layer.cakeTypeId, 0);
  }

  // Two taken: it waits for the third.
  oven.Take(0);
  oven.Take(2);
  // Five seconds would be enough for a whole batch and its door delay, so the unchanged start
  // count shows that one waiting cookie holds the oven back.
  for (int i = 0; i < 5; ++i) oven.Update(board.cakes, 1.0f);
  EXPECT_EQ(Effects(SOUND_COOKIE_START), 1);
  oven.Take(1);
  // A tiny step is enough, because a new batch starts on the first update that finds all the slots
  // empty.
  oven.Update(board.cakes, 0.01f);
  EXPECT_EQ(Effects(SOUND_COOKIE_START), 2);
  EXPECT_EQ(oven.timeLeft, 2.0f);
}

TEST_F(Machines, ACookieBatchInOneLongStepAndAnOvenWithoutTime) {
  Cookies oven;
  oven.active = true;
  // This only starts the batch. The 5 s step after it then covers the 2 s bake and the 1 s delay
  // together.
  oven.Update(board.cakes, 0.1f);
  oven.Update(board.cakes, 5.0f);  // the bake and the door in one step
  EXPECT_EQ(oven.Filled(), 3);
  EXPECT_EQ(Effects(SOUND_COOKIE_READY), 1);

  app.effects.clear();
  Cookies idle;
  idle.active = true;
  // Set after construction, which gave the oven 2 s; being active is not enough to start without a
  // baking time.
  idle.time = 0.0f;
  for (int i = 0; i < 5; ++i) idle.Update(board.cakes, 0.1f);
  EXPECT_TRUE(app.effects.empty()) << "no baking time: it never starts";
  EXPECT_EQ(idle.Filled(), 0);
}

}  // namespace

namespace {

// The oven's pictures through a bake that burns an old cake: which tray
// cell, whether the door's second or third picture shows, the flames, and
// where the cake stands.
TEST_F(Machines, TheOvenShowsEachPhaseOfTheBake) {
  SizedImage oven90(90, 50), second(20, 10), third(21, 10), door(22, 10), trash(23, 10);
  Oven oven;
  oven.mainImage = &oven90;
  oven.secondImage = &second;
  oven.thirdImage = &third;
  oven.doorImage = &door;
  oven.trashImage = &trash;
  // Makes the tray strip nine cells of 10 pixels, so cell n starts at y = 10 * n and the source
  // rectangle shows which cell was drawn. The flames get 19 cells in the same way.
  IMAGE_CAKEOVEN_TRAY->mHeight = 9 * 10;
  IMAGE_CAKEOVEN_FLAME->mHeight = 19 * 10;
  std::unique_ptr<Cake> cake(CakeOf({kLayerBase}));
  // Gives the cake a picture that the test can look up among the draws, to tell whether the cake
  // is shown.
  cake->layers[0]->SetImage(IMAGE_COOKIE);
  cake->layers[0]->UpdateSizeFromImage();
  GameTest::RecordingGraphics rec;
  // The times fall between the marks of a 10 s bake, at 8.0, 8.2, 8.4, 9.4 and 9.6 s. The flames
  // belong to the stretch from 8.4 to 9.4 s, and from then until 9.6 s no cake is visible.
  struct Case {
    float elapsed;  // -1: idle
    bool withCake;
    int trayCell;
    Zuvi::Image* doorPicture;  // the picture at the door's place, or none
    int flameCell;             // -1: no flames
    bool cakeShown;
  } cases[] = {
      {8.1f, false, 0, &second, -1, false},  // no cake inside: the tray stays in
      {5.0f, true, 0, &second, -1, true},
      {8.1f, true, 2, &second, -1, true},  // the tray comes out, the cake starts to burn
      {8.3f, true, 4, &second, -1, true},  // sinking
      {9.0f, true, 4, &second, 11, false},  // in flames
      {9.5f, true, 2, &second, -1, false},
      {9.8f, true, 0, &third, -1, true},  // the new cake slides in
      {-1.0f, true, 0, &door, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "elapsed " << c.elapsed);
    // One cake serves as the old one before the last mark and as the new one after it; the oven
    // tells them apart by time alone.
    oven.cake = c.withCake ? cake.get() : nullptr;
    oven.timeLeft = c.elapsed < 0 ? 0.0f : oven.time - c.elapsed;
    rec.screen.draws.clear();
    oven.Draw(rec.g, 0, 0, 1.0f, 1.0f);
    auto tray = rec.screen.Of(IMAGE_CAKEOVEN_TRAY);
    ASSERT_EQ(tray.size(), 1u);
    EXPECT_EQ(tray[0].src.mY, c.trayCell * 10);
    EXPECT_EQ(tray[0].dest, Zuvi::Rect(115, 226, 64, 17));
    // Exactly one of the three pictures may appear at the door's place, so the other two are
    // checked for absence as well.
    for (Zuvi::Image* picture : {&second, &third, &door}) {
      auto drawn = rec.screen.Of(picture);
      EXPECT_EQ(drawn.size(), picture == c.doorPicture ? 1u : 0u);
      if (!drawn.empty()) {
        // The place is fixed at 12 right of and 15 below the oven's corner, while the width
        // follows the picture drawn.
        EXPECT_EQ(drawn[0].dest, Zuvi::Rect(112, 215, picture->GetWidth(), 10));
      }
    }
    auto flames = rec.screen.Of(IMAGE_CAKEOVEN_FLAME);
    EXPECT_EQ(flames.size(), c.flameCell < 0 ? 0u : 1u);
    if (!flames.empty()) {
      EXPECT_EQ(flames[0].src.mY, c.flameCell * 10);
    }
    EXPECT_EQ(rec.screen.Of(IMAGE_COOKIE).size(), c.cakeShown ? 1u : 0u);
    // The trash picture is drawn once in every phase, with or without a cake.
    EXPECT_EQ(rec.screen.Of(&trash).size(), 1u);
  }
  // The cake belongs to the unique_ptr, which is destroyed before the oven, so the oven must not
  // keep pointing to it.
  oven.cake = nullptr;
}

}  // namespace

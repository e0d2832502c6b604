// A customer drawn and hit-tested: the frames of its animations, the hop,
// the outline of a hovered or bored customer, the order bubble with the
// wrapping of the delivered cake, the payment marker and the hearts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BoundResources.h"
#include "GameTestKit.h"
#include "KitchenTestKit.h"
#include "framework/graphics/MemoryImage.h"
#include "game/cakes/Cake.h"
#include "game/customers/Customer.h"
#include "game/resources/ResourceIds.h"

namespace {

using GameTest::DrawRecord;

// The first queue place of the first kitchen: the customer stands at
// (660, 578), its bubble and money at (735, 480).  The Normal strip is
// 120 x 1472 in 8 rows; the art's sizes for the bubble, box and money.
class CustomerDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    app.hasFocus = true;
    images.Bind(IMAGE_CIRCLE, 106, 92);
    images.Bind(IMAGE_CIRCLE_HL, 106, 92);
    images.Bind(IMAGE_BOX_TOP, 2520, 140);
    images.Bind(IMAGE_BOX_BOTTOM, 64, 66);
    images.Bind(IMAGE_MONEY, 40, 40);
    images.Bind(IMAGE_MONEY_FL, 40, 40);
    customer = std::make_unique<Customer>();
    normal = images.Bind(customer->images[CUSTOMER_NORMAL].image, 120, 1472, 8);
    customer->x = 660.0f;
    customer->y = 578.0f;
    customer->payment.moneyX = 735;
    customer->payment.moneyY = 480;
    customer->menuTime = 0.0f;
  }

  std::vector<DrawRecord> Draw() {
    rec.screen.draws.clear();
    customer->Draw(&rec.g);
    return rec.screen.draws;
  }

  GameTest::TestGameApp app;
  GameTest::BoundResources resources;  // every other picture: 10 x 10
  std::unique_ptr<Customer> customer;  // outlives the stand-ins bound into it
  KitchenTest::StandInImages images;
  GameTest::RecordingGraphics rec;
  Zuvi::Image* normal = nullptr;
};

TEST_F(CustomerDraw, WaitingCustomerShowsSpriteBubbleAndHeartsOnTheBubble) {
  Zuvi::Image* heart = images.Bind(customer->heartsRow.animations[HEART_REST].image, 14, 14);
  Zuvi::Image* out = images.Bind(customer->heartsRow.animations[HEART_OUT].image, 22, 132, 6);
  customer->heartsRow.shown = 2;
  customer->heartsRow.entries = {{HEART_REST, heart, 0, 0, 0, 0.0f}, {HEART_OUT, out, 3, -4, -4, 0.0f}};

  auto draws = Draw();
  ASSERT_EQ(draws.size(), 4u);
  // The sprite's bottom centre on the point; frame 0 is the strip's last cell.
  EXPECT_EQ(draws[0].source, normal);
  EXPECT_EQ(draws[0].dest, Zuvi::Rect(600, 394, 120, 184));
  EXPECT_EQ(draws[0].src, Zuvi::Rect(0, 7 * 184, 120, 184));
  EXPECT_FLOAT_EQ(customer->centreX, 660.0f);
  EXPECT_FLOAT_EQ(customer->centreY, 486.0f);
  // The circle 2.3 x 0.45 of its size round the money point.
  EXPECT_EQ(draws[1].source, IMAGE_CIRCLE);
  EXPECT_EQ(draws[1].dest, Zuvi::Rect(680, 432, 109, 95));
  // The hearts right to left a third of the spacing (19 px) apart, the row
  // (19 + 14 px wide) centred over the bubble's round part (10 px right of
  // the money point) with their middles on its top (43 px above it); the
  // bursting one at its animation's offset.
  EXPECT_EQ(draws[2].source, heart);
  EXPECT_EQ(draws[2].dest, Zuvi::Rect(747, 430, 14, 14));
  EXPECT_EQ(draws[3].source, out);
  EXPECT_EQ(draws[3].dest, Zuvi::Rect(724, 426, 22, 22));
  EXPECT_EQ(draws[3].src, Zuvi::Rect(0, 3 * 22, 22, 22));

  // Under the mouse the highlighted circle; while reading the menu none.
  customer->hovered = true;
  Draw();
  EXPECT_EQ(rec.screen.Of(IMAGE_CIRCLE_HL).size(), 1u);
  customer->menuTime = 1.0f;
  Draw();
  EXPECT_TRUE(rec.screen.Of(IMAGE_CIRCLE).empty());
  EXPECT_TRUE(rec.screen.Of(IMAGE_CIRCLE_HL).empty());
}

TEST_F(CustomerDraw, ServedCustomerWrapsThenLeavesItsMoneyThenPuffs) {
  customer->order = std::make_unique<Cake>();
  customer->bubble.cake = customer->order.get();
  customer->served = true;
  customer->hovered = true;
  customer->serveCountdown = 1.0f;
  auto draws = Draw();
  // The box over the bubble; no circle, no outline: the plain sprite.
  EXPECT_TRUE(customer->bubble.wrapping);
  EXPECT_TRUE(rec.screen.Of(IMAGE_CIRCLE).empty());
  EXPECT_EQ(rec.screen.Of(IMAGE_BOX_TOP).size(), 1u);
  ASSERT_EQ(rec.screen.Of(normal).size(), 1u);
  EXPECT_EQ(rec.screen.Of(normal)[0].color, Zuvi::Color::White);
  EXPECT_FALSE(customer->HitTest(660.0f, 500.0f));

  // Wrapped: the money shows and the hover halo is back, 4 pixels wider
  // all round, under the whole cell.
  customer->serveCountdown = 0.0f;
  draws = Draw();
  EXPECT_FALSE(customer->bubble.wrapping);
  ASSERT_EQ(rec.screen.Of(IMAGE_MONEY_FL).size(), 1u);
  EXPECT_EQ(rec.screen.Of(IMAGE_MONEY_FL)[0].dest, Zuvi::Rect(736, 460, 40, 40));
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[1].dest, Zuvi::Rect(596, 390, 128, 192));
  EXPECT_EQ(draws[2].source, normal);
  EXPECT_EQ(draws[2].dest, Zuvi::Rect(600, 394, 120, 184));
  EXPECT_EQ(draws[2].color, Zuvi::Color::White);
  EXPECT_TRUE(customer->HitTest(660.0f, 500.0f));

  // Gone from its place: only the money.
  customer->serveCountdown = -0.01f;
  customer->payment.blinkTimer = 0.5f;
  draws = Draw();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].source, IMAGE_MONEY);
  EXPECT_FALSE(customer->HitTest(660.0f, 500.0f));

  // The puff, translucent, at its cel; then the money.
  Zuvi::Image* puff = images.Bind(customer->leaving.image, 140, 700, 5);
  customer->leavingActive = true;
  customer->leaving.cel = 4;
  customer->leaving.x = 590;
  customer->leaving.y = 416;
  draws = Draw();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].source, puff);
  EXPECT_EQ(draws[0].dest, Zuvi::Rect(590, 416, 140, 140));
  EXPECT_EQ(draws[0].src, Zuvi::Rect(0, 560, 140, 140));
  EXPECT_EQ(draws[0].color, Zuvi::Color(255, 255, 255, 200));
  EXPECT_EQ(draws[1].source, IMAGE_MONEY);
  // A customer who walked out unserved leaves only its puff.
  customer->served = false;
  EXPECT_EQ(Draw().size(), 1u);
}

TEST_F(CustomerDraw, StripsPlayFromTheirLastCellAndHappyEndsInNormal) {
  struct Case {
    CustomerState state;
    std::vector<int> sequence;  // as stored: last frame first
    // Per draw: the state whose picture shows, and the cell.
    std::vector<std::pair<CustomerState, int>> shown;
  } cases[] = {
      {CUSTOMER_NORMAL, {}, {{CUSTOMER_NORMAL, 3}, {CUSTOMER_NORMAL, 2}, {CUSTOMER_NORMAL, 1}, {CUSTOMER_NORMAL, 0},
                              {CUSTOMER_NORMAL, 3}}},
      // The frames 0, 0, 2 in file order.
      {CUSTOMER_NORMAL, {2, 0, 0}, {{CUSTOMER_NORMAL, 3}, {CUSTOMER_NORMAL, 3}, {CUSTOMER_NORMAL, 1},
                                     {CUSTOMER_NORMAL, 3}}},
      {CUSTOMER_HAPPY, {}, {{CUSTOMER_HAPPY, 3}, {CUSTOMER_HAPPY, 2}, {CUSTOMER_HAPPY, 1}, {CUSTOMER_HAPPY, 0},
                             {CUSTOMER_HAPPY, 3}, {CUSTOMER_NORMAL, 2}}},
      {CUSTOMER_MENU, {}, {{CUSTOMER_MENU, 3}, {CUSTOMER_MENU, 2}, {CUSTOMER_MENU, 1}, {CUSTOMER_MENU, 0},
                            {CUSTOMER_MENU, 3}, {CUSTOMER_MENU, 2}}},
  };
  customer->menuTime = 1.0f;  // no bubble
  Zuvi::Image* strips[5] = {};
  for (int s : {CUSTOMER_NORMAL, CUSTOMER_MENU, CUSTOMER_HAPPY})
    strips[s] = images.Bind(customer->images[s].image, 10, 40, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    SCOPED_TRACE(c.sequence.size());
    for (CharacterImage& picture : customer->images) picture.sequence = c.sequence;
    customer->state = c.state;
    customer->frame = 0;
    customer->frameTimer = 0.0f;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      auto draws = Draw();
      ASSERT_EQ(draws.size(), 1u) << i;
      EXPECT_EQ(draws[0].source, strips[c.shown[i].first]) << i;
      EXPECT_EQ(draws[0].src.mY, 10 * c.shown[i].second) << i;
      // Past the frame's time: the next draw shows the next frame.
      customer->frameTimer = 0.11f;
    }
  }
  // Not yet past the frame's time: the frame stays.
  customer->state = CUSTOMER_NORMAL;
  customer->frame = 1;
  customer->frameTimer = 0.1f;
  Draw();
  EXPECT_EQ(customer->frame, 1);
  // A state the type has no picture for shows the Normal one.
  customer->state = CUSTOMER_EATING;
  auto draws = Draw();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].source, strips[CUSTOMER_NORMAL]);
}

TEST_F(CustomerDraw, FrameTimesComeFromTheLastTimingHoldingTheFrame) {
  customer->images[CUSTOMER_MENU].timings = {{0, 4, 0.2f}, {2, 3, 0.5f}};
  struct Case {
    int state, frame;
    float seconds;
  } cases[] = {{CUSTOMER_MENU, 0, 0.2f}, {CUSTOMER_MENU, 2, 0.5f}, {CUSTOMER_MENU, 3, 0.2f},
               {CUSTOMER_MENU, 4, 0.1f}, {CUSTOMER_NORMAL, 0, 0.1f}, {5, 0, 0.0f},
               {-1, 0, 0.0f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(customer->FrameTime(c.state, c.frame), c.seconds) << c.state << " " << c.frame;
}

TEST_F(CustomerDraw, HopGoesOutAlongTheCurveAndBack) {
  struct Case {
    std::vector<std::pair<float, float>> curve;
    float length, elapsed;
    float dx, dy;
  } cases[] = {
      // Straight up 10 over a second: out for half of it, back for the other.
      {{{0, 0}, {0, 10}}, 10, 0.0f, 0, 0},
      {{{0, 0}, {0, 10}}, 10, 0.25f, 0, -2.5f},
      {{{0, 0}, {0, 10}}, 10, 0.5f, 0, -10},
      {{{0, 0}, {0, 10}}, 10, 0.75f, 0, -2.5f},
      // A bent curve: into its first and to the end of its second segment.
      {{{0, 0}, {3, 4}, {3, 10}}, 11, 0.25f, 1.65f, -2.2f},
      {{{0, 0}, {3, 4}, {3, 10}}, 11, 0.5f, 3, -10},
      // A curve that does not start at the origin moves the sprite at rest.
      {{{2, 1}, {2, 5}}, 4, 0.0f, 2, -1},
      // Beyond the curve, and a curve of one point: no move.
      {{{0, 0}, {0, 10}}, 20, 0.5f, 0, 0},
      {{{5, 5}}, 0, 0.0f, 0, 0},
  };
  customer->hopTime = 1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    customer->hopCurve = c.curve;
    customer->hopLength = c.length;
    customer->hopElapsed = c.elapsed;
    float x = 100.0f, y = 200.0f;
    customer->HopOffset(x, y);
    EXPECT_NEAR(x, 100.0f + c.dx, 1e-4f);
    EXPECT_NEAR(y, 200.0f + c.dy, 1e-4f);
  }
}

TEST_F(CustomerDraw, HitTestsTheNormalSpriteWhereverItHopsAndThenTheBubble) {
  // A bored picture of another size does not change the rectangle.
  images.Bind(customer->images[CUSTOMER_BORED].image, 40, 40, 1);
  customer->state = CUSTOMER_BORED;
  customer->images[CUSTOMER_NORMAL].offsetX = 5.0f;
  customer->bubble.anchorX = 600.0f;
  customer->bubble.anchorY = 394.0f;
  customer->bubble.centreX = 735.0f;
  customer->bubble.centreY = 480.0f;
  struct Case {
    const char* what;
    float px, py;
    bool hit;
  } cases[] = {
      {"sprite", 650, 500, true},
      {"sprite's edges", 605, 394, true},
      {"left of the offset sprite", 604, 500, false},
      {"bottom edge", 725, 578, true},
      {"below", 650, 579, false},
      {"bubble, not sprite", 740, 470, true},
      {"bubble's rim, 47 out", 782, 480, true},
      {"past the rim, 48 out", 783, 480, false},
  };
  for (const Case& c : cases) EXPECT_EQ(customer->HitTest(c.px, c.py), c.hit) << c.what;

  // The bubble counts only once the order shows and until it is served.
  customer->menuTime = 0.5f;
  EXPECT_FALSE(customer->HitTest(740, 470));
  customer->menuTime = 0.0f;
  customer->served = true;
  EXPECT_FALSE(customer->HitTest(740, 470));
  EXPECT_TRUE(customer->HitTest(650, 500));

  // Hopping 10 up takes the rectangle along.
  customer->hopCurve = {{0, 0}, {0, 10}};
  customer->hopTime = 1.0f;
  customer->hopLength = 10.0f;
  customer->hopElapsed = 0.5f;
  EXPECT_TRUE(customer->HitTest(650, 385));
  EXPECT_FALSE(customer->HitTest(650, 570));

  // Nothing is hit while the window is inactive.
  app.hasFocus = false;
  EXPECT_FALSE(customer->HitTest(650, 500));
}

TEST(CustomerBlink, AlphaRisesAndFallsOverTheHalfSecondThenStartsAgain) {
  Customer c;
  EXPECT_EQ(c.blinkAlpha, 255);
  const int expected[] = {127, 255, 127, 0, 0, 127};
  for (int alpha : expected) {
    c.StepBlink(0.125f);
    EXPECT_EQ(c.blinkAlpha, alpha) << c.blinkTime;
  }
}

// A 3 x 3 source whose middle pixel is the figure (the faint corner, alpha
// below 128, is not) and what each pixel of the 7 x 7 target becomes with a
// margin of 2: 'c' the colour, 'r' the rim, 'h' the rim at half alpha (the
// smoothed edge), '.' clear.
TEST(OutlineImage, HaloAroundTheFigureEndingInItsRim) {
  const char* target[] = {
      ".......",
      "...h...",
      "..rrr..",
      ".hrcrh.",
      "..rrr..",
      "...h...",
      ".......",
  };
  Zuvi::MemoryImage from, to;
  from.Create(3, 3);
  to.Create(7, 7);
  uint32_t* in = from.GetBits();
  for (int i = 0; i < 9; ++i) in[i] = 0x00FFFFFFu;
  in[4] = 0xFF123456u;
  in[0] = 0x64FFFFFFu;
  for (int i = 0; i < 49; ++i) to.GetBits()[i] = 0x12345678u;

  BuildOutlineImage(&from, &to, Zuvi::Color(10, 20, 30), Zuvi::Color(200, 100, 50), 2);
  const uint32_t* out = to.GetBits();
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j) {
      const char want = target[i][j];
      const uint32_t expected = want == 'c'   ? 0xFF0A141Eu
                                : want == 'r' ? 0xFFC86432u
                                : want == 'h' ? 0x80C86432u
                                              : 0u;
      EXPECT_EQ(out[i * 7 + j], expected) << "row " << i << " column " << j;
    }
}

// The outline drawn into real pixels: a 4 x 4 cell with a blue 2 x 2 block
// in its middle at (20, 20).
class CustomerOutline : public ::testing::Test {
 protected:
  void SetUp() override {
    strip.Create(4, 8);
    strip.mNumRows = 2;
    uint32_t* bits = strip.GetBits();
    for (int i = 0; i < 32; ++i) bits[i] = 0;
    for (int y : {5, 6})
      for (int x : {1, 2}) bits[y * 4 + x] = 0xFF0000FFu;
    strip.OnPixelsChanged();
    customer.images[CUSTOMER_NORMAL].image = &strip;
    customer.images[CUSTOMER_BORED].image = &strip;
    customer.x = 22.0f;
    customer.y = 24.0f;
    customer.menuTime = 1.0f;  // no bubble
    Clear();
  }
  void Clear() {
    screen.Create(40, 40);
    g = std::make_unique<Zuvi::Graphics>(&screen);
    g->SetColor(Zuvi::Color::White);
    g->FillRect(0, 0, 40, 40);
    g->SetNearestStretch(true);
  }
  uint32_t At(int x, int y) { return screen.GetBits()[y * 40 + x]; }
  // The blits may carry a level of 255 as 254.
  static bool Near(uint32_t p, uint32_t rgb) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) > 2) return false;
    return true;
  }
  static int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
  static int Green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
  static int Blue(uint32_t p) { return static_cast<int>(p & 0xFF); }

  GameTest::TestGameApp app;
  Zuvi::MemoryImage strip, screen;
  std::unique_ptr<Zuvi::Graphics> g;
  Customer customer;
};

// The cell stays whole on top; the halo shows around it, berry red pulsing
// with the blink for a bored customer, lemon under the mouse.
TEST_F(CustomerOutline, TheCellStaysWholeInsideItsHalo) {
  struct Case {
    const char* what;
    bool hovered;
    int blinkAlpha;
    uint32_t around;  // two pixels left of the figure
  };
  const Case cases[] = {
      {"bored, the pulse at its top", false, 255, 0xE8474Cu},
      {"bored, the pulse at its bottom", false, 0, 0xFFFFFFu},
      {"under the mouse", true, 0, 0xFFF2A8u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    customer.state = CUSTOMER_BORED;
    customer.hovered = c.hovered;
    customer.blinkAlpha = c.blinkAlpha;
    customer.Draw(g.get());
    EXPECT_TRUE(Near(At(21, 21), 0x0000FFu)) << std::hex << At(21, 21);
    EXPECT_TRUE(Near(At(22, 22), 0x0000FFu)) << std::hex << At(22, 22);
    EXPECT_TRUE(Near(At(19, 21), c.around)) << std::hex << At(19, 21);
    EXPECT_TRUE(Near(At(24, 22), c.around)) << std::hex << At(24, 22);
    EXPECT_TRUE(Near(At(15, 21), 0xFFFFFFu)) << std::hex << At(15, 21);
  }
  // The customer's own picture is untouched.
  EXPECT_EQ(strip.GetBits()[4], 0u);
}

// Each halo is built the first time its cell is drawn highlighted and kept:
// later frames draw the same picture.
TEST_F(CustomerOutline, AHaloIsBuiltOncePerStateCellAndKind) {
  customer.state = CUSTOMER_BORED;
  customer.Draw(g.get());
  ASSERT_EQ(customer.halos.size(), 1u);
  const Zuvi::Image* first = customer.halos.begin()->second.get();
  for (int i = 0; i < 3; ++i) customer.Draw(g.get());
  ASSERT_EQ(customer.halos.size(), 1u);
  EXPECT_EQ(customer.halos.begin()->second.get(), first);

  customer.hovered = true;  // another kind of halo for the same cell
  customer.Draw(g.get());
  EXPECT_EQ(customer.halos.size(), 2u);
  customer.frame = 1;  // the strip's other cell
  customer.Draw(g.get());
  EXPECT_EQ(customer.halos.size(), 3u);
  // Frame 0 shows the strip's last cell (1), frame 1 its first.
  EXPECT_EQ(customer.halos.count({CUSTOMER_BORED, 1, true}), 1u);
  EXPECT_EQ(customer.halos.count({CUSTOMER_BORED, 1, false}), 1u);
  EXPECT_EQ(customer.halos.count({CUSTOMER_BORED, 0, false}), 1u);
}

class Bubble : public ::testing::Test {
 protected:
  void SetUp() override {
    images.Bind(IMAGE_CIRCLE, 106, 92);
    images.Bind(IMAGE_CIRCLE_HL, 106, 92);
    images.Bind(IMAGE_BOX_TOP, 2520, 140);
    images.Bind(IMAGE_BOX_BOTTOM, 64, 66);
    layerImage = images.Bind(layerSlot, 50, 30);
    bubble = std::make_unique<OrderBubble>();
    bubble->centreX = 735.0f;
    bubble->centreY = 480.0f;
    for (CakeLayerKind kind : {kLayerBase, kLayerFrost}) {
      auto layer = std::make_unique<CakeLayer>(kind);
      layer->image = layerImage;
      layer->width = 50.0f;
      layer->height = 30.0f;
      layer->step = 10;
      cake.AddLayer(layer);
    }
    bubble->cake = &cake;
  }
  std::vector<DrawRecord> Draw() {
    rec.screen.draws.clear();
    bubble->Draw(&rec.g);
    return rec.screen.draws;
  }

  GameTest::TestGameApp app;
  Zuvi::Image* layerSlot = nullptr;
  KitchenTest::StandInImages images;
  Zuvi::Image* layerImage = nullptr;
  GameTest::RecordingGraphics rec;
  std::unique_ptr<OrderBubble> bubble;
  Cake cake;
};

TEST_F(Bubble, ShowsTheCakeRevealingItsLayersAndBlinksRedAtARefusal) {
  Draw();
  ASSERT_EQ(rec.screen.Of(IMAGE_CIRCLE).size(), 1u);
  EXPECT_EQ(rec.screen.Of(IMAGE_CIRCLE)[0].color, Zuvi::Color::White);
  EXPECT_EQ(rec.screen.Of(layerImage).size(), 2u);
  // The cake stands right of the middle, its foot low in the bubble.
  EXPECT_FLOAT_EQ(cake.x, 746.0f);
  EXPECT_GT(cake.y, 480.0f);
  EXPECT_LT(cake.y, 432.0f + 95.0f);

  bubble->revealTimer = 1.9f;  // the top layer still hidden
  Draw();
  EXPECT_EQ(rec.screen.Of(layerImage).size(), 1u);

  struct Case {
    float timer;
    int counter;
    int green;
  } blinks[] = {{1.0f, 0, 100}, {1.0f, 30, 100}, {1.0f, 31, 255}, {0.0f, 0, 255}};
  for (const Case& c : blinks) {
    bubble->blinkTimer = c.timer;
    bubble->blinkCounter = c.counter;
    Draw();
    ASSERT_EQ(rec.screen.Of(IMAGE_CIRCLE).size(), 1u);
    EXPECT_EQ(rec.screen.Of(IMAGE_CIRCLE)[0].color, Zuvi::Color(255, c.green, c.green)) << c.counter;
  }

  // A display-case order has a larger bubble.
  bubble->displayOrder = true;
  Draw();
  EXPECT_EQ(rec.screen.Of(IMAGE_CIRCLE)[0].dest.mWidth, 131);

  // Without a cake only the circle.
  bubble->cake = nullptr;
  EXPECT_EQ(Draw().size(), 1u);
}

TEST_F(Bubble, WrappingClosesTheBoxOverTheCakeWithOneSound) {
  bubble->wrapping = true;
  struct Case {
    int frame;
    bool front, cakeShows;
    int lidAlpha;
  } cases[] = {
      {0, false, true, 150}, {5, true, true, 255}, {7, true, false, 255},
      {15, true, false, 255}, {16, false, false, 150}, {20, false, false, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    bubble->wrapFrame = c.frame;
    Draw();
    EXPECT_TRUE(rec.screen.Of(IMAGE_CIRCLE).empty());
    EXPECT_EQ(rec.screen.Of(IMAGE_BOX_BOTTOM).size(), c.front ? 1u : 0u);
    if (c.front) {
      EXPECT_EQ(rec.screen.Of(IMAGE_BOX_BOTTOM)[0].dest, Zuvi::Rect(713, 447, 64, 66));
    }
    EXPECT_EQ(rec.screen.Of(layerImage).empty(), !c.cakeShows);
    auto lid = rec.screen.Of(IMAGE_BOX_TOP);
    ASSERT_EQ(lid.size(), 1u);
    EXPECT_EQ(lid[0].dest, Zuvi::Rect(685, 382, 120, 140));
    EXPECT_EQ(lid[0].src, Zuvi::Rect(c.frame * 120, 0, 120, 140));
    EXPECT_EQ(lid[0].color.mAlpha, c.lidAlpha);
  }
  EXPECT_EQ(std::count(app.effects.begin(), app.effects.end(), SOUND_WRAP), 1);
}

TEST_F(Bubble, HitTestIsInsideTheCircle) {
  EXPECT_TRUE(bubble->HitTest(735.0f, 480.0f));
  EXPECT_TRUE(bubble->HitTest(735.0f, 527.6f));
  EXPECT_FALSE(bubble->HitTest(735.0f, 527.8f));
  EXPECT_FALSE(bubble->HitTest(688.0f, 433.0f));
}

TEST(PaymentMarkerDraw, MoneyFlashesAtItsPlace) {
  KitchenTest::StandInImages images;
  images.Bind(IMAGE_MONEY, 40, 40);
  images.Bind(IMAGE_MONEY_FL, 40, 40);
  PaymentMarker marker;
  marker.moneyX = 435;
  marker.moneyY = 480;
  GameTest::RecordingGraphics rec;
  for (float t : {0.36f, 0.35f}) {
    marker.blinkTimer = t;
    rec.screen.draws.clear();
    marker.Draw(&rec.g);
    ASSERT_EQ(rec.screen.draws.size(), 1u);
    EXPECT_EQ(rec.screen.draws[0].source, t > 0.35f ? IMAGE_MONEY : IMAGE_MONEY_FL);
    EXPECT_EQ(rec.screen.draws[0].dest, Zuvi::Rect(436, 460, 40, 40));
  }
}

TEST(HeartsRowDraw, EntriesWithoutAPictureTakeNoPlace) {
  KitchenTest::StandInImages images;
  Zuvi::Image* slot = nullptr;
  Zuvi::Image* in = images.Bind(slot, 14, 70, 5);
  HeartsRow row;
  row.originX = 100;
  row.originY = 50;
  row.spacing = 20.0f;
  row.shown = 3;
  row.entries = {{HEART_IN, in, 4, 0, 0, 0.0f}, {HEART_REST, nullptr, 0, 0, 0, 0.0f}, {HEART_IN, in, 1, 2, -3, 0.0f}};
  GameTest::RecordingGraphics rec;
  row.Draw(&rec.g);
  ASSERT_EQ(rec.screen.draws.size(), 2u);
  EXPECT_EQ(rec.screen.draws[0].dest, Zuvi::Rect(126, 50, 14, 14));
  EXPECT_EQ(rec.screen.draws[0].src, Zuvi::Rect(0, 56, 14, 14));
  EXPECT_EQ(rec.screen.draws[1].dest, Zuvi::Rect(122, 47, 14, 14));
  EXPECT_EQ(rec.screen.draws[1].src, Zuvi::Rect(0, 14, 14, 14));
}

}  // namespace

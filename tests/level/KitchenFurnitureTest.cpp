// The kitchen's furniture: the TV set's channels and switching, its screen,
// the trash that disposes of cakes and runs its lid, and the display case
// and shelf drawing the cakes they hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "KitchenTestKit.h"
#include "framework/graphics/MemoryImage.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeList.h"
#include "game/kitchen/DisplayCase.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "game/kitchen/Shelf.h"
#include "game/kitchen/TVSet.h"
#include "game/kitchen/Trash.h"
#include "game/resources/ResourceIds.h"

namespace {

using KitchenTest::Tag;

// A TV set at (100, 50) whose button is at (110, 60) relative, 20 x 20;
// its screen is (10, 10, 80, 60) relative.  Sounds get ids of their own.
class TVSetTest : public ::testing::Test {
 protected:
  // The sound ids are globals shared by the whole test program, so their old values are kept here
  // and put back in TearDown. The values 901 and 902 need to differ, because the tests tell the
  // noise from the channel's sound by the number logged in app.effects. Both strips are 240 high
  // in four rows, which makes a row 60 high, the height of the set's screen.
  void SetUp() override {
    savedNoise = SOUND_TV_NOISE;
    savedCartoon = SOUND_TV_CARTOON;
    SOUND_TV_NOISE = 901;
    SOUND_TV_CARTOON = 902;
    images.Bind(IMAGE_TVSET, 160, 120);
    images.Bind(IMAGE_TV_NOISE, 80, 240, 4);
    images.Bind(IMAGE_TV_CARTOON, 80, 240, 4);
    images.Bind(IMAGE_TVBUTTON_DOWN, 20, 20);
    images.Bind(IMAGE_TVBUTTON_OVER, 20, 20);
  }
  void TearDown() override {
    SOUND_TV_NOISE = savedNoise;
    SOUND_TV_CARTOON = savedCartoon;
  }

  // A set with channels of these guids (ids 1, 2, 3 ...), the first with a
  // picture and a sound.
  std::unique_ptr<TVSet> MakeSet(const std::vector<std::string>& guids, float time = 5.0f) {
    // The screen's rectangle is relative to the set: (100 + 10, 50 + 10) puts it at (110, 60) when
    // drawn unscaled.
    std::unique_ptr<TVSet> set(TVSet::Create(
        Tag("<TVSet main_img=\"IMAGE_TVSET\" noise_img=\"IMAGE_TV_NOISE\" noise_anim_count=\"4\" time=\"" +
            std::to_string(time) +
            "\" x_global=\"100\" y_global=\"50\" width_global=\"160\" height_global=\"120\""
            " x_main=\"10\" y_main=\"10\" width_main=\"80\" height_main=\"60\"/>")));
    // The buttons all share one rectangle, so a click at one point works whichever channel is
    // current. Ids count from 1 while indexes in options count from 0.
    for (size_t i = 0; i < guids.size(); ++i) {
      std::string xml = "<Form id=\"" + std::to_string(i + 1) + "\" guid=\"" + guids[i] +
                        "\" x=\"110\" y=\"60\" width=\"20\" height=\"20\" image=\"IMAGE_TVBUTTON_DOWN\""
                        " image_hl=\"IMAGE_TVBUTTON_OVER\"";
      if (i == 0) xml += " image_anim=\"IMAGE_TV_CARTOON\" count_anim=\"4\" sfx=\"SOUND_TV_CARTOON\"";
      set->options.push_back(Form::Create(Tag(xml + "/>")));
    }
    return set;
  }

  // The button covers (210, 110) to (230, 130) in global coordinates, that is (100 + 110, 50 + 60)
  // and 20 on from there; the point lies 5 inside its corner.
  bool Click(TVSet& set) { return set.HitTest(215.0f, 115.0f); }
  // Counts over the whole log since the test began, so a caller that wants the sounds of one step
  // has to compare before and after.
  int NoiseSounds() const {
    int n = 0;
    for (int id : app.effects) n += id == 901;
    return n;
  }

  GameTest::TestGameApp app;
  KitchenTest::StandInImages images;
  CakeList cakes;
  int savedNoise = 0, savedCartoon = 0;
};

TEST_F(TVSetTest, ReaderTakesTheNoiseStripAndStartsInactiveAndOff) {
  auto set = MakeSet({"a"});
  EXPECT_EQ(set->secondImage, IMAGE_TV_NOISE);
  EXPECT_EQ(set->mainX, 10);
  EXPECT_EQ(set->mainHeight, 60);
  EXPECT_EQ(set->time, 5.0f);
  EXPECT_FALSE(set->active);
  EXPECT_EQ(set->timeLeft, 0.0f);
  EXPECT_EQ(set->Channel(), nullptr);
}

// The waits of 0.6 add up to more than a second, so the switch would end early if a click did not
// set timeLeft back to 1. After the last click, 0.9 leaves 0.1 and the next 0.2 passes zero.
TEST_F(TVSetTest, ThreeClicksInOneSwitchStartTheThirdChannelASecondAfterTheLast) {
  auto set = MakeSet({"cartoon", "news", "food"});
  ASSERT_TRUE(Click(*set));
  EXPECT_TRUE(set->switching);
  EXPECT_EQ(set->channel, 0);
  set->Update(cakes, 0.6f);
  ASSERT_TRUE(Click(*set));
  EXPECT_EQ(set->channel, 1);
  EXPECT_EQ(set->timeLeft, 1.0f) << "each click restarts the second";
  set->Update(cakes, 0.6f);
  ASSERT_TRUE(Click(*set));
  EXPECT_EQ(set->channel, 2);
  EXPECT_EQ(NoiseSounds(), 3);

  set->Update(cakes, 0.9f);
  EXPECT_TRUE(set->switching);
  EXPECT_TRUE(set->pendingGuid.empty());
  set->Update(cakes, 0.2f);
  EXPECT_FALSE(set->switching);
  EXPECT_EQ(set->pendingGuid, "food");
  // The overshoot of 0.1 is not taken off the channel's time: it starts with the full 5 seconds.
  EXPECT_EQ(set->timeLeft, 5.0f);
  EXPECT_EQ(app.effects.back(), 901) << "the third channel has no sound of its own";
}

TEST_F(TVSetTest, ClicksWhileAChannelRunsOrOffTheButtonChangeNothing) {
  auto set = MakeSet({"cartoon", "news"});
  EXPECT_FALSE(set->HitTest(100.0f, 50.0f)) << "the set itself is not the button";
  Click(*set);
  // Exactly one second is enough: the switch ends when timeLeft reaches 0, not on the update after
  // it.
  set->Update(cakes, 1.0f);
  ASSERT_EQ(set->pendingGuid, "cartoon");
  EXPECT_EQ(app.effects.back(), 902) << "the channel's sound plays as it starts";
  // Emptied by hand so that the state resembles a set whose start has already been taken up; the
  // channel itself goes on running with its time unchanged.
  set->pendingGuid.clear();
  const size_t sounds = app.effects.size();
  EXPECT_TRUE(Click(*set)) << "a hit, though nothing changes";
  EXPECT_EQ(set->channel, 0);
  EXPECT_FALSE(set->switching);
  EXPECT_EQ(set->timeLeft, 5.0f);
  EXPECT_EQ(app.effects.size(), sounds);

  auto bare = MakeSet({});
  EXPECT_FALSE(Click(*bare)) << "a set without channels has no button";
}

// The next channel is found by looking up the current guid from the front and stepping one on.
// With x at 0 and 1, the lookup from index 1 finds index 0 again and gives 1, so clicks alone do
// not get past the second x.
TEST_F(TVSetTest, EqualGuidsMoveOnFromTheFirstOfThem) {
  auto set = MakeSet({"x", "x", "y"});
  Click(*set);  // x (0)
  Click(*set);  // after the first x: 1
  EXPECT_EQ(set->channel, 1);
  Click(*set);  // 1 carries x too: after the first x again
  EXPECT_EQ(set->channel, 1);
  // Set directly because clicking cannot reach y here. From index 2 the step goes to 3, which
  // wraps to 0.
  set->channel = 2;
  Click(*set);  // after the last comes the first
  EXPECT_EQ(set->channel, 0);
}

// The times 2, 1.5 and 0.5 are exact in binary, so the subtraction gives a true 0 and the test
// really checks the boundary, free of rounding.
TEST_F(TVSetTest, AChannelEndsOnTheUpdateThatReachesZero) {
  auto set = MakeSet({"cartoon"}, 2.0f);
  Click(*set);
  set->Update(cakes, 1.0f);
  ASSERT_EQ(set->timeLeft, 2.0f);
  set->Update(cakes, 1.5f);
  EXPECT_EQ(set->channel, 0);
  set->Update(cakes, 0.5f);  // exactly 0
  EXPECT_EQ(set->timeLeft, 0.0f);
  EXPECT_EQ(set->Channel(), nullptr);
  EXPECT_FALSE(set->switching);
  // Off again: the next click switches on at the first channel.
  EXPECT_TRUE(Click(*set));
  EXPECT_TRUE(set->switching);
}

TEST_F(TVSetTest, ScreenShowsNothingInactiveThenNoiseThenThePreviewThenTheChannel) {
  auto set = MakeSet({"cartoon"});
  GameTest::RecordingGraphics rg;
  set->Draw(rg.g, 0, 0, 1.0f, 1.0f);
  EXPECT_EQ(rg.screen.Of(IMAGE_TVSET).size(), 1u);
  EXPECT_TRUE(rg.screen.Of(IMAGE_TV_NOISE).empty()) << "no screen before the board enables it";

  set->active = true;
  // Off: the noise steps 0.3 a draw, back to 0 past its four rows.
  std::vector<int> rows;
  for (int i = 0; i < 15; ++i) {
    // Cleared before each draw so that the size check and index 0 refer to this draw alone.
    rg.screen.draws.clear();
    set->Draw(rg.g, 0, 0, 1.0f, 1.0f);
    auto noise = rg.screen.Of(IMAGE_TV_NOISE);
    ASSERT_EQ(noise.size(), 1u);
    EXPECT_EQ(noise[0].dest, Zuvi::Rect(110, 60, 80, 60));
    // Dividing the source's top by the row height of 60 gives the row shown.
    rows.push_back(noise[0].src.mY / 60);
  }
  // The frame is stepped before the row is taken, so the first row lasts three draws: 0.3, 0.6,
  // 0.9. The tenth step sums to just under 3 in float, which is why row 2 appears four times. The
  // fourteenth reaches 4.2, past the last row, and returns to 0.
  EXPECT_EQ(rows, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 0, 0}));

  // Switching: the channel's number in red over the screen.
  GameTest::TestFont font;
  Zuvi::Font* savedFont = FONT_CONTINUUM12;
  FONT_CONTINUUM12 = &font;
  Click(*set);
  rg.screen.draws.clear();
  set->Draw(rg.g, 0, 0, 1.0f, 1.0f);
  // Restored before the assertions: a failing ASSERT leaves the test at once, and the global would
  // then point at a font that no longer exists.
  FONT_CONTINUUM12 = savedFont;
  EXPECT_TRUE(rg.screen.Of(IMAGE_TV_NOISE).empty());
  ASSERT_EQ(font.log->size(), 1u);
  EXPECT_EQ((*font.log)[0].text, "1");
  EXPECT_EQ((*font.log)[0].x, 110 + 56);
  EXPECT_EQ((*font.log)[0].y, 60 + 24);
  EXPECT_EQ((*font.log)[0].color, Zuvi::Color(255, 0, 0));
  // The preview leaves the frame on row 1, the picture's second row, and the running picture goes
  // on from there.
  EXPECT_EQ(set->frame, 1.0f);

  // Running: the picture from its first row, stepping 0.2 a draw, and the
  // logo over the button.
  set->Update(cakes, 1.0f);
  rows.clear();
  for (int i = 0; i < 5; ++i) {
    rg.screen.draws.clear();
    set->Draw(rg.g, 0, 0, 1.0f, 1.0f);
    auto picture = rg.screen.Of(IMAGE_TV_CARTOON);
    ASSERT_EQ(picture.size(), 1u);
    rows.push_back(picture[0].src.mY / 60);
    auto logo = rg.screen.Of(IMAGE_TVBUTTON_DOWN);
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_EQ(logo[0].dest, Zuvi::Rect(210, 110, 20, 20));
  }
  // Stepping comes before drawing here too: from 1 the frame goes 1.2, 1.4, 1.6, 1.8 and 2.0, so
  // the fifth draw is the first to show row 2.
  EXPECT_EQ(rows, (std::vector<int>{1, 1, 1, 1, 2}));

  // Blinking off hides the whole set.
  set->flash = true;
  set->blinkPhase = true;
  rg.screen.draws.clear();
  set->Draw(rg.g, 0, 0, 1.0f, 1.0f);
  EXPECT_TRUE(rg.screen.draws.empty());
}

TEST_F(TVSetTest, PreviewIsAGreyCopyOfTheChannelsSecondRowKeepingAlpha) {
  // A two-row picture: row 1 is pure red at alpha 255 left, pure blue at
  // alpha 255 right.
  Zuvi::MemoryImage picture;
  picture.Create(2, 2);
  uint32_t* bits = picture.GetBits();
  // The first row is green so that a preview taken from the wrong row would give a clearly
  // different grey.
  bits[0] = bits[1] = 0xFF00FF00u;
  bits[2] = 0xFFFF0000u;
  bits[3] = 0xFF0000FFu;
  picture.OnPixelsChanged();
  // Two rows in a picture 2 high make a row one pixel high, which matches the 2 x 1 screen set
  // below, so a source pixel lands on one output pixel.
  picture.mNumRows = 2;
  Zuvi::MemoryImage body;  // transparent
  body.Create(2, 1);
  auto set = MakeSet({"cartoon"});
  // The set is declared after both pictures and is therefore destroyed before them, so its
  // pointers to these locals do not outlive what they point at.
  set->mainImage = &body;
  set->options[0]->workAnimation = &picture;
  set->active = true;
  set->mainX = set->mainY = 0;
  set->mainWidth = 2;
  set->mainHeight = 1;
  set->xGlobal = 0;
  set->yGlobal = 0;
  Zuvi::MemoryImage screen;
  screen.Create(4, 4);
  Zuvi::Graphics g(&screen);
  g.SetNearestStretch(true);  // pixels as they are
  // The switching state is written directly, without a click or an update, so the draw depends on
  // these three fields and not on the button.
  set->switching = true;
  set->channel = 0;
  set->timeLeft = 1.0f;
  set->Draw(g, 0, 0, 1.0f, 1.0f);
  // Grey by 0.3 red and 0.11 blue (the blits carry 255 as 254, so a level
  // or two may go).
  const uint32_t* out = screen.GetBits();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(out[i] >> 24, 0xFFu);
    EXPECT_EQ(out[i] & 0xFF, (out[i] >> 8) & 0xFF) << i;
    EXPECT_EQ(out[i] & 0xFF, (out[i] >> 16) & 0xFF) << i;
  }
  // 0.3 x 255 is 76.5 and 0.11 x 255 is about 28.
  EXPECT_NEAR(static_cast<int>(out[0] & 0xFF), 76, 2) << "red";
  EXPECT_NEAR(static_cast<int>(out[1] & 0xFF), 28, 2) << "blue";
  EXPECT_EQ(picture.GetBits()[2], 0xFFFF0000u) << "the channel's own picture is untouched";
}

// A cake with one layer standing wherever its holder puts it.
Cake* NewCake(int price) {
  // The caller receives a bare pointer and has to hand the cake to a holder that disposes of it,
  // such as the trash or a display slot.
  auto* cake = new Cake();
  auto layer = std::make_unique<CakeLayer>(kLayerBase);
  layer->price = price;
  cake->AddLayer(layer);
  return cake;
}

TEST(Trash, DisposesOfTheCakeOnTheNextUpdateWhetherListedOrNot) {
  KitchenTest::StandInImages images;
  images.Bind(IMAGE_TRASH, 76, 880, 1, 1);
  std::unique_ptr<Trash> trash(Trash::Create(Tag(
      R"(<Trash main_img="IMAGE_TRASH" wc="1" hc="8" x_global="120" y_global="426" width_global="76"
             height_global="110" time="0.5"/>)")));
  // The picture was bound with one row; reading hc="8" changes the image itself, giving cells of
  // 880 / 8 = 110, the height of the trash.
  EXPECT_EQ(IMAGE_TRASH->GetRows(), 8);
  // Without x_main and its companions, the main rectangle is taken from the global one.
  EXPECT_EQ(trash->mainX, 120);
  EXPECT_EQ(trash->mainHeight, 110);
  EXPECT_TRUE(trash->active);

  CakeList cakes;
  Cake* listed = NewCake(10);
  cakes.Add(listed);
  trash->cake = listed;
  // Putting a cake in does not start the lid by itself here, so the test sets the timer. Update
  // then does both jobs in one call: it disposes of the cake and counts 0.5 down to 0.3.
  trash->timeLeft = trash->time;
  trash->Update(cakes, 0.2f);
  EXPECT_EQ(trash->cake, nullptr);
  EXPECT_EQ(cakes.Size(), 0u);
  EXPECT_FLOAT_EQ(trash->timeLeft, 0.3f);
  // A cake the list does not hold is still deleted (checked by the
  // sanitizer build), and the lid stops at 0.
  trash->cake = NewCake(5);
  trash->Update(cakes, 1.0f);
  EXPECT_EQ(trash->cake, nullptr);
  EXPECT_EQ(trash->timeLeft, 0.0f);
}

// The row follows the elapsed share of the time, spread over the seven steps between eight cells
// and rounded down. At 0.35 of 0.7 that is 0.5 x 7 = 3.5, so row 3; with nothing left it is 7, the
// last cell.
TEST(Trash, LidRunsFromItsFirstCellToItsLastAndAZeroTimeDrawsNone) {
  KitchenTest::StandInImages images;
  images.Bind(IMAGE_TRASH, 76, 880);
  std::unique_ptr<Trash> trash(Trash::Create(Tag(
      R"(<Trash main_img="IMAGE_TRASH" hc="8" x_global="100" y_global="200" width_global="76"
             height_global="110" time="0.7"/>)")));
  GameTest::RecordingGraphics rg;
  struct Case {
    float timeLeft;
    int row;
  } cases[] = {{0.7f, 0}, {0.35f, 3}, {0.1f, 6}, {0.0f, 7}};
  for (const Case& c : cases) {
    rg.screen.draws.clear();
    trash->timeLeft = c.timeLeft;
    trash->Draw(rg.g, 10, 20, 2.0f, 0.5f);
    auto lid = rg.screen.Of(IMAGE_TRASH);
    ASSERT_EQ(lid.size(), 1u) << c.timeLeft;
    EXPECT_EQ(lid[0].src.mY / 110, c.row) << c.timeLeft;
    // The scale applies to the trash's position and size but not to the offset: x is 10 + 100 x 2,
    // y is 20 + 200 x 0.5, and the size is 76 x 2 by 110 x 0.5.
    EXPECT_EQ(lid[0].dest, Zuvi::Rect(210, 120, 152, 55));
  }
  // With no running time there is no elapsed share to work out, so the lid is left undrawn.
  trash->time = 0.0f;
  rg.screen.draws.clear();
  trash->Draw(rg.g, 0, 0, 1.0f, 1.0f);
  EXPECT_TRUE(rg.screen.Of(IMAGE_TRASH).empty());

  // Read without a rectangle it lies at (0, 0) with no size.
  std::unique_ptr<Trash> bare(Trash::Create(Tag("<Trash/>")));
  EXPECT_EQ(bare->widthGlobal, 0);
  EXPECT_EQ(bare->mainImage, nullptr);
}

TEST(DisplayCase, CakesStandOnTheirSlotsUnderTheFrontAndAPressedSlotMarksTheMiddle) {
  KitchenTest::StandInImages images;
  images.Bind(IMAGE_DISPLAYCASE1, 240, 150);
  images.Bind(IMAGE_DISPLAYCASE2, 240, 150);
  images.Bind(IMAGE_CLICKED, 30, 30);
  Zuvi::Image* layerImage = images.Bind(IMAGE_CAKEOVEN_TRAY, 40, 30);
  std::unique_ptr<DisplayCase> dc(DisplayCase::Create(Tag(
      R"(<DisplayCase main_img="IMAGE_DISPLAYCASE1" main_sec_img="IMAGE_DISPLAYCASE2" x_global="500"
             y_global="300" width_global="240" height_global="150" x_main="4" y_main="6" width_main="200"
             height_main="100"/>)")));
  EXPECT_TRUE(dc->active);
  for (int i = 0; i < 2; ++i)
    dc->options.push_back(FormShelf::Create(Tag("<FormShelf id=\"" + std::to_string(i) + "\" x=\"" +
                                                std::to_string(16 + 54 * i) +
                                                "\" y=\"24\" width=\"46\" height=\"60\"/>")));
  Cake* cake = NewCake(10);
  cake->layers[0]->SetImage(layerImage);
  // The layer's size has to be refreshed after its image is replaced.
  cake->layers[0]->UpdateSizeFromImage();
  // The options are held as their base type; the cast is valid because FormShelf objects were
  // pushed above. The cake goes in slot 1 and the press on slot 0, so the two effects stay apart.
  static_cast<FormShelf*>(dc->options[1])->cake = cake;  // the slot owns it
  dc->options[0]->pressed = true;

  GameTest::RecordingGraphics rg;
  dc->Draw(rg.g, 0, 0, 1.0f, 1.0f);
  // Drawing is what positions the cake: at the middle of the slot's width (46 / 2 = 23) and at its
  // lower edge (24 + 60), both counted from the case's global corner, without the main offset of
  // (4, 6).
  EXPECT_EQ(cake->x, 500 + 70 + 23);
  EXPECT_EQ(cake->y, 300 + 24 + 60);
  std::vector<Zuvi::Image*> order;
  for (const auto& d : rg.screen.draws) order.push_back(d.source);
  // The order gives the depth: back picture, cakes, front picture, then the mark on top.
  EXPECT_EQ(order, (std::vector<Zuvi::Image*>{IMAGE_DISPLAYCASE1, layerImage, IMAGE_DISPLAYCASE2, IMAGE_CLICKED}));
  // The back picture takes the global size and the front the main size, though both start from the
  // global corner plus the main offset.
  EXPECT_EQ(rg.screen.draws[0].dest, Zuvi::Rect(504, 306, 240, 150));
  EXPECT_EQ(rg.screen.draws[2].dest, Zuvi::Rect(504, 266, 200, 100)) << "40 px above";
  // The mark is centred on the back picture, half of 240 x 150 from its corner less half of its
  // own 30, wherever the pressed slot lies.
  EXPECT_EQ(rg.screen.draws[3].dest, Zuvi::Rect(504 + 120 - 15, 306 + 75 - 15, 30, 30));

  // Blinking off hides both pictures, not the cakes.
  dc->flash = dc->blinkPhase = true;
  rg.screen.draws.clear();
  dc->Draw(rg.g, 0, 0, 1.0f, 1.0f);
  EXPECT_TRUE(rg.screen.Of(IMAGE_DISPLAYCASE1).empty());
  EXPECT_TRUE(rg.screen.Of(IMAGE_DISPLAYCASE2).empty());
  EXPECT_EQ(rg.screen.Of(layerImage).size(), 1u);
}

TEST(Shelf, ReaderAndTheHeldCakeAtTheCentrePlusItsPoint) {
  std::unique_ptr<Shelf> shelf(Shelf::Create(Tag(R"(<Shelf x_global="10" y_global="20" width_global="60"
      height_global="40" cake_pt="5,-8"/>)")));
  // With no width_main given, the global width serves as the main one.
  EXPECT_EQ(shelf->mainWidth, 60);
  EXPECT_EQ(shelf->cakeX, 5.0f);
  EXPECT_EQ(shelf->cakeY, -8.0f);
  std::unique_ptr<Shelf> bare(Shelf::Create(Tag("<Shelf/>")));
  EXPECT_EQ(bare->cakeX, -1.0f) << "an absent cake point reads as (-1, 0)";

  CakeList cakes;
  Cake* cake = NewCake(1);
  cakes.Add(cake);
  shelf->cake = cake;
  GameTest::RecordingGraphics rg;
  shelf->Draw(rg.g, 0, 0, 1.0f, 1.0f);
  // The draw places the cake: half of the 60 x 40 shelf from its corner, then the cake point
  // added, giving (45, 32). A negative y raises the cake above the centre.
  EXPECT_EQ(cake->x, 10 + 30 + 5);
  EXPECT_EQ(cake->y, 20 + 20 - 8);
}

}  // namespace

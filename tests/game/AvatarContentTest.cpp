// The heroine of every level read from the packed configuration with her
// walk graph; and as the game draws her from the packed pictures, the sheet
// that scripts/shots.sh writes (to $SHOTS_DIR, else shots/heroine under the
// build folder), one frame of every facing, empty-handed and carrying a cake,
// at every step of her shoe upgrade.
#include <gtest/gtest.h>

#include <string>

#include "GameCakesFixture.h"
#include "game/kitchen/Avatar.h"

namespace {

using GameHeroine = GameCakesTest;

TEST_F(GameHeroine, EveryLevelsHeroineLoadsWithHerWalkGraph) {
  for (int level = 1; level <= 4; ++level) {
    const std::string folder = "Level" + std::to_string(level) + "/";
    SCOPED_TRACE(folder);
    Avatar posy;
    posy.app = app.get();
    ASSERT_TRUE(posy.Load(folder + "avatar.xml", folder + "pathes.xml"));
    EXPECT_GT(posy.speed, 0.0f);
    EXPECT_EQ(posy.cakelines, 9);
    ASSERT_EQ(posy.animations.size(), 18u);
    for (const AvatarAnimation& a : posy.animations) {
      ASSERT_NE(a.image, nullptr);
      EXPECT_GT(a.count, 0);
      EXPECT_GT(a.speed, 0.0f);
      EXPECT_GT(a.scale, 0.0f);
    }
    for (int facing = 0; facing < 18; ++facing)
      for (int step = 1; step <= 3; ++step)
        EXPECT_NE(posy.Overlay(facing, step)->image, nullptr) << "facing " << facing << " step " << step;
    EXPECT_EQ(posy.x, posy.walkGraph.points[0].x);
    EXPECT_EQ(posy.y, posy.walkGraph.points[0].y);
  }
}

// Two rows for every shoe upgrade step (0, none bought, to 3): empty-handed,
// then carrying a two-tier decorated cake; one column per facing, at the
// scale of the bottom of the screen (1.0; the cake 0.6).
TEST_F(GameHeroine, SheetOfEveryFacingEmptyHandedAndCarryingAtEveryUpgradeStep) {
  Avatar posy;
  posy.app = app.get();
  ASSERT_TRUE(posy.Load("Level1/avatar.xml", "Level1/pathes.xml"));
  ASSERT_EQ(posy.animations.size(), 18u);

  catalogue.OfferCakeType(3);
  for (int i = 0; i < 4; ++i) catalogue.OfferFrost(i);
  for (int i = 0; i < 8; ++i) catalogue.OfferDecoration(i);
  Cake cake;
  const CakePart base = catalogue.PartImage(3, kLayerBase, 0);
  AddPart(cake, kLayerBase, base, false);
  AddPart(cake, kLayerFrost, catalogue.PartImage(3, kLayerFrost, 1), false);
  AddPart(cake, kLayerBase, base, true);
  AddPart(cake, kLayerFrost, catalogue.PartImage(3, kLayerFrost, 2), true);
  AddPart(cake, kLayerDecoration, catalogue.PartImage(3, kLayerDecoration, 4), true);
  // Her scale and the cake's as at the bottom of the screen, on every row.
  posy.nearScale = posy.farScale = 1.0f;
  cake.nearScale = cake.farScale = 0.6f;

  const int cellW = 120, cellH = 200, steps = 4, rows = 2 * steps;
  Zuvi::MemoryImage sheet;
  sheet.Create(9 * cellW, rows * cellH);
  Zuvi::Graphics g(&sheet);
  g.SetColor(Zuvi::Color(0xEA, 0xF4, 0xF7));
  g.FillRect(0, 0, sheet.GetWidth(), sheet.GetHeight());
  g.SetColor(Zuvi::Color::White);
  for (int row = 0; row < rows; ++row) {
    const int set = row % 2;
    posy.upgradeLevel = row / 2;
    posy.errand.carried = set ? &cake : nullptr;
    for (int f = 0; f < 9; ++f) {
      posy.facing = set * 9 + f;
      posy.animScale = posy.animations[posy.facing].scale;
      posy.frame = 3;  // mid-stride
      posy.x = static_cast<float>(f * cellW + cellW / 2);
      posy.y = static_cast<float>((row + 1) * cellH - 12);
      posy.Draw(g);
    }
  }

  // Every cell shows her: its middle column is not all background.  Her
  // feet change with every step bought: the shoes of steps 1 to 3 are drawn
  // over the feet of step 0, in the same cell.
  const uint32_t* bits = sheet.GetBits();
  ASSERT_NE(bits, nullptr);
  const int width = sheet.GetWidth();
  auto pixel = [&](int x, int y) { return bits[y * width + x] & 0xFFFFFFu; };
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < 9; ++column) {
      int painted = 0;
      const int x = column * cellW + cellW / 2;
      for (int y = row * cellH; y < (row + 1) * cellH; ++y)
        if (pixel(x, y) != 0xEAF4F7u) ++painted;
      EXPECT_GT(painted, cellH / 4) << "row " << row << " column " << column;
      if (row < 2) continue;
      int changed = 0;
      const int footTop = (row + 1) * cellH - 12 - 24;
      for (int y = footTop; y < (row + 1) * cellH - 12; ++y)
        for (int xx = column * cellW; xx < (column + 1) * cellW; ++xx)
          if (pixel(xx, y) != pixel(xx, y - (row / 2) * 2 * cellH)) ++changed;
      EXPECT_GT(changed, 20) << "no shoes at step " << row / 2 << ", row " << row << " column " << column;
    }

  WriteSheet(sheet, ShotsDir("heroine") + "/heroine.png");
}

}  // namespace

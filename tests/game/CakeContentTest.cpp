// The game's own cake file read with the game's reader, its pictures bound
// from the packed "Game" group; and the sheet of every cake type that
// scripts/shots.sh writes (to $SHOTS_DIR, else shots/cakes under the build
// folder) so that the cakes can be looked at as the game draws them.
#include <gtest/gtest.h>

#include <string>

#include "GameCakesFixture.h"
#include "game/resources/ResourceCatalogue.h"

namespace {

// Every type and part of the catalogue offered in file order.
class GameCakes : public GameCakesTest {
 protected:
  void SetUp() override {
    GameCakesTest::SetUp();
    for (size_t t = 0; t < catalogue.cakeTypes.size(); ++t) catalogue.OfferCakeType(static_cast<int>(t));
    for (int i = 0; i < 4; ++i) catalogue.OfferFrost(i);
    for (int i = 0; i < 8; ++i) catalogue.OfferDecoration(i);
  }
};

TEST_F(GameCakes, FileHoldsEightTypesAndTheCookieWithIdsAtTheirPositionsAndEveryPicture) {
  const char* names[] = {"egg", "tree", "circle", "rect", "star", "pumpkin", "tria", "heart", "cookie"};
  ASSERT_EQ(catalogue.cakeTypes.size(), 9u);
  for (int t = 0; t < 9; ++t) {
    const CakeType& type = catalogue.cakeTypes[t];
    SCOPED_TRACE(names[t]);
    EXPECT_EQ(type.id, t);
    EXPECT_EQ(type.name, names[t]);
    EXPECT_TRUE(type.fills.empty());
    const size_t bases = t < 8 ? 1 : 0, frosts = t < 8 ? 4 : 0, decorations = t < 8 ? 8 : 0, cookies = t < 8 ? 0 : 1;
    EXPECT_EQ(type.bases.size(), bases);
    EXPECT_EQ(type.frosts.size(), frosts);
    EXPECT_EQ(type.decorations.size(), decorations);
    EXPECT_EQ(type.cookies.size(), cookies);
    for (const auto* list : {&type.bases, &type.frosts, &type.decorations, &type.cookies}) {
      for (size_t i = 0; i < list->size(); ++i) {
        const CakePart& part = (*list)[i];
        EXPECT_EQ(part.id, static_cast<int>(i)) << "id at its position";
        ASSERT_NE(part.image, nullptr) << "part " << i;
        ASSERT_NE(part.smallImage, nullptr) << "part " << i;
        EXPECT_GE(part.image->GetWidth(), part.smallImage->GetWidth());
        EXPECT_GE(part.heightD, 0);
      }
    }
    if (t < 8) {
      // The small tier is the narrower one and stands on the large tier's
      // frosting; a frosting is drawn back down by the base's own step.
      const CakePart& base = type.bases[0];
      EXPECT_GT(base.height, base.heightSm);
      for (const CakePart& frost : type.frosts) {
        EXPECT_EQ(frost.heightD, base.height);
        EXPECT_EQ(frost.height, 0);
      }
    }
  }
  EXPECT_EQ(catalogue.cakeTypes[8].cookies[0].image, IMAGE_COOKIE);
}

// Every cake type (columns) one-tier frosted, one-tier decorated, two-tier
// frosted and two-tier decorated (rows), then the cookie; every frosting and
// every decoration appears.  Drawn at the depth scale s in cells of
// s x (140 x 200).
TEST_F(GameCakes, SheetOfEveryTypeInOneAndTwoTiers) {
  for (float s : {1.0f, 0.5f}) {
    const int cellW = static_cast<int>(140 * s), cellH = static_cast<int>(200 * s);
    Zuvi::MemoryImage sheet;
    sheet.Create(8 * cellW, 5 * cellH);
    Zuvi::Graphics g(&sheet);
    g.SetColor(Zuvi::Color(0xEA, 0xF4, 0xF7));
    g.FillRect(0, 0, sheet.GetWidth(), sheet.GetHeight());
    g.SetColor(Zuvi::Color::White);

    int drawn = 0;
    for (int t = 0; t < 8; ++t) {
      const CakePart base = catalogue.PartImage(t, kLayerBase, 0);
      for (int row = 0; row < 4; ++row) {
        Cake cake;
        const bool twoTiers = row >= 2, decorated = row % 2 == 1;
        AddPart(cake, kLayerBase, base, false);
        AddPart(cake, kLayerFrost, catalogue.PartImage(t, kLayerFrost, (t + row) % 4), false);
        if (twoTiers) {
          AddPart(cake, kLayerBase, base, true);
          AddPart(cake, kLayerFrost, catalogue.PartImage(t, kLayerFrost, (t + row + 1) % 4), true);
        }
        if (decorated)
          AddPart(cake, kLayerDecoration, catalogue.PartImage(t, kLayerDecoration, (t + (twoTiers ? 4 : 0)) % 8),
                  twoTiers);
        cake.x = static_cast<float>(t * cellW + cellW / 2);
        cake.y = static_cast<float>((row + 1) * cellH - static_cast<int>(12 * s));
        cake.nearScale = cake.farScale = s;
        cake.Draw(&g, 1.0f, 255);
        ++drawn;
      }
    }
    Cake cookie;
    AddPart(cookie, kLayerCookie, catalogue.PartImage(8, kLayerCookie, 0), false);
    cookie.x = static_cast<float>(cellW / 2);
    cookie.y = static_cast<float>(5 * cellH - static_cast<int>(12 * s));
    cookie.nearScale = cookie.farScale = s;
    cookie.Draw(&g, 1.0f, 255);
    EXPECT_EQ(drawn, 32);

    // Every cell shows cake: its middle column is not all background.
    const uint32_t* bits = sheet.GetBits();
    ASSERT_NE(bits, nullptr);
    for (int row = 0; row < 5; ++row)
      for (int column = 0; column < (row < 4 ? 8 : 1); ++column) {
        int painted = 0;
        const int x = column * cellW + cellW / 2;
        for (int y = row * cellH; y < (row + 1) * cellH; ++y)
          if ((bits[y * sheet.GetWidth() + x] & 0xFFFFFFu) != 0xEAF4F7u) ++painted;
        EXPECT_GT(painted, cellH / 5) << "scale " << s << " row " << row << " column " << column;
      }

    WriteSheet(sheet, ShotsDir("cakes") + (s == 1.0f ? "/cakes.png" : "/cakes-game.png"));
  }
}

}  // namespace

// Cakes: the stacking rules, the price, the drawing of the stack at its depth
// scale and the copying of a cake from catalogue parts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameTestKit.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"

namespace {

using GameTest::SizedImage;

std::unique_ptr<CakeLayer> Layer(CakeLayerKind kind, Zuvi::Image* image = nullptr, int step = 0, int offsetY = 0,
                                 int price = 0) {
  auto layer = std::make_unique<CakeLayer>(kind);
  layer->SetImage(image);
  layer->UpdateSizeFromImage();
  layer->step = step;
  layer->offsetY = offsetY;
  layer->price = price;
  return layer;
}

void Stack(Cake& cake, std::unique_ptr<CakeLayer> layer) {
  ASSERT_TRUE(cake.AddLayer(layer)) << "kind " << layer->kind;
}

TEST(CakeLayers, StackingRules) {
  struct Case {
    std::vector<CakeLayerKind> below;
    CakeLayerKind added;
    bool accepted;
  } cases[] = {
      {{}, kLayerFrost, true},
      {{}, kLayerDecoration, true},
      {{kLayerBase}, kLayerFrost, true},
      {{kLayerBase}, kLayerDecoration, true},
      {{kLayerBase, kLayerFrost}, kLayerBase, true},
      {{kLayerBase, kLayerFrost}, kLayerDecoration, true},
      {{kLayerBase, kLayerFill}, kLayerBase, true},
      {{kLayerBase}, kLayerBase, false},
      {{kLayerBase, kLayerFrost}, kLayerFrost, false},
      {{kLayerFill}, kLayerFill, false},
      {{kLayerFill}, kLayerFrost, false},
      {{kLayerCookie}, kLayerFrost, false},
      {{kLayerBase, kLayerDecoration}, kLayerBase, false},
      {{kLayerDecoration}, kLayerFill, false},
  };
  for (const Case& c : cases) {
    Cake cake;
    for (CakeLayerKind kind : c.below) Stack(cake, Layer(kind));
    auto layer = Layer(c.added);
    CakeLayer* raw = layer.get();
    EXPECT_EQ(cake.AddLayer(layer), c.accepted) << "kind " << c.added << " on " << c.below.size() << " layers";
    EXPECT_EQ(cake.layers.size(), c.below.size() + (c.accepted ? 1 : 0));
    // Accepted: the cake holds it on top; refused: the caller keeps it.
    EXPECT_EQ(cake.layers.back().get() == raw, c.accepted);
    EXPECT_EQ(layer.get() == raw, !c.accepted);
  }
}

TEST(CakeLayers, SizeGrowsByEachStepAndPriceSumsTheLayers) {
  SizedImage base(80, 40), frost(90, 30), top(50, 20);
  Cake cake;
  EXPECT_EQ(cake.Price(), 0);
  Stack(cake, Layer(kLayerBase, &base, 25, 0, 10));
  EXPECT_EQ(cake.width, 80);
  EXPECT_EQ(cake.height, 40);
  Stack(cake, Layer(kLayerFrost, &frost, 10, 0, 5));
  EXPECT_EQ(cake.width, 90);
  EXPECT_EQ(cake.height, 50);
  Stack(cake, Layer(kLayerBase, &top, 7, 0, 7));
  EXPECT_EQ(cake.width, 90);
  EXPECT_EQ(cake.height, 57);
  EXPECT_EQ(cake.Price(), 22);
  // A refused layer changes neither.
  auto again = Layer(kLayerBase, &frost, 30, 0, 100);
  EXPECT_FALSE(cake.AddLayer(again));
  EXPECT_EQ(cake.height, 57);
  EXPECT_EQ(cake.Price(), 22);
}

// Base 100x60 stepping 50; frosting 100x20 drawn 10 lower; an upper base
// 60x40 stepping 30 with offset -10, which also lowers what is above it; a
// decoration 40x20 drawn 4 lower.
struct DrawFixture {
  SizedImage base{100, 60}, frost{100, 20}, upper{60, 40}, decoration{40, 20};
  Cake cake;
  DrawFixture() {
    Stack(cake, Layer(kLayerBase, &base, 50, 0));
    Stack(cake, Layer(kLayerFrost, &frost, 0, 10));
    Stack(cake, Layer(kLayerBase, &upper, 30, -10));
    Stack(cake, Layer(kLayerDecoration, &decoration, 10, 4));
    cake.x = 400;
  }
};

TEST(CakeDrawing, LayersStackAtTheDepthScaleOfTheFootPoint) {
  struct Case {
    float y;
    std::vector<Zuvi::Rect> rects;  // base, frost, upper, decoration
  } cases[] = {
      {600, {{370, 564, 60, 36}, {370, 564, 60, 12}, {382, 540, 36, 24}, {388, 536, 24, 12}}},  // 0.6
      {300, {{375, 270, 50, 30}, {375, 270, 50, 10}, {385, 250, 30, 20}, {390, 247, 20, 10}}},  // 0.5
      {0, {{380, -24, 40, 24}, {380, -24, 40, 8}, {388, -40, 24, 16}, {392, -42, 16, 8}}},      // 0.4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    DrawFixture f;
    f.cake.y = c.y;
    GameTest::RecordingGraphics carried, plain;
    f.cake.DrawCarried(&carried.g);
    f.cake.Draw(&plain.g, 1.0f, 255);
    for (auto* log : {&carried.screen.draws, &plain.screen.draws}) {
      ASSERT_EQ(log->size(), 4u);
      Zuvi::Image* images[] = {&f.base, &f.frost, &f.upper, &f.decoration};
      for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*log)[i].kind, "stretch");
        EXPECT_EQ((*log)[i].source, images[i]) << i;
        EXPECT_EQ((*log)[i].dest, c.rects[i]) << i;
      }
    }
  }
}

TEST(CakeDrawing, BoundsLowerLayersAndFadingTop) {
  DrawFixture f;
  f.cake.y = 300;
  EXPECT_EQ(f.cake.width, 100);
  EXPECT_EQ(f.cake.height, 100);
  EXPECT_EQ(f.cake.ScaledBounds(), Zuvi::Rect(375, 250, 50, 50));

  GameTest::RecordingGraphics lower;
  f.cake.DrawLower(&lower.g, 2);
  ASSERT_EQ(lower.screen.draws.size(), 2u);
  EXPECT_EQ(lower.screen.draws[1].source, &f.frost);

  // Scale 0.5 x 2: the lower layers opaque, the top one at the given alpha,
  // and the context left opaque white and untinted.
  GameTest::RecordingGraphics faded;
  f.cake.Draw(&faded.g, 2.0f, 99.7f);
  ASSERT_EQ(faded.screen.draws.size(), 4u);
  EXPECT_EQ(faded.screen.draws[0].dest, Zuvi::Rect(350, 240, 100, 60));
  EXPECT_EQ(faded.screen.draws[2].color, Zuvi::Color::White);
  EXPECT_EQ(faded.screen.draws[3].color, Zuvi::Color(255, 255, 255, 99));
  EXPECT_FALSE(faded.g.GetTintImages());
  EXPECT_EQ(faded.g.GetColor(), Zuvi::Color::White);
}

TEST(CakeDrawing, LayerWithoutPictureStillStacks) {
  DrawFixture f;
  f.cake.y = 300;
  f.cake.layers[2]->image = nullptr;
  GameTest::RecordingGraphics rec;
  f.cake.Draw(&rec.g, 1.0f, 255);
  ASSERT_EQ(rec.screen.draws.size(), 3u);
  EXPECT_EQ(rec.screen.draws[2].dest, Zuvi::Rect(390, 247, 20, 10));
}

// One cake type (id 0) with a base, two frostings and a decoration, each
// with a large and a small picture of its own size; the second frosting has
// no small picture.
struct CopyFixture {
  SizedImage B{100, 60}, b{60, 36}, F0{100, 30}, f0{60, 18}, F1{100, 32}, D{40, 20}, d{24, 12}, F2{100, 34};
  CakeCatalogue catalogue;
  CopyFixture() {
    CakeType type;
    type.bases.push_back({&B, &b, 0, 50, 1, 30, 2, 0});
    type.frosts.push_back({&F0, &f0, 0, 0, 60, 0, 36, 3});
    type.frosts.push_back({&F1, nullptr, 1, 0, 60, 0, 36, 0});
    type.decorations.push_back({&D, &d, 0, 12, 4, 8, 3, 5});
    catalogue.cakeTypes.push_back(type);
    catalogue.OfferCakeType(0);
    catalogue.OfferFrost(0);
    catalogue.OfferFrost(1);
    catalogue.OfferDecoration(0);
  }
  // A layer as the machines make them: its picture, its price, its type.
  static std::unique_ptr<CakeLayer> Made(CakeLayerKind kind, Zuvi::Image* image, int price) {
    auto layer = Layer(kind, image, 0, 0, price);
    layer->cakeTypeId = 0;
    return layer;
  }
};

TEST(CakeCopy, TwoTierDecoratedCakeIsRebuiltFromCatalogueParts) {
  CopyFixture f;
  Cake source;
  Stack(source, f.Made(kLayerBase, &f.B, 10));
  Stack(source, f.Made(kLayerFrost, &f.F0, 2));
  Stack(source, f.Made(kLayerBase, &f.b, 8));
  Stack(source, f.Made(kLayerFrost, &f.f0, 3));
  Stack(source, f.Made(kLayerDecoration, &f.d, 5));

  Cake target;
  ASSERT_TRUE(source.CopyFrom(target, f.catalogue));
  struct Want {
    CakeLayerKind kind;
    Zuvi::Image* image;
    int step, offsetY, price;
    float xDec;
  } want[] = {
      {kLayerBase, &f.B, 50, 1, 10, 0},   // the bottom base: large
      {kLayerFrost, &f.F0, 0, 60, 2, 3},  // the frosting on it: large
      {kLayerBase, &f.b, 30, 2, 8, 0},    // the upper tier: small
      {kLayerFrost, &f.f0, 0, 36, 3, 3},
      {kLayerDecoration, &f.d, 8, 3, 5, 5},  // on a two-tier cake: small
  };
  ASSERT_EQ(target.layers.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const CakeLayer& got = *target.layers[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(got.kind, want[i].kind);
    EXPECT_EQ(got.image, want[i].image);
    EXPECT_EQ(got.width, want[i].image->GetWidth());
    EXPECT_EQ(got.height, want[i].image->GetHeight());
    EXPECT_EQ(got.step, want[i].step);
    EXPECT_EQ(got.offsetY, want[i].offsetY);
    EXPECT_EQ(got.price, want[i].price);
    EXPECT_EQ(got.xDec, want[i].xDec);
  }
  EXPECT_EQ(target.Price(), source.Price());
  EXPECT_EQ(target.width, 100);
  EXPECT_EQ(target.height, 60 + 0 + 30 + 0 + 8);

  // A one-tier cake's decoration is the large one.
  Cake one, copy;
  Stack(one, f.Made(kLayerBase, &f.B, 10));
  Stack(one, f.Made(kLayerFrost, &f.F0, 2));
  Stack(one, f.Made(kLayerDecoration, &f.D, 5));
  ASSERT_TRUE(one.CopyFrom(copy, f.catalogue));
  EXPECT_EQ(copy.layers.back()->image, &f.D);
  EXPECT_EQ(copy.layers.back()->step, 12);
}

TEST(CakeCopy, RefusalsAndPartsThatCannotBeMatched) {
  CopyFixture f;
  // Onto a target whose top is a base: nothing happens.
  Cake source, target;
  Stack(source, f.Made(kLayerBase, &f.B, 10));
  Stack(source, f.Made(kLayerFrost, &f.F0, 2));
  Stack(target, f.Made(kLayerBase, &f.B, 1));
  EXPECT_FALSE(source.CopyFrom(target, f.catalogue));
  EXPECT_EQ(target.layers.size(), 1u);
  EXPECT_EQ(target.height, 60);

  // Onto a frosted target the copy becomes an upper tier of small parts.
  Stack(target, f.Made(kLayerFrost, &f.F0, 1));
  EXPECT_TRUE(source.CopyFrom(target, f.catalogue));
  ASSERT_EQ(target.layers.size(), 4u);
  EXPECT_EQ(target.layers[2]->image, &f.b);
  EXPECT_EQ(target.layers[3]->image, &f.f0);

  struct Case {
    const char* what;
    Zuvi::Image* frost;
    bool result;
    size_t layers;
  } cases[] = {
      {"a frosting without a small picture", &f.F1, false, 1},
      {"a frosting of no offered part", &f.F2, false, 1},
  };
  for (const Case& c : cases) {
    Cake from, to;
    Stack(from, f.Made(kLayerBase, &f.B, 10));
    Stack(from, f.Made(kLayerFrost, c.frost, 2));
    EXPECT_EQ(from.CopyFrom(to, f.catalogue), c.result) << c.what;
    EXPECT_EQ(to.layers.size(), c.layers) << c.what;
  }

  // A base of a type the kitchen does not offer is still copied, without a
  // picture; a frosting is then not found.
  f.catalogue.ClearOffers();
  Cake to;
  EXPECT_FALSE(source.CopyFrom(to, f.catalogue));
  ASSERT_EQ(to.layers.size(), 1u);
  EXPECT_EQ(to.layers[0]->image, nullptr);
  EXPECT_EQ(to.layers[0]->price, 10);
}

}  // namespace

// A cake layer that counts its deletions: a cake deleted exactly once
// deletes each of its counted layers once.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "game/cakes/Cake.h"
#include "game/cakes/CakeLayer.h"

struct CountedLayer : CakeLayer {
  CountedLayer(int* deletions, CakeLayerKind kind, int price) : CakeLayer(kind), deletions(deletions) {
    this->price = price;
  }
  ~CountedLayer() override { ++*deletions; }
  int* deletions;
};

// A new cake of counted layers, a base and then frostings, of those prices.
inline Cake* CountedCake(int* deletions, std::initializer_list<int> prices = {0}) {
  Cake* cake = new Cake();
  for (int price : prices) {
    std::unique_ptr<CakeLayer> layer =
        std::make_unique<CountedLayer>(deletions, cake->layers.empty() ? kLayerBase : kLayerFrost, price);
    EXPECT_TRUE(cake->AddLayer(layer));
  }
  return cake;
}

// The game as its content tests see it: the build's containers linked, the
// "Game" group loaded and bound, the cake catalogue read from the
// configuration container; with the helpers that build cakes from catalogue
// parts and write the sheets scripts/shots.sh collects.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"

class GameCakesTest : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(true));
    catalogue.owner = app.get();
    ASSERT_TRUE(catalogue.Load("MainConfig\\cakes.xml")) << catalogue.loadError;
  }
  // One layer as the machines make it from a catalogue part, stacked on the
  // cake.
  static void AddPart(Cake& cake, CakeLayerKind kind, const CakePart& part, bool small) {
    ASSERT_NE(part.image, nullptr);
    auto layer = std::make_unique<CakeLayer>(kind == kLayerCookie ? kLayerBase : kind);
    layer->kind = kind;
    layer->SetImage(small ? part.smallImage : part.image);
    layer->UpdateSizeFromImage();
    layer->step = small ? part.heightSm : part.height;
    layer->offsetY = small ? part.heightSmD : part.heightD;
    layer->xDec = static_cast<float>(part.xDec);
    ASSERT_TRUE(cake.AddLayer(layer));
  }

  CakeCatalogue catalogue;
};

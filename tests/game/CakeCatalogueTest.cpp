// The cake catalogue: reading the cake file and the lookups through the
// kitchen's offers.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/resources/DataPack.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/resources/ResourceCatalogue.h"
#include "platform/FileSystem.h"

namespace {

using GameTest::SizedImage;

// Points every image global of the catalogue at an image of its own for the
// lifetime of the object, as a bound group would.
class BoundImages {
 public:
  BoundImages() {
    for (int id = 0; id < RESOURCE_ID_MAX; ++id) {
      const ResourceEntry& entry = gResourceTable[id];
      if (entry.kind != ResourceKind::Image) continue;
      auto** global = static_cast<Zuvi::Image**>(entry.global);
      saved_.push_back({global, *global});
      images_.push_back(std::make_unique<SizedImage>(10, 10));
      *global = images_.back().get();
    }
  }
  ~BoundImages() {
    for (auto [global, old] : saved_) *global = old;
  }

 private:
  std::vector<std::pair<Zuvi::Image**, Zuvi::Image*>> saved_;
  std::vector<std::unique_ptr<SizedImage>> images_;
};

const char* kCakeFile = R"(<?xml version="1.0"?>
<Cakes>
  <CakeBase id="9" image="IMAGE_COOKIE"/>
  <Cake id="0" name="egg">
    <CakeBase id="0" image="IMAGE_CAKE_BASE_EGG_1" image_sm="IMAGE_CAKE_BASE_EGG_SM_1" height="68" height_d="1" height_sm="24" height_sm_d="26" xDec="5"/>
    <CakeFill id="0" image="IMAGE_NO_SUCH_PICTURE" height="3" xDec="2"/>
    <CakeFrost id="0" image="IMAGE_CAKE_FROST_EGG_1" image_sm="IMAGE_CAKE_FROST_EGG_SM_1" height="4" height_d="68" height_sm="2" height_sm_d="50" xDec="7"/>
    <CakeFrost id="1" image="IMAGE_CAKE_FROST_EGG_2" image_sm="" height="x" xDec="-3"/>
    <CakeDecoration id="0" image="SOUND_CASH" image_sm="IMAGE_CAKE_DEC_EGG_SM_1" height="12"/>
    <Extra><CakeBase id="5"/></Extra>
  </Cake>
  <Cake id="1" name="tree">
    <CakeBase id="0" image="IMAGE_CAKE_BASE_TREE_1"/>
  </Cake>
  <Cake id="2" name="cookie">
    <CakeCookie id="0" image="IMAGE_COOKIE" image_sm="IMAGE_COOKIE" height="9" xDec="4"/>
  </Cake>
  <Other><Cake id="7" name="stray"/></Other>
</Cakes>
)";

using CakeFile = GameFolderTest;

TEST_F(CakeFile, ReadsTypesAndPartsWithTheirImages) {
  BoundImages bound;
  std::filesystem::create_directories(root / "MainConfig");
  ASSERT_TRUE(Platform::WriteFileAtomic("MainConfig/cakes.xml", std::string(kCakeFile)));
  CakeCatalogue catalogue;
  ASSERT_TRUE(catalogue.Load("MainConfig\\Cakes.xml")) << catalogue.loadError;

  ASSERT_EQ(catalogue.cakeTypes.size(), 3u);
  const CakeType& egg = catalogue.cakeTypes[0];
  EXPECT_EQ(egg.name, "egg");
  EXPECT_EQ(catalogue.cakeTypes[1].id, 1);
  EXPECT_EQ(catalogue.cakeTypes[2].name, "cookie");
  // The part before the first type and the one in a nested element are not read.
  ASSERT_EQ(egg.bases.size(), 1u);
  ASSERT_EQ(egg.fills.size(), 1u);
  ASSERT_EQ(egg.frosts.size(), 2u);
  ASSERT_EQ(egg.decorations.size(), 1u);
  EXPECT_TRUE(egg.cookies.empty());

  const CakePart& base = egg.bases[0];
  EXPECT_EQ(base.image, IMAGE_CAKE_BASE_EGG_1);
  EXPECT_EQ(base.smallImage, IMAGE_CAKE_BASE_EGG_SM_1);
  EXPECT_EQ(std::vector<int>({base.height, base.heightD, base.heightSm, base.heightSmD, base.xDec}),
            std::vector<int>({68, 1, 24, 26, 0}))
      << "a base has no xDec";
  const CakePart& frost = egg.frosts[0];
  EXPECT_EQ(std::vector<int>({frost.id, frost.height, frost.heightD, frost.heightSm, frost.heightSmD, frost.xDec}),
            std::vector<int>({0, 4, 68, 2, 50, 7}));
  EXPECT_EQ(frost.smallImage, IMAGE_CAKE_FROST_EGG_SM_1);
  // An empty image_sm, a height that is not a number.
  EXPECT_EQ(egg.frosts[1].image, IMAGE_CAKE_FROST_EGG_2);
  EXPECT_EQ(egg.frosts[1].smallImage, nullptr);
  EXPECT_EQ(egg.frosts[1].height, 0);
  EXPECT_EQ(egg.frosts[1].xDec, -3);
  // A name the catalogue does not know and the name of a sound give no image.
  EXPECT_EQ(egg.fills[0].image, nullptr);
  EXPECT_EQ(egg.fills[0].xDec, 2);
  EXPECT_EQ(egg.decorations[0].image, nullptr);
  EXPECT_EQ(egg.decorations[0].smallImage, IMAGE_CAKE_DEC_EGG_SM_1);

  const CakePart& cookie = catalogue.cakeTypes[2].cookies.at(0);
  EXPECT_EQ(cookie.image, IMAGE_COOKIE);
  EXPECT_EQ(cookie.smallImage, IMAGE_COOKIE);
  EXPECT_EQ(cookie.height, 0);
  EXPECT_EQ(cookie.xDec, 0);
}

TEST_F(CakeFile, ContainerEntryComesFirstAndFaultsAreReported) {
  // From the owner's container, ahead of a plain file of the same name.
  std::filesystem::create_directories(root / "MainConfig");
  ASSERT_TRUE(Platform::WriteFileAtomic("MainConfig/cakes.xml", std::string("<Cakes><Cake id=\"4\"/></Cakes>")));
  GameTest::TestGameApp app;
  app.configPack =
      WriteConfigPack({"MainConfig/cakes.xml"}, {"<Cakes><Cake id=\"0\" name=\"a\"/><Cake id=\"1\" name=\"b\"/></Cakes>"});
  ASSERT_NE(app.configPack, nullptr);
  CakeCatalogue packed;
  packed.owner = &app;
  ASSERT_TRUE(packed.Load("MainConfig\\cakes.xml"));
  ASSERT_EQ(packed.cakeTypes.size(), 2u);
  EXPECT_EQ(packed.cakeTypes[1].name, "b");

  // Neither in the container nor on disk.
  CakeCatalogue missing;
  missing.owner = &app;
  EXPECT_FALSE(missing.Load("MainConfig\\nothing.xml"));
  EXPECT_TRUE(missing.cakeTypes.empty());
  EXPECT_NE(missing.loadError.find("nothing.xml"), std::string::npos) << missing.loadError;

  // XML that breaks off: what came before stays, the fault is reported.
  ASSERT_TRUE(Platform::WriteFileAtomic("broken.xml",
                                        std::string("<Cakes><Cake id=\"0\" name=\"a\"><CakeBase id=\"0\"/></Oops>")));
  CakeCatalogue broken;
  EXPECT_FALSE(broken.Load("broken.xml"));
  ASSERT_EQ(broken.cakeTypes.size(), 1u);
  EXPECT_EQ(broken.cakeTypes[0].bases.size(), 1u);
  EXPECT_NE(broken.loadError.find("broken.xml"), std::string::npos) << broken.loadError;
}

// Three types (ids equal positions) with parts whose heights tell them apart.
CakeCatalogue ThreeTypes() {
  CakeCatalogue c;
  for (int t = 0; t < 3; ++t) {
    CakeType type;
    type.id = t;
    for (int i = 0; i < 3; ++i) {
      CakePart part;
      part.id = i;
      part.height = 100 * t + i;
      type.bases.push_back(part);
      part.height = 100 * t + 10 + i;
      type.frosts.push_back(part);
      part.height = 100 * t + 20 + i;
      type.decorations.push_back(part);
    }
    CakePart fill;
    fill.height = 100 * t + 30;
    type.fills.push_back(fill);
    c.cakeTypes.push_back(type);
  }
  return c;
}

TEST(CakeOffers, LookupsGoThroughTheOffersAndStopPastThem) {
  CakeCatalogue c = ThreeTypes();
  for (int position : {2, 0, 2, 7, -1}) c.OfferCakeType(position);
  for (int id : {2, 0, 2, 5}) c.OfferFrost(id);
  c.OfferDecoration(1);
  EXPECT_EQ(c.offeredCakeTypes, std::vector<int32_t>({2, 0, 7, -1}));
  EXPECT_EQ(c.offeredFrosts, std::vector<int32_t>({2, 0, 5}));

  struct Count {
    int type;
    CakeLayerKind kind;
    int count;
  } counts[] = {
      {0, kLayerBase, 3},       {2, kLayerFill, 1},  {0, kLayerFrost, 3},  {2, kLayerDecoration, 1},
      {0, kLayerCookie, 0},     {1, kLayerBase, 0},  {1, kLayerFrost, 0},  {7, kLayerBase, 0},
      {-1, kLayerDecoration, 0},
  };
  for (const Count& k : counts) EXPECT_EQ(c.CountParts(k.type, k.kind), k.count) << k.type << " kind " << k.kind;

  struct Lookup {
    int type;
    CakeLayerKind kind;
    int index;
    int height;  // -1: the empty part
  } lookups[] = {
      {0, kLayerBase, 2, 2},
      {2, kLayerBase, 0, 200},
      {2, kLayerFill, 0, 230},
      {2, kLayerFrost, 0, 212},          // the offered id at position 0
      {2, kLayerFrost, 1, 210},
      {0, kLayerDecoration, 0, 21},
      {0, kLayerBase, 3, -1},            // no base with that id
      {2, kLayerFrost, 2, -1},           // frost id 5 offered, not in the type
      {2, kLayerFrost, 3, -1},           // past the offered frosts
      {2, kLayerFrost, -1, -1},
      {0, kLayerDecoration, 1, -1},
      {1, kLayerBase, 0, -1},            // not offered
      {7, kLayerBase, 0, -1},            // offered position past the types
      {0, kLayerCookie, 0, -1},          // only the asked kind is searched
  };
  for (const Lookup& l : lookups) {
    CakePart part = c.PartImage(l.type, l.kind, l.index);
    SCOPED_TRACE(::testing::Message() << l.type << " kind " << l.kind << " index " << l.index);
    if (l.height < 0) {
      EXPECT_EQ(part.height, 0);
      EXPECT_EQ(part.id, 0);
      EXPECT_EQ(part.image, nullptr);
    } else {
      EXPECT_EQ(part.height, l.height);
    }
  }

  c.ClearOffers();
  EXPECT_EQ(c.CountParts(0, kLayerBase), 0);
  EXPECT_TRUE(c.offeredFrosts.empty());
  EXPECT_TRUE(c.offeredDecorations.empty());
}

TEST(CakeOffers, AnOfferedPositionIsUsedOnlyWhenItsTypeCarriesTheId) {
  CakeCatalogue c = ThreeTypes();
  c.cakeTypes[1].id = 5;
  c.OfferCakeType(1);
  EXPECT_EQ(c.CountParts(1, kLayerBase), 0);
  EXPECT_EQ(c.CountParts(5, kLayerBase), 3);
  EXPECT_EQ(c.PartImage(5, kLayerBase, 1).height, 101);
}

}  // namespace

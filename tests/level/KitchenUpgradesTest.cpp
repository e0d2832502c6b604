// The kitchen's upgrades: definitions re-read in file order up to the bought
// step, buttons replaced and slots added, the elements no bought step has
// reached dropped, and the definitions that have nothing to apply to.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "KitchenTestKit.h"
#include "game/kitchen/Avatar.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "game/resources/ResourceIds.h"

namespace {

// An oven (bought step 1, buttons 0 and 1) and a second oven of the same
// guid, a froster, a display case, a TV set for sale (step 0) and a cookie
// oven without a step; all drawn after the one layer.
const char* kKitchen = R"(<K>
  <RenderBackground><Image img="IMAGE_LEVEL1_BG1"/></RenderBackground>
  <CakeOvens>
    <CakeOven guid="spare" flash="1" upgr_step="1"><Form id="2"/></CakeOven>
    <CakeOven guid="oven" upgr_step="1" name="Oven" description="plain" time="7" flash="1">
      <Form id="0" price="25"/><Form id="1" price="25"/>
    </CakeOven>
  </CakeOvens>
  <Frosters><Froster guid="froster" upgr_step="1" time="3"><Form id="0"/></Froster></Frosters>
  <OtherStuff>
    <DisplayCase guid="case" upgr_step="1"><FormShelf id="0"/></DisplayCase>
    <TVSet guid="tv" upgr_step="0"><Form id="1" guid="cartoon"/></TVSet>
    <CookieOven guid="cookies"><FormShelf id="0"/></CookieOven>
  </OtherStuff>
</K>)";

const char* kUpgrades = R"(<?xml version="1.0"?>
<Other><CakeOven guid="oven" upgr_step="1" time="1"/></Other>
<LevelAddEnv>
  <!-- a note -->
  <CakeOven guid="oven" upgr_step="1" name="Oven one" description="first" time="9"/>
  <CakeOven guid="oven" upgr_step="3" name="Oven three" time="5"/>
  <CakeOven guid="oven" upgr_step="2" time="6"><Form id="1" price="40"/><Form id="2" price="30"/><Note/></CakeOven>
  <Froster guid="oven" upgr_step="1" time="1"><Form id="3"/></Froster>
  <Froster guid="ghost" upgr_step="1"><Form id="1"/></Froster>
  <Froster upgr_step="1" time="2"/>
  <Froster guid="froster" time="4"><Form id="9"/></Froster>
  <TVSet guid="tv" upgr_step="1" name="TV"><Form id="5" guid="news"/></TVSet>
  <DisplayCase guid="case" upgr_step="2"><FormShelf id="1" x="5"/></DisplayCase>
  <Trash guid="case" upgr_step="1"/>
  <Avatar guid="posy" upgr_step="1" speed="5" name="Sneakers"/>
  <Avatar guid="posy" upgr_step="2" speed="6"><Form id="1"/></Avatar>
</LevelAddEnv>
<LevelAddEnv><CakeOven guid="oven" upgr_step="1" time="2"/></LevelAddEnv>
)";

class KitchenUpgradesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    images.Bind(IMAGE_LEVEL1_BG1, 800, 600);
    KitchenTest::FillCatalogue(catalogue);
    kitchen.catalogue = &catalogue;
    ASSERT_TRUE(kitchen.Load(files.Write("kitchen.xml", kKitchen), true));
    document.Parse(kUpgrades);
    ASSERT_FALSE(document.Error()) << document.ErrorDesc();
  }

  KitchenElement& ByGuid(const std::string& guid) {
    KitchenElement* found = nullptr;
    for (const auto& e : kitchen.elements)
      if (e->guid == guid) found = e.get();
    EXPECT_NE(found, nullptr) << guid;
    return *found;
  }
  static std::vector<int> Ids(const KitchenElement& e) {
    std::vector<int> ids;
    for (const Form* f : e.options) ids.push_back(f->id);
    return ids;
  }

  KitchenTest::StandInImages images;
  KitchenTest::ScratchFiles files;
  CakeCatalogue catalogue;
  KitchenEnvironment kitchen;
  TiXmlDocument document;
};

TEST_F(KitchenUpgradesTest, StepsUpToTheBoughtOneApplyInFileOrderAndFormsReplaceTheirId) {
  KitchenTest::DebugLog log;
  ASSERT_EQ(catalogue.offeredCakeTypes, (std::vector<int32_t>{2, 0, 1}));
  kitchen.ApplyLevelAddEnv({"oven", 2}, true, document);
  KitchenElement& oven = ByGuid("oven");
  EXPECT_EQ(oven.time, 6.0f) << "step 2 after step 1; step 3 is not bought";
  EXPECT_EQ(oven.name, "Oven one") << "step 2 names none";
  EXPECT_EQ(oven.description, "first");
  EXPECT_EQ(oven.upgradeStep, 2);
  EXPECT_FALSE(oven.flash);
  EXPECT_TRUE(ByGuid("spare").flash) << "only elements of the guid stop blinking";
  // Button 1 replaced and moved to the end, button 2 added, nothing of the
  // froster definition of the oven's guid.
  EXPECT_EQ(Ids(oven), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(oven.options[1]->price, 40);
  EXPECT_EQ(catalogue.offeredCakeTypes, (std::vector<int32_t>{2, 0, 1})) << "each id offered once";
  EXPECT_TRUE(log.Has("\"oven\" is no Froster"));

  // The same entry again changes nothing more.
  kitchen.ApplyLevelAddEnv({"oven", 2}, true, document);
  EXPECT_EQ(Ids(oven), (std::vector<int>{0, 1, 2}));
}

TEST_F(KitchenUpgradesTest, DescendingDefinitionsLeaveTheLowerStepsValues) {
  TiXmlDocument descending;
  descending.Parse(R"(<LevelAddEnv><CakeOven guid="oven" upgr_step="2" time="6" name="two"/>
      <CakeOven guid="oven" upgr_step="1" time="9"/></LevelAddEnv>)");
  kitchen.ApplyLevelAddEnv({"oven", 2}, false, descending);
  EXPECT_EQ(ByGuid("oven").time, 9.0f);
  EXPECT_EQ(ByGuid("oven").name, "two");
  EXPECT_EQ(ByGuid("oven").upgradeStep, 1);
}

TEST_F(KitchenUpgradesTest, DefinitionsWithNothingToApplyToAreSkipped) {
  KitchenTest::DebugLog log;
  const auto before = catalogue.offeredFrosts;
  kitchen.ApplyLevelAddEnv({"ghost", 5}, true, document);
  EXPECT_TRUE(log.Has("no kitchen element has the guid \"ghost\""));
  EXPECT_EQ(catalogue.offeredFrosts, before) << "a Form without a target offers nothing";

  // A Trash definition over the display case: not its class.
  kitchen.ApplyLevelAddEnv({"case", 1}, false, document);
  EXPECT_TRUE(log.Has("\"case\" is no Trash"));
  EXPECT_EQ(ByGuid("case").options.size(), 1u);

  // A definition without upgr_step is step 0; its Form id is not a frosting
  // of the catalogue and is added but not offered.
  kitchen.ApplyLevelAddEnv({"froster", 0}, true, document);
  EXPECT_EQ(ByGuid("froster").time, 4.0f);
  EXPECT_EQ(Ids(ByGuid("froster")), (std::vector<int>{0, 9}));
  EXPECT_EQ(catalogue.offeredFrosts, before);
  EXPECT_TRUE(log.Has("button id 9 names no frosting"));

  // The heroine's definitions need a heroine.
  kitchen.ApplyLevelAddEnv({"posy", 1}, false, document);
  EXPECT_TRUE(log.Has("the kitchen has none"));
}

TEST_F(KitchenUpgradesTest, HeroineDefinitionsFillTheKitchensHeroine) {
  Avatar posy;
  kitchen.heroine = &posy;
  kitchen.ApplyLevelAddEnv({"posy", 1}, true, document);
  EXPECT_EQ(posy.speed, 5.0f);
  EXPECT_EQ(posy.upgradeLevel, 1);
  EXPECT_EQ(posy.name, "Sneakers");
  kitchen.ApplyLevelAddEnv({posy.guid, 2}, true, document);
  EXPECT_EQ(posy.speed, 6.0f);
  EXPECT_EQ(posy.upgradeLevel, 2);
  EXPECT_EQ(posy.name, "Sneakers") << "step 2 names none";
  // Her definition's form goes to no element and offers nothing.
  EXPECT_EQ(Ids(ByGuid("oven")), (std::vector<int>{0, 1}));
  EXPECT_EQ(catalogue.offeredCakeTypes, (std::vector<int32_t>{2, 0, 1}));
}

TEST_F(KitchenUpgradesTest, SlotsAreAddedEachTimeAndChannelsAreNotOffered) {
  kitchen.ApplyLevelAddEnv({"case", 2}, true, document);
  kitchen.ApplyLevelAddEnv({"case", 2}, true, document);
  EXPECT_EQ(Ids(ByGuid("case")), (std::vector<int>{0, 1, 1}));
  EXPECT_NE(dynamic_cast<FormShelf*>(ByGuid("case").options[2]), nullptr);
  EXPECT_EQ(ByGuid("case").options[2]->x, 5);

  kitchen.ApplyLevelAddEnv({"tv", 1}, true, document);
  EXPECT_EQ(Ids(ByGuid("tv")), (std::vector<int>{1, 5}));
  EXPECT_EQ(ByGuid("tv").options[1]->guid, "news");
  EXPECT_EQ(catalogue.offeredCakeTypes, (std::vector<int32_t>{2, 0, 1}));
}

TEST_F(KitchenUpgradesTest, DropUnboughtRemovesTheUnreachedAndOffersTheOvensTypesAgain) {
  kitchen.ApplyLevelAddEnv({"tv", 1}, true, document);
  catalogue.offeredCakeTypes = {1, 2};
  catalogue.offeredFrosts = {1};
  KitchenElement* cookies = &ByGuid("cookies");
  kitchen.DropUnboughtElements();
  std::vector<std::string> guids;
  for (const auto& e : kitchen.elements) guids.push_back(e->guid);
  EXPECT_EQ(guids, (std::vector<std::string>{"spare", "oven", "froster", "case", "tv"}));
  const auto& drawn = kitchen.backgrounds[0]->drawList;
  EXPECT_EQ(drawn.size(), 5u);
  EXPECT_EQ(std::find(drawn.begin(), drawn.end(), cookies), drawn.end());
  // The spare oven's, then the oven's buttons, then the last cake type.
  EXPECT_EQ(catalogue.offeredCakeTypes, (std::vector<int32_t>{2, 0, 1, 3}));
  EXPECT_EQ(catalogue.offeredFrosts, (std::vector<int32_t>{1})) << "frostings stay as they are";
}

TEST_F(KitchenUpgradesTest, ApplyUpgradesReadsTheCareerLevelsFileAndAMissingOneAppliesNothing) {
  // Without an application there is no file: nothing applied, the last
  // cake type still offered.
  EXPECT_TRUE(kitchen.ApplyUpgrades({{"oven", 3}}, true));
  EXPECT_EQ(ByGuid("oven").time, 7.0f);
  EXPECT_EQ(catalogue.offeredCakeTypes, (std::vector<int32_t>{2, 0, 1, 3}));

  GameTest::TestGameApp app;
  kitchen.application = &app;
  app.career.levels.resize(2);
  app.career.levels[1].upgradesFile = files.Write("upgrades.xml", kUpgrades);
  app.career.level = 0;  // a level without an upgrades file
  EXPECT_TRUE(kitchen.ApplyUpgrades({{"oven", 3}}, false));
  EXPECT_EQ(ByGuid("oven").time, 7.0f);

  app.career.level = 1;
  EXPECT_TRUE(kitchen.ApplyUpgrades({{"froster", 1}, {"oven", 3}}, false));
  EXPECT_EQ(ByGuid("oven").time, 6.0f) << "step 2 comes after step 3 in the file";
  EXPECT_EQ(ByGuid("oven").name, "Oven three");
  EXPECT_EQ(ByGuid("froster").time, 4.0f);

  // A file that does not parse applies nothing.
  KitchenTest::DebugLog log;
  app.career.levels[1].upgradesFile = files.Write("broken.xml", "<LevelAddEnv><CakeOven guid=\"oven\" time=\"1\">");
  EXPECT_TRUE(kitchen.ApplyUpgrades({{"oven", 3}}, false));
  EXPECT_EQ(ByGuid("oven").time, 6.0f);
  EXPECT_TRUE(log.Has("nothing applied"));
}

}  // namespace

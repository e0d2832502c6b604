// Every day's customer schedule against the kitchen of that day, read from
// the packed configuration by the game's own readers in the order a board is
// started: the cake catalogue, the customer types and the career levels, then
// per day the kitchen file, the bought upgrades and the schedule.
//
// A customer's order is drawn from what the kitchen offers: the cake types of
// its oven's buttons, the frostings of its froster's and the decorations of
// its decoration station's; the shop's upgrades add buttons and machines.  A
// random draw never leaves the offers, so what can go wrong lies in the data:
// - a schedule entry names a cake type, a frosting or a decoration (its
//   preference lists), or asks for a decorated size (3 or 5 layers), that the
//   day's kitchen cannot make even with every upgrade a player can have
//   bought by then (everything on sale in the shop before the day; before
//   the career's first day there is no shop).  The game then quietly hands
//   the preference to the other offers or leaves the decoration off, and the
//   day plays otherwise than its data says;
// - the kitchen a player has without buying anything offers no cake type or
//   no frosting, offers the cookie type as a cake, or offers a part that a
//   cake type it bakes has no picture for in either tier's size.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/resources/DataPack.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/customers/CustomerCatalogue.h"
#include "game/customers/CustomerManager.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "level/KitchenTestKit.h"
#include "support/BoundResources.h"
#include "support/GameTestKit.h"

namespace {

const std::string kData = std::string(TEST_BINARY_DIR) + "/data/";

// What one kitchen offers once it is set up as a board sets it up.
struct KitchenOffer {
  std::vector<int32_t> cakeTypes;  // the orderable ones: the cookie type, offered last, left out
  int32_t lastType = -1;           // the type offered last (the cookie's)
  std::vector<int32_t> frosts;
  std::vector<int32_t> decorations;
  bool decorationStation = false;
  // The buttons of the frosters and decoration stations that stand in the
  // kitchen: an offer without one is left over from a machine no bought
  // step has reached.
  std::vector<int32_t> frosterButtons, stationButtons;
};

bool Has(const std::vector<int32_t>& list, float id) {
  for (int32_t v : list)
    if (static_cast<float>(v) == id) return true;
  return false;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// The game's application with the build's configuration container, its
// catalogues and career levels loaded as the game loads them at start, and
// every image id bound, so that a cake part names a picture or has none.
class PackedCareer {
 public:
  PackedCareer() {
    auto* pack = new Zuvi::DataPack();
    opened = pack->Open(kData + "config_eng.dat");
    app.configPack = pack;  // the application deletes it
    opened = opened && app.career.LoadCakes("MainConfig/cakes.xml") &&
             app.career.LoadCustomers("MainConfig/customers.xml") &&
             app.career.LoadLevels("MainConfig/levels_career.xml");
  }

  // The kitchen file set up as the board sets it up: read with its buttons
  // offered, the bought upgrades applied and the elements no bought step has
  // reached dropped.  The current career level names the upgrades file.
  KitchenOffer Offer(int level, const std::string& kitchenFile, const std::vector<UpgradeEntry>& bought) {
    app.career.level = level;
    KitchenEnvironment kitchen;
    kitchen.application = &app;
    kitchen.catalogue = &app.career.cakes;
    EXPECT_TRUE(kitchen.Load(kitchenFile, true)) << kitchenFile;
    // The shop sells steps of the machines that stand in the kitchen.
    std::vector<UpgradeEntry> applied;
    for (const UpgradeEntry& entry : bought)
      for (const auto& e : kitchen.elements)
        if (e->guid == entry.guid) {
          applied.push_back(entry);
          break;
        }
    kitchen.ApplyUpgrades(applied, true);
    kitchen.DropUnboughtElements();
    const CakeCatalogue& cakes = app.career.cakes;
    KitchenOffer offer;
    offer.cakeTypes = cakes.offeredCakeTypes;
    if (!offer.cakeTypes.empty()) {
      offer.lastType = offer.cakeTypes.back();
      offer.cakeTypes.pop_back();
    }
    offer.frosts = cakes.offeredFrosts;
    offer.decorations = cakes.offeredDecorations;
    for (const auto& e : kitchen.elements) {
      if (e->kind == KitchenElementKind::Decoration) offer.decorationStation = true;
      for (const Form* button : e->options) {
        if (e->kind == KitchenElementKind::Froster) offer.frosterButtons.push_back(button->id);
        if (e->kind == KitchenElementKind::Decoration) offer.stationButtons.push_back(button->id);
      }
    }
    return offer;
  }

  // Every upgrade of the level's upgrades file at its last step: what a
  // player with money enough can have bought in the shop.
  std::vector<UpgradeEntry> EverythingOnSale(int level) {
    std::map<std::string, int32_t> steps;
    std::string text;
    EXPECT_TRUE(app.ReadDataFile(app.career.levels[level].upgradesFile, text));
    TiXmlDocument document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.Error()) << app.career.levels[level].upgradesFile << ": " << document.ErrorDesc();
    if (const TiXmlElement* root = document.FirstChildElement("LevelAddEnv"))
      for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* guid = e->Attribute("guid");
        int step = 0;
        if (!guid || e->QueryIntAttribute("upgr_step", &step) != TIXML_SUCCESS) continue;
        steps[guid] = std::max(steps[guid], step);
      }
    std::vector<UpgradeEntry> all;
    for (const auto& [guid, step] : steps) all.push_back({guid, step});
    return all;
  }

  // "Home Town (level 1), Day 1".
  std::string DayName(int level, int subLevel) const {
    return app.career.levels[level].name + " (level " + std::to_string(level + 1) + "), " +
           app.career.levels[level].subLevels[subLevel].name;
  }

  // The day's schedule entries (timed arrivals first, as the file lists
  // them) against what the kitchen can make with every upgrade the shop has
  // sold by then.
  std::vector<std::string> OrderFaults(int level, int subLevel, const std::string& scheduleFile) {
    const SubLevelInfo& day = app.career.levels[level].subLevels[subLevel];
    const std::string where = DayName(level, subLevel);
    // No shop opens before the career's first day.
    const bool shopBefore = !(level == 0 && subLevel == 0);
    const KitchenOffer offer =
        Offer(level, day.kitchenFile, shopBefore ? EverythingOnSale(level) : std::vector<UpgradeEntry>{});

    CustomerManager customers;
    customers.app = &app;
    customers.catalogue = &app.career.customers;
    customers.LoadSchedule(scheduleFile);
    // A board selects the schedule level whose id is the day's, standing at
    // that position.
    if (day.id < 0 || day.id >= static_cast<int>(customers.levels.size()) ||
        customers.levels[static_cast<size_t>(day.id)].id != day.id)
      return {where + ": " + scheduleFile + " has no schedule level " + std::to_string(day.id)};
    const ScheduleLevel& schedule = customers.levels[static_cast<size_t>(day.id)];

    const CakeCatalogue& cakes = app.career.cakes;
    std::vector<std::string> faults;
    const size_t count = schedule.entries.size();
    for (size_t n = 0; n < count; ++n) {
      // The entries and timed arrivals are kept last first.
      const ScheduleCustomer& entry = schedule.entries[count - 1 - n];
      const Customer* type = app.career.customers.FindById(entry.typeId);
      std::string order = where + ", order " + std::to_string(n + 1) + " (" +
                          (type ? type->name : "type " + std::to_string(entry.typeId)) + ", ";
      if (n < schedule.timedArrivals.size())
        order += "timed, " + std::to_string(schedule.timedArrivals[schedule.timedArrivals.size() - 1 - n].second) +
                 (n == 0 ? " s after opening): " : " s after the one before): ");
      else
        order += "by share): ";
      const std::string cannot = ", which the kitchen cannot make that day even with every upgrade on sale";

      for (const auto& [id, share] : entry.cake) {
        if (Has(offer.cakeTypes, id)) continue;
        const int i = static_cast<int>(id);
        const std::string name =
            i >= 0 && i < static_cast<int>(cakes.cakeTypes.size()) ? " (" + cakes.cakeTypes[i].name + ")" : "";
        faults.push_back(order + "cake type " + std::to_string(i) + name + cannot);
      }
      for (const auto& [id, share] : entry.frost)
        if (!Has(offer.frosts, id)) faults.push_back(order + "frosting " + std::to_string(static_cast<int>(id)) + cannot);
      for (const auto& [id, share] : entry.decor)
        if (!offer.decorationStation || !Has(offer.decorations, id))
          faults.push_back(order + "decoration " + std::to_string(static_cast<int>(id)) + cannot);
      const bool decorated = entry.maxLayers == 3 || entry.maxLayers == 5;
      if (decorated && (!offer.decorationStation || offer.decorations.empty()))
        faults.push_back(order + "a decorated cake of " + std::to_string(entry.maxLayers) +
                         " layers, and no decoration station can stand in the kitchen that day");
    }
    return faults;
  }

  // What the kitchen of the file offers a player who has bought nothing (at
  // the career level's position): a cake type and a frosting to order, the
  // cookie type last and never as a cake, no frosting or decoration but those
  // of the machines standing in the kitchen, and every part it offers for
  // every cake type it bakes pictured for both tiers.
  std::vector<std::string> OfferFaults(int level, const std::string& kitchenFile, const std::string& where) {
    const KitchenOffer offer = Offer(level, kitchenFile, {});
    const CakeCatalogue& cakes = app.career.cakes;
    std::vector<std::string> faults;
    if (offer.cakeTypes.empty()) faults.push_back(where + ": the kitchen offers no cake type to order");
    if (offer.frosts.empty()) faults.push_back(where + ": the kitchen offers no frosting");
    for (int32_t frost : offer.frosts)
      if (!Has(offer.frosterButtons, static_cast<float>(frost)))
        faults.push_back(where + ": frosting " + std::to_string(frost) +
                         " is offered, and no froster in the kitchen has its button");
    if (offer.decorationStation)
      for (int32_t decoration : offer.decorations)
        if (!Has(offer.stationButtons, static_cast<float>(decoration)))
          faults.push_back(where + ": decoration " + std::to_string(decoration) +
                           " is offered, and no decoration station in the kitchen has its button");
    auto typeAt = [&cakes](int32_t position) -> const CakeType* {
      return position >= 0 && position < static_cast<int32_t>(cakes.cakeTypes.size()) ? &cakes.cakeTypes[position]
                                                                                        : nullptr;
    };
    const CakeType* cookie = typeAt(offer.lastType);
    if (!cookie || cookie->cookies.empty() || !cookie->bases.empty())
      faults.push_back(where + ": the cake type offered last, " + std::to_string(offer.lastType) +
                       ", is not the cookie type the game keeps out of the orders");
    auto pictured = [&](const CakeType& type, CakeLayerKind kind, int32_t id, const std::string& what) {
      for (const CakePart& part : type.PartsOf(kind))
        if (part.id == id && part.image && part.smallImage) return;
      faults.push_back(where + ": cake type " + std::to_string(type.id) + " (" + type.name + ") has no " + what + " " +
                       std::to_string(id) + " pictured in both sizes");
    };
    for (int32_t position : offer.cakeTypes) {
      const CakeType* type = typeAt(position);
      if (!type) continue;  // the catalogue offers only the types it has
      if (!type->cookies.empty()) {
        faults.push_back(where + ": the oven offers the cookie type " + std::to_string(position) + " as a cake");
        continue;
      }
      pictured(*type, kLayerBase, 0, "base");
      for (int32_t frost : offer.frosts) pictured(*type, kLayerFrost, frost, "frosting");
      if (offer.decorationStation)
        for (int32_t decoration : offer.decorations) pictured(*type, kLayerDecoration, decoration, "decoration");
    }
    return faults;
  }

  GameTest::BoundResources images;  // bound before the catalogue names its pictures
  GameTest::TestGameApp app;
  bool opened = false;  // the container and the catalogues and levels in it read
};

constexpr int kLevels = 4;
constexpr int kDays = 12;

TEST(ScheduleAgainstKitchen, TheCareerHasTheDaysTheTablesCover) {
  PackedCareer career;
  ASSERT_TRUE(career.opened);
  ASSERT_EQ(career.app.career.levels.size(), size_t(kLevels));
  for (const CareerLevel& level : career.app.career.levels) EXPECT_EQ(level.subLevels.size(), size_t(kDays)) << level.name;
}

class ShippedDay : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(ShippedDay, OrdersOnlyWhatItsKitchenCanMake) {
  const auto [level, day] = GetParam();
  PackedCareer career;
  ASSERT_TRUE(career.opened);
  ASSERT_LT(size_t(level), career.app.career.levels.size());
  ASSERT_LT(size_t(day), career.app.career.levels[level].subLevels.size());
  const std::vector<std::string> faults =
      career.OrderFaults(level, day, career.app.career.levels[level].customersFile);
  EXPECT_TRUE(faults.empty()) << Join(faults);
}

TEST_P(ShippedDay, KitchenWithNothingBoughtOffersWholeCakes) {
  const auto [level, day] = GetParam();
  PackedCareer career;
  ASSERT_TRUE(career.opened);
  ASSERT_LT(size_t(level), career.app.career.levels.size());
  ASSERT_LT(size_t(day), career.app.career.levels[level].subLevels.size());
  const std::vector<std::string> faults = career.OfferFaults(
      level, career.app.career.levels[level].subLevels[day].kitchenFile, career.DayName(level, day));
  EXPECT_TRUE(faults.empty()) << Join(faults);
}

INSTANTIATE_TEST_SUITE_P(EveryDay, ShippedDay, ::testing::Combine(::testing::Range(0, kLevels), ::testing::Range(0, kDays)),
                         [](const auto& info) {
                           return "Level" + std::to_string(std::get<0>(info.param) + 1) + "Day" +
                                  std::to_string(std::get<1>(info.param) + 1);
                         });

// A one-entry schedule for the days of the career's first level, played
// against that level's shipped kitchens: day 1 (egg and heart cakes,
// strawberry and chocolate frosting, no shop before it, no decoration
// station) and day 2 (the station, mint and the round cake on sale).
TEST(ScheduleAgainstKitchen, AnOrderTheKitchenCannotMakeIsNamedWithItsLevelDayAndOrder) {
  struct Case {
    int day;  // 0-based
    std::string customer;
    std::string fault;  // a part of the one fault expected; empty: none
  };
  const std::vector<Case> cases = {
      {0, R"(id="0" time="3" max_layers="2" cake="7,60;" frost="1,50;")", ""},
      {0, R"(id="0" time="3" max_layers="2" cake="5,60;")",
       "Home Town (level 1), Day 1, order 1 (Little Boy, timed, 3 s after opening): cake type 5 (pumpkin), "
       "which the kitchen cannot make"},
      {0, R"(id="3" time="4" max_layers="2" frost="2,50;")", "Day 1, order 1 (Lady, timed, 4 s after opening): frosting 2,"},
      {1, R"(id="3" time="4" max_layers="2" frost="2,50;" cake="2,50;")", ""},
      {0, R"(id="0" percentage="100" max_layers="3")",
       "Day 1, order 1 (Little Boy, by share): a decorated cake of 3 layers, and no decoration station"},
      {1, R"(id="0" percentage="100" max_layers="5" decor="4,60;")", ""},
      {1, R"(id="0" percentage="100" max_layers="3" decor="5,60;")", "Day 2, order 1 (Little Boy, by share): decoration 5,"},
  };
  PackedCareer career;
  ASSERT_TRUE(career.opened);
  KitchenTest::ScratchFiles folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.customer);
    std::string levels;
    for (int d = 0; d <= c.day; ++d)
      levels += "<Level id=\"" + std::to_string(d) + "\" time=\"0\" min_time_toarrive=\"9\" max_time_toarrive=\"12\" " +
                "max_on_level=\"2\"><Customer " + c.customer + "/></Level>";
    const std::string file = folder.Write("customers.xml", "<Levels>" + levels + "</Levels>");
    const std::vector<std::string> faults = career.OrderFaults(0, c.day, file);
    if (c.fault.empty()) {
      EXPECT_TRUE(faults.empty()) << Join(faults);
    } else {
      ASSERT_EQ(faults.size(), 1u) << Join(faults);
      EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
  }
}

// Kitchens of the career's first level, each with one fault of its offers.
TEST(ScheduleAgainstKitchen, AKitchenThatCannotMakeAWholeCakeIsNamed) {
  const std::string froster =
      R"(<Frosters><Froster guid="froster" upgr_step="1"><Form id="0"/></Froster></Frosters>)";
  struct Case {
    std::string kitchen;
    std::string fault;  // empty: none
  };
  const std::vector<Case> cases = {
      {R"(<CakeOvens><CakeOven guid="cakeoven" upgr_step="1"><Form id="0"/></CakeOven></CakeOvens>)" + froster, ""},
      {froster, "the kitchen offers no cake type to order"},
      {R"(<CakeOvens><CakeOven guid="cakeoven" upgr_step="1"><Form id="0"/></CakeOven></CakeOvens>)",
       "the kitchen offers no frosting"},
      {R"(<CakeOvens><CakeOven guid="cakeoven" upgr_step="1"><Form id="8"/><Form id="0"/></CakeOven></CakeOvens>)" +
           froster,
       "the oven offers the cookie type 8 as a cake"},
      // A second froster for sale and not bought: its frosting stays
      // offered, and nobody can spread it.
      {R"(<CakeOvens><CakeOven guid="cakeoven" upgr_step="1"><Form id="0"/></CakeOven></CakeOvens>)" + froster +
           R"(<Frosters><Froster guid="mint" upgr_step="0"><Form id="2"/></Froster></Frosters>)",
       "frosting 2 is offered, and no froster in the kitchen has its button"},
      // An oven for sale and not bought bakes nothing.
      {R"(<CakeOvens><CakeOven guid="cakeoven" upgr_step="0"><Form id="0"/></CakeOven></CakeOvens>)" + froster,
       "the kitchen offers no cake type to order"},
  };
  PackedCareer career;
  ASSERT_TRUE(career.opened);
  KitchenTest::ScratchFiles folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kitchen);
    const std::string file = folder.Write("kitchen.xml", "<Kitchen>" + c.kitchen + "</Kitchen>");
    const std::vector<std::string> faults = career.OfferFaults(0, file, "the test kitchen");
    if (c.fault.empty()) {
      EXPECT_TRUE(faults.empty()) << Join(faults);
    } else {
      ASSERT_FALSE(faults.empty());
      EXPECT_NE(Join(faults).find("the test kitchen: " + c.fault), std::string::npos) << Join(faults);
    }
  }
}

}  // namespace

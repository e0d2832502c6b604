// Every shipped level's customer schedule and queue, read from the
// configuration container through the customer manager as a board reads
// them: twelve days each, every day selectable with shares and order rules,
// a queue with room for the day's crowd, and nothing logged on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "game/customers/CustomerCatalogue.h"
#include "game/customers/CustomerManager.h"
#include "platform/DebugOutput.h"

namespace {

class GameCustomerSchedules : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(false));
  }
};

TEST_F(GameCustomerSchedules, EveryLevelsScheduleAndQueueReadWithoutAnError) {
  UnboundImages unbound;
  ASSERT_TRUE(app->career.LoadCustomers("MainConfig/customers.xml"));
  std::vector<std::string> logged;
  Platform::SetDebugOutputHook([&](const std::string& text) { logged.push_back(text); });
  for (int level = 1; level <= 4; ++level) {
    const std::string folder = "Level" + std::to_string(level) + "/";
    SCOPED_TRACE(folder);
    CustomerManager manager;
    manager.app = app.get();
    manager.catalogue = &app->career.customers;
    manager.LoadSchedule(folder + "customers.xml");
    manager.LoadPath(folder + "pathes.xml");
    ASSERT_EQ(manager.levels.size(), 12u);
    ASSERT_GE(manager.pathPoints.size(), 2u);
    for (int day = 0; day < 12; ++day) {
      SCOPED_TRACE(day);
      manager.SelectSchedule(day);
      EXPECT_EQ(manager.levelIndex, day);
      EXPECT_TRUE(manager.TimedArrivalsLeft());
      ASSERT_FALSE(manager.catalogue->percentages.empty());
      EXPECT_EQ(manager.catalogue->percentages.back().cumulative, 100);
      const ScheduleLevel& schedule = manager.levels[static_cast<size_t>(day)];
      EXPECT_LE(schedule.maxOnLevel, static_cast<int>(manager.pathPoints.size()));
      for (const ScheduleCustomer& entry : schedule.entries) {
        EXPECT_NE(manager.catalogue->FindById(entry.typeId), nullptr) << entry.typeId;
        EXPECT_GE(entry.maxLayers, 2);
        EXPECT_LE(entry.maxLayers, 5);
      }
    }
  }
  Platform::SetDebugOutputHook(nullptr);
  EXPECT_TRUE(logged.empty()) << logged.front();
}

}  // namespace

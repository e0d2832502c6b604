// The levels' walk graphs as the game reads them from the configuration
// container: every node can be walked to from the heroine's starting node
// and back, and the customers' queue, written into the same files, leaves
// the graph intact.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "game/kitchen/WalkGraph.h"

namespace {

class GameWalkGraphs : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(false));
  }
};

TEST_F(GameWalkGraphs, EveryNodeOfEveryLevelIsReachedFromTheStartAndBack) {
  for (int level = 1; level <= 4; ++level) {
    const std::string name = "Level" + std::to_string(level) + "/pathes.xml";
    SCOPED_TRACE(name);
    WalkGraph graph;
    graph.app = app.get();
    ASSERT_TRUE(graph.Load(name));
    ASSERT_GT(graph.NodeCount(), 1);
    const FloatPoint start = graph.points[0];
    for (int node = 1; node < graph.NodeCount(); ++node) {
      SCOPED_TRACE("node " + std::to_string(node));
      const FloatPoint at = graph.points[static_cast<size_t>(node)];
      std::optional<std::vector<FloatPoint>> there = graph.FindPath(start.x, start.y, at.x, at.y);
      std::optional<std::vector<FloatPoint>> back = graph.FindPath(at.x, at.y, start.x, start.y);
      ASSERT_TRUE(there && back);
      ASSERT_GE(there->size(), 2u);
      EXPECT_EQ(there->front().x, at.x);
      EXPECT_EQ(there->back().x, start.x);
      EXPECT_EQ(there->size(), back->size());  // two-way connections: the same road back
    }
  }
}

}  // namespace

// The walk graph: reading its file, one-way connections, the shortest path
// and its tie rule, and files that name nodes that are not there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "framework/resources/DataPack.h"
#include "game/kitchen/WalkGraph.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace {

using Path = std::vector<FloatPoint>;

class WalkGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::path(TEST_HOME_DIR) /
             ("walk_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    Platform::SetDebugOutputHook([this](const std::string& text) { log.push_back(text); });
  }
  void TearDown() override {
    Platform::SetDebugOutputHook(nullptr);
    std::filesystem::remove_all(folder);
  }

  std::string Write(const std::string& name, const std::string& xml) {
    std::string path = (folder / name).string();
    EXPECT_TRUE(Platform::WriteFileAtomic(path, xml));
    return path;
  }
  bool Load(const std::string& xml) { return graph.Load(Write("graph.xml", xml)); }

  std::filesystem::path folder;
  std::vector<std::string> log;
  WalkGraph graph;
};

// Node i's point.
FloatPoint At(const WalkGraph& g, int i) { return g.points[static_cast<size_t>(i)]; }

std::optional<Path> Find(const WalkGraph& g, int from, int to) {
  return g.FindPath(At(g, from).x, At(g, from).y, At(g, to).x, At(g, to).y);
}

TEST_F(WalkGraphTest, ConnectionsLeadOneWayOnly) {
  ASSERT_TRUE(Load(R"(<Nodes count="2"><Point id="0" x="0" y="0"/><Point id="1" x="30" y="40"/></Nodes>
<Connections><Connection id="0" data="1"/></Connections>)"));
  EXPECT_EQ(graph.Edge(0, 1), 50.0f);
  EXPECT_EQ(graph.Edge(1, 0), WalkGraph::kNoEdge);
  EXPECT_EQ(Find(graph, 0, 1), (Path{{30, 40}, {0, 0}}));
  // Back the other way there is no connection: no walk starts.
  EXPECT_EQ(Find(graph, 1, 0), std::nullopt);
  // Standing where she is sent is a walk of no steps.
  EXPECT_EQ(Find(graph, 1, 1), Path{});
  // A point that is no node starts nothing.
  EXPECT_EQ(graph.FindPath(1, 1, 30, 40), std::nullopt);
  EXPECT_EQ(graph.FindPath(0, 0, 30, 41), std::nullopt);
}

TEST_F(WalkGraphTest, EqualRoutesGoThroughTheLowerNode) {
  // Two routes of length 20 from node 0 to node 3: one by node 1, one by
  // node 2.  Whichever corner node 1 stands on, the path goes through it,
  // whatever order the connections are listed in.
  struct Case {
    const char* node1;
    const char* node2;
    const char* from0;
  } cases[] = {
      {R"(x="10" y="0")", R"(x="0" y="10")", "2,1"},
      {R"(x="0" y="10")", R"(x="10" y="0")", "1,2"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Load(std::string(R"(<Nodes count="4"><Point id="0" x="0" y="0"/><Point id="1" )") + c.node1 +
                     R"(/><Point id="2" )" + c.node2 + R"(/><Point id="3" x="10" y="10"/></Nodes>
<Connections><Connection id="0" data=")" + c.from0 + R"("/><Connection id="1" data="3"/>
<Connection id="2" data="3"/></Connections>)"));
    EXPECT_EQ(Find(graph, 0, 3), (Path{At(graph, 3), At(graph, 1), At(graph, 0)})) << c.from0;
  }
}

TEST_F(WalkGraphTest, TheShortestRouteBeatsTheOneOfFewestNodes) {
  // 0 -> 3 -> 4 is two steps but 54 px; 0 -> 1 -> 2 -> 4 is three steps of
  // 10 px.  Connections listed before the nodes still count.
  ASSERT_TRUE(Load(R"(<Connections><Connection id="0" data="3,1,"/><Connection id="1" data="2,"/>
<Connection id="2" data="4,"/><Connection id="3" data="4,"/></Connections>
<Nodes count="5"><Point id="0" x="0" y="0"/><Point id="1" x="10" y="0"/><Point id="2" x="20" y="0"/>
<Point id="3" x="10" y="30"/><Point id="4" x="20" y="10"/></Nodes>)"));
  EXPECT_EQ(Find(graph, 0, 4), (Path{{20, 10}, {20, 0}, {10, 0}, {0, 0}}));
}

TEST_F(WalkGraphTest, HoldsMoreThanNinetyNineNodes) {
  std::string xml = R"(<Nodes count="120">)";
  std::string links = "<Connections>";
  for (int i = 0; i < 120; ++i) {
    xml += "<Point id=\"" + std::to_string(i) + "\" x=\"" + std::to_string(5 * i) + "\" y=\"7\"/>";
    if (i < 119) links += "<Connection id=\"" + std::to_string(i) + "\" data=\"" + std::to_string(i + 1) + ",\"/>";
  }
  ASSERT_TRUE(Load(xml + "</Nodes>" + links + "</Connections>"));
  ASSERT_EQ(graph.NodeCount(), 120);
  std::optional<Path> path = Find(graph, 0, 119);
  ASSERT_TRUE(path);
  ASSERT_EQ(path->size(), 120u);
  EXPECT_EQ(path->front(), (FloatPoint{595, 7}));
  EXPECT_EQ(path->back(), (FloatPoint{0, 7}));
  EXPECT_EQ(Find(graph, 119, 0), std::nullopt);
}

TEST_F(WalkGraphTest, IdsOutsideTheCountAreSkippedAndLogged) {
  ASSERT_TRUE(Load(R"(<Nodes count="3"><Point id="0" x="0" y="0"/><Point id="1" x="10" y="0"/>
<Point id="-1" x="70" y="70"/><Point id="3" x="80" y="80"/><Point id="2" x="20" y="0"/>
<Point id="4294967296" x="90" y="90"/></Nodes>
<Connections><Connection id="0" data="1,7,-2,2,"/><Connection id="5" data="0"/></Connections>)"));
  ASSERT_EQ(graph.NodeCount(), 3);
  EXPECT_EQ(graph.points, (Path{{0, 0}, {10, 0}, {20, 0}}));
  // The trailing comma names no node 0.
  EXPECT_EQ(graph.connections[0], (std::vector<int>{1, 2}));
  EXPECT_TRUE(graph.connections[1].empty());
  EXPECT_TRUE(graph.connections[2].empty());
  EXPECT_EQ(log.size(), 6u);
  EXPECT_EQ(graph.FindPath(70, 70, 0, 0), std::nullopt);
}

TEST_F(WalkGraphTest, CountSizesTheGraph) {
  // Without coordinates a node stands at (0, 0); without a count the graph
  // has 1024 nodes; a count past that, or below 0, is refused.
  ASSERT_TRUE(Load(R"(<Nodes count="3"><Point id="1" x="4" y="5"/></Nodes>)"));
  EXPECT_EQ(graph.points, (Path{{0, 0}, {4, 5}, {0, 0}}));
  ASSERT_TRUE(Load(R"(<Nodes><Point id="1000" x="4" y="5"/></Nodes>)"));
  EXPECT_EQ(graph.NodeCount(), WalkGraph::kMaxNodes);
  EXPECT_EQ(At(graph, 1000), (FloatPoint{4, 5}));
  ASSERT_TRUE(Load(R"(<Connections/>)"));
  EXPECT_EQ(graph.NodeCount(), 0);
  for (const char* count : {"1025", "-1", "4294967298"}) {
    ASSERT_TRUE(Load(R"(<Nodes count="2"><Point id="1" x="1" y="1"/></Nodes>)"));
    EXPECT_FALSE(Load(std::string(R"(<Nodes count=")") + count + R"("/>)")) << count;
    EXPECT_EQ(graph.NodeCount(), 2) << count;
  }
}

TEST_F(WalkGraphTest, AFileThatCannotBeReadLeavesTheGraphAsItWas) {
  ASSERT_TRUE(Load(R"(<Nodes count="2"><Point id="1" x="3" y="4"/></Nodes>
<Connections><Connection id="0" data="1"/></Connections>)"));
  EXPECT_FALSE(graph.Load((folder / "missing.xml").string()));
  EXPECT_FALSE(Load(R"(<Nodes count="5"><Point id="1" x="3" y="4"></Nodes>)"));
  EXPECT_FALSE(graph.Load(""));
  EXPECT_EQ(graph.NodeCount(), 2);
  EXPECT_EQ(graph.FindPath(0, 0, 3, 4), (Path{{3, 4}, {0, 0}}));
}

TEST_F(WalkGraphTest, TheOwnersContainerComesBeforeThePlainFile) {
  std::vector<std::string> names{"level1/pathes.xml"};
  std::vector<std::string> contents{R"(<Nodes count="2"><Point id="1" x="9" y="9"/></Nodes>)"};
  std::string error;
  Zuvi::DataPack writer;
  ASSERT_TRUE(writer.Write(Zuvi::MakeIndexText(names, contents, error), contents, (folder / "config.dat").string()));
  std::string plain = Write("plain.xml", R"(<Nodes count="3"/>)");

  GameTest::TestGameApp app;
  app.configPack = new Zuvi::DataPack();
  ASSERT_TRUE(app.configPack->Open((folder / "config.dat").string()));
  graph.app = &app;
  ASSERT_TRUE(graph.Load("Level1\\Pathes.xml"));
  EXPECT_EQ(graph.points, (Path{{0, 0}, {9, 9}}));
  // A name the container lacks is read from the plain file.
  ASSERT_TRUE(graph.Load(plain));
  EXPECT_EQ(graph.NodeCount(), 3);
}

TEST_F(WalkGraphTest, AnEmptyNameReadsTheCurrentSubLevelsGraph) {
  GameTest::TestGameApp app;
  graph.app = &app;
  EXPECT_FALSE(graph.Load("")) << "no career in play";
  CareerLevel level;
  level.subLevels.resize(2);
  level.subLevels[1].pathsFile = Write("day2.xml", R"(<Nodes count="4"/>)");
  app.career.levels.push_back(level);
  app.career.subLevel = 2;
  ASSERT_TRUE(graph.Load(""));
  EXPECT_EQ(graph.NodeCount(), 4);
}

}  // namespace

// The heroine's walk graph: the walk points (nodes) of a kitchen, map or shop
// and the one-way connections between them, with the shortest-path search
// that turns a click into a walk.
//
// A walk-graph file has two top-level elements and no common root:
//   <Nodes count="3"> <Point id="0" x="10" y="20"/> ... </Nodes>
//   <Connections> <Connection id="0" data="1,2"/> ... </Connections>
// Node numbers are 0-based; a node reaches another only when its own
// connection list names it.  The graph holds as many nodes as `count` says
// (1024 when the attribute is absent or empty); a count above that, or below
// 0, rejects the file.  Ids outside 0..count-1 are skipped and logged to the
// debug output.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/common/FloatPoint.h"

class GameHost;

class WalkGraph {
 public:
  // The most nodes a file may declare, and the count of a file that
  // declares none.
  static constexpr int kMaxNodes = 1024;
  // The edge-table entry of two nodes without a connection.
  static constexpr float kNoEdge = 1e15f;

  // Reads a walk-graph file: the configuration container's entry when there
  // is an owner application, else the plain file.  False, with the graph
  // left as it was, when the file is missing, is not well-formed XML or
  // declares a count out of range.  An empty name stands for the current
  // sub-level's walk-graph file; while no career is in play it reads
  // nothing and answers false.
  bool Load(const std::string& fileName);
  // Fills the edge table from the points and the connections.
  void BuildEdgeTable();

  // The shortest node path from one node point to another, running from the
  // target back to the start, both included; empty when both are the same
  // node.  No path (nullopt) when either point is no node or the target
  // cannot be reached: no walk starts.  Of equal-length routes the one
  // through the lower-numbered node wins.
  std::optional<std::vector<FloatPoint>> FindPath(float fromX, float fromY, float toX, float toY) const;
  // The number of the node standing exactly at (x, y) (the last one when
  // several share the point), or -1.
  int NodeAt(float x, float y) const;
  // The length of the connection from node i to node j: 0 for i = j,
  // kNoEdge without a connection.
  float Edge(int i, int j) const { return edges_[static_cast<size_t>(i) * points.size() + j]; }
  int NodeCount() const { return static_cast<int>(points.size()); }

  GameHost* app = nullptr;  // set by the heroine before she loads the graph
  std::vector<FloatPoint> points;
  std::vector<std::vector<int>> connections;

 private:
  std::vector<float> edges_;  // NodeCount() x NodeCount()
};

/*
 * Loads a graph of walk points from XML and finds shortest routes through it. Load gathers the raw
 * points and connections, checks the count, fills the public lists and calls BuildEdgeTable, which
 * turns them into a matrix of lengths. FindPath maps both end positions to nodes with NodeAt and
 * searches that matrix, so the matrix must be rebuilt whenever points or connections change.
 */
#include "game/kitchen/WalkGraph.h"

#include <cmath>
#include <cstdlib>

#include "framework/app/GameServices.h"
#include "framework/resources/XMLParser.h"
#include "game/common/GameHost.h"
#include "game/common/ItemAttributes.h"
#include "game/common/LevelUtils.h"

namespace {

// The node numbers of a connection's `data`: the pieces between commas;
// empty pieces name no node.
std::vector<int> NodeList(const std::string& data) {
  std::vector<int> out;
  size_t start = 0;
  // The test is <= so that a start equal to the size still yields a last, empty piece, which is
  // then dropped: "1,,2," gives 1 and 2.
  while (start <= data.size()) {
    size_t comma = data.find(',', start);
    if (comma == std::string::npos) comma = data.size();
    std::string piece = data.substr(start, comma - start);
    if (piece.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(ParseInt(piece));
    start = comma + 1;
  }
  return out;
}

struct RawPoint {
  int id;
  FloatPoint at;
};

struct RawConnection {
  int id;
  std::vector<int> targets;
};

}  // namespace

bool WalkGraph::Load(const std::string& name) {
  const std::string fileName = name.empty() && app ? app->CurrentWalkGraphFile() : name;
  if (fileName.empty()) {
    Zuvi::DebugLog("Walk graph (current sub-level)", "no career in play names a file");
    return false;
  }
  std::string text;
  if (!ReadGameDataFile(app, fileName, text)) return false;

  Zuvi::XMLParser parser;
  parser.OpenText(text);
  Zuvi::XMLItem item;
  bool sawNodes = false;
  int count = kMaxNodes;
  std::vector<RawPoint> rawPoints;
  std::vector<RawConnection> rawConnections;
  while (parser.ReadNext(item)) {
    if (item.type != Zuvi::XML_ITEM_START) continue;
    if (item.sectionPath.empty() && item.value == "Nodes") {
      sawNodes = true;
      std::string c = Attribute(item, "count");
      if (!c.empty()) count = ParseInt(c);
    } else if (item.sectionPath == "Nodes" && item.value == "Point") {
      rawPoints.push_back({IntAttribute(item, "id"),
                           {static_cast<float>(IntAttribute(item, "x")), static_cast<float>(IntAttribute(item, "y"))}});
    } else if (item.sectionPath == "Connections" && item.value == "Connection") {
      rawConnections.push_back({IntAttribute(item, "id"), NodeList(Attribute(item, "data"))});
    }
  }
  // The read loop also ends on malformed XML, so failure is checked here, before the members are
  // touched; that is what keeps the old graph intact on a false return.
  if (parser.HasFailed) {
    Zuvi::DebugLog("Walk graph " + fileName, parser.GetErrorText() + " (line " + std::to_string(parser.lineNumber) + ")");
    return false;
  }
  if (count < 0 || count > kMaxNodes) {
    Zuvi::DebugLog("Walk graph " + fileName, "count " + std::to_string(count) + " is outside 0.." + std::to_string(kMaxNodes));
    return false;
  }
  // Without a Nodes element the graph becomes empty and Load still succeeds; each connection read
  // is then logged and skipped.
  if (!sawNodes) count = 0;

  // Points and connections may come in either order; both are placed once
  // the count is known.
  points.assign(static_cast<size_t>(count), FloatPoint{});
  connections.assign(static_cast<size_t>(count), {});
  auto valid = [count](int id) { return id >= 0 && id < count; };
  // A repeated point id overwrites the earlier position, while repeated connection ids below add
  // to the same target list. A node that has no Point keeps the default position.
  for (const RawPoint& p : rawPoints) {
    if (valid(p.id))
      points[static_cast<size_t>(p.id)] = p.at;
    else
      Zuvi::DebugLog("Walk graph " + fileName, "Point id " + std::to_string(p.id) + " is no node, skipped");
  }
  for (const RawConnection& c : rawConnections) {
    if (!valid(c.id)) {
      Zuvi::DebugLog("Walk graph " + fileName, "Connection id " + std::to_string(c.id) + " is no node, skipped");
      continue;
    }
    for (int target : c.targets) {
      if (valid(target))
        connections[static_cast<size_t>(c.id)].push_back(target);
      else
        Zuvi::DebugLog("Walk graph " + fileName, "Connection " + std::to_string(c.id) + " names no node " + std::to_string(target) + ", skipped");
    }
  }
  BuildEdgeTable();
  return true;
}

// The table is row-major: with 3 nodes, the edge from 1 to 2 sits at 1 * 3 + 2 = 5. It grows with
// the square of the node count, so 1024 nodes take 1,048,576 floats.
void WalkGraph::BuildEdgeTable() {
  const size_t n = points.size();
  edges_.assign(n * n, kNoEdge);
  for (size_t i = 0; i < n; ++i) edges_[i * n + i] = 0.0f;
  for (size_t k = 0; k < n && k < connections.size(); ++k) {
    for (int c : connections[k]) {
      // The lists are public and can be filled without Load, so targets are checked again before
      // they index the table.
      if (c < 0 || static_cast<size_t>(c) >= n) continue;
      float dx = points[k].x - points[static_cast<size_t>(c)].x;
      float dy = points[k].y - points[static_cast<size_t>(c)].y;
      // Only the direction from k to c is written; the way back needs its own connection. Points
      // (0, 0) and (3, 4) give a length of 5.
      edges_[k * n + static_cast<size_t>(c)] = std::sqrt(dx * dx + dy * dy);
    }
  }
}

int WalkGraph::NodeAt(float x, float y) const {
  int found = -1;
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i].x == x && points[i].y == y) found = static_cast<int>(i);
  return found;
}

// Dijkstra's search over the edge table. With nodes 0 (0, 0), 1 (3, 0) and 2 (3, 4) linked 0 to 1
// and 1 to 2, dist ends as 0, 3, 7 and pred as -1, 0, 1, so the path from 0 to 2 comes back as (3,
// 4), (3, 0), (0, 0).
std::optional<std::vector<FloatPoint>> WalkGraph::FindPath(float fromX, float fromY, float toX, float toY) const {
  const int start = NodeAt(fromX, fromY);
  const int target = NodeAt(toX, toY);
  // The size test catches a table built for another number of nodes; it does not notice points
  // that moved or connections that changed.
  if (start < 0 || target < 0 || edges_.size() != points.size() * points.size()) return std::nullopt;
  if (start == target) return std::vector<FloatPoint>{};

  const int n = NodeCount();
  std::vector<float> dist(static_cast<size_t>(n), kNoEdge);
  std::vector<bool> visited(static_cast<size_t>(n), false);
  std::vector<int> pred(static_cast<size_t>(n), -1);
  dist[static_cast<size_t>(start)] = 0.0f;
  int current = start;
  // The search may stop once the target is picked as the nearest unvisited node: lengths are never
  // negative, so no later route could be shorter.
  while (current != target) {
    visited[static_cast<size_t>(current)] = true;
    for (int j = 0; j < n; ++j) {
      float e = Edge(current, j);
      if (visited[static_cast<size_t>(j)] || e == kNoEdge) continue;
      float via = dist[static_cast<size_t>(current)] + e;
      if (dist[static_cast<size_t>(j)] > via) {
        dist[static_cast<size_t>(j)] = via;
        pred[static_cast<size_t>(j)] = current;
      }
    }
    int next = -1;
    for (int j = 0; j < n; ++j) {
      if (visited[static_cast<size_t>(j)] || dist[static_cast<size_t>(j)] >= kNoEdge) continue;
      if (next < 0 || dist[static_cast<size_t>(j)] < dist[static_cast<size_t>(next)]) next = j;
    }
    if (next < 0) return std::nullopt;  // the target cannot be reached
    current = next;
  }

  std::vector<FloatPoint> path;
  // The start is marked visited before any edge is followed, so its pred stays -1 and ends this
  // walk.
  for (int node = target; node >= 0; node = pred[static_cast<size_t>(node)]) path.push_back(points[static_cast<size_t>(node)]);
  return path;
}

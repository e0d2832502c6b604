// A point of level play in screen coordinates: a walk-graph node, a step of
// the heroine's path, a point of an animation's curve.
#pragma once

struct FloatPoint {
  float x = 0.0f;
  float y = 0.0f;

  bool operator==(const FloatPoint& o) const { return x == o.x && y == o.y; }
};

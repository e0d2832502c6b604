// The game's plain random draws (order parts, display-case orders, random
// customer types): one replaceable source, so that tests can fix the draws.
// The arrival intervals and the heroine's trail use the framework's
// RandomNext instead.
#pragma once

#include <functional>
#include <initializer_list>

// The next draw, 0 or above (the C runtime's generator unless replaced).
int GameRand();

// Replaces the source for the lifetime of the object: each draw takes the next
// value of the list, cycling.
class ScopedGameRand {
 public:
  explicit ScopedGameRand(std::initializer_list<int> values);
  ~ScopedGameRand();
  ScopedGameRand(const ScopedGameRand&) = delete;
  ScopedGameRand& operator=(const ScopedGameRand&) = delete;

 private:
  std::function<int()> previous_;
};

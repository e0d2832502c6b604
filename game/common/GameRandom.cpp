/*
 * Supplies the game's random numbers from std::rand, or from a fixed list while a ScopedGameRand
 * lives. Scopes nest, each restoring the source it replaced, so they must end in reverse order.
 */
#include "game/common/GameRandom.h"

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

std::function<int()>& Source() {
  static std::function<int()> source;
  return source;
}

}  // namespace

int GameRand() {
  const std::function<int()>& source = Source();
  if (!source) return std::rand();
  const int value = source();
  return value < 0 ? 0 : value;
}

ScopedGameRand::ScopedGameRand(std::initializer_list<int> values) : previous_(Source()) {
  auto list = std::make_shared<std::vector<int>>(values);
  auto next = std::make_shared<size_t>(0);
  Source() = [list, next]() {
    if (list->empty()) return 0;
    // The list repeats: 4 and 9 give 4, 9, 4.
    const int value = (*list)[*next % list->size()];
    ++*next;
    return value;
  };
}

ScopedGameRand::~ScopedGameRand() { Source() = std::move(previous_); }

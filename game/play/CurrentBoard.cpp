/*
 * Keeps the one board pointer that Get reads and Set swaps, without owning it.
 */
#include "game/play/CurrentBoard.h"

namespace {
CurrentBoard* gCurrentBoard = nullptr;
}

CurrentBoard* CurrentBoard::Get() { return gCurrentBoard; }

CurrentBoard* CurrentBoard::Set(CurrentBoard* board) {
  CurrentBoard* previous = gCurrentBoard;
  gCurrentBoard = board;
  return previous;
}

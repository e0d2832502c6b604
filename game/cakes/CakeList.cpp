/*
 * Keeps an owning list of raw cake pointers; Add refuses duplicates, so Clear and the destructor
 * delete each cake once.
 */
#include "game/cakes/CakeList.h"

#include <algorithm>

#include "game/cakes/Cake.h"

CakeList::~CakeList() { Clear(); }

void CakeList::Add(Cake* cake) {
  if (cake != nullptr && !Contains(cake)) cakes_.push_back(cake);
}

void CakeList::Remove(Cake* cake) {
  Release(cake);
  delete cake;
}

bool CakeList::Release(Cake* cake) {
  auto it = std::find(cakes_.begin(), cakes_.end(), cake);
  if (it == cakes_.end()) return false;
  cakes_.erase(it);
  return true;
}

bool CakeList::Contains(const Cake* cake) const {
  return std::find(cakes_.begin(), cakes_.end(), cake) != cakes_.end();
}

// The entries are swapped out first, so the list is already empty while the cakes are being
// deleted.
void CakeList::Clear() {
  std::vector<Cake*> doomed;
  doomed.swap(cakes_);
  for (Cake* cake : doomed) delete cake;
}

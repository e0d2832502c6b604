// The board's list of the cakes in play: every cake and cookie that exists on
// a board, owned through the list.  A cake has one owner at a time; whoever
// disposes of one (the trash, a burning oven, a served customer) removes it
// here, which deletes it exactly once.
#pragma once

#include <cstddef>
#include <vector>

class Cake;

class CakeList {
 public:
  CakeList() = default;
  ~CakeList();
  CakeList(const CakeList&) = delete;
  CakeList& operator=(const CakeList&) = delete;

  // Takes ownership of the cake (once; adding it again changes nothing).
  void Add(Cake* cake);
  // Erases the cake's entry when it is listed and deletes the cake in every
  // case; none does nothing.
  void Remove(Cake* cake);
  // Takes the cake's entry out without deleting it: the caller now owns the
  // cake (a slot that keeps it).  False when it was not listed.
  bool Release(Cake* cake);
  bool Contains(const Cake* cake) const;
  // Deletes every cake.
  void Clear();

  size_t Size() const { return cakes_.size(); }
  const std::vector<Cake*>& Cakes() const { return cakes_; }

 private:
  std::vector<Cake*> cakes_;
};

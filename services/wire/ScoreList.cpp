/*
 * Stores, copies and reads scores over a vector kept back to front, so index 0 is the vector's
 * last element.
 */
#include "services/wire/ScoreList.h"

#include <algorithm>

namespace Vlmsvc {

void ScoreList::AddFront(std::unique_ptr<ScoreRecord> record) {
  if (record) records_.push_back(std::move(record));
}

void ScoreList::CopyFrom(const ScoreList& source) {
  // Clearing first would destroy the source, so copying a list onto itself reverses it in place.
  if (&source == this) {
    std::reverse(records_.begin(), records_.end());
    return;
  }
  records_.clear();
  for (size_t i = 0; i < source.Count(); ++i) AddFront(std::make_unique<ScoreRecord>(*source.GetAt(i)));
}

const ScoreRecord* ScoreList::GetAt(size_t index) const {
  if (index >= records_.size()) return nullptr;
  return records_[records_.size() - 1 - index].get();
}

}  // namespace Vlmsvc

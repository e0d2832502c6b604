// A named, ordered list of scores that owns its records.  A copy puts each
// copied record in front of those already copied, so it holds them in the
// reverse order of its source.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/wire/ScoreRecord.h"

namespace Vlmsvc {

class ScoreList {
 public:
  explicit ScoreList(std::string name = "alltime") : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

  void AddFront(std::unique_ptr<ScoreRecord> record);
  void Clear() { records_.clear(); }
  // Replaces the records by copies of the source's, in reverse order.  The
  // name stays.
  void CopyFrom(const ScoreList& source);
  // Null when the index is not below the count.
  const ScoreRecord* GetAt(size_t index) const;
  size_t Count() const { return records_.size(); }

 private:
  std::string name_;
  // Kept last first, so that putting a record in front is an append.
  std::vector<std::unique_ptr<ScoreRecord>> records_;
};

}  // namespace Vlmsvc

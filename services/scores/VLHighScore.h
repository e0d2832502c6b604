// One score handed out by a score collection: its own copy of the record,
// filled once and never changed.  Created through the class factory it is
// empty (empty texts, 0, 0).
#pragma once

#include "services/module/ServiceModule.h"
#include "services/module/VlmsvcInterfaces.h"
#include "services/scores/DualDispatch.h"
#include "services/wire/ScoreRecord.h"

namespace Vlmsvc {

class VLHighScore final
    : public Platform::ComObject<ServiceObject, DualDispatch<IVLHighScoreItem, &IID_IVLHighScoreItem>> {
 public:
  VLHighScore() = default;

  HRESULT get_name(BSTR* value) override;
  HRESULT get_score(int64_t* value) override;
  HRESULT get_Mode(int32_t* value) override;
  HRESULT get_Description(BSTR* value) override;

  // Filled by the collection that hands the item out.
  void SetRecord(const ScoreRecord& record) { record_ = record; }

 private:
  ~VLHighScore() = default;

  ScoreRecord record_;
};

}  // namespace Vlmsvc

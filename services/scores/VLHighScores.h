// A score collection: its own copy of one of the service's lists, handed out
// by the service's list properties, and its own enumerator.
//
// Because a copy puts each record in front of those already copied, the
// collection lists the scores in the reverse order of the service's list:
// Item(1) is the last score of the document.  Neither the records nor the
// collection refer back to the service.
//
// The enumerator is part of the object (IEnumVARIANT shares its reference
// count) with one position for every enumeration of the collection; it hands
// out nothing until _NewEnum or Reset has set the position to 1.
#pragma once

#include <atomic>

#include "services/module/ServiceModule.h"
#include "services/module/VlmsvcInterfaces.h"
#include "services/scores/DualDispatch.h"
#include "services/wire/ScoreList.h"

namespace Vlmsvc {

class VLHighScores final : public Platform::ComObject<ServiceObject, DualDispatch<IVLHighScores, &IID_IVLHighScores>,
                                                       Platform::ComInterface<IEnumVARIANT, &IID_IEnumVARIANT>> {
 public:
  VLHighScores() = default;

  HRESULT get__NewEnum(IUnknown** retval) override;
  HRESULT get_Item(int32_t index, IVLHighScoreItem** value) override;
  HRESULT get_count(int32_t* value) override;

  HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumVARIANT** copy) override;

  // Filled once by the service before the collection is handed out.
  ScoreList& List() { return list_; }

 private:
  ~VLHighScores() = default;
  // A new item holding a copy of the record at that 1-based position.
  HRESULT MakeItem(int32_t position, IVLHighScoreItem** item);
  int32_t Count() const { return static_cast<int32_t>(list_.Count()); }

  ScoreList list_;
  std::atomic<int32_t> position_{0};
};

}  // namespace Vlmsvc

// A content collection: its own copy of some of the service's items, handed
// out by UserContent, DownloadedContent and AvailableContent.  Because a copy
// puts each item in front of those already copied, Item(1) is the last
// matching item of the service's list.  Created through the class factory
// it is empty.
#pragma once

#include "services/content/ContentList.h"
#include "services/module/ServiceModule.h"
#include "services/module/VlmsvcInterfaces.h"
#include "services/scores/DualDispatch.h"

namespace Vlmsvc {

class VLUserContent final
    : public Platform::ComObject<ServiceObject, DualDispatch<IVLUserContent, &IID_IVLUserContent>> {
 public:
  VLUserContent() = default;

  HRESULT get_Item(int32_t index, IVLUserContentItem** value) override;
  HRESULT get_count(int32_t* value) override;

  // Filled once by the service before the collection is handed out.
  ContentList& List() { return list_; }

 private:
  ~VLUserContent() = default;

  ContentList list_;
};

}  // namespace Vlmsvc

// One content item handed out by a content collection: its own copy of the
// item, taken when the collection handed it out.  Remove deletes the item's
// local files and marks this copy as available; the service's list and other
// copies learn of it when the service resolves the paths again.  Created
// through the class factory it holds a cleared item.
#pragma once

#include "services/content/ContentItem.h"
#include "services/module/ServiceModule.h"
#include "services/module/VlmsvcInterfaces.h"
#include "services/scores/DualDispatch.h"

namespace Vlmsvc {

class VLUserContentItem final
    : public Platform::ComObject<ServiceObject, DualDispatch<IVLUserContentItem, &IID_IVLUserContentItem>> {
 public:
  VLUserContentItem() = default;

  HRESULT get_name(BSTR* value) override;
  HRESULT get_Logo(BSTR* value) override;
  HRESULT get_File(BSTR* value) override;
  HRESULT get_Description(BSTR* value) override;
  // Deletes only the item's own data and logo files in its item folder; a
  // missing file or a failed deletion is ignored.  Always S_OK.
  HRESULT Remove() override;
  HRESULT get_isDownloaded(VARIANT_BOOL* value) override;
  HRESULT get_isAvailable(VARIANT_BOOL* value) override;
  HRESULT get_Number(int32_t* value) override;

  // Filled by the collection that hands the item out.
  void SetItem(const ContentItem& item) { item_ = item; }

 private:
  ~VLUserContentItem() = default;

  ContentItem item_;
};

}  // namespace Vlmsvc

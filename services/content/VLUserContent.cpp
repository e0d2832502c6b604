/*
 * Serves a filled collection to clients: the count, and items by a 1-based index, each in a fresh
 * object.
 */
#include "services/content/VLUserContent.h"

#include <new>

#include "services/content/VLUserContentItem.h"

namespace Vlmsvc {

HRESULT VLUserContent::get_Item(int32_t index, IVLUserContentItem** value) {
  if (!value) return E_FAIL;
  // With 3 items, 1 to 3 read positions 0 to 2, while 0, -1 and 4 fail; the sign is tested before
  // the cast.
  if (index < 1 || static_cast<size_t>(index) > list_.Count()) return E_FAIL;
  VLUserContentItem* item = new (std::nothrow) VLUserContentItem();
  if (!item) return E_OUTOFMEMORY;
  item->AddRef();
  HRESULT hr = E_OUTOFMEMORY;
  try {
    item->SetItem(*list_.GetAt(static_cast<size_t>(index - 1)));
    hr = item->QueryInterface(IID_IVLUserContentItem, reinterpret_cast<void**>(value));
  } catch (const std::bad_alloc&) {
  }
  item->Release();  // destroys it when it was not handed out
  return hr;
}

HRESULT VLUserContent::get_count(int32_t* value) {
  if (!value) return E_FAIL;
  *value = static_cast<int32_t>(list_.Count());
  return S_OK;
}

}  // namespace Vlmsvc

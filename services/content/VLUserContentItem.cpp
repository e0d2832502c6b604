/*
 * Answers a client's questions about one content item from the object's copy and deletes its files
 * on Remove. The getters take no lock.
 */
#include "services/content/VLUserContentItem.h"

#include "platform/FileSystem.h"
#include "services/scores/BstrResult.h"

namespace Vlmsvc {

HRESULT VLUserContentItem::get_name(BSTR* value) { return BstrResult(item_.name, value); }
HRESULT VLUserContentItem::get_Logo(BSTR* value) { return BstrResult(item_.localLogoPath, value); }
HRESULT VLUserContentItem::get_File(BSTR* value) { return BstrResult(item_.localDataPath, value); }
HRESULT VLUserContentItem::get_Description(BSTR* value) { return BstrResult(item_.description, value); }

HRESULT VLUserContentItem::Remove() {
  try {
    // Each path has its own ownership test, so the logo can be deleted when the data file is
    // passed over.
    if (item_.IsOwnFile(item_.localDataPath, "data", item_.fileExtension)) Platform::RemoveFile(item_.localDataPath);
    if (item_.IsOwnFile(item_.localLogoPath, "logo", item_.logoExtension)) Platform::RemoveFile(item_.localLogoPath);
  } catch (...) {
    // A file that cannot be deleted is left as it is.
  }
  // The flags change whether or not a file was deleted. The paths are not cleared, so get_File and
  // get_Logo still return them afterwards.
  item_.downloaded = false;
  item_.available = true;
  return S_OK;
}

HRESULT VLUserContentItem::get_isDownloaded(VARIANT_BOOL* value) {
  if (!value) return E_FAIL;
  *value = item_.downloaded ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT VLUserContentItem::get_isAvailable(VARIANT_BOOL* value) {
  if (!value) return E_FAIL;
  *value = item_.available ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT VLUserContentItem::get_Number(int32_t* value) {
  if (!value) return E_FAIL;
  *value = item_.number;
  return S_OK;
}

}  // namespace Vlmsvc

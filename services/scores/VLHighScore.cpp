/*
 * Reads back the item's score record: texts leave as new BSTRs, numbers through the out pointer,
 * and a null pointer gives E_FAIL.
 */
#include "services/scores/VLHighScore.h"

#include "services/scores/BstrResult.h"

namespace Vlmsvc {

HRESULT VLHighScore::get_name(BSTR* value) { return BstrResult(record_.name, value); }

HRESULT VLHighScore::get_score(int64_t* value) {
  if (!value) return E_FAIL;
  *value = record_.value;
  return S_OK;
}

HRESULT VLHighScore::get_Mode(int32_t* value) {
  if (!value) return E_FAIL;
  *value = record_.mode;
  return S_OK;
}

HRESULT VLHighScore::get_Description(BSTR* value) { return BstrResult(record_.description, value); }

}  // namespace Vlmsvc

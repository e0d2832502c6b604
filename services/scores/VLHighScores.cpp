/*
 * Serves one stored score list by 1-based index and in sequence; get_Item and Next check the
 * position against the count, then have MakeItem build a new item for each request. The sequence
 * state is position_ alone: Next moves it by one, Skip by its argument, and get__NewEnum and Reset
 * put it back to 1. Lookups by index leave it untouched.
 */
#include "services/scores/VLHighScores.h"

#include <new>

#include "services/scores/VLHighScore.h"

namespace Vlmsvc {

HRESULT VLHighScores::MakeItem(int32_t position, IVLHighScoreItem** item) {
  VLHighScore* score = new (std::nothrow) VLHighScore();
  if (!score) return E_OUTOFMEMORY;
  score->AddRef();
  HRESULT hr = score->QueryInterface(IID_IVLHighScoreItem, reinterpret_cast<void**>(item));
  // The caller's reference comes from QueryInterface; the local one is dropped at the end on
  // success and failure alike.
  if (SUCCEEDED(hr)) {
    try {
      // Position 1 is list index 0. The callers have checked the range, because the result of
      // GetAt is dereferenced untested. Copying the record may run out of memory, and that
      // exception must not leave a COM method.
      score->SetRecord(*list_.GetAt(static_cast<size_t>(position - 1)));
    } catch (const std::bad_alloc&) {
      (*item)->Release();
      *item = nullptr;
      hr = E_OUTOFMEMORY;
    }
  }
  score->Release();
  return hr;
}

HRESULT VLHighScores::get__NewEnum(IUnknown** retval) {
  if (!retval) return E_FAIL;
  position_ = 1;
  return QueryInterface(IID_IUnknown, reinterpret_cast<void**>(retval));
}

HRESULT VLHighScores::get_Item(int32_t index, IVLHighScoreItem** value) {
  if (!value) return E_FAIL;
  if (index < 1 || index > Count()) return E_FAIL;
  return MakeItem(index, value);
}

HRESULT VLHighScores::get_count(int32_t* value) {
  if (!value) return E_FAIL;
  *value = Count();
  return S_OK;
}

// Hands out one element at most, whatever count asks for.
HRESULT VLHighScores::Next(ULONG count, VARIANT* items, ULONG* fetched) {
  if (!items) return S_FALSE;
  if (count == 0) {
    if (fetched) *fetched = 0;
    return S_OK;
  }
  int32_t position = position_;
  if (position < 1 || position > Count()) {
    if (fetched) *fetched = 0;
    return S_FALSE;
  }
  // Emptied before the item is made, so a caller that clears the variant after a failure finds
  // nothing to release.
  items[0].vt = VT_EMPTY;
  if (fetched) *fetched = 0;
  IVLHighScoreItem* item = nullptr;
  HRESULT hr = MakeItem(position, &item);
  if (FAILED(hr)) return hr;
  items[0].vt = VT_DISPATCH;
  items[0].pdispVal = item;
  if (fetched) *fetched = 1;
  // Advanced only after success, so a failed call can be repeated for the same score.
  position_ = position + 1;
  return S_OK;
}

HRESULT VLHighScores::Skip(ULONG count) {
  // The sums are 64-bit because count may be as large as a ULONG. With 5 scores, end is 6: from
  // position 4, Skip(2) lands on 6 and succeeds, while Skip(3) would give 7, stops at 6 and
  // answers S_FALSE.
  int64_t end = static_cast<int64_t>(Count()) + 1;
  int64_t target = static_cast<int64_t>(position_.load()) + count;
  if (target <= end) {
    position_ = static_cast<int32_t>(target);
    return S_OK;
  }
  position_ = static_cast<int32_t>(end);
  return S_FALSE;
}

HRESULT VLHighScores::Reset() {
  position_ = 1;
  return S_OK;
}

HRESULT VLHighScores::Clone(IEnumVARIANT**) { return E_NOTIMPL; }

}  // namespace Vlmsvc

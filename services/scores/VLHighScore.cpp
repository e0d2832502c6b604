#include "services/scores/VLHighScore.h"

#include "services/scores/BstrResult.h"

namespace Vlmsvc {

HRESULT VLHighScore::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IVLHighScoreItem) {
    *object = static_cast<IVLHighScoreItem*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG VLHighScore::AddRef() { return ++refs_; }

ULONG VLHighScore::Release() {
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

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

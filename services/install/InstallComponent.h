// The project's own install component: downloads the FILE objects it is
// given over the platform's HTTP client into the APP object's folder, with
// its progress written to standard error in place of a dialog.
//
// Downloads are data: they are written under their File name in AppDir and
// never opened, run or unpacked.  A File name must be a plain name
// (ContentItem::IsPlainFileName) and AppDir an absolute folder; AddObject
// refuses anything else with E_INVALIDARG, as it refuses an unknown type, a
// malformed attribute text, a missing required attribute and a name already
// used.
//
// Install's results: 0 every file arrived; 1 a download or a write failed
// (later files are not fetched and every file of this install is removed); 2
// cancelled (the
// calling thread's service worker was stopped; what arrived of the file stays
// in AppDir); 3 no APP object or its folder does not exist.  A 200 answer is
// the only one that counts as a download.  The log "Install.log" in AppDir
// says what happened to each file.  The objects are dropped after Install.
//
// It serves no late binding: the IDispatch members answer that there is no
// type information and no member by name.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "services/install/IInstall.h"
#include "services/install/InstallAttributes.h"
#include "services/module/ServiceModule.h"

namespace Vlmsvc {

class InstallComponent final
    : public Platform::ComObject<ServiceObject, Platform::ComInterface<IInstall, &IID_IDispatch, &IID_IInstall>> {
 public:
  enum Result : int32_t { kDone = 0, kFailed = 1, kCancelled = 2, kNoFolder = 3 };

  InstallComponent() = default;

  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;

  HRESULT AddObject(BSTR name, BSTR type, BSTR attributes) override;
  HRESULT Install(int32_t* result) override;

 private:
  struct Object {
    std::string name;
    std::string type;
    InstallAttributes attributes;
  };

  ~InstallComponent() = default;
  static const Object* FirstOfType(const std::vector<Object>& objects, const char* type);
  // Fetches one FILE object into the folder; appends its log line.
  Result Download(const Object& file, const std::string& folder, std::string& log);

  std::mutex mutex_;
  std::vector<Object> objects_;
};

}  // namespace Vlmsvc

// The user-content service: lists one game's user content from the content
// web service or from the cache file "content.xml", tells which items are
// downloaded or available, and downloads one item's data file and logo into
// its item folder through the install component (ContentInstaller.h).
//
// A client sets CompanyName and GameFolder, calls GetUserContent or
// LoadUserContent, reads the items through UserContent, DownloadedContent
// and AvailableContent, and calls DownloadUserContent for an item number; it
// then reads Error and ErrorDescription.  The asynchronous starts run the
// same call on the object's worker thread and post the caller's message to
// the caller's window (the low 32 bits of the window argument) with both
// parameters 0 when it ends; a client must not call into the object until
// that message has arrived.  Releasing the object stops the worker; a
// download in progress is cancelled then, and posts nothing.
//
// Server-chosen names become local names only when they are plain: an
// item whose extensions or download names are not fails its download (20 for
// a download name, 22 for an extension) before anything is fetched.  The
// state is guarded by one lock, which a call gives up while it waits for the
// web service or the download.
#pragma once

#include <mutex>
#include <string>

#include "platform/WaitableEvent.h"
#include "services/content/ContentList.h"
#include "services/content/ContentListReader.h"
#include "services/module/ServiceModule.h"
#include "services/module/VlmsvcInterfaces.h"
#include "services/scores/DualDispatch.h"
#include "services/support/ServiceWorker.h"
#include "services/wire/RequestCodec.h"
#include "services/wire/ServiceBase.h"

namespace Vlmsvc {

class VLUserContentService final
    : public Platform::ComObject<ServiceObject, DualDispatch<IVLUserContentService, &IID_IVLUserContentService>> {
 public:
  VLUserContentService();

  HRESULT GetUserContent(BSTR certificate, int32_t game, int32_t count, BSTR login, BSTR password) override;
  HRESULT BeginGetUserContent(BSTR certificate, int32_t game, int32_t count, BSTR login, BSTR password,
                              int64_t window, int32_t message) override;
  HRESULT LoadUserContent(BSTR certificate, int32_t game) override;
  HRESULT get_Error(int32_t* value) override;
  HRESULT get_ErrorDescription(BSTR* value) override;
  HRESULT get_Version(BSTR* value) override;
  HRESULT get_CompanyName(BSTR* value) override;
  // A name that is not a safe folder name ('/', '\' or "..") is refused with
  // E_INVALIDARG and the former name stays.
  HRESULT put_CompanyName(BSTR value) override;
  HRESULT get_GameFolder(BSTR* value) override;
  HRESULT put_GameFolder(BSTR value) override;
  HRESULT UserContent(IVLUserContent** item) override;
  HRESULT DownloadedContent(IVLUserContent** item) override;
  HRESULT AvailableContent(IVLUserContent** item) override;
  HRESULT DownloadUserContent(BSTR certificate, int32_t game, int32_t number, BSTR login, BSTR password) override;
  HRESULT BeginDownloadUserContent(BSTR certificate, int32_t game, int32_t number, BSTR login, BSTR password,
                                   int64_t window, int32_t message) override;

 private:
  ~VLUserContentService();

  // What an asynchronous start leaves for the worker.
  struct AsyncArguments {
    std::u16string certificate, login, password;
    int32_t game = 0;
    int32_t value = 0;  // the count or the number
    uint32_t window = 0, message = 0;
  };
  enum class Filter { All, Downloaded, Available };

  // The resets and checks of each kind of call; S_OK when all pass.  The
  // caller holds the lock.
  HRESULT BeginList(BSTR certificate, int32_t game, int32_t count, bool checkCount);
  HRESULT BeginDownload(BSTR certificate, int32_t game, int32_t number);
  // The set-up a get or a download shares up to the web call's answer in
  // lastResponse_; false (with the error set) when the call failed.
  bool CallService(std::unique_lock<std::mutex>& lock, int operation, const std::string& request, BSTR certificate,
                   int32_t game);

  // The rest run with the lock held.
  void SetStatusError(int32_t status);
  // Reads the deciphered payload into reader: the data of the last response
  // (after the status rule) or, fromCache, the last data as it stands.  False
  // when there is no payload for the requested game.
  bool ReadPayload(ContentListReader& reader, bool fromCache);
  bool ParseListResponse();
  bool ParseDownloadResponse(ContentItem& item);
  void SaveCache();
  bool LoadCache();
  void SetFolders();
  HRESULT MakeCollection(Filter filter, IVLUserContent** item);
  HRESULT RunInstaller(std::unique_lock<std::mutex>& lock, const ContentItem& item);

  // A worker callback: the call with the stored arguments, then the message.
  using Call = HRESULT (IVLUserContentService::*)(BSTR, int32_t, int32_t, BSTR, BSTR);
  int32_t RunStored(const AsyncArguments& stored, Call call);
  static int32_t OnGetEvent(void* data);
  static int32_t OnDownloadEvent(void* data);

  std::mutex lock_;

  ServiceBase errors_;
  RequestCodec codec_;
  std::string companyName_;
  std::string gameFolder_;
  const std::string version_ = "1.0.0.0";
  ContentList content_;
  bool listLoaded_ = false;
  std::string certificate_;
  int32_t requestedGame_ = 0;
  std::string lastResponse_;
  std::string lastData_;
  AsyncArguments getArgs_, downloadArgs_;

  // The worker is declared last: it is stopped first when the object goes,
  // while everything its callbacks touch is still there.
  Platform::WaitableEvent getEvent_;
  Platform::WaitableEvent downloadEvent_;
  ServiceWorker worker_;
};

}  // namespace Vlmsvc

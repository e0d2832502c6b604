/*
 * Fetches a game's content list or one item's download locations, deciphers and parses the answer,
 * and leaves the outcome as an HRESULT and a stored error. A direct call takes the lock, passes
 * the checks of BeginList or BeginDownload, sends its request through CallService and reads the
 * answer through ReadPayload. A list then goes to the cache file, while a download goes on to
 * RunInstaller. An asynchronous start runs the same checks, stores its arguments and sets an
 * event; the worker later makes the direct call, which checks again. The collections are filtered
 * copies of content_, made on request.
 */
#include "services/content/VLUserContentService.h"

#include <new>

#include "platform/ThreadPriority.h"
#include "platform/WindowSystem.h"
#include "services/content/ContentInstaller.h"
#include "services/content/VLUserContent.h"
#include "services/scores/BstrResult.h"
#include "services/support/CacheFile.h"
#include "services/support/CacheFolders.h"
#include "services/support/OwnedBstr.h"
#include "services/wire/ContentServiceProxy.h"
#include "services/wire/ServiceCall.h"
#include "services/wire/StatusDataReader.h"

namespace Vlmsvc {

VLUserContentService::VLUserContentService() {
  // Both handlers are added before the worker starts. The object's own pointer comes back as the
  // data argument of the static callbacks, which cast it to reach the members.
  worker_.AddHandler(&getEvent_, &VLUserContentService::OnGetEvent, this);
  worker_.AddHandler(&downloadEvent_, &VLUserContentService::OnDownloadEvent, this);
  worker_.Start(Platform::THREAD_PRIORITY_NORMAL);
}

VLUserContentService::~VLUserContentService() {
  // No callback may run while the object goes away; a download in progress
  // is cancelled.
  worker_.Stop();
}

// --- checks -------------------------------------------------------------------------

HRESULT VLUserContentService::BeginList(BSTR certificate, int32_t game, int32_t count, bool checkCount) {
  // The old list goes before the checks, so a refused call also leaves the collections empty until
  // the next list arrives.
  errors_.ClearError();
  content_.Clear();
  lastResponse_.clear();
  lastData_.clear();
  HRESULT hr = errors_.CheckCertificateAndGame(certificate, game);
  // LoadUserContent has no count and passes 0 with checkCount false; a get with 0 or less ends
  // here. A check runs only while those before it passed, so the error is that of the first
  // failure.
  if (SUCCEEDED(hr) && checkCount && count <= 0) hr = errors_.Fail(ErrBadGame, ErrorText::kBadCount, E_INVALIDARG);
  return SUCCEEDED(hr) ? errors_.CheckNames(companyName_, gameFolder_) : hr;
}

HRESULT VLUserContentService::BeginDownload(BSTR certificate, int32_t game, int32_t number) {
  // The content list is kept here, unlike in BeginList, because the number is looked up in it.
  errors_.ClearError();
  lastResponse_.clear();
  lastData_.clear();
  HRESULT hr = errors_.CheckCertificateAndGame(certificate, game);
  if (SUCCEEDED(hr) && number <= 0) hr = errors_.Fail(ErrBadNumber, ErrorText::kBadNumber, E_INVALIDARG);
  if (SUCCEEDED(hr)) hr = errors_.CheckNames(companyName_, gameFolder_);
  if (FAILED(hr)) return hr;
  if (!listLoaded_) return errors_.Fail(ErrListNotLoaded, ErrorText::kListNotLoaded, E_FAIL);
  // Resolved before the lookup, because the item copied later carries its local paths into
  // RunInstaller, which refuses an item whose path is missing.
  content_.ResolveLocalPaths();
  // The lookup must come before DownloadUserContent's use of FoundItem.
  if (!content_.FindByNumber(number)) return errors_.Fail(ErrNumberNotFound, ErrorText::kNumberNotFound, E_FAIL);
  CacheFile cache(CacheFile::kContentFile);
  cache.SetCompanyName(companyName_);
  cache.SetGameFolder(gameFolder_);
  // Asked before the web call, so that an item without a folder fails before anything is
  // requested.
  if (cache.ItemFolder(number).empty())
    return errors_.Fail(ErrUnableToCreateFolders, ErrorText::kUnableToCreateFolders, E_FAIL);
  return S_OK;
}

// --- web calls ----------------------------------------------------------------------

bool VLUserContentService::CallService(std::unique_lock<std::mutex>& lock, int operation,
                                       const std::string& request, BSTR certificate, int32_t game) {
  // Copied while the lock is held, because put_GameFolder may change the member during the web
  // call.
  std::string gameFolder = gameFolder_;
  // This is what get_Error answers while the lock is given up, and what remains when the call
  // throws.
  errors_.SetError(ErrUnknown, ErrorText::kUnknown);
  std::string result;
  int clientError = 0;
  lock.unlock();
  bool answered;
  try {
    ContentServiceProxy proxy;
    answered = CallServiceOperation(proxy, operation, request, gameFolder, result, clientError);
  } catch (...) {
    // Taken again before the exception goes on, so the caller finds the lock held on every way
    // out.
    lock.lock();
    throw;
  }
  lock.lock();
  if (!answered) {
    errors_.SetSoapClientError(clientError);
    return false;
  }
  // Stands until the caller clears it: an answered call with an empty result returns false and
  // keeps this error.
  errors_.SetError(ErrNoResponse, ErrorText::kNoResponse);
  // ReadPayload depends on both values: it deciphers with this certificate and compares the
  // payload's game with requestedGame_.
  certificate_ = AnsiFromBstr(certificate);
  requestedGame_ = game;
  lastResponse_ = result;
  return !lastResponse_.empty();
}

HRESULT VLUserContentService::GetUserContent(BSTR certificate, int32_t game, int32_t count, BSTR login,
                                             BSTR password) {
  std::unique_lock<std::mutex> lock(lock_);
  try {
    HRESULT hr = BeginList(certificate, game, count, true);
    if (FAILED(hr)) return hr;
    std::string request = codec_.BuildListRequest(certificate, game, count, login, password);
    if (!CallService(lock, 1, request, certificate, game)) return E_FAIL;
    // Removes the ErrNoResponse that CallService left; from here the status in the answer decides
    // the error.
    errors_.ClearError();
    if (!ParseListResponse()) return E_FAIL;
    // Saved only after the payload has proved to be for the requested game, so a refused answer
    // does not replace the former cache file.
    SaveCache();
    content_.ResolveLocalPaths();
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT VLUserContentService::LoadUserContent(BSTR certificate, int32_t game) {
  // Nothing here waits for the web, so the lock is held to the end and a plain guard is enough.
  std::lock_guard<std::mutex> lock(lock_);
  try {
    HRESULT hr = BeginList(certificate, game, 0, false);
    if (FAILED(hr)) return hr;
    // There is no web call to set these, so they come from the arguments: the cached payload must
    // decipher with this certificate and name this game.
    certificate_ = AnsiFromBstr(certificate);
    requestedGame_ = game;
    if (LoadCache()) return S_OK;
    return errors_.Fail(ErrListEmpty, ErrorText::kListEmpty, E_FAIL);
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT VLUserContentService::DownloadUserContent(BSTR certificate, int32_t game, int32_t number, BSTR login,
                                                  BSTR password) {
  std::unique_lock<std::mutex> lock(lock_);
  try {
    HRESULT hr = BeginDownload(certificate, game, number);
    if (FAILED(hr)) return hr;
    std::string request = codec_.BuildDownloadRequest(certificate, game, number, login, password);
    // Operation 2 asks for one item's download locations, where GetUserContent's operation 1 asks
    // for the list.
    if (!CallService(lock, 2, request, certificate, game)) return E_FAIL;
    errors_.ClearError();
    // A copy, because RunInstaller gives the lock up and content_ may change in the meantime.
    ContentItem item = content_.FoundItem();
    if (!ParseDownloadResponse(item)) return E_FAIL;
    return RunInstaller(lock, item);
  } catch (...) {
    return E_FAIL;
  }
}

// Works in three phases: names and paths are checked with the lock held, the installer runs
// without it, and the outcome becomes an error only when the lock is held again, since it also
// guards errors_.
HRESULT VLUserContentService::RunInstaller(std::unique_lock<std::mutex>& lock, const ContentItem& item) {
  // Names from the server become local names only when they are plain.
  for (const std::string* location : {&item.file, &item.logo})
    if (!location->empty() && !ContentItem::IsPlainFileName(LastPathComponent(*location)))
      return errors_.Fail(ErrUnableToDownload, ErrorText::kUnableToDownload, E_FAIL);
  // An extension means that a file is expected, so it needs a local path. An item without a logo
  // extension passes with an empty logo path.
  if ((!item.fileExtension.empty() && item.localDataPath.empty()) ||
      (!item.logoExtension.empty() && item.localLogoPath.empty()))
    return errors_.Fail(ErrUnableToCopyFiles, ErrorText::kUnableToCopyFiles, E_FAIL);

  // Copied under the lock, because put_CompanyName may replace the member during the download.
  std::string caption = companyName_;
  // Stays ErrNone when Run, CheckSizes and CopyFiles all succeed; otherwise it names the first
  // that failed, and the later ones are not tried.
  int32_t failed = ErrNone;
  lock.unlock();
  try {
    ContentInstaller installer(item.number);
    if (!installer.Run(caption, item))
      failed = ErrUnableToDownload;
    else if (!installer.CheckSizes())
      failed = ErrDownloadNotCompletedError;
    else if (!installer.CopyFiles())
      failed = ErrUnableToCopyFiles;
  } catch (...) {
    // No component: the error stays as the status rule left it.
    lock.lock();
    return E_FAIL;
  }
  lock.lock();
  switch (failed) {
    case ErrUnableToDownload: return errors_.Fail(failed, ErrorText::kUnableToDownload, E_FAIL);
    case ErrDownloadNotCompletedError: return errors_.Fail(failed, ErrorText::kDownloadNotCompleted, E_FAIL);
    case ErrUnableToCopyFiles: return errors_.Fail(failed, ErrorText::kUnableToCopyFiles, E_FAIL);
    default: errors_.ClearError(); return S_OK;
  }
}

// --- responses and the cache -----------------------------------------------------------

void VLUserContentService::SetStatusError(int32_t status) {
  // A status outside the three below keeps this general text, while its number is still stored as
  // the error.
  const char* text = ErrorText::kNotAvailable;
  if (status == ErrGameNotFound)
    text = ErrorText::kGameNotFound;
  else if (status == ErrBadCredentials)
    text = ErrorText::kBadCredentials;
  else if (status == ErrBadXml)
    text = ErrorText::kBadXml;
  errors_.SetError(status, text);
}

// The payload must pass several gates: status 0 and data present for a web answer, then a
// non-empty deciphered text and the right game. If game 5 was asked for and the payload names 7,
// its items are already in reader but the result is false, so callers must not use them.
bool VLUserContentService::ReadPayload(ContentListReader& reader, bool fromCache) {
  if (!fromCache) {
    StatusDataReader status;
    status.Parse(lastResponse_);
    SetStatusError(status.Status());
    if (status.Status() != 0) return false;
    // Kept as the hex text that arrived, still enciphered. SaveCache writes it like that, and
    // LoadCache reads it back for the same deciphering below.
    lastData_ = status.Data();
    if (lastData_.empty()) return false;
  }
  std::string plain;
  codec_.DecryptFromHex(certificate_, lastData_, plain);
  if (plain.empty()) return false;
  reader.Parse(plain);
  // The reader's number starts at 0, so a payload without an "id" element does not match a nonzero
  // game.
  return reader.GameId() == requestedGame_;
}

bool VLUserContentService::ParseListResponse() {
  // Set before the answer is read, so it stays true when reading fails. BeginList has emptied the
  // list by then, and a later download stops at the number lookup instead of at the listLoaded_
  // test.
  listLoaded_ = true;
  try {
    ContentListReader reader;
    if (!ReadPayload(reader, false)) return false;
    // The reader holds the items last first and the copy turns them round again: a payload A, B, C
    // is read as C, B, A and stored as A, B, C.
    content_.CopyFiltered(reader.Items(), false, false, false, true);
    return true;
  } catch (...) {
    return false;
  }
}

bool VLUserContentService::ParseDownloadResponse(ContentItem& item) {
  try {
    ContentListReader reader;
    if (!ReadPayload(reader, false)) return false;
    // Only the two locations come from the answer; number, extensions and local paths stay those
    // of the list's item.
    item.file = reader.LastFile();
    item.logo = reader.LastLogo();
    return true;
  } catch (...) {
    return false;
  }
}

void VLUserContentService::SaveCache() {
  try {
    CacheFile cache(CacheFile::kContentFile);
    cache.SetCompanyName(companyName_);
    cache.SetGameFolder(gameFolder_);
    cache.Write(lastData_);
  } catch (...) {
    // Best effort: the list has arrived all the same.
  }
}

bool VLUserContentService::LoadCache() {
  listLoaded_ = true;
  try {
    CacheFile cache(CacheFile::kContentFile);
    cache.SetCompanyName(companyName_);
    cache.SetGameFolder(gameFolder_);
    // BeginList has cleared lastData_, so it is still empty when the file gave nothing.
    cache.Read(lastData_);
    if (lastData_.empty()) return false;
    ContentListReader reader;
    // A cached payload has no status around it, so the status step is skipped and lastData_ is
    // used as just read.
    if (!ReadPayload(reader, true)) return false;
    content_.CopyFiltered(reader.Items(), false, false, false, true);
    return true;
  } catch (...) {
    // A cache that cannot be read counts as none.
    return false;
  }
}

// --- collections and properties ---------------------------------------------------------

HRESULT VLUserContentService::MakeCollection(Filter filter, IVLUserContent** item) {
  if (!item) return E_FAIL;
  VLUserContent* collection = new (std::nothrow) VLUserContent();
  if (!collection) return E_OUTOFMEMORY;
  // A local reference for the time of the copy; both ways out below release it.
  collection->AddRef();
  try {
    std::lock_guard<std::mutex> lock(lock_);
    // Resolved before each copy, so that files deleted through an item's Remove are noticed before
    // the downloaded and available filters are applied.
    content_.ResolveLocalPaths();
    collection->List().CopyFiltered(content_, true, filter == Filter::Downloaded, filter == Filter::Available,
                                    filter == Filter::All);
  } catch (...) {
    collection->Release();
    return E_OUTOFMEMORY;
  }
  // On success the client gets a reference of its own; if the query fails, the Release destroys
  // the collection.
  HRESULT hr = collection->QueryInterface(IID_IVLUserContent, reinterpret_cast<void**>(item));
  collection->Release();
  return hr;
}

HRESULT VLUserContentService::UserContent(IVLUserContent** item) { return MakeCollection(Filter::All, item); }
HRESULT VLUserContentService::DownloadedContent(IVLUserContent** item) {
  return MakeCollection(Filter::Downloaded, item);
}
HRESULT VLUserContentService::AvailableContent(IVLUserContent** item) {
  return MakeCollection(Filter::Available, item);
}

// The folder depends on both names, and each setter comes here with the lock held, so a client may
// set them in either order.
void VLUserContentService::SetFolders() { content_.SetFolder(GetCacheFolderPath(companyName_, gameFolder_)); }

HRESULT VLUserContentService::get_CompanyName(BSTR* value) {
  std::lock_guard<std::mutex> lock(lock_);
  return BstrResult(companyName_, value);
}

HRESULT VLUserContentService::put_CompanyName(BSTR value) {
  try {
    std::string name = AnsiFromBstr(value);
    // The name becomes part of the cache folder's path, so it is tested before the lock is taken
    // or any member changes.
    if (!IsSafeFolderName(name)) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(lock_);
    companyName_.swap(name);
    SetFolders();
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT VLUserContentService::get_GameFolder(BSTR* value) {
  std::lock_guard<std::mutex> lock(lock_);
  return BstrResult(gameFolder_, value);
}

HRESULT VLUserContentService::put_GameFolder(BSTR value) {
  try {
    std::string name = AnsiFromBstr(value);
    if (!IsSafeFolderName(name)) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(lock_);
    gameFolder_.swap(name);
    SetFolders();
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT VLUserContentService::get_Error(int32_t* value) {
  std::lock_guard<std::mutex> lock(lock_);
  return errors_.get_Error(value);
}

HRESULT VLUserContentService::get_ErrorDescription(BSTR* value) {
  std::lock_guard<std::mutex> lock(lock_);
  return errors_.get_ErrorDescription(value);
}

// Needs no lock, because version_ is const.
HRESULT VLUserContentService::get_Version(BSTR* value) { return BstrResult(version_, value); }

// --- asynchronous calls ----------------------------------------------------------------

HRESULT VLUserContentService::BeginGetUserContent(BSTR certificate, int32_t game, int32_t count, BSTR login,
                                                  BSTR password, int64_t window, int32_t message) {
  std::lock_guard<std::mutex> lock(lock_);
  try {
    // Checked at once, so a bad argument is answered directly, with no event set and no message
    // posted.
    HRESULT hr = BeginList(certificate, game, count, true);
    if (FAILED(hr)) return hr;
    // The strings are copied because the caller may free its own as soon as this returns, before
    // the worker has read them.
    getArgs_ = {CopyBstr(certificate), CopyBstr(login), CopyBstr(password), game, count,
                static_cast<uint32_t>(static_cast<uint64_t>(window)), static_cast<uint32_t>(message)};
    // Set with the lock still held; RunStored takes the same lock before it reads, so the worker
    // sees complete arguments.
    getEvent_.Set();
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT VLUserContentService::BeginDownloadUserContent(BSTR certificate, int32_t game, int32_t number, BSTR login,
                                                       BSTR password, int64_t window, int32_t message) {
  std::lock_guard<std::mutex> lock(lock_);
  try {
    // As in a direct download, the list must be there already; this start does not fetch it.
    HRESULT hr = BeginDownload(certificate, game, number);
    if (FAILED(hr)) return hr;
    downloadArgs_ = {CopyBstr(certificate), CopyBstr(login), CopyBstr(password), game, number,
                     static_cast<uint32_t>(static_cast<uint64_t>(window)), static_cast<uint32_t>(message)};
    downloadEvent_.Set();
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

int32_t VLUserContentService::RunStored(const AsyncArguments& stored, Call call) {
  try {
    AsyncArguments args;
    {
      // Held for the copy only: the call below locks the same mutex, which is not recursive, so
      // holding it on would block the worker for good.
      std::lock_guard<std::mutex> lock(lock_);
      args = stored;
    }
    OwnedBstr certificate(args.certificate), login(args.login), password(args.password);
    // The call's HRESULT is dropped and the message carries only zeros, so a client learns the
    // outcome from get_Error.
    IVLUserContentService* service = this;
    (service->*call)(certificate, args.game, args.value, login, password);
    // A call abandoned by the object's release has no result to announce.
    if (!worker_.Stopping()) Platform::PostWindowMessage(args.window, args.message, 0, 0);
  } catch (...) {
  }
  return 1;
}

int32_t VLUserContentService::OnGetEvent(void* data) {
  auto* self = static_cast<VLUserContentService*>(data);
  // The arguments go by reference and are not read here, because reading them needs the lock that
  // RunStored takes.
  return self->RunStored(self->getArgs_, &IVLUserContentService::GetUserContent);
}

int32_t VLUserContentService::OnDownloadEvent(void* data) {
  auto* self = static_cast<VLUserContentService*>(data);
  return self->RunStored(self->downloadArgs_, &IVLUserContentService::DownloadUserContent);
}

}  // namespace Vlmsvc

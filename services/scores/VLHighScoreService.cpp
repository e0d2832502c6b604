/*
 * Runs score fetches and reports against the web service and keeps their results for the property
 * getters. A fetch checks its arguments, builds a request, sends it with the lock released, then
 * decrypts the answer, fills the four period lists and writes the encrypted payload to the cache.
 * LoadHighScores fills the same lists from that cache. The asynchronous starts make the same
 * checks, leave their arguments in async_ and set an event; the worker then runs the synchronous
 * method and posts the client's message. The members are shared between client and worker threads,
 * so they are touched under lock_.
 */
#include "services/scores/VLHighScoreService.h"

#include <cstdio>
#include <new>

#include "platform/ThreadPriority.h"
#include "platform/WindowSystem.h"
#include "services/scores/BstrResult.h"
#include "services/scores/VLHighScores.h"
#include "services/support/CacheFile.h"
#include "services/support/CacheFolders.h"
#include "services/support/OwnedBstr.h"
#include "services/wire/ScoreServiceProxy.h"
#include "services/wire/ScoreXmlReader.h"
#include "services/wire/ServiceCall.h"

namespace Vlmsvc {

VLHighScoreService::VLHighScoreService() {
  // Both handlers are registered before the thread starts, so the worker knows its events from the
  // outset.
  worker_.AddHandler(&getEvent_, &VLHighScoreService::OnGetEvent, this);
  worker_.AddHandler(&reportEvent_, &VLHighScoreService::OnReportEvent, this);
  worker_.Start(Platform::THREAD_PRIORITY_NORMAL);
}

VLHighScoreService::~VLHighScoreService() {
  // No callback may run while the object goes away.
  worker_.Stop();
}

// --- checks -------------------------------------------------------------------------

HRESULT VLHighScoreService::BeginFetch(BSTR certificate, int32_t game, int32_t count) {
  errors_.ClearError();
  // The lists are emptied before the checks, so even a refused fetch leaves no scores of an
  // earlier game to be taken for the new result.
  ClearLists();
  lastResponse_.clear();
  lastData_.clear();
  HRESULT hr = errors_.CheckCertificateAndGame(certificate, game);
  if (SUCCEEDED(hr) && count <= 0) hr = errors_.Fail(ErrBadGame, ErrorText::kBadCount, E_INVALIDARG);
  return SUCCEEDED(hr) ? errors_.CheckNames(companyName_, gameFolder_) : hr;
}

// Unlike BeginFetch this leaves the lists alone, so fetched scores stay readable after a report.
// The checks stop at the first failure: a score of 0 with a blank name gives ErrBadScore, not
// ErrBadScoreName.
HRESULT VLHighScoreService::BeginReport(BSTR certificate, int32_t game, BSTR name, int64_t score) {
  errors_.ClearError();
  lastResponse_.clear();
  lastData_.clear();
  HRESULT hr = errors_.CheckCertificateAndGame(certificate, game);
  if (SUCCEEDED(hr) && score <= 0) hr = errors_.Fail(ErrBadScore, ErrorText::kBadScore, E_INVALIDARG);
  if (SUCCEEDED(hr)) hr = errors_.CheckNames(companyName_, gameFolder_);
  if (SUCCEEDED(hr) && BstrLength(name) == 0)
    hr = errors_.Fail(ErrBadScoreName, ErrorText::kBadScoreName, E_INVALIDARG);
  return hr;
}

void VLHighScoreService::ClearLists() {
  alltime_.Clear();
  monthly_.Clear();
  weekly_.Clear();
  daily_.Clear();
}

// --- web calls ----------------------------------------------------------------------

bool VLHighScoreService::CallService(int operation, const std::string& request, const std::string& gameFolder,
                                     std::string& result, int& clientError) {
  ScoreServiceProxy proxy;
  return CallServiceOperation(proxy, operation, request, gameFolder, result, clientError);
}

HRESULT VLHighScoreService::GetHighScores(BSTR certificate, int32_t game, int32_t count, BSTR login,
                                          BSTR password) {
  std::unique_lock<std::mutex> lock(lock_);
  try {
    HRESULT hr = BeginFetch(certificate, game, count);
    if (FAILED(hr)) return hr;
    std::string request = codec_.BuildListRequest(certificate, game, count, login, password);
    // Copied while the lock is held, because put_GameFolder may replace the member during the
    // unlocked call.
    std::string gameFolder = gameFolder_;
    // A provisional error: if anything below throws, the catch block only returns E_FAIL, and this
    // is what the client then finds in Error.
    errors_.SetError(ErrUnknown, ErrorText::kUnknown);

    std::string result;
    int clientError = 0;
    // The web call can take long, and holding the lock would block every getter meanwhile. From
    // here to the relock only locals and parameters may be used. If the call throws, unique_lock
    // knows that it holds nothing and does not unlock twice.
    lock.unlock();
    bool answered = CallService(1, request, gameFolder, result, clientError);
    lock.lock();
    if (!answered) {
      errors_.SetSoapClientError(clientError);
      return E_FAIL;
    }

    // Set before the response is examined, so the early return for an empty one already has its
    // error in place.
    errors_.SetError(ErrNoResponse, ErrorText::kNoResponse);
    // Certificate and game must be stored before parsing: ParseScoresResponse decrypts with the
    // one and compares the payload with the other.
    certificate_ = AnsiFromBstr(certificate);
    requestedGame_ = game;
    lastResponse_ = result;
    if (lastResponse_.empty()) return E_FAIL;
    errors_.ClearError();
    if (!ParseScoresResponse()) return E_FAIL;
    // Reached only after the response has parsed in full, so a refused or unreadable answer does
    // not replace the last good cache.
    SaveCache();
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT VLHighScoreService::ReportHighScore(BSTR certificate, int32_t game, int32_t gameMode, BSTR name,
                                            int64_t score, BSTR scoreDescription, BSTR login, BSTR password) {
  std::unique_lock<std::mutex> lock(lock_);
  try {
    HRESULT hr = BeginReport(certificate, game, name, score);
    if (FAILED(hr)) return hr;
    std::string request =
        codec_.BuildReportRequest(certificate, game, gameMode, name, score, scoreDescription, login, password);
    std::string gameFolder = gameFolder_;
    errors_.SetError(ErrUnknown, ErrorText::kUnknown);

    std::string result;
    int clientError = 0;
    lock.unlock();
    // Operation 2 is the report, 1 the list fetch.
    bool answered = CallService(2, request, gameFolder, result, clientError);
    lock.lock();
    if (!answered) {
      errors_.SetSoapClientError(clientError);
      return E_FAIL;
    }

    certificate_ = AnsiFromBstr(certificate);
    requestedGame_ = game;
    lastResponse_ = result;
    if (lastResponse_.empty()) {
      errors_.SetError(ErrNoResponse, ErrorText::kNoResponse);
      return E_FAIL;
    }
    errors_.ClearError();
    // The server's verdict is in Error; the call itself succeeded.
    ParseReportResponse();
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

// S_OK says only that the arguments passed the checks. LoadCache reports no failure, so a client
// learns from the collections whether there were cached scores.
HRESULT VLHighScoreService::LoadHighScores(BSTR value, int32_t game) {
  std::lock_guard<std::mutex> lock(lock_);
  try {
    errors_.ClearError();
    ClearLists();
    certificate_ = AnsiFromBstr(value);
    requestedGame_ = game;
    if (BstrLength(value) == 0) return errors_.Fail(ErrBadCertificate, ErrorText::kCertificateBlank, E_INVALIDARG);
    if (game <= 0) return errors_.Fail(ErrBadGame, ErrorText::kBadGame, E_INVALIDARG);
    HRESULT hr = errors_.CheckNames(companyName_, gameFolder_);
    if (FAILED(hr)) return hr;
    LoadCache();
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

// --- responses and the cache -----------------------------------------------------------

void VLHighScoreService::SetStatusError(int32_t status) {
  // snprintf cuts a longer text to 39 characters and its terminator, so the buffer cannot
  // overflow.
  char text[40];
  std::snprintf(text, sizeof text, ErrorText::kStatusFormat, status);
  errors_.SetError(status, text);
}

bool VLHighScoreService::ParseScoresResponse() {
  try {
    ScoreXmlReader reader;
    reader.Parse(lastResponse_);
    SetStatusError(reader.Status());
    // Any nonzero status ends the fetch, and the error just set from it stays for the client to
    // read.
    if (reader.Status() != 0) return false;
    // The response is an envelope: its data field holds the real score document, encrypted and
    // written as hex. This form is also what SaveCache stores.
    lastData_ = reader.Data();
    if (lastData_.empty()) return false;
    std::string plain;
    codec_.DecryptFromHex(certificate_, lastData_, plain);
    if (plain.empty()) return false;
    // The payload goes through the same reader: its lists fill from it.
    reader.Parse(plain);
    // Checked before the first list is copied: if game 7 was requested and the payload names game
    // 9, none of its scores reach the lists.
    if (reader.Game() != requestedGame_) return false;
    alltime_.CopyFrom(reader.Alltime());
    monthly_.CopyFrom(reader.Monthly());
    weekly_.CopyFrom(reader.Weekly());
    daily_.CopyFrom(reader.Daily());
    return true;
  } catch (...) {
    return false;
  }
}

void VLHighScoreService::ParseReportResponse() {
  try {
    ScoreXmlReader reader;
    reader.Parse(lastResponse_);
    // Only a positive status becomes an error here; with 0 the error that ReportHighScore has just
    // cleared stays clear.
    if (reader.Status() > 0) SetStatusError(reader.Status());
  } catch (...) {
  }
}

void VLHighScoreService::SaveCache() {
  try {
    CacheFile cache(CacheFile::kScoresFile);
    // Both names must be set before Write, since they determine the cache folder. LoadCache sets
    // the same two to find the file again.
    cache.SetCompanyName(companyName_);
    cache.SetGameFolder(gameFolder_);
    cache.Write(lastData_);
  } catch (...) {
    // Best effort: the fetch has succeeded all the same.
  }
}

// The cache holds the encrypted payload without its envelope, so there is no status to check and
// decryption comes first. A wrong certificate or another game ends the load quietly.
void VLHighScoreService::LoadCache() {
  try {
    CacheFile cache(CacheFile::kScoresFile);
    cache.SetCompanyName(companyName_);
    cache.SetGameFolder(gameFolder_);
    cache.Read(lastData_);
    std::string plain;
    codec_.DecryptFromHex(certificate_, lastData_, plain);
    if (plain.empty()) return;
    ScoreXmlReader reader;
    reader.Parse(plain);
    if (reader.Game() != requestedGame_) return;
    alltime_.CopyFrom(reader.Alltime());
    monthly_.CopyFrom(reader.Monthly());
    weekly_.CopyFrom(reader.Weekly());
    daily_.CopyFrom(reader.Daily());
  } catch (...) {
    // A cache that cannot be read counts as none.
  }
}

// --- collections and properties ---------------------------------------------------------

HRESULT VLHighScoreService::MakeCollection(const ScoreList& list, IVLHighScores** item) {
  if (!item) return E_FAIL;
  VLHighScores* collection = new (std::nothrow) VLHighScores();
  if (!collection) return E_OUTOFMEMORY;
  // This reference keeps the collection alive while it is filled and queried. QueryInterface adds
  // the client's own reference, and the Release calls give this one up on both the success and the
  // failure path.
  collection->AddRef();
  try {
    // The callers pass the member list by reference without locking, so the lock is taken here,
    // around the copy. A worker finishing a fetch cannot change the list halfway through.
    std::lock_guard<std::mutex> lock(lock_);
    collection->List().CopyFrom(list);
  } catch (...) {
    collection->Release();
    return E_OUTOFMEMORY;
  }
  HRESULT hr = collection->QueryInterface(IID_IVLHighScores, reinterpret_cast<void**>(item));
  collection->Release();
  return hr;
}

HRESULT VLHighScoreService::AlltimeScores(IVLHighScores** item) { return MakeCollection(alltime_, item); }
HRESULT VLHighScoreService::MonthlyScores(IVLHighScores** item) { return MakeCollection(monthly_, item); }
HRESULT VLHighScoreService::WeeklyScores(IVLHighScores** item) { return MakeCollection(weekly_, item); }
HRESULT VLHighScoreService::DailyScores(IVLHighScores** item) { return MakeCollection(daily_, item); }
HRESULT VLHighScoreService::ReportedScores(IVLHighScores** item) { return MakeCollection(reported_, item); }

HRESULT VLHighScoreService::get_CompanyName(BSTR* value) {
  std::lock_guard<std::mutex> lock(lock_);
  return BstrResult(companyName_, value);
}

HRESULT VLHighScoreService::put_CompanyName(BSTR value) {
  try {
    std::string name = AnsiFromBstr(value);
    // The name becomes part of a folder path, so it is checked before it is stored.
    if (!IsSafeFolderName(name)) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(lock_);
    // The swap cannot throw, so the property holds either the whole old name or the whole new one;
    // only the conversion above can run out of memory.
    companyName_.swap(name);
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT VLHighScoreService::get_GameFolder(BSTR* value) {
  std::lock_guard<std::mutex> lock(lock_);
  return BstrResult(gameFolder_, value);
}

HRESULT VLHighScoreService::put_GameFolder(BSTR value) {
  try {
    std::string name = AnsiFromBstr(value);
    if (!IsSafeFolderName(name)) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(lock_);
    gameFolder_.swap(name);
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT VLHighScoreService::get_Error(int32_t* value) {
  std::lock_guard<std::mutex> lock(lock_);
  return errors_.get_Error(value);
}

HRESULT VLHighScoreService::get_ErrorDescription(BSTR* value) {
  std::lock_guard<std::mutex> lock(lock_);
  return errors_.get_ErrorDescription(value);
}

// Needs no lock, as version_ is constant for the life of the object.
HRESULT VLHighScoreService::get_Version(BSTR* value) { return BstrResult(version_, value); }

HRESULT VLHighScoreService::get_Parameters(BSTR*) { return E_NOTIMPL; }

// --- asynchronous calls ----------------------------------------------------------------

HRESULT VLHighScoreService::BeginGetHighScores(BSTR certificate, int32_t game, int32_t count, BSTR login,
                                               BSTR password, int64_t window, int32_t message) {
  std::lock_guard<std::mutex> lock(lock_);
  try {
    // The checks run on the caller's thread, so a bad argument is answered at once by the HRESULT
    // and no message follows.
    HRESULT hr = BeginFetch(certificate, game, count);
    if (FAILED(hr)) return hr;
    // The caller may free its strings as soon as this returns, which can be before the worker
    // runs, so copies are kept.
    async_.certificate = CopyBstr(certificate);
    async_.login = CopyBstr(login);
    async_.password = CopyBstr(password);
    async_.game = game;
    async_.count = count;
    // Only the low 32 bits are kept: 0x100000042 becomes 0x42.
    async_.getWindow = static_cast<uint32_t>(static_cast<uint64_t>(window));
    async_.getMessage = static_cast<uint32_t>(message);
    getEvent_.Set();
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT VLHighScoreService::BeginReportHighScore(BSTR certificate, int32_t game, int32_t gameMode, BSTR name,
                                                 int64_t score, BSTR scoreDescription, BSTR login, BSTR password,
                                                 int64_t window, int32_t message) {
  std::lock_guard<std::mutex> lock(lock_);
  try {
    HRESULT hr = BeginReport(certificate, game, name, score);
    if (FAILED(hr)) return hr;
    async_.certificate = CopyBstr(certificate);
    async_.login = CopyBstr(login);
    async_.password = CopyBstr(password);
    async_.game = game;
    async_.gameMode = gameMode;
    async_.name = CopyBstr(name);
    async_.description = CopyBstr(scoreDescription);
    async_.score = score;
    // Window and message have separate fields for each kind of call, while the certificate, login,
    // password and game above replace those of an earlier start.
    async_.reportWindow = static_cast<uint32_t>(static_cast<uint64_t>(window));
    async_.reportMessage = static_cast<uint32_t>(message);
    // Set last, when the arguments are complete; the worker also needs the lock to copy them, so
    // it cannot see a half-filled set.
    reportEvent_.Set();
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT VLHighScoreService::StopGetHighScores() {
  // Not under the lock: the callback being waited for may need it.
  worker_.Stop();
  return S_OK;
}

// One worker serves both events, so either stop ends fetches and reports alike.
HRESULT VLHighScoreService::StopReportHighScore() { return StopGetHighScores(); }

int32_t VLHighScoreService::OnGetEvent(void* data) {
  auto* self = static_cast<VLHighScoreService*>(data);
  try {
    AsyncArguments args;
    {
      // The lock covers only the copy. GetHighScores takes it again itself, and a std::mutex
      // locked twice by one thread would deadlock.
      std::lock_guard<std::mutex> lock(self->lock_);
      args = self->async_;
    }
    OwnedBstr certificate(args.certificate), login(args.login), password(args.password);
    IVLHighScoreService* service = self;
    // The HRESULT is dropped on purpose of the protocol: the message is posted after failure as
    // well as success, and the client then reads Error. The call repeats the checks and resets
    // already made by the start.
    service->GetHighScores(certificate, args.game, args.count, login, password);
    // A call abandoned by Stop has no result to announce.
    if (!self->worker_.Stopping()) Platform::PostWindowMessage(args.getWindow, args.getMessage, 0, 0);
  } catch (...) {
  }
  return 1;
}

int32_t VLHighScoreService::OnReportEvent(void* data) {
  auto* self = static_cast<VLHighScoreService*>(data);
  try {
    AsyncArguments args;
    {
      std::lock_guard<std::mutex> lock(self->lock_);
      args = self->async_;
    }
    OwnedBstr certificate(args.certificate), name(args.name), description(args.description), login(args.login),
        password(args.password);
    IVLHighScoreService* service = self;
    // Runs on copies that belong to this callback, so a later start can refill async_ without
    // disturbing the report in progress.
    service->ReportHighScore(certificate, args.game, args.gameMode, name, args.score, description, login, password);
    if (!self->worker_.Stopping()) Platform::PostWindowMessage(args.reportWindow, args.reportMessage, 0, 0);
  } catch (...) {
  }
  return 1;
}

}  // namespace Vlmsvc

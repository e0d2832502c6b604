// The high-score service: fetches the daily, weekly, monthly and all-time
// lists of one game from the score web service, reports a score to it, and
// reads the last fetched lists again from the cache file "scores.xml".
//
// A client sets CompanyName and GameFolder (they name the cache folder, and
// the game folder selects the service host), calls GetHighScores and reads
// the lists through the collection properties, or calls ReportHighScore; it
// then reads Error and ErrorDescription.  The asynchronous starts run the
// same call on the object's worker thread and post the caller's message to
// the caller's window (the low 32 bits of the window argument) with both
// parameters 0 when it ends; a client must not call into the object until
// that message has arrived.  Releasing the object, or StopGetHighScores,
// aborts an asynchronous call in progress (its transfer gives up within about
// 50 ms) and ends the worker; an aborted call posts nothing.  After a stop
// the asynchronous starts still check and answer, but nothing runs them.
//
// The lists hold the scores in document order; a collection holds them in
// reverse (VLHighScores.h).  The state is guarded by one lock, which a call
// gives up while it waits for the web service, so a client that breaks the
// rule above sees a consistent object rather than a torn one.
#pragma once

#include <mutex>
#include <string>

#include "platform/WaitableEvent.h"
#include "services/module/ServiceModule.h"
#include "services/module/VlmsvcInterfaces.h"
#include "services/scores/DualDispatch.h"
#include "services/support/ServiceWorker.h"
#include "services/wire/RequestCodec.h"
#include "services/wire/ScoreList.h"
#include "services/wire/ServiceBase.h"

namespace Vlmsvc {

class VLHighScoreService final
    : public Platform::ComObject<ServiceObject, DualDispatch<IVLHighScoreService, &IID_IVLHighScoreService>> {
 public:
  VLHighScoreService();

  HRESULT GetHighScores(BSTR certificate, int32_t game, int32_t count, BSTR login, BSTR password) override;
  HRESULT BeginGetHighScores(BSTR certificate, int32_t game, int32_t count, BSTR login, BSTR password,
                             int64_t window, int32_t message) override;
  HRESULT ReportHighScore(BSTR certificate, int32_t game, int32_t gameMode, BSTR name, int64_t score,
                          BSTR scoreDescription, BSTR login, BSTR password) override;
  HRESULT BeginReportHighScore(BSTR certificate, int32_t game, int32_t gameMode, BSTR name, int64_t score,
                               BSTR scoreDescription, BSTR login, BSTR password, int64_t window,
                               int32_t message) override;
  HRESULT AlltimeScores(IVLHighScores** item) override;
  HRESULT MonthlyScores(IVLHighScores** item) override;
  HRESULT WeeklyScores(IVLHighScores** item) override;
  HRESULT DailyScores(IVLHighScores** item) override;
  HRESULT ReportedScores(IVLHighScores** item) override;
  HRESULT get_CompanyName(BSTR* value) override;
  // A name that is not a safe folder name ('/', '\' or "..") is refused with
  // E_INVALIDARG and the former name stays.
  HRESULT put_CompanyName(BSTR value) override;
  HRESULT get_GameFolder(BSTR* value) override;
  HRESULT put_GameFolder(BSTR value) override;
  HRESULT get_Error(int32_t* value) override;
  HRESULT get_ErrorDescription(BSTR* value) override;
  HRESULT get_Version(BSTR* value) override;
  HRESULT LoadHighScores(BSTR value, int32_t game) override;
  HRESULT StopGetHighScores() override;
  HRESULT StopReportHighScore() override;
  HRESULT get_Parameters(BSTR* value) override;

 private:
  ~VLHighScoreService();

  // What an asynchronous start leaves for the worker.  Certificate, login,
  // password and game are shared by both kinds.
  struct AsyncArguments {
    std::u16string certificate, login, password;
    int32_t game = 0;
    int32_t count = 0;
    uint32_t getWindow = 0, getMessage = 0;
    int32_t gameMode = 0;
    std::u16string name, description;
    int64_t score = 0;
    uint32_t reportWindow = 0, reportMessage = 0;
  };

  // The resets and checks of each kind of call; S_OK when all checks pass.
  // The caller holds the lock.
  HRESULT BeginFetch(BSTR certificate, int32_t game, int32_t count);
  HRESULT BeginReport(BSTR certificate, int32_t game, BSTR name, int64_t score);

  // One func1 or func2 call on a proxy of its own, made without the lock.
  // False with the proxy's client error code when the call failed.
  bool CallService(int operation, const std::string& request, const std::string& gameFolder, std::string& result,
                   int& clientError);

  // The rest run with the lock held.
  void SetStatusError(int32_t status);
  bool ParseScoresResponse();
  void ParseReportResponse();
  void SaveCache();
  void LoadCache();
  void ClearLists();
  HRESULT MakeCollection(const ScoreList& list, IVLHighScores** item);

  static int32_t OnGetEvent(void* data);
  static int32_t OnReportEvent(void* data);

  std::mutex lock_;

  ServiceBase errors_;
  RequestCodec codec_;
  std::string companyName_;
  std::string gameFolder_;
  const std::string version_ = "1.0.0.0";
  ScoreList alltime_{"alltime"}, monthly_{"monthly"}, weekly_{"weekly"}, daily_{"daily"}, reported_{"reported"};
  std::string certificate_;
  int32_t requestedGame_ = 0;
  std::string lastResponse_;
  std::string lastData_;
  AsyncArguments async_;

  // The worker is declared last: it is stopped first when the object goes,
  // while everything its callbacks touch is still there.
  Platform::WaitableEvent getEvent_;
  Platform::WaitableEvent reportEvent_;
  ServiceWorker worker_;
};

}  // namespace Vlmsvc

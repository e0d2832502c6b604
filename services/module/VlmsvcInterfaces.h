// The dual interfaces of the services library, members in vtable order
// (slot 7 is the first after IUnknown's three and IDispatch's four).
// Property getters are get_X, setters put_X.  long is int32_t; window
// handles and scores travel as 64-bit integers.
#pragma once

#include "platform/com/Com.h"
#include "services/module/VlmsvcIds.h"

namespace Vlmsvc {

// Defines the calls that early-bound clients of the score and content objects make through the
// vtable, and late-bound ones by name through IDispatch. A service interface runs a request,
// records its outcome in Error and ErrorDescription, and then hands out collections; a collection
// hands out items by index. Results travel through out pointers, and the HRESULT tells whether the
// call itself worked. Compiled clients depend on the member order, so inserting or moving a member
// would make them call the wrong slot.
class IVLHighScoreItem;
class IVLHighScores;
class IVLUserContentItem;
class IVLUserContent;

class IVLHighScoreService : public IDispatch {
 public:
  virtual HRESULT GetHighScores(BSTR certificate, int32_t game, int32_t count, BSTR login, BSTR password) = 0;
  // S_OK means only that the request was accepted. The outcome is read from Error once the message
  // has arrived.
  virtual HRESULT BeginGetHighScores(BSTR certificate, int32_t game, int32_t count, BSTR login, BSTR password,
                                     int64_t window, int32_t message) = 0;
  // S_OK does not mean that the server took the score: a refusal comes back as S_OK with a nonzero
  // Error.
  virtual HRESULT ReportHighScore(BSTR certificate, int32_t game, int32_t gameMode, BSTR name, int64_t score,
                                  BSTR scoreDescription, BSTR login, BSTR password) = 0;
  virtual HRESULT BeginReportHighScore(BSTR certificate, int32_t game, int32_t gameMode, BSTR name, int64_t score,
                                       BSTR scoreDescription, BSTR login, BSTR password, int64_t window,
                                       int32_t message) = 0;
  virtual HRESULT AlltimeScores(IVLHighScores** item) = 0;
  virtual HRESULT MonthlyScores(IVLHighScores** item) = 0;
  virtual HRESULT WeeklyScores(IVLHighScores** item) = 0;
  virtual HRESULT DailyScores(IVLHighScores** item) = 0;
  virtual HRESULT ReportedScores(IVLHighScores** item) = 0;
  virtual HRESULT get_CompanyName(BSTR* value) = 0;
  virtual HRESULT put_CompanyName(BSTR value) = 0;
  virtual HRESULT get_GameFolder(BSTR* value) = 0;
  virtual HRESULT put_GameFolder(BSTR value) = 0;
  virtual HRESULT get_Error(int32_t* value) = 0;
  virtual HRESULT get_ErrorDescription(BSTR* value) = 0;
  virtual HRESULT get_Version(BSTR* value) = 0;
  // The value is the certificate of the earlier fetch, which VLHighScoreService needs to decrypt
  // the cached lists.
  virtual HRESULT LoadHighScores(BSTR value, int32_t game) = 0;
  virtual HRESULT StopGetHighScores() = 0;
  virtual HRESULT StopReportHighScore() = 0;
  virtual HRESULT get_Parameters(BSTR* value) = 0;
};

class IVLHighScores : public IDispatch {
 public:
  // For Each in Basic and script clients obtains its enumerator here. The member takes slot 7, so
  // get_Item is slot 8 in this interface but slot 7 in IVLUserContent, which has no enumerator.
  virtual HRESULT get__NewEnum(IUnknown** retval) = 0;
  virtual HRESULT get_Item(int32_t index, IVLHighScoreItem** value) = 0;
  virtual HRESULT get_count(int32_t* value) = 0;
};

class IVLHighScoreItem : public IDispatch {
 public:
  virtual HRESULT get_name(BSTR* value) = 0;
  // A score above 2147483647, such as 3000000000, fits here but not in the 32-bit integers used
  // for game, mode and count.
  virtual HRESULT get_score(int64_t* value) = 0;
  virtual HRESULT get_Mode(int32_t* value) = 0;
  virtual HRESULT get_Description(BSTR* value) = 0;
};

class IVLUserContentService : public IDispatch {
 public:
  virtual HRESULT GetUserContent(BSTR certificate, int32_t game, int32_t count, BSTR login, BSTR password) = 0;
  virtual HRESULT BeginGetUserContent(BSTR certificate, int32_t game, int32_t count, BSTR login, BSTR password,
                                      int64_t window, int32_t message) = 0;
  virtual HRESULT LoadUserContent(BSTR certificate, int32_t game) = 0;
  virtual HRESULT get_Error(int32_t* value) = 0;
  virtual HRESULT get_ErrorDescription(BSTR* value) = 0;
  virtual HRESULT get_Version(BSTR* value) = 0;
  virtual HRESULT get_CompanyName(BSTR* value) = 0;
  virtual HRESULT put_CompanyName(BSTR value) = 0;
  virtual HRESULT get_GameFolder(BSTR* value) = 0;
  virtual HRESULT put_GameFolder(BSTR value) = 0;
  virtual HRESULT UserContent(IVLUserContent** item) = 0;
  virtual HRESULT DownloadedContent(IVLUserContent** item) = 0;
  virtual HRESULT AvailableContent(IVLUserContent** item) = 0;
  virtual HRESULT DownloadUserContent(BSTR certificate, int32_t game, int32_t number, BSTR login, BSTR password) = 0;
  virtual HRESULT BeginDownloadUserContent(BSTR certificate, int32_t game, int32_t number, BSTR login, BSTR password,
                                           int64_t window, int32_t message) = 0;
};

class IVLUserContent : public IDispatch {
 public:
  virtual HRESULT get_Item(int32_t index, IVLUserContentItem** value) = 0;
  virtual HRESULT get_count(int32_t* value) = 0;
};

class IVLUserContentItem : public IDispatch {
 public:
  virtual HRESULT get_name(BSTR* value) = 0;
  virtual HRESULT get_Logo(BSTR* value) = 0;
  virtual HRESULT get_File(BSTR* value) = 0;
  virtual HRESULT get_Description(BSTR* value) = 0;
  virtual HRESULT Remove() = 0;
  // VARIANT_BOOL represents true as -1, not 1, so callers should compare with VARIANT_FALSE.
  virtual HRESULT get_isDownloaded(VARIANT_BOOL* value) = 0;
  virtual HRESULT get_isAvailable(VARIANT_BOOL* value) = 0;
  virtual HRESULT get_Number(int32_t* value) = 0;
};

}  // namespace Vlmsvc

// The crash report: what a crash looked like (exception, code location,
// stack, registers), the system and the application, as text, "crash.txt"
// and the crash window's state.
//
// The signal handler (platform/) only captures a CrashRecord and hands it
// over; the report is built here, away from the crashed thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/CrashRecord.h"

namespace Zuvi {

// A code address resolved to its function and source line.
struct CrashSymbol {
  std::string function;
  uint64_t displacement = 0;
  std::string file;
  int line = 0;
};

using CrashSymbolizer = std::function<bool(uint64_t pc, CrashSymbol& out)>;
using CrashModuleLookup = std::function<bool(uint64_t address, std::string& path, uint32_t& section, uint64_t& offset)>;

class ZuviAppBase;
class HTTPTransfer;

class CrashCatcher {
 public:
  // Catches crashes from now on; the crash-report process is this program.
  CrashCatcher();
  ~CrashCatcher();
  CrashCatcher(const CrashCatcher&) = delete;
  CrashCatcher& operator=(const CrashCatcher&) = delete;

  // What a report takes from the application: it lives in the crashed
  // process and reaches the crash-report process as bytes.
  struct AppInfo {
    bool present = false;  // there was an application object
    std::string crashText;  // ZuviAppBase::GetCrashInfoText
    std::string productName, productVersion, registryKey;
    std::map<std::string, std::string> fields;  // ZuviAppBase::GetCrashReportFields
    std::string attachmentPath;
    bool attachDemo = false;

    std::string Encode() const;
    // Bytes that do not decode give an info without an application.
    static AppInfo Decode(const std::string& bytes);
  };
  // The application's info; at a crash (crashing) a demo being recorded is
  // finished and written and becomes the attachment, the application's own
  // attachment path replaces it, and recording and playing stop.
  static AppInfo InfoOf(ZuviAppBase* app, bool crashing);

  // The application object while it exists (null when it goes): its info
  // is noted now and taken again, off the crashed thread, at a crash.
  static void NoteApplication(ZuviAppBase* app);
  // The crash-report mode ("-crashreport <pid>"): reads the crashed
  // process's record and application info from standard input, symbolises
  // the record, writes "crash.txt", then (with showCrashWindow) shows the
  // crash windows until they are closed; the process's exit status.
  static int RunReportProcess(int crashedPid);

  // The name of a report exception code, or null when it has none.
  static const char* ExceptionName(uint32_t code);

  struct Report {
    std::string title;  // "Exception at SSSS:OOOOOOOO"
    std::string text;
  };
  // The report of a captured crash.  Without a symbolizer (or for an
  // address it does not know) a frame shows its module and logical address.
  static Report BuildReport(const Platform::CrashRecord& record, const CrashModuleLookup& modules,
                            const CrashSymbolizer& symbols, const std::string& systemInfo,
                            const std::string& applicationText);
  // Writes the text and one line end to "crash.txt"; false when it cannot.
  static bool WriteCrashFile(const std::string& text);

  // The report server's host ("name" or "name:port") from the setting
  // "ReportServerHost" under the application's settings key; empty when
  // it is not set, and then nothing is ever sent.
  static std::string ReportServerHostSetting(const std::string& registryKey);
  // The multipart POST of a report: the application's fields, "prod",
  // "version", "usertext", "errortitle", "errortext", and with attachDemo
  // the demo part holding attachment.
  static std::string BuildReportRequest(const AppInfo& info, const std::string& host, const std::string& userText,
                                        const std::string& title, const std::string& text, bool attachDemo,
                                        const std::string& attachment);
  // The report thread's body: reads the attachment (an unreadable file
  // gives an empty part), builds the request from the stored texts and
  // starts the transfer to reportServerHost.
  static void SubmitReport(HTTPTransfer& transfer, const AppInfo& info);

  // --- the crash window's and the upload's state -------------------------------
  static inline bool showCrashWindow = true;
  static inline bool allowReportSubmit = true;
  static inline std::string reportServerHost;  // empty: nothing is ever sent
  static inline std::string errorTitle, errorText, userText, attachmentPath;
  static inline bool attachDemo = false;
};

}  // namespace Zuvi

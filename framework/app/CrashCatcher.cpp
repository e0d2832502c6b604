/*
 * Turns a captured crash into a text report, writes it to disk and builds the request that uploads
 * it. The work spans two processes: the running program notes its application's details as encoded
 * bytes, and a separate report process decodes them, combines them with the crash record and fills
 * the static fields. The window and SubmitReport work from those fields, so they must be set
 * first. Encode and Decode define the byte format between the two processes and have to change
 * together.
 */
#include "framework/app/CrashCatcher.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "framework/app/CrashWindow.h"
#include "framework/app/HTTPTransfer.h"
#include "framework/app/StringHelpers.h"
#include "framework/app/SystemInfo.h"
#include "framework/app/ZuviAppBase.h"
#include "platform/CrashHandler.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"

namespace Zuvi {

namespace {

struct NamedCode {
  uint32_t code;
  const char* name;
};

// ExceptionName searches this from the top; the codes are distinct, so their order does not affect
// the result. Zero is a listed code, so a record whose code is 0 is reported as "Wait 0" and not
// as unknown.
constexpr NamedCode kExceptionNames[] = {
    {0x40000005, "Segment Notification"},  {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},           {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},      {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},               {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},  {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},      {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},             {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"}, {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"}, {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},        {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"}, {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},     {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"}, {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"}, {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
};

using ull = unsigned long long;

// Must not occur inside any part's content, or the receiver would end that part early. The request
// header carries it bare, while each delimiter line in the body puts two more hyphens in front.
constexpr const char* kBoundary = "---------------------------7d3e1f30eec";

// Atomic because NoteApplication stores it while the refresh callback may load it from another
// thread.
std::atomic<ZuviAppBase*> gNotedApp{nullptr};

// Each entry of the encoded info: name, zero byte, value, zero byte.
void PutEntry(std::string& out, const std::string& name, const std::string& value) {
  // Neither string may contain a zero byte: Decode splits on zeros, so an extra one would shift
  // every later name and value.
  out += name;
  out += '\0';
  out += value;
  out += '\0';
}

void PutPart(std::string& body, const std::string& name, const std::string& value) {
  // The blank line separates the part's headers from its value, and the final line break belongs
  // to the next delimiter, not to the value. The value is inserted as it is, without escaping.
  body += "--";
  body += kBoundary;
  body += "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

}  // namespace

// The crash text comes first, so that the raw report (which shows the bytes
// up to the first zero) shows it alone.
std::string CrashCatcher::AppInfo::Encode() const {
  // No application is encoded as no bytes at all, which Decode turns back into an info that is not
  // present.
  if (!present) return {};
  std::string out = crashText;
  out += '\0';
  PutEntry(out, "prod", productName);
  PutEntry(out, "version", productVersion);
  PutEntry(out, "key", registryKey);
  PutEntry(out, "attach", attachmentPath);
  PutEntry(out, "demo", attachDemo ? "1" : "0");
  // The prefix keeps the application's own names apart from the fixed ones: a field called
  // "version" travels as "field:version" and cannot overwrite the product version.
  for (const auto& [name, value] : fields) PutEntry(out, "field:" + name, value);
  return out;
}

CrashCatcher::AppInfo CrashCatcher::AppInfo::Decode(const std::string& bytes) {
  AppInfo info;
  size_t end = bytes.find('\0');
  // Encode ends even an empty crash text with a zero, so bytes without one did not come from a
  // present application.
  if (bytes.empty() || end == std::string::npos) return info;
  info.present = true;
  info.crashText = bytes.substr(0, end);
  size_t at = end + 1;
  // Reads name and value pairs until the bytes run out. For "boom", zero, "prod", zero, "Game",
  // zero, the text ends at 4, the name runs from 5 to 9 and the value from 10 to 14, then the
  // position becomes 15, the size, and the loop stops. An entry cut short is dropped, the earlier
  // ones are kept, and unknown names are ignored.
  while (at < bytes.size()) {
    size_t nameEnd = bytes.find('\0', at);
    if (nameEnd == std::string::npos) break;
    size_t valueEnd = bytes.find('\0', nameEnd + 1);
    if (valueEnd == std::string::npos) break;
    std::string name = bytes.substr(at, nameEnd - at), value = bytes.substr(nameEnd + 1, valueEnd - nameEnd - 1);
    at = valueEnd + 1;
    if (name == "prod")
      info.productName = value;
    else if (name == "version")
      info.productVersion = value;
    else if (name == "key")
      info.registryKey = value;
    else if (name == "attach")
      info.attachmentPath = value;
    else if (name == "demo")
      info.attachDemo = value == "1";
    else if (name.rfind("field:", 0) == 0)
      info.fields[name.substr(6)] = value;
  }
  return info;
}

CrashCatcher::AppInfo CrashCatcher::InfoOf(ZuviAppBase* app, bool crashing) {
  AppInfo info;
  if (!app) return info;
  info.present = true;
  info.crashText = app->GetCrashInfoText();
  info.productName = app->productName;
  info.productVersion = app->productVersion;
  info.registryKey = app->registryKey;
  app->GetCrashReportFields(info.fields);
  // Everything above only gathers details; what follows writes files and changes the application,
  // so it must not run when the application is merely being noted.
  if (!crashing) return info;
  // The header and file are written before the name is taken as the attachment, so the report
  // process can read a finished demo by that name.
  if (app->recordingDemo) {
    app->DemoWriteHeader(31);
    app->WriteDemoFile();
    info.attachmentPath = app->demoFileName;
    info.attachDemo = true;
  }
  // Asked even when a demo was just written. The application's path then wins, and the demo file
  // stays on disk without being attached.
  std::string own = app->GetCrashAttachmentPath();
  if (!own.empty()) {
    info.attachmentPath = own;
    info.attachDemo = true;
  }
  // Cleared only after the demo branch has tested the flag; a second call would find no recording
  // and not write the demo again.
  app->recordingDemo = false;
  app->playingDemo = false;
  return info;
}

const char* CrashCatcher::ExceptionName(uint32_t code) {
  for (const NamedCode& entry : kExceptionNames)
    if (entry.code == code) return entry.name;
  return nullptr;
}

CrashCatcher::Report CrashCatcher::BuildReport(const Platform::CrashRecord& record, const CrashModuleLookup& modules,
                                               const CrashSymbolizer& symbols, const std::string& systemInfo,
                                               const std::string& applicationText) {
  // Resolves an address to a module's file name, section and offset. Either an empty lookup
  // function or a failed lookup gives an empty name with zeros, and the outputs are reset after a
  // failure because the lookup may have filled some of them.
  auto locate = [&modules](uint64_t address, std::string& module, uint32_t& section, uint64_t& offset) {
    std::string path;
    section = 0;
    offset = 0;
    if (!modules || !modules(address, path, section, offset)) {
      section = 0;
      offset = 0;
      path.clear();
    }
    module = FileNameOfPath(path);
  };

  Report report;
  std::string& t = report.text;
  if (const char* name = ExceptionName(record.exceptionCode))
    t += FormatString("Exception: %s (code 0x%x) at address %08llX in thread %llX\r\n", name, record.exceptionCode,
                      ull(record.address), ull(record.threadId));
  else
    t += FormatString("Unknown exception: (code 0x%x) at address %08llX in thread %llX\r\n", record.exceptionCode,
                      ull(record.address), ull(record.threadId));
  std::string module;
  uint32_t section = 0;
  uint64_t offset = 0;
  locate(record.address, module, section, offset);
  t += "Module: " + module + "\r\n";
  t += FormatString("Logical Address: %04X:%08llX\r\n\r\n", section, ull(offset));
  // Section 1 with offset 0x2F40 gives "Exception at 0001:00002F40". The widths are minimums, so a
  // larger offset prints in full.
  report.title = FormatString("Exception at %04X:%08llX", section, ull(offset));

  // The count comes from the captured record, so it is also held to the limit of kMaxFrames.
  for (int i = 0; i < record.frameCount && i < Platform::CrashRecord::kMaxFrames; ++i) {
    const Platform::CrashFrame& f = record.frames[i];
    CrashSymbol symbol;
    // A frame counts as resolved only when the symbolizer succeeds and gives a function name.
    // Otherwise it falls back to the module and logical address, without parameters or source
    // line.
    if (symbols && symbols(f.pc, symbol) && !symbol.function.empty()) {
      t += FormatString("%08llX %08llX %s+%llX\r\n", ull(f.frame), ull(f.pc), symbol.function.c_str(),
                        ull(symbol.displacement));
      if (!symbol.file.empty()) t += FormatString("    %s line %d\r\n", symbol.file.c_str(), symbol.line);
      t += FormatString("Params: %08llX %08llX %08llX %08llX\r\n\r\n", ull(f.params[0]), ull(f.params[1]),
                        ull(f.params[2]), ull(f.params[3]));
    } else {
      std::string frameModule;
      uint32_t frameSection = 0;
      uint64_t frameOffset = 0;
      locate(f.pc, frameModule, frameSection, frameOffset);
      t += FormatString("%08llX  %08llX  %04X:%08llX %s\r\n", ull(f.pc), ull(f.frame), frameSection, ull(frameOffset),
                        frameModule.c_str());
    }
  }
  t += "\r\n";

  const Platform::CrashRecord& r = record;
  t += FormatString("RAX:%016llX RBX:%016llX RCX:%016llX RDX:%016llX\r\n", ull(r.rax), ull(r.rbx), ull(r.rcx),
                    ull(r.rdx));
  t += FormatString("RSI:%016llX RDI:%016llX R8:%016llX R9:%016llX\r\n", ull(r.rsi), ull(r.rdi), ull(r.r8), ull(r.r9));
  t += FormatString("R10:%016llX R11:%016llX R12:%016llX R13:%016llX\r\n", ull(r.r10), ull(r.r11), ull(r.r12),
                    ull(r.r13));
  t += FormatString("R14:%016llX R15:%016llX\r\n", ull(r.r14), ull(r.r15));
  t += FormatString("RIP:%016llX RSP:%016llX  RBP:%016llX\r\n", ull(r.rip), ull(r.rsp), ull(r.rbp));
  t += FormatString("CS:%04X SS:%04X DS:%04X ES:%04X FS:%04X GS:%04X\r\n", r.cs, r.ss, r.ds, r.es, r.fs, r.gs);
  t += FormatString("Flags:%08X\r\n\r\n", r.flags);

  t += systemInfo;
  if (!applicationText.empty()) t += "\r\n" + applicationText;
  return report;
}

// Crash handling lasts as long as this object: the destructor removes the handler, so the object
// has to outlive the code it is meant to cover.
CrashCatcher::CrashCatcher() { Platform::InstallCrashHandler(Platform::OwnProgramPath()); }

CrashCatcher::~CrashCatcher() { Platform::UninstallCrashHandler(); }

void CrashCatcher::NoteApplication(ZuviAppBase* app) {
  gNotedApp = app;
  // With null this stores empty data, so a crash after the application has gone is reported
  // without application details instead of with old ones.
  Platform::SetCrashApplicationData(InfoOf(app, false).Encode());
  // One refresh serves every application noted: it reads the one noted now.
  static std::once_flag refresh;
  if (app)
    std::call_once(refresh, [] {
      // Captures nothing and loads the pointer when it runs, so a later application is picked up
      // without registering again. Passing true here is what finishes a running demo at a crash.
      Platform::SetCrashRefresh([] { return InfoOf(gNotedApp.load(), true).Encode(); });
    });
}

std::string CrashCatcher::ReportServerHostSetting(const std::string& registryKey) {
  uint32_t type = 0;
  std::vector<uint8_t> data;
  if (registryKey.empty() || !Platform::ReadSettingValue(registryKey, "", "ReportServerHost", type, data) ||
      type != Platform::REG_SZ)
    return {};
  std::string host(data.begin(), data.end());
  // The stored string may carry its terminator, which must not reach the Host header: the five
  // bytes of "host" and a zero give "host". Without a zero the whole value is kept.
  return host.substr(0, host.find('\0'));
}

std::string CrashCatcher::BuildReportRequest(const AppInfo& info, const std::string& host, const std::string& userText,
                                             const std::string& title, const std::string& text, bool withDemo,
                                             const std::string& attachment) {
  // The body is completed before the header because Content-Length needs its final size,
  // delimiters and attachment included.
  std::string body;
  for (const auto& [name, value] : info.fields) PutPart(body, name, value);
  PutPart(body, "prod", info.productName);
  PutPart(body, "version", info.productVersion);
  PutPart(body, "usertext", userText);
  PutPart(body, "errortitle", title);
  PutPart(body, "errortext", text);
  // Depends on the flag alone, so an empty attachment still produces a demo part.
  if (withDemo) {
    body += "--";
    body += kBoundary;
    body += "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"corvane.dmo\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n";
    body += attachment;
    body += "\r\n";
  }
  // The two trailing hyphens mark the end of the multipart body; without them a receiver would
  // expect another part.
  body += "--";
  body += kBoundary;
  body += "--\r\n";

  std::string request = "POST /plumet_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=";
  request += kBoundary;
  request += "\r\nUser-Agent: Mozilla/4.0 (compatible; corvane)\r\n";
  request += "Host: " + host + "\r\n";
  request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  request += "Connection: close\r\n\r\n";
  return request + body;
}

void CrashCatcher::SubmitReport(HTTPTransfer& transfer, const AppInfo& info) {
  std::string attachment;
  // The file is read only when an attachment is wanted. A failed read clears whatever had arrived,
  // so a partial file is not sent.
  if (attachDemo && !Platform::ReadWholeFile(attachmentPath, attachment)) attachment.clear();
  transfer.Start(reportServerHost, BuildReportRequest(info, reportServerHost, userText, errorTitle, errorText,
                                                      attachDemo, attachment));
}

int CrashCatcher::RunReportProcess(int crashedPid) {
  // A crash in here only ends this process: the raw report stays.
  Platform::UninstallCrashHandler();
  Platform::CrashRecord record;
  std::string applicationData;
  // Descriptor 0 is standard input. Status 2 means that no record could be read, and then neither
  // a file nor a window is produced.
  if (!Platform::ReadCrashHandover(0, record, applicationData)) return 2;
  AppInfo info = AppInfo::Decode(applicationData);
  // This platform class does the lookups; the two lambdas below adapt it to the function types
  // BuildReport takes. They hold it by reference, which works because they are used only during
  // that call.
  Platform::CrashSymbolizer symbols(crashedPid);
  Report report = BuildReport(
      record,
      [&symbols](uint64_t address, std::string& path, uint32_t& section, uint64_t& offset) {
        return symbols.Module(address, path, section, offset);
      },
      [&symbols](uint64_t pc, CrashSymbol& out) {
        return symbols.Lookup(pc, out.function, out.displacement, out.file, out.line);
      },
      SystemInfoText(info.present), info.crashText);
  errorTitle = report.title;
  errorText = report.text;
  // Written before the window opens, so the report is on disk however the user leaves the window.
  bool written = WriteCrashFile(report.text);
  attachmentPath = info.attachmentPath;
  attachDemo = info.attachDemo;
  reportServerHost = ReportServerHostSetting(info.registryKey);
  if (showCrashWindow) CrashWindow::RunCrashUi(info);
  // Status 1 tells only that the report file could not be written; the window is still shown in
  // that case, and what happens there does not alter the status.
  return written ? 0 : 1;
}

bool CrashCatcher::WriteCrashFile(const std::string& text) {
  return Platform::WriteFileAtomic("crash.txt", text + "\n");
}

}  // namespace Zuvi

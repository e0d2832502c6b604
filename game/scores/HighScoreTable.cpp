/*
 * Keeps the high scores: loads, saves, sorts and pages a local table and exchanges scores with a
 * COM service. Load and Save work through ReadTable and WriteTable, which hold the XML in a plain
 * file or in a container, as the application chooses. Fetch fills entries from the service or
 * falls back to the local table; Report saves locally before it tries the service. While
 * tableKept_ is set, Save writes nothing, so a table that could be neither read nor moved aside
 * stays on disk.
 */
#include "game/scores/HighScoreTable.h"

#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "framework/app/ComServices.h"
#include "framework/app/GameServices.h"
#include "framework/app/StringHelpers.h"
#include "framework/resources/XmlShape.h"
#include "framework/resources/DataPack.h"
#include "game/common/GameHost.h"
#include "services/module/VlmsvcInterfaces.h"

namespace {

using Vlmsvc::IVLHighScoreItem;
using Vlmsvc::IVLHighScores;
using Vlmsvc::IVLHighScoreService;

// When the application uses containers, the table lives in this file and kTablePath names the
// entry inside it.
const char kContainerName[] = "scores.sav";
const char kTablePath[] = "saved/highscores.xml";
const char kSettingsFile[] = "HighScoresScreen/highscores_data.xml";
const char kLogSource[] = "High scores";
// The table and the settings are flat documents: anything nested deeper is
// damaged.
// The shape a table or settings file may have before TinyXML reads it: a
// table is two levels deep with a handful of attributes on each score.
const Zuvi::XmlShapeLimits kTableShape{16, 64, 1 << 16};

// The score service's class and interface, as the library registers them.
// {AB7839AE-D67F-405E-B744-888B0F4544F5}
const CLSID kScoreServiceClass = {0xAB7839AE, 0xD67F, 0x405E, {0xB7, 0x44, 0x88, 0x8B, 0x0F, 0x45, 0x44, 0xF5}};
// {91A8EE94-31B4-4E77-9930-561CE23B3583}
const IID kScoreServiceInterface = {0x91A8EE94, 0x31B4, 0x4E77, {0x99, 0x30, 0x56, 0x1C, 0xE2, 0x3B, 0x35, 0x83}};

// An interface reference released with its holder.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  // Takes over the caller's reference without AddRef; the Release in the destructor is the one
  // that balances it.
  explicit ComRef(T* object) : object_(object) {}
  ~ComRef() {
    if (object_) object_->Release();
  }
  // A copy would release the same reference a second time.
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // For calls that store a new reference through the pointer. Whatever is already held is not
  // released first, so use it only on an empty holder.
  T** Out() { return &object_; }

 private:
  T* object_ = nullptr;
};

// A BSTR made from 8-bit text and freed with its holder; empty text is the
// null BSTR.
class BstrArg {
 public:
  explicit BstrArg(const std::string& text) : value_(text.empty() ? nullptr : BstrFromAnsi(text)) {}
  // SysFreeString accepts null, so empty text needs no special case.
  ~BstrArg() { SysFreeString(value_); }
  BstrArg(const BstrArg&) = delete;
  BstrArg& operator=(const BstrArg&) = delete;
  // The holder keeps ownership, so it must outlive the call that receives the string.
  operator BSTR() const { return value_; }

 private:
  BSTR value_;
};

std::string HexCode(HRESULT hr) {
  // The text needs 11 bytes: the prefix 0x, eight digits and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

// The score service, created by its class identifier; none (logged) when
// the class is not registered, its library cannot be loaded or it lacks the
// interface.
IVLHighScoreService* CreateScoreService() {
  // Asking for IUnknown first and the real interface second lets the log tell a class that cannot
  // be created from one that lacks the interface.
  IUnknown* unknown = nullptr;
  // The COM layer has in-process servers only.
  HRESULT hr = CoCreateInstance(kScoreServiceClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&unknown));
  if (FAILED(hr) || !unknown) {
    Zuvi::DebugLog(kLogSource, "the score service cannot be created (" + HexCode(hr) + ")");
    return nullptr;
  }
  IVLHighScoreService* service = nullptr;
  hr = unknown->QueryInterface(kScoreServiceInterface, reinterpret_cast<void**>(&service));
  // A successful query gave service its own reference, so this one is released whether the query
  // worked or not.
  unknown->Release();
  if (FAILED(hr) || !service) {
    Zuvi::DebugLog(kLogSource, "the score service lacks its interface (" + HexCode(hr) + ")");
    return nullptr;
  }
  return service;
}

// The decimal number of an attribute: 0 when absent or not a number, clamped
// to 32 bits.
int32_t NumberAttribute(const TiXmlElement& element, const char* name) {
  const char* text = element.Attribute(name);
  if (!text) return 0;
  // Leading digits count and the rest is ignored: "12abc" gives 12. A value of 3000000000 is
  // clamped to 2147483647.
  long long value = std::strtoll(text, nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Folds ASCII letters only and does not depend on the locale; other bytes pass through unchanged.
std::string FoldCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Moves a damaged table to the first free "<file>.damaged-N"; false when it
// could not be moved.
bool MoveAside(const std::string& file) {
  std::string aside;
  if (Zuvi::KeepFileAside(file, "damaged", aside)) {
    Zuvi::DebugLog(kLogSource, "the table " + file + " cannot be read; it is kept as " + aside +
                                   " and a new one is started");
    return true;
  }
  Zuvi::DebugLog(kLogSource, "the table " + file + " cannot be read and cannot be moved aside; it is left untouched");
  // False tells the caller that the damaged file is still in place and must not be overwritten.
  return false;
}

// Today's date in UTC.
void TodayUtc(int& day, int& month, int& year) {
  // The system clock counts in UTC, so flooring to whole days gives the UTC date with no time zone
  // step.
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day date{today};
  // A chrono day or month converts only to unsigned, hence the two casts.
  day = static_cast<int>(static_cast<unsigned>(date.day()));
  month = static_cast<int>(static_cast<unsigned>(date.month()));
  year = static_cast<int>(date.year());
}

}  // namespace

// Without containers the path is the file itself. With them every path maps to the same container
// in the save folder: a folder "saves" gives "saves/scores.sav", and the path serves only as the
// entry name.
std::string HighScoreTable::TableFilePath(const std::string& path) const {
  if (!app || !app->UsesContainers()) return path;
  std::string folder = app->SaveFolder();
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + kContainerName;
}

// The result separates a file that is not there (Missing), a container without this entry
// (NoEntry) and damage (Unreadable), because Load and Save move a file aside only for damage. The
// output list is touched only once the Scores root has been found.
HighScoreTable::TableState HighScoreTable::ReadTable(const std::string& path,
                                                     std::vector<HighScoreEntry>& read) const {
  const std::string file = TableFilePath(path);
  if (!Zuvi::FileExists(file)) return TableState::Missing;
  std::string text;
  if (app && app->UsesContainers()) {
    Zuvi::DataPack pack;
    if (!pack.Open(file)) return TableState::Unreadable;
    // The pointer doubles as the failure signal: if it still addresses kMissing after ReadEntry,
    // no data was delivered. The test compares addresses, so an entry whose content is the word
    // "error" is not mistaken for a failure.
    static char kMissing[] = "error";
    char* data = kMissing;
    int size = 5;
    pack.ReadEntry(data, size, path);
    if (data == kMissing) {
      // Listed but unreadable is damage; not listed is a table not yet begun.
      std::string wanted = FoldCase(path);
      for (const Zuvi::DataPackEntry& entry : pack.Entries())
        if (FoldCase(entry.fullName) == wanted) return TableState::Unreadable;
      return TableState::NoEntry;
    }
    text.assign(data, static_cast<size_t>(size));
    // Only a buffer handed over by ReadEntry gets here; the branch above returns before the static
    // kMissing could reach free.
    std::free(data);
  } else if (!Zuvi::ReadWholeFile(file, text)) {
    return TableState::Unreadable;
  }
  TiXmlDocument document;
  std::string error;
  if (!Zuvi::ParseXmlWithin(text, document, kTableShape, error)) {
    Zuvi::DebugLog(kLogSource, file + ": " + error);
    return TableState::Unreadable;
  }
  const TiXmlElement* root = document.FirstChildElement("Scores");
  if (!root) return TableState::Unreadable;
  read.clear();
  for (const TiXmlElement* score = root->FirstChildElement(); score; score = score->NextSiblingElement()) {
    // Elements of other names are skipped and do not make the table unreadable.
    if (score->ValueStr() != "Score") continue;
    HighScoreEntry entry;
    const char* name = score->Attribute("name");
    // Names are UTF-8 in the file and code page 1252 in memory; WriteTable converts them back. A
    // score without a name gets an empty one.
    entry.name = Zuvi::Utf8ToCp1252(name ? name : "");
    entry.count = NumberAttribute(*score, "count");
    entry.day = NumberAttribute(*score, "day");
    entry.month = NumberAttribute(*score, "month");
    entry.year = NumberAttribute(*score, "year");
    read.push_back(std::move(entry));
  }
  return TableState::Read;
}

bool HighScoreTable::WriteTable(const std::string& path, const std::vector<HighScoreEntry>& list) {
  TiXmlDocument document;
  // Parsing this fixed skeleton supplies the Scores root, which RootElement must return in the
  // loop below.
  document.Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Scores></Scores>");
  for (const HighScoreEntry& entry : list) {
    TiXmlElement score("Score");
    score.SetAttribute("name", Zuvi::Cp1252ToUtf8(entry.name));
    score.SetAttribute("count", entry.count);
    score.SetAttribute("day", entry.day);
    score.SetAttribute("month", entry.month);
    score.SetAttribute("year", entry.year);
    // TinyXML inserts a copy, so the local element may go out of scope.
    document.RootElement()->InsertEndChild(score);
  }
  const std::string text = Zuvi::XmlDocumentToText(document);
  const std::string file = TableFilePath(path);
  const std::string folder = Zuvi::DirectoryOfPath(file);
  // The folder must exist before a file can be created in it; a bare file name has no folder to
  // make.
  if (!folder.empty()) Zuvi::MakeFolders(folder);
  if (!app || !app->UsesContainers()) return Zuvi::WriteFileAtomic(file, text);

  // The entry's name and folder are stored apart: "saved/highscores.xml" splits into
  // "highscores.xml" and "saved/", with the slash kept on the folder. A path without a slash is
  // all name.
  const size_t slash = path.find_last_of("/\\");
  return Zuvi::WriteSingleEntryPack(file, slash == std::string::npos ? path : path.substr(slash + 1),
                                    slash == std::string::npos ? std::string() : path.substr(0, slash + 1), text);
}

// Replaces entries only on success; on failure they stay as they were, which is why Fetch and
// Report clear them first. A missing table counts as an empty one, while a container that lacks
// the entry makes the load fail.
bool HighScoreTable::Load(const std::string& path) {
  std::vector<HighScoreEntry> read;
  TableState state = ReadTable(path, read);
  if (state == TableState::Unreadable) {
    if (!MoveAside(TableFilePath(path))) {
      tableKept_ = true;
      return false;
    }
    // The damaged file has been moved away, so from here on this is the same case as a table that
    // was never written.
    state = TableState::Missing;
  }
  if (state == TableState::Missing) {
    if (app && app->UsesContainers()) {
      // The container is made with an empty table and read again.
      if (!WriteTable(path, {})) return false;
      state = ReadTable(path, read);
    } else {
      // Without containers the empty table exists only in memory; no file appears until Save.
      read.clear();
      state = TableState::Read;
    }
  }
  if (state != TableState::Read) return false;
  // A good read lifts the block on Save that an earlier failure may have set.
  tableKept_ = false;
  entries = std::move(read);
  return true;
}

// Reads the table on disk once more before replacing it, only to learn its state; the scores read
// are discarded. If a damaged file is moved aside, the save goes on and writes a new table. If it
// cannot be moved, this save and later ones are refused until a Load succeeds.
bool HighScoreTable::Save(const std::string& path) {
  const std::string file = TableFilePath(path);
  if (!tableKept_) {
    // A table that went bad since it was read is kept for whoever can mend it.
    std::vector<HighScoreEntry> current;
    if (ReadTable(path, current) == TableState::Unreadable && !MoveAside(file)) tableKept_ = true;
  }
  if (tableKept_) {
    Zuvi::DebugLog(kLogSource, "the table " + file + " is not written: it could not be read");
    return false;
  }
  if (WriteTable(path, entries)) return true;
  Zuvi::DebugLog(kLogSource, "the table " + file + " could not be written; the old one is kept");
  return false;
}

// Returns true only when entries hold the online view. False is not an error: it means the local
// table was used, either because kLocal was asked for or because the service failed.
bool HighScoreTable::Fetch(int view) {
  entries.clear();
  if (view != kLocal) {
    bool fetched = false;
    try {
      fetched = FetchOnline(view);
    } catch (const std::exception& error) {
      Zuvi::DebugLog(kLogSource, std::string("the online view failed: ") + error.what());
    }
    if (fetched) return true;
  }
  // The local table replaces whatever a failed fetch had appended.
  entries.clear();
  // The result is not needed: entries were just cleared, so a failed load shows an empty table.
  Load(kTablePath);
  return false;
}

// Sets up the service, makes the request, then copies the list for the chosen view into entries.
// Any failure returns false, possibly with some entries already appended, so the caller must
// discard them; Fetch does.
bool HighScoreTable::FetchOnline(int view) {
  ComRef<IVLHighScoreService> service(CreateScoreService());
  if (!service) return false;
  ReadServiceSettings(kSettingsFile);
  BstrArg folder(settings.gameFolder), company(settings.companyName);
  service->put_GameFolder(folder);
  service->put_CompanyName(company);

  BstrArg certificate(settings.certificate), login(settings.login), password(settings.password);
  HRESULT hr = service->GetHighScores(certificate, settings.game, kOnlineCount, login, password);
  int32_t error = 0;
  // The call can succeed in COM terms and still report an error number above 0, so both are
  // checked.
  if (SUCCEEDED(hr)) hr = service->get_Error(&error);
  if (FAILED(hr) || error > 0) {
    if (error > 0) {
      // The description is the library's own text for the log of a developer;
      // the player sees the local table.
      BSTR description = nullptr;
      service->get_ErrorDescription(&description);
      SysFreeString(description);
    }
    Zuvi::DebugLog(kLogSource, "the online scores could not be fetched (" + HexCode(hr) + ", error " +
                                   std::to_string(error) + "); the local table is shown");
    return false;
  }

  ComRef<IVLHighScores> list;
  switch (view) {
    case kDaily: hr = service->DailyScores(list.Out()); break;
    case kWeekly: hr = service->WeeklyScores(list.Out()); break;
    case kMonthly: hr = service->MonthlyScores(list.Out()); break;
    case kAllTime: hr = service->AlltimeScores(list.Out()); break;
    // A view that is none of the four online ones ends here, and Fetch then falls back to the
    // local table.
    default: return false;
  }
  if (FAILED(hr) || !list) return false;
  // The service's items are numbered from 1 and the count is asked for again in each round. With a
  // count of 2, items 1 and 2 are read and the loop ends at 3; a count of 0 is a successful, empty
  // view.
  for (int32_t i = 1;; ++i) {
    int32_t count = 0;
    if (FAILED(list->get_count(&count))) return false;
    if (i > count) break;
    ComRef<IVLHighScoreItem> item;
    if (FAILED(list->get_Item(i, item.Out())) || !item) return false;
    BSTR name = nullptr;
    int64_t score = 0;
    hr = item->get_name(&name);
    HighScoreEntry entry;
    entry.name = AnsiFromBstr(name);
    // Freed before the results are checked, so the failure return below does not leak the name.
    SysFreeString(name);
    if (FAILED(hr) || FAILED(item->get_score(&score))) return false;
    // Only the low 32 bits of a score are kept.
    entry.count = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(score)));
    // Only the name and the score come from the service; the date fields keep their defaults.
    entries.push_back(std::move(entry));
  }
  return true;
}

// Records the score for PageOfLastReported, adds it to the local table and then sends it. The
// local save comes first, so a failing service cannot prevent it.
void HighScoreTable::Report(const std::string& name, int score) {
  HighScoreEntry reported;
  reported.name = name;
  reported.count = score;
  TodayUtc(reported.day, reported.month, reported.year);
  lastReported = reported;

  // After a Fetch the entries may be an online view. Reloading the local table first keeps those
  // scores from being saved as local ones.
  entries.clear();
  Load(kTablePath);
  entries.push_back(reported);
  Save(kTablePath);

  try {
    ReportOnline(name, score);
  } catch (const std::exception& error) {
    Zuvi::DebugLog(kLogSource, std::string("the online report failed: ") + error.what());
  }
}

// Uses the same setup order as FetchOnline: settings, then folder and company, then the request.
// The string holders live to the end of the function, so their strings stay valid throughout the
// call.
void HighScoreTable::ReportOnline(const std::string& name, int score) {
  ComRef<IVLHighScoreService> service(CreateScoreService());
  if (!service) return;
  ReadServiceSettings(kSettingsFile);
  BstrArg folder(settings.gameFolder), company(settings.companyName);
  service->put_GameFolder(folder);
  service->put_CompanyName(company);
  BstrArg certificate(settings.certificate), login(settings.login), password(settings.password);
  BstrArg player(name), description("");
  HRESULT hr = service->ReportHighScore(certificate, settings.game, 0, player, static_cast<int64_t>(score),
                                        description, login, password);
  if (FAILED(hr)) Zuvi::DebugLog(kLogSource, "the score was not sent (" + HexCode(hr) + "); it is kept locally");
}

// Copies the id attribute of each known child of Data into the matching setting. Unknown children
// are skipped, and of duplicates the last one counts. The result is true on every path: with a
// missing or malformed file the settings simply keep their earlier values.
bool HighScoreTable::ReadServiceSettings(const std::string& file) {
  std::string text;
  if (!ReadGameDataFile(app, file, text)) return true;
  TiXmlDocument document;
  std::string error;
  if (!Zuvi::ParseXmlWithin(text, document, kTableShape, error)) {
    Zuvi::DebugLog(kLogSource, file + ": " + error);
    return true;
  }
  const TiXmlElement* data = document.FirstChildElement("Data");
  if (!data) return true;
  for (const TiXmlElement* child = data->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const char* id = child->Attribute("id");
    const std::string value = Zuvi::Utf8ToCp1252(id ? id : "");
    const std::string& setting = child->ValueStr();
    if (setting == "GameFolder")
      settings.gameFolder = value;
    else if (setting == "CompanyName")
      settings.companyName = value;
    else if (setting == "Certificate")
      settings.certificate = value;
    else if (setting == "Login")
      settings.login = value;
    else if (setting == "Password")
      settings.password = value;
    else if (setting == "Game")
      settings.game = id ? NumberAttribute(*child, "id") : 0;
  }
  return true;
}

// For example, A with 10, B with 30 and C with 10 sort to A, C, B and reverse to B, C, A, so the
// later C stands ahead of A.
void HighScoreTable::SortByScore(std::vector<HighScoreEntry>& list, size_t count) {
  count = std::min(count, list.size());
  // Ascending and stable (an entry moves before another only with a strictly
  // smaller score), then reversed: descending, the later of equal scores
  // first.
  std::stable_sort(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count),
                   [](const HighScoreEntry& a, const HighScoreEntry& b) { return a.count < b.count; });
  std::reverse(list.begin(), list.end());
}

// Returns the ranks from (included) to to (excluded), counted from 0 for the best score. It sorts
// a copy, so entries keep the order in which Save writes them. With 25 entries, asking for 20 to
// 30 gives the last five.
std::vector<HighScoreEntry> HighScoreTable::Slice(size_t from, size_t to) const {
  std::vector<HighScoreEntry> sorted = entries;
  SortByScore(sorted, sorted.size());
  if (from >= sorted.size() || to <= from) return {};
  to = std::min(to, sorted.size());
  return std::vector<HighScoreEntry>(sorted.begin() + static_cast<std::ptrdiff_t>(from),
                                     sorted.begin() + static_cast<std::ptrdiff_t>(to));
}

int HighScoreTable::PageCount() const {
  // Rounds up so that a partly filled page counts: if a page held 10 rows, 21 entries would need 3
  // pages. An empty table has 0.
  const size_t pages = (entries.size() + kRowsPerPage - 1) / kRowsPerPage;
  return static_cast<int>(std::min<size_t>(pages, kMaxPages));
}

// Finds the page by matching name and score in the same sorted order that Slice uses. Returns 0
// when nothing was reported or no entry matches. The date is not compared, so an older entry with
// the same name and score matches as well, and the last page with a match wins.
int HighScoreTable::PageOfLastReported() const {
  if (!lastReported) return 0;
  std::vector<HighScoreEntry> sorted = entries;
  SortByScore(sorted, sorted.size());
  int found = 0;
  const int last = PageCount();
  for (int page = 0; page <= last; ++page) {
    const size_t from = static_cast<size_t>(page) * kRowsPerPage;
    // Once from reaches the end of the list, to is no greater than from and the inner loop does
    // not run.
    const size_t to = std::min(from + kRowsPerPage, sorted.size());
    for (size_t i = from; i < to; ++i)
      if (sorted[i].count == lastReported->count && sorted[i].name == lastReported->name) found = page;
  }
  return found;
}

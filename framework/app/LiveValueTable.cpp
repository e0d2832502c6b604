/*
 * Keeps numbers by source file, marker and line, and refills them by scanning the source text
 * again. Resolve ties a use site to the table of its path and caches the pointer in the site; Set
 * and ReparseFile both write through Store, and Find reads the entries back. The map owns the
 * tables through unique_ptr, so the cached pointers stay good while more files are added.
 */
#include "framework/app/LiveValueTable.h"

#include "framework/app/StringHelpers.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/ProcessInfo.h"

namespace Zuvi {

namespace {

// Only this much of a source line is searched for markers.
constexpr size_t kMaxLineLength = 511;

// Setting bit 0x20 turns an upper-case letter into its lower-case form, so one range test covers
// both cases.
bool IsLetter(char c) {
  const char lower = char(c | 0x20);
  return lower >= 'a' && lower <= 'z';
}

// The marker number of the "(" at index i: 0 for M(, k for Mk( (k 1 to 9),
// -1 when it is not a marker.  An M that ends a longer name is no marker.
int MarkerAt(const std::string& line, size_t i) {
  // The character before the M must exist to be tested, which is why the index has a lower bound.
  // In "x = M(5)" the parenthesis is at 5, the M at 4 and a space at 3, which gives 0.
  if (i >= 2 && line[i - 1] == 'M' && !IsLetter(line[i - 2])) return 0;
  // In "a = M3(7)" the digit sits between the M and the parenthesis, so everything is looked up
  // one place further left and the result is 3.
  if (i >= 3 && line[i - 1] >= '1' && line[i - 1] <= '9' && line[i - 2] == 'M' && !IsLetter(line[i - 3]))
    return line[i - 1] - '0';
  return -1;
}

}  // namespace

// The result points into the row's vector, so it is good only until a Store enlarges that row or a
// reparse clears it.
const LiveValueEntry* LiveValueTable::Find(int marker, int line) const {
  if (marker < 0 || marker >= kMarkers || line < 0) return nullptr;
  const std::vector<LiveValueEntry>& row = rows[marker];
  if (size_t(line) >= row.size() || !row[size_t(line)].set) return nullptr;
  return &row[size_t(line)];
}

LiveValueRegistry::LiveValueRegistry(std::string programPath)
    : programPath_(programPath.empty() ? Platform::ProgramPath() : std::move(programPath)) {}

LiveValueTable* LiveValueRegistry::Resolve(LiveValueSite& site) {
  if (site.table) return site.table;
  // Sites with the same path text share one table. A new path gets an empty slot here, and the
  // site that brought it becomes the table's first site.
  std::unique_ptr<LiveValueTable>& slot = tables_[site.path ? site.path : ""];
  if (!slot) slot = std::make_unique<LiveValueTable>(&site);
  site.table = slot.get();
  return site.table;
}

void LiveValueRegistry::Set(int line, int marker, LiveValueSite& site, int intValue, double doubleValue) {
  Store(*Resolve(site), line, marker, intValue, doubleValue);
}

void LiveValueRegistry::Store(LiveValueTable& table, int line, int marker, int intValue, double doubleValue) {
  if (marker < 0 || marker >= LiveValueTable::kMarkers || line < 0) return;
  std::vector<LiveValueEntry>& row = table.rows[marker];
  if (row.size() < size_t(line) + 1) row.resize(size_t(line) + 1);
  row[size_t(line)] = LiveValueEntry{1, intValue, doubleValue};
}

// Values are stored as they are found, so after a return of false the table holds those read
// before the error.
bool LiveValueRegistry::ReparseFile(LiveValueTable& table, const std::string& path) {
  std::string text;
  if (!Platform::ReadWholeFile(path, text)) {
    Platform::ShowMessageBox("MODVAL ERROR!", "ERROR: Unable to open " + path + " for reparsing.",
                             Platform::MessageBoxButtons::Ok, Platform::MessageBoxIcon::Error);
    return false;
  }
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line end runs to the end of the text.
    if (end == std::string::npos) end = text.size();
    // Lines are counted whole, however long; only their start is searched.
    const std::string line = text.substr(start, std::min(end - start, kMaxLineLength));
    start = end + 1;
    ++lineNumber;

    bool used[LiveValueTable::kMarkers] = {};
    for (size_t i = line.find('('); i != std::string::npos; i = line.find('(', i + 1)) {
      const int marker = MarkerAt(line, i);
      if (marker < 0) continue;
      int intValue = 0;
      double doubleValue = 0.0;
      // The integer form is tried first: M(12) stores 12 and 12.0. For M(1.5) the integer scan
      // stops at the point, so the integer stays 0 and the double becomes 1.5. Text that neither
      // form can read, such as M(x), is skipped and does not count as a use.
      if (ParseMacroInt(line.c_str() + i + 1, intValue)) {
        doubleValue = intValue;
      } else if (!ParseMacroDouble(line.c_str() + i + 1, doubleValue)) {
        continue;
      }
      if (used[marker]) {
        Platform::ShowMessageBox(
            "MODVAL ERROR",
            FormatString("ERROR in %s on line %d: If you want to use more than one M() value per line, you must use "
                         "the numbered macros (ie: M1(), M2(), M3(), etc), using each one a maximum of once per "
                         "line.  Alternatively, you may split up your statement into multiple lines.",
                         path.c_str(), lineNumber),
            Platform::MessageBoxButtons::Ok, Platform::MessageBoxIcon::Error);
        return false;
      }
      used[marker] = true;
      Store(table, lineNumber, marker, intValue, doubleValue);
    }
  }
  return true;
}

bool LiveValueRegistry::Reparse() {
  if (!haveReference_) {
    referenceTime_ = Platform::FileWriteTimeSeconds(programPath_);
    haveReference_ = true;
  }
  bool changed = false;
  std::string parsed;
  for (auto& [path, table] : tables_) {
    // Old values go first, so a marker that was removed from the source or moved to another line
    // leaves no entry behind.
    for (std::vector<LiveValueEntry>& row : table->rows) row.clear();
    table->reparsed = true;
    const int written = Platform::FileWriteTimeSeconds(path);
    // The reference moves up to the newest time met. With a reference of 100 and files written at
    // 120 and 110, the first raises it to 120; the second is not newer, but changed is already
    // set.
    if (written > referenceTime_) {
      referenceTime_ = written;
      changed = true;
    }
    if (!parsed.empty()) parsed += "\r\n  ";
    parsed += path;
    // An error ends the pass here, and tables later in path order keep their old values.
    if (!ReparseFile(*table, path)) return false;
  }
  if (changed) return true;
  Platform::ShowMessageBox("MODVAL WARNING!",
                           "WARNING: No file changes detected.  Files parsed: \r\n  " + (parsed.empty() ? "none" : parsed),
                           Platform::MessageBoxButtons::Ok, Platform::MessageBoxIcon::Warning);
  return false;
}

LiveValueRegistry& GlobalLiveValues() {
  static LiveValueRegistry registry;
  return registry;
}

LiveValueTable* ResolveLiveValueSite(LiveValueSite& site) { return GlobalLiveValues().Resolve(site); }

void SetLiveValue(int line, int marker, LiveValueSite& site, int intValue, double doubleValue) {
  GlobalLiveValues().Set(line, marker, site, intValue, doubleValue);
}

bool ReparseLiveValues() { return GlobalLiveValues().Reparse(); }

}  // namespace Zuvi

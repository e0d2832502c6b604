// Live values: numbers in the source code that can be changed while the
// program runs.
//
// A number written inside a marker M(...) or M1(...) to M9(...) is looked up
// in the table of its source file, by marker number and line.  A reparse
// re-reads every source file that has a table and stores the numbers it finds
// in the markers, so an edited file takes effect without a rebuild.  Messages
// of a reparse go to a message box.
//
// Use sites are small static records naming their source file; the first use
// resolves a site to its file's table.  Main thread only; no lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zuvi {

class LiveValueTable;

struct LiveValueSite {
  const char* path;                 // the source file, as the compiler names it
  LiveValueTable* table = nullptr;  // set when resolved
};

struct LiveValueEntry {
  int32_t set = 0;  // 1 when a value was stored
  int32_t intValue = 0;
  double doubleValue = 0.0;
};

class LiveValueTable {
 public:
  static constexpr int kMarkers = 10;  // 0 for M, 1 to 9 for M1 to M9

  explicit LiveValueTable(LiveValueSite* firstSite) : site(firstSite) {}

  // The value stored for the marker on that line, or null.
  const LiveValueEntry* Find(int marker, int line) const;

  LiveValueSite* site;
  bool reparsed = false;
  std::vector<LiveValueEntry> rows[kMarkers];
};

// The tables of all source files, by path.
class LiveValueRegistry {
 public:
  // The reference for "changed since" is the last-write time of this file
  // (the program itself when none is named), taken at the first reparse.
  explicit LiveValueRegistry(std::string programPath = "");

  LiveValueTable* Resolve(LiveValueSite& site);
  void Set(int line, int marker, LiveValueSite& site, int intValue, double doubleValue);
  // True when any file was written since the last reparse (or since the
  // program was built).  Errors and "no changes" are shown in a message box.
  bool Reparse();

  const std::map<std::string, std::unique_ptr<LiveValueTable>>& Tables() const { return tables_; }

 private:
  bool ReparseFile(LiveValueTable& table, const std::string& path);
  static void Store(LiveValueTable& table, int line, int marker, int intValue, double doubleValue);

  std::map<std::string, std::unique_ptr<LiveValueTable>> tables_;
  std::string programPath_;
  bool haveReference_ = false;
  int referenceTime_ = 0;
};

// The process-wide registry and the operations on it.
LiveValueRegistry& GlobalLiveValues();
LiveValueTable* ResolveLiveValueSite(LiveValueSite& site);
void SetLiveValue(int line, int marker, LiveValueSite& site, int intValue, double doubleValue);
bool ReparseLiveValues();

}  // namespace Zuvi

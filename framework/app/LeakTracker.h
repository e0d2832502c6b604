// The memory-leak tracker and its report, "mem_leaks.txt".
//
// Allocations entered with Add and not yet taken out with Remove are listed
// by address with their size and source position.  Nothing in the program
// enters allocations and the report-at-exit switch is off, so normally the
// tracker stays empty and writes nothing.  Any thread may use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "framework/app/CriticalLock.h"

namespace Zuvi {

class LeakTracker {
 public:
  explicit LeakTracker(std::string reportPath = "mem_leaks.txt");
  // Writes the report when the report-at-exit switch is on, then stops.
  ~LeakTracker();
  LeakTracker(const LeakTracker&) = delete;
  LeakTracker& operator=(const LeakTracker&) = delete;

  void Add(const void* address, size_t size, const char* file, int line);
  void Remove(const void* address);
  size_t Count() const;

  // Lists the records in address order to the report file and the debugger
  // output.  Nothing happens when the file cannot be opened.
  void WriteReport();

  void SetReportAtExit(bool on);
  bool ReportAtExit() const;

 private:
  struct Record {
    size_t size;
    std::string file;
    int line;
  };

  mutable CriticalLock lock_;
  std::map<uintptr_t, Record> records_;
  std::string reportPath_;
  bool enabled_ = true;
  bool reportAtExit_ = false;
};

// The process-wide tracker, alive for the whole run.
LeakTracker& GlobalLeakTracker();

}  // namespace Zuvi

/*
 * Holds a map from address to size and source position, and turns whatever is still in it into a
 * text report. Add and Remove edit the map, and WriteReport walks it and builds the whole text in
 * memory before handing it to the disk. The lock guards the map against use by several threads at
 * once.
 */
#include "framework/app/LeakTracker.h"

#include <cstdio>
#include <ctime>

#include <time.h>

#include "framework/app/StringHelpers.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace Zuvi {

LeakTracker::LeakTracker(std::string reportPath) : reportPath_(std::move(reportPath)) {}

LeakTracker::~LeakTracker() {
  if (reportAtExit_) WriteReport();
  CriticalLockGuard guard(lock_);
  enabled_ = false;
  records_.clear();
}

// An address entered again replaces its earlier record. A null file name is stored as empty text,
// because a std::string cannot be built from a null pointer.
void LeakTracker::Add(const void* address, size_t size, const char* file, int line) {
  CriticalLockGuard guard(lock_);
  if (!enabled_) return;
  records_[reinterpret_cast<uintptr_t>(address)] = Record{size, file ? file : "", line};
}

// Taking out an address that has no record does nothing.
void LeakTracker::Remove(const void* address) {
  CriticalLockGuard guard(lock_);
  if (!enabled_) return;
  records_.erase(reinterpret_cast<uintptr_t>(address));
}

size_t LeakTracker::Count() const {
  CriticalLockGuard guard(lock_);
  return records_.size();
}

void LeakTracker::WriteReport() {
  CriticalLockGuard guard(lock_);
  if (!enabled_) return;
  const std::time_t now = std::time(nullptr);
  char date[64] = "\n";
  // The C runtime's fixed date form, which brings its own line end.
  ::ctime_r(&now, date);
  // The date already ends its line, so the added line end leaves a blank line below the heading.
  const std::string header = FormatString("Memory Leak Report for %s\n", date);

  std::string body;
  long long total = 0;
  for (const auto& [address, r] : records_) {
    body += FormatString("%s(%d) : Leak %lld byte%s\n", r.file.c_str(), r.line, (long long)r.size,
                         r.size > 1 ? "s" : "");
    total += (long long)r.size;
  }
  body += "-----------------------------------------------------------\n";
  body += FormatString("Total Unfreed: %lld bytes\n\n", total);
  // The report is written whole or not at all; the debugger sees it only
  // once it is on the disk.
  if (!Platform::WriteFileAtomic(reportPath_, header + body)) return;
  Platform::OutputDebugText("\n" + header + body);
}

void LeakTracker::SetReportAtExit(bool on) {
  CriticalLockGuard guard(lock_);
  reportAtExit_ = on;
}

bool LeakTracker::ReportAtExit() const {
  CriticalLockGuard guard(lock_);
  return reportAtExit_;
}

LeakTracker& GlobalLeakTracker() {
  static LeakTracker tracker;
  return tracker;
}

}  // namespace Zuvi

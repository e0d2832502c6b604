/*
 * Collects install objects and then downloads their files into one folder, reporting on stderr and
 * leaving a log. AddObject checks each object's attributes for its type, and Install and Download
 * rely on that when they use the result of Find without testing it. Install takes the collected
 * objects with it and hands each "FILE" to Download, stopping at the first that does not succeed.
 * One mutex guards the list and is held for the whole install, so an AddObject from another thread
 * waits until it ends.
 */
#include "services/install/InstallComponent.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/FileSystem.h"
#include "platform/HttpClient.h"
#include "services/content/ContentItem.h"
#include "services/support/ServiceWorker.h"

namespace Vlmsvc {

namespace {

bool HasAll(const InstallAttributes& a, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (!a.Find(k)) return false;
  return true;
}

// Progress in tenths, printed when it moves on.
class ProgressLine {
 public:
  ProgressLine(const std::string& file, int64_t declared) : file_(file), declared_(declared) {}
  void Update(int64_t received, int64_t total) {
    // The transfer's own total goes before the declared size; with neither known, nothing is
    // printed.
    int64_t whole = total > 0 ? total : declared_;
    if (whole <= 0) return;
    // 250 of 1000 bytes give tenth 2, printed as 20%. More bytes than expected stay at 10, so the
    // line never passes 100%.
    int tenth = static_cast<int>(std::min<int64_t>(10, received * 10 / whole));
    if (tenth == tenth_) return;
    tenth_ = tenth;
    std::fprintf(stderr, "  %s: %d%% (%lld of %lld bytes)\n", file_.c_str(), tenth * 10,
                 static_cast<long long>(received), static_cast<long long>(whole));
  }

 private:
  std::string file_;
  int64_t declared_;
  // Differs from every real tenth, so the first update of known size is printed even at 0%.
  int tenth_ = -1;
};

}  // namespace

// Late binding gets nothing from this component: no type information, names or invocation. A
// client has to call through IInstall itself.
HRESULT InstallComponent::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}
HRESULT InstallComponent::GetTypeInfo(UINT, LCID, ITypeInfo**) { return TYPE_E_ELEMENTNOTFOUND; }
HRESULT InstallComponent::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return DISP_E_UNKNOWNNAME; }
HRESULT InstallComponent::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT InstallComponent::AddObject(BSTR name, BSTR type, BSTR attributes) {
  try {
    Object object{AnsiFromBstr(name), AnsiFromBstr(type), {}};
    if (object.name.empty() || !object.attributes.Parse(AnsiFromBstr(attributes))) return E_INVALIDARG;
    const InstallAttributes& a = object.attributes;
    if (object.type == "APP") {
      // HasAll goes first so that the results of Find may be dereferenced. The folder must be an
      // absolute path.
      if (!HasAll(a, {"AppDir"}) || a.Find("AppDir")->empty() || a.Find("AppDir")->front() != '/')
        return E_INVALIDARG;
    } else if (object.type == "PROGRESS_DIALOG") {
      if (!HasAll(a, {"Caption", "Message"})) return E_INVALIDARG;
    } else if (object.type == "FILE") {
      // The name is later appended to the folder as it stands, so a path in it could lead out of
      // AppDir.
      if (!HasAll(a, {"File", "FileSize", "Url"}) || !ContentItem::IsPlainFileName(*a.Find("File")))
        return E_INVALIDARG;
    } else {
      return E_INVALIDARG;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Names are unique across all types: a "FILE" cannot take the name of the "APP". The refused
    // object leaves the list unchanged.
    for (const Object& o : objects_)
      if (o.name == object.name) return E_INVALIDARG;
    objects_.push_back(std::move(object));
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// Of several objects of one type, the first added counts. The result points into the vector and
// holds only while that stays unchanged.
const InstallComponent::Object* InstallComponent::FirstOfType(const std::vector<Object>& objects, const char* type) {
  for (const Object& o : objects)
    if (o.type == type) return &o;
  return nullptr;
}

InstallComponent::Result InstallComponent::Download(const Object& file, const std::string& folder,
                                                    std::string& log) {
  const std::string& name = *file.attributes.Find("File");
  const std::string& url = *file.attributes.Find("Url");
  std::string path = folder + name;
  log += "FILE " + name + " from " + url + ": ";
  // The download takes the file's place only once it has all arrived.
  Platform::AtomicFileWriter out(path);
  if (!out.IsOpen()) {
    log += "cannot be written\n";
    return kFailed;
  }
  // The declared size serves only the progress display here. Text that is no number gives 0, which
  // leaves the display to the transfer's total.
  ProgressLine progress(name, std::strtoll(file.attributes.Find("FileSize")->c_str(), nullptr, 10));
  bool written = true;
  int64_t received = 0;
  Platform::HttpRequest request;
  request.url = url;
  request.stop = ServiceWorker::CurrentStopFlag();
  Platform::HttpResponse response = Platform::HttpClient::Get(
      request,
      [&](const char* data, size_t size) {
        // The result is kept outside the callback, so that a failed write can be told from a
        // failed transfer after Get returns.
        written = out.Write(data, size);
        received += static_cast<int64_t>(size);
        return written;
      },
      [&](int64_t got, int64_t total) { progress.Update(got, total); });

  using Outcome = Platform::HttpResponse::Outcome;
  if (response.outcome == Outcome::Stopped) {
    // The part that arrived is dropped: no file is left half-written.
    log += "cancelled after " + std::to_string(received) + " bytes\n";
    return kCancelled;
  }
  // Only status 200 with every write done is committed. The body of a 404 may have been written as
  // well, but it does not take the file's place and the log says "status 404".
  if (response.outcome == Outcome::Answered && response.status == 200 && written) {
    written = out.Commit();
    if (written) {
      log += std::to_string(received) + " bytes\n";
      return kDone;
    }
  }
  // Tested first, because a failed write or commit can come with status 200, which would otherwise
  // be logged as the cause.
  if (!written)
    log += "cannot be written\n";
  else if (response.outcome == Outcome::Answered)
    log += "status " + std::to_string(response.status) + "\n";
  else
    log += response.error + "\n";
  return kFailed;
}

HRESULT InstallComponent::Install(int32_t* result) {
  if (!result) return E_POINTER;
  try {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Object> objects;
    // Leaves the component empty, so a second Install without new objects finds no "APP" and
    // answers kNoFolder. The pointers taken next point into this local vector, which is not
    // changed again.
    objects.swap(objects_);
    const Object* app = FirstOfType(objects, "APP");
    const Object* dialog = FirstOfType(objects, "PROGRESS_DIALOG");
    std::string folder = app ? *app->attributes.Find("AppDir") : std::string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // AddObject refuses an empty AppDir, so an empty folder here means that no "APP" was added.
    // The call itself still answers S_OK.
    if (folder.empty() || !Platform::FolderExists(folder)) {
      *result = kNoFolder;
      return S_OK;
    }
    if (dialog)
      std::fprintf(stderr, "%s: %s\n", dialog->attributes.Find("Caption")->c_str(),
                   dialog->attributes.Find("Message")->c_str());
    // With no "FILE" among the objects this stays as it is, and the install counts as done.
    Result outcome = kDone;
    std::string log;
    std::vector<std::string> written;
    for (const Object& o : objects) {
      if (o.type != "FILE") continue;
      outcome = Download(o, folder, log);
      // For files A, B and C where B fails, A alone is in the list to be removed, and C is never
      // requested.
      if (outcome != kDone) break;
      written.push_back(folder + *o.attributes.Find("File"));
    }
    // A failed install keeps none of its files; a cancelled one keeps them.
    if (outcome == kFailed)
      for (const std::string& path : written) Platform::RemoveFile(path);
    log += "result " + std::to_string(outcome) + "\n";
    std::fprintf(stderr, "%s\n", outcome == kDone ? "done" : outcome == kCancelled ? "cancelled" : "failed");
    // Written after a failure or a cancellation too; only the early return for a missing folder
    // leaves no log.
    Platform::WriteFileAtomic(folder + "Install.log", log);
    *result = outcome;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace Vlmsvc

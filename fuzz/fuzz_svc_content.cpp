// The content payload reader, on the deciphered list or download payload or
// a cache file's text, and the local names given to what it read.
// Nothing may crash; every local path lies in the item's own folder under
// the list's folder and ends in a plain extension; a copy of all items keeps
// them all, and the number search finds the first item of a number.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/content/ContentList.h"
#include "services/content/ContentListReader.h"

using namespace Vlmsvc;

namespace {

void CheckPath(const std::string& path, const std::string& folder, const ContentItem& item, const char* kind,
               const std::string& extension) {
  if (path.empty()) return;
  std::string n = std::to_string(item.number);
  if (path != folder + n + "/" + kind + n + "." + extension || !ContentItem::IsPlainExtension(extension)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ContentListReader reader;
  reader.Parse(text);

  const std::string folder = "/nonexistent-fuzz-folder/";
  ContentList list;
  list.SetFolder(folder);
  list.CopyFiltered(reader.Items(), false, false, false, true);
  if (list.Count() != reader.Items().Count()) std::abort();
  list.ResolveLocalPaths();
  for (size_t i = 0; i < list.Count(); ++i) {
    const ContentItem& item = *list.GetAt(i);
    CheckPath(item.localDataPath, folder, item, "data", item.fileExtension);
    CheckPath(item.localLogoPath, folder, item, "logo", item.logoExtension);
    if (item.downloaded || (item.available && item.localDataPath.empty())) std::abort();
  }
  if (list.Count() > 0) {
    int32_t number = list.GetAt(list.Count() - 1)->number;
    if (!list.FindByNumber(number)) std::abort();
    for (size_t i = 0; i < list.Count(); ++i)
      if (list.GetAt(i)->number == number) {
        if (list.GetAt(i)->name != list.FoundItem().name) std::abort();
        break;
      }
  }
  return 0;
}

/*
 * Keeps the items in a vector whose end is the front of the list; GetAt and the reverse iteration
 * in ResolveLocalPaths translate between the two orders.
 */
#include "services/content/ContentList.h"

#include <new>

namespace Vlmsvc {

void ContentList::AddFront(std::unique_ptr<ContentItem> item) {
  if (item) items_.push_back(std::move(item));
}

const ContentItem* ContentList::GetAt(size_t index) const {
  if (index >= items_.size()) return nullptr;
  // With three items, index 0 reads items_[2], the one added last.
  return items_[items_.size() - 1 - index].get();
}

void ContentList::CopyFiltered(const ContentList& source, bool copyFolder, bool wantDownloaded, bool wantAvailable,
                               bool wantAll) {
  // Built aside first: the source may be this list.
  std::vector<std::unique_ptr<ContentItem>> taken;
  for (size_t i = 0; i < source.Count(); ++i) {
    const ContentItem& item = *source.GetAt(i);
    if ((wantDownloaded && item.downloaded) || (wantAvailable && item.available) || wantAll)
      taken.push_back(std::make_unique<ContentItem>(item));
  }
  // All copying that can throw is finished before the swaps, so a failure leaves this list
  // unchanged. Pointers from an earlier GetAt die with the replaced items.
  std::string folder = copyFolder ? source.folder_ : folder_;
  items_.swap(taken);
  folder_.swap(folder);
}

bool ContentList::FindByNumber(int32_t number) {
  // Cleared first, so a miss leaves an empty item instead of the previous hit.
  found_.Clear();
  for (size_t i = 0; i < Count(); ++i) {
    if (GetAt(i)->number == number) {
      found_.CopyFrom(*GetAt(i));
      return true;
    }
  }
  return false;
}

void ContentList::ResolveLocalPaths() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    try {
      (*it)->ResolveLocalPaths(folder_);
    } catch (const std::bad_alloc&) {
      // What was set stays; the other items are resolved as usual.
    }
  }
}

}  // namespace Vlmsvc

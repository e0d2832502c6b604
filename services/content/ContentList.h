// An ordered list of content items that owns them, with the folder their
// local files lie under and one slot for the item FindByNumber found.
//
// Every copy puts each copied item in front of those already copied, so a
// copy lists the items it takes in the reverse order of its source.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "services/content/ContentItem.h"

namespace Vlmsvc {

class ContentList {
 public:
  void AddFront(std::unique_ptr<ContentItem> item);
  // Deletes every item; the folder and the found item stay.
  void Clear() { items_.clear(); }
  // Replaces the items by copies of those of source that pass the filter:
  // downloaded ones when wantDownloaded, available ones when wantAvailable,
  // every one when wantAll.  copyFolder copies the folder too.
  void CopyFiltered(const ContentList& source, bool copyFolder, bool wantDownloaded, bool wantAvailable,
                    bool wantAll);
  // The first item from the front with that number, copied into FoundItem().
  bool FindByNumber(int32_t number);
  // ContentItem::ResolveLocalPaths with the folder, for every item.
  void ResolveLocalPaths();

  size_t Count() const { return items_.size(); }
  // Position 0 is the front; null past the end.
  const ContentItem* GetAt(size_t index) const;

  const std::string& Folder() const { return folder_; }
  void SetFolder(const std::string& folder) { folder_ = folder; }
  const ContentItem& FoundItem() const { return found_; }

 private:
  // Kept last first, so that putting an item in front is an append.
  std::vector<std::unique_ptr<ContentItem>> items_;
  std::string folder_;
  ContentItem found_;
};

}  // namespace Vlmsvc

// Reads the content service's payloads (the list, one item's download
// locations, the cache file) into content items.
//
// An "items" start tag begins the list afresh, an "id" element gives the
// game's number, and each "item" element's children fill one item, which is
// put in front of those read before it when the item ends; so the reader's
// list holds the payload's items last first.  Element names are compared
// exactly.  The texts of the last "file" and "logo" elements are kept for the
// download payload.  One reader parses one document.
#pragma once

#include <cstdint>
#include <string>

#include "services/content/ContentList.h"
#include "services/wire/SimpleXmlReader.h"

namespace Vlmsvc {

class ContentListReader : public SimpleXmlReader {
 public:
  const ContentList& Items() const { return items_; }
  int32_t GameId() const { return gameId_; }
  const std::string& LastFile() const { return lastFile_; }
  const std::string& LastLogo() const { return lastLogo_; }

 protected:
  void OnStartElement() override;
  void OnEndElement() override;
  void OnText() override;

 private:
  ContentList items_;
  ContentItem current_;
  int32_t gameId_ = 0;
  std::string lastFile_;
  std::string lastLogo_;
  std::string element_;
};

}  // namespace Vlmsvc

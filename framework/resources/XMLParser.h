// The framework's own XML pull parser.
//
// Each ReadNext fills one XMLItem: a start tag with its attributes, an end tag,
// a text or a processing instruction, together with the section path (the
// names of the open elements joined by '/') at which the item stands.  It
// reads from a file, a memory block or a string.  It is deliberately small:
// no DTDs, no CDATA, no namespaces, no numeric character references, and only
// double quotes delimit attribute values.  A self-closing tag comes back as a
// start item followed by an end item.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/resources/XMLAttributes.h"

namespace Zuvi {

enum XMLItemType {
  XML_ITEM_NONE = 0,
  XML_ITEM_START = 1,
  XML_ITEM_END = 2,
  XML_ITEM_TEXT = 3,
  XML_ITEM_INSTRUCTION = 4,
  XML_ITEM_COMMENT = 5,
};

struct XMLItem {
  int type = XML_ITEM_NONE;
  std::string sectionPath;
  std::string value;
  std::string instructionText;
  // In name order, each name once (the later of a name written twice).
  XMLAttributes attributeMap;
};

// Replaces &lt; &gt; &amp; &quot; &apos; &nbsp; (a space) and &cr; (a line
// feed); any other reference up to its ';' becomes a single '&'.
std::string DecodeXmlEntities(const std::string& text);

class XMLParser {
 public:
  XMLParser();
  virtual ~XMLParser();
  XMLParser(const XMLParser&) = delete;
  XMLParser& operator=(const XMLParser&) = delete;

  bool OpenFile(const std::string& fileName);
  // Reads the caller's block, which must outlive the parser.
  bool OpenBuffer(const void* data, int size, const std::string& name);
  void OpenText(const std::string& text);

  // True when an item was read; false at the end of the input or on an error
  // (then HasFailed is set and GetErrorText tells what went wrong).
  bool ReadNext(XMLItem& item);

  // Every item carries a copy of the section path, so a path without bound
  // would make reading cost the square of the nesting.  No file of the
  // program nests anywhere near this: a longer path stops the reading with
  // "Elements Nested Too Deeply".
  static constexpr size_t kMaxSectionPath = 1024;

  std::string GetErrorText() const { return mErrorText; }
  std::string GetFileName() const { return mFileName; }

 private:
  class ItemReader;

  // Reads the next item straight from the bytes where it is plain: a start
  // tag whose attributes are all name="value", an end tag, or a text without
  // quotes.  False leaves the reading where it was, for the item reader.
  bool ReadPlainItem(XMLItem& item);
  bool ReadPlainStartTag(const uint8_t* p, int32_t lines, XMLItem& item);
  bool ReadPlainEndTag(const uint8_t* p, int32_t lines, XMLItem& item);
  bool ReadPlainText(const uint8_t* p, int32_t lines, XMLItem& item);
  // Fills the item's attributes from the first count of mPlainAttributes.
  void PlaceAttributes(XMLItem& item, size_t count);

  int GetChar();
  // Points the reading at size bytes from data.
  void ReadFrom(const uint8_t* data, size_t size);
  bool Fail(const char* text);
  void CloseSources();
  void ResetForReading();

  std::string mFileName;
  std::string mErrorText;

 public:
  int32_t lineNumber = 0;

 private:
  // What is left to read; a file's or a text's bytes are kept in mOwned, a
  // buffer's stay with the caller.
  std::unique_ptr<char[]> mOwned;
  const uint8_t* mNext = nullptr;
  const uint8_t* mEnd = nullptr;

 public:
  bool HasFailed = false;

 private:
  bool mCommentsWanted = false;
  std::vector<char> mPushBack;
  // A self-closing tag whose end tag comes next, its name plain enough that
  // the end item is made without reading "</name>" back.
  bool mSelfClosed = false;
  // The section path, in a buffer of its own that only grows.
  class PathBuffer {
   public:
    const char* data() const { return mData.get(); }
    size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    std::string_view view() const { return {mData.get(), mSize}; }
    void clear() { mSize = 0; }
    void Cut(size_t size) { mSize = size; }  // to no more than its size
    // Appends '/' (unless empty) and the name; returns where the name starts.
    inline size_t Push(const char* name, size_t size);

   private:
    void Grow(size_t size);
    std::unique_ptr<char[]> mData;
    size_t mSize = 0, mCapacity = 0;
  };
  PathBuffer mSectionPath;
  // Where the name of a self-closed tag starts in the section path.
  size_t mSelfClosedAt = 0;
  // Names and values of the plain start tag being read, as written.
  struct PlainAttribute {
    const char* name;
    size_t nameSize;
    const char* value;
    size_t valueSize;
    size_t reference;      // where the first '&' of the value is, if any
    size_t lastReference;  // and the last
  };
  std::vector<PlainAttribute> mPlainAttributes;
  std::vector<uint32_t> mPlainOrder;  // their places in name order, or their indexes in it
  std::vector<uint64_t> mPlainKeys;   // and the first bytes of their names

 protected:
  // Off, every item is read one character at a time by the rules alone:
  // the shortcuts only reach the same items faster, and a check can read a
  // document both ways.
  bool mShortcuts = true;
};

}  // namespace Zuvi

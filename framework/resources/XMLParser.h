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
#include <map>
#include <memory>
#include <string>
#include <vector>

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
  std::map<std::string, std::string> attributeMap;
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
  // Keeps an item's attribute map for a later start item with the same names.
  void KeepAttributeSet(std::map<std::string, std::string>& attributes);
  // Fills the item's attributes from the first count of mPlainAttributes.
  void PlaceAttributes(XMLItem& item, size_t count);
  // Puts name and value in the map (emptying both), reusing a spare entry;
  // where the name is there already, the later value wins.  Returns the value
  // as stored.
  std::string& PutAttribute(std::map<std::string, std::string>& attributes, std::string& name, std::string& value);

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
  std::string mSectionPath;
  // Attribute entries of earlier items, kept for the next ones to reuse.
  std::vector<std::map<std::string, std::string>::node_type> mSpareAttributes;
  // Attribute maps of earlier items, kept whole: a start tag with the same
  // names takes one over and only its values change.
  static constexpr size_t kAttributeSetsKept = 8;
  std::map<std::string, std::string> mAttributeSets[kAttributeSetsKept];
  size_t mNextSetDropped = 0;
  // Names and values of the plain start tag being read, as written.
  struct PlainAttribute {
    const char* name;
    size_t nameSize;
    const char* value;
    size_t valueSize;
    bool references;  // the value holds a '&'
  };
  std::vector<PlainAttribute> mPlainAttributes;
  // Kept sets are matched for up to this many names, in the order the
  // names of the last such match had.
  static constexpr size_t kMostMatched = 32;
  uint8_t mOrderHints[kMostMatched][kMostMatched] = {};
  std::string mPlainName, mPlainValue;
};

}  // namespace Zuvi

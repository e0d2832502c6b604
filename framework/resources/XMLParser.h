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
#include <string_view>
#include <utility>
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

  // Every item carries a copy of the section path, so a path without bound
  // would make reading cost the square of the nesting.  No file of the
  // program nests anywhere near this: a longer path stops the reading with
  // "Elements Nested Too Deeply".
  static constexpr size_t kMaxSectionPath = 1024;

  std::string GetErrorText() const { return mErrorText; }
  std::string GetFileName() const { return mFileName; }

 private:
  class ItemReader;
  struct AttributeShape;

  using Attribute = std::pair<const std::string, std::string>;
  using AttributeMap = std::map<std::string, std::string>;

  // Reads the next item straight from the bytes where it is plain: a start
  // tag whose attributes are all name="value", an end tag, or a text without
  // quotes.  False leaves the reading where it was, for the item reader.
  bool ReadPlainItem(XMLItem& item);
  bool ReadPlainStartTag(const uint8_t* p, int32_t lines, XMLItem& item);
  bool ReadPlainEndTag(const uint8_t* p, int32_t lines, XMLItem& item);
  bool ReadPlainText(const uint8_t* p, int32_t lines, XMLItem& item);
  // Reads the attributes of a start tag named as a kept tag with the names
  // of its tag in the same order, from p behind the tag name, into the kept
  // map's values.  Returns behind the last value, or null.
  const uint8_t* ReadKnownAttributes(AttributeShape& shape, const uint8_t* p, int32_t& lines);
  // Takes back the map lent to the item by the last start item, or spares
  // the entries of whatever map the item holds; the item's map is then empty.
  void TakeBackAttributes(XMLItem& item);
  // Fills the item's attributes from the first count of mPlainAttributes
  // and keeps their names for the next tag of the same name.
  void PlaceAttributes(XMLItem& item, std::string_view tagName, size_t count);
  // Puts name and value in the map (emptying both), reusing a spare entry;
  // where the name is there already, the later value wins.  Returns the
  // entry as stored.
  Attribute& PutAttribute(AttributeMap& attributes, std::string& name, std::string& value);
  // Moves a map's entries to the spare ones, as many as are kept.
  void SpareAttributes(AttributeMap& attributes);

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
  // Attribute entries of earlier items, kept for the next ones to reuse.
  std::vector<AttributeMap::node_type> mSpareAttributes;
  // The attribute maps of recent start tags, kept with the tag's name and
  // the order its attribute names came in: the next tag of that name with
  // the same names in the same order takes the map over and only its
  // values change.  While the item holds a shape's map, the shape is lent.
  static constexpr size_t kMostShaped = 16;
  struct AttributeShape {
    AttributeMap map;
    std::string tagName;
    size_t count = 0;  // 0: the slot is free
    Attribute* written[kMostShaped];  // the entries in the order of the tag
    Attribute* sorted[kMostShaped];   // and in the map's order
  };
  static constexpr size_t kShapesKept = 8;
  AttributeShape mShapes[kShapesKept];
  size_t mNextShapeDropped = 0;
  AttributeShape* mLentShape = nullptr;
  const XMLItem* mLentTo = nullptr;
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
  std::vector<uint32_t> mPlainOrder;  // their indexes in name order
  std::vector<uint64_t> mPlainKeys;   // and the first bytes of their names

 protected:
  // Off, every item is read one character at a time by the rules alone:
  // the shortcuts only reach the same items faster, and a check can read a
  // document both ways.
  bool mShortcuts = true;
};

}  // namespace Zuvi

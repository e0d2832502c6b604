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
  std::string mOwned;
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
};

}  // namespace Zuvi

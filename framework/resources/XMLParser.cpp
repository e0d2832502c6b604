#include "framework/resources/XMLParser.h"

#include <algorithm>
#include <cstring>

#include "platform/FileSystem.h"

namespace Zuvi {

namespace {

// The C locale's white space, without a locale look-up per character.
inline bool IsXmlSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void DecodeInPlace(std::string& text) {
  if (text.find('&') != std::string::npos) text = DecodeXmlEntities(text);
}

// The characters that end a stretch of plain characters in one state of the
// reader: each of them has a meaning there, every other character is kept
// as it is.
struct Stops {
  bool stop[256] = {};
  constexpr Stops(const char* marks, bool controls, bool allButSpace = false) {
    for (const char* m = marks; *m; ++m) stop[static_cast<unsigned char>(*m)] = true;
    for (int c = 0; c < 0x21; ++c)
      if (controls) stop[c] = true;
    if (allButSpace)
      for (int c = 0; c < 256; ++c) stop[c] = !IsXmlSpaceConst(c);
  }
  static constexpr bool IsXmlSpaceConst(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
};

constexpr Stops kInQuotes("\"", false);
constexpr Stops kTextStops("\"<>", true);
constexpr Stops kStartTagStops("\"<>/?=", true);
constexpr Stops kEndTagStops("\"<>", true);
constexpr Stops kCommentStops(">", false);
constexpr Stops kBetweenItems("", false, true);

constexpr size_t kSpareAttributesKept = 256;

}  // namespace

std::string DecodeXmlEntities(const std::string& text) {
  size_t amp = text.find('&');
  if (amp == std::string::npos) return text;
  std::string out(text, 0, amp);
  size_t i = amp;
  while (i < text.size()) {
    char c = text[i];
    size_t semicolon;
    if (c != '&' || (semicolon = text.find(';', i + 1)) == std::string::npos) {
      out += c;
      ++i;
      continue;
    }
    std::string_view name(text.data() + i + 1, semicolon - i - 1);
    char decoded = '&';
    if (name == "lt") decoded = '<';
    else if (name == "gt") decoded = '>';
    else if (name == "amp") decoded = '&';
    else if (name == "quot") decoded = '"';
    else if (name == "apos") decoded = '\'';
    else if (name == "nbsp") decoded = ' ';
    else if (name == "cr") decoded = '\n';
    out += decoded;
    i = semicolon + 1;
  }
  return out;
}

XMLParser::XMLParser() = default;

XMLParser::~XMLParser() { CloseSources(); }

void XMLParser::CloseSources() {
  mOwned.clear();
  mNext = mEnd = nullptr;
}

void XMLParser::ReadFrom(const uint8_t* data, size_t size) {
  mNext = data;
  mEnd = data + size;
}

void XMLParser::ResetForReading() {
  mSectionPath.clear();
  mErrorText.clear();
  mPushBack.clear();
  mSelfClosed = false;
  lineNumber = 1;
  HasFailed = false;
}

bool XMLParser::OpenFile(const std::string& fileName) {
  CloseSources();
  FILE* file = Platform::OpenFile(fileName, "r");
  if (!file) {
    lineNumber = 0;
    mErrorText = "Unable to open file " + fileName;
    HasFailed = true;
    return false;
  }
  // The whole file at once, in one read where its size is known; a read
  // that breaks off ends the text there.
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long size = std::ftell(file);
    std::rewind(file);
    if (size > 0) {
      mOwned.resize(static_cast<size_t>(size));
      mOwned.resize(std::fread(mOwned.data(), 1, mOwned.size(), file));
    }
  }
  char chunk[1 << 16];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) mOwned.append(chunk, n);
  std::fclose(file);
  // Text mode as the data files were written for: CR LF reads as LF.
  size_t cr = mOwned.find("\r\n");
  if (cr != std::string::npos) {
    size_t out = cr;
    for (size_t in = cr; in < mOwned.size(); ++in)
      if (!(mOwned[in] == '\r' && in + 1 < mOwned.size() && mOwned[in + 1] == '\n')) mOwned[out++] = mOwned[in];
    mOwned.resize(out);
  }
  ReadFrom(reinterpret_cast<const uint8_t*>(mOwned.data()), mOwned.size());
  ResetForReading();
  mFileName = fileName;
  return true;
}

bool XMLParser::OpenBuffer(const void* data, int size, const std::string& name) {
  CloseSources();
  if (!data || size < 0) {
    lineNumber = 0;
    mErrorText = "Unable to open file " + name;
    HasFailed = true;
    return false;
  }
  ReadFrom(static_cast<const uint8_t*>(data), static_cast<size_t>(size));
  ResetForReading();
  mFileName = name;
  return true;
}

void XMLParser::OpenText(const std::string& text) {
  CloseSources();
  ResetForReading();
  mOwned = text;
  ReadFrom(reinterpret_cast<const uint8_t*>(mOwned.data()), mOwned.size());
}

int XMLParser::GetChar() {
  int c;
  if (!mPushBack.empty()) {
    c = static_cast<unsigned char>(mPushBack.back());
    mPushBack.pop_back();
  } else if (mNext < mEnd) {
    c = *mNext++;
  } else {
    return EOF;
  }
  if (c == '\n') ++lineNumber;
  return c;
}

bool XMLParser::Fail(const char* text) {
  mErrorText = text;
  HasFailed = true;
  return false;
}

// One item being read: the attribute being gathered and the flags of the
// tag's text, with one step for each kind of item the reader is inside.
class XMLParser::ItemReader {
 public:
  enum class Step { More, Done, Failed };

  ItemReader(XMLParser& parser, XMLItem& item) : mParser(parser), mItem(item) { Reset(); }

  // Takes the plain characters that follow, as many as there are, in one
  // go: each would only have been kept where the character-by-character
  // reading keeps it, the reader's state unchanged.
  void Skim(const uint8_t*& next, const uint8_t* end, int32_t& lines) {
    const Stops* stops;
    std::string* target = &mItem.value;
    switch (mItem.type) {
      case XML_ITEM_NONE:
        stops = &kBetweenItems;
        target = nullptr;
        break;
      // A pending space goes in before the next kept character: that one
      // is read on its own.
      case XML_ITEM_TEXT:
        if (mPendingSpace) return;
        stops = mInQuotes ? &kInQuotes : &kTextStops;
        break;
      case XML_ITEM_START:
        if (mPendingSpace) return;
        stops = mInQuotes ? &kInQuotes : &kStartTagStops;
        target = !mInAttributes ? &mItem.value : !mAfterEquals ? &mName : &mValue;
        break;
      case XML_ITEM_END:
        if (mPendingSpace) return;
        stops = mInQuotes ? &kInQuotes : &kEndTagStops;
        break;
      case XML_ITEM_COMMENT:
        stops = &kCommentStops;
        target = &mItem.instructionText;
        break;
      default:
        return;
    }
    const uint8_t* p = next;
    while (p < end && !stops->stop[*p]) ++p;
    if (p == next) return;
    if (!stops->stop[static_cast<unsigned char>('\n')]) lines += static_cast<int32_t>(std::count(next, p, '\n'));
    if (target) target->append(reinterpret_cast<const char*>(next), static_cast<size_t>(p - next));
    next = p;
  }

  // The end item of a self-closing tag: its name is the last of the
  // section path.
  Step EndOfSelfClosed() {
    const std::string& path = mParser.mSectionPath;
    size_t slash = path.rfind('/');
    mItem.type = XML_ITEM_END;
    mItem.value.assign(path, slash == std::string::npos ? 0 : slash + 1);
    return CloseEndTag();
  }

  Step Read(int c) {
    switch (mItem.type) {
      case XML_ITEM_NONE:
        return BetweenItems(c);
      case XML_ITEM_TEXT:
        return InText(c);
      case XML_ITEM_START:
        return InStartTag(c);
      case XML_ITEM_END:
        return InEndTag(c);
      case XML_ITEM_INSTRUCTION:
        return InInstruction(c);
      case XML_ITEM_COMMENT:
      default:
        return InComment(c);
    }
  }

 private:
  void Reset() {
    mItem.type = XML_ITEM_NONE;
    mItem.sectionPath = mParser.mSectionPath;
    mItem.value.clear();
    mItem.instructionText.clear();
    auto& attributes = mItem.attributeMap;
    auto& spare = mParser.mSpareAttributes;
    while (!attributes.empty() && spare.size() < kSpareAttributesKept)
      spare.push_back(attributes.extract(attributes.begin()));
    attributes.clear();
    mName.clear();
    mValue.clear();
    mLastStored = nullptr;
    mPendingSpace = mInQuotes = mQuoteClosed = mInAttributes = mAfterEquals = false;
  }

  Step Fail(const char* text) {
    mParser.Fail(text);
    return Step::Failed;
  }

  // Nothing read yet: white space is skipped, '<' opens a tag, anything else
  // starts a text.
  Step BetweenItems(int c) {
    if (c == '<') {
      mItem.type = XML_ITEM_START;
      return Step::More;
    }
    if (c == '>') return Fail("Unexpected '>'");
    if (IsXmlSpace(c)) return Step::More;
    if (c < 0x21) return Fail("Illegal Character");
    mItem.type = XML_ITEM_TEXT;
    return InText(c);
  }

  // A text runs up to the next '<' outside quotes, which is left for the
  // next item; its quotes are kept.
  Step InText(int c) {
    if (c == '"') {
      ToggleQuotes();
      AppendText(c);
      return Step::More;
    }
    if (!mInQuotes) {
      if (c == '<') {
        mParser.mPushBack.push_back('<');
        return Finish();
      }
      if (c == '>') return Fail("Unexpected '>'");
    }
    return Ordinary<&ItemReader::AppendText>(c);
  }

  // The tag's name, then its attributes, up to '>'.
  Step InStartTag(int c) {
    if (c == '"') {
      ToggleQuotes();
      return Step::More;
    }
    if (!mInQuotes) {
      if (c == '<') return Fail("Unexpected '<'");
      if (c == '>') return CloseStartTag();
      if ((c == '/' || c == '?') && mItem.value.empty()) {
        mItem.type = c == '/' ? XML_ITEM_END : XML_ITEM_INSTRUCTION;
        return Step::More;
      }
      if (IsXmlSpace(c) && mItem.value == "!--") mItem.type = XML_ITEM_COMMENT;
    }
    return Ordinary<&ItemReader::TagCharacter>(c);
  }

  Step InEndTag(int c) {
    if (c == '"') {
      ToggleQuotes();
      return Step::More;
    }
    if (!mInQuotes) {
      if (c == '<') return Fail("Unexpected '<'");
      if (c == '>') return CloseEndTag();
    }
    return Ordinary<&ItemReader::AppendText>(c);
  }

  // A character of a text or a tag that is not markup: inside quotes it is
  // kept as it is; outside, white space is noted, other control characters
  // are refused and the rest kept.
  template <void (ItemReader::*Keep)(int)>
  Step Ordinary(int c) {
    if (!mInQuotes) {
      if (IsXmlSpace(c)) {
        NoteSpace();
        return Step::More;
      }
      if (c < 0x21) return Fail("Illegal Character");
    }
    (this->*Keep)(c);
    return Step::More;
  }

  // The target up to the first white space, the rest as the instruction's
  // text, both up to "?>".
  Step InInstruction(int c) {
    std::string& target = (!mItem.instructionText.empty() || IsXmlSpace(c)) ? mItem.instructionText : mItem.value;
    target += static_cast<char>(c);
    if (c == '>' && target.size() >= 2 && target[target.size() - 2] == '?') {
      target.resize(target.size() - 2);
      return Finish();
    }
    return Step::More;
  }

  Step InComment(int c) {
    std::string& text = mItem.instructionText;
    text += static_cast<char>(c);
    if (c == '>' && text.size() >= 3 && text.compare(text.size() - 3, 3, "-->") == 0) {
      text.resize(text.size() - 3);
      return Finish();
    }
    return Step::More;
  }

  void ToggleQuotes() {
    mInQuotes = !mInQuotes;
    if (!mInQuotes) mQuoteClosed = true;
  }

  void NoteSpace() {
    if (!mItem.value.empty()) mPendingSpace = true;
  }

  // A character of a text or an end tag; white space inside runs as one space.
  void AppendText(int c) {
    if (mPendingSpace) {
      mItem.value += ' ';
      mPendingSpace = false;
    }
    mItem.value += static_cast<char>(c);
  }

  // A character of a start tag: the name runs up to the first white space,
  // then come attributes, name = value, the value quoted or not.
  void TagCharacter(int c) {
    if (!mInAttributes && !mPendingSpace) {
      mItem.value += static_cast<char>(c);
      return;
    }
    if (mPendingSpace) {
      if (!mInAttributes) {
        mInAttributes = true;
        mAfterEquals = false;
      } else if ((!mAfterEquals && c != '=') || (mAfterEquals && !mValue.empty()) || (mAfterEquals && mQuoteClosed)) {
        StoreAttribute();
      }
      mPendingSpace = false;
    }
    // Inside quotes an '=' belongs to the value.
    if (c == '=' && !mInQuotes) {
      mAfterEquals = true;
      mQuoteClosed = false;
    } else if (!mAfterEquals) {
      mName += static_cast<char>(c);
    } else {
      mValue += static_cast<char>(c);
    }
  }

  void StoreAttribute() {
    DecodeInPlace(mName);
    DecodeInPlace(mValue);
    auto& attributes = mItem.attributeMap;
    auto& spare = mParser.mSpareAttributes;
    if (spare.empty()) {
      std::string& value = attributes[mName];
      value.swap(mValue);
      mLastStored = &value;
    } else {
      // An entry of an earlier item takes the name and the value; where the
      // name is already there, the later value wins.
      auto entry = std::move(spare.back());
      spare.pop_back();
      entry.key().swap(mName);
      entry.mapped().swap(mValue);
      auto placed = attributes.insert(std::move(entry));
      if (!placed.inserted) {
        placed.position->second.swap(placed.node.mapped());
        spare.push_back(std::move(placed.node));
      }
      mLastStored = &placed.position->second;
    }
    mName.clear();
    mValue.clear();
    mAfterEquals = false;
    mQuoteClosed = false;
  }

  // '>' of a start tag: the element opens; a self-closing one has its end
  // tag read next.
  Step CloseStartTag() {
    mQuoteClosed = false;
    bool selfClosing = false;
    bool stored = false;
    if (mName == "/") {
      selfClosing = true;
      mName.clear();
    } else if (!mName.empty()) {
      StoreAttribute();
      stored = true;
      std::string& v = *mLastStored;
      if (!v.empty() && v.back() == '/') {
        v.pop_back();
        selfClosing = true;
      }
    }
    if (!stored && !mItem.value.empty() && mItem.value.back() == '/') {
      mItem.value.pop_back();
      selfClosing = true;
    }
    if (selfClosing) {
      // The end tag is read next as if it stood in the text.  A name that
      // would read back as it is (plain end tag characters, no reference,
      // no '/') has its end item made directly.
      const std::string& name = mItem.value;
      bool plain = !name.empty() && mParser.mPushBack.empty() &&
                   std::none_of(name.begin(), name.end(),
                                [](char c) { return kEndTagStops.stop[static_cast<unsigned char>(c)] || c == '&' || c == '/'; });
      if (plain) {
        mParser.mSelfClosed = true;
      } else {
        std::string end = "</" + name + ">";
        mParser.mPushBack.insert(mParser.mPushBack.end(), end.rbegin(), end.rend());
      }
    }
    std::string& path = mParser.mSectionPath;
    if (!path.empty()) path += '/';
    path += mItem.value;
    return Finish();
  }

  // '>' of an end tag: it must close the innermost open element.
  Step CloseEndTag() {
    std::string& path = mParser.mSectionPath;
    size_t slash = path.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (path.empty()) return Fail("Unexpected End");
    if (path.compare(start, std::string::npos, mItem.value) != 0) {
      std::string open = path.substr(start);
      mParser.mErrorText = "End '" + mItem.value + "' Doesn't Match Start '" + open + "'";
      mParser.HasFailed = true;
      return Step::Failed;
    }
    path.resize(slash == std::string::npos ? 0 : slash);
    return Finish();
  }

  // The item is complete: handed back, or dropped for a comment nobody asked
  // for, and the reading starts over.
  Step Finish() {
    if (!mName.empty()) StoreAttribute();
    DecodeInPlace(mItem.value);
    if (mItem.type == XML_ITEM_COMMENT && !mParser.mCommentsWanted) {
      Reset();
      return Step::More;
    }
    return Step::Done;
  }

  XMLParser& mParser;
  XMLItem& mItem;
  std::string mName, mValue;
  std::string* mLastStored = nullptr;  // the value of the attribute stored last
  bool mPendingSpace = false, mInQuotes = false, mQuoteClosed = false, mInAttributes = false, mAfterEquals = false;
};

bool XMLParser::ReadNext(XMLItem& item) {
  ItemReader reader(*this, item);
  if (mSelfClosed) {
    mSelfClosed = false;
    return reader.EndOfSelfClosed() == ItemReader::Step::Done;
  }
  for (;;) {
    if (mPushBack.empty()) reader.Skim(mNext, mEnd, lineNumber);
    int c = GetChar();
    if (c == EOF) {
      if (item.type == XML_ITEM_NONE) return false;
      return Fail("Unexpected End of File");
    }
    switch (reader.Read(c)) {
      case ItemReader::Step::More:
        break;
      case ItemReader::Step::Done:
        return true;
      case ItemReader::Step::Failed:
        return false;
    }
  }
}

}  // namespace Zuvi

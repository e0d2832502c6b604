#include "framework/resources/XMLParser.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <tuple>

#include "platform/FileSystem.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zuvi {

namespace {

// The C locale's white space, without a locale look-up per character.
inline bool IsXmlSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// size bytes from one place to another, the two may overlap; the short ones
// without a call.
[[gnu::always_inline]] inline void MoveBytes(char* to, const void* source, size_t size) {
  const char* from = static_cast<const char*>(source);
  if (size > 16) {
#if defined(__SSE2__)
    if (size <= 32) {
      __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + size - 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), head);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + size - 16), tail);
      return;
    }
#endif
    std::memmove(to, from, size);
  } else if (size >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8), std::memcpy(&tail, from + size - 8, 8);
    std::memcpy(to, &head, 8), std::memcpy(to + size - 8, &tail, 8);
  } else if (size >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4), std::memcpy(&tail, from + size - 4, 4);
    std::memcpy(to, &head, 4), std::memcpy(to + size - 4, &tail, 4);
  } else if (size > 0) {
    char a = from[0], b = from[size / 2], c = from[size - 1];
    to[0] = a, to[size / 2] = b, to[size - 1] = c;
  }
}

// text = the size bytes at data (which lie outside text), in the text's own
// room where it has room.
[[gnu::always_inline]] inline void SetBytes(std::string& text, const void* data, size_t size) {
  const char* from = static_cast<const char*>(data);
  size_t had = text.size();
  if (size <= had) {
    text.erase(size);
    had = size;
  } else if (size <= text.capacity()) {
    text.resize(size);
    had = size;
  } else {
    text.append(from + had, size - had);
  }
  MoveBytes(text.data(), from, had);
}

// The entity name a reference stands for, '&' for an unknown one.
char DecodedEntity(std::string_view name) {
  switch (name.size()) {
    case 2:
      if (name == "lt") return '<';
      if (name == "gt") return '>';
      if (name == "cr") return '\n';
      break;
    case 3:
      if (name == "amp") return '&';
      break;
    case 4:
      if (name == "quot") return '"';
      if (name == "apos") return '\'';
      if (name == "nbsp") return ' ';
      break;
    default:
      break;
  }
  return '&';
}

// DecodeXmlEntities in place from the '&' at `at` on (none comes before
// it, and none after `last`): a reference never decodes longer than itself.
void DecodeFrom(std::string& text, size_t at, size_t last) {
  char* s = text.data();
  const size_t size = text.size();
  size_t in = at, out = at;
  while (in < size) {
    // At a '&': without a ';' behind it the rest stays as it is.
    size_t semicolon = in + 1;
    while (semicolon < size && s[semicolon] != ';') ++semicolon;
    if (semicolon == size) {
      MoveBytes(s + out, s + in, size - in);
      out += size - in;
      break;
    }
    s[out++] = DecodedEntity(std::string_view(s + in + 1, semicolon - in - 1));
    // Up to the next '&' nothing changes.
    in = semicolon + 1;
    size_t next = in;
    if (in > last) next = size;
    while (next < size && s[next] != '&') ++next;
    MoveBytes(s + out, s + in, next - in);
    out += next - in;
    in = next;
  }
  text.erase(out);
}

void DecodeInPlace(std::string& text) {
  const void* amp = text.empty() ? nullptr : std::memchr(text.data(), '&', text.size());
  if (amp) DecodeFrom(text, static_cast<size_t>(static_cast<const char*>(amp) - text.data()), text.size());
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
// The plain items' readers stop at references too.
constexpr Stops kPlainNameStops("\"<>/?=&", true);
constexpr Stops kPlainEndNameStops("\"<>&", true);
constexpr Stops kPlainValueStops("\"\n&", false);

constexpr size_t kNoReference = ~size_t(0);

// White space by kind: 2 for a line feed, 1 for the rest, 0 for no space.
struct SpaceKinds {
  uint8_t kind[256] = {};
  constexpr SpaceKinds() {
    for (int c = '\t'; c <= '\r'; ++c) kind[c] = 1;
    kind[static_cast<unsigned char>(' ')] = 1;
    kind[static_cast<unsigned char>('\n')] = 2;
  }
};
constexpr SpaceKinds kSpaceKinds;

// Past the white space from p on, counting its line feeds: sixteen bytes at
// a time where the machine can.
inline const uint8_t* SkipSpace(const uint8_t* p, const uint8_t* end, int32_t& lines) {
  if (p < end && kSpaceKinds.kind[*p] == 0) return p;
  // Often one space only.
  if (end - p >= 2 && kSpaceKinds.kind[p[1]] == 0) {
    lines += kSpaceKinds.kind[*p] >> 1;
    return p + 1;
  }
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' '), lineFeed = _mm_set1_epi8('\n');
  const __m128i tab = _mm_set1_epi8('\t'), controls = _mm_set1_epi8('\r' - '\t');
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Tab to carriage return: v - '\t' no more than 4, unsigned.
    __m128i shifted = _mm_sub_epi8(v, tab);
    __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(shifted, controls), shifted);
    unsigned spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, space), control)));
    unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lineFeed)));
    if (spaces != 0xFFFF) {
      unsigned at = static_cast<unsigned>(__builtin_ctz(~spaces));
      for (feeds &= (1u << at) - 1; feeds; feeds &= feeds - 1) ++lines;
      return p + at;
    }
    for (; feeds; feeds &= feeds - 1) ++lines;
  }
#endif
  for (uint8_t kind; p < end && (kind = kSpaceKinds.kind[*p]) != 0; ++p) lines += kind >> 1;
  return p;
}

// The first '"', line feed or '&' from p on, or end: sixteen bytes at a
// time where the machine can.
inline const uint8_t* FindValueStop(const uint8_t* p, const uint8_t* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"'), lineFeed = _mm_set1_epi8('\n'), ampersand = _mm_set1_epi8('&');
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, lineFeed)),
                               _mm_cmpeq_epi8(v, ampersand));
    if (int mask = _mm_movemask_epi8(hit)) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  while (p < end && !kPlainValueStops.stop[*p]) ++p;
  return p;
}

// A quoted value from value on: the closing '"', or nullptr when the
// document ends first.  Counts its line feeds into lines and gives the
// offsets of its first and last '&' (reference stays kNoReference without
// one), so decoding can start and stop there.
inline const uint8_t* ScanValue(const uint8_t* value, const uint8_t* end, int32_t& lines, size_t& reference,
                                size_t& lastReference) {
  reference = kNoReference;
  lastReference = 0;
  for (const uint8_t* close = value;; ++close) {
    close = FindValueStop(close, end);
    if (close == end) return nullptr;
    if (*close == '"') return close;
    if (*close == '\n') {
      ++lines;
    } else {
      if (reference == kNoReference) reference = static_cast<size_t>(close - value);
      lastReference = static_cast<size_t>(close - value);
    }
  }
}

// The first '"', '<', '>', '&' or control character (a line feed, a tab ...)
// of a text from p on, or end; doubleSpace is set when two spaces stand
// together before it.  The byte before p is no space.
constexpr Stops kTextRunStops("\"<>&", false);
inline const uint8_t* FindTextStop(const uint8_t* p, const uint8_t* end, bool& doubleSpace) {
  bool lastSpace = false;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"'), less = _mm_set1_epi8('<'), greater = _mm_set1_epi8('>');
  const __m128i ampersand = _mm_set1_epi8('&'), space = _mm_set1_epi8(' '), lastControl = _mm_set1_epi8(0x1F);
  unsigned carry = 0;  // the byte before the block is a space
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, less)),
                               _mm_or_si128(_mm_cmpeq_epi8(v, greater), _mm_cmpeq_epi8(v, ampersand)));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v));
    unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(hit));
    unsigned spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, space)));
    unsigned before = stops ? (1u << __builtin_ctz(stops)) - 1 : 0xFFFF;
    if (spaces & (spaces << 1 | carry) & before) doubleSpace = true;
    if (stops) return p + __builtin_ctz(stops);
    carry = spaces >> 15;
  }
  lastSpace = carry != 0;
#endif
  for (; p < end; ++p) {
    uint8_t c = *p;
    if (c < 0x20 || kTextRunStops.stop[c]) break;
    bool isSpace = c == ' ';
    if (isSpace && lastSpace) doubleSpace = true;
    lastSpace = isSpace;
  }
  return p;
}

// The first byte from p on that is one of the stops, or end; four bytes a
// step while there are four.
inline const uint8_t* FindStop(const uint8_t* p, const uint8_t* end, const Stops& stops) {
  for (; end - p >= 4; p += 4) {
    if (stops.stop[p[0]]) return p;
    if (stops.stop[p[1]]) return p + 1;
    if (stops.stop[p[2]]) return p + 2;
    if (stops.stop[p[3]]) return p + 3;
  }
  while (p < end && !stops.stop[*p]) ++p;
  return p;
}

inline bool SameBytes(const void* a, const void* b, size_t size) {
  const char* x = static_cast<const char*>(a);
  const char* y = static_cast<const char*>(b);
  if (size >= 8) {
    if (size > 16) return std::memcmp(x, y, size) == 0;
    uint64_t x0, x1, y0, y1;
    std::memcpy(&x0, x, 8), std::memcpy(&x1, x + size - 8, 8);
    std::memcpy(&y0, y, 8), std::memcpy(&y1, y + size - 8, 8);
    return ((x0 ^ y0) | (x1 ^ y1)) == 0;
  }
  if (size >= 4) {
    uint32_t x0, x1, y0, y1;
    std::memcpy(&x0, x, 4), std::memcpy(&x1, x + size - 4, 4);
    std::memcpy(&y0, y, 4), std::memcpy(&y1, y + size - 4, 4);
    return ((x0 ^ y0) | (x1 ^ y1)) == 0;
  }
  for (size_t i = 0; i < size; ++i)
    if (x[i] != y[i]) return false;
  return true;
}

}  // namespace

std::string DecodeXmlEntities(const std::string& text) {
  std::string out = text;
  DecodeInPlace(out);
  return out;
}

XMLParser::XMLParser() = default;

void XMLParser::PathBuffer::Grow(size_t size) {
  size_t capacity = std::max<size_t>({size, 2 * mCapacity, 64});
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  if (mSize > 0) std::memcpy(grown.get(), mData.get(), mSize);
  mData = std::move(grown);
  mCapacity = capacity;
}

inline size_t XMLParser::PathBuffer::Push(const char* name, size_t size) {
  if (mCapacity - mSize <= size) Grow(mSize + size + 1);
  if (mSize > 0) mData[mSize++] = '/';
  MoveBytes(mData.get() + mSize, name, size);
  size_t start = mSize;
  mSize += size;
  return start;
}

XMLParser::~XMLParser() { CloseSources(); }

void XMLParser::CloseSources() {
  mOwned.reset();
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
  // The whole file at once, unbuffered: most files are read by one read
  // into the first block and one that finds the end; a larger one is asked
  // its size once the block is full.  A read that breaks off ends the text
  // there.
  std::setvbuf(file, nullptr, _IONBF, 0);
  size_t capacity = size_t(1) << 16, size = 0;
  mOwned = std::make_unique_for_overwrite<char[]>(capacity);
  for (;;) {
    size += std::fread(mOwned.get() + size, 1, capacity - size, file);
    if (size < capacity) break;
    size_t grown = 2 * capacity;
    if (std::fseek(file, 0, SEEK_END) == 0) {
      const long length = std::ftell(file);
      if (length >= 0 && static_cast<size_t>(length) >= capacity) grown = static_cast<size_t>(length) + 1;
      if (std::fseek(file, static_cast<long>(size), SEEK_SET) != 0) break;
    }
    auto all = std::make_unique_for_overwrite<char[]>(grown);
    std::memcpy(all.get(), mOwned.get(), size);
    mOwned = std::move(all);
    capacity = grown;
  }
  std::fclose(file);
  // Text mode as the data files were written for: CR LF reads as LF.
  char* text = mOwned.get();
  const char* cr = size > 0 ? static_cast<const char*>(std::memchr(text, '\r', size)) : nullptr;
  if (cr) {
    size_t out = static_cast<size_t>(cr - text);
    for (size_t in = out; in < size; ++in)
      if (!(text[in] == '\r' && in + 1 < size && text[in + 1] == '\n')) text[out++] = text[in];
    size = out;
  }
  ReadFrom(reinterpret_cast<const uint8_t*>(text), size);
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
  if (!text.empty()) {
    mOwned = std::make_unique_for_overwrite<char[]>(text.size());
    std::memcpy(mOwned.get(), text.data(), text.size());
  }
  ReadFrom(reinterpret_cast<const uint8_t*>(mOwned.get()), text.size());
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

  // Starts the item afresh.
  void Reset() {
    mItem.type = XML_ITEM_NONE;
    mItem.sectionPath.assign(mParser.mSectionPath.view());
    mItem.value.clear();
    mItem.instructionText.clear();
    mItem.attributeMap.clear();
    mName.clear();
    mValue.clear();
    mLastStored = nullptr;
    mPendingSpace = mInQuotes = mQuoteClosed = mInAttributes = mAfterEquals = false;
  }

 private:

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
    // The later value of a name written twice wins.
    std::string& stored = mItem.attributeMap.try_emplace(mName).first->second;
    stored.swap(mValue);
    mLastStored = &stored;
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
      bool plain = !name.empty() && mParser.mPushBack.empty() && mParser.mShortcuts &&
                   std::none_of(name.begin(), name.end(),
                                [](char c) { return kEndTagStops.stop[static_cast<unsigned char>(c)] || c == '&' || c == '/'; });
      if (plain) {
        mParser.mSelfClosed = true;
      } else {
        std::string end = "</" + name + ">";
        mParser.mPushBack.insert(mParser.mPushBack.end(), end.rbegin(), end.rend());
      }
    }
    mParser.mSelfClosedAt = mParser.mSectionPath.Push(mItem.value.data(), mItem.value.size());
    return Finish();
  }

  // '>' of an end tag: it must close the innermost open element.
  Step CloseEndTag() {
    std::string_view path = mParser.mSectionPath.view();
    size_t slash = path.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (path.empty()) return Fail("Unexpected End");
    if (path.compare(start, std::string::npos, mItem.value) != 0) {
      std::string open(path.substr(start));
      mParser.mErrorText = "End '" + mItem.value + "' Doesn't Match Start '" + open + "'";
      mParser.HasFailed = true;
      return Step::Failed;
    }
    mParser.mSectionPath.Cut(slash == std::string::npos ? 0 : slash);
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

void XMLParser::PlaceAttributes(XMLItem& item, size_t count) {
  // Each name stands for its first eight bytes as a number (a shorter name
  // padded with zeros), which orders names as strings do up to the names
  // that share those bytes.
  if (mPlainKeys.size() < count) {
    mPlainKeys.resize(count);
    mPlainOrder.resize(count);
  }
  uint64_t* const keys = mPlainKeys.data();
  uint32_t* const order = mPlainOrder.data();
  for (size_t k = 0; k < count; ++k) {
    const PlainAttribute& a = mPlainAttributes[k];
    uint64_t key = 0;
    if (a.nameSize < 8 && mEnd - reinterpret_cast<const uint8_t*>(a.name) >= 8) {
      // Eight bytes read at once, those behind the name cleared.
      std::memcpy(&key, a.name, 8);
      key &= (uint64_t(1) << (8 * a.nameSize)) - 1;
    } else {
      std::memcpy(&key, a.name, std::min<size_t>(a.nameSize, 8));
    }
    keys[k] = __builtin_bswap64(key);
  }
  XMLAttributes& attributes = item.attributeMap;
  attributes.Resize(count);
  auto place = [&](const PlainAttribute& a, size_t at) __attribute__((always_inline)) {
    auto& [name, value] = attributes.mEntries[at];
    SetBytes(name, a.name, a.nameSize);
    SetBytes(value, a.value, a.valueSize);
    if (a.reference < a.valueSize) DecodeFrom(value, a.reference, a.lastReference);
  };
  auto nameOf = [this](uint32_t k) {
    const PlainAttribute& a = mPlainAttributes[k];
    return std::string_view(a.name, a.nameSize);
  };
  // A few attributes, each name once: each one's place is the number of
  // names below its own, counted by their keys without a branch (and by
  // the rest of the names where two keys are the same), and they are placed
  // as written.
  constexpr size_t kRankedMost = 8;
  if (count <= kRankedMost) {
    size_t same = 0;
    for (size_t k = 0; k < count; ++k) {
      uint32_t rank = 0;
      for (size_t j = 0; j < count; ++j) {
        rank += keys[j] < keys[k];
        same += keys[j] == keys[k];
      }
      order[k] = rank;
    }
    bool twice = false;
    if (same != count)
      for (size_t k = 0; k < count; ++k)
        for (size_t j = 0; j < count; ++j)
          if (j != k && keys[j] == keys[k]) {
            const int below = nameOf(uint32_t(j)).compare(nameOf(uint32_t(k)));
            twice |= below == 0;
            order[k] += below < 0;
          }
    if (!twice) {
      for (size_t k = 0; k < count; ++k) place(mPlainAttributes[k], order[k]);
      return;
    }
  }
  // Otherwise sorted, those of one name as written, and of a name written
  // twice only the later is kept.
  auto before = [&](uint32_t x, uint32_t y) {
    return keys[x] != keys[y] ? keys[x] < keys[y] : nameOf(x) < nameOf(y);
  };
  if (count > 32) {
    for (uint32_t k = 0; k < count; ++k) order[k] = k;
    std::stable_sort(order, order + count, before);
  } else {
    for (uint32_t k = 0; k < count; ++k) {
      uint32_t at = k;
      for (; at > 0 && before(k, order[at - 1]); --at) order[at] = order[at - 1];
      order[at] = k;
    }
  }
  size_t placed = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t k = order[i];
    if (i + 1 < count) {
      const uint32_t next = order[i + 1];
      if (keys[k] == keys[next] && nameOf(k) == nameOf(next)) continue;
    }
    place(mPlainAttributes[k], placed++);
  }
  attributes.mSize = placed;
}

bool XMLParser::ReadPlainItem(XMLItem& item) {
  const uint8_t* p = mNext;
  const uint8_t* const end = mEnd;
  int32_t lines = lineNumber;
  p = SkipSpace(p, end, lines);
  if (p == end) return false;
  if (*p != '<') return ReadPlainText(p, lines, item);
  if (end - p >= 2 && p[1] == '/') return ReadPlainEndTag(p + 2, lines, item);
  return ReadPlainStartTag(p + 1, lines, item);
}

// From behind the '<': the name, then name="value" pairs each behind white
// space, up to '>' or "/>".
bool XMLParser::ReadPlainStartTag(const uint8_t* p, int32_t lines, XMLItem& item) {
  const uint8_t* const end = mEnd;
  const uint8_t* name = p;
  p = FindStop(p, end, kPlainNameStops);
  // A name with a reference stands differently in the section path, one
  // with '!' may open a comment.
  size_t nameSize = static_cast<size_t>(p - name);
  if (nameSize == 0 || *name == '!' || (p < end && *p == '&')) return false;
  size_t count = 0;
  bool selfClosing = false;
  for (;;) {
    if (p == end) return false;
    if (*p == '>') {
      ++p;
      break;
    }
    if (*p == '/') {
      if (end - p < 2 || p[1] != '>') return false;
      selfClosing = true;
      p += 2;
      break;
    }
    if (!IsXmlSpace(*p)) return false;
    p = SkipSpace(p, end, lines);
    if (p == end) return false;
    if (*p == '>' || *p == '/') continue;
    const uint8_t* attribute = p;
    p = FindStop(p, end, kPlainNameStops);
    if (p == attribute || end - p < 2 || p[0] != '=' || p[1] != '"') return false;
    const uint8_t* value = p + 2;
    size_t reference, lastReference;
    const uint8_t* close = ScanValue(value, end, lines, reference, lastReference);
    if (!close) return false;
    if (count == mPlainAttributes.size()) mPlainAttributes.emplace_back();
    mPlainAttributes[count++] = {reinterpret_cast<const char*>(attribute), static_cast<size_t>(p - attribute),
                                 reinterpret_cast<const char*>(value), static_cast<size_t>(close - value), reference, lastReference};
    p = close + 1;
  }
  // A last value ending in '/' right before '>' closes the tag.  (Its
  // decoded value ends in '/' exactly when the written one does.)
  if (!selfClosing && count > 0) {
    PlainAttribute& last = mPlainAttributes[count - 1];
    if (last.valueSize > 0 && last.value[last.valueSize - 1] == '/') {
      --last.valueSize;
      selfClosing = true;
    }
  }
  item.type = XML_ITEM_START;
  SetBytes(item.value, name, nameSize);
  if (count > 0) PlaceAttributes(item, count);
  // The name holds no end tag mark, so its end item is made directly.
  mSelfClosed = selfClosing;
  mSelfClosedAt = mSectionPath.Push(reinterpret_cast<const char*>(name), nameSize);
  mNext = p;
  lineNumber = lines;
  return true;
}

// From behind "</": the name up to '>', which must close the innermost
// element.
bool XMLParser::ReadPlainEndTag(const uint8_t* p, int32_t lines, XMLItem& item) {
  const uint8_t* name = p;
  p = FindStop(p, mEnd, kPlainEndNameStops);
  if (p == name || p == mEnd || *p != '>') return false;
  const size_t nameSize = static_cast<size_t>(p - name);
  const char* path = mSectionPath.data();
  const size_t pathSize = mSectionPath.size();
  if (pathSize == 0) return false;
  const char* slash = static_cast<const char*>(memrchr(path, '/', pathSize));
  const size_t start = slash ? static_cast<size_t>(slash - path) + 1 : 0;
  if (pathSize - start != nameSize || !SameBytes(path + start, name, nameSize)) return false;
  mSectionPath.Cut(slash ? start - 1 : 0);
  item.type = XML_ITEM_END;
  SetBytes(item.value, name, nameSize);
  mNext = p + 1;
  lineNumber = lines;
  return true;
}

// A text up to the next '<', its white space runs each one space and none
// at its end; a quote or a '>' in it is left to the item reader.
bool XMLParser::ReadPlainText(const uint8_t* p, int32_t lines, XMLItem& item) {
  const uint8_t* const end = mEnd;
  if (kTextStops.stop[*p]) return false;
  const uint8_t* start = p;
  bool singleSpaces = true;  // each run of white space is one ' '
  const uint8_t* reference = nullptr;  // the first '&'
  const uint8_t* lastReference = nullptr;
  for (;;) {
    bool doubleSpace = false;
    p = FindTextStop(p, end, doubleSpace);
    if (doubleSpace) singleSpaces = false;
    if (p == end) return false;
    if (*p == '&') {
      if (!reference) reference = p;
      lastReference = p;
      ++p;
      continue;
    }
    if (*p == '<') break;
    if (!IsXmlSpace(*p)) return false;
    // A run of white space with more than spaces in it.
    p = SkipSpace(p, end, lines);
    if (p == end) return false;
    if (*p == '<') break;
    if (kTextStops.stop[*p]) return false;
    singleSpaces = false;
  }
  // None at the end.
  const uint8_t* kept = p;
  while (IsXmlSpace(kept[-1])) --kept;
  std::string& text = item.value;
  if (singleSpaces) {
    SetBytes(text, start, static_cast<size_t>(kept - start));
    if (reference) DecodeFrom(text, static_cast<size_t>(reference - start), static_cast<size_t>(lastReference - start));
  } else {
    text.clear();
    for (const uint8_t* q = start; q < kept;) {
      if (IsXmlSpace(*q)) {
        text += ' ';
        while (IsXmlSpace(*q)) ++q;
      } else {
        text += static_cast<char>(*q++);
      }
    }
    if (reference) DecodeInPlace(text);
  }
  item.type = XML_ITEM_TEXT;
  mNext = p;
  lineNumber = lines;
  return true;
}

bool XMLParser::ReadNext(XMLItem& item) {
  item.type = XML_ITEM_NONE;
  if (mSectionPath.size() > kMaxSectionPath) return Fail("Elements Nested Too Deeply");
  SetBytes(item.sectionPath, mSectionPath.data(), mSectionPath.size());
  // The plain readers and the end of a self-closed tag set the value.
  item.instructionText.clear();
  item.attributeMap.clear();
  if (mSelfClosed) {
    // The end item of a self-closing tag: its name, which holds no
    // reference and no '/', is the last of the section path.
    mSelfClosed = false;
    item.type = XML_ITEM_END;
    SetBytes(item.value, mSectionPath.data() + mSelfClosedAt, mSectionPath.size() - mSelfClosedAt);
    mSectionPath.Cut(mSelfClosedAt > 0 ? mSelfClosedAt - 1 : 0);
    return true;
  }
  if (mPushBack.empty() && mShortcuts && ReadPlainItem(item)) return true;
  item.value.clear();
  ItemReader reader(*this, item);
  for (;;) {
    if (mPushBack.empty() && mShortcuts) reader.Skim(mNext, mEnd, lineNumber);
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

#include "services/wire/SimpleXmlReader.h"

namespace Vlmsvc {

namespace {

bool IsSpace(char c) { return c == '\r' || c == '\n' || c == '\t' || c == ' '; }

// The characters that end a name, as a table looked up once a character.
struct NameEnds {
  bool ends[256] = {};
  constexpr NameEnds() {
    for (char c : {'\r', '\n', '\t', ' ', '>', '=', '<', '/'}) ends[static_cast<unsigned char>(c)] = true;
  }
};
constexpr NameEnds kNameEnds;

bool EndsName(char c) { return kNameEnds.ends[static_cast<unsigned char>(c)]; }

// The next '<' from pos on, npos without one.  Most runs between tags are
// short: a few bytes are looked at in place before the library's search.
size_t FindLessThan(std::string_view text, size_t pos) {
  const size_t near = pos + 16 < text.size() ? pos + 16 : text.size();
  for (; pos < near; ++pos)
    if (text[pos] == '<') return pos;
  return text.find('<', pos);
}

template <typename Unsigned>
Unsigned Accumulate(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  Unsigned value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = static_cast<Unsigned>(value * 10u + static_cast<Unsigned>(text[i] - '0'));
  return negative ? static_cast<Unsigned>(Unsigned(0) - value) : value;
}

}  // namespace

int32_t SimpleXmlReader::DecimalValue(const std::string& text) {
  return static_cast<int32_t>(Accumulate<uint32_t>(text));
}

int64_t SimpleXmlReader::DecimalValue64(const std::string& text) {
  return static_cast<int64_t>(Accumulate<uint64_t>(text));
}

void SimpleXmlReader::ReadName() {
  size_t start = pos_;
  const size_t size = text_.size();
  const char* text = text_.data();
  while (pos_ < size && !EndsName(text[pos_])) ++pos_;
  token_.assign(text + start, pos_ - start);
}

void SimpleXmlReader::Parse(const std::string& text) {
  text_ = text;
  pos_ = 0;
  if (text_.empty()) return;
  // The view of the caller's text goes with the parse.
  struct Forget {
    std::string_view& view;
    ~Forget() { view = {}; }
  } forget{text_};

  // The element step: past the next "<", then its name.  Without it the
  // whole read ends.
  auto startElement = [this]() -> bool {
    size_t lt = FindLessThan(text_, pos_);
    if (lt == std::string::npos) {
      pos_ = text_.size();
      return false;
    }
    pos_ = lt + 1;
    ReadName();
    OnStartElement();
    return true;
  };

  if (!startElement()) return;
  // Open elements; each child read adds one, each end tag closes one.  The
  // read ends with the end tag of the first element.
  uint64_t depth = 1;
  while (!AtEnd()) {
    if (text_[pos_] == '>' && ++pos_ == text_.size()) return;
    size_t start = pos_;
    size_t lt = FindLessThan(text_, pos_);
    pos_ = lt == std::string_view::npos ? text_.size() : lt;
    token_.assign(text_.data() + start, pos_ - start);
    OnText();
    if (AtEnd()) return;
    ++pos_;  // the "<"
    while (!AtEnd() && IsSpace(text_[pos_])) ++pos_;
    if (AtEnd()) return;
    if (text_[pos_] == '/') {
      ++pos_;
      while (!AtEnd() && IsSpace(text_[pos_])) ++pos_;
      ReadName();
      OnEndElement();
      if (--depth == 0) return;
    } else {
      // Back by one: onto the "<" of the child, or onto the white space that
      // followed a "<", in which case that tag is lost.
      --pos_;
      if (!startElement()) return;
      ++depth;
    }
  }
}

}  // namespace Vlmsvc

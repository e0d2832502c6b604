// The library's own small XML tokenizer for the response documents and the
// payloads.  It reads only the first top-level element of a text and fires
// three events; it knows no attributes, comments, declarations or entity
// references (they reach the events as they are written).  Reading stops
// wherever the text ends.
//
// Elements nest without recursion: a hostile nesting depth costs no stack.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vlmsvc {

class SimpleXmlReader {
 public:
  SimpleXmlReader() = default;
  ~SimpleXmlReader() = default;

  void Parse(const std::string& text);

  // The decimal value of a text: leading white space, an optional sign, then
  // digits up to the first other character; no digits give 0.  The value
  // wraps modulo 2^32 (2^64 for the 64-bit reading).
  static int32_t DecimalValue(const std::string& text);
  static int64_t DecimalValue64(const std::string& text);

 protected:
  // The name or text run just read.
  const std::string& Token() const { return token_; }

  virtual void OnStartElement() {}
  virtual void OnEndElement() {}
  virtual void OnText() {}

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  void ReadName();

  // The text being parsed, for the length of a Parse.
  std::string_view text_;
  size_t pos_ = 0;
  std::string token_;
};

}  // namespace Vlmsvc

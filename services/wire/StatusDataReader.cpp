/*
 * Keeps the latest non-empty text of data and status elements; a repeated start tag resets that
 * value, and text after an end tag is dropped.
 */
#include "services/wire/StatusDataReader.h"

namespace Vlmsvc {

void StatusDataReader::OnStartElement() {
  current_ = Token();
  if (current_ == "data") data_.clear();
  if (current_ == "status") status_ = 0;
}

void StatusDataReader::OnEndElement() { current_.clear(); }

void StatusDataReader::OnText() {
  if (Token().empty()) return;
  if (current_ == "data")
    data_ = Token();
  else if (current_ == "status")
    status_ = DecimalValue(Token());
}

}  // namespace Vlmsvc

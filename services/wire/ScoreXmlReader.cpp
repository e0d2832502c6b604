#include "services/wire/ScoreXmlReader.h"

namespace Vlmsvc {

ScoreXmlReader::ScoreXmlReader() = default;

ScoreList* ScoreXmlReader::ListNamed(const std::string& name) {
  for (ScoreList* list : {&alltime_, &monthly_, &weekly_, &daily_, &reported_})
    if (list->Name() == name) return list;
  return nullptr;
}

void ScoreXmlReader::OnStartElement() {
  const std::string& name = Token();
  current_ = name;
  if (name.empty()) {
    record_ = ScoreRecord();
    return;
  }
  if (name == "score") {
    record_ = ScoreRecord();
  } else if (ScoreList* list = ListNamed(name)) {
    list_ = list;
  } else if (name == "scores") {
    alltime_.Clear();
    monthly_.Clear();
    weekly_.Clear();
    daily_.Clear();
  } else if (name == "game") {
    game_ = 0;
  } else if (name == "data") {
    data_.clear();
  }
}

void ScoreXmlReader::OnText() {
  const std::string& text = Token();
  if (text.empty()) return;
  if (current_ == "name")
    record_.name = text;
  else if (current_ == "description")
    record_.description = text;
  else if (current_ == "value")
    // Scores are 64-bit all the way from the report to the collections.
    record_.value = DecimalValue64(text);
  else if (current_ == "mode")
    record_.mode = DecimalValue(text);
  else if (current_ == "id")
    game_ = DecimalValue(text);
  else if (current_ == "data")
    data_ = text;
  else if (current_ == "status")
    status_ = DecimalValue(text);
}

void ScoreXmlReader::OnEndElement() {
  const std::string& name = Token();
  if (name == "score" && list_) {
    list_->AddFront(std::make_unique<ScoreRecord>(record_));
    record_ = ScoreRecord();
  } else if (ListNamed(name)) {
    list_ = nullptr;
  }
  current_.clear();
}

}  // namespace Vlmsvc

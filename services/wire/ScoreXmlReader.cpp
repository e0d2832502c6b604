/*
 * Turns the tokenizer's start, text and end events into a status, a data text, a game number and
 * score lists. A start tag sets current_, which tells OnText the field to fill, and a list tag
 * also points list_ at its list. The end of a score moves the finished record there, so a score
 * outside a list is not kept.
 */
#include "services/wire/ScoreXmlReader.h"

#include <string_view>
#include <utility>

namespace Vlmsvc {

ScoreXmlReader::ScoreXmlReader() = default;

ScoreXmlReader::Tag ScoreXmlReader::TagOf(const std::string& name) {
  using namespace std::string_view_literals;
  // Compared by length first: one full comparison for most names.
  static constexpr std::pair<std::string_view, Tag> kTags[] = {
      {"score"sv, Tag::Score},     {"scores"sv, Tag::Scores},   {"game"sv, Tag::Game},
      {"name"sv, Tag::Name},       {"description"sv, Tag::Description}, {"value"sv, Tag::Value},
      {"mode"sv, Tag::Mode},       {"id"sv, Tag::Id},           {"data"sv, Tag::Data},
      {"status"sv, Tag::Status},   {"alltime"sv, Tag::Alltime}, {"monthly"sv, Tag::Monthly},
      {"weekly"sv, Tag::Weekly},   {"daily"sv, Tag::Daily},     {"reported"sv, Tag::Reported},
  };
  // Matching is exact and case-sensitive: "Score" gives Other.
  for (const auto& [text, tag] : kTags)
    if (std::string_view(name) == text) return tag;
  return Tag::Other;
}

ScoreList* ScoreXmlReader::ListOf(Tag tag) {
  switch (tag) {
    case Tag::Alltime:
      return &alltime_;
    case Tag::Monthly:
      return &monthly_;
    case Tag::Weekly:
      return &weekly_;
    case Tag::Daily:
      return &daily_;
    case Tag::Reported:
      return &reported_;
    default:
      return nullptr;
  }
}

void ScoreXmlReader::OnStartElement() {
  const std::string& name = Token();
  current_ = TagOf(name);
  // A nameless tag such as "<>" discards the record being built.
  if (name.empty()) {
    record_ = ScoreRecord();
    return;
  }
  if (current_ == Tag::Score) {
    record_ = ScoreRecord();
  } else if (ScoreList* list = ListOf(current_)) {
    list_ = list;
  } else if (current_ == Tag::Scores) {
    // A new scores element empties the four period lists; reported_ keeps its records.
    alltime_.Clear();
    monthly_.Clear();
    weekly_.Clear();
    daily_.Clear();
  } else if (current_ == Tag::Game) {
    game_ = 0;
  } else if (current_ == Tag::Data) {
    data_.clear();
  }
}

void ScoreXmlReader::OnText() {
  const std::string& text = Token();
  // An empty run must not overwrite a field, so "<name></name>" leaves the name as it was.
  if (text.empty()) return;
  switch (current_) {
    case Tag::Name:
      record_.name = text;
      break;
    case Tag::Description:
      record_.description = text;
      break;
    case Tag::Value:
      // Scores are 64-bit all the way from the report to the collections.
      record_.value = DecimalValue64(text);
      break;
    case Tag::Mode:
      record_.mode = DecimalValue(text);
      break;
    case Tag::Id:
      game_ = DecimalValue(text);
      break;
    case Tag::Data:
      data_ = text;
      break;
    case Tag::Status:
      status_ = DecimalValue(text);
      break;
    default:
      break;
  }
}

void ScoreXmlReader::OnEndElement() {
  Tag tag = TagOf(Token());
  if (tag == Tag::Score && list_) {
    list_->AddFront(std::make_unique<ScoreRecord>(std::move(record_)));
    // Moving leaves the old strings unspecified, so a fresh record takes their place.
    record_ = ScoreRecord();
  } else if (ListOf(tag)) {
    list_ = nullptr;
  }
  // Text after an end tag belongs to no field: the line break after "</name>" would otherwise
  // replace the name.
  current_ = Tag::Other;
}

}  // namespace Vlmsvc

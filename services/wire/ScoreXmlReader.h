// Reads a response document and a scores document (one after the other, the
// state carrying over) into the status, the data text, the game number and
// five score lists.  Each finished score goes in front of its list, so a
// list holds the document's scores last first.
#pragma once

#include "services/wire/ScoreList.h"
#include "services/wire/SimpleXmlReader.h"

namespace Vlmsvc {

class ScoreXmlReader : public SimpleXmlReader {
 public:
  ScoreXmlReader();

  int32_t Status() const { return status_; }
  const std::string& Data() const { return data_; }
  int32_t Game() const { return game_; }
  const ScoreList& Alltime() const { return alltime_; }
  const ScoreList& Monthly() const { return monthly_; }
  const ScoreList& Weekly() const { return weekly_; }
  const ScoreList& Daily() const { return daily_; }
  const ScoreList& Reported() const { return reported_; }

 protected:
  void OnStartElement() override;
  void OnEndElement() override;
  void OnText() override;

 private:
  // The element names the reader acts on; Other for the rest.
  enum class Tag : uint8_t {
    Other, Score, Scores, Game, Name, Description, Value, Mode, Id, Data, Status,
    Alltime, Monthly, Weekly, Daily, Reported,
  };
  static Tag TagOf(const std::string& name);
  ScoreList* ListOf(Tag tag);

  Tag current_ = Tag::Other;  // the innermost element opened and not closed
  ScoreList alltime_{"alltime"}, monthly_{"monthly"}, weekly_{"weekly"}, daily_{"daily"}, reported_{"reported"};
  ScoreList* list_ = nullptr;
  ScoreRecord record_;
  int32_t game_ = 0;
  int32_t status_ = 0;
  std::string data_;
};

}  // namespace Vlmsvc

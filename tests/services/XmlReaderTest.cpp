#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/wire/ScoreXmlReader.h"
#include "services/wire/StatusDataReader.h"

using namespace Vlmsvc;

namespace {

class RecordingReader : public SimpleXmlReader {
 public:
  std::vector<std::string> events;
  size_t starts = 0;

 protected:
  void OnStartElement() override {
    ++starts;
    if (events.size() < 64) events.push_back("S:" + Token());
  }
  void OnEndElement() override {
    if (events.size() < 64) events.push_back("E:" + Token());
  }
  void OnText() override {
    if (events.size() < 64) events.push_back("T:" + Token());
  }
};

std::vector<std::string> Events(const std::string& text) {
  RecordingReader reader;
  reader.Parse(text);
  return reader.events;
}

using V = std::vector<std::string>;

}  // namespace

TEST(SimpleXmlReader, FiresEventsByItsOwnRules) {
  struct Case {
    const char* text;
    V events;
  } cases[] = {
      {"<a><b>x</b></a>", {"S:a", "T:", "S:b", "T:x", "E:b", "T:", "E:a"}},
      // Only the first top-level element is read.
      {"lead<status>0</status><data>AB</data>", {"S:status", "T:0", "E:status"}},
      // Attributes and the '>' after them are text; end names are not compared.
      {"<r a=\"1\">t</q>", {"S:r", "T: a=\"1\">t", "E:q"}},
      // White space inside an end tag, and around the name.
      {"<a>x</ \n b >", {"S:a", "T:x", "E:b"}},
      // "/>" leaves the element open until the next end tag.
      {"<a/><b>x</b>", {"S:a", "T:/>", "S:b", "T:x", "E:b"}},
      // A "<" followed by white space loses that tag.
      {"<a>< b>x</a>", {"S:a", "T:", "S:", "T:/a>"}},
      // A text cut short ends the reading where it ends: no end events.
      {"<a><b>12", {"S:a", "T:", "S:b", "T:12"}},
      {"<a>\r\n  <b>1</b>\n</a>", {"S:a", "T:\r\n  ", "S:b", "T:1", "E:b", "T:\n", "E:a"}},
      // Entity references are not replaced.
      {"<n>A&amp;B</n>", {"S:n", "T:A&amp;B", "E:n"}},
      {"", {}},
      {"no markup at all", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Events(c.text), c.events) << c.text;
}

TEST(SimpleXmlReader, HostileNestingDepthCostsNoStack) {
  const size_t depth = 2'000'000;
  std::string text;
  text.reserve(depth * 7);
  for (size_t i = 0; i < depth; ++i) text += "<a>";
  text += "deep";
  for (size_t i = 0; i < depth; ++i) text += "</a>";
  RecordingReader reader;
  reader.Parse(text);
  EXPECT_EQ(reader.starts, depth);
}

TEST(SimpleXmlReader, DecimalValues) {
  struct Case {
    const char* text;
    int32_t value32;
    int64_t value64;
  } cases[] = {
      {"42", 42, 42},
      {" \t\r\n-5x", -5, -5},
      {"+7", 7, 7},
      {"abc", 0, 0},
      {"", 0, 0},
      {"- 3", 0, 0},
      {"3000000000", static_cast<int32_t>(3000000000u), 3000000000LL},
      {"4294967297", 1, 4294967297LL},
      {"18446744073709551617", 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SimpleXmlReader::DecimalValue(c.text), c.value32) << c.text;
    EXPECT_EQ(SimpleXmlReader::DecimalValue64(c.text), c.value64) << c.text;
  }
}

TEST(StatusDataReader, ReadsStatusAndData) {
  struct Case {
    const char* text;
    int32_t status;
    const char* data;
  } cases[] = {
      {"<response><status>51</status><data>0A1B</data></response>", 51, "0A1B"},
      {"<response>\n <data>FF</data>\n</response>", 0, "FF"},  // no status reads as 0
      {"<response><status>0</status><data></data></response>", 0, ""},
      {"<status>3</status><data>AB</data>", 3, ""},  // the data stands outside the first element
      {"<r><status>x</status>7</r>", 0, ""},          // text after an end tag belongs to no element
  };
  for (const Case& c : cases) {
    StatusDataReader reader;
    reader.Parse(c.text);
    EXPECT_EQ(reader.Status(), c.status) << c.text;
    EXPECT_EQ(reader.Data(), c.data) << c.text;
  }
}

TEST(ScoreXmlReader, ReadsResponseThenPayload) {
  ScoreXmlReader reader;
  reader.Parse("<response><status>0</status><data>C0FFEE</data></response>");
  reader.Parse(
      "<scores>\n  <game><id>12</id></game>\n"
      "  <alltime>\n"
      "    <score><name>A</name><value>3000000000</value><mode>2</mode><description>d1</description></score>\n"
      "    <score>\n <name>B &amp; co</name> <value>-5</value> </score>\n"
      "    <score><name>C</name><value>9</value></score>\n"
      "  </alltime>\n"
      "  <score><name>loose</name></score>\n"
      "  <daily><score><name>D</name><value>1</value></score></daily>\n"
      "</scores>");
  EXPECT_EQ(reader.Status(), 0);
  EXPECT_EQ(reader.Data(), "C0FFEE");
  EXPECT_EQ(reader.Game(), 12);
  const ScoreList& all = reader.Alltime();
  ASSERT_EQ(all.Count(), 3u);  // the loose score is not kept
  // Each finished score went in front: the list holds them last first.
  EXPECT_EQ(all.GetAt(0)->name, "C");
  EXPECT_EQ(all.GetAt(1)->name, "B &amp; co");
  EXPECT_EQ(all.GetAt(1)->value, -5);
  EXPECT_EQ(all.GetAt(2)->name, "A");
  EXPECT_EQ(all.GetAt(2)->value, 3000000000LL);  // read in 64 bits
  EXPECT_EQ(all.GetAt(2)->mode, 2);
  EXPECT_EQ(all.GetAt(2)->description, "d1");
  EXPECT_EQ(all.GetAt(3), nullptr);
  EXPECT_EQ(reader.Daily().Count(), 1u);
  EXPECT_EQ(reader.Monthly().Count(), 0u);

  // A copy reverses once more: the document's order.
  ScoreList service("alltime");
  service.CopyFrom(all);
  EXPECT_EQ(service.GetAt(0)->name, "A");
  EXPECT_EQ(service.GetAt(2)->name, "C");
  EXPECT_EQ(all.Count(), 3u);
}

TEST(ScoreXmlReader, ScoresElementClearsTheFourListsAndIdAnywhereSetsTheGame) {
  ScoreXmlReader reader;
  reader.Parse("<x><reported><score><name>r</name></score></reported><weekly><score><name>w</name></score></weekly>"
               "<id>4</id></x>");
  EXPECT_EQ(reader.Weekly().Count(), 1u);
  EXPECT_EQ(reader.Reported().Count(), 1u);
  EXPECT_EQ(reader.Game(), 4);
  reader.Parse("<scores><monthly><score><id>9</id></score></monthly></scores>");
  EXPECT_EQ(reader.Weekly().Count(), 0u);
  EXPECT_EQ(reader.Reported().Count(), 1u);
  EXPECT_EQ(reader.Monthly().Count(), 1u);
  EXPECT_EQ(reader.Game(), 9);  // the last id read wins
}

TEST(ScoreList, OwnsCopiesAndReversesOnCopy) {
  ScoreList list;
  EXPECT_EQ(list.Name(), "alltime");
  for (const char* n : {"1", "2", "3"}) {
    auto r = std::make_unique<ScoreRecord>();
    r->Set(n, 10, 1, "x");
    list.AddFront(std::move(r));
  }
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.GetAt(0)->name, "3");
  ScoreList copy("daily");
  copy.CopyFrom(list);
  EXPECT_EQ(copy.Name(), "daily");
  EXPECT_EQ(copy.GetAt(0)->name, "1");
  list.Clear();
  EXPECT_EQ(copy.GetAt(2)->name, "3");  // the copy holds records of its own
  EXPECT_EQ(list.Count(), 0u);
}

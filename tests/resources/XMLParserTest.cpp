#include "framework/resources/XMLParser.h"

#include "TestFolder.h"

using Zuvi::XMLItem;
using Zuvi::XMLParser;

namespace {

// One line per item: kind, section path, value, then attributes or the
// instruction text.
std::string Describe(const XMLItem& item) {
  static const char* kinds[] = {"none", "start", "end", "text", "pi", "comment"};
  std::string s = std::string(kinds[item.type]) + "|" + item.sectionPath + "|" + item.value;
  for (const auto& [k, v] : item.attributeMap) s += "|" + k + "=" + v;
  if (item.type == Zuvi::XML_ITEM_INSTRUCTION) s += "|" + item.instructionText;
  return s;
}

struct Parsed {
  std::vector<std::string> items;
  std::string error;
  bool failed = false;
};

Parsed ParseAll(XMLParser& parser) {
  Parsed out;
  XMLItem item;
  while (parser.ReadNext(item)) out.items.push_back(Describe(item));
  out.error = parser.GetErrorText();
  out.failed = parser.HasFailed;
  return out;
}

Parsed ParseText(const std::string& text) {
  XMLParser parser;
  parser.OpenText(text);
  return ParseAll(parser);
}

using Items = std::vector<std::string>;

}  // namespace

TEST(XMLParser, ItemsOfWellFormedTexts) {
  struct Case {
    const char* text;
    Items items;
  };
  const Case cases[] = {
      {"<a x=\"1\" y = \"2\"><b/>hi  there</a>",
       {"start||a|x=1|y=2", "start|a|b", "end|a/b|b", "text|a|hi there", "end|a|a"}},
      // Forms of self-closing tags.
      {"<a/>", {"start||a", "end|a|a"}},
      {"<a />", {"start||a", "end|a|a"}},
      {"<a x=\"1\"/>", {"start||a|x=1", "end|a|a"}},
      {"<a x=\"1\" />", {"start||a|x=1", "end|a|a"}},
      {"<a x=\"dir/\">", {"start||a|x=dir", "end|a|a"}},
      // The later of two equal attributes wins; empty and unquoted values.
      {"<a k=\"1\" k=\"2\" e=\"\" f=\"x\"/>", {"start||a|e=|f=x|k=2", "end|a|a"}},
      {"<a url=\"p?a=b\" v=\"a > b\"></a>", {"start||a|url=p?a=b|v=a > b", "end|a|a"}},
      // Entities in names, values and texts.
      {"<t v=\"&lt;&gt;&amp;&quot;&apos;&nbsp;&cr;&#65;\">&lt;b&gt; &amp; c &x; d</t>",
       {"start||t|v=<>&\"' \n&", "text|t|<b> & c & d", "end|t|t"}},
      {"<t>a & b</t>", {"start||t", "text|t|a & b", "end|t|t"}},
      // Comments and the declaration.
      {"<?xml version=\"1.0\"?>\n<!-- note <x> -->\n<r/>",
       {"pi||xml| version=\"1.0\"", "start||r", "end|r|r"}},
      {"<!--x--><a>", {"start||!--x--", "start|!--x--|a"}},
      // A quote in a text keeps '<' ordinary until the next quote.
      {"<p>say \"<b>\" ok</p>", {"start||p", "text|p|say \"<b>\" ok", "end|p|p"}},
      // Nested section paths; white space after the document is its end.
      {"<Cakes>\n  <Cake id=\"1\">\n  </Cake>\n</Cakes>\n \n",
       {"start||Cakes", "start|Cakes|Cake|id=1", "end|Cakes/Cake|Cake", "end|Cakes|Cakes"}},
  };
  for (const Case& c : cases) {
    Parsed p = ParseText(c.text);
    EXPECT_EQ(p.items, c.items) << c.text;
    EXPECT_FALSE(p.failed) << c.text << ": " << p.error;
  }
}

// Start items take over the attribute maps of earlier ones: each must hold
// exactly its own tag's attributes, whatever came before, in whatever order,
// and whatever the caller did to the map it was handed.
TEST(XMLParser, AttributesNeverCarryOverBetweenItems) {
  std::string text = "<r>";
  Items expected = {"start||r"};
  auto add = [&](const std::string& tag, const std::string& attributes) {
    text += tag;
    expected.push_back(attributes);
    expected.push_back("end|r/i|i");
  };
  add("<i a=\"1\" b=\"2\"/>", "start|r|i|a=1|b=2");
  add("<i b=\"3\" a=\"4\"/>", "start|r|i|a=4|b=3");
  add("<i a=\"5\"/>", "start|r|i|a=5");
  add("<i a=\"6\" b=\"7\" c=\"8\"/>", "start|r|i|a=6|b=7|c=8");
  add("<i a=\"x\" a=\"y\"/>", "start|r|i|a=y");
  add("<i b=\"\" a=\"&amp;\"/>", "start|r|i|a=&|b=");
  add("<i c=\"9\" b=\"10\"/>", "start|r|i|b=10|c=9");  // the names of the caller's changed map
  // More different name sets than are kept, then the first again.
  for (int n = 0; n < 12; ++n) {
    std::string name = "n" + std::to_string(n);
    add("<i " + name + "=\"" + std::to_string(n) + "\" z=\"z\"/>", "start|r|i|" + name + "=" + std::to_string(n) + "|z=z");
  }
  add("<i a=\"11\" b=\"12\"/>", "start|r|i|a=11|b=12");
  text += "</r>";
  expected.push_back("end|r|r");

  XMLParser parser;
  parser.OpenText(text);
  XMLItem item;
  Items items;
  while (parser.ReadNext(item)) {
    items.push_back(Describe(item));
    // The caller changes the map of the item before the {b, c} one.
    if (items.size() == 12) {
      item.attributeMap.erase("a");
      item.attributeMap["c"] = "stale";
    }
  }
  EXPECT_FALSE(parser.HasFailed) << parser.GetErrorText();
  EXPECT_EQ(items, expected);
}

TEST(XMLParser, ErrorTexts) {
  struct Case {
    const char* text;
    const char* error;
    size_t itemsBefore;
  };
  const Case cases[] = {
      {"<a>text", "Unexpected End of File", 1},
      {"<a", "Unexpected End of File", 0},
      {"<a>\xe9t\xe9", "Unexpected End of File", 1},
      {"<a <b>", "Unexpected '<'", 0},
      {"<a>x > y</a>", "Unexpected '>'", 1},
      {"</a>", "Unexpected End", 0},
      {"<a></b>", "End 'b' Doesn't Match Start 'a'", 1},
      {"<a><b></a>", "End 'a' Doesn't Match Start 'b'", 2},
      {"<a>\x01</a>", "Illegal Character", 1},
  };
  for (const Case& c : cases) {
    Parsed p = ParseText(c.text);
    EXPECT_TRUE(p.failed) << c.text;
    EXPECT_EQ(p.error, c.error) << c.text;
    EXPECT_EQ(p.items.size(), c.itemsBefore) << c.text;
  }
  // A control character inside quotes is ordinary.
  EXPECT_FALSE(ParseText("<a v=\"\x01\"/>").failed);
}

TEST(XMLParser, LineNumbersCountLineFeeds) {
  XMLParser parser;
  parser.OpenText("<a>\n<b>\n\n</b>\n</c>");
  EXPECT_EQ(parser.lineNumber, 1);
  XMLItem item;
  while (parser.ReadNext(item)) {
  }
  EXPECT_TRUE(parser.HasFailed);
  EXPECT_EQ(parser.lineNumber, 5);
  EXPECT_EQ(parser.GetFileName(), "");
}

class XMLParserFiles : public TestFolder {};

TEST_F(XMLParserFiles, FileAndBufferReadAlikeWithCarriageReturns) {
  std::string text = "<?xml version=\"1.0\"?>\r\n<Levels>\r\n  <Level name=\"a\r\nb\">One</Level>\r\n</Levels>\r\n";
  ASSERT_TRUE(Platform::WriteFileAtomic(Path("Levels.xml"), text));

  XMLParser fromFile;
  ASSERT_TRUE(fromFile.OpenFile(Path("levels.XML")));
  EXPECT_EQ(fromFile.GetFileName(), Path("levels.XML"));
  Parsed file = ParseAll(fromFile);
  EXPECT_FALSE(file.failed) << file.error;
  EXPECT_EQ(fromFile.lineNumber, 6);

  XMLParser fromBuffer;
  ASSERT_TRUE(fromBuffer.OpenBuffer(text.data(), int(text.size()), "properties\\levels.xml"));
  EXPECT_EQ(fromBuffer.GetFileName(), "properties\\levels.xml");
  Parsed buffer = ParseAll(fromBuffer);
  EXPECT_FALSE(buffer.failed) << buffer.error;

  Items expected = {"pi||xml| version=\"1.0\"", "start||Levels", "start|Levels|Level|name=a\nb", "text|Levels/Level|One",
                    "end|Levels/Level|Level", "end|Levels|Levels"};
  EXPECT_EQ(file.items, expected);
  expected[2] = "start|Levels|Level|name=a\r\nb";  // quoted values keep their carriage returns
  EXPECT_EQ(buffer.items, expected);

  XMLParser missing;
  EXPECT_FALSE(missing.OpenFile(Path("none.xml")));
  EXPECT_TRUE(missing.HasFailed);
  EXPECT_EQ(missing.lineNumber, 0);
  EXPECT_EQ(missing.GetErrorText(), "Unable to open file " + Path("none.xml"));
}

#include "framework/resources/XMLParser.h"

#include <functional>
#include <map>
#include <random>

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

// The parser with its shortcuts off: the rules one character at a time.
class CharacterParser : public XMLParser {
 public:
  CharacterParser() { mShortcuts = false; }
};

// Every field of every item, with the line after it, then how the reading
// ended.
Items Trace(XMLParser& parser) {
  Items out;
  XMLItem item;
  while (parser.ReadNext(item))
    out.push_back(Describe(item) + "|[" + item.instructionText + "]@" + std::to_string(parser.lineNumber));
  out.push_back("end@" + std::to_string(parser.lineNumber) + (parser.HasFailed ? " " + parser.GetErrorText() : ""));
  return out;
}

// The document read with the shortcuts and without, as a text and as a
// buffer, must give the same items, errors and lines.
void ExpectSameBothWays(const std::string& text) {
  XMLParser fast;
  CharacterParser slow;
  fast.OpenText(text);
  slow.OpenText(text);
  Items expected = Trace(slow);
  ASSERT_EQ(Trace(fast), expected) << text;
  XMLParser buffer;
  ASSERT_TRUE(buffer.OpenBuffer(text.data(), int(text.size()), "b.xml"));
  ASSERT_EQ(Trace(buffer), expected) << text;
}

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

// Start items reuse the attribute entries of earlier ones: each must hold
// exactly its own tag's attributes, whatever came before, in whatever order,
// and whatever the caller did to the attributes it was handed.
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
  // Many different name sets, then the first again.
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

// A start item's attributes are the parser's again once the next item is
// read: whatever the caller did to them, or kept of them, the items stay
// right and what the caller kept stays as it was.
TEST(XMLParser, MapsTheCallerChangedOrKept) {
  using Map = Zuvi::XMLAttributes;
  const std::string tag = "<i a=\"1\" b=\"2\"/>";
  const std::string expected = "start|r|i|a=1|b=2";
  struct Case {
    const char* what;
    std::function<void(XMLItem&, Map&)> change;
    Map kept;
  };
  const Case cases[] = {
      {"erase and insert", [](XMLItem& item, Map&) { item.attributeMap.erase("a"), item.attributeMap["c"] = "3"; }, {}},
      {"rename an entry", [](XMLItem& item, Map&) {
         std::string value = item.attributeMap["a"];
         item.attributeMap.erase(item.attributeMap.find("a"));
         item.attributeMap["c"] = value;
       }, {}},
      {"rename in place", [](XMLItem& item, Map&) {
         std::string value = item.attributeMap["a"];
         item.attributeMap.erase("a");
         item.attributeMap.insert({"aa", value});
       }, {}},
      {"add", [](XMLItem& item, Map&) { item.attributeMap["c"] = "3"; }, {}},
      {"clear", [](XMLItem& item, Map&) { item.attributeMap.clear(); }, {}},
      {"take the map", [](XMLItem& item, Map& kept) { kept.swap(item.attributeMap); }, {{"a", "1"}, {"b", "2"}}},
      {"move the map", [](XMLItem& item, Map& kept) { kept = std::move(item.attributeMap); }, {{"a", "1"}, {"b", "2"}}},
      {"copy the map", [](XMLItem& item, Map& kept) { kept = item.attributeMap; }, {{"a", "1"}, {"b", "2"}}},
      {"take an entry", [](XMLItem& item, Map& kept) {
         kept.insert(*item.attributeMap.find("a"));
         item.attributeMap.erase("a");
         item.attributeMap["c"] = "3";
       }, {{"a", "1"}}},
      {"change the values", [](XMLItem& item, Map&) { item.attributeMap["a"] = "x", item.attributeMap["b"].clear(); }, {}},
  };
  for (const Case& c : cases) {
    XMLParser parser;
    parser.OpenText("<r>" + tag + tag + tag + "<i c=\"3\" a=\"4\"/>" + tag + "</r>");
    XMLItem item;
    Map kept;
    Items items;
    while (parser.ReadNext(item)) {
      items.push_back(Describe(item));
      if (items.size() == 4) c.change(item, kept);
    }
    EXPECT_EQ(items, (Items{"start||r", expected, "end|r/i|i", expected, "end|r/i|i", expected, "end|r/i|i",
                            "start|r|i|a=4|c=3", "end|r/i|i", expected, "end|r/i|i", "end|r|r"}))
        << c.what;
    EXPECT_EQ(kept, c.kept) << c.what;
  }
  // Two items in turn: each keeps the map it was handed.
  XMLParser parser;
  parser.OpenText("<r>" + tag + tag + tag + "</r>");
  XMLItem first, second;
  ASSERT_TRUE(parser.ReadNext(first) && parser.ReadNext(first));
  ASSERT_EQ(Describe(first), expected);
  while (parser.ReadNext(second)) {
  }
  EXPECT_FALSE(parser.HasFailed);
  EXPECT_EQ(Describe(first), expected);
}

TEST(XMLParser, ShortcutsReadAsTheRules) {
  const char* documents[] = {
      "<a x=\"1\" y=\"2\"><b/>hi  there</a>",
      "<r>\n  <i a=\"1\" b=\"2\"/>\n  <i a=\"3\" b=\"4\"/>\n  <i b=\"5\" a=\"6\"/>\n  <i a=\"7\"/>\n</r>\n",
      // Names, spacing and values the shortcuts must leave alone or read alike.
      "<r><i a=\"1\"b=\"2\"/><i a=\"1\"\n\tb=\"2\"/><i a = \"1\"/><i a=1/><i a=\"x/\"/><i a=\"x/\" /></r>",
      "<r><i a=\"1\" a=\"2\"/><i a=\"1\" a=\"2\"/><i a=\"&amp;&lt;\" b=\"&x\"/><i a=\"&amp;&lt;\" b=\"&x\"/></r>",
      "<r><i a=\"line\none\"/><i a=\"line\r\ntwo\"/><i a=\"\"/><i a=\"\" /></r>",
      "<r><a&amp;b/><a/b/><a/ ><a x=\"1\"/ ><a\tx=\"1\"/><a x=\"1\"\n/></r>",
      "<r><i a=\"1\" b=\"2\" c=\"3\"/><i a=\"1\" b=\"2\"/><i a=\"1\" b=\"2\" c=\"3\" d=\"4\"/></r>",
      // Texts: runs of white space, references, quotes, ends.
      "<t>  a  b\tc\nd \n e  </t><t>&amp; x &lt;&gt; &nbsp;&cr;&#1; &amp</t><t>a&b;c</t>",
      "<t>say \"<b>\" ok</t><t>a > b</t>",
      "<t>a\x01b</t>",
      "<t>tail",
      "<t>tail  ",
      "<t></t>\n  text after",
      "<t></t>\n  \n",
      // Instructions, comments, odd tags, errors.
      "<?xml version=\"1.0\"?>\n<!-- c <x> -->\n<!--x--><r/>",
      "<r><!-- a -- b --></r><?pi x?>",
      "</a>",
      "<a></b>",
      "<a><b></a>",
      "<a <b>",
      "<a x=\"1\" <b>",
      "<a x=\"1",
      "<a x=\"1\"",
      "<a\x01/>",
      "<a x=\"\x01\"/>",
      "<\xe9l\xe8ve nom=\"\xe9\"/>",
      "<a></a/>",
      "< a/>",
      "<a>< /a>",
      "<>",
      "<a>\n</a>\r\n<b/>",
  };
  for (const char* d : documents) ExpectSameBothWays(d);
}

// Documents made from tokens at random, well formed or not: shapes of
// attributes that come back, grow, shrink and reorder, references,
// white space of every kind and stray markup.
TEST(XMLParser, ShortcutsReadRandomDocumentsAsTheRules) {
  std::mt19937 random(12345);
  auto pick = [&](std::initializer_list<const char*> choices) {
    return std::string(choices.begin()[random() % choices.size()]);
  };
  auto space = [&] { return pick({" ", " ", " ", "  ", "\n", "\n    ", "\t", "\r\n", ""}); };
  auto value = [&] {
    return pick({"1", "", "x/", "a b", "&amp;", "p&lt;q", "&x", "&#9;", "line\nline", "=", "a>b", "<", "?", "/", "&amp;/",
                 "longer value with words"});
  };
  // Names alike in their first eight bytes, and bytes above 0x7F, which
  // order as unsigned.
  auto name = [&] {
    return pick({"a", "b", "id", "path", "x&amp;", "n", "cols", "position", "position_x", "position_y", "\xe9", "Z"});
  };
  auto text = [&] {
    return pick({"t", "two  words", " lead", "trail ", "a\tb", "x &amp; y", "&lt;&gt;", "q\"", "\"q\"", "a>b", "&", "\x01",
                 "\xe9t\xe9", ""});
  };
  for (int round = 0; round < 3000; ++round) {
    std::string doc = random() % 4 == 0 ? "<?xml version=\"1.0\"?>" + space() : "";
    std::vector<std::string> open;
    int steps = 1 + int(random() % 40);
    for (int step = 0; step < steps; ++step) {
      switch (random() % 10) {
        case 0:
        case 1:
        case 2:
        case 3: {
          std::string tag = pick({"i", "i", "j", "Image", "a"});
          doc += "<" + tag;
          int count = random() % 16 == 0 ? 20 : int(random() % 5);
          for (int k = 0; k < count; ++k)
            doc += (random() % 8 == 0 ? space() : " ") + name() + (random() % 10 == 0 ? " = " : "=") +
                   (random() % 12 == 0 ? value() : "\"" + value() + "\"");
          int close = int(random() % 4);
          doc += close == 0 ? "/>" : close == 1 ? space() + "/>" : ">";
          if (close > 1) open.push_back(tag);
          break;
        }
        case 4:
        case 5:
          if (!open.empty()) {
            doc += "</" + open.back() + (random() % 10 == 0 ? " " : "") + ">";
            open.pop_back();
          }
          break;
        case 6:
        case 7:
          doc += text();
          break;
        case 8:
          doc += space();
          break;
        default:
          doc += pick({"<!-- c -->", "<!--c-->", "<?p x?>", "<", ">", "\"", "/", "&amp;", "</x>"});
          break;
      }
    }
    while (!open.empty() && random() % 8 != 0) {
      doc += space() + "</" + open.back() + ">";
      open.pop_back();
    }
    doc += space();
    ExpectSameBothWays(doc);
    if (HasFatalFailure()) return;
  }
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

TEST(XMLParser, SectionPathsStopAtTheirLimit) {
  // Every item copies the section path: deep nesting stops the reading as
  // soon as the path outgrows the limit, with no item carrying more.
  auto nested = [](const std::string& name, size_t levels) {
    std::string text;
    for (size_t i = 0; i < levels; ++i) text += "<" + name + ">";
    text += "x";
    for (size_t i = 0; i < levels; ++i) text += "</" + name + ">";
    return text;
  };
  const size_t limit = XMLParser::kMaxSectionPath;
  struct Case {
    std::string label, text;
    bool fails;
  };
  const std::string longName(limit + 1, 'n');
  const Case cases[] = {
      {"path exactly at the limit", nested("a", (limit + 1) / 2), false},
      {"one level more", nested("a", (limit + 1) / 2 + 1), true},
      {"100,000 levels", nested("a", 100000), true},
      {"one name longer than the limit", "<" + longName + "><b/></" + longName + ">", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (bool shortcuts : {true, false}) {
      XMLParser fast;
      CharacterParser slow;
      XMLParser& parser = shortcuts ? fast : static_cast<XMLParser&>(slow);
      parser.OpenText(c.text);
      XMLItem item;
      size_t longest = 0, items = 0;
      while (parser.ReadNext(item)) {
        longest = std::max(longest, item.sectionPath.size());
        ++items;
      }
      EXPECT_EQ(parser.HasFailed, c.fails);
      EXPECT_LE(longest, limit);
      if (c.fails) {
        EXPECT_EQ(parser.GetErrorText(), "Elements Nested Too Deeply");
        EXPECT_LE(items, limit / 2 + 2);
      }
    }
  }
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

// A file is read whole whatever its size against the block the reading
// starts with, its CR LF line ends read as LF.
TEST_F(XMLParserFiles, FilesOfEverySizeReadWhole) {
  const size_t block = size_t(1) << 16;
  for (size_t size : {size_t(0), size_t(900), block - 1, block, block + 1, 3 * block + 5}) {
    std::string text;
    if (size > 0) {
      const std::string closing = "</r>\r\n";
      text = "<r>\r\n";
      for (int n = 0; text.size() + 40 < size; ++n) text += "<e a=\"" + std::to_string(n) + "\">t " + std::to_string(n) + "</e>\r\n";
      text.append(size - text.size() - closing.size(), ' ');
      text += closing;
    }
    ASSERT_EQ(text.size(), size);
    ASSERT_TRUE(Platform::WriteFileAtomic(Path("Sized.xml"), text));
    XMLParser fromFile;
    ASSERT_TRUE(fromFile.OpenFile(Path("Sized.xml")));
    std::string lines = text;
    for (size_t at; (at = lines.find("\r\n")) != std::string::npos;) lines.erase(at, 1);
    XMLParser fromText;
    fromText.OpenText(lines);
    const Items items = Trace(fromFile);
    EXPECT_EQ(items, Trace(fromText)) << size;
    EXPECT_EQ(items.size() > 3, size > 0) << size;
  }
}

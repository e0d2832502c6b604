// The shape check that guards TinyXML from outside text: the limits, the
// markup that opens no element, and a random comparison showing that it
// never lets through a document that TinyXML would nest or spread further.
#include "framework/resources/XmlShape.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Zuvi::XmlShapeLimits;

std::string Repeat(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

XmlShapeLimits Limits(int depth, int attributes, int children) {
  XmlShapeLimits limits;
  limits.maxDepth = depth;
  limits.maxAttributes = attributes;
  limits.maxChildren = children;
  return limits;
}

TEST(XmlShape, LimitsAndTheMarkupThatOpensNoElement) {
  const XmlShapeLimits limits = Limits(4, 3, 5);
  struct Case {
    const char* label;
    std::string text;
    const char* refusal;  // null: fits
  };
  const Case cases[] = {
      {"at every limit", "<?xml version=\"1.0\"?><r><a><b><c x='1' y=\"2\" z=\"3\"/></b></a><d/><d/><d/><d/></r>",
       nullptr},
      {"one level too deep", "<r><a><b><c><d/></c></b></a></r>", "nested deeper than 4 levels"},
      {"unclosed levels", Repeat("<a>", 100000), "nested deeper than 4 levels"},
      {"closed siblings stay shallow", "<r>" + Repeat("<a><b/></a>", 5) + "</r>", nullptr},
      {"one attribute too many", "<r a='1' b='2' c='3' d='4'/>", "more than 3 attributes"},
      {"100,000 attributes", "<r" + Repeat(" a=\"1\"", 100000) + "/>", "more than 3 attributes"},
      {"one child too many", "<r>" + Repeat("<a/>", 6) + "</r>", "more than 5 elements inside one element"},
      {"too many at the top", Repeat("<a/>", 6), "more than 5 elements inside one element"},
      {"comments, CDATA and DOCTYPE hide tags", "<!DOCTYPE r><r><!--<a><b><c><d><e>--><![CDATA[<a><b><c><d>]]></r>",
       nullptr},
      {"quoted values hide tags and ends", "<r a=\"<b><c><d><e>\" b = '/>' c=\">\"><s/></r>", nullptr},
      {"a quote not after '=' hides nothing", "<r x'><a><b><c><d>'/>", "nested deeper than 4 levels"},
      {"stray end tags close nothing", "</x></x></x><r><a><b><c><d>", "nested deeper than 4 levels"},
      {"letters from 127 up open elements", "<r><\xC3\xA9><\x7F><_><e>", "nested deeper than 4 levels"},
      {"markup that is no element", "<r><1><-><?pi?><!x></r>", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string reason = "untouched";
    bool fits = Platform::XmlShapeFits(c.text, limits, &reason);
    EXPECT_EQ(fits, c.refusal == nullptr);
    if (c.refusal)
      EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
    else
      EXPECT_EQ(reason, "untouched");
  }
}

TEST(XmlShape, ParseRefusesBeforeTinyXmlReadsAndReportsItsErrors) {
  TiXmlDocument document;
  std::string error;
  // Deep enough to overflow TinyXML's stack were it read.
  const std::string deep = Repeat("<a>", 1000000);
  EXPECT_FALSE(Zuvi::ParseXmlWithin(deep, document, XmlShapeLimits(), error));
  EXPECT_EQ(error, "elements nested deeper than 32 levels");
  EXPECT_EQ(document.FirstChild(), nullptr);

  EXPECT_FALSE(Zuvi::ParseXmlWithin("<a><b></a>", document, XmlShapeLimits(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(document.FirstChild(), nullptr);

  ASSERT_TRUE(Zuvi::ParseXmlWithin("<Players current=\"Ann\"><Player name=\"Ann\"/></Players>", document,
                                   XmlShapeLimits(), error));
  ASSERT_NE(document.RootElement(), nullptr);
  EXPECT_STREQ(document.RootElement()->Attribute("current"), "Ann");
}

// The deepest element and the most attributes of one element in what
// TinyXML built, without recursion.
void MeasureTree(const TiXmlNode* top, int& depth, int& attributes) {
  depth = attributes = 0;
  std::vector<std::pair<const TiXmlNode*, int>> stack;
  for (const TiXmlNode* child = top->FirstChild(); child; child = child->NextSibling()) stack.push_back({child, 1});
  while (!stack.empty()) {
    auto [node, level] = stack.back();
    stack.pop_back();
    if (const TiXmlElement* element = node->ToElement()) {
      depth = std::max(depth, level);
      int count = 0;
      for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) ++count;
      attributes = std::max(attributes, count);
    }
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
      stack.push_back({child, level + 1});
  }
}

TEST(XmlShape, NeverLetsThroughMoreThanTinyXmlWouldBuild) {
  // Random documents of the pieces where a scan and TinyXML could disagree;
  // whatever the check lets through, TinyXML builds within the limits
  // (also when it stops at an error: what it read stays in the document).
  const char* pieces[] = {"<a>", "</a>", "<b/>", "<c x=\"1\">", "<!--", "-->", "<![CDATA[", "]]>", "<?xml v='1'?>",
                          "<!DOCTYPE d>", "=", "\"", "'", ">", "/", " ", "t", "<", "<1>", " y='>'", " z=\"/\"",
                          "</c>", "<\xE9>"};
  std::mt19937 random(20240611);
  const XmlShapeLimits limits = Limits(3, 2, 1000);
  int refused = 0, accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    int length = 1 + int(random() % 24);
    for (int i = 0; i < length; ++i) text += pieces[random() % std::size(pieces)];
    if (!Platform::XmlShapeFits(text, limits)) {
      ++refused;
      continue;
    }
    ++accepted;
    TiXmlDocument document;
    document.Parse(text.c_str());
    int depth = 0, attributes = 0;
    MeasureTree(&document, depth, attributes);
    ASSERT_LE(depth, limits.maxDepth) << text;
    ASSERT_LE(attributes, limits.maxAttributes) << text;
  }
  // Both sides of the check were exercised.
  EXPECT_GT(refused, 300);
  EXPECT_GT(accepted, 1000);
}

}  // namespace

/*
 * Feeds short description texts to DescParser and compares the outcome with exact strings, numbers
 * and error texts. A recording subclass supplies ExecuteCommand, which LoadText and LoadFile call
 * for a command they have split off, and it fills the define map that the Resolve methods read.
 * Tests of resolving therefore load their Define commands first, then tokenize separate text and
 * resolve the elements it yields. FormatElement turns parsed trees back into text, so that whole
 * lists can be compared in one line.
 */
#include "framework/resources/DescParser.h"

#include "TestFolder.h"

using namespace Zuvi;

namespace {

// Records every command as text with the line it began on; "Define name
// value" adds a definition; "Fail" fails.
class RecordingParser : public DescParser {
 public:
  // The map holds raw pointers to elements that ExecuteCommand allocated, so they are freed here.
  ~RecordingParser() override {
    for (auto& [name, element] : mDefineMap) delete element;
  }
  // The first element is cast to a single without looking at isList. That relies on a command
  // starting with a plain word; LoadText reports "Missing Command" when a list stands there. A
  // Define without exactly three elements is only recorded and still succeeds.
  bool ExecuteCommand(ListDataElement* params) override {
    commands.push_back(std::to_string(mCurrentLineNum) + ":" + FormatElement(params));
    const std::string& word = static_cast<SingleDataElement*>(params->elements[0])->value;
    if (word == "Fail") return Fail("told to");
    if (word == "Define" && params->elements.size() == 3) {
      std::string name = ToUpper(static_cast<SingleDataElement*>(params->elements[1])->value);
      DataElement* value = params->elements[2];
      DataElement* stored;
      if (value->isList) {
        auto* list = new ListDataElement();
        // Names inside the list are resolved now, before it is stored, so a name must be defined
        // ahead of the list that uses it. On failure the partly built list is not in the map yet
        // and has to be deleted here; returning false ends the load.
        if (!ResolveList(static_cast<ListDataElement*>(value), list)) {
          delete list;
          return false;
        }
        stored = list;
      } else {
        // The value still sits in the command's own list, so the map gets a separate copy that it
        // can delete later.
        stored = value->Duplicate();
      }
      // For a new name operator[] first creates a null entry, and deleting null does nothing. For
      // a repeated name this frees the old value before the next line replaces it.
      delete mDefineMap[name];
      mDefineMap[name] = stored;
    }
    return true;
  }
  // Gives the map upper-case keys, which lets "sizes" find a define written as SIZES. The cast to
  // unsigned char is needed because toupper is undefined for negative char values.
  static std::string ToUpper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  std::vector<std::string> commands;
};

// Hands back the list even when tokenizing failed, so callers can look at the tokens gathered up
// to the error. Keep the returned list alive while using pointers taken from its elements.
std::unique_ptr<ListDataElement> Tokens(DescParser& parser, const std::string& text, bool* ok = nullptr) {
  auto list = std::make_unique<ListDataElement>();
  bool result = parser.Tokenize(text, list.get(), false);
  if (ok) *ok = result;
  return list;
}

}  // namespace

// The formatted tokens are compared for failing texts too: what was read before the error stays in
// the list. So "a (1 2" still yields (a, (1, 2)), and an unclosed quote keeps its text as a token.
// A list needs a separator before it, which is why "a(1)" fails while "Cmd (1" does not. A
// backslash is dropped and the character after it is taken literally, so an escaped blank joins "b
// c" into one token.
TEST(DescParser, TokenizerTable) {
  struct Case {
    const char* text;
    const char* formatted;  // the tokens as a list
    const char* error;      // nullptr: succeeds
  };
  const Case cases[] = {
      {"a, b", "(a, b)", nullptr},
      {"a b", "(a, b)", nullptr},
      {"a\t,\n, b", "(a, b)", nullptr},
      {"Cmd (1, 2 (x y)) 'q r' \"s;t\"", "(Cmd, (1, 2, (x, y)), 'q r', \"s;t\")", nullptr},
      {"a \"x\\\"y\" b\\ c", "(a, \"x\"y\", b c)", nullptr},
      {"a 'it\"s'", "(a, 'it\"s')", nullptr},
      {"a(1)", "(a)", "Unexpected List Start"},
      {"a )", "(a)", "Unexpected List End"},
      {"a (1 2", "(a, (1, 2))", "Unterminated List"},
      {"a 'x", "(a, 'x)", "Unterminated Single Quotes"},
      {"a \"x", "(a, \"x)", "Unterminated Double Quotes"},
  };
  for (const Case& c : cases) {
    RecordingParser parser;
    bool ok = false;
    auto list = Tokens(parser, c.text, &ok);
    EXPECT_EQ(ok, c.error == nullptr) << c.text;
    EXPECT_EQ(parser.FormatElement(list.get()), c.formatted) << c.text;
    EXPECT_EQ(parser.GetErrorText(), c.error ? c.error : "") << c.text;
  }
}

TEST(DescParser, UnquotingAndLiterals) {
  const std::pair<const char*, const char*> unquote[] = {
      {"\"\"", "\""}, {"\"a\"\"b\"\"c\"", "a\"b\"c"}, {"'it''s'", "it's"}, {"'say \"hi\"'", "say \"hi\""},
      {"plain", "plain"}, {"a\"b", "a\"b"},
  };
  for (auto [in, out] : unquote) EXPECT_EQ(UnquoteString(in), out) << in;
  // Being a literal decides whether a token may stand for itself: ResolveList lets 2.5 through
  // below, but must find a define for a bare word such as size.
  for (const char* t : {"0", "-5", "+1", "'x'", "\"y\""}) EXPECT_TRUE(IsLiteralToken(t)) << t;
  for (const char* t : {"", "x5", "_a", "(", "."}) EXPECT_FALSE(IsLiteralToken(t)) << t;
}

TEST(DescParser, LoadingSplitsCommandsAtSemicolons) {
  RecordingParser parser;
  ASSERT_TRUE(parser.LoadText(
      "# a comment line\n"
      "First a b;\n"
      "  Second 'x;y'\r\n"
      "    # comment inside the command\n"
      "    \"q\\\";z\" (1,\n2);Third;\n"
      "\n"
      "Last"))
      << parser.GetErrorText();
  EXPECT_EQ(parser.commands, (std::vector<std::string>{"2:(First, a, b)", "3:(Second, 'x;y', \"q\";z\", (1, 2))",
                                                       "6:(Third)", "8:(Last)"}));
  EXPECT_EQ(parser.GetCommandLine(), 0);

  RecordingParser ending;
  EXPECT_TRUE(ending.LoadText("Only;"));
  EXPECT_EQ(ending.commands, std::vector<std::string>{"1:(Only)"});

  RecordingParser empty;
  // Empty text is a failure for LoadText, whereas LoadFile accepts an empty file, as the file test
  // further down shows.
  EXPECT_FALSE(empty.LoadText(""));
  EXPECT_TRUE(empty.commands.empty());
}

TEST(DescParser, LoadingStopsAtTheFirstFailure) {
  RecordingParser parser;
  EXPECT_FALSE(parser.LoadText("A;\nFail;\nB;"));
  EXPECT_EQ(parser.commands, (std::vector<std::string>{"1:(A)", "2:(Fail)"}));
  EXPECT_EQ(parser.GetErrorText(), "told to");

  RecordingParser list;
  EXPECT_FALSE(list.LoadText("(a b) c;"));
  EXPECT_EQ(list.GetErrorText(), "Missing Command");

  RecordingParser bad;
  // Commands run as they are split off, not after the whole text has been checked. A has already
  // been executed when the second command fails to tokenize, so a failed load can leave effects
  // behind.
  EXPECT_FALSE(bad.LoadText("A;\nB x(1);\nC;"));
  EXPECT_EQ(bad.GetErrorText(), "Unexpected List Start");
  EXPECT_EQ(bad.commands, std::vector<std::string>{"1:(A)"});
}

TEST(DescParser, DefinesResolveWithoutRegardToCase) {
  RecordingParser parser;
  ASSERT_TRUE(parser.LoadText("Define SIZES (1, 0x1F, -5);\nDefine Name 'Posy''s';\nDefine A 'ay';\n"
                              "Define Nested (a (1 2));"))
      << parser.GetErrorText();

  std::vector<int> ints;
  auto sizes = Tokens(parser, "sizes");
  EXPECT_TRUE(parser.ResolveInts(sizes->elements[0], ints));
  EXPECT_EQ(ints, (std::vector<int>{1, 31, -5}));

  auto list = Tokens(parser, "(name 2.5 \"\"\"\" size)");
  ListDataElement resolved;
  // One unknown name fails the whole list. The same target is used again for the good list, and
  // its text then shows four elements only, so nothing lingers from the failed call.
  EXPECT_FALSE(parser.ResolveList(static_cast<ListDataElement*>(list->elements[0]), &resolved));
  EXPECT_EQ(parser.GetErrorText(), "Unable to Dereference \"size\"");
  auto good = Tokens(parser, "(name 2.5 \"\" sizes)");
  ASSERT_TRUE(parser.ResolveList(static_cast<ListDataElement*>(good->elements[0]), &resolved));
  EXPECT_EQ(parser.FormatElement(&resolved), "('Posy''s', 2.5, \", (1, 0x1F, -5))");

  std::string s;
  auto words = Tokens(parser, "NAME undefined (x) nested");
  EXPECT_TRUE(parser.ResolveString(words->elements[0], s));
  EXPECT_EQ(s, "Posy's");
  // ResolveString falls back to the word itself when no define exists. It fails only for a list,
  // whether written out or reached through a name.
  EXPECT_TRUE(parser.ResolveString(words->elements[1], s));
  EXPECT_EQ(s, "undefined");
  EXPECT_FALSE(parser.ResolveString(words->elements[2], s));
  EXPECT_FALSE(parser.ResolveString(words->elements[3], s));

  std::vector<std::string> strings;
  // ResolveStrings wants a flat list: a nested list, a define holding a single value and an
  // unknown name all fail. Unlike ResolveString, it does not fall back to the unknown word.
  EXPECT_FALSE(parser.ResolveStrings(words->elements[3], strings)) << "a list inside";
  EXPECT_TRUE(strings.empty());
  EXPECT_FALSE(parser.ResolveStrings(words->elements[0], strings)) << "a single define";
  EXPECT_FALSE(parser.ResolveStrings(words->elements[1], strings));
  EXPECT_EQ(parser.GetErrorText(), "Unable to Dereference \"undefined\"");

  std::vector<double> doubles;
  auto numbers = Tokens(parser, "(1.5 -.25) (1 x2)");
  EXPECT_TRUE(parser.ResolveDoubles(numbers->elements[0], doubles));
  EXPECT_EQ(doubles, (std::vector<double>{1.5, -0.25}));
  EXPECT_FALSE(parser.ResolveDoubles(numbers->elements[1], doubles));

  ListDataElement target;
  EXPECT_TRUE(parser.ResolveListValue(sizes->elements[0], &target));
  EXPECT_EQ(parser.FormatElement(&target), "(1, 0x1F, -5)");
  EXPECT_FALSE(parser.ResolveListValue(words->elements[0], &target));
}

class DescParserFiles : public TestFolder {};

TEST_F(DescParserFiles, LoadFile) {
  ASSERT_TRUE(Platform::WriteFileAtomic(Path("Font.txt"), std::string("A 1;\nB 2;\n")));
  ASSERT_TRUE(Platform::WriteFileAtomic(Path("empty.txt"), std::string()));
  RecordingParser parser;
  // The name differs from the written one in case, so the load has to find the file regardless of
  // case.
  EXPECT_TRUE(parser.LoadFile(Path("font.TXT")));
  EXPECT_EQ(parser.commands, (std::vector<std::string>{"1:(A, 1)", "2:(B, 2)"}));
  RecordingParser empty;
  EXPECT_TRUE(empty.LoadFile(Path("empty.txt")));
  RecordingParser missing;
  EXPECT_FALSE(missing.LoadFile(Path("none.txt")));
  // A missing file sets no error text; only the return value tells the caller.
  EXPECT_EQ(missing.GetErrorText(), "");
}

TEST(DataElements, CopiesAreDeep) {
  ListDataElement list;
  list.elements.push_back(new SingleDataElement("a"));
  auto* inner = new ListDataElement();
  inner->elements.push_back(new SingleDataElement("b"));
  list.elements.push_back(inner);
  std::unique_ptr<DataElement> copy(list.Duplicate());
  ListDataElement assigned;
  assigned.elements.push_back(new SingleDataElement("old"));
  assigned = list;
  // The source is changed after both copies were made. A copy that shared the inner list would now
  // show "changed", and "old" must be gone from the assigned list.
  static_cast<SingleDataElement*>(inner->elements[0])->value = "changed";
  RecordingParser p;
  EXPECT_EQ(p.FormatElement(copy.get()), "(a, (b))");
  EXPECT_EQ(p.FormatElement(&assigned), "(a, (b))");
  EXPECT_TRUE(copy->isList);
}

/*
 * Checks the string helpers against literal expected results: formatting, case and trimming,
 * number parsing, and path handling. Many of the tests loop over a local table of cases and stream
 * the input into the check, so a failure names its row. The parsing tests preset the output to 99,
 * because rejected text must set it to 0 and not merely leave it alone. The tests share no state
 * and can run in any order.
 */
#include "framework/app/StringHelpers.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Zuvi;

// --- formatting -----------------------------------------------------------

TEST(FormatStringTest, LengthsAroundTheFirstBufferAndTheCut) {
  struct Case {
    size_t length;
    size_t expected;
  };
  // The rows step across 160, 320 and 1310720, where an off-by-one in the room for the terminating
  // zero would show. Output is kept whole up to 1310720 characters, so 1310721 and 2000000 both
  // give 1310720.
  for (Case c : {Case{0, 0}, Case{159, 159}, Case{160, 160}, Case{161, 161}, Case{320, 320}, Case{321, 321},
                 Case{1000000, 1000000}, Case{1310720, 1310720}, Case{1310721, 1310720},
                 Case{2000000, 1310720}}) {
    std::string text(c.length, 'q');
    // A last character unlike the others exposes a lost or overwritten end. The guard is needed
    // because back() on an empty string is undefined.
    if (c.length > 0) text.back() = 'z';
    std::string out = FormatString("%s", text.c_str());
    ASSERT_EQ(out.size(), c.expected) << "input length " << c.length;
    EXPECT_EQ(out, text.substr(0, c.expected)) << "input length " << c.length;
  }
}

TEST(FormatStringTest, SeveralArgumentsSurviveBufferGrowth) {
  std::string big(5000, 'b');
  // The 5000-character argument stands before most of the others, so they must still be read
  // correctly when formatting is repeated with more room; a va_list that has been used up cannot
  // simply be used again.
  std::string out = FormatString("%d|%s|%08X|%.2f|%hs|%x", -42, big.c_str(), 0xBEEFu, 3.14159, "narrow", 255);
  EXPECT_EQ(out, "-42|" + big + "|0000BEEF|3.14|narrow|ff");

  // The cut falls inside the arguments: what precedes it is kept intact.
  std::string huge(1310700, 'h');
  out = FormatString("%s-%d-%s", huge.c_str(), 12345, "tail that will be cut off");
  ASSERT_EQ(out.size(), 1310720u);
  // The 1310700 characters leave room for 20 more: "-12345-" takes 7 and the first 13 of the last
  // argument fill the rest.
  EXPECT_EQ(out.substr(1310700), "-12345-tail that wil");
}

TEST(FormatStringTest, ShortFormats) {
  // The Microsoft form %hs must behave like %s for narrow strings.
  EXPECT_EQ(FormatString("%hs and %s", "one", "two"), "one and two");
  EXPECT_EQ(FormatString("%5.1f%%", 12.345), " 12.3%");
  EXPECT_EQ(FormatString("plain"), "plain");
}

TEST(NumberWithCommasTest, GroupsOfThree) {
  struct Case {
    int value;
    const char* text;
  };
  // 999 and 1000 lie on either side of the first comma. INT_MIN has no positive int counterpart,
  // so negating it as an int would overflow.
  for (Case c : {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1,000"}, Case{123456, "123,456"},
                 Case{1234567, "1,234,567"}, Case{INT_MAX, "2,147,483,647"}, Case{-1234, "-1,234"},
                 Case{INT_MIN, "-2,147,483,648"}})
    EXPECT_EQ(NumberWithCommas(c.value), c.text) << c.value;
}

// --- case, trimming, search -------------------------------------------------

TEST(TextTest, CaseMappingTouchesAsciiLettersOnly) {
  // 0xE9 and 0xC9 are the small and capital form of one accented letter in Windows-1252, so a
  // mapping that followed the code page would change one of them.
  std::string mixed = "aZ09_\xE9\xC9!";
  EXPECT_EQ(ToUpperCase(mixed), "AZ09_\xE9\xC9!");
  EXPECT_EQ(ToLowerCase(mixed), "az09_\xE9\xC9!");
}

TEST(TextTest, TrimSpaces) {
  EXPECT_EQ(TrimSpaces("  \t"), "");
  EXPECT_EQ(TrimSpaces(" a b "), "a b");
  EXPECT_EQ(TrimSpaces("\r\n\v\fx\t"), "x");
  EXPECT_EQ(TrimSpaces(""), "");
  // 0xA0 (no-break space in the code page) is not white space.
  EXPECT_EQ(TrimSpaces("\xA0x\xA0"), "\xA0x\xA0");
}

TEST(TextTest, FindNoCase) {
  struct Case {
    const char* text;
    const char* pattern;
    int index;
  };
  // An empty pattern is found at 0 in non-empty text, but empty text gives -1 even for an empty
  // pattern. Case folding is ASCII only, so 0xE9 does not match 0xC9.
  for (Case c : {Case{"Hello", "LL", 2}, Case{"Hello", "hello", 0}, Case{"Hello", "HelloWorld", -1},
                 Case{"Hello", "lo", 3}, Case{"Hello", "low", -1}, Case{"abcabc", "CA", 2},
                 Case{"Hello", "", 0}, Case{"", "", -1}, Case{"", "a", -1}, Case{"\xE9t\xE9", "\xC9T", -1}})
    EXPECT_EQ(FindNoCase(c.text, c.pattern), c.index) << c.text << " / " << c.pattern;
  EXPECT_EQ(AppendChar("ab", 'c'), "abc");
}

// --- number parsing ------------------------------------------------------------

TEST(ParseTest, ParseInt) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // A bare "x" after the minus is taken as a prefix, while "-0x1F" is refused. A sign or prefix
  // without digits succeeds with 0. Values wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1.
  for (Case c : {Case{"12", true, 12}, Case{"-12", true, -12}, Case{"0x7FFF", true, 32767},
                 Case{"0x1f", true, 31}, Case{"0X1F", true, 31}, Case{"-x5", true, -5},
                 Case{"0xDeadBeef", true, int(0xDEADBEEF)}, Case{"4294967297", true, 1},
                 Case{"-", true, 0}, Case{"0x", true, 0}, Case{"", false, 0}, Case{"12a", false, 0},
                 Case{"1F", false, 0}, Case{"-0x1F", false, 0}, Case{"1x5", false, 0}, Case{"0xx5", false, 0},
                 Case{" 12", false, 0}, Case{"12 ", false, 0}, Case{"+12", false, 0}, Case{"1-2", false, 0}}) {
    int value = 99;
    EXPECT_EQ(ParseInt(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(ParseTest, ParseMacroInt) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // The closing parenthesis must follow the digits directly, and whatever comes after it is
  // ignored. With no digits before it the result is 0 and still a success.
  for (Case c : {Case{"3)", true, 3}, Case{"-0)", true, 0}, Case{"0x10) + 4", true, 16}, Case{")", true, 0},
                 Case{"3 )", false, 0}, Case{"3", false, 0}, Case{"3f)", false, 0}, Case{"", false, 0}}) {
    int value = 99;
    EXPECT_EQ(ParseMacroInt(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  int value = 99;
  // A null text is allowed: it fails like malformed text and also sets the value to 0.
  EXPECT_FALSE(ParseMacroInt(nullptr, value));
  EXPECT_EQ(value, 0);
}

TEST(ParseTest, ParseDouble) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Digits may be missing on either side of the point, or on both, but an exponent, a second point
  // or a suffix makes the whole text fail.
  for (Case c : {Case{"1.5", true, 1.5}, Case{"-.5", true, -0.5}, Case{"42", true, 42.0}, Case{"3.", true, 3.0},
                 Case{".", true, 0.0}, Case{"0.125", true, 0.125}, Case{"-12.75", true, -12.75},
                 Case{"", false, 0.0}, Case{"1e3", false, 0.0}, Case{"1.2.3", false, 0.0},
                 Case{" 1", false, 0.0}, Case{"1-2", false, 0.0}, Case{"2.5f", false, 0.0}}) {
    double value = 99.0;
    EXPECT_EQ(ParseDouble(c.text, value), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

TEST(ParseTest, ParseMacroDouble) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // One "f" may stand between the number and the parenthesis; a second one or a space may not.
  for (Case c : {Case{"2.5f)", true, 2.5}, Case{"2.5)", true, 2.5}, Case{"-1)", true, -1.0},
                 Case{".25f), 3", true, 0.25}, Case{"2.5f", false, 0.0}, Case{"2.5 )", false, 0.0},
                 Case{"2.5ff)", false, 0.0}, Case{"1.2.3)", false, 0.0}, Case{"2.5", false, 0.0}}) {
    double value = 99.0;
    EXPECT_EQ(ParseMacroDouble(c.text, value), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

TEST(ParseTest, ParseHexText) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // Unlike ParseInt, this takes no prefix or sign and accepts empty text as 0. Eight digits fill
  // all 32 bits, so FFFFFFFF reads as -1.
  for (Case c : {Case{"", true, 0}, Case{"ff", true, 255}, Case{"FF00", true, 0xFF00},
                 Case{"FFFFFFFF", true, -1}, Case{"7fffffff", true, INT_MAX}, Case{"0x10", false, 0},
                 Case{"12g", false, 0}, Case{"-1", false, 0}, Case{" a", false, 0}}) {
    int value = 99;
    EXPECT_EQ(ParseHexText(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// --- paths -----------------------------------------------------------------------

TEST(PathTest, FileAndDirectoryParts) {
  // The dot in the directory name must not be mistaken for the start of an extension.
  EXPECT_EQ(FileNameOfPath("c:\\dir.x\\file", true), "file");
  EXPECT_EQ(FileNameOfPath("a/b.tar.gz", true), "b.tar");
  EXPECT_EQ(FileNameOfPath("a/b.tar.gz"), "b.tar.gz");
  EXPECT_EQ(FileNameOfPath("name.png", true), "name");
  EXPECT_EQ(FileNameOfPath("a\\b/c.txt", false), "c.txt");
  EXPECT_EQ(FileNameOfPath("dir/", true), "");

  EXPECT_EQ(DirectoryOfPath("name.png", true), "");
  // The split is at the last separator of either kind; the second argument decides whether that
  // separator is kept.
  EXPECT_EQ(DirectoryOfPath("a\\b/c", false), "a\\b");
  EXPECT_EQ(DirectoryOfPath("a\\b/c", true), "a\\b/");
  EXPECT_EQ(DirectoryOfPath("/c", false), "");
}

TEST(PathTest, TrailingSeparators) {
  // An empty path stays empty, since a lone separator would turn it into the root.
  EXPECT_EQ(AppendTrailingSlash("", true), "");
  EXPECT_EQ(AppendTrailingSlash("a", true), "a\\");
  EXPECT_EQ(AppendTrailingSlash("a", false), "a/");
  EXPECT_EQ(AppendTrailingSlash("a/", true), "a/");
  EXPECT_EQ(AppendTrailingSlash("a\\", false), "a\\");

  // Only one separator is removed, even if several end the path.
  EXPECT_EQ(StripTrailingSlash("a\\\\"), "a\\");
  EXPECT_EQ(StripTrailingSlash("a/"), "a");
  EXPECT_EQ(StripTrailingSlash("a"), "a");
  EXPECT_EQ(StripTrailingSlash(""), "");
}

TEST(PathTest, ResolvePath) {
  struct Case {
    const char* relative;
    const char* base;
    const char* result;
  };
  // In the second row ".." removes "fonts" from the base, leaving "data\", to which "img\b.png" is
  // added. A path starting with a separator keeps only the drive of the base.
  for (Case c : {
           Case{"images\\a.png", "fonts\\", "fonts\\images\\a.png"},
           Case{"..\\img\\b.png", "data\\fonts\\", "data\\img\\b.png"},
           Case{"/x/y", "c:/a/b", "c:/x/y"},
           Case{"../../x", "a/", "../x"},
           Case{"d:\\abs.txt", "c:\\base", "d:\\abs.txt"},
           Case{"a.png", "fonts", "fonts/a.png"},            // separator added to the base
           Case{"a/b.png", "fonts\\", "fonts\\a\\b.png"},    // the base's backslash wins
           Case{"./../x/y", "a/b/", "a/x/y"},                // "." is skipped
           Case{"x/../y", "a/", "a/x/../y"},                 // only leading dots resolve
           Case{"../x", "../", "../../x"},                   // ".." onto ".." stacks
           Case{"../../../x", "a/b/", "../x"},               // the base empties: the rest stays
           Case{"a.png", "", "a.png"},
           Case{"sub/a.png", "c:", "c:sub/a.png"},
           Case{"../x", "/", "/x"},                          // the root is its own parent
       })
    EXPECT_EQ(ResolvePath(c.relative, c.base), c.result) << c.relative << " against " << c.base;
}

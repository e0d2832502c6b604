/*
 * Checks the request documents byte for byte. A builder writes an inner parameters document,
 * enciphers it under the certificate and puts the hex into an outer document beside the readable
 * game id. The tests rebuild that outer document from the expected inner text, then decipher the
 * data again to confirm what the receiver would read.
 */
#include <gtest/gtest.h>

#include "services/wire/RequestCodec.h"
#include "services/wire/RequestXml.h"

using namespace Vlmsvc;

namespace {

// The builders take UTF-16 and the codec takes bytes, so the same certificate is needed in both
// forms. The two must stay equal character for character.
const char16_t kCert16[] = u"Q7r!x9Lm#2pZ&k4W";
const char kCert[] = "Q7r!x9Lm#2pZ&k4W";

// The outer document the builders must produce for that inner document.
std::string Outer(int game, const std::string& inner, const std::string& certificate = kCert) {
  RequestCodec codec;
  std::string hex;
  // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used in a
  // function that returns a string.
  EXPECT_EQ(codec.EncryptToHex(certificate, inner, hex), S_OK);
  return "<parameters><id>" + std::to_string(game) + "</id><data>" + hex + "</data></parameters>";
}

}  // namespace

TEST(RequestDocuments, ExactBytesOfEachRequest) {
  RequestCodec codec;
  struct Case {
    const char* what;
    std::string built;
    int game;
    std::string inner;
  } cases[] = {
      {"list", codec.BuildListRequest(kCert16, 7, 100, u"posy@example.com", u"p&ss<word>"), 7,
       "<parameters><id>7</id><count>100</count><email>posy@example.com</email>"
       "<password>p&amp;ss&lt;word&gt;</password></parameters>"},
      {"report", codec.BuildReportRequest(kCert16, 3, -2, u"Posy & <Co>", 1099511627776LL, u"", u"a", u"b"), 3,
       "<parameters><id>3</id><mode>-2</mode><name>Posy &amp; &lt;Co&gt;</name><value>1099511627776</value>"
       "<description></description><email>a</email><password>b</password></parameters>"},
      {"negative score", codec.BuildReportRequest(kCert16, 3, 0, u"Posy", -42, u"level 4", nullptr, nullptr), 3,
       "<parameters><id>3</id><mode>0</mode><name>Posy</name><value>-42</value>"
       "<description>level 4</description><email></email><password></password></parameters>"},
      {"download", codec.BuildDownloadRequest(kCert16, 9, 12, u"l", u"p"), 9,
       "<parameters><id>9</id><number>12</number><email>l</email><password>p</password></parameters>"},
      {"8-bit text", codec.BuildListRequest(kCert16, 1, -1, u"caf\u00e9\u20ac", u"\u4e2d"), 1,
       "<parameters><id>1</id><count>-1</count><email>caf\xE9\x80</email><password>?</password></parameters>"},
  };
  // Null and empty strings both end up as empty elements. In the 8-bit case the euro sign becomes
  // byte 0x80, as in Windows-1252, and a character missing from that code page becomes '?'.
  for (const Case& c : cases) {
    EXPECT_EQ(c.built, Outer(c.game, c.inner)) << c.what;
    // The inner document is what the server deciphers.
    std::string data = c.built.substr(c.built.find("<data>") + 6);
    data.resize(data.find("</data>"));
    std::string inner;
    ASSERT_EQ(codec.DecryptFromHex(kCert, data, inner), S_OK);
    EXPECT_EQ(inner, c.inner) << c.what;
    // An inner text of 17 bytes would need (17 + 15) / 16 = 2 blocks, or 64 digits.
    EXPECT_EQ(data.size(), (c.inner.size() + 15) / 16 * 32) << c.what;
  }
}

TEST(RequestDocuments, CertificateThatIsNotSixteenBytesLeavesTheDataEmpty) {
  RequestCodec codec;
  // Sixteen UTF-16 units, one pair of them a single character outside the
  // code page: fifteen bytes of key.
  const char16_t pair[] = u"0123456789abcd\U0001F370";
  ASSERT_EQ(std::u16string(pair).size(), 16u);
  // Fourteen letters and digits plus one byte for the pair make 15. The builder reports no error;
  // the empty data element is the only sign.
  EXPECT_EQ(codec.BuildListRequest(pair, 7, 100, u"l", u"p"), "<parameters><id>7</id><data></data></parameters>");

  // A character the code page lacks becomes '?' and the key stays 16 bytes.
  std::string built = codec.BuildListRequest(u"0123456789abcde\u4e2d", 7, 100, u"l", u"p");
  EXPECT_EQ(built, Outer(7, "<parameters><id>7</id><count>100</count><email>l</email><password>p</password></parameters>",
                         "0123456789abcde?"));
}

TEST(RequestDocuments, ElementWriters) {
  // Quotes stay as they are, since XML requires them to be escaped only inside attribute values.
  EXPECT_EQ(RequestXml::WriteElement("name", "a<b>&c\"d'"), "<name>a&lt;b&gt;&amp;c\"d'</name>");
  // The extremes matter because the magnitude of INT32_MIN does not fit in an int32_t.
  EXPECT_EQ(RequestXml::WriteIntElement("id", INT32_MIN), "<id>-2147483648</id>");
  EXPECT_EQ(RequestXml::WriteInt64Element("value", INT64_MAX), "<value>9223372036854775807</value>");
  EXPECT_EQ(RequestXml::Parameters("<id>1</id>"), "<parameters><id>1</id></parameters>");
}

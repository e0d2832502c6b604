/*
 * Checks the error state that ServiceBase keeps: a number and a text that are set, replaced and
 * cleared together. The COM getters hand out the same pair, with the text converted from 8-bit to
 * UTF-16.
 */
#include <gtest/gtest.h>

#include "services/wire/ServiceBase.h"

using namespace Vlmsvc;

TEST(ServiceBase, SoapClientCodesBecomeTheirErrorsAndTexts) {
  const char* texts[] = {
      "Initialization failed. Possibly caused by an MSXML installation problem.",
      "Out of memory.",
      "Failed to generate the response.",
      "Failed to connect to the server.",
      "Failed to send the message.",
      "Server error.",
      "The server returned a SOAP fault.",
      "Failed to parse a SOAP fault.",
      "Failed while reading the response.",
      "Failed while parsing the response.",
  };
  for (int code = 1; code <= 10; ++code) {
    ServiceBase state;
    // Starting from a different error shows that both number and text are replaced.
    state.SetError(ErrUnknown, ErrorText::kUnknown);
    state.SetSoapClientError(code);
    EXPECT_EQ(state.Error(), code);
    EXPECT_EQ(state.ErrorDescription(), texts[code - 1]);
  }
  // Any other code leaves the error set before the call.
  for (int code : {0, 11, -1, 500}) {
    ServiceBase state;
    state.SetError(ErrUnknown, ErrorText::kUnknown);
    state.SetSoapClientError(code);
    EXPECT_EQ(state.Error(), ErrUnknown);
    EXPECT_EQ(state.ErrorDescription(), "unknown error");
  }
}

TEST(ServiceBase, SetClearAndProperties) {
  ServiceBase state;
  EXPECT_EQ(state.Error(), 0);
  EXPECT_EQ(state.ErrorDescription(), "");
  // A null text is allowed and reads back as an empty description.
  state.SetError(3, nullptr);
  EXPECT_EQ(state.Error(), 3);
  EXPECT_EQ(state.ErrorDescription(), "");
  state.SetError(ErrBadCertificate, "caf\xE9 \x80");
  int32_t number = 0;
  EXPECT_EQ(state.get_Error(&number), S_OK);
  EXPECT_EQ(number, 11);
  BSTR text = reinterpret_cast<BSTR>(0x1);  // a former value is neither read nor freed
  ASSERT_EQ(state.get_ErrorDescription(&text), S_OK);
  EXPECT_EQ(std::u16string(text), u"caf\u00e9 \u20ac");
  // The getter allocates a new string, which the caller owns and must free.
  SysFreeString(text);
  // A null target is refused, and the stored error survives the failed call, as the check for 11
  // below confirms.
  EXPECT_EQ(state.get_Error(nullptr), E_FAIL);
  EXPECT_EQ(state.get_ErrorDescription(nullptr), E_FAIL);
  EXPECT_EQ(state.Error(), 11);
  state.ClearError();
  EXPECT_EQ(state.Error(), 0);
  EXPECT_EQ(state.ErrorDescription(), "");
}

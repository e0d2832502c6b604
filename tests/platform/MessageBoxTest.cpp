#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/TextEncoding.h"

namespace {

using Platform::MessageBoxButtons;
using Platform::MessageBoxIcon;
using Platform::MessageBoxResult;

TEST(MessageBox, CaptureRecordsBoxesAndAnswers) {
  Platform::MessageBoxCapture capture;
  EXPECT_EQ(Platform::ShowMessageBox("Perf Results", "Total Time: 1.00\n"), MessageBoxResult::Ok);
  EXPECT_EQ(Platform::ShowMessageBox("Quit?", "Really quit?", MessageBoxButtons::YesNo, MessageBoxIcon::Warning),
            MessageBoxResult::Yes);
  capture.SetAnswer(MessageBoxResult::Cancel);
  EXPECT_EQ(Platform::ShowMessageBox("Save", "Save first?", MessageBoxButtons::YesNoCancel), MessageBoxResult::Cancel);

  auto boxes = capture.Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].title, "Perf Results");
  EXPECT_EQ(boxes[0].text, "Total Time: 1.00\n");
  EXPECT_EQ(boxes[1].buttons, MessageBoxButtons::YesNo);
  EXPECT_EQ(boxes[1].icon, MessageBoxIcon::Warning);
  EXPECT_EQ(boxes[2].title, "Save");
}

TEST(MessageBox, DefaultAnswerFollowsTheDefaultButton) {
  struct Case {
    MessageBoxButtons buttons;
    int defaultButton;
    MessageBoxResult expected;
  };
  const Case cases[] = {
      {MessageBoxButtons::Ok, 0, MessageBoxResult::Ok},
      {MessageBoxButtons::OkCancel, 1, MessageBoxResult::Cancel},
      {MessageBoxButtons::YesNo, 0, MessageBoxResult::Yes},
      {MessageBoxButtons::YesNo, 1, MessageBoxResult::No},
      {MessageBoxButtons::YesNoCancel, 2, MessageBoxResult::Cancel},
      {MessageBoxButtons::YesNoCancel, 5, MessageBoxResult::Yes},  // out of range: first
  };
  for (const Case& c : cases) {
    Platform::MessageBoxRequest request;
    request.buttons = c.buttons;
    request.defaultButton = c.defaultButton;
    EXPECT_EQ(Platform::DefaultAnswer(request), c.expected) << c.defaultButton;
  }
}

// With SDL's dummy video driver there is no screen to show a box on: the
// call must come back with the default answer rather than wait forever.
TEST(MessageBox, WithoutADisplayReturnsTheDefaultAnswer) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  std::string saved = old ? old : "";
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  Platform::MessageBoxRequest request;
  request.title = "MODVAL WARNING!";
  request.text = "WARNING: No file changes detected.";
  request.buttons = MessageBoxButtons::YesNo;
  request.defaultButton = 1;
  EXPECT_EQ(Platform::ShowMessageBox(request), MessageBoxResult::No);
  if (old) ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1); else ::unsetenv("SDL_VIDEODRIVER");
}

TEST(TextEncoding, Cp1252RoundTripsThroughUtf8) {
  const std::string cp1252 = "Caf\xE9 \x80 5 \x93ok\x94 \x99";
  const std::string utf8 = "Caf\xC3\xA9 \xE2\x82\xAC 5 \xE2\x80\x9Cok\xE2\x80\x9D \xE2\x84\xA2";
  EXPECT_EQ(Platform::Cp1252ToUtf8(cp1252), utf8);
  EXPECT_EQ(Platform::Utf8ToCp1252(utf8), cp1252);
  // No Windows-1252 form: '?'; a stray continuation byte is kept as a byte.
  EXPECT_EQ(Platform::Utf8ToCp1252("\xE4\xB8\xAD|\xA9|\xC3"), "?|\xA9|\xC3");
}

}  // namespace

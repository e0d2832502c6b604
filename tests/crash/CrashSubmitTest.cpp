// Sending a crash report: the application's info handed to the report
// process, the multipart request against a local server, and the crash
// windows (their buttons, the details and progress windows, the failure box
// with Retry).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "framework/app/CrashCatcher.h"
#include "framework/app/CrashTextBox.h"
#include "framework/app/CrashWindow.h"
#include "framework/app/HTTPTransfer.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"
#include "support/OneShotServer.h"
#include "support/TestApp.h"

namespace Zuvi::Test {
namespace {

namespace fs = std::filesystem;

const std::string kOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
// A complete answer with a failing status: the transfer ends with HTTP_RESULT_BAD_STATUS, which
// the window treats as a failed connection.
const std::string kBusy = "HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n";

// The crash catcher's stored texts of one crash, reset around each test.
class CrashSubmit : public ::testing::Test {
 protected:
  // The texts, flags and server address are static members of CrashCatcher, so they outlive a test
  // and must all be set again here. Tests change them and the info before they submit or open a
  // window.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("bakewhirl-submit-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    CrashCatcher::errorTitle = "Exception at 0002:00001000";
    CrashCatcher::errorText = "Exception: x\r\n";
    CrashCatcher::userText = "it froze";
    CrashCatcher::attachDemo = false;
    CrashCatcher::attachmentPath.clear();
    CrashCatcher::allowReportSubmit = true;
    info.present = true;
    info.productName = "Bakewhirl";
    info.productVersion = "8.0";
  }
  void TearDown() override {
    // Without this a later test in the same process would still have the address of a server that
    // is gone.
    CrashCatcher::reportServerHost.clear();
    fs::remove_all(dir_);
  }
  // Every call writes the same file name, replacing the previous demo. The stream is a temporary,
  // so the file is closed and complete before the path is returned.
  std::string WriteDemo(const std::string& bytes) {
    std::string path = (dir_ / "run.dmo").string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  CrashCatcher::AppInfo info;
  fs::path dir_;
};

TEST_F(CrashSubmit, RequestBytesReachTheServer) {
  OneShotServer server({kOk});
  CrashCatcher::reportServerHost = server.HostAndPort();
  CrashCatcher::attachDemo = true;
  // The length is given explicitly because the data holds a zero byte; without it the string would
  // end after "DEMO". The zero and 0xff show that the upload is binary-safe.
  CrashCatcher::attachmentPath = WriteDemo(std::string("DEMO\0\x01\xff", 7));
  info.fields = {{"zeta", "last"}, {"alpha", "first"}};  // sent in key order
  HTTPTransfer transfer;
  CrashCatcher::SubmitReport(transfer, info);
  // The result is read only after the transfer has ended.
  transfer.WaitFor();
  EXPECT_EQ(transfer.GetResult(), HTTP_RESULT_DONE);

  const std::string b = "---------------------------7d3e1f30eec";
  // The Content-Length covers the body alone, so the varying Host line does not affect it. Each of
  // the seven plain parts costs 87 fixed bytes, and their names and values add 116, giving 725.
  // The demo part takes 166 and the closing delimiter 44, for a total of 935. Changing any text
  // set in SetUp changes this number.
  const std::string expected =
      "POST /plumet_error.php HTTP/1.1\r\n"
      "Content-Type: multipart/form-data; boundary=" + b + "\r\n"
      "User-Agent: Mozilla/4.0 (compatible; corvane)\r\n"
      "Host: " + server.HostAndPort() + "\r\n"
      "Content-Length: 935\r\n"
      "Connection: close\r\n"
      "\r\n"
      "--" + b + "\r\nContent-Disposition: form-data; name=\"alpha\"\r\n\r\nfirst\r\n"
      "--" + b + "\r\nContent-Disposition: form-data; name=\"zeta\"\r\n\r\nlast\r\n"
      "--" + b + "\r\nContent-Disposition: form-data; name=\"prod\"\r\n\r\nBakewhirl\r\n"
      "--" + b + "\r\nContent-Disposition: form-data; name=\"version\"\r\n\r\n8.0\r\n"
      "--" + b + "\r\nContent-Disposition: form-data; name=\"usertext\"\r\n\r\nit froze\r\n"
      "--" + b + "\r\nContent-Disposition: form-data; name=\"errortitle\"\r\n\r\nException at 0002:00001000\r\n"
      "--" + b + "\r\nContent-Disposition: form-data; name=\"errortext\"\r\n\r\nException: x\r\n\r\n"
      "--" + b + "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"corvane.dmo\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\n" + std::string("DEMO\0\x01\xff", 7) + "\r\n"
      "--" + b + "--\r\n";
  EXPECT_EQ(server.Request(), expected);
}

TEST_F(CrashSubmit, DemoPartFollowsTheAttachment) {
  struct Case {
    const char* what;
    bool attach;
    bool fileExists;
    const char* demoPartEnd;  // null: no demo part
  };
  // The flag alone decides whether there is a demo part: the first row has a readable file but no
  // part, the last has no file and still sends an empty part.
  const Case cases[] = {
      {"no demo", false, true, nullptr},
      {"demo attached", true, true, "application/octet-stream\r\n\r\nrecorded\r\n"},
      {"unreadable demo: an empty part", true, false, "application/octet-stream\r\n\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CrashCatcher::attachDemo = c.attach;
    CrashCatcher::attachmentPath = c.fileExists ? WriteDemo("recorded") : (dir_ / "missing.dmo").string();
    const std::string attachment = c.attach && c.fileExists ? "recorded" : "";
    // The same choice is checked on the request built directly, where the attachment's bytes are
    // passed in instead of being read from a file.
    std::string request = CrashCatcher::BuildReportRequest(info, "h", "u", "t", "e", c.attach, attachment);
    OneShotServer server({kOk});
    CrashCatcher::reportServerHost = server.HostAndPort();
    HTTPTransfer transfer;
    CrashCatcher::SubmitReport(transfer, info);
    transfer.WaitFor();
    const std::string& sent = server.Request();
    // The first blank line ends the headers; the 4 skips its two line ends.
    size_t body = sent.find("\r\n\r\n") + 4;
    // 16 is the length of "Content-Length: ", and stoul stops at the carriage return after the
    // digits.
    size_t length = std::stoul(sent.substr(sent.find("Content-Length: ") + 16));
    EXPECT_EQ(sent.size() - body, length);
    EXPECT_EQ(sent.find("name=\"demofile\"") != std::string::npos, c.demoPartEnd != nullptr);
    if (c.demoPartEnd) {
      // The row's text ends with the part's line end, so the closing delimiter has to follow
      // directly. A delimiter is the boundary with two more dashes in front, hence 29 here against
      // 27 in the boundary itself.
      EXPECT_NE(sent.find(std::string(c.demoPartEnd) + "-----------------------------7d3e1f30eec--\r\n"),
                std::string::npos);
    }
    EXPECT_EQ(request.find("name=\"demofile\"") != std::string::npos, c.demoPartEnd != nullptr);
  }
}

TEST_F(CrashSubmit, RetrySendsTheSameReportAsANewTransfer) {
  // One answer for each connection, in order: the first attempt fails and the second succeeds.
  OneShotServer server(OneShotServer::EachAnswer{}, {{kBusy}, {kOk}});
  CrashCatcher::reportServerHost = server.HostAndPort();
  HTTPTransfer transfer;
  CrashCatcher::SubmitReport(transfer, info);
  transfer.WaitFor();
  EXPECT_EQ(transfer.GetResult(), HTTP_RESULT_BAD_STATUS);
  const int first = transfer.transferId;
  // The finished transfer is reset before it is used again. The second submission then gets a new
  // id, which tells the two attempts apart.
  transfer.Reset();
  CrashCatcher::SubmitReport(transfer, info);
  transfer.WaitFor();
  EXPECT_EQ(transfer.GetResult(), HTTP_RESULT_DONE);
  EXPECT_NE(transfer.transferId, first);
  server.Request();
  ASSERT_EQ(server.requests.size(), 2u);
  // Nothing in the request may depend on the attempt, so both must match byte for byte.
  EXPECT_EQ(server.requests[0], server.requests[1]);
}

TEST(CrashAppInfo, CrossesToTheReportProcessAsBytes) {
  CrashCatcher::AppInfo info;
  info.present = true;
  info.crashText = "Product: Bakewhirl\r\nVersion: 8.0\r\n";
  info.productName = "Bakewhirl";
  info.productVersion = "8.0";
  info.registryKey = "Redavad Eziva\\Bakewhirl";
  // The empty value has to survive as a field of its own and not be taken for the end of the data.
  info.fields = {{"level", "3"}, {"empty", ""}};
  info.attachmentPath = "a b.dmo";
  info.attachDemo = true;
  std::string bytes = info.Encode();
  // The raw report shows the bytes up to the first zero: the crash text.
  EXPECT_EQ(std::string(bytes.c_str()), info.crashText);
  CrashCatcher::AppInfo back = CrashCatcher::AppInfo::Decode(bytes);
  EXPECT_TRUE(back.present);
  EXPECT_EQ(back.crashText, info.crashText);
  EXPECT_EQ(back.productName, "Bakewhirl");
  EXPECT_EQ(back.productVersion, "8.0");
  EXPECT_EQ(back.registryKey, info.registryKey);
  EXPECT_EQ(back.fields, info.fields);
  EXPECT_EQ(back.attachmentPath, "a b.dmo");
  EXPECT_TRUE(back.attachDemo);

  // No application, and bytes cut short, give no application and no crash.
  EXPECT_EQ(CrashCatcher::AppInfo().Encode(), "");
  EXPECT_FALSE(CrashCatcher::AppInfo::Decode("").present);
  EXPECT_FALSE(CrashCatcher::AppInfo::Decode("no zero byte").present);
  const size_t version = bytes.find(std::string("version\0", 8));
  // Keeps "version", its zero and one more byte, the "8" of "8.0". That value has lost its closing
  // zero, so it is dropped rather than returned as "8", while the product name before it stays
  // whole.
  CrashCatcher::AppInfo cut = CrashCatcher::AppInfo::Decode(bytes.substr(0, version + 9));
  EXPECT_EQ(cut.productName, "Bakewhirl");
  EXPECT_EQ(cut.productVersion, "");
}

// An application whose attachment path can be set by the test. While the path is empty, the
// recorded demo is used as the attachment instead.
class AttachingApp : public TestApp {
 public:
  std::string attachment;
  std::string GetCrashAttachmentPath() override { return attachment; }
  void GetCrashReportFields(std::map<std::string, std::string>& fields) override { fields["level"] = "2"; }
};

TEST(CrashAppInfo, ACrashFinishesTheRecordedDemo) {
  fs::path dir = fs::temp_directory_path() / ("bakewhirl-crashdemo-" + std::to_string(getpid()));
  fs::create_directories(dir);
  AttachingApp app;
  app.productName = "Bakewhirl";
  app.demoFileName = (dir / "crash.dmo").string();
  app.recordingDemo = true;
  // The length before the crash, to show below that finishing the demo appends to the buffer.
  const size_t before = size_t(app.demoBuffer.ByteLength());

  // Only noted: nothing of the demo changes.
  CrashCatcher::AppInfo noted = CrashCatcher::InfoOf(&app, false);
  EXPECT_FALSE(noted.attachDemo);
  EXPECT_EQ(noted.fields.at("level"), "2");
  EXPECT_TRUE(app.recordingDemo);
  EXPECT_FALSE(fs::exists(app.demoFileName));

  // With true the recording is ended and saved to the demo file, which then becomes the
  // attachment.
  CrashCatcher::AppInfo crashed = CrashCatcher::InfoOf(&app, true);
  EXPECT_TRUE(crashed.attachDemo);
  EXPECT_EQ(crashed.attachmentPath, app.demoFileName);
  EXPECT_TRUE(fs::exists(app.demoFileName));
  EXPECT_GT(size_t(app.demoBuffer.ByteLength()), before);  // the closing record
  EXPECT_FALSE(app.recordingDemo);
  EXPECT_FALSE(app.playingDemo);

  // The application's own attachment wins.
  app.attachment = "save.dat";
  // Recording has already ended by now, so attachDemo being set here comes from the application's
  // own path.
  crashed = CrashCatcher::InfoOf(&app, true);
  EXPECT_EQ(crashed.attachmentPath, "save.dat");
  EXPECT_TRUE(crashed.attachDemo);
  EXPECT_FALSE(CrashCatcher::InfoOf(nullptr, true).present);
  fs::remove_all(dir);
}

// Clicks through the widget manager, at the middle of the button.
void Click(CrashWindow& window, ButtonWidget* button) {
  // A failed assertion returns from this helper only; the calling test carries on.
  ASSERT_NE(button, nullptr);
  // For a lone "Close Now" at x 8, y 268, sized 384 by 24, this gives the point (200, 280).
  int x = button->mX + button->mWidth / 2, y = button->mY + button->mHeight / 2;
  window.widgetManager->MouseMove(x, y);
  window.widgetManager->MouseDown(x, y, 1);
  window.widgetManager->MouseUp(x, y, 1);
}

struct Placed {
  std::string label;
  int x, w;
  bool disabled;
};

// The order must follow the members of Placed, as it must in the rows of the table below.
Placed Place(ButtonWidget* b) { return {b->mLabel, b->mX, b->mWidth, b->mDisabled}; }

TEST_F(CrashSubmit, CrashWindowButtonsFollowTheHostAndTheApplication) {
  struct Case {
    const char* what;
    const char* host;
    bool allow, present;
    std::vector<Placed> buttons;
  };
  // The buttons share the span from 8 to 392. One button takes all 384 of it; two take 188 each
  // with a gap of 8, so the second starts at 8 + 188 + 8 = 204. Without an application object
  // "Send Report" still appears, but disabled.
  const Case cases[] = {
      {"no report server: Close Now alone", "", true, true, {{"Close Now", 8, 384, false}}},
      {"sending not allowed", "reports.test", false, true, {{"Close Now", 8, 384, false}}},
      {"a report server", "reports.test:8080", true, true,
       {{"Send Report", 8, 188, false}, {"Close Now", 204, 188, false}}},
      {"no application object", "reports.test", true, false,
       {{"Send Report", 8, 188, true}, {"Close Now", 204, 188, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Server, permission and info are all set before the window is built, since its buttons are
    // expected to reflect them once Init has run.
    CrashCatcher::reportServerHost = c.host;
    CrashCatcher::allowReportSubmit = c.allow;
    info.present = c.present;
    CrashWindow window(info);
    window.Init();
    ASSERT_TRUE(window.initialized);
    EXPECT_EQ(window.GetPhase(), CrashWindow::PHASE_CRASH);
    EXPECT_EQ(window.textBox->GetText(), CrashCatcher::errorText);
    std::vector<ButtonWidget*> shown;
    // A button that is not wanted is a null pointer. Going left to right keeps "Close Now" last in
    // every row, which the click on the last button relies on.
    for (ButtonWidget* b : {window.leftButton, window.rightButton})
      if (b) shown.push_back(b);
    ASSERT_EQ(shown.size(), c.buttons.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      Placed p = Place(shown[i]);
      EXPECT_EQ(p.label, c.buttons[i].label);
      EXPECT_EQ(p.x, c.buttons[i].x);
      EXPECT_EQ(p.w, c.buttons[i].w);
      EXPECT_EQ(shown[i]->mY, 268);
      EXPECT_EQ(shown[i]->mHeight, 24);
      EXPECT_EQ(p.disabled, c.buttons[i].disabled);
    }
    Click(window, shown.back());
    EXPECT_TRUE(window.closeRequested);
  }
}

TEST_F(CrashSubmit, DetailsThenProgressSendTheReportAndRetryAfterAFailure) {
  OneShotServer server(OneShotServer::EachAnswer{}, {{kBusy}, {kOk}});
  CrashCatcher::reportServerHost = server.HostAndPort();
  CrashWindow window(info);
  window.Init();
  ASSERT_TRUE(window.initialized);

  Click(window, window.leftButton);  // Send Report
  ASSERT_EQ(window.GetPhase(), CrashWindow::PHASE_DETAILS);
  // The same two pointers serve every phase with different labels, so they are read again after
  // each click and not kept.
  EXPECT_EQ(window.leftButton->mLabel, "Continue");
  EXPECT_EQ(window.rightButton->mLabel, "Abort");
  for (char ch : std::string("it froze")) window.textBox->KeyChar(ch);
  // Return arrives as a key press, not as a character, and is stored as "\r\n".
  window.textBox->KeyDown(Platform::VK_RETURN);
  window.textBox->KeyChar('!');
  window.textBox->KeyChar('\t');  // not text
  EXPECT_EQ(window.textBox->GetText(), "it froze\r\n!");

  // Must exist before "Continue" is clicked: it answers the failure box with Retry and records
  // what was shown, so no real box holds up the test.
  Platform::MessageBoxCapture boxes(Platform::MessageBoxResult::Retry);
  Click(window, window.leftButton);  // Continue
  ASSERT_EQ(window.GetPhase(), CrashWindow::PHASE_PROGRESS);
  // SetUp stored "it froze" alone, so the added line shows that the text was taken from the box
  // when "Continue" was clicked.
  EXPECT_EQ(CrashCatcher::userText, "it froze\r\n!");
  EXPECT_EQ(window.headerBox->GetText(), "Please Wait");
  EXPECT_EQ(window.leftButton->mLabel, "Abort");

  // The window's updates poll the upload; 100 of them make a second.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int updates = 0;
  while (!window.closeRequested && std::chrono::steady_clock::now() < deadline) {
    window.DoOneUpdate();
    ++updates;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(window.closeRequested);
  EXPECT_EQ(window.transfer.GetResult(), HTTP_RESULT_DONE);
  // Exactly one box: the 503 raises it, Retry sends the report again, and the second answer closes
  // the window without another.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "Connection Failed");
  EXPECT_EQ(boxes.Boxes()[0].text, "Failed to connect to server.");
  EXPECT_EQ(boxes.Boxes()[0].buttons, Platform::MessageBoxButtons::RetryCancel);
  server.Request();
  ASSERT_EQ(server.requests.size(), 2u);
  EXPECT_EQ(server.requests[0], server.requests[1]);
  EXPECT_NE(server.requests[1].find("name=\"usertext\"\r\n\r\nit froze\r\n!\r\n"), std::string::npos);
  if (updates >= 100) {
    // Ticks count updates, not real time, and go on across the retry: 250 updates would give 2.
    // The 2 ms sleep therefore does not matter.
    EXPECT_EQ(window.tickCount, updates / 100);
  }
}

TEST_F(CrashSubmit, CancelAfterAFailureAndAbortCloseTheWindows) {
  {
    // Each block has its own server and window, so nothing carries over from one way of closing to
    // the next.
    OneShotServer server({kBusy});
    CrashCatcher::reportServerHost = server.HostAndPort();
    CrashWindow window(info);
    window.Init();
    Click(window, window.leftButton);
    Platform::MessageBoxCapture boxes(Platform::MessageBoxResult::Cancel);
    Click(window, window.leftButton);
    // At most 5000 rounds of 2 ms, so about ten seconds before the test gives up waiting for the
    // close.
    for (int i = 0; i < 5000 && !window.closeRequested; ++i) {
      window.DoOneUpdate();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(window.closeRequested);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
  }
  {
    OneShotServer silent({}, true);
    CrashCatcher::reportServerHost = silent.HostAndPort();
    CrashWindow window(info);
    window.Init();
    Click(window, window.leftButton);
    Click(window, window.rightButton);  // Abort in the details window
    EXPECT_TRUE(window.closeRequested);
    // Idle, not cancelled: aborting in the details window comes before any transfer has been
    // started.
    EXPECT_EQ(window.transfer.GetResult(), HTTP_RESULT_IDLE);  // nothing was sent
  }
  {
    OneShotServer silent({}, true);
    CrashCatcher::reportServerHost = silent.HostAndPort();
    CrashWindow window(info);
    window.Init();
    Click(window, window.leftButton);
    Click(window, window.leftButton);  // Continue: the server never answers
    // In the progress window "Abort" is the left button, whereas in the details window it was the
    // right one.
    Click(window, window.leftButton);  // Abort in the progress window
    // Updates keep running after the abort because the window may need some of them before it asks
    // to close.
    for (int i = 0; i < 5000 && !window.closeRequested; ++i) {
      window.DoOneUpdate();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(window.closeRequested);
    // Unlike the abort in the details window, this one interrupts a transfer that was already
    // started.
    EXPECT_EQ(window.transfer.GetResult(), HTTP_RESULT_CANCELLED);
  }
}

}  // namespace
}  // namespace Zuvi::Test

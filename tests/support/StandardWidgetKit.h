// Fixtures for the standard widgets: a fixed-width font that records what it
// draws, listeners that log their events, and an application object (never
// started) whose cursor and clipboard the widgets reach.
#pragma once

#include <string>
#include <vector>

#include "support/WidgetTestKit.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/SliderListener.h"

namespace Zuvi::Test {

struct DrawnText {
  std::string text;
  int x, y;
  Color color;
  Rect clip;
  bool tinting = false;
};

// Every character from 32 on is 6 pixels wide (those above 126 too); control
// characters have no width.  Height 12, ascent 10.
class FixedFont : public Font {
 public:
  std::vector<DrawnText>* drawn = nullptr;  // shared by the copies

  FixedFont() {
    mHeight = 12;
    mAscent = 10;
  }
  int StringWidth(const std::string& text) override {
    int w = 0;
    for (char c : text) w += static_cast<unsigned char>(c) >= 32 ? 6 : 0;
    return w;
  }
  // Records the position on the destination (the Graphics' translation
  // applied) and whether images were being tinted.
  void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                  const Rect& clip) override {
    if (drawn)
      drawn->push_back({text, x + static_cast<int>(g->mTransX), y + static_cast<int>(g->mTransY), color, clip,
                        g->GetTintImages()});
  }
  Font* Duplicate() override { return new FixedFont(*this); }
};

class EventLog : public ButtonListener, public CheckboxListener, public SliderListener, public EditListener {
 public:
  std::vector<std::string> events;
  bool acceptAllText = true;
  std::string refuseChars;

  void Add(const std::string& e) { events.push_back(e); }
  bool Saw(const std::string& e) const {
    for (const auto& x : events)
      if (x == e) return true;
    return false;
  }
  int Count(const std::string& e) const {
    int n = 0;
    for (const auto& x : events) n += x == e;
    return n;
  }

  void ButtonHoverEnter(int id) override { Add("enter " + std::to_string(id)); }
  void ButtonHoverLeave(int id) override { Add("leave " + std::to_string(id)); }
  void ButtonPressedWithCount(int id, int count) override {
    Add("pressed " + std::to_string(id) + " " + std::to_string(count));
    ButtonListener::ButtonPressedWithCount(id, count);
  }
  void ButtonClicked(int id) override { Add("clicked " + std::to_string(id)); }
  void ButtonHeldTick(int id) override { Add("tick " + std::to_string(id)); }
  void CheckboxToggled(int id, bool checked) override {
    Add("toggled " + std::to_string(id) + " " + (checked ? "on" : "off"));
  }
  void SliderValueChanged(int id, double value) override {
    Add("slider " + std::to_string(id) + " " + std::to_string(value));
  }
  void EditTextEntered(int id, const std::string& text) override { Add("entered " + std::to_string(id) + " " + text); }
  bool AcceptKey(int, int) override { return true; }
  bool AcceptChar(int, char c) override { return refuseChars.find(c) == std::string::npos; }
  bool AcceptText(int, const std::string& text) override {
    Add("text " + text);
    return acceptAllText;
  }
};

// An application object for widget tests: the widgets set its cursor and
// reach its clipboard and dialogs.  Started (Init) only by the tests that
// need its window: 640 x 480, no sound, no loading thread.
class WidgetApp : public ZuviAppBase {
 public:
  WidgetApp() {
    onlyOneInstance = false;
    useLoadingThread = false;
    noSound = true;
    width = 640;
    height = 480;
  }
  ~WidgetApp() override { StopLoader(); }
  bool SkipFolderChangeHook(const std::string&) override { return true; }
};

}  // namespace Zuvi::Test

// Small fixtures for the widget tests: a widget that logs what reaches it
// and an image that records the fills and blits a Graphics sends it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/Widget.h"

namespace Zuvi::Test {

// Gives "x,y,width,height", so Rect(1, 2, 30, 40) reads "1,2,30,40" and a test can compare a whole
// rectangle with one string.
inline std::string Str(const Rect& r) {
  return std::to_string(r.mX) + "," + std::to_string(r.mY) + "," + std::to_string(r.mWidth) + "," +
         std::to_string(r.mHeight);
}

class RecordingImage : public Image {
 public:
  // One record serves both lists; a fill has no source, so its src stays a default Rect.
  struct Op {
    Rect rect;   // destination
    Rect src;    // source rectangle of a blit
    Color color;
  };
  std::vector<Op> fills;
  std::vector<Op> blits;

  RecordingImage(int w, int h) {
    mWidth = w;
    mHeight = h;
  }
  void FillRect(const Rect& r, const Color& c, int) override {
    // Empty and negative rectangles are dropped, so a fill that was clipped away leaves no entry
    // to count. The draw mode is not recorded.
    if (r.mWidth > 0 && r.mHeight > 0) fills.push_back({r, Rect(), c});
  }
  void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& c, int) override {
    (void)src;
    // A blit does not scale, so the destination takes the source's size: source 5,6,20,10 drawn at
    // 100,50 is stored as 100,50,20,10. Unlike fills, empty blits are recorded too.
    blits.push_back({Rect(x, y, srcRect.mWidth, srcRect.mHeight), srcRect, c});
  }
};

// Logs every hook as a short text; its Draw fills the whole widget with its
// colour so the draw pass can be seen in a RecordingImage.
class Probe : public Widget {
 public:
  std::string name;
  // Not owned, so it must outlive the probe. Several probes can write to one log, which shows the
  // order of events between widgets.
  std::vector<std::string>* log = nullptr;  // shared log, optional
  std::vector<std::string> events;
  int updates = 0;
  int draws = 0;
  bool acceptsFocus = false;
  bool acceptsMouse = true;
  // Set to true by the destructor, so the flag must outlive the probe.
  bool* deleted = nullptr;
  Color fill = Color(10, 20, 30);
  std::function<void(Probe*)> onUpdate;

  explicit Probe(std::string n = "", int x = 0, int y = 0, int w = 0, int h = 0) : name(std::move(n)) {
    mX = x;
    mY = y;
    mWidth = w;
    mHeight = h;
  }
  ~Probe() override {
    if (deleted) *deleted = true;
  }

  void Note(const std::string& s) {
    // The own list gets the bare text; the shared log gets it as "name:text".
    events.push_back(s);
    if (log) log->push_back(name + ":" + s);
  }
  std::string Last() const { return events.empty() ? "" : events.back(); }
  bool Saw(const std::string& s) const {
    for (const auto& e : events)
      if (e == s) return true;
    return false;
  }

  void Update() override {
    Widget::Update();
    ++updates;
    // Runs after the count is raised, so the callback sees the current update included.
    if (onUpdate) onUpdate(this);
  }
  void Draw(Graphics* g) override {
    // A draw is counted and goes to the shared log but not to events, so it leaves Last()
    // unchanged.
    ++draws;
    if (log) log->push_back(name + ":draw");
    g->SetColor(fill);
    g->FillRect(0, 0, mWidth, mHeight);
  }
  bool AcceptsFocus() override { return acceptsFocus; }
  bool AcceptsMouseAt(int, int) override { return acceptsMouse; }
  void GotFocus() override {
    Widget::GotFocus();
    Note("gotfocus");
  }
  void LostFocus() override {
    Widget::LostFocus();
    Note("lostfocus");
  }
  void KeyDown(int k) override {
    Widget::KeyDown(k);
    Note("keydown " + std::to_string(k));
  }
  void KeyUp(int k) override { Note("keyup " + std::to_string(k)); }
  // The character is logged as a number: 'A' becomes "char 65".
  void KeyChar(char c) override { Note("char " + std::to_string(static_cast<int>(c))); }
  void MouseEnter() override { Note("enter"); }
  void MouseLeave() override { Note("leave"); }
  void MouseMove(int x, int y) override { Note("move " + std::to_string(x) + " " + std::to_string(y)); }
  void MouseDown(int x, int y, int code) override {
    // Noted before the base call, so a hook that the base class calls in turn is logged after
    // "down".
    Note("down " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(code));
    Widget::MouseDown(x, y, code);
  }
  void MouseDownButton(int, int, int button, int count) override {
    Note("button " + std::to_string(button) + " " + std::to_string(count));
  }
  void MouseUp(int x, int y, int code) override {
    Note("up " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(code));
    Widget::MouseUp(x, y, code);
  }
  void MouseUpAt(int, int) override { Note("upat"); }
  void MouseUpButton(int, int, int button, int count) override {
    Note("upbutton " + std::to_string(button) + " " + std::to_string(count));
  }
  void MouseDrag(int x, int y) override { Note("drag " + std::to_string(x) + " " + std::to_string(y)); }
  void MouseWheel(int delta) override { Note("wheel " + std::to_string(delta)); }
  void DrawOverlay(Graphics*) override { Note("overlay"); }
};

}  // namespace Zuvi::Test

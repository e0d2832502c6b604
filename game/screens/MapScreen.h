// The map screen, shown before every career sub-level.
//
// It draws the career's map as the pictures of every level reached so far,
// one candle per sub-level (lit when passed, blinking when open, none while
// locked), the heroine walking small along the map's own walk graph from the
// previous candle to the open one, and a start panel of pictures and texts
// for the open sub-level with its money goals filled in.  One play button
// leads on: the screen fades out and hands back through
// GameHost::PlayCurrentSubLevel.  When a new level has just been reached its
// reveal sound plays once the opening fade is done.
//
// The map file ("MapScreen/map_env.xml"):
//   <Points> <Point x="120" y="460"/> ... </Points>
//   <Levels>
//     <Level id="0" img="IMAGE_..." x="0" y="0" img_button="IMAGE_..."
//            img_over_button="IMAGE_..." img_candle="IMAGE_..."
//            img_hl_candle="IMAGE_..." music="music\map.ogg">
//       <Candle id="0" point="0"/> ...
//     </Level>
//   </Levels>
// A candle names a point by its position in the list, so the points come
// first; a candle whose point is not in the list, or whose id is outside
// 0..11, is skipped.  The levels are taken by their position in the list.
//
// The start panel comes from the level's text file: its Level element with
// the current level's id names the panel file ("xml"), whose Level gives the
// play button's place (x_play, y_play) and whose SubLevel of the open
// sub-level's 0-based id holds a StartScreen (spacing) of Text (text, x, y,
// w, h), Image (img, x, y, w, h) and Button (text) elements.  In the texts
// "[%BAKER_GOAL]" and "[%MASTER_BAKER_GOAL]" stand for the goals (the first
// of each).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/ButtonListener.h"
#include "game/common/FloatPoint.h"
#include "game/screens/GameScreen.h"

namespace Zuvi {
class ButtonWidget;
class Graphics;
class Image;
class WidgetManager;
}  // namespace Zuvi

class Avatar;

class MapScreen : public GameScreen, public Zuvi::ButtonListener {
 public:
  static constexpr int kCandles = 12;
  static constexpr int kPlayButton = 3;
  // The blink runs 60 drawings: highlighted while the counter is at or
  // below this.
  static constexpr int kBlinkPeriod = 60;
  static constexpr int kBlinkLit = 30;
  // The heroine's walking speed on the map, pixels per step.
  static constexpr float kWalkSpeed = 0.8f;

  struct MapLevel {
    int id = 0;
    Zuvi::Image* image = nullptr;
    Zuvi::Image* buttonImage = nullptr;
    Zuvi::Image* buttonOverImage = nullptr;
    Zuvi::Image* candleImage = nullptr;
    Zuvi::Image* candleHighlightImage = nullptr;
    int x = 0, y = 0;
    std::array<int, kCandles> candleX{}, candleY{};
  };
  struct StartImage {
    int x = 0, y = 0, w = 0, h = 0;
    Zuvi::Image* image = nullptr;
  };
  struct StartText {
    std::string text;
    int x = 0, y = 0, w = 0, h = 0;
    int spacing = 0;
  };

  // The heroine is made small for the map; "MainMenu" is freed when it is
  // loaded.
  explicit MapScreen(GameHost* app);
  ~MapScreen() override;

  // Reads the map file, then the start panel of the open sub-level, and
  // places the heroine on her way to the open candle.  False when the map
  // file cannot be read (the screen then shows no map).
  bool LoadMapFile(const std::string& fileName);
  // The start-panel file the level's text file names for levelIndex; empty
  // when it names none or cannot be read.
  std::string FindStartPanelFile(const std::string& textFile);
  // Reads the play button's place and the panel of subLevelIndex.
  void LoadStartPanel(const std::string& fileName);
  // The text as shown: the first "[%BAKER_GOAL]" and then the first
  // "[%MASTER_BAKER_GOAL]" replaced by the goals.
  std::string ShownText(const std::string& text) const;

  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  void Draw(Zuvi::Graphics* g) override;
  // Clicks on the map itself do nothing; the play button takes them.
  void MouseDown(int, int, int) override {}
  void ButtonClicked(int id) override;

  // Draws the candles of every level reached by the current player's
  // results.
  void DrawCandles(Zuvi::Graphics* g);
  // The play button of the level whose id is levelIndex (the last such);
  // none when the map has no such level.
  void CreatePlayButton(int level);
  void RemovePlayButton();

  bool IsClosing() const override { return state != 0; }

  std::vector<Zuvi::ButtonWidget*> buttons;  // the play button, or nothing; owned
  int state = 0;                             // 2 once play was clicked
  std::unique_ptr<Avatar> heroine;
  std::vector<MapLevel> levels;
  int levelIndex = 0;
  int blinkCounter = 0;
  std::vector<FloatPoint> points;
  float playX = 0.0f, playY = 0.0f;
  std::string buttonText;
  std::vector<StartImage> startImages;
  std::vector<StartText> startTexts;
  int subLevelIndex = 0;
  int masterBakerGoal = 0;
  int bakerGoal = 0;
  bool revealSoundPlayed = false;
  // Off when the map has no level at levelIndex: she is then neither placed
  // nor drawn.
  bool heroinePlaced = false;

 protected:
  void HandBack() override;

 private:
  // The current player's result of a sub-level (-1 locked, 0 open, 1 passed).
  int Result(int level, int subLevel) const;
  void PlaceHeroine();
  void PlayRevealSound();
  Zuvi::ButtonWidget* playButton_ = nullptr;  // owned, kept until the screen goes
};

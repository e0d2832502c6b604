/*
 * Shows the map of levels with the start panel of one sub-level and waits for the click on play.
 * LoadMapFile fills levels and points from the map file, then follows the career's text file to
 * the panel file and puts the heroine on her way to the first open candle. It has to run before
 * the screen is attached, because the play button made at attachment takes its pictures, label and
 * place from that data. A click merely sets the state; HandBack starts the sub-level. Draw paints
 * the scene and also moves the blink and the heroine on.
 */
#include "game/screens/MapScreen.h"

#include <cmath>

#include "framework/app/GameServices.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/Rect.h"
#include "framework/resources/XMLParser.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/ResultsPanel.h"
#include "game/career/CareerData.h"
#include "game/common/GameHost.h"
#include "game/common/GameSounds.h"
#include "game/common/ItemAttributes.h"
#include "game/kitchen/Avatar.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/resources/ResourceIds.h"

namespace {

const Zuvi::Color kLabel(249, 239, 102);
const Zuvi::Color kLabelOver(255, 252, 255);

// The heroine on the map: small at every depth, her sprite nudged onto the
// candle's flame.
constexpr float kMapScale = 0.4f;
constexpr float kDrawOffsetX = 2.0f;
constexpr float kDrawOffsetY = -10.0f;
// A walk-graph node this close to a candle is the candle's node.
constexpr float kNearCandle = 1.0f;

// Leaves a null font, or one that is not an ImageFont, as it is: the cast then gives null.
void SetFontScale(Zuvi::Font* font, double scale) {
  if (auto* imageFont = dynamic_cast<Zuvi::ImageFont*>(font)) imageFont->SetScale(scale);
}

// Reads a data file of the screen into the parser; false when it is missing.
bool OpenDataFile(GameHost* app, const std::string& fileName, Zuvi::XMLParser& parser) {
  std::string text;
  // An empty name counts as a missing file, so a lookup that found no name can be passed straight
  // on.
  if (fileName.empty() || !ReadGameDataFile(app, fileName, text)) return false;
  parser.OpenText(text);
  return true;
}

// Stays silent unless the parser failed. The callers run it after their reading loop, so items
// read before the error are kept.
void LogParseError(const std::string& what, const std::string& fileName, const Zuvi::XMLParser& parser) {
  if (parser.HasFailed)
    Zuvi::DebugLog(what + " " + fileName, parser.GetErrorText() + " (line " + std::to_string(parser.lineNumber) + ")");
}

}  // namespace

MapScreen::MapScreen(GameHost* owner) : GameScreen(owner, Deletion::ByOwner), heroine(std::make_unique<Avatar>()) {
  heroine->app = owner;
  heroine->arrivalHook = nullptr;
  heroine->nearScale = kMapScale;
  heroine->farScale = kMapScale;
  heroine->drawOffsetX = kDrawOffsetX;
  heroine->drawOffsetY = kDrawOffsetY;
  if (owner) owner->FreeMainMenuGroup();
}

// The button has to leave its manager before it is deleted, or the manager would keep a pointer to
// freed memory. The heroine's animations are released while she still exists; the unique_ptr
// destroys her afterwards.
MapScreen::~MapScreen() {
  if (playButton_ && playButton_->mWidgetManager) playButton_->mWidgetManager->RemoveWidget(playButton_);
  delete playButton_;
  playButton_ = nullptr;
  buttons.clear();
  heroine->DeleteAnimations();
}

// Order in the file matters: a Candle belongs to the Level read last and names its place by index
// into the points read so far, so Points must come before the levels. The result is false just for
// a file that cannot be opened; a parse error is logged and still gives true.
bool MapScreen::LoadMapFile(const std::string& fileName) {
  Zuvi::XMLParser parser;
  if (!OpenDataFile(app, fileName, parser)) {
    Zuvi::DebugLog("Map " + fileName, "cannot be read");
    return false;
  }
  Zuvi::XMLItem item;
  while (parser.ReadNext(item)) {
    if (item.type != Zuvi::XML_ITEM_START) continue;
    if (item.sectionPath == "Levels" && item.value == "Level") {
      MapLevel level;
      level.id = IntAttribute(item, "id");
      level.image = ImageByName(Attribute(item, "img"));
      level.x = IntAttribute(item, "x");
      level.y = IntAttribute(item, "y");
      level.buttonImage = ImageByName(Attribute(item, "img_button"));
      level.buttonOverImage = ImageByName(Attribute(item, "img_over_button"));
      level.candleImage = ImageByName(Attribute(item, "img_candle"));
      level.candleHighlightImage = ImageByName(Attribute(item, "img_hl_candle"));
      levels.push_back(level);
      fadeIn.SetMusic(app, Attribute(item, "music"));
      fadeOut.owner = app;
    } else if (item.sectionPath == "Levels/Level" && item.value == "Candle") {
      const int id = IntAttribute(item, "id");
      const int point = IntAttribute(item, "point");
      // Checked before either index is used. With 10 points read, point 9 is accepted and point 10
      // is skipped; reading then goes on with the next item.
      if (levels.empty() || point < 0 || point >= static_cast<int>(points.size()) || id < 0 || id >= kCandles) {
        Zuvi::DebugLog("Map " + fileName, "candle " + std::to_string(id) + " at point " + std::to_string(point) +
                                              " skipped (no such candle, point or level)");
        continue;
      }
      const FloatPoint& at = points[static_cast<size_t>(point)];
      levels.back().candleX[static_cast<size_t>(id)] = static_cast<int>(at.x);
      levels.back().candleY[static_cast<size_t>(id)] = static_cast<int>(at.y);
    } else if (item.sectionPath == "Points" && item.value == "Point") {
      points.push_back({static_cast<float>(IntAttribute(item, "x")), static_cast<float>(IntAttribute(item, "y"))});
    }
  }
  LogParseError("Map", fileName, parser);

  // Stays empty without an app or with a career level out of range; no panel is then loaded, but
  // the map still is.
  std::string textFile;
  if (app) {
    CareerData& career = app->Career();
    if (career.level >= 0 && career.level < static_cast<int>(career.levels.size()))
      textFile = career.levels[static_cast<size_t>(career.level)].textFile;
  }
  LoadStartPanel(FindStartPanelFile(textFile));
  // Comes last because it reads the candle positions filled in above.
  PlaceHeroine();
  return true;
}

// Returns the panel file named for levelIndex, or an empty string when the text file or the entry
// is missing. If several entries carry that id, the last one wins.
std::string MapScreen::FindStartPanelFile(const std::string& textFile) {
  Zuvi::XMLParser parser;
  if (!OpenDataFile(app, textFile, parser)) return "";
  std::string panelFile;
  Zuvi::XMLItem item;
  while (parser.ReadNext(item))
    if (item.type == Zuvi::XML_ITEM_START && item.sectionPath == "Levels" && item.value == "Level" &&
        IntAttribute(item, "id") == levelIndex)
      panelFile = Attribute(item, "xml");
  LogParseError("Level texts", textFile, parser);
  return panelFile;
}

void MapScreen::LoadStartPanel(const std::string& fileName) {
  Zuvi::XMLParser parser;
  if (!OpenDataFile(app, fileName, parser)) return;
  // No sub-level has been entered yet. Each SubLevel start replaces this value, and panel items
  // count while it equals subLevelIndex: with subLevelIndex 1, the texts under id 0 are passed
  // over and those under id 1 are kept.
  int subLevel = -1;
  int spacing = 0;
  Zuvi::XMLItem item;
  while (parser.ReadNext(item)) {
    if (item.type != Zuvi::XML_ITEM_START) continue;
    const std::string& at = item.sectionPath;
    const bool ours = subLevel == subLevelIndex;
    if (at == "Levels" && item.value == "Level") {
      playX = static_cast<float>(IntAttribute(item, "x_play"));
      playY = static_cast<float>(IntAttribute(item, "y_play"));
    } else if (at == "Levels/Level" && item.value == "SubLevel") {
      subLevel = IntAttribute(item, "id");
    } else if (at == "Levels/Level/SubLevel" && item.value == "StartScreen") {
      // Copied into each Text that follows, since the spacing stands on the enclosing StartScreen
      // and not on the text itself.
      if (ours) spacing = IntAttribute(item, "spacing");
    } else if (at == "Levels/Level/SubLevel/StartScreen" && ours) {
      if (item.value == "Text")
        startTexts.push_back({Zuvi::Utf8ToCp1252(Attribute(item, "text")), IntAttribute(item, "x"),
                              IntAttribute(item, "y"), IntAttribute(item, "w"), IntAttribute(item, "h"), spacing});
      else if (item.value == "Image")
        startImages.push_back({IntAttribute(item, "x"), IntAttribute(item, "y"), IntAttribute(item, "w"),
                               IntAttribute(item, "h"), ImageByName(Attribute(item, "img"))});
      else if (item.value == "Button")
        buttonText = Zuvi::Utf8ToCp1252(Attribute(item, "text"));
    }
  }
  LogParseError("Start panel", fileName, parser);
}

// Indices out of range read as locked, so callers may ask about any level and candle without
// checking first.
int MapScreen::Result(int level, int subLevel) const {
  if (!app || level < 0 || level >= kCareerLevels || subLevel < 0 || subLevel >= kSubLevelsPerLevel)
    return RESULT_LOCKED;
  return app->Career().CurrentPlayer().results[level][subLevel];
}

void MapScreen::PlaceHeroine() {
  // A map without the current level has no candles to put her on.
  heroinePlaced = levelIndex >= 0 && levelIndex < static_cast<int>(levels.size());
  // A walk already under way is left alone; setting her position again would make her jump.
  if (!heroinePlaced || heroine->errand.walkState != 0) return;
  // Levels are taken by position here but by id in CreatePlayButton, so the two agree when the
  // file lists the levels by id, counting from 0.
  const MapLevel& level = levels[static_cast<size_t>(levelIndex)];
  for (int i = 0; i < kCandles; ++i) {
    if (Result(levelIndex, i) != RESULT_OPEN) continue;
    const FloatPoint target{static_cast<float>(level.candleX[static_cast<size_t>(i)]),
                            static_cast<float>(level.candleY[static_cast<size_t>(i)])};
    // She starts at the candle before the open one. For candle 2 that is candle 1 of the same
    // level; for candle 0 of level 2 it is the last candle of level 1. Candle 0 of level 0 has
    // none before it, so she starts on the target itself.
    FloatPoint start = target;
    if (i > 0) {
      start = {static_cast<float>(level.candleX[static_cast<size_t>(i - 1)]),
               static_cast<float>(level.candleY[static_cast<size_t>(i - 1)])};
    } else if (levelIndex > 0) {
      const MapLevel& previous = levels[static_cast<size_t>(levelIndex - 1)];
      start = {static_cast<float>(previous.candleX[kCandles - 1]), static_cast<float>(previous.candleY[kCandles - 1])};
    }
    heroine->x = start.x;
    heroine->y = start.y;
    // She walks to graph nodes, not to free positions. For a candle at (100, 200) a node at the
    // same spot matches, while one at (101, 200) is at distance 1 and does not. Without a match
    // she stays at the start.
    for (const FloatPoint& node : heroine->walkGraph.points)
      if (std::hypot(node.x - target.x, node.y - target.y) < kNearCandle) heroine->WalkTo(node.x, node.y);
    // One walk: a later open sub-level would put her elsewhere while she
    // is already on her way here.
    break;
  }
  heroine->speed = kWalkSpeed;
}

void MapScreen::OnAttached(Zuvi::WidgetManager* manager) {
  Widget::OnAttached(manager);
  CreatePlayButton(levelIndex);
}

// Takes the button off but keeps the object; the destructor or the next CreatePlayButton deletes
// it.
void MapScreen::OnDetached(Zuvi::WidgetManager* manager) {
  Widget::OnDetached(manager);
  RemovePlayButton();
}

// Builds the button from the level with this id, replacing an earlier one. If no level has the id,
// nothing changes.
void MapScreen::CreatePlayButton(int levelId) {
  const MapLevel* level = nullptr;
  for (const MapLevel& candidate : levels)
    if (candidate.id == levelId) level = &candidate;
  if (!level) return;
  if (playButton_) {
    // Removal comes before deletion so that neither the manager nor the buttons list is left with
    // a dangling pointer.
    RemovePlayButton();
    delete playButton_;
  }
  // The button keeps a copy of the font taken at full size; the game's own
  // scale is put back afterwards.
  SetFontScale(FONT_DEFAULT, 1.0);
  playButton_ = new Zuvi::ButtonWidget(kPlayButton, this);
  playButton_->SetFont(FONT_DEFAULT);
  SetFontScale(FONT_DEFAULT, 0.95);
  playButton_->mLabel = buttonText;
  playButton_->SetColor(0, kLabel);
  playButton_->SetColor(1, kLabelOver);
  playButton_->mButtonImage = level->buttonImage;
  playButton_->mOverImage = level->buttonOverImage;
  playButton_->mDownImage = level->buttonOverImage;
  playButton_->mWantsHandCursor = true;
  // The normal image gives the button its size; without one it is 0 by 0.
  const int w = level->buttonImage ? level->buttonImage->GetWidth() : 0;
  const int h = level->buttonImage ? level->buttonImage->GetHeight() : 0;
  playButton_->Resize(static_cast<int>(playX), static_cast<int>(playY), w, h);
  if (mWidgetManager) mWidgetManager->AddWidget(playButton_);
  // Draw hands this list to DrawFades, so it must hold the current button or nothing.
  buttons.assign(1, playButton_);
}

void MapScreen::RemovePlayButton() {
  if (playButton_ && playButton_->mWidgetManager) playButton_->mWidgetManager->RemoveWidget(playButton_);
  buttons.clear();
}

// The sound answers every click, even one that is not taken.
void MapScreen::ButtonClicked(int id) {
  PlaySoundEffect(SOUND_SELECT);
  if (id == kPlayButton && TakesClicks()) state = 2;
}

void MapScreen::HandBack() { app->PlayCurrentSubLevel(false); }

// Runs at each draw on the stored text, so a changed goal shows at once. With bakerGoal 500, "Earn
// [%BAKER_GOAL]" becomes "Earn 500". The opening bracket is part of the placeholder, so the first
// replacement cannot hit the tail of the longer name.
std::string MapScreen::ShownText(const std::string& text) const {
  return ReplacePlaceholder(ReplacePlaceholder(text, "[%BAKER_GOAL]", bakerGoal), "[%MASTER_BAKER_GOAL]",
                            masterBakerGoal);
}

// Open candles blink, passed ones are steady, and any other result draws nothing.
void MapScreen::DrawCandles(Zuvi::Graphics* g) {
  for (int i = 0; i <= levelIndex && i < static_cast<int>(levels.size()); ++i) {
    const MapLevel& level = levels[static_cast<size_t>(i)];
    for (int j = 0; j < kCandles; ++j) {
      const int result = Result(i, j);
      Zuvi::Image* candle = nullptr;
      if (result == RESULT_OPEN)
        candle = blinkCounter <= kBlinkLit ? level.candleHighlightImage : level.candleImage;
      else if (result == RESULT_PASSED)
        candle = level.candleImage;
      if (!candle) continue;
      // Centres the image on its point with whole-number halves: 25 wide at x 100 starts at 100 -
      // 12 = 88.
      g->DrawImageAtFloat(candle, static_cast<float>(level.candleX[static_cast<size_t>(j)] - candle->GetWidth() / 2),
                    static_cast<float>(level.candleY[static_cast<size_t>(j)] - candle->GetHeight() / 2));
    }
  }
}

void MapScreen::PlayRevealSound() {
  // Holds addresses because the array is filled once, at the first call; copied ids would miss a
  // later change. Entry 0 is a filler so that levelIndex can be the index.
  static const int* const kReveal[] = {nullptr, &SOUND_REVEALBEACH, &SOUND_REVEALCIRCUS, &SOUND_REVEALCASINO};
  // Plays once per screen, and just while the level's first sub-level is still open.
  if (revealSoundPlayed || levelIndex < 1 || levelIndex > 3 || Result(levelIndex, 0) != RESULT_OPEN) return;
  revealSoundPlayed = true;
  PlaySoundEffect(*kReveal[levelIndex]);
}

void MapScreen::Draw(Zuvi::Graphics* g) {
  g->SetColor(Zuvi::Color::Black);
  g->FillRect(0, 0, mWidth, mHeight);
  // Counts draws, not time, and wraps below zero: a period of 4 would run 3, 2, 1, 0, 3.
  if (--blinkCounter < 0) blinkCounter = kBlinkPeriod - 1;

  for (int i = 0; i <= levelIndex && i < static_cast<int>(levels.size()); ++i) {
    const MapLevel& level = levels[static_cast<size_t>(i)];
    if (level.image) g->DrawImage(level.image, level.x, level.y);
  }
  // Drawn after all the level pictures, so a later level's picture cannot cover an earlier level's
  // candles.
  DrawCandles(g);

  for (const StartImage& picture : startImages)
    if (picture.image) g->DrawImage(picture.image, picture.x, picture.y, picture.w, picture.h);
  if (Zuvi::Font* font = FONT_DIALOG16) {
    g->SetFont(font);
    g->SetColor(Zuvi::Color::Black);
    // The spacing is changed on the font object itself, which others use too, so it is put back
    // after the texts.
    const int oldSpacing = font->mLineSpacingOffset;
    for (const StartText& text : startTexts) {
      font->mLineSpacingOffset = text.spacing;
      DrawWrappedText(g, Zuvi::Rect(text.x, text.y, text.w, text.h), ShownText(text.text), -1, 0);
    }
    font->mLineSpacingOffset = oldSpacing;
  }

  if (heroinePlaced) heroine->Draw(*g);
  g->SetColor(Zuvi::Color::White);

  // The heroine walks only between the end of the opening fade and the
  // click on play.
  const bool settled = !IsClosing() && fadeIn.IsDone();
  // The settled flag was read before this call, so a change the call makes to the fades counts
  // from the next draw.
  DrawFades(g, &buttons);
  if (settled) {
    if (heroinePlaced) {
      // The step is fixed rather than measured, so this update advances by the same amount at each
      // draw.
      heroine->Update(0.01f);
      heroine->FollowPath();
    }
    PlayRevealSound();
  }
}

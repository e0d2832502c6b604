// The main menu's definition file, page layout, update and drawing.
#include "game/screens/MainMenuScreen.h"

#include <cstdlib>

#include "framework/app/GameServices.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/XMLParser.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/career/CareerData.h"
#include "game/common/GameHost.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/resources/ResourceIds.h"

namespace {

// Reads the menu's layers from a definition file, builds widgets for one layer at a time, and
// animates and draws the whole. Init loads the file and sets up the face animation; OnAttached
// then shows the main page or leaves the start to the name prompt. ShowPage copies a layer into
// currentLayer, which Update and Draw use from then on. HidePage moves the page's widgets into
// deferredDelete, which Update empties at its end and the destructor empties last. The command
// chosen waits in result until HandBack passes it to the host.
const Zuvi::Color kRowLabel(249, 239, 102);
const Zuvi::Color kRowLabelOver(255, 252, 255);
const Zuvi::Color kUserLabel(255, 255, 255, 200);
const Zuvi::Color kUserLabelOver(250, 27, 27, 255);
const Zuvi::Color kMenuRed(195, 32, 38);
const Zuvi::Color kPlayerBlue(0, 0, 200);

// A frame number equal to the row count means the animation is at rest.
constexpr int kEyesRows = 13;
constexpr int kBlinkRows = 7;
// Seconds per cell: one run of the eyes lasts about 13 * 0.07 = 0.91 seconds, one blink about 7 *
// 0.05 = 0.35.
constexpr float kEyesCell = 0.07f;
constexpr float kBlinkCell = 0.05f;

int Width(const Zuvi::Image* image) { return image ? image->GetWidth() : 0; }
int Height(const Zuvi::Image* image) { return image ? image->GetHeight() : 0; }

// A missing attribute and an empty one both give an empty string, so callers cannot tell them
// apart.
std::string Attribute(const Zuvi::XMLItem& item, const char* name) {
  auto found = item.attributeMap.find(name);
  return found == item.attributeMap.end() ? std::string() : found->second;
}

// A missing or non-numeric attribute reads as 0, which makes 0 the default for each number in the
// definition.
int Number(const Zuvi::XMLItem& item, const char* name) { return std::atoi(Attribute(item, name).c_str()); }

// Gives null for an absent name without asking the catalogue; the layout and drawing code accepts
// null pictures.
Zuvi::Image* NamedImage(const Zuvi::XMLItem& item, const char* name) {
  const std::string value = Attribute(item, name);
  return value.empty() ? nullptr : ImageByName(value);
}

// Cells stacked in one column (the eyes and the blink).
void SetRows(Zuvi::Image* image, int rows) {
  // The grid is stored in the image itself, so it applies wherever that image is used.
  if (!image) return;
  image->mNumRows = rows;
  image->mNumCols = 1;
}

}  // namespace

MainMenuScreen::MainMenuScreen(GameHost* owner) : GameScreen(owner, Deletion::ItSelf) {}

// HidePage has to come first, since it adds the page's widgets to the queue that is deleted next.
MainMenuScreen::~MainMenuScreen() {
  // Widgets still on a page (a menu deleted with the application) go with
  // those already taken down.
  HidePage();
  for (Zuvi::Widget* widget : deferredDelete) delete widget;
  deferredDelete.clear();
}

// A definition that cannot be read leaves no layers, and the rest is still set up, so the menu
// then has its background but no pages.
void MainMenuScreen::Init(const std::vector<std::string>& names) {
  LoadDefinition(kDefinitionFile);
  playerNames = names;
  eyesImage = IMAGE_POSY_EYES;
  blinkImage = IMAGE_POSY_BLINKING;
  SetRows(eyesImage, kEyesRows);
  SetRows(blinkImage, kBlinkRows);
  // Both animations begin at rest, one past their last cell, where Draw shows neither.
  eyesFrame = kEyesRows;
  blinkFrame = kBlinkRows;
  eyesFrameTime = eyesCycleTime = 0.0f;
  blinkFrameTime = 0.0f;
  // The blink's clock starts a second behind, so it first runs after about 6 seconds and the eyes
  // after 5. The eyes need under a second and both repeat every 5, so at normal update rates the
  // two do not overlap.
  blinkCycleTime = -1.0f;
  eyesPeriod = blinkPeriod = 5.0f;
  // The target is one cell in size: a strip 1300 high with 13 rows gives a height of 100.
  eyesRect = Zuvi::Rect(528, 147, Width(eyesImage), Height(eyesImage) / kEyesRows);
  blinkRect = Zuvi::Rect(551, 135, Width(blinkImage), Height(blinkImage) / kBlinkRows);
}

// Returns false only when the file cannot be read. A parse error is logged, and the layers read up
// to then are kept.
bool MainMenuScreen::LoadDefinition(const std::string& fileName) {
  std::string text;
  if (!ReadGameDataFile(app, fileName, text)) return false;
  Zuvi::XMLParser parser;
  parser.OpenText(text);
  Zuvi::XMLItem item;
  while (parser.ReadNext(item)) {
    // Attributes come with the opening tag, so the other items carry nothing needed here.
    if (item.type != Zuvi::XML_ITEM_START) continue;
    const std::string& section = item.sectionPath;
    const std::string& name = item.value;
    if (name == "Position") {
      // The opening fade gets the music, and the closing fade gets the host it works with.
      fadeIn.SetMusic(app, Attribute(item, "music"));
      fadeOut.owner = app;
      columnX = Number(item, "x");
      // Holds only until a page is shown; CenterColumn then computes columnY anew.
      columnY = Number(item, "y");
      tooltipX = Number(item, "tooltipx");
      tooltipY = Number(item, "tooltipy");
      tooltipW = Number(item, "tooltipw");
      tooltipH = Number(item, "tooltiph");
    } else if (section == "Layers" && name == "Layer") {
      MenuLayer layer;
      // The number of rows to lay out and draw, which is stated in the file and not derived from
      // the buttons read.
      layer.count = Number(item, "count");
      layer.id = Number(item, "id");
      layer.tip = Zuvi::Utf8ToCp1252(Attribute(item, "tip"));
      layer.normalImage = NamedImage(item, "img_normal");
      layer.overImage = NamedImage(item, "img_over");
      layer.disabledImage = NamedImage(item, "img_dis");
      layers.push_back(std::move(layer));
    } else if (section == "Layers/Layer" && !layers.empty()) {
      // Entries join the layer opened last, so the order in the file decides where they belong.
      MenuLayer& layer = layers.back();
      if (name == "Button") {
        layer.buttons.push_back({Number(item, "id"), Zuvi::Utf8ToCp1252(Attribute(item, "text")),
                                 Attribute(item, "delete_text"), Zuvi::Utf8ToCp1252(Attribute(item, "tip")),
                                 Number(item, "edit") != 0});
      } else if (name == "ImageAnimation") {
        MenuAnimation animation;
        animation.id = Number(item, "id");
        animation.image = NamedImage(item, "img");
        // The frames of an animation lie side by side in one row, unlike the eyes and the blink,
        // which are stacked.
        const int cells = Number(item, "count");
        // A strip without cells keeps its grid: there is nothing to cut.
        if (animation.image && cells >= 1) {
          animation.image->mNumRows = 1;
          animation.image->mNumCols = cells;
        }
        animation.x = Number(item, "x");
        animation.y = Number(item, "y");
        animation.frameTime = static_cast<float>(std::atof(Attribute(item, "timing").c_str()));
        layer.animations.push_back(animation);
      } else if (name == "Image") {
        const int slot = Number(item, "id");
        // Slot 0 is the top of the column, 1 and 2 are the alternating rows and 3 is the bottom.
        // Other numbers are ignored, which keeps the index inside the array.
        if (slot >= 0 && slot < 4) layer.frameImages[static_cast<size_t>(slot)] = NamedImage(item, "img_normal");
      } else if (name == "Slider") {
        layer.sliders.push_back({Number(item, "id"), Attribute(item, "text")});
      } else if (name == "Check") {
        layer.checks.push_back({Number(item, "id"), Attribute(item, "text")});
      }
    }
  }
  if (!parser.GetErrorText().empty()) Zuvi::DebugLog("Main menu " + fileName, parser.GetErrorText());
  // Until the pointer moves, the first layer's tip is shown.
  if (!layers.empty()) tooltipText = layers.front().tip;
  return true;
}

// Without a current player no page is built here: Update opens the name prompt after the fade-in,
// and AddNamedPlayer shows the main page.
void MainMenuScreen::OnAttached(Zuvi::WidgetManager* manager) {
  Widget::OnAttached(manager);
  if (app && app->Career().noCurrentPlayer)
    askName = true;
  else
    ShowPage(kMainPage);
}

// The widgets are only queued here; if no further update runs, the destructor deletes them.
void MainMenuScreen::OnDetached(Zuvi::WidgetManager* manager) {
  Widget::OnDetached(manager);
  HidePage();
}

// The search does not stop at a match, so of two layers with the same id the later one wins. The
// pointer leads into layers, and callers copy what it points to.
const MenuLayer* MainMenuScreen::FindLayer(int n) const {
  const MenuLayer* found = nullptr;
  for (const MenuLayer& layer : layers)
    if (layer.id == n) found = &layer;
  return found;
}

// Centres the column on y 300. With a top of 60, five rows of 50 and a bottom of 40 the total is
// 350, so columnY becomes 300 - 175 = 125. Every row counts with the height of frame 1.
void MainMenuScreen::CenterColumn() {
  const auto& frames = currentLayer.frameImages;
  const int total = Height(frames[0]) + currentLayer.count * Height(frames[1]) + Height(frames[3]);
  columnY = 300 - total / 2;
}

// Builds the widgets of layer n but removes none; SwitchTo hides the old page first. When no layer
// has the id, page and currentLayer stay unchanged and just the user button is added.
void MainMenuScreen::ShowPage(int n) {
  Zuvi::WidgetManager* manager = mWidgetManager;
  if (const MenuLayer* layer = FindLayer(n)) {
    page = n;
    // A copy, so the animation progress that Update writes stays out of layers and starts afresh
    // each time the page is shown.
    currentLayer = *layer;
    const auto& frames = currentLayer.frameImages;
    const int header = Height(frames[0]);
    const int centreX = columnX + Width(frames[0]) / 2;
    const int halfRow = Height(frames[1]) / 2;
    const int rowHeight = Height(frames[1]);
    CenterColumn();

    Zuvi::Image* normal = currentLayer.normalImage;
    const int w = Width(normal), h = Height(normal);
    Zuvi::Image* track = IMAGE_SLIDER_TRACK;
    Zuvi::Image* thumb = IMAGE_SLIDER_THUMB;
    Zuvi::Image* box = IMAGE_CHECKBOX;
    // Sliders are 0.9 of a button's width, so starting 0.45 of it left of the centre centres them:
    // with centre 300 and width 200 they run from 210 to 390.
    const int controlX = static_cast<int>(centreX - 0.45 * w);
    int offset = header;
    // An entry belongs to the row whose number equals its id, and its widget gets the same id. A
    // number without an entry does not advance offset, so the next control moves up into its
    // place.
    for (int r = 0; r < currentLayer.count; ++r) {
      // The check box wins over the button, the button over the slider.
      const MenuButtonEntry* button = nullptr;
      bool slider = false, check = false;
      for (const MenuControlEntry& entry : currentLayer.sliders) slider = slider || entry.id == r;
      for (const MenuButtonEntry& entry : currentLayer.buttons)
        if (entry.id == r && !button) button = &entry;
      for (const MenuControlEntry& entry : currentLayer.checks) check = check || entry.id == r;

      if (check) {
        auto* widget = new Zuvi::Checkbox(box, box, r, this);
        const int bw = Width(box), bh = Height(box);
        // One picture holds both states: the left half is the empty box, the right half the ticked
        // one.
        widget->mUncheckedRect = Zuvi::Rect(0, 0, bw / 2, bh);
        widget->mCheckedRect = Zuvi::Rect(bw / 2, 0, bw / 2, bh);
        // Shows the display mode in force, so rebuilding the page after a switch corrects a box
        // whose change did not take effect.
        if (r == kFullScreenBox) widget->SetChecked(app && !app->windowed, false);
        widget->Resize(controlX, columnY + halfRow + offset - h / 2 + 5, bw / 2, bh);
        if (manager) manager->AddWidget(widget);
        pageChecks.push_back(widget);
        // Without a frame picture the row height is 0; the control's own height plus a gap then
        // keeps the rows from overlapping.
        offset += rowHeight ? rowHeight : bh + 10;
      } else if (button) {
        // Entries with an edit field make no widget here and take up no row; ShowPlayersPage
        // builds the name rows.
        if (button->edit) continue;
        auto* widget = new Zuvi::ButtonWidget(r, this);
        widget->SetFont(FONT_DEFAULT);
        widget->SetColor(0, kRowLabel);
        widget->SetColor(1, kRowLabelOver);
        widget->mLabel = button->text;
        widget->mButtonImage = normal;
        widget->mOverImage = currentLayer.overImage;
        widget->mDownImage = currentLayer.overImage;
        if (currentLayer.disabledImage) widget->mDisabledImage = currentLayer.disabledImage;
        widget->mWantsHandCursor = true;
        widget->Resize(centreX - w / 2, columnY + halfRow + offset - h / 2, w, h);
        if (manager) manager->AddWidget(widget);
        pageButtons.push_back(widget);
        offset += rowHeight ? rowHeight : h;
      } else if (slider) {
        auto* widget = new Zuvi::Slider(track, thumb, r, this);
        if (app && r == kMusicSlider) widget->SetValue(app->GetMusicVolume());
        if (app && r == kSoundSlider) widget->SetValue(app->GetSfxVolume());
        widget->Resize(controlX, columnY + halfRow + offset - h / 2 + 20, static_cast<int>(0.9 * w), Height(thumb));
        if (manager) manager->AddWidget(widget);
        pageSliders.push_back(widget);
        offset += rowHeight ? rowHeight : Height(thumb) + 40;
      }
    }
  }
  AddUserButton();
}

// Adds the button that leads to the players page. Its id and text come from the last button of the
// first layer, and ButtonClicked opens that page only if this id is kUserButtonId.
void MainMenuScreen::AddUserButton() {
  if (layers.empty() || layers.front().buttons.empty()) return;
  const MenuButtonEntry& entry = layers.front().buttons.back();
  auto* widget = new Zuvi::ButtonWidget(entry.id, this);
  widget->SetFont(FONT_DEFAULT);
  widget->mLabel = entry.text;
  widget->mButtonImage = IMAGE_BUTTON_MM_USER;
  widget->mOverImage = IMAGE_BUTTON_MM_USER_HL;
  widget->SetColor(0, kUserLabel);
  widget->SetColor(1, kUserLabelOver);
  widget->mLabelJustify = 0;
  widget->mWantsHandCursor = true;
  // The button is 200 wide from x 595, so its middle is 695, where Draw centres the player's name.
  widget->Resize(595, 500, 200, Height(IMAGE_BUTTON_MM_USER));
  if (mWidgetManager) mWidgetManager->AddWidget(widget);
  pageButtons.push_back(widget);
}

// Takes the widget off the screen now and deletes it later, because the call often comes from that
// widget's own callback and an immediate delete would destroy it while it is running. The caller
// must also drop it from its page list: a widget queued twice would be deleted twice.
void MainMenuScreen::Discard(Zuvi::Widget* widget) {
  if (widget->mWidgetManager) widget->mWidgetManager->RemoveWidget(widget);
  deferredDelete.push_back(widget);
}

// Removes the page's widgets but leaves page and currentLayer alone, so the column is still drawn
// until another page is shown.
void MainMenuScreen::HidePage() {
  for (Zuvi::Widget* widget : pageButtons) Discard(widget);
  for (Zuvi::Widget* widget : pageEdits) Discard(widget);
  for (Zuvi::Widget* widget : pageSliders) Discard(widget);
  for (Zuvi::Widget* widget : pageChecks) Discard(widget);
  pageButtons.clear();
  pageEdits.clear();
  pageSliders.clear();
  pageChecks.clear();
}

void MainMenuScreen::SwitchTo(int n) {
  HidePage();
  ShowPage(n);
}

// Name fields are handled first, before the base update can hand the menu back. Deletion comes
// last, after every step that may still read a removed widget.
void MainMenuScreen::Update() {
  if (page == kPlayersPage) UpdatePlayerEdits();
  // The base update, and the hand-over once the fade-out is done.
  GameScreen::Update();
  // Handed back, the menu is out of the tree and waits for its deletion; the
  // next screen may have freed its pictures already (the map frees
  // "MainMenu"), so nothing more of it runs.
  if (HasHandedBack()) return;
  // The name prompt, once the fade-in is done and no dialog 1 is open.
  if (askName && !IsClosing() && fadeIn.IsDone() && app && !app->FindDialog(1)) OpenNamePrompt();

  const float step = timer.Step();
  sunAngle += step * 0.5f;

  // Every period the eyes restart at cell 0, run through their 13 cells once and rest until the
  // next start.
  eyesCycleTime += step;
  if (eyesCycleTime > eyesPeriod) {
    eyesFrame = 0;
    eyesCycleTime = 0.0f;
  }
  if (eyesFrame < kEyesRows) {
    eyesFrameTime += step;
    // At most one cell is advanced per update and the surplus time is dropped, so a slow frame
    // delays the animation and skips no cell.
    if (eyesFrameTime > kEyesCell) {
      ++eyesFrame;
      eyesFrameTime = 0.0f;
    }
  }
  blinkCycleTime += step;
  if (blinkCycleTime > blinkPeriod) {
    blinkFrame = 0;
    blinkCycleTime = 0.0f;
  }
  if (blinkFrame < kBlinkRows) {
    blinkFrameTime += step;
    if (blinkFrameTime > kBlinkCell) {
      ++blinkFrame;
      blinkFrameTime = 0.0f;
    }
  }

  for (MenuAnimation& animation : currentLayer.animations) {
    if (!animation.image) continue;
    animation.elapsed += step;
    if (animation.elapsed > animation.frameTime) {
      // Wraps after the last column: with 4 columns, frame 3 is followed by 0.
      if (++animation.frame > animation.image->GetColumns() - 1) animation.frame = 0;
      animation.elapsed = 0.0f;
    }
  }

  Invalidate();
  // Widgets discarded by clicks or by this update are freed here, when none of their callbacks is
  // running. After a hand-over this point is not reached, and the destructor frees them.
  for (Zuvi::Widget* widget : deferredDelete) delete widget;
  deferredDelete.clear();
}

void MainMenuScreen::Draw(Zuvi::Graphics* g) {
  // The black ground shows wherever the background picture is missing or does not reach.
  g->SetColor(Zuvi::Color::Black);
  g->FillRect(0, 0, mWidth, mHeight);
  if (Zuvi::Image* back = IMAGE_BGR0) g->DrawImage(back, 0, 0);

  g->SetTintImages(true);
  g->SetColor(Zuvi::Color(255, 255, 255, 255));
  // Both suns share the centre 598, 213 and turn about their own middle; the opposite signs of the
  // angle make them run against each other.
  if (Zuvi::Image* sun = IMAGE_MMENU_SUN2)
    g->DrawImageRotated(sun, 598 - sun->GetWidth() / 2, 213 - sun->GetHeight() / 2, -sunAngle, sun->GetWidth() / 2,
                        sun->GetHeight() / 2);
  if (Zuvi::Image* sun = IMAGE_MMENU_SUN1)
    g->DrawImageRotated(sun, 598 - sun->GetWidth() / 2, 213 - sun->GetHeight() / 2, sunAngle, sun->GetWidth() / 2,
                        sun->GetHeight() / 2);
  g->SetTintImages(false);
  g->SetColor(Zuvi::Color::White);

  if (Zuvi::Image* posy = IMAGE_MMENU_POSY) g->DrawImage(posy, 505, 65);
  // A resting animation has a frame number equal to the row count and fails this test, so nothing
  // is drawn over the figure's own face.
  if (eyesImage && eyesFrame < eyesImage->GetRows()) g->DrawImageCell(eyesImage, eyesRect, 0, eyesFrame);
  if (blinkImage && blinkFrame < blinkImage->GetRows()) g->DrawImageCell(blinkImage, blinkRect, 0, blinkFrame);

  // While a first player's name is still awaited, the column, the texts and the page animations
  // stay hidden.
  if (!askName) {
    const auto& frames = currentLayer.frameImages;
    if (frames[0]) g->DrawImage(frames[0], columnX, columnY);
    int offset = Height(frames[0]);
    for (int r = 0; r < currentLayer.count; ++r) {
      // Even rows use frame 2 and odd rows frame 1. A row without a picture adds no height, so
      // what follows moves up.
      Zuvi::Image* row = frames[r % 2 == 0 ? 2 : 1];
      if (!row) continue;
      g->DrawImage(row, columnX, columnY + offset);
      offset += row->GetHeight();
    }
    if (frames[3]) g->DrawImage(frames[3], columnX, columnY + offset);

    if (Zuvi::Image* frame = IMAGE_MMENU_FRAME) {
      g->SetTintImages(true);
      g->SetColor(Zuvi::Color(255, 255, 255, 150));
      g->DrawImageAtFloat(frame, 595.0f, 495.0f);
      g->SetTintImages(false);
      g->SetColor(Zuvi::Color::White);
    }

    if (Zuvi::Font* font = FONT_DEFAULT) {
      g->SetFont(font);
      if (!tooltipText.empty()) {
        g->SetColor(kMenuRed);
        DrawWrappedText(g, Zuvi::Rect(columnX + tooltipX, columnY + tooltipY, tooltipW, tooltipH), tooltipText, -1, 0);
      }
      g->SetColor(kPlayerBlue);
      const std::string caption = "Current Player:";
      g->DrawString(caption, 695 - font->StringWidth(caption) / 2, 550);
      g->DrawString(currentPlayer, 695 - font->StringWidth(currentPlayer) / 2, 575);
      if (page == kOptionsPage) {
        g->SetColor(kMenuRed);
        // ShowPage adds sliders by rising row number, so the captions rely on the music slider
        // having the lower id. SliderValueChanged makes the same assumption about the second one.
        if (pageSliders.size() > 0)
          g->DrawString("Music volume:", pageSliders[0]->mX, pageSliders[0]->mY - pageSliders[0]->mHeight + 10);
        if (pageSliders.size() > 1)
          g->DrawString("Sound volume:", pageSliders[1]->mX, pageSliders[1]->mY - pageSliders[1]->mHeight + 10);
        if (!pageChecks.empty())
          g->DrawString("Full Screen", pageChecks[0]->mX + pageChecks[0]->mWidth + 10,
                        pageChecks[0]->mY + pageChecks[0]->mHeight - 5);
      }
      g->SetColor(Zuvi::Color::White);
    }

    for (const MenuAnimation& animation : currentLayer.animations) {
      Zuvi::Image* image = animation.image;
      if (!image) continue;
      // Keeps the division below from failing on an image that reports no columns.
      const int columns = image->GetColumns() > 0 ? image->GetColumns() : 1;
      g->DrawImageCell(image,
                       Zuvi::Rect(columnX + animation.x, columnY + animation.y, image->GetWidth() / columns,
                                  image->GetHeight()),
                       animation.frame, 0);
    }
  }
  // Comes last, so that the fades lie over everything drawn above.
  DrawFades(g, &pageButtons);
}

// A move over the menu itself brings back the page's own tip, which ends the tip of a button the
// pointer has left.
void MainMenuScreen::MouseMove(int x, int y) {
  Widget::MouseMove(x, y);
  tooltipText = currentLayer.tip;
}

// Falls back to the page's tip when the button has none of its own. On the players page the
// buttons' tips are not used.
void MainMenuScreen::ButtonHoverEnter(int id) {
  tooltipText = currentLayer.tip;
  if (page == kPlayersPage) return;
  for (const MenuButtonEntry& entry : currentLayer.buttons)
    if (entry.id == id && !entry.tip.empty()) tooltipText = entry.tip;
}

// result was set by a menu button, or by the load dialog through the pointer it was given.
void MainMenuScreen::HandBack() {
  if (app) app->OnMainMenuCommand(result);
}

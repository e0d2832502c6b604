// The kitchen environment: reading a kitchen file into layers, elements and
// offers; drawing the layers with their elements and animations; the
// lookups the boards make under a point; and the kitchen's update.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeBoard.h"
#include "GameTestKit.h"
#include "KitchenTestKit.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeList.h"
#include "game/common/LevelUtils.h"
#include "game/kitchen/CakeOven.h"
#include "game/kitchen/Gnome.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "game/kitchen/TVSet.h"
#include "game/resources/ResourceIds.h"

namespace {

using KitchenTest::Tag;

// Two background layers, the second with an animation; a cake oven with a
// button past the catalogue (9), a second oven sharing id 0, a froster
// drawn after layer 1, a decoration station naming a layer that does not
// exist, the trash, a cookie oven with three slots, a display case with two
// slots, a TV set with a channel and a shelf.
const char* kKitchen = R"(<?xml version="1.0"?>
<Kitchen>
  <RenderBackground>
    <Image img="IMAGE_LEVEL1_BG1" x="0" y="0"/>
    <Image img="IMAGE_LEVEL1_BG2" x="190" y="330">
      <ImageAnimation img="IMAGE_CLOCK" type="curved" count="1" timing="1" time="2" curve="0,0;100,0;"/>
    </Image>
  </RenderBackground>
  <CakeOvens>
    <CakeOven guid="oven" upgr_step="1" render_after="0" x_global="30" y_global="124" width_global="160"
              height_global="200" main_img="IMAGE_CAKEOVEN" time="7">
      <Form id="0" x="4" y="17" width="36" height="36" price="25"/>
      <Form id="9" x="43" y="17" width="36" height="36"/>
    </CakeOven>
    <CakeOven guid="oven2" render_after="0" x_global="600" y_global="0" width_global="100" height_global="100">
      <Form id="2" x="0" y="0" width="10" height="10"/>
      <Form id="0" x="20" y="0" width="10" height="10"/>
    </CakeOven>
  </CakeOvens>
  <Frosters>
    <Froster guid="froster" upgr_step="1" render_after="1" x_global="240" y_global="110" width_global="200"
             height_global="160" main_img="IMAGE_FROSTER_LEVEL0" x="0" y="40" width="200" height="120" time="3">
      <Form id="1" x="11" y="4" width="30" height="50"/>
      <Form id="0" x="47" y="4" width="30" height="50"/>
    </Froster>
  </Frosters>
  <Decorations>
    <Decoration guid="decorator" render_after="2" x_global="450" y_global="100" width_global="100"
                height_global="100">
      <Form id="2" x="0" y="0" width="20" height="20"/>
    </Decoration>
  </Decorations>
  <OtherStuff>
    <Trash main_img="IMAGE_TRASH" hc="8" x_global="120" y_global="426" width_global="76" height_global="110"
           time="0.5" guid="trash" upgr_step="1" render_after="1"/>
    <CookieOven guid="cookies" render_after="1" x_global="300" y_global="400" width_global="100"
                height_global="60" time="5">
      <FormShelf id="0" x="0" y="0" width="30" height="30"/>
      <FormShelf id="1" x="35" y="0" width="30" height="30"/>
      <FormShelf id="2" x="70" y="0" width="30" height="30"/>
    </CookieOven>
    <DisplayCase guid="case" upgr_step="1" render_after="1" x_global="510" y_global="300" width_global="240"
                 height_global="150">
      <FormShelf id="0" x="16" y="24" width="46" height="60"/>
      <FormShelf id="1" x="70" y="24" width="46" height="60"/>
    </DisplayCase>
    <TVSet guid="tv" render_after="0" x_global="600" y_global="150" width_global="100" height_global="80" time="4">
      <Form id="7" guid="cartoon" x="10" y="10" width="20" height="20"/>
    </TVSet>
  </OtherStuff>
  <Shelfs>
    <Shelf x_global="20" y_global="500" width_global="60" height_global="30" render_after="-1"/>
  </Shelfs>
</Kitchen>
)";

// A kitchen element that records what the environment asks of it.
class Probe : public KitchenElement {
 public:
  // The position and size go straight into the fields instead of through a reader, so nothing is
  // parsed or range-checked. The default rectangle of 0 to 100 on both axes gives a test that
  // cares only about the kind an element that can still be found under a point.
  explicit Probe(KitchenElementKind kind, int x = 0, int y = 0, int w = 100, int h = 100) : KitchenElement(kind) {
    xGlobal = x;
    yGlobal = y;
    widthGlobal = w;
    heightGlobal = h;
  }
  // std::to_string writes six decimals, so a step of 0.5 is logged as "update 0.500000". The cake
  // list is left alone, which keeps the probe's cake exactly as the test placed it.
  void Update(CakeList&, float seconds) override { log.push_back("update " + std::to_string(seconds)); }
  // Nothing is drawn on the graphics here, so a test's draw records hold only background images
  // and animations. The suffix tells what blinkPhase was at the moment of the draw.
  void Draw(Zuvi::Graphics&, int, int, float, float) override {
    log.push_back(std::string("draw") + (blinkPhase ? " blink" : ""));
  }
  // Adds no layer to the cake and answers false, which lets a test show that ApplyOptionAt reports
  // true regardless of this answer.
  bool ApplyPart(int partId, CakeCatalogue&) override {
    log.push_back("apply " + std::to_string(partId));
    return false;
  }
  // Lookups such as ElementAt still find a probe although this answers false, so they must go by
  // the element's rectangle and not by its own hit test.
  bool HitTest(float, float) override { return false; }
  // A button or slot at (x, y) relative, 10 x 10.
  Form* AddButton(int id, int x, int y, bool slot = false) {
    // A slot is handed back as a plain Form pointer. A test that needs the slot's cake casts it
    // down to FormShelf, which is valid only if the button was made with slot set to true.
    Form* button = slot ? new FormShelf() : new Form();
    button->id = id;
    button->x = x;
    button->y = y;
    button->width = button->height = 10;
    options.push_back(button);
    return button;
  }
  std::vector<std::string> log;
};

// Holds a kitchen wired to a filled catalogue and to images of known size, so that ids can be
// checked and drawn rectangles worked out by hand. Tests either load a written file or place
// probes directly.
class KitchenEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    images.Bind(IMAGE_LEVEL1_BG1, 800, 600);
    images.Bind(IMAGE_LEVEL1_BG2, 400, 200);
    images.Bind(IMAGE_CLOCK, 20, 20);
    images.Bind(IMAGE_CAKEOVEN, 160, 200);
    images.Bind(IMAGE_FROSTER_LEVEL0, 200, 120);
    images.Bind(IMAGE_TRASH, 76, 880);
    // The catalogue must be filled before a registering load, because the ids of the buttons read
    // are checked against it and those it does not know are not offered.
    KitchenTest::FillCatalogue(catalogue);
    kitchen.catalogue = &catalogue;
  }

  // Adds a probe as the kitchen's next element (not drawn).
  Probe* AddProbe(KitchenElementKind kind, int x = 0, int y = 0, int w = 100, int h = 100) {
    auto* probe = new Probe(kind, x, y, w, h);
    // -1 names no background layer. A test that wants the probe drawn puts it into a layer's
    // drawList itself.
    probe->layerIndex = -1;
    // The kitchen takes ownership here; the pointer returned is only for looking on and lasts as
    // long as the kitchen keeps the element.
    kitchen.elements.emplace_back(probe);
    return probe;
  }
  std::vector<KitchenElementKind> Kinds() const {
    std::vector<KitchenElementKind> kinds;
    for (const auto& e : kitchen.elements) kinds.push_back(e->kind);
    return kinds;
  }

  KitchenTest::StandInImages images;
  KitchenTest::ScratchFiles files;
  // Declared before the kitchen, which points to it: members are destroyed in reverse order, so
  // the catalogue outlives the kitchen.
  CakeCatalogue catalogue;
  KitchenEnvironment kitchen;
};

using K = KitchenElementKind;

TEST_F(KitchenEnvironmentTest, LoadReadsLayersElementsAndTheDistinctOfferedIds) {
  KitchenTest::DebugLog log;
  catalogue.OfferFrost(1);  // emptied by the registering load
  // The second argument asks for registration: the offers are rebuilt from this file. The load is
  // asserted because the checks after it index into what was read.
  ASSERT_TRUE(kitchen.Load(files.Write("kitchen.xml", kKitchen), true));

  ASSERT_EQ(kitchen.backgrounds.size(), 2u);
  EXPECT_EQ(kitchen.backgrounds[1]->image, IMAGE_LEVEL1_BG2);
  EXPECT_EQ(kitchen.backgrounds[1]->x, 190);
  EXPECT_EQ(kitchen.backgrounds[1]->y, 330);
  EXPECT_TRUE(kitchen.backgrounds[0]->animations.empty());
  ASSERT_EQ(kitchen.backgrounds[1]->animations.size(), 1u);
  EXPECT_EQ(kitchen.backgrounds[1]->animations[0]->image, IMAGE_CLOCK);

  EXPECT_EQ(Kinds(), (std::vector<K>{K::CakeOven, K::CakeOven, K::Froster, K::Decoration, K::Trash,
                                       K::CookieOven, K::DisplayCase, K::TVSet, K::Shelf}));
  // Each element's buttons are those nested in it.
  std::vector<size_t> buttons;
  // Counting per element shows that a button goes to the element it is nested in. The two zeros
  // expected below are the trash and the shelf, which have no nested buttons.
  for (const auto& e : kitchen.elements) buttons.push_back(e->options.size());
  EXPECT_EQ(buttons, (std::vector<size_t>{2, 2, 2, 1, 0, 3, 2, 1, 0}));
  // Index 5 is the cookie oven. Its children must be real FormShelf objects, since a plain Form
  // has no place for a cake.
  EXPECT_NE(dynamic_cast<FormShelf*>(kitchen.elements[5]->options[2]), nullptr);
  EXPECT_EQ(kitchen.elements[7]->options[0]->guid, "cartoon");

  // Layers: the ovens and the TV after layer 0; froster, trash, cookie oven
  // and display case after layer 1; layer 2 and -1 are nowhere.
  auto& layer0 = kitchen.backgrounds[0]->drawList;
  auto& layer1 = kitchen.backgrounds[1]->drawList;
  // render_after is an index into the backgrounds. Within a layer the elements keep their file
  // order, so the TV set, read late in the file, comes after both ovens.
  EXPECT_EQ(layer0, (std::vector<KitchenElement*>{kitchen.elements[0].get(), kitchen.elements[1].get(),
                                                  kitchen.elements[7].get()}));
  EXPECT_EQ(layer1, (std::vector<KitchenElement*>{kitchen.elements[2].get(), kitchen.elements[4].get(),
                                                  kitchen.elements[5].get(), kitchen.elements[6].get()}));

  // Offers in file order, each once; 9 names no cake type and the TV's
  // channel is never offered.
  EXPECT_EQ(catalogue.offeredCakeTypes, (std::vector<int32_t>{0, 2}));
  // The froster lists button 1 before button 0 and the offers keep that order; they are not sorted
  // by id.
  EXPECT_EQ(catalogue.offeredFrosts, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(catalogue.offeredDecorations, (std::vector<int32_t>{2}));
  EXPECT_TRUE(log.Has("button id 9 names no cake type"));
  // Only the offer is refused. Dropping the button as well would shift the buttons after it.
  EXPECT_EQ(kitchen.elements[0]->options[1]->id, 9) << "the button itself stays";
}

TEST_F(KitchenEnvironmentTest, FormIdsPastTheCatalogueAreNotOffered) {
  KitchenTest::DebugLog log;
  // Each list pairs ids just inside the filled catalogue with ids just outside: cake types end at
  // 3, frostings at 1 and decorations at 2, and -1 tries the lower end. None of the machines has a
  // place or a layer, so offering does not depend on either.
  const char* xml = R"(<K><CakeOvens><CakeOven><Form id="-1"/><Form id="4"/><Form id="3"/></CakeOven></CakeOvens>
    <Frosters><Froster><Form id="2"/><Form id="1"/></Froster></Frosters>
    <Decorations><Decoration><Form id="3"/><Form id="0"/></Decoration></Decorations></K>)";
  ASSERT_TRUE(kitchen.Load(files.Write("k.xml", xml), true));
  EXPECT_EQ(catalogue.offeredCakeTypes, (std::vector<int32_t>{3})) << "the cookie type is a cake type";
  EXPECT_EQ(catalogue.offeredFrosts, (std::vector<int32_t>{1}));
  EXPECT_EQ(catalogue.offeredDecorations, (std::vector<int32_t>{0}));
  EXPECT_TRUE(log.Has("button id 2 names no frosting"));
  EXPECT_TRUE(log.Has("button id 3 names no decoration"));
}

TEST_F(KitchenEnvironmentTest, SecondFileWithoutRegistrationAppendsAndKeepsTheOffers) {
  ASSERT_TRUE(kitchen.Load(files.Write("kitchen.xml", kKitchen), true));
  // A copy, not a reference, so the later comparison is with the offers as they stood before the
  // second load.
  const auto offered = catalogue.offeredCakeTypes;
  // The root element is named differently in several of these tests and is read all the same. The
  // oven names layer 2, which exists only because this file's own image, read first, becomes the
  // third background.
  const char* extra = R"(<Shop><RenderBackground><Image img="IMAGE_LEVEL1_BG1"/></RenderBackground>
    <CakeOvens><CakeOven render_after="2"><Form id="1"/></CakeOven></CakeOvens></Shop>)";
  ASSERT_TRUE(kitchen.Load(files.Write("extra.xml", extra), false));
  ASSERT_EQ(kitchen.elements.size(), 10u);
  EXPECT_EQ(kitchen.elements[9]->kind, K::CakeOven);
  ASSERT_EQ(kitchen.backgrounds.size(), 3u);
  // One element, not two: the decoration from the first file also named layer 2, but layers are
  // looked up when an element is read, and a layer added later does not collect earlier elements.
  EXPECT_EQ(kitchen.backgrounds[2]->drawList.size(), 1u) << "layer 2 now exists";
  // Button 1 is a valid cake type, yet it is not added, because the load was told not to register.
  EXPECT_EQ(catalogue.offeredCakeTypes, offered);
  EXPECT_EQ(catalogue.offeredFrosts, (std::vector<int32_t>{1, 0}));
}

TEST_F(KitchenEnvironmentTest, MissingFileChangesNothingAndABrokenFileKeepsWhatWasRead) {
  catalogue.OfferFrost(1);
  // The suffix turns the path of a file just written into one that does not exist. The load
  // answers false before touching offers or elements.
  EXPECT_FALSE(kitchen.Load(files.Write("x.xml", "") + ".missing", true));
  EXPECT_EQ(catalogue.offeredFrosts, (std::vector<int32_t>{1})) << "offers are not emptied";
  EXPECT_TRUE(kitchen.elements.empty());

  KitchenTest::DebugLog log;
  // The first Shelf is still open when the stray Frosters end tag comes. It was already made at
  // its start tag, so it stays, while the second Shelf lies beyond the break.
  const char* broken = R"(<K><Frosters><Froster><Form id="0"/></Froster></Frosters>
    <Shelfs><Shelf></Frosters><Shelf/></Shelfs></K>)";
  // True means that the file could be opened, not that it was read to its end; a caller learns of
  // the break only from the log.
  EXPECT_TRUE(kitchen.Load(files.Write("broken.xml", broken), true));
  EXPECT_EQ(Kinds(), (std::vector<K>{K::Froster, K::Shelf}));
  // The frosting 1 offered at the start of the test is gone, so a registering load empties the old
  // offers even if the file breaks later on.
  EXPECT_EQ(catalogue.offeredFrosts, (std::vector<int32_t>{0}));
  EXPECT_TRUE(log.Has("the rest is not read"));
}

// Numbers at the ends of the int range are held to what the kitchen can
// place, draw and hit-test, and each one is logged.
TEST_F(KitchenEnvironmentTest, NumbersAtTheEndsOfTheIntRangeAreHeldAndLogged) {
  // Pairs the largest int with the smallest, so both ends of the range are tried on the image, the
  // oven, its cake point and its button. The time is a finite float, only far too large.
  const char* xml = R"(<Kitchen><RenderBackground><Image img="IMAGE_LEVEL1_BG1" x="-2147483648" y="2147483647"/>
    </RenderBackground><CakeOvens>
    <CakeOven render_after="0" x_global="2147483647" y_global="-2147483648" width_global="2147483647"
              height_global="2147483647" main_img="IMAGE_CAKEOVEN" cake_pt="2147483647,-2147483648" time="1e30">
      <Form id="0" x="2147483647" y="-2147483648" width="2147483647" height="2147483647"/>
    </CakeOven></CakeOvens></Kitchen>)";
  KitchenTest::DebugLog log;
  ASSERT_TRUE(kitchen.Load(files.Write("k.xml", xml), true));
  ASSERT_EQ(kitchen.elements.size(), 1u);
  const auto& oven = static_cast<CakeOven&>(*kitchen.elements[0]);
  const int big = kMaxContentCoordinate;
  EXPECT_EQ(kitchen.backgrounds.at(0)->x, -big);
  EXPECT_EQ(kitchen.backgrounds.at(0)->y, big);
  // x and the sizes are held at 100000 and y at -100000. The limit is the same on either side of
  // zero, small enough that a position plus a size still fits an int: 100000 + 100000 = 200000.
  EXPECT_EQ(std::vector<int>({oven.xGlobal, oven.yGlobal, oven.widthGlobal, oven.heightGlobal}),
            std::vector<int>({big, -big, big, big}));
  // The cake oven's main rectangle repeats the global one, so it must carry the held values and
  // not the raw ones from the file.
  EXPECT_EQ(std::vector<int>({oven.mainX, oven.mainY, oven.mainWidth, oven.mainHeight}),
            std::vector<int>({big, -big, big, big}));
  // The cake point is one attribute with two numbers and is stored as floats, so it is checked
  // apart from the plain int attributes.
  EXPECT_EQ(oven.cakeX, static_cast<float>(big));
  EXPECT_EQ(oven.cakeY, static_cast<float>(-big));
  EXPECT_EQ(oven.time, static_cast<float>(kMaxContentSeconds));
  const Form& button = *oven.options.at(0);
  EXPECT_EQ(std::vector<int>({button.x, button.y, button.width, button.height}), std::vector<int>({big, -big, big, big}));
  // The message names the attribute, the value given and the value used in its place, enough to
  // find the entry in a kitchen file.
  EXPECT_TRUE(log.Has("x_global 2147483647 is out of range; 100000 is used")) << log.lines.size();
  EXPECT_TRUE(log.Has("CakeOven time"));

  // Placed, hit-tested and drawn in every phase of baking without a wrap.
  EXPECT_EQ(kitchen.ElementAt(static_cast<float>(big) + 10.0f, 0.0f), kitchen.elements[0].get());
  // The oven spans x 100000 to 200000 and y -100000 to 0, edges included, so the point above lies
  // on its bottom edge. This one lies left of it; a far edge that had wrapped to a negative number
  // would upset one of the two answers.
  EXPECT_EQ(kitchen.ElementAt(-10.0f, 0.0f), nullptr);
  GameTest::RecordingGraphics rg;
  auto& baking = static_cast<CakeOven&>(*kitchen.elements[0]);
  // The time left stands for an idle oven, baking just begun, half done and nearly done, so the
  // drawing is run with the held time in each of these states.
  for (float left : {0.0f, baking.time, baking.time * 0.5f, 0.01f}) {
    baking.timeLeft = left;
    kitchen.DrawBackground(rg.g, nullptr);
  }
  EXPECT_FALSE(rg.screen.Of(IMAGE_CAKEOVEN).empty());
}

// Sections the kitchen does not know are passed over; the elements around
// them are read.  Nesting beyond what the reader takes (a hostile file 100,000
// levels deep) stops the reading there: what came before it stays.
TEST_F(KitchenEnvironmentTest, DeeplyNestedUnknownSectionsArePassedOverOrStopTheReading) {
  // The expected count tells the two outcomes apart. At depth 100 both outer shelves are read,
  // giving 2; at 100000 the reading stops inside the nesting and only the shelf before it remains,
  // giving 1.
  struct Case {
    int depth;
    size_t elements;
  } cases[] = {{100, 2}, {100000, 1}};
  for (const Case& c : cases) {
    std::string xml = "<Kitchen><Shelfs><Shelf x_global=\"1\" y_global=\"2\" width_global=\"3\" height_global=\"4\"/>";
    for (int i = 0; i < c.depth; ++i) xml += "<Deep>";
    xml += "<Shelfs><Shelf x_global=\"9\"/></Shelfs>";
    // As many end tags as start tags, so the last shelf is back inside the known Shelfs section
    // and not in an unknown one.
    for (int i = 0; i < c.depth; ++i) xml += "</Deep>";
    xml += "<Shelf x_global=\"5\" y_global=\"6\" width_global=\"7\" height_global=\"8\"/></Shelfs></Kitchen>";
    // A new kitchen for each depth, since loading appends. It has no catalogue attached, and the
    // load does not ask for registration.
    KitchenEnvironment fresh;
    ASSERT_TRUE(fresh.Load(files.Write("deep.xml", xml), false)) << c.depth;
    ASSERT_EQ(fresh.elements.size(), c.elements) << c.depth << ": the shelf in the unknown sections is never one";
    EXPECT_EQ(fresh.elements[0]->xGlobal, 1);
    if (c.elements == 2) {
      EXPECT_EQ(fresh.elements[1]->xGlobal, 5);
    }
  }
}

TEST_F(KitchenEnvironmentTest, ElementReadBeforeTheImagesIsFoundButNeverDrawn) {
  // The froster names layer 0, but no background exists yet when it is read, so it joins no draw
  // list, and reading the image afterwards does not make up for it.
  const char* xml = R"(<K><Frosters><Froster render_after="0" x_global="10" y_global="10" width_global="50"
      height_global="50"/></Frosters><RenderBackground><Image img="IMAGE_LEVEL1_BG1"/></RenderBackground></K>)";
  ASSERT_TRUE(kitchen.Load(files.Write("k.xml", xml), false));
  EXPECT_TRUE(kitchen.backgrounds[0]->drawList.empty());
  // The lookup goes through the element list and not through the layers' draw lists, so an element
  // that is not drawn can still be clicked.
  EXPECT_EQ(kitchen.ElementAt(30.0f, 30.0f), kitchen.elements[0].get());
}

TEST_F(KitchenEnvironmentTest, DrawsEachLayerItsAnimationsItsElementsThenTheCallback) {
  kitchen.backgrounds.push_back(std::make_unique<BackgroundImage>());
  kitchen.backgrounds.push_back(std::make_unique<BackgroundImage>());
  kitchen.backgrounds[0]->image = IMAGE_LEVEL1_BG1;
  kitchen.backgrounds[1]->image = IMAGE_LEVEL1_BG2;
  kitchen.backgrounds[1]->x = 100;
  kitchen.backgrounds[1]->y = 200;
  // The animation goes to the background added last, so this must come after both images are in
  // place.
  kitchen.ReadImageAnimation(Tag(R"(<ImageAnimation img="IMAGE_CLOCK" type="curved" time="1" curve="5,6;9,9;"/>)"));
  Probe* a = AddProbe(K::Shelf);
  Probe* b = AddProbe(K::Trash);
  // Filled by hand because probes name no layer; the kitchen only follows this list when drawing.
  kitchen.backgrounds[1]->drawList = {a, b};
  GameTest::FakeBoard board;
  board.kitchen = &kitchen;
  board.blink = true;

  GameTest::RecordingGraphics rg;
  std::vector<std::string> order;
  // Notes how much had been drawn when it was called. The expected text follows from that: 1 draw
  // after the first image, then 3 once the second image and its clock are added, with the two
  // probes logged separately since they draw nothing.
  auto callback = [&](int layer, Zuvi::Graphics&) {
    order.push_back("layer " + std::to_string(layer) + " after " + std::to_string(rg.screen.draws.size()) +
                    " draws, " + std::to_string(a->log.size() + b->log.size()) + " elements");
  };
  kitchen.DrawBackground(rg.g, callback);
  EXPECT_EQ(order, (std::vector<std::string>{"layer 0 after 1 draws, 0 elements", "layer 1 after 3 draws, 2 elements"}));
  ASSERT_EQ(rg.screen.draws.size(), 3u);
  EXPECT_EQ(rg.screen.draws[1].dest, Zuvi::Rect(100, 200, 400, 200));
  EXPECT_EQ(rg.screen.draws[2].source, IMAGE_CLOCK);
  EXPECT_EQ(a->log, (std::vector<std::string>{"draw blink"})) << "the board's blink phase is copied in";

  // At an offset the animations are left out and the images move.
  kitchen.offsetY = 10;
  kitchen.scaleX = 0.5f;
  rg.screen.draws.clear();
  kitchen.DrawBackground(rg.g, nullptr);
  EXPECT_TRUE(rg.screen.Of(IMAGE_CLOCK).empty());
  // Scale comes first, then offset: x is 100 * 0.5 + 0 = 50 and y is 200 * 1 + 10 = 210. The scale
  // set is for x only, so the width halves from 400 to 200 while the height stays 200.
  EXPECT_EQ(rg.screen.draws[1].dest, Zuvi::Rect(50, 210, 200, 200));

  // The top pass draws the last image alone, and nothing without images.
  rg.screen.draws.clear();
  kitchen.DrawTop(rg.g);
  ASSERT_EQ(rg.screen.draws.size(), 1u);
  EXPECT_EQ(rg.screen.draws[0].source, IMAGE_LEVEL1_BG2);
  // A kitchen without backgrounds has no last image to take, so both passes must cope with an
  // empty list.
  KitchenEnvironment bare;
  rg.screen.draws.clear();
  bare.DrawTop(rg.g);
  bare.DrawBackground(rg.g, callback);
  EXPECT_TRUE(rg.screen.draws.empty());
}

TEST_F(KitchenEnvironmentTest, PromotesDisplayCasesAndTheTrashToTheFront) {
  Probe* a = AddProbe(K::Froster);
  Probe* trash = AddProbe(K::Trash);
  Probe* b = AddProbe(K::CakeOven);
  Probe* dc = AddProbe(K::DisplayCase);
  // Display cases move to the start of the list and the trash to its end, while the others keep
  // their order. As lookups return the first match, a display case then wins where elements
  // overlap and the trash gives way.
  kitchen.PromoteCasesAndTrash();
  std::vector<KitchenElement*> order;
  for (const auto& e : kitchen.elements) order.push_back(e.get());
  EXPECT_EQ(order, (std::vector<KitchenElement*>{dc, a, b, trash}));
}

TEST_F(KitchenEnvironmentTest, ElementAtFollowsTheDrawnPlaceAndTheFocus) {
  Probe* first = AddProbe(K::Shelf, 100, 100, 50, 50);
  Probe* under = AddProbe(K::Trash, 90, 90, 100, 100);
  // (150, 150) is the far corner of the first probe and lies inside the second as well, so it
  // tests the edge and the order together.
  EXPECT_EQ(kitchen.ElementAt(150.0f, 150.0f), first) << "edges included, list order wins";
  EXPECT_EQ(kitchen.ElementAt(95.0f, 95.0f), under);
  EXPECT_EQ(kitchen.ElementAt(10.0f, 10.0f), nullptr);
  kitchen.offsetX = 100;
  kitchen.scaleX = 2.0f;
  EXPECT_EQ(kitchen.ElementAt(310.0f, 110.0f), first);  // x 100 * 2 + 100 .. 400
  // x 150 lay on the first probe before the offset and scale were set. Now even the wider second
  // probe starts at 90 * 2 + 100 = 280, so nothing is there.
  EXPECT_EQ(kitchen.ElementAt(150.0f, 110.0f), nullptr);

  GameTest::TestGameApp app;
  // The earlier lookups ran without an app made by this test and still answered; only an app that
  // says it has lost the focus silences them.
  app.hasFocus = false;
  EXPECT_EQ(kitchen.ElementAt(310.0f, 110.0f), nullptr) << "nothing answers without the focus";
}

TEST_F(KitchenEnvironmentTest, OptionsUnderThePoint) {
  // The three machines stand 200 apart and are 100 wide, so a point is on one of them at most.
  // Button places are relative: the slot at 10 on the cookie oven at 200 covers 210 to 220.
  Probe* froster = AddProbe(K::Froster, 0, 0);
  Form* frost = froster->AddButton(4, 10, 10);
  Probe* cookies = AddProbe(K::CookieOven, 200, 0);
  Form* slot = cookies->AddButton(0, 10, 10, true);
  Probe* dc = AddProbe(K::DisplayCase, 400, 0);
  Form* dcSlot = dc->AddButton(1, 0, 0, true);

  // A machine's button answers only while the machine holds a cake; a
  // cookie oven's or display case's slot always.
  EXPECT_EQ(kitchen.OptionAt(15.0f, 15.0f), nullptr);
  EXPECT_FALSE(kitchen.ApplyOptionAt(15.0f, 15.0f));
  EXPECT_EQ(kitchen.OptionAt(210.0f, 20.0f), slot);
  EXPECT_EQ(kitchen.OptionAt(410.0f, 10.0f), dcSlot);
  EXPECT_EQ(kitchen.OptionAt(230.0f, 30.0f), nullptr);

  Cake cake;
  // The cake is a local that the froster only borrows. It has no layers, so holding a cake is
  // enough for the button to answer.
  froster->cake = &cake;
  EXPECT_EQ(kitchen.OptionAt(15.0f, 15.0f), frost);
  EXPECT_TRUE(kitchen.ApplyOptionAt(15.0f, 15.0f)) << "true whatever the part answers";
  EXPECT_EQ(froster->log, (std::vector<std::string>{"apply 4"}));
  EXPECT_FALSE(kitchen.ApplyOptionAt(50.0f, 50.0f)) << "on the machine, off its buttons";
  // From here on the froster is empty again, yet hover and release still reach its button below:
  // only OptionAt and ApplyOptionAt ask for a cake.
  froster->cake = nullptr;

  // Hover follows the point; a release clears the pressed buttons under it,
  // or the highlight when no button is under it.
  kitchen.HoverAt(212.0f, 12.0f);
  EXPECT_TRUE(slot->hover);
  EXPECT_FALSE(frost->hover);
  kitchen.HoverAt(10.0f, 20.0f);
  // Moving the point clears the mark it left behind, so a single call both drops the old hover and
  // sets the new one.
  EXPECT_FALSE(slot->hover);
  EXPECT_TRUE(frost->hover);

  frost->pressed = slot->pressed = true;
  froster->highlighted = cookies->highlighted = dc->highlighted = true;
  kitchen.ReleaseOptionsAt(15.0f, 15.0f);
  EXPECT_FALSE(frost->pressed);
  // A button was found under the point, so the release ends with the button and leaves the
  // machine's highlight.
  EXPECT_TRUE(froster->highlighted);
  kitchen.ReleaseOptionsAt(290.0f, 50.0f);
  // (290, 50) is on the cookie oven but off its slot, so only that machine's highlight goes. The
  // slot stays pressed and the display case, not under the point, is untouched.
  EXPECT_TRUE(slot->pressed);
  EXPECT_FALSE(cookies->highlighted);
  EXPECT_TRUE(dc->highlighted);
  kitchen.ClearSelections();
  EXPECT_FALSE(slot->pressed);
  EXPECT_FALSE(dc->highlighted);
}

TEST_F(KitchenEnvironmentTest, UpdateGivesNewCakesTheirLayersAndHandsTheChannelOnOnce) {
  GameTest::FakeBoard board;
  board.kitchen = &kitchen;
  Probe* cookies = AddProbe(K::CookieOven);
  auto* slot = static_cast<FormShelf*>(cookies->AddButton(0, 0, 0, true));
  Probe* oven = AddProbe(K::CakeOven);
  // Stands for a base chosen earlier by a click; the update is expected to pass this number to
  // ApplyPart once a cake is there.
  oven->chosenPart = 2;
  Probe* idle = AddProbe(K::CakeOven);
  auto* tv = new TVSet();
  kitchen.elements.emplace_back(tv);
  // The button sits at the TV set's origin and is 10 x 10, so the click at (5, 5) below lands on
  // it.
  tv->options.push_back(Form::Create(Tag(R"(<Form guid="cartoon" width="10" height="10"/>)")));

  slot->cake = new Cake();  // layerless: just made
  Cake fresh;
  oven->cake = &fresh;
  // The click has to come before the updates: they carry on from the channel chosen here.
  tv->HitTest(5.0f, 5.0f);
  kitchen.Update(0.5f, board.cakes);
  // The element is updated first and the part applied afterwards in the same call, so a cake that
  // appears during an element's own update need not wait for the next one. For a slot the part is
  // the slot's id, here 0.
  EXPECT_EQ(cookies->log, (std::vector<std::string>{"update 0.500000", "apply 0"}));
  EXPECT_EQ(oven->log, (std::vector<std::string>{"update 0.500000", "apply 2"}));
  EXPECT_EQ(idle->log, (std::vector<std::string>{"update 0.500000"})) << "no cake, nothing applied";
  EXPECT_TRUE(board.hearts.empty());

  kitchen.Update(0.5f, board.cakes);  // the channel starts
  kitchen.Update(0.5f, board.cakes);
  kitchen.Update(0.5f, board.cakes);
  // Counted after three further updates, so a size of 1 shows that the channel is handed on once
  // and not again with each update.
  ASSERT_EQ(board.hearts.size(), 1u);
  EXPECT_EQ(board.hearts[0], std::make_pair(0, std::string("cartoon")));
  EXPECT_TRUE(tv->pendingGuid.empty());
  // The cake is a local and is destroyed before the fixture's kitchen, so the oven must not keep
  // pointing to it.
  oven->cake = nullptr;
}

TEST_F(KitchenEnvironmentTest, AGnomeUnderThePointSendsTheHeroineToItsMachine) {
  AddProbe(K::CakeOven, 0, 0);  // no gnome on it
  Probe* perched = AddProbe(K::Froster, 200, 0);
  auto* gnome = new Gnome();  // the machine owns it
  gnome->drawX = 210;
  gnome->drawY = 20;
  gnome->drawW = gnome->drawH = 30;
  // The link is set both ways: the machine leads the update to its gnome, and the gnome leads back
  // to the machine that the lookup returns.
  gnome->element = perched;
  perched->gnome = gnome;
  EXPECT_EQ(kitchen.WalkTargetAt(220.0f, 30.0f), nullptr) << "gathered by the update";
  CakeList cakes;
  // Only now is the kitchen's gnome list filled from its elements. The point (220, 30) then falls
  // in the gnome's drawn rectangle, x 210 to 240 and y 20 to 50.
  kitchen.Update(0.01f, cakes);
  EXPECT_EQ(kitchen.gnomes, std::vector<Gnome*>{gnome});
  EXPECT_EQ(kitchen.WalkTargetAt(220.0f, 30.0f), perched);
  EXPECT_EQ(kitchen.WalkTargetAt(5.0f, 5.0f), nullptr) << "a machine without a gnome is no walk target";
}

TEST_F(KitchenEnvironmentTest, DisplayedCakesAndCakesLeft) {
  Probe* dc = AddProbe(K::DisplayCase);
  auto* s0 = static_cast<FormShelf*>(dc->AddButton(0, 0, 0, true));
  // An empty slot between two full ones must be skipped, not returned as a null entry.
  dc->AddButton(1, 0, 0, true);  // empty
  auto* s2 = static_cast<FormShelf*>(dc->AddButton(2, 0, 0, true));
  Probe* oven = AddProbe(K::CakeOven);
  Probe* trash = AddProbe(K::Trash);
  Probe* shelf = AddProbe(K::Shelf);
  Probe* cookies = AddProbe(K::CookieOven);
  auto* cookie = static_cast<FormShelf*>(cookies->AddButton(0, 0, 0, true));
  s0->cake = new Cake();
  s2->cake = new Cake();
  cookie->cake = new Cake();
  // These three are locals lent to their elements, while the cakes above are made with new because
  // a slot deletes the cake standing on it.
  Cake inOven, inTrash, onShelf;
  oven->cake = &inOven;
  trash->cake = &inTrash;
  shelf->cake = &onShelf;
  EXPECT_EQ(kitchen.DisplayedCakes(), (std::vector<Cake*>{s0->cake, s2->cake}));
  // Cakes on the display case, in the oven and on the shelf count as left; the one in the trash
  // and the one on the cookie oven's slot do not.
  EXPECT_EQ(kitchen.CakesLeft(), (std::vector<Cake*>{s0->cake, s2->cake, &inOven, &onShelf}));
  // Only the borrowed cakes are taken back; the slots keep theirs and delete them.
  oven->cake = trash->cake = shelf->cake = nullptr;
}

}  // namespace

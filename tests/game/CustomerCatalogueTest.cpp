// The customer catalogue: reading "customers.xml" into customer and gnome
// types, and the draws of random arrivals.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <fstream>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/graphics/Image.h"
#include "framework/resources/DataPack.h"
#include "game/customers/CustomerCatalogue.h"
#include "game/common/GameRandom.h"
#include "game/common/ItemAttributes.h"
#include "game/common/LevelUtils.h"
#include "platform/DebugOutput.h"
#include "game/resources/ResourceCatalogue.h"

namespace {

// Binds an image of our own under a resource name for the test's life.
class BoundImage {
 public:
  // Points the resource's global at this object's image. It must be made before the catalogue is
  // loaded, since the load takes its picture pointers from these globals.
  explicit BoundImage(const char* name) : slot_(Slot(name)), previous_(*slot_) { *slot_ = &image; }
  // Puts the former pointer back, so that the global does not outlive the image it points to. Two
  // bindings of one name must end in reverse order, as locals do.
  ~BoundImage() { *slot_ = previous_; }
  Zuvi::Image image;

 private:
  // The name must belong to an image resource, because the table's pointer is cast to an image
  // pointer without a check of its kind.
  static Zuvi::Image** Slot(const char* name) {
    ResourceId id = GetResourceIdByName(name);
    EXPECT_LT(id, RESOURCE_ID_MAX) << name;
    return static_cast<Zuvi::Image**>(gResourceTable[id].global);
  }
  // Must stay declared before previous_: members are initialized in declaration order, and
  // previous_ is read through slot_.
  Zuvi::Image** slot_;
  Zuvi::Image* previous_;
};

// Positions and ids differ in this data. The four customers have the ids 0, 1, 2 and 1, and the
// guid "granny" belongs to both the second and the third, so first-match and last-match lookups
// give different answers.
const char kCatalogue[] = R"(<?xml version="1.0"?>
<Customers>
  <Customer name="Early" id="0" guid="early"/>
  <HeartAnimation id="in" img="IMAGE_CAKE_BASE_HEART_1" count="4" x="3" y="-5"/>
  <HeartAnimation id="sparkle" img="IMAGE_CAKE_FROST_HEART_1" count="2" x="7" y="8"/>
  <HeartAnimation id="out" img="" count="2" x="9" y="9"/>
  <Customer name="Granny" start_hearts="2" max_hearts="5" patience="10" tip="3" cookie="1" menu="2.5"
            menu_hearts="1" id="1" guid="granny" max_layers="3" tv="News,2;Soap,-1;Tail,5"
            xtrahearts="Kid,1;" sound_angry="SOUND_CUSTOMER_ANGRY" sound_happy="NO_SUCH_SOUND">
    <Image id="ID_BORED" img="IMAGE_CAKE_FROST_HEART_1" cols="2" rows="3" ydec="-40" xdec="5" scale="0.8">
      <Timing framestart="0" frameend="4" time="2"/>
      <Timing framestart="3" frameend="3" time="9"/>
      <Sequence frames="0,1"/>
      <Sequence frames="2"/>
    </Image>
    <Image id="ID_SLEEPY" img="IMAGE_CAKE_BASE_HEART_1" cols="9" rows="9" ydec="1" xdec="1" scale="1"/>
    <Animation curve="0,0;3,4;3,10;" time="0.5"/>
    <Message xtime="atserved"/>
  </Customer>
  <Customer name="" patience="0" start_hearts="1" id="2" guid="granny" tv="Solo,2" menu=""/>
  <Customer name="Twin" id="1">
    <Message xtime="7"/>
  </Customer>
  <Visitor name="Ghost" id="4"/>
  <Gnome name="Nibbler" id="0" guid="froster" steal_frame="6" avatar_smack="1.5">
    <Image id="ID_SMACK" img="IMAGE_CAKE_BASE_HEART_1" cols="1" rows="5" ydec="-2" xdec="-3" scale="1">
      <Sequence frames="4,3,"/>
    </Image>
    <Image id="ID_WAVE" img="IMAGE_CAKE_BASE_HEART_1" cols="1" rows="8" ydec="0" xdec="0" scale="1"/>
  </Gnome>
  <Gnome name="Muncher" id="1" guid="dishwasher" steal_frame="2" avatar_smack="1"/>
</Customers>
)";

class CustomerCatalogueTest : public GameFolderTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, because the lines below write under root.
    GameFolderTest::SetUp();
    std::filesystem::create_directories(root / "MainConfig");
    std::ofstream(root / "MainConfig" / "customers.xml") << kCatalogue;
    catalogue.app = &app;
  }
  // Declared before the catalogue, which holds a pointer to it, so that it is destroyed after the
  // catalogue.
  GameTest::TestGameApp app;
  CustomerCatalogue catalogue;
};

TEST_F(CustomerCatalogueTest, ReadsTypesHeartsImagesAndGnomes) {
  BoundImage heart("IMAGE_CAKE_BASE_HEART_1");
  BoundImage bored("IMAGE_CAKE_FROST_HEART_1");
  ASSERT_TRUE(catalogue.Load("MainConfig\\Customers.xml"));
  ASSERT_EQ(catalogue.types.size(), 4u) << "the Visitor element is no customer";

  // A type read before any heart animation has none.
  const Customer& early = *catalogue.types[0];
  for (const HeartAnimation& animation : early.heartsRow.animations) EXPECT_EQ(animation.image, nullptr);

  // Heart slots go by id; an unknown id fills slot 0, an empty img is ignored.
  const Customer& granny = *catalogue.types[1];
  EXPECT_EQ(granny.heartsRow.animations[HEART_IN].image, &heart.image);
  EXPECT_EQ(granny.heartsRow.animations[HEART_IN].x, 3.0f);
  EXPECT_EQ(granny.heartsRow.animations[HEART_IN].y, -5.0f);
  // "sparkle" is the unknown id, so its picture and offsets turn up in this slot.
  EXPECT_EQ(granny.heartsRow.animations[HEART_REST].image, &bored.image);
  EXPECT_EQ(granny.heartsRow.animations[HEART_REST].x, 7.0f);
  EXPECT_EQ(granny.heartsRow.animations[HEART_OUT].image, nullptr);

  EXPECT_EQ(granny.name, "Granny");
  EXPECT_EQ(granny.startHearts, 2);
  EXPECT_EQ(granny.maxHearts, 5);
  EXPECT_EQ(granny.tip, 3);
  EXPECT_EQ(granny.cookieHearts, 1);
  EXPECT_FLOAT_EQ(granny.menuTime, 2.5f);
  EXPECT_EQ(granny.menuHearts, 1);
  EXPECT_EQ(granny.maxLayers, 3);
  // One heart more than the starting hearts, times the patience, less 0.01: (2 + 1) * 10 - 0.01 =
  // 29.99.
  EXPECT_FLOAT_EQ(granny.remainingPatience, 29.99f);
  EXPECT_NE(granny.angrySound, -1);
  EXPECT_EQ(granny.happySound, -1) << "a name of no sound";
  // A message time that is no number, here "atserved", reads as 0. Further down, a customer
  // without a Message has -2 and "7" reads as 7.
  EXPECT_EQ(granny.messageTime, 0);
  // tv and xtrahearts: each ';'-ended entry, the unterminated tail dropped.
  ASSERT_EQ(granny.extraHearts.size(), 3u);
  EXPECT_EQ(granny.extraHearts[0].name, "News");
  EXPECT_EQ(granny.extraHearts[0].hearts, 2);
  EXPECT_EQ(granny.extraHearts[1].hearts, -1);
  // The tv entries come first and the xtrahearts entries follow in the same list, told apart by
  // their kind.
  EXPECT_EQ(granny.extraHearts[2].kind, ExtraHeartKind::CustomerMessage);
  EXPECT_EQ(granny.extraHearts[2].name, "Kid");

  // The state image: grid onto the resource, offsets, timings, sequences
  // joined and reversed; an unknown image id is skipped.
  const CharacterImage& image = granny.images[CUSTOMER_BORED];
  EXPECT_EQ(image.image, &bored.image);
  // The grid is stored in the resource's image itself, not in the customer's entry, so every user
  // of that picture shares the last grid set.
  EXPECT_EQ(bored.image.mNumCols, 2);
  EXPECT_EQ(bored.image.mNumRows, 3);
  EXPECT_EQ(image.offsetX, 5.0f);
  EXPECT_EQ(image.offsetY, -40.0f);
  EXPECT_FLOAT_EQ(image.scale, 0.8f);
  ASSERT_EQ(image.timings.size(), 2u);
  // The time is divided by the difference of the frame numbers, not by the count of frames: 2 / (4
  // - 0) = 0.5, where five frames would give 0.4.
  EXPECT_FLOAT_EQ(image.timings[0].secondsPerFrame, 0.5f);
  // Start and end are both 3, so the difference is 0; the result is 0 rather than a division by
  // zero.
  EXPECT_EQ(image.timings[1].secondsPerFrame, 0.0f);
  // "0,1" and "2" are joined to 0, 1, 2 and the whole is then reversed, not each sequence by
  // itself.
  EXPECT_EQ(image.sequence, (std::vector<int>{2, 1, 0}));
  for (int state : {CUSTOMER_NORMAL, CUSTOMER_MENU, CUSTOMER_HAPPY, CUSTOMER_EATING})
    EXPECT_EQ(granny.images[state].image, nullptr) << state;
  EXPECT_EQ(heart.image.mNumRows, 5) << "the gnome's image set it last; ID_SLEEPY and ID_WAVE were skipped";

  ASSERT_EQ(granny.hopCurve.size(), 3u);
  // The length is the sum of the straight pieces between the points: from 0,0 to 3,4 is 5, and
  // from 3,4 to 3,10 is 6, together 11.
  EXPECT_FLOAT_EQ(granny.hopLength, 11.0f);
  EXPECT_FLOAT_EQ(granny.hopTime, 0.5f);

  // Empty and missing attributes keep the defaults; patience 0 counts 100 a heart.
  const Customer& plain = *catalogue.types[2];
  EXPECT_EQ(plain.name, "None");
  EXPECT_FLOAT_EQ(plain.menuTime, 3.0f);
  EXPECT_EQ(plain.maxHearts, 1);
  // One starting heart and a patience of 0, taken as 100: (1 + 1) * 100 - 0.01 = 199.99.
  EXPECT_FLOAT_EQ(plain.remainingPatience, 199.99f);
  EXPECT_TRUE(plain.extraHearts.empty()) << "tv without its final ';'";
  EXPECT_EQ(plain.messageTime, -2);
  EXPECT_EQ(catalogue.types[3]->messageTime, 7);

  ASSERT_EQ(catalogue.gnomeTypes.size(), 2u);
  const Gnome& nibbler = *catalogue.gnomeTypes[0];
  EXPECT_EQ(nibbler.name, "Nibbler");
  EXPECT_EQ(nibbler.kind, 1);
  EXPECT_EQ(nibbler.stealFrame, 6);
  EXPECT_FLOAT_EQ(nibbler.smackTime, 1.5f);
  EXPECT_EQ(nibbler.images[GNOME_SMACK].image, &heart.image);
  EXPECT_EQ(nibbler.images[GNOME_SMACK].offsetX, -3.0f);
  // "4,3," is reversed like a customer's sequence, and its trailing comma adds no frame.
  EXPECT_EQ(nibbler.images[GNOME_SMACK].sequence, (std::vector<int>{3, 4}));
  EXPECT_EQ(nibbler.images[GNOME_LINE].image, nullptr);
  EXPECT_EQ(catalogue.gnomeTypes[1]->kind, 0) << "a guid of no machine";
}

TEST_F(CustomerCatalogueTest, LookupsByIdAndGuid) {
  ASSERT_TRUE(catalogue.Load("MainConfig/customers.xml"));
  EXPECT_EQ(catalogue.FindIdByGuid("granny"), 2) << "the last type with that guid";
  EXPECT_EQ(catalogue.FindIdByGuid("Granny"), -1) << "guids match case and all";
  ASSERT_NE(catalogue.FindById(1), nullptr);
  EXPECT_EQ(catalogue.FindById(1)->name, "Granny") << "the first type with that id";
  EXPECT_EQ(catalogue.FindById(4), nullptr);
  // The argument is an id, despite the method's name. With a repeated id this picks Twin, where
  // FindById picks Granny. The ids 9 and -1 match no type, yet the result is a default customer
  // and not null.
  EXPECT_EQ(catalogue.CreateByGuid(1)->name, "Twin") << "the last type with that id";
  EXPECT_EQ(catalogue.CreateByGuid(9)->name, "None");
  EXPECT_EQ(catalogue.CreateByGuid(-1)->id, -1);

  // A copy is independent of its type.
  auto copy = catalogue.CreateByGuid(0);
  copy->name = "Changed";
  EXPECT_EQ(catalogue.types[0]->name, "Early");
}

TEST_F(CustomerCatalogueTest, RandomArrivalsFollowTheShares) {
  ASSERT_TRUE(catalogue.Load("MainConfig/customers.xml"));
  {
    ScopedGameRand draws({0});
    EXPECT_EQ(catalogue.CreateRandom(), nullptr) << "no shares yet";
  }
  // The first number of a pair is a position in types, not a customer id: 3 selects Twin, whose id
  // is 1. The shares add up to the bounds 30, 60 and 100.
  catalogue.SetPercentages({{0, 30}, {1, 30}, {3, 40}});
  ASSERT_EQ(catalogue.percentages.size(), 3u);
  EXPECT_EQ(catalogue.percentages[2].cumulative, 100);
  // The bounds are not treated alike: a draw of 30 still belongs to the first entry, while 60
  // already belongs to the third. A draw of 130 acts as 30, its remainder by 100.
  struct Case {
    int draw;
    const char* name;
  } cases[] = {{0, "Early"}, {30, "Early"}, {31, "Granny"}, {59, "Granny"},
               {60, "Twin"}, {99, "Twin"},  {130, "Early"}};
  for (const Case& c : cases) {
    ScopedGameRand draws({c.draw});
    auto customer = catalogue.CreateRandom();
    ASSERT_NE(customer, nullptr) << c.draw;
    EXPECT_EQ(customer->name, c.name) << c.draw;
  }
  // Shares that end below 100: the rest goes to the last entry.
  catalogue.SetPercentages({{1, 20}, {0, 20}});
  {
    // The shares end at 40, so 75 lies beyond both and falls to the second entry, type 0.
    ScopedGameRand draws({75});
    EXPECT_EQ(catalogue.CreateRandom()->name, "Early");
  }
  // A negative type id and one past the types make no customer.
  for (int typeId : {-1, 4, 1000}) {
    catalogue.SetPercentages({{typeId, 100}});
    ScopedGameRand draws({50});
    EXPECT_EQ(catalogue.CreateRandom(), nullptr) << typeId;
  }
}

// Hearts and patience at the ends of the int range are held to what the
// patience arithmetic can carry (and logged); shares that would sum past the
// int range stop at its end.
TEST_F(CustomerCatalogueTest, NumbersAtTheEndsOfTheIntRangeAreHeldAndLogged) {
  std::ofstream(root / "MainConfig" / "big.xml") << R"(<Customers>
    <Customer name="Max" id="0" start_hearts="2147483647" max_hearts="2147483647" patience="2147483647"/>
    <Customer name="Min" id="1" start_hearts="-2147483648" max_hearts="-2147483648" patience="-2147483648"/>
  </Customers>)";
  std::string log;
  // The hook keeps a reference to the local log, so it may not stay set after this test returns.
  Platform::SetDebugOutputHook([&](const std::string& text) { log += text; });
  const bool loaded = catalogue.Load("MainConfig/big.xml");
  // Cleared before the result is asserted: a failed ASSERT leaves the function at once, and the
  // hook would then refer to a destroyed string.
  Platform::SetDebugOutputHook(nullptr);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(catalogue.types.size(), 2u);
  const Customer& max = *catalogue.types[0];
  const Customer& min = *catalogue.types[1];
  EXPECT_EQ(std::vector<int>({max.startHearts, max.maxHearts, max.patience}),
            std::vector<int>({kMaxContentCount, kMaxContentCount, kMaxContentCount}));
  EXPECT_EQ(std::vector<int>({min.startHearts, min.maxHearts, min.patience}), std::vector<int>({0, 0, 0}));
  // The exact comparison holds because both sides go through the same float arithmetic. Near 100
  // million neighbouring floats are 8 apart, so the 0.01 no longer changes the value.
  EXPECT_EQ(max.remainingPatience, (kMaxContentCount + 1.0f) * kMaxContentCount - 0.01f);
  EXPECT_NE(log.find("Customer Max patience 2147483647 is out of range; 10000 is used"), std::string::npos) << log;

  // The second sum would already overflow an int. The running total stays at INT_MAX from there
  // on, and the entry of 5 cannot raise it.
  catalogue.SetPercentages({{0, INT_MAX}, {1, INT_MAX}, {0, 5}});
  ASSERT_EQ(catalogue.percentages.size(), 3u);
  EXPECT_EQ(catalogue.percentages[2].cumulative, INT_MAX);
  // A draw of 99 lies well inside the first share, so type 0 is made.
  ScopedGameRand draws({99});
  ASSERT_NE(catalogue.CreateRandom(), nullptr);
}

// Files cut off inside a multi-byte character: the document reader steps
// over the cut and must land inside what it was given (the address checker
// watches); the file is refused as damaged.
TEST_F(CustomerCatalogueTest, AFileCutInsideAMultiByteCharacterIsRefusedWithoutReadingPastIt) {
  // Each lead begins a UTF-8 character of two, three or four bytes and lacks at least one of the
  // bytes that should follow.
  for (const char* lead : {"\xC2", "\xD0", "\xE0", "\xEF\xBB", "\xF0", "\xF4\x8F"}) {
    // The cut falls in three places: where an element name begins, where an attribute name begins,
    // and inside an attribute value. A complete customer comes first in two of them, and the file
    // must be refused even so.
    for (const char* before : {"<Customers><Customer name=\"a\" id=\"0\"/>\n<", "<Customers><Customer name=\"a\" id=\"0\"/><x ",
                               "<Customers><Customer name=\"a\" id=\"0\" guid=\""}) {
      std::ofstream(root / "MainConfig" / "cut.xml", std::ios::binary) << before << lead;
      CustomerCatalogue cut;
      cut.app = &app;
      EXPECT_FALSE(cut.Load("MainConfig/cut.xml")) << before << " cut";
    }
    // The same cut goes straight to the parser as text, with no file or catalogue between, and
    // must leave an error in the document.
    TiXmlDocument document;
    ParseDocumentText(document, std::string("<a b=\"1\"><") + lead);
    EXPECT_TRUE(document.Error());
  }
}

TEST_F(CustomerCatalogueTest, UnreadableFilesLeaveTheCatalogueEmpty) {
  EXPECT_FALSE(catalogue.Load("MainConfig/none.xml"));
  // This file exists but ends inside a start tag, so it fails in parsing rather than in opening.
  // The same catalogue takes both failed loads and must hold nothing afterwards.
  std::ofstream(root / "MainConfig" / "broken.xml") << "<Customers><Customer name=\"x\"";
  EXPECT_FALSE(catalogue.Load("MainConfig/broken.xml"));
  EXPECT_TRUE(catalogue.types.empty());
  EXPECT_TRUE(catalogue.gnomeTypes.empty());
}

}  // namespace

namespace {

TEST_F(CustomerCatalogueTest, ThePackedCatalogueReadsWithIdsAtTheirPositions) {
  LinkContainer("config_eng.dat");
  app.configPack = new Zuvi::DataPack();
  ASSERT_TRUE(app.configPack->Open("data/config_eng.dat"));
  UnboundImages unbound;
  ASSERT_TRUE(app.career.LoadCustomers("MainConfig/customers.xml"));
  const CustomerCatalogue& packed = app.career.customers;
  // Without a lower bound, an empty catalogue would pass the loop below with nothing checked.
  ASSERT_GE(packed.types.size(), 4u);
  for (size_t i = 0; i < packed.types.size(); ++i) {
    const Customer& type = *packed.types[i];
    // Random arrivals select a type by position and the lookups select by id. With both equal in
    // the packed data, a number means the same customer either way.
    EXPECT_EQ(type.id, static_cast<int>(i)) << type.name;
    // The guid lookup returns the last match, so this also shows that no two types share a guid:
    // the earlier of the two would get the later one's id.
    EXPECT_EQ(packed.FindIdByGuid(type.guid), type.id) << type.name;
    EXPECT_FALSE(type.images[CUSTOMER_NORMAL].sequence.empty()) << type.name;
    EXPECT_GT(type.remainingPatience, 0.0f) << type.name;
  }
}

}  // namespace

// Group loading from the image container: the order of the one-at-a-time
// load, freeing and reloading, sound slots, alpha merges, fonts, the failure
// texts, and the hand-off between the loading thread and the main thread.
#include <set>

#include "ResmanFixture.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/ImageFont.h"

using Zuvi::ResourceManager;
using Zuvi::ResourceManagerException;

namespace {

// Glyph boxes A (4 wide) and B (3), 6 tall, from a picture beside the
// descriptor.
const char* const kDescriptor =
    "SetDefaultPointSize 12;\n"
    "CreateLayer Main;\n"
    "LayerSetImage Main 'glyphs.png';\n"
    "LayerSetPointSize Main 12;\n"
    "LayerSetAscent Main 6;\n"
    "LayerSetImageMap Main ('A', 'B') ((0, 0, 4, 6), (4, 0, 3, 6));\n"
    "LayerSetCharWidths Main ('A', 'B') (5, 4);\n";

// The group "Init" lists its resources out of load order, with one the
// program supplies; "Level" has one image of its own.
const char* const kGroups =
    "<Resources id=\"Init\">\n"
    "  <SetDefaults path=\"fonts\" idprefix=\"FONT_\"/>\n"
    "  <Font path=\"!ref:FONT_MAIN\" id=\"ZCOPY\"/>\n"
    "  <Font path=\"main.txt\" id=\"MAIN\" tags=\"bold,, shadow\"/>\n"
    "  <Font path=\"legacy.txt\" id=\"LEGACY\" image=\"fonts\\legacy\"/>\n"
    "  <SetDefaults path=\"images\" idprefix=\"IMAGE_\"/>\n"
    "  <Image path=\"b\" a4r4g4b4=\"\" minsubdivide=\"\" cols=\"2\" anim=\"loop\" framedelay=\"3\"/>\n"
    "  <SetDefaults path=\"sounds\" idprefix=\"SOUND_\"/>\n"
    "  <Sound path=\"ding\" id=\"DING\" volume=\"0.5\" pan=\"200\"/>\n"
    "  <SetDefaults path=\"images\" idprefix=\"IMAGE_\"/>\n"
    "  <Image path=\"a\"/>\n"
    "  <Image path=\"!program\" id=\"CURSOR\"/>\n"
    "  <Image path=\"photo\" nopal=\"\" ddsurface=\"\" a8r8g8b8=\"\"/>\n"
    "</Resources>\n"
    "<Resources id=\"Level\">\n"
    "  <Image path=\"c\"/>\n"
    "</Resources>\n";

class GroupLoadTest : public ResmanFixture {
 protected:
  // Two colours; 16 x 8 in two cells.
  PackFiles Files() {
    // Picture a has two colours and fits a palette. The photo has 32 x 32 = 1024 different pixel
    // values, too many for 256 entries, and from row 16 down its alpha is 0x80.
    return {
        {"images/a.png", Png(4, 4, [](int x, int) { return x < 2 ? 0xFF102030u : 0xFF405060u; })},
        {"images/b.png", Png(16, 8, [](int x, int) { return x < 8 ? 0xFFFF0000u : 0xFF00FF00u; })},
        {"images/c.png", Solid(2, 2, 0xFF0000FFu)},
        // Many colours, half of them partly transparent.
        {"images/photo.png",
         Png(32, 32, [](int x, int y) { return (y < 16 ? 0xFF000000u : 0x80000000u) | (x * 8u << 8) | y * 8u; })},
        {"sounds/ding.ogg", OggTone()},
        {"fonts/main.txt", kDescriptor},
        {"fonts/glyphs.png", Solid(7, 6, 0xFFFFFFFFu)},
        {"fonts/legacy.png", Solid(10, 5, 0xFFFFFFFFu)},
        {"fonts/legacy.txt", "3 4 A 4 B 6"},
    };
  }

  // Ids of the group's records that are loaded, image, sound and font tables
  // in turn.
  std::vector<std::string> LoadedIds() {
    std::vector<std::string> ids;
    // Each table holds records of one kind, which is what makes the casts right. The ids come out
    // in the order of the tables, and the expected lists in the tests are written in that order.
    for (const auto& [id, res] : manager->Images())
      if (static_cast<ResourceManager::ImageRes*>(res.get())->Loaded()) ids.push_back(id);
    for (const auto& [id, res] : manager->Sounds())
      if (static_cast<ResourceManager::SoundRes*>(res.get())->Loaded()) ids.push_back(id);
    for (const auto& [id, res] : manager->Fonts())
      if (static_cast<ResourceManager::FontRes*>(res.get())->Loaded()) ids.push_back(id);
    return ids;
  }

  Zuvi::DSoundManager& Sounds() { return *app->soundManager; }
};

}  // namespace

TEST_F(GroupLoadTest, OneResourceAStepImagesThenSoundsThenFontsByAscendingId) {
  ASSERT_NO_FATAL_FAILURE((OpenPackWithManifest(Files(), kGroups)));
  // Three fonts, three pictures and a sound. The cursor, whose path is !program, is left out
  // because the group does not load it.
  ASSERT_EQ(manager->CountGroupResources("Init"), 7);
  EXPECT_EQ(manager->CountGroupResources("Level"), 1);
  EXPECT_EQ(manager->CountGroupResources(""), 9);  // the program's own included
  EXPECT_EQ(manager->CountGroupResources("init"), 0);

  // Each row is the full set after one more step. The manifest lists the fonts first, yet they
  // load last. FONT_ZCOPY refers to FONT_MAIN, which works because MAIN sorts before it and is
  // already loaded.
  const std::vector<std::vector<std::string>> steps = {
      {"IMAGE_a"},
      {"IMAGE_a", "IMAGE_b"},
      {"IMAGE_a", "IMAGE_b", "IMAGE_photo"},
      {"IMAGE_a", "IMAGE_b", "IMAGE_photo", "SOUND_DING"},
      {"IMAGE_a", "IMAGE_b", "IMAGE_photo", "SOUND_DING", "FONT_LEGACY"},
      {"IMAGE_a", "IMAGE_b", "IMAGE_photo", "SOUND_DING", "FONT_LEGACY", "FONT_MAIN"},
      {"IMAGE_a", "IMAGE_b", "IMAGE_photo", "SOUND_DING", "FONT_LEGACY", "FONT_MAIN", "FONT_ZCOPY"},
  };
  // BeginGroupLoad is called once, and each LoadNextInGroup then loads a single record. This lets
  // a caller show progress between steps.
  manager->BeginGroupLoad("Init");
  for (const auto& loaded : steps) {
    ASSERT_TRUE(manager->LoadNextInGroup()) << manager->GetErrorText();
    EXPECT_EQ(LoadedIds(), loaded);
  }
  // False means that the group is finished or that something failed; HasFailed tells the two
  // apart.
  EXPECT_FALSE(manager->LoadNextInGroup());
  EXPECT_FALSE(manager->HasFailed());
  EXPECT_FALSE(ImageRecord("IMAGE_CURSOR")->Loaded());
  // This comes after the HasFailed check because a Require that finds nothing records a failure of
  // its own.
  EXPECT_THROW(manager->RequireImage("IMAGE_CURSOR"), ResourceManagerException);
  // The id carries the IMAGE_ prefix although its group sets none: defaults from one group stay in
  // force for the groups after it.
  EXPECT_FALSE(ImageRecord("IMAGE_c")->Loaded());
}

TEST_F(GroupLoadTest, LoadedObjectsTakeTheRecordsOptions) {
  ASSERT_NO_FATAL_FAILURE((OpenPackWithManifest(Files(), kGroups)));
  ASSERT_TRUE(manager->LoadGroup("Init")) << manager->GetErrorText();

  auto* a = static_cast<Zuvi::DDImage*>(manager->RequireImage("IMAGE_a"));
  EXPECT_EQ(a->mWidth, 4);
  EXPECT_TRUE(a->InPaletteForm());  // two colours
  EXPECT_EQ(a->mAnimInfo, nullptr);

  auto* b = static_cast<Zuvi::DDImage*>(manager->RequireImage("IMAGE_b"));
  EXPECT_EQ(b->mD3DFlags, Zuvi::D3DImageFlag_UseA4R4G4B4 | Zuvi::D3DImageFlag_MinimizeNumSubdivisions);
  EXPECT_EQ(b->mNumRows, 1);
  EXPECT_EQ(b->mNumCols, 2);
  ASSERT_NE(b->mAnimInfo, nullptr);
  // The picture has its own copy of the animation data, so its pointer must differ from the one
  // inside the record.
  EXPECT_NE(b->mAnimInfo, &ImageRecord("IMAGE_b")->animation);
  EXPECT_EQ(b->mAnimInfo->mAnimType, Zuvi::ANIM_LOOP);
  // Two frames from the two columns, at a delay of 3 each, make 6.
  EXPECT_EQ(b->mAnimInfo->mTotalAnimTime, 6);

  // Partly transparent: no surface of its own, and no palette.
  auto* photo = static_cast<Zuvi::DDImage*>(manager->RequireImage("IMAGE_photo"));
  EXPECT_FALSE(photo->InPaletteForm());
  EXPECT_FALSE(photo->mWantDDSurface);
  EXPECT_EQ(photo->mD3DFlags, Zuvi::D3DImageFlag_UseA8R8G8B8);
  // Index 16 * 32 is the first pixel of row 16, where the half-transparent part begins.
  EXPECT_EQ(photo->GetBits()[16 * 32] >> 24, 0x80u);

  int ding = manager->RequireSound("SOUND_DING");
  // Sound ids start at 0, so 0 is a valid id and cannot be taken to mean no sound.
  EXPECT_EQ(ding, 0);
  EXPECT_TRUE(Sounds().HasSound(unsigned(ding)));

  auto* main = dynamic_cast<Zuvi::ImageFont*>(manager->RequireFont("FONT_MAIN"));
  ASSERT_NE(main, nullptr);
  // The widths come from the descriptor's character widths, 5 + 4 = 9, not from the glyph boxes,
  // which are 4 and 3 wide.
  EXPECT_EQ(main->StringWidth("AB"), 9);
  // The tag text is split at commas; the empty entry is dropped, the blank trimmed and the letters
  // turned to upper case.
  EXPECT_EQ(main->mTagVector, (std::vector<std::string>{"BOLD", "SHADOW"}));
  auto* copy = dynamic_cast<Zuvi::ImageFont*>(manager->RequireFont("FONT_ZCOPY"));
  ASSERT_NE(copy, nullptr);
  // A font made by reference is an object of its own, but it shares the font data and with it the
  // glyph picture.
  EXPECT_NE(copy, main);
  EXPECT_EQ(copy->mFontData, main->mFontData);
  auto* legacy = manager->RequireFont("FONT_LEGACY");
  EXPECT_EQ(legacy->StringWidth("AB"), 10);
  // This font's picture is named in the manifest and is kept on the font's record.
  ASSERT_NE(FontRecord("FONT_LEGACY")->fontImage, nullptr);
  EXPECT_EQ(FontRecord("FONT_LEGACY")->fontImage->mWidth, 10);
}

TEST_F(GroupLoadTest, SecondLoadKeepsObjectsAndFreeThenReloadMakesNewOnes) {
  ASSERT_NO_FATAL_FAILURE((OpenPackWithManifest(Files(), kGroups)));
  ASSERT_TRUE(manager->LoadGroup("Init"));
  Zuvi::Image* a = manager->RequireImage("IMAGE_a");
  Zuvi::Font* font = manager->RequireFont("FONT_MAIN");
  // The app's set of pictures serves as a count of live objects. It must stay the same after a
  // second load, shrink on a free and return to this number on a reload.
  const size_t images = app->memoryImageSet.size();

  // A second load loads nothing, and clears an earlier failure.
  manager->Fail("earlier");
  // Records already loaded are passed over, so pointers taken before this call stay good.
  EXPECT_TRUE(manager->LoadGroup("Init"));
  EXPECT_EQ(manager->GetErrorText(), "");
  EXPECT_EQ(manager->RequireImage("IMAGE_a"), a);
  EXPECT_EQ(manager->RequireFont("FONT_MAIN"), font);
  EXPECT_EQ(manager->RequireSound("SOUND_DING"), 0);
  EXPECT_EQ(app->memoryImageSet.size(), images);

  // Marks the picture, so that a reload shows whether it read it afresh.
  static_cast<Zuvi::DDImage*>(a)->GetBits()[0] = 0xFFABCDEFu;
  // The pointers a and font must not be used after this; the test asks the manager for new ones.
  manager->FreeGroup("Init");
  EXPECT_LT(app->memoryImageSet.size(), images);
  EXPECT_FALSE(Sounds().HasSound(0));
  // Written as try and catch, not EXPECT_THROW, because the text in the exception is checked too.
  // The manager records the same text.
  try {
    manager->RequireImage("IMAGE_a");
    ADD_FAILURE() << "no exception";
  } catch (const ResourceManagerException& e) {
    EXPECT_EQ(e.text, "Image resource not found: IMAGE_a");
  }
  EXPECT_EQ(manager->GetErrorText(), "Image resource not found: IMAGE_a");
  // Only the first failure is recorded.
  EXPECT_THROW(manager->RequireFont("FONT_MAIN"), ResourceManagerException);
  EXPECT_EQ(manager->GetErrorText(), "Image resource not found: IMAGE_a");

  // Starting a load clears the failure recorded by the two lookups above. Without that the reload
  // would stop at once.
  ASSERT_TRUE(manager->LoadGroup("Init"));
  auto* again = static_cast<Zuvi::DDImage*>(manager->RequireImage("IMAGE_a"));
  EXPECT_EQ(again->GetBits()[0], 0xFF102030u);
  EXPECT_EQ(manager->RequireSound("SOUND_DING"), 1);  // a new id
  // The same count as before the free: the reload made as many pictures as the free had removed.
  EXPECT_EQ(app->memoryImageSet.size(), images);

  // The empty name loads every group.
  EXPECT_TRUE(manager->LoadGroup(""));
  EXPECT_TRUE(ImageRecord("IMAGE_c")->Loaded());
  // A group name that no manifest mentions counts as a success with nothing to load.
  EXPECT_TRUE(manager->LoadGroup("Nobody"));
}

// A picture stored once and named by several ids, in one group and in two:
// each id gets its own object with its own grid, and freeing one group
// leaves the other's copy loaded.
TEST_F(GroupLoadTest, SeveralIdsShareOnePackedFile) {
  const char* const groups =
      "<Resources id=\"Init\">\n"
      "  <Image id=\"IMAGE_ONE\" path=\"images\\b\"/>\n"
      "  <Image id=\"IMAGE_TWO\" path=\"images\\b\" cols=\"2\"/>\n"
      "</Resources>\n"
      "<Resources id=\"Level\">\n"
      "  <Image id=\"IMAGE_THREE\" path=\"images\\b\" rows=\"4\"/>\n"
      "</Resources>\n";
  // The three records name one packed picture, 16 x 8, and differ only in their grid.
  ASSERT_NO_FATAL_FAILURE((OpenPackWithManifest(Files(), groups)));
  ASSERT_TRUE(manager->LoadGroup("Init")) << manager->GetErrorText();
  ASSERT_TRUE(manager->LoadGroup("Level")) << manager->GetErrorText();
  auto* one = static_cast<Zuvi::DDImage*>(manager->RequireImage("IMAGE_ONE"));
  auto* two = static_cast<Zuvi::DDImage*>(manager->RequireImage("IMAGE_TWO"));
  auto* three = static_cast<Zuvi::DDImage*>(manager->RequireImage("IMAGE_THREE"));
  EXPECT_NE(one, two);
  EXPECT_NE(two, three);
  for (Zuvi::DDImage* image : {one, two, three}) {
    EXPECT_EQ(image->mWidth, 16);
    // Pixel 15 is the last of the first row and lies in the green right half, so the whole width
    // was decoded for each copy.
    EXPECT_EQ(image->GetBits()[15], 0xFF00FF00u);
  }
  // Without a cols attribute the grid has one column.
  EXPECT_EQ(one->mNumCols, 1);
  EXPECT_EQ(two->mNumCols, 2);
  EXPECT_EQ(three->mNumRows, 4);

  manager->FreeGroup("Init");
  EXPECT_THROW(manager->RequireImage("IMAGE_TWO"), ResourceManagerException);
  // The pointer is the same as before, so freeing Init neither dropped nor reloaded the other
  // group's copy.
  EXPECT_EQ(manager->RequireImage("IMAGE_THREE"), three);
  EXPECT_EQ(three->GetBits()[0], 0xFFFF0000u);
}

TEST_F(GroupLoadTest, FreedSoundsGiveTheirSlotsBack) {
  // With no id given, the record takes its name from the file, here ding.
  ASSERT_NO_FATAL_FAILURE(
      (OpenPackWithManifest(Files(), "<Resources id=\"S\"><Sound path=\"sounds\\ding\"/></Resources>\n")));
  std::set<int> ids;
  // 300 rounds are more than the 256 ids there are, so the last 44 succeed only if freed ids are
  // given out again.
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(manager->LoadGroup("S")) << "load " << i << ": " << manager->GetErrorText();
    int id = manager->RequireSound("ding");
    EXPECT_TRUE(Sounds().HasSound(unsigned(id)));
    ids.insert(id);
    manager->FreeGroup("S");
  }
  // Fresh ids first, then the freed ones again.
  EXPECT_EQ(ids.size(), 256u);
  EXPECT_EQ(*ids.rbegin(), 255);
}

TEST_F(GroupLoadTest, AlphaGridFillsEveryCell) {
  // The sheet is 64 wide in 4 columns, so a cell is 16 x 32, exactly the size of the grid picture.
  // The one grid is laid over the cells in turn.
  ASSERT_NO_FATAL_FAILURE((OpenPackWithManifest(
      {{"images/sheet.png", Solid(64, 32, 0xFF336699u)},
       {"images/grid.png", Png(16, 32, [](int x, int y) { return 0xFF000000u | uint32_t(x * 16 + y); })},
       {"images/pic.png", Solid(3, 2, 0xFF112233u)},
       {"images/mask.png", Png(3, 2, [](int x, int y) { return 0xFFFFFF00u | uint32_t(x * 40 + y); })}},
      "<Resources id=\"G\">\n"
      "<Image path=\"images\\sheet\" cols=\"4\" alphagrid=\"images\\grid\"/>\n"
      "<Image path=\"images\\pic\" alphaimage=\"images\\mask\" nopal=\"\"/>\n"
      "</Resources>\n")));
  ASSERT_TRUE(manager->LoadGroup("G")) << manager->GetErrorText();
  auto* sheet = static_cast<Zuvi::DDImage*>(manager->RequireImage("sheet"));
  uint32_t* bits = sheet->GetBits();
  // Alpha is taken from the blue byte of the grid. At x = 15, y = 28 the value is 268, of which
  // the byte keeps 12; the shift by 24 in the expected value drops the same high bit.
  for (int cell = 0; cell < 4; ++cell)
    for (int y = 0; y < 32; y += 7)
      for (int x = 0; x < 16; x += 5)
        ASSERT_EQ(bits[y * 64 + cell * 16 + x], uint32_t(x * 16 + y) << 24 | 0x336699u) << cell << " " << x << "," << y;
  auto* pic = static_cast<Zuvi::DDImage*>(manager->RequireImage("pic"));
  // Column 2 of row 1 in the mask has blue 2 * 40 + 1 = 81, which becomes the alpha, while the
  // colour stays that of the picture. Red and green of the mask are 255, so a mix-up of channels
  // would show.
  EXPECT_EQ(pic->GetBits()[1 * 3 + 2], uint32_t(2 * 40 + 1) << 24 | 0x112233u);
}

TEST_F(GroupLoadTest, FailuresStopTheLoadWithTheirTexts) {
  std::filesystem::create_directories("fonts");
  // The descriptor is there on disk but not in the container, to show that an open container is
  // the only place a font is looked for.
  ASSERT_TRUE(Platform::WriteFileAtomic("fonts/ondisk.txt", kDescriptor));
  PackFiles files = Files();
  // Each extra file is there for one failure: a grid 15 wide where a cell has 16, a mask of 2 x 2
  // for a picture of 16 x 8, and a descriptor that does not parse.
  files.insert(files.end(), {{"images/sheet.png", Solid(64, 32, 0xFF000000u)},
                             {"images/grid15.png", Solid(15, 32, 0xFFFFFFFFu)},
                             {"images/small.png", Solid(2, 2, 0xFFFFFFFFu)},
                             {"fonts/bad.txt", "CreateLayer;\n"}});
  // Before the groups that set a default path and prefix.
  ASSERT_NO_FATAL_FAILURE((OpenPackWithManifest(
      files,
      "<Resources id=\"Grid\"><Image path=\"images\\sheet\" cols=\"4\" alphagrid=\"images\\grid15\"/></Resources>\n"
      "<Resources id=\"Alpha\"><Image path=\"images\\b\" alphaimage=\"images\\small\"/></Resources>\n"
      "<Resources id=\"NoImage\"><Image path=\"images\\none\"/><Image path=\"images\\a\" id=\"z\"/></Resources>\n"
      "<Resources id=\"NoSound\"><Sound path=\"sounds\\none\"/></Resources>\n"
      "<Resources id=\"NoFont\"><Font path=\"fonts\\ondisk.txt\"/></Resources>\n"
      "<Resources id=\"BadFont\"><Font path=\"fonts\\bad.txt\"/></Resources>\n"
      "<Resources id=\"NoFontImage\"><Font path=\"fonts\\legacy.txt\" image=\"fonts\\none\"/></Resources>\n"
      "<Resources id=\"RefLater\"><Font path=\"!ref:Z\" id=\"A\"/><Font path=\"fonts\\main.txt\" "
      "id=\"Z\"/></Resources>\n" +
          std::string(kGroups))));
  struct Case {
    const char* group;
    std::string error;
  };
  // In RefLater the referring font A sorts before its target Z, so Z is not yet loaded when A asks
  // for it. The order of loading makes this fail, not the lack of a record.
  const Case cases[] = {
      {"Grid", "GridAlphaImage size mismatch between images\\sheet and images\\grid15"},
      {"Alpha", "AlphaImage size mismatch between images\\b and images\\small"},
      {"NoImage", "Failed to load image: images\\none"},
      {"NoSound", "Failed to load sound: sounds\\none"},
      {"NoFont", "Failed to load font: fonts\\ondisk.txt"},  // never looked for on disk
      {"BadFont", "Failed to load font: fonts\\bad.txt"},
      {"NoFontImage", "Failed to load image: fonts\\none"},
      {"RefLater", "Ref font not found: Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    EXPECT_FALSE(manager->LoadGroup(c.group));
    EXPECT_EQ(manager->GetErrorText(), c.error);
    // Nothing more loads until the next LoadGroup clears the failure.
    manager->BeginGroupLoad("Init");
    // BeginGroupLoad does not clear the failure, so the step refuses to load even from a sound
    // group.
    EXPECT_FALSE(manager->LoadNextInGroup());
    EXPECT_FALSE(ImageRecord("IMAGE_a")->Loaded());
  }
  // What failed and what followed it stay unloaded.
  EXPECT_FALSE(ImageRecord("none")->Loaded());
  // Its file is in the container and would load; it stays out because none sorts before z and
  // stops the group.
  EXPECT_FALSE(ImageRecord("z")->Loaded());
  // After eight failures a full load still works, so a failed group leaves nothing behind that
  // blocks the next one.
  EXPECT_TRUE(manager->LoadGroup("Init"));
}

TEST_F(GroupLoadTest, WithoutTheContainerFilesComeFromDisk) {
  // No container is opened in this test, so the manifest, the picture and the font all come from
  // the directory art and the file beside it.
  std::filesystem::create_directories("art");
  ASSERT_TRUE(Platform::WriteFileAtomic("art/tile.png", Solid(5, 3, 0xFF445566u)));
  ASSERT_TRUE(Platform::WriteFileAtomic("art/main.txt", kDescriptor));
  ASSERT_TRUE(Platform::WriteFileAtomic("art/glyphs.png", Solid(7, 6, 0xFFFFFFFFu)));
  ASSERT_TRUE(Platform::WriteFileAtomic(
      "res.xml", Manifest("<Resources id=\"G\"><SetDefaults path=\"art\\\"/><Image path=\"tile\"/>"
                          "<Font path=\"main.txt\" id=\"F\"/></Resources>\n")));
  ASSERT_TRUE(manager->ParseManifest("res.xml")) << manager->GetErrorText();
  ASSERT_TRUE(manager->LoadGroup("G")) << manager->GetErrorText();
  // The manifest names the picture without its ending; the load finds tile.png by itself.
  EXPECT_EQ(manager->RequireImage("tile")->mWidth, 5);
  EXPECT_EQ(manager->RequireFont("F")->StringWidth("A"), 5);
}

TEST_F(GroupLoadTest, LoadingThreadTakesOverAndHandsBack) {
  ASSERT_NO_FATAL_FAILURE((OpenPackWithManifest(Files(), kGroups)));
  // The main thread loads the first group and counts the next.
  ASSERT_TRUE(manager->LoadGroup("Level"));
  // The count is taken before the thread starts. From then until the wait returns, the manager
  // belongs to the loading thread and the main thread leaves it alone.
  app->loaderTotal = manager->CountGroupResources("Init");
  Zuvi::Image* boundOnLoader = nullptr;
  // The body captures locals by reference, so they must outlive the thread; the wait below sees to
  // that.
  app->loaderBody = [&] {
    manager->BeginGroupLoad("Init");
    while (manager->LoadNextInGroup()) ++app->loaderDone;
    boundOnLoader = manager->RequireImage("IMAGE_b");
  };
  app->StartLoader();
  // The pointer written on the loading thread may be read only after this wait. The progress
  // counter is atomic and could be read earlier.
  app->WaitForLoader();
  EXPECT_EQ(app->loaderDone.load(), 7);
  EXPECT_FALSE(manager->HasFailed());
  // Back on the main thread: the loaded objects and the next group.
  EXPECT_EQ(manager->RequireImage("IMAGE_b"), boundOnLoader);
  EXPECT_EQ(manager->RequireFont("FONT_MAIN")->StringWidth("B"), 4);
  // Freeing and loading from the main thread show that the manager has been handed back for full
  // use.
  manager->FreeGroup("Level");
  EXPECT_TRUE(manager->LoadGroup("Level"));
}

TEST_F(GroupLoadTest, LoadedPicturesAreCountedByGroupOnce) {
  ASSERT_NO_FATAL_FAILURE((OpenPackWithManifest(Files(), kGroups)));
  EXPECT_TRUE(manager->LoadedPictureBytes().empty());
  ASSERT_TRUE(manager->LoadGroup("Init")) << manager->GetErrorText();
  ASSERT_TRUE(manager->LoadGroup("Level")) << manager->GetErrorText();

  // a 4x4, b 16x8, photo 32x32; the program's cursor is never loaded.  The
  // fonts' pictures: glyphs 7x6 (the copy shares it), legacy 10x5.
  auto groups = manager->LoadedPictureBytes();
  // Font pictures are counted apart from the group's own, under the group's name with fonts in
  // front. That makes three entries for two groups.
  ASSERT_EQ(groups.size(), 3u);
  const struct {
    const char* group;
    uint64_t decoded;
    int pictures;
  } expected[] = {
      {"Init", 4 * (16 + 128 + 1024), 3},
      {"fonts Init", 4 * (42 + 50), 2},
      {"Level", 4 * 4, 1},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.group);
    // Decoded size is 4 bytes a pixel: Init has 16 + 128 + 1024 = 1168 pixels and so 4672 bytes,
    // its fonts 92 pixels and 368 bytes.
    EXPECT_EQ(groups[e.group].decoded, e.decoded);
    EXPECT_EQ(groups[e.group].pictures, e.pictures);
    // Whatever form a picture is kept in, it takes at least a byte a pixel.
    EXPECT_GE(groups[e.group].held, e.decoded / 4);
  }
  const std::string report = manager->LoadedPictureReport();
  // rfind with position 0 tests whether the report starts with this text. The whole total is 5056
  // bytes, which rounds to 0.0 MB.
  EXPECT_EQ(report.rfind("pictures decoded 0.0 MB, held ", 0), 0u) << report;
  // The text " Init " also occurs inside " fonts Init ", a little after its start, so this holds
  // only when the group's own entry comes first.
  EXPECT_LT(report.find(" Init "), report.find(" fonts Init ")) << report;
  EXPECT_LT(report.find(" fonts Init "), report.find(" Level ")) << report;
  EXPECT_NE(report.find(" Init 0.0/"), std::string::npos) << report;
  EXPECT_NE(report.find(" MB (3),"), std::string::npos) << report;
  // The one sound: the tone decoded to its PCM bytes.
  int sounds = 0;
  // The call returns the bytes and writes the number of sounds through the pointer.
  const uint64_t soundBytes = manager->LoadedSoundBytes(&sounds);
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(soundBytes, Sounds().SoundByteSize(unsigned(SoundRecord("SOUND_DING")->soundId)));
  EXPECT_GT(soundBytes, 0u);
  EXPECT_NE(report.find("; sounds decoded "), std::string::npos) << report;

  manager->FreeGroup("Init");
  groups = manager->LoadedPictureBytes();
  // Freeing a group takes its font pictures out of the count too, so the fonts entry goes as well
  // and only Level is left, with 2 x 2 pixels and 16 bytes.
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups["Level"].decoded, 16u);
  EXPECT_EQ(manager->LoadedSoundBytes(&sounds), 0u);
  // The call writes the count even when nothing is loaded, so the 1 from before does not linger.
  EXPECT_EQ(sounds, 0);
}

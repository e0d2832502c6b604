// Reading the resource manifest: the records and their attributes, the
// default path and id prefix, and the failure texts with line and file.
#include "ResmanFixture.h"

using Zuvi::ResourceManager;

namespace {

// Each test gives the parser a complete manifest text. The fixture has already made an empty
// scratch folder the current one, so the relative name "m.xml" cannot meet files of another test.
class ManifestTest : public ResmanFixture {
 protected:
  // Writes the text over any earlier "m.xml" and parses it from disk, since these tests open no
  // container before calling it. The expected messages quote the name as given here, so changing
  // it means changing every "in File 'm.xml'" below.
  bool Parse(const std::string& text) {
    EXPECT_TRUE(Platform::WriteFileAtomic("m.xml", text));
    return manager->ParseManifest("m.xml");
  }
};

}  // namespace

TEST_F(ManifestTest, FailuresNameTheFirstFaultWithLineAndFile) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  const std::string head = "<ResourceManifest>\n<Resources id=\"G\">\n";
  const std::string tail = "</Resources>\n</ResourceManifest>\n";
  const Case cases[] = {
      {"duplicate id", head + "<Image path=\"a\" id=\"X\"/>\n<Image path=\"b\" id=\"X\"/>\n" + tail,
       "Resource already defined. on Line 4 in File 'm.xml'"},
      {"non-empty Image", head + "<Image path=\"a\"><Image path=\"b\"/></Image>\n" + tail,
       "Unexpected element found. on Line 3 in File 'm.xml'"},
      {"bad anim", head + "<Image path=\"a\" anim=\"spin\"/>\n" + tail,
       "Invalid animation type. on Line 3 in File 'm.xml'"},
      {"missing path", head + "<Sound id=\"S\"/>\n" + tail, "No path specified. on Line 3 in File 'm.xml'"},
      {"empty path", head + "<Font path=\"\"/>\n" + tail, "No path specified. on Line 3 in File 'm.xml'"},
      {"wrong root", "<Manifest>\n<Resources id=\"G\">\n<Image path=\"a\"/>\n</Resources>\n</Manifest>\n",
       "Expecting ResourceManifest tag on Line 1 in File 'm.xml'"},
      {"group without id", "<ResourceManifest>\n\n<Resources>\n" + tail, "No id specified. on Line 3 in File 'm.xml'"},
      {"unknown element", head + "<Picture path=\"a\"/>\n" + tail,
       "Invalid Section 'Picture' on Line 3 in File 'm.xml'"},
      {"unknown section", "<ResourceManifest>\n<Stuff/>\n</ResourceManifest>\n",
       "Invalid Section 'Stuff' on Line 2 in File 'm.xml'"},
      {"text in a section", head + "hello there\n<Image path=\"a\"/>\n" + tail,
       "Element Not Expected 'hello there' on Line 4 in File 'm.xml'"},
      {"rows of 0", head + "<Image path=\"a\" rows=\"0\"/>\n" + tail,
       "Invalid rows or cols: both must be 1 or more. on Line 3 in File 'm.xml'"},
      {"cols without digits", head + "<Image path=\"a\" cols=\"four\"/>\n" + tail,
       "Invalid rows or cols: both must be 1 or more. on Line 3 in File 'm.xml'"},
      // No picture the image layer decodes has a pixel for every cell.
      {"rows beyond any picture", head + "<Image path=\"a\" rows=\"2147483647\" anim=\"pingpong\"/>\n" + tail,
       "Invalid rows or cols: more cells than any image has pixels. on Line 3 in File 'm.xml'"},
      {"cells beyond any picture", head + "<Image path=\"a\" rows=\"100000\" cols=\"100000\"/>\n" + tail,
       "Invalid rows or cols: more cells than any image has pixels. on Line 3 in File 'm.xml'"},
      {"no start tag", "<?xml version=\"1.0\"?>\n\n\n", " on Line 4 in File 'm.xml'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new application for each case, because records and the failure outlive a parse. The cases
    // reuse group "G" and path "a", so a shared manager would report duplicates instead of the
    // fault under test. The manager pointer has to be fetched again, as it still refers to the
    // former application's.
    app = std::make_unique<RecordingApp>();
    manager = app->resourceManager;
    EXPECT_FALSE(Parse(c.text));
    EXPECT_TRUE(manager->HasFailed());
    // Compares the whole text, so a later fault that replaced or extended the first message would
    // show up here.
    EXPECT_EQ(manager->GetErrorText(), c.error);
  }
}

TEST_F(ManifestTest, MissingFileAndSecondParseFail) {
  EXPECT_FALSE(manager->ParseManifest("properties\\none.xml"));
  EXPECT_EQ(manager->GetErrorText(), "Resource file not found: properties\\none.xml");

  // Parsing never clears the record; LoadGroup does.
  EXPECT_TRUE(manager->LoadGroup("G"));
  const std::string text = Manifest("<Resources id=\"G\"><Image path=\"a\"/></Resources>\n");
  ASSERT_TRUE(Parse(text));
  // Records from the first parse stay in the table, so reading the same text again meets "a" as a
  // duplicate. An image without an id is still registered, under a name taken from its path.
  EXPECT_FALSE(Parse(text));
  EXPECT_EQ(manager->GetErrorText(), "Resource already defined. on Line 3 in File 'm.xml'");
}

// A false result does not mean that the tables are empty: the wrong root is recorded as a failure,
// yet the sections below it are still read.
TEST_F(ManifestTest, WrongRootStillReadsTheSections) {
  EXPECT_FALSE(Parse("<Manifest><Resources id=\"G\"><Image path=\"a\"/></Resources></Manifest>"));
  EXPECT_NE(ImageRecord("a"), nullptr);
}

// Missing end tags are no failure. A manifest cut off between elements parses as true, and the
// caller gets no sign that anything is absent.
TEST_F(ManifestTest, TextEndingInsideASectionKeepsWhatWasRead) {
  EXPECT_TRUE(Parse("<ResourceManifest><Resources id=\"G\"><Image path=\"a\"/>\n<Sound path=\"b\"/>\n"));
  EXPECT_NE(ImageRecord("a"), nullptr);
  EXPECT_NE(SoundRecord("b"), nullptr);
}

TEST_F(ManifestTest, DefaultsPrefixesAndIds) {
  ASSERT_TRUE(
      Parse(Manifest("<Resources id=\"Init\">\n"
                     "  <SetDefaults path=\"images\\\" idprefix=\"IMAGE_\"/>\n"
                     "  <Image path=\"a/b/stove.png\" alphaimage=\"stove_a\" alphagrid=\"grid\"/>\n"
                     "  <Image path=\"!program\"/>\n"
                     "  <Image path=\"!raw\\pic\" id=\"RAW\"/>\n"
                     "</Resources>\n"
                     "<Resources id=\"Game\">\n"
                     "  <Image path=\"x\" id=\"CLICK\"/>\n"
                     "  <SetDefaults idprefix=\"\"/>\n"
                     "  <Sound path=\"click\" id=\"CLICK\" volume=\"0.5\" pan=\"-300\"/>\n"
                     "  <Sound path=\"quiet\" volume=\"loud\" pan=\"left\"/>\n"
                     "  <SetDefaults path=\"\"/>\n"
                     "  <Font path=\"main.txt\" id=\"CLICK\" image=\"fonts\\main.png\" tags=\"bold, shadow\"/>\n"
                     "</Resources>\n")));

  // With no id given, the id is the prefix plus the file name without folder and extension:
  // "a/b/stove.png" becomes "IMAGE_stove".
  auto* stove = ImageRecord("IMAGE_stove");
  ASSERT_NE(stove, nullptr);
  // The default path is put in front and its backslash comes out as '/'. The alpha pictures below
  // get the same default path, but not the image's own folder "a/b".
  EXPECT_EQ(stove->path, "images/a/b/stove.png");
  EXPECT_EQ(stove->group, "Init");
  EXPECT_EQ(stove->alphaImagePath, "images/stove_a");
  EXPECT_EQ(stove->alphaGridPath, "images/grid");
  EXPECT_FALSE(stove->programSupplied);

  // A leading '!' keeps the default path away, while the id prefix still applies. Only "!program"
  // sets programSupplied here; "!raw\pic" is an ordinary record whose path even keeps its
  // backslash.
  auto* program = ImageRecord("IMAGE_!program");
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(program->programSupplied);
  EXPECT_EQ(program->path, "!program");
  auto* raw = ImageRecord("IMAGE_RAW");
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->path, "!raw\\pic");
  EXPECT_FALSE(raw->programSupplied);

  // One id in three tables; the prefix and path persist across sections.
  ASSERT_NE(ImageRecord("IMAGE_CLICK"), nullptr);
  // This image comes before the section's own SetDefaults, so it still gets the "IMAGE_" prefix
  // from "Init". The sound after it has the emptied prefix but keeps the old path.
  EXPECT_EQ(ImageRecord("IMAGE_CLICK")->path, "images/x");
  auto* click = SoundRecord("CLICK");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->path, "images/click");
  EXPECT_EQ(click->group, "Game");
  EXPECT_DOUBLE_EQ(click->volume, 0.5);
  EXPECT_EQ(click->pan, -300);
  EXPECT_EQ(click->soundId, -1);
  auto* quiet = SoundRecord("quiet");
  ASSERT_NE(quiet, nullptr);
  // Values that are not numbers raise no failure: "loud" gives -1.0 for the volume, whereas "left"
  // gives 0 for the pan.
  EXPECT_DOUBLE_EQ(quiet->volume, -1.0);
  EXPECT_EQ(quiet->pan, 0);
  auto* font = FontRecord("CLICK");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->path, "/main.txt");  // an empty default path is "/"
  // Unlike the font's path, its image attribute is stored as written, with neither default path
  // nor changed slashes.
  EXPECT_EQ(font->imagePath, "fonts\\main.png");
  EXPECT_EQ(font->tags, "bold, shadow");
}

TEST_F(ManifestTest, ImageFlagsCellsAndAnimation) {
  ASSERT_TRUE(Parse(
      Manifest("<Resources id=\"G\">\n"
               "  <Image path=\"plain\" rows=\"5\"/>\n"
               "  <Image path=\"flags\" nopal=\"false\" a4r4g4b4=\"\" a8r8g8b8=\"1\" ddsurface=\"\" nobits2d=\"\" "
               "minsubdivide=\"\" noalpha=\"\"/>\n"
               "  <Image path=\"nobits3d\" nobits3d=\"\"/>\n"
               "  <Image path=\"loop\" rows=\"3\" cols=\"4\" anim=\"LOOP\" framedelay=\"7\" perframedelay=\"\"/>\n"
               "  <Image path=\"mapped\" cols=\"3\" anim=\"once\" framemap=\"0,1,2,1\" framedelay=\"5\"/>\n"
               "  <Image path=\"delays\" cols=\"3\" anim=\"Once\" perframedelay=\"10,20,\" enddelay=\"90\"/>\n"
               "  <Image path=\"ignored\" cols=\"2\" framedelay=\"9\" framemap=\"1,0\"/>\n"
               "</Resources>\n")));

  auto* plain = ImageRecord("plain");
  // Rows and cols are kept without an animation too, and the one not given is 1.
  EXPECT_EQ(plain->rows, 5);
  EXPECT_EQ(plain->cols, 1);
  EXPECT_EQ(plain->animation.mAnimType, Zuvi::ANIM_NONE);
  EXPECT_TRUE(plain->palettize);
  EXPECT_TRUE(plain->lookForAlpha);
  EXPECT_FALSE(plain->surface || plain->purgeBits || plain->a4r4g4b4 || plain->a8r8g8b8 || plain->minSubdivide);

  // Presence counts, whatever the value; 3D is off while reading.
  auto* flags = ImageRecord("flags");
  EXPECT_FALSE(flags->palettize);
  EXPECT_TRUE(flags->a4r4g4b4 && flags->a8r8g8b8 && flags->surface && flags->purgeBits && flags->minSubdivide);
  EXPECT_FALSE(flags->lookForAlpha);
  // nobits2d set purgeBits on the record above; nobits3d does not, because 3D is off at the time
  // of reading.
  EXPECT_FALSE(ImageRecord("nobits3d")->purgeBits);

  const Zuvi::AnimationInfo& loop = ImageRecord("loop")->animation;
  EXPECT_EQ(loop.mAnimType, Zuvi::ANIM_LOOP);
  EXPECT_EQ(loop.mNumFrames, 4);  // the larger of rows and cols
  EXPECT_EQ(loop.mFrameDelay, 7);
  // The empty list is the single value 0, which takes the frame delay.
  EXPECT_EQ(loop.mPerFrameDelay, (std::vector<int>{7, 7, 7, 7}));
  // Four frames of 7 each make 28.
  EXPECT_EQ(loop.mTotalAnimTime, 28);

  const Zuvi::AnimationInfo& mapped = ImageRecord("mapped")->animation;
  EXPECT_EQ(mapped.mAnimType, Zuvi::ANIM_ONCE);
  EXPECT_EQ(mapped.mFrameMap, (std::vector<int>{0, 1, 2, 1}));
  // The frame map sets the count: its four steps win over cols="3", and 4 x 5 gives the total of
  // 20.
  EXPECT_EQ(mapped.mNumFrames, 4);
  EXPECT_EQ(mapped.mTotalAnimTime, 20);

  // "10,20," is 10, 20, 0; the last step takes the end delay.
  const Zuvi::AnimationInfo& delays = ImageRecord("delays")->animation;
  EXPECT_EQ(delays.mPerFrameDelay, (std::vector<int>{10, 20, 90}));

  // Without an anim attribute the frame delay and map are skipped, so the animation must equal a
  // freshly built one.
  const Zuvi::AnimationInfo& ignored = ImageRecord("ignored")->animation;
  EXPECT_EQ(ignored.mAnimType, Zuvi::ANIM_NONE);
  EXPECT_TRUE(ignored.mFrameMap.empty());
  EXPECT_EQ(ignored.mFrameDelay, Zuvi::AnimationInfo().mFrameDelay);
}

TEST_F(ManifestTest, FromTheContainerOnly) {
  // The same name on disk is never read once the container is open.
  std::filesystem::create_directories("properties");
  // A valid manifest on disk makes the check sharp: if the parser fell back to the folder, it
  // would succeed instead of failing.
  ASSERT_TRUE(Platform::WriteFileAtomic("properties/resources.xml", Manifest("")));
  WritePack({{"other.xml", Manifest("")}});
  manager->OpenImagePack();
  ASSERT_NE(manager->imagePack, nullptr);
  EXPECT_FALSE(manager->ParseManifest("properties\\resources.xml"));
  EXPECT_EQ(manager->GetErrorText(), "Resource file not found: properties\\resources.xml");

  // An entry read from the container names itself as the file.
  app = std::make_unique<RecordingApp>();
  // Starts over with a manager that has no open container and no recorded failure before the
  // container file is rewritten.
  manager = app->resourceManager;
  WritePack({{"properties/resources.xml", Manifest("<Resources id=\"G\">\n<Sound/>\n</Resources>\n")}});
  manager->OpenImagePack();
  EXPECT_FALSE(manager->ParseManifest("properties\\resources.xml"));
  EXPECT_EQ(manager->GetErrorText(), "No path specified. on Line 4 in File 'properties\\resources.xml'");
}

TEST_F(ManifestTest, ApplicationReportsAFailedManifest) {
  // Starts at -1 so that a hook that never ran can be told from an exit with code 0.
  int exitCode = -1;
  app->exitHook = [&](int code) { exitCode = code; };
  // The scratch folder has no manifest and no container is open, so this must fail. The fixture's
  // application stores the message instead of showing a box, and the exit code is 0 even though
  // loading failed.
  app->LoadResourceManifest();
  ASSERT_EQ(app->errors.size(), 1u);
  EXPECT_EQ(app->errors[0], "Resource file not found: properties\\resources.xml");
  EXPECT_EQ(exitCode, 0);
}

// The generated resource-id catalogue: ids and names both ways against the
// resource list, the bind functions over a loaded group, and the generator's
// refusal of a list it cannot number.
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "ResmanFixture.h"
#include "game/resources/ResourceCatalogue.h"

namespace {

struct Listed {
  std::string id;
  std::string group;
};

// The list the catalogue is generated from, read here on its own.
std::vector<Listed> ReadList() {
  // A list that cannot be opened gives an empty result here, which the count check in the test
  // then reports.
  std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/content/resources.tsv");
  std::vector<Listed> list;
  std::string line;
  while (std::getline(in, line)) {
    // Comments and blank lines take no number, so an entry's place in the result is its resource
    // id.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Listed entry;
    // The id and group end at tabs; further columns on the line are not read. A line without a tab
    // leaves the group empty.
    std::getline(fields, entry.id, '\t');
    std::getline(fields, entry.group, '\t');
    list.push_back(entry);
  }
  return list;
}

class CatalogueTest : public ResmanFixture {};

}  // namespace

TEST(CatalogueNames, EveryListedNameMapsToItsValueAndBack) {
  const std::vector<Listed> list = ReadList();
  // Both counts are asserted before the loop, which indexes the list by id and would run past its
  // end if the two disagreed.
  ASSERT_EQ(list.size(), 663u);
  ASSERT_EQ(RESOURCE_ID_MAX, 663);
  for (int id = 0; id < RESOURCE_ID_MAX; ++id) {
    EXPECT_STREQ(GetResourceName(ResourceId(id)), list[id].id.c_str());
    EXPECT_EQ(GetResourceIdByName(list[id].id.c_str()), id) << list[id].id;
  }
  EXPECT_EQ(FONT_DEFAULT_ID, 0);
  EXPECT_EQ(IMAGE_LOADER_BAR_ID, 14);
  EXPECT_EQ(SOUND_CAKEREADY_ID, 20);
  EXPECT_EQ(IMAGE_LEVEL4_ANIM3_ID, 662);

  // The lookup minds upper and lower case, and a name it does not know, an empty one or null gives
  // RESOURCE_ID_MAX. That value is one past the last id, so test for it before using the result.
  EXPECT_EQ(GetResourceIdByName("image_loader_bar"), RESOURCE_ID_MAX);
  EXPECT_EQ(GetResourceIdByName(""), RESOURCE_ID_MAX);
  EXPECT_EQ(GetResourceIdByName(nullptr), RESOURCE_ID_MAX);
  // 663 is the first number past the last id, 662. An id out of range gives an empty name, not
  // null, but a null resource.
  for (int outside : {663, -1, 100000}) {
    EXPECT_STREQ(GetResourceName(ResourceId(outside)), "");
    EXPECT_EQ(GetResourceById(ResourceId(outside)), nullptr);
  }
}

TEST_F(CatalogueTest, BindSetsTheGroupsGlobalsFromTheLoadedGroup) {
  PackFiles files;
  std::string body = "<Resources id=\"TitleScreen\">\n";
  // One loop writes both the picture files and the manifest lines, so the two cannot drift apart.
  // The pack uses forward slashes and the manifest backslashes.
  for (const char* name : {"BAR", "BACKGROUND", "DOOR", "LOGO", "VELMORA", "OTHER"}) {
    files.emplace_back(std::string("images/") + name + ".png", Solid(2, 2, 0xFF000000u));
    body += std::string("<Image path=\"images\\") + name + "\" id=\"IMAGE_LOADER_" + name + "\"/>\n";
  }
  files.emplace_back("sounds/ready.ogg", OggTone());
  body += "<Sound path=\"sounds\\ready\" id=\"SOUND_CAKEREADY\"/>\n</Resources>\n";
  ASSERT_NO_FATAL_FAILURE(OpenPackWithManifest(files, body));

  // Nothing before the group is bound.
  EXPECT_EQ(GetResourceById(IMAGE_LOADER_BAR_ID), nullptr);
  ASSERT_TRUE(manager->LoadGroup("TitleScreen"));
  // The sound takes id 1, so the global shows it was written.
  manager->FreeGroup("TitleScreen");
  ASSERT_TRUE(manager->LoadGroup("TitleScreen"));
  // Binding comes after loading: it looks the names up among the loaded resources and stores the
  // results in the globals.
  ASSERT_TRUE(BindTitleScreenResources(manager));

  EXPECT_EQ(IMAGE_LOADER_BAR, manager->RequireImage("IMAGE_LOADER_BAR"));
  EXPECT_EQ(IMAGE_LOADER_OTHER, manager->RequireImage("IMAGE_LOADER_OTHER"));
  EXPECT_EQ(GetResourceById(IMAGE_LOADER_DOOR_ID), manager->RequireImage("IMAGE_LOADER_DOOR"));
  EXPECT_EQ(SOUND_CAKEREADY, 1);
  // The lookup returns a pointer for every kind of resource, so a sound's number travels as the
  // pointer's value and must not be followed.
  EXPECT_EQ(GetResourceById(SOUND_CAKEREADY_ID), reinterpret_cast<void*>(intptr_t(1)));

  // Freeing leaves the globals as they were.
  Zuvi::Image* bar = IMAGE_LOADER_BAR;
  // From here on the saved pointer is only compared. A global must be bound again after a reload
  // before it is used.
  manager->FreeGroup("TitleScreen");
  EXPECT_EQ(GetResourceById(IMAGE_LOADER_BAR_ID), bar);
  EXPECT_FALSE(BindTitleScreenResources(manager));
  // The name reported is the first one bound. It is not the group's lowest id, which belongs to
  // IMAGE_LOADER_BAR, so binding does not go by id.
  EXPECT_EQ(manager->GetErrorText(), "Image resource not found: IMAGE_LOADER_BACKGROUND");
}

TEST_F(CatalogueTest, BindingAnUnloadedGroupFailsAtTheFirstNameInOrder) {
  EXPECT_FALSE(BindInitResources(manager));
  EXPECT_EQ(manager->GetErrorText(), "Font resource not found: FONT_CONTINUUM12");
  EXPECT_EQ(FONT_CONTINUUM12, nullptr);

  // An earlier failure is the one reported.
  EXPECT_TRUE(manager->LoadGroup("Level1"));
  // This comes after LoadGroup because a load clears an earlier failure. Loading Level1 succeeds
  // here although no manifest was read: a group without records has nothing to fail on.
  manager->Fail("Failed to load image: images\\x");
  EXPECT_FALSE(BindLevel1Resources(manager));
  EXPECT_EQ(manager->GetErrorText(), "Failed to load image: images\\x");
}

TEST(CatalogueTool, RefusesListsItCannotNumber) {
  struct Case {
    const char* what;
    const char* list;
    const char* message;
  };
  const Case cases[] = {
      {"split group", "IMAGE_A\tOne\nIMAGE_B\tTwo\nIMAGE_C\tOne\n", "group 'One' is split"},
      {"listed twice", "IMAGE_A\tOne\tx.png\nIMAGE_A\tOne\n", "'IMAGE_A' is listed twice"},
      {"unknown kind", "MUSIC_A\tOne\n", "'MUSIC_A' is not an upper-case"},
      {"no group", "IMAGE_A\n", "expected an id and a group"},
      {"empty", "# nothing\n", "lists no resources"},
  };
  // The process id keeps runs that go on at the same time out of each other's directory.
  const std::string dir = std::string(TEST_BINARY_DIR) + "/catalogue_tool_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Platform::WriteFileAtomic(dir + "/list.tsv", c.list));
    std::string command =
        std::string(TEST_BINARY_DIR) + "/makecatalogue " + dir + "/list.tsv " + dir + "/ids.h " + dir + "/ids.cpp 2>&1";
    // The command joins its error stream to its output, so the message is caught whichever of the
    // two the tool writes to.
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe)) output += buf;
    // pclose returns a wait status, not the exit code, so the code has to be taken out of it.
    int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    // A refused list must leave no header behind. The cases share one directory, so this also
    // covers what the earlier ones wrote.
    EXPECT_FALSE(std::filesystem::exists(dir + "/ids.h"));
  }
  std::filesystem::remove_all(dir);
}

TEST_F(CatalogueTest, TheGamesContainerLoadsAndBindsEveryGroup) {
  // The game's own container, packed by the build from content/.
  std::filesystem::copy_file(std::string(TEST_BINARY_DIR) + "/data/images.dat", "data/images.dat");
  manager->OpenImagePack();
  ASSERT_NE(manager->imagePack, nullptr);
  ASSERT_TRUE(manager->ParseManifest("properties\\resources.xml")) << manager->GetErrorText();
  // The empty name counts over all groups at once.
  EXPECT_EQ(manager->CountGroupResources(""), RESOURCE_ID_MAX);

  struct Group {
    const char* name;
    bool (*bind)(Zuvi::ResourceManager*);
    ResourceId first, last;
  };
  const Group groups[] = {
      {"Init", BindInitResources, FONT_DEFAULT_ID, IMAGE_CUSTOM_CLICK_ID},
      {"TitleScreen", BindTitleScreenResources, IMAGE_LOADER_BAR_ID, SOUND_CAKEREADY_ID},
      {"MainMenu", BindMainMenuResources, IMAGE_HS_BGR_ID, IMAGE_NEWPLAYERDIALOG_ID},
      {"Game", BindGameResources, SOUND_TIMER_ID, IMAGE_MAPSCREEN_BUTTON_OVER_ID},
      {"Level1", BindLevel1Resources, IMAGE_LEVEL1_BG1_ID, IMAGE_SHOP_TUTORIAL_BG_ID},
      {"Level2", BindLevel2Resources, IMAGE_LEVEL2_BG1_ID, IMAGE_LEVEL2_CLOUD4_ID},
      {"Level3", BindLevel3Resources, IMAGE_LEVEL3_BG1_ID, IMAGE_LEVEL3_ANIM3_ID},
      {"Level4", BindLevel4Resources, IMAGE_LEVEL4_BG1_ID, IMAGE_LEVEL4_ANIM3_ID},
  };
  int total = 0;
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    // Both ends of a group's id range belong to it. TitleScreen runs from 14 to 20, which is 20 -
    // 14 + 1 = 7 resources.
    EXPECT_EQ(manager->CountGroupResources(g.name), g.last - g.first + 1);
    total += manager->CountGroupResources(g.name);
    ASSERT_TRUE(manager->LoadGroup(g.name)) << manager->GetErrorText();
    ASSERT_TRUE(g.bind(manager)) << manager->GetErrorText();
    // The prefix of the name decides which table the expected object comes from, and the global
    // reached by id must hold that same object.
    for (int id = g.first; id <= g.last; ++id) {
      const char* name = GetResourceName(ResourceId(id));
      if (std::strncmp(name, "SOUND_", 6) == 0)
        EXPECT_EQ(GetResourceById(ResourceId(id)), reinterpret_cast<void*>(intptr_t(manager->RequireSound(name))));
      else if (std::strncmp(name, "FONT_", 5) == 0)
        EXPECT_EQ(GetResourceById(ResourceId(id)), manager->RequireFont(name));
      else
        EXPECT_EQ(GetResourceById(ResourceId(id)), manager->RequireImage(name)) << name;
    }
  }
  // The group counts add up to the whole catalogue, so a new group also needs a row in the table
  // above.
  EXPECT_EQ(total, RESOURCE_ID_MAX);
}

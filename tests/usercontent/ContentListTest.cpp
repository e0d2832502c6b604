/*
 * Checks content lists without a server: a payload is parsed into a list, copies of that list are
 * made and searched, and the collection and item objects hand the items out through COM. Parsing
 * and copying both turn the order round, so the reader holds the payload's last item first, and a
 * copy of its list is back in payload order. Whether an item counts as downloaded depends on files
 * on disk, for which the tests use a data folder of their own.
 */
#include <gtest/gtest.h>

#include "UserContentFixture.h"
#include "services/content/ContentListReader.h"
#include "services/content/VLUserContent.h"
#include "services/content/VLUserContentItem.h"

using namespace Vlmsvc;

namespace {

std::vector<int32_t> NumbersOf(const ContentList& list) {
  std::vector<int32_t> out;
  for (size_t i = 0; i < list.Count(); ++i) out.push_back(list.GetAt(i)->number);
  return out;
}

template <class I>
I* Create(const CLSID& clsid, const IID& iid) {
  // Two references are in play: the factory's is given back here, while the object's passes to the
  // caller, who must Release it.
  IClassFactory* factory = nullptr;
  EXPECT_EQ(DllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  I* object = nullptr;
  EXPECT_EQ(factory->CreateInstance(nullptr, iid, reinterpret_cast<void**>(&object)), S_OK);
  factory->Release();
  return object;
}

}  // namespace

TEST(ContentListReader, ReadsItemsLastFirstAndKeepsTheLastLocations) {
  ContentListReader reader;
  reader.Parse(
      "<download><items><item><number>1</number></item></items>\n"
      "<items>\n  <id>7</id>\n"
      "  <item><number>5</number><name>Five</name><filesize>12kb</filesize>"
      "<file>http://a/one.zip</file><Name>ignored</Name><ITEM>x</ITEM><color>red</color></item>\n"
      "  text after an end tag\n"
      "  <item><number> -7</number><description>Seven</description><filesize>abc</filesize>"
      "<logo>http://a/seven.png</logo><logosize>+20</logosize><lastmodified>today</lastmodified></item>\n"
      "  <item><number>5</number><name>Second five</name><file>http://a/last.zip</file></item>\n"
      "</items></download>");
  EXPECT_EQ(reader.GameId(), 7);
  EXPECT_EQ(NumbersOf(reader.Items()), (std::vector<int32_t>{5, -7, 5}));  // the earlier list is gone
  // The numbers 5, -7, 5 read the same both ways, so the name proves the order: index 2, the end
  // of the list, holds the payload's first item.
  const ContentItem& five = *reader.Items().GetAt(2);
  EXPECT_EQ(five.name, "Five");
  EXPECT_EQ(five.fileSizeText, "12kb");
  // The size comes from the digits at the front of the text: 12kb gives 12, abc gives 0 and +20
  // gives 20. The text is kept as it came.
  EXPECT_EQ(five.fileSize, 12);
  const ContentItem& seven = *reader.Items().GetAt(1);
  EXPECT_EQ(seven.description, "Seven");
  EXPECT_EQ(seven.name, "");
  EXPECT_EQ(seven.fileSizeText, "abc");
  EXPECT_EQ(seven.fileSize, 0);
  EXPECT_EQ(seven.logoSize, 20);
  // The two locations are remembered apart. The final item has a file but no logo, so the logo is
  // still the one from item -7.
  EXPECT_EQ(reader.LastFile(), "http://a/last.zip");
  EXPECT_EQ(reader.LastLogo(), "http://a/seven.png");
}

TEST(ContentList, FilteredCopiesReverseAndFindTakesTheFirst) {
  ContentListReader reader;
  reader.Parse(
      "<items><item><number>5</number><name>a</name></item><item><number>7</number></item>"
      "<item><number>9</number></item><item><number>5</number><name>b</name></item></items>");
  ContentList service;
  service.SetFolder("/data/");
  service.CopyFiltered(reader.Items(), false, false, false, true);
  EXPECT_EQ(NumbersOf(service), (std::vector<int32_t>{5, 7, 9, 5}));  // payload order
  EXPECT_EQ(service.Folder(), "/data/");
  ASSERT_TRUE(service.FindByNumber(5));
  EXPECT_EQ(service.FoundItem().name, "a");
  // A failed search also clears the found item, so the name a from the search before must not
  // survive it.
  EXPECT_FALSE(service.FindByNumber(6));
  EXPECT_EQ(service.FoundItem().name, "");

  ContentList copy;
  copy.CopyFiltered(service, true, false, false, true);
  EXPECT_EQ(NumbersOf(copy), (std::vector<int32_t>{5, 9, 7, 5}));
  EXPECT_EQ(copy.Folder(), "/data/");
  // Source and target are one list here, so emptying the target before reading the source would
  // lose all four items. The result is the same list turned round once more.
  copy.CopyFiltered(copy, false, false, false, true);  // onto itself
  EXPECT_EQ(NumbersOf(copy), (std::vector<int32_t>{5, 7, 9, 5}));
}

TEST(ContentItem, LocalPathsStateAndPlainNames) {
  DataHome home;
  std::string folder = home.Base();
  ContentItem item;
  item.number = 12;
  item.fileExtension = "zip";
  item.logoExtension = "png";
  item.ResolveLocalPaths(folder);
  EXPECT_EQ(item.localDataPath, folder + "12/data12.zip");
  EXPECT_EQ(item.localLogoPath, folder + "12/logo12.png");
  EXPECT_TRUE(item.available);
  EXPECT_FALSE(item.downloaded);
  Platform::MakeFolders(folder + "12");
  // Only the data file is written, never the logo, so the data file alone turns the item from
  // available to downloaded.
  ASSERT_TRUE(Platform::WriteFileAtomic(item.localDataPath, "data"));
  item.ResolveLocalPaths(folder);
  EXPECT_TRUE(item.downloaded);
  EXPECT_FALSE(item.available);

  // An extension that could leave the item's folder or is not a short plain word gives no path at
  // all, and the item is then in neither state.
  for (const char* extension : {"", ".zip", "../x", "a/b", "a\\b", "toolong12", "zi p"}) {
    SCOPED_TRACE(extension);
    ContentItem other;
    other.number = 3;
    other.fileExtension = extension;
    other.logoExtension = extension;
    other.ResolveLocalPaths(folder);
    EXPECT_EQ(other.localDataPath, "");
    EXPECT_EQ(other.localLogoPath, "");
    EXPECT_FALSE(other.downloaded || other.available);
  }
  for (const char* name : {"", "..", "a..b", "a/b", "a\\b", "tab\tname"})
    EXPECT_FALSE(ContentItem::IsPlainFileName(name)) << name;
  EXPECT_TRUE(ContentItem::IsPlainFileName("level 2.zip"));
}

TEST(ContentCollection, ItemsAreBoundedCopiesAndRemoveTouchesOnlyTheItemsFiles) {
  DataHome home;
  VLUserContent* content = new VLUserContent();
  content->AddRef();
  ContentList source;
  source.SetFolder(home.Base());
  for (int32_t n : {5, 7, 9}) {
    auto item = std::make_unique<ContentItem>();
    item->number = n;
    item->fileExtension = "dat";
    source.AddFront(std::move(item));
  }
  source.ResolveLocalPaths();
  content->List().CopyFiltered(source, true, false, false, true);
  IVLUserContentItem* item = reinterpret_cast<IVLUserContentItem*>(0x1);
  for (int32_t index : {0, 4}) EXPECT_EQ(content->get_Item(index, &item), E_FAIL) << index;
  EXPECT_EQ(content->get_Item(1, nullptr), E_FAIL);
  EXPECT_EQ(content->get_count(nullptr), E_FAIL);
  ASSERT_EQ(content->get_Item(1, &item), S_OK);
  int32_t number = 0;
  item->get_Number(&number);
  EXPECT_EQ(number, 5);  // the source's last
  Bstr file;
  ASSERT_EQ(item->get_File(&file.value), S_OK);
  EXPECT_EQ(file.Ansi(), home.Base() + "5/data5.dat");
  EXPECT_EQ(item->get_Logo(nullptr), E_FAIL);
  item->Release();
  content->Release();

  // Remove deletes the item's own files, and only those.
  ContentItem victim;
  // Number 1 and extension dat stand for 1/data1.dat, but the stored path points at precious.dat.
  // Remove must not follow a stored path that differs from the item's own name.
  victim.number = 1;
  victim.fileExtension = "dat";
  victim.localDataPath = home.Base() + "precious.dat";
  ASSERT_TRUE(Platform::WriteFileAtomic(victim.localDataPath, "keep"));
  VLUserContentItem* one = new VLUserContentItem();
  one->AddRef();
  one->SetItem(victim);
  EXPECT_EQ(one->Remove(), S_OK);
  EXPECT_TRUE(Platform::FileExists(victim.localDataPath));
  VARIANT_BOOL flag = 0;
  one->get_isAvailable(&flag);
  EXPECT_EQ(flag, VARIANT_TRUE);
  one->Release();

  // Made through the class factories: empty.
  IVLUserContent* empty = Create<IVLUserContent>(CLSID_VLUserContent, IID_IVLUserContent);
  int32_t count = -1;
  EXPECT_EQ(empty->get_count(&count), S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(empty->get_Item(1, &item), E_FAIL);
  empty->Release();
  IVLUserContentItem* cleared = Create<IVLUserContentItem>(CLSID_VLUserContentItem, IID_IVLUserContentItem);
  // The start value 1 is neither VARIANT_TRUE, which is -1, nor VARIANT_FALSE, so a getter that
  // wrote nothing would fail the checks below.
  VARIANT_BOOL downloaded = 1, available = 1;
  cleared->get_isDownloaded(&downloaded);
  EXPECT_EQ(cleared->Remove(), S_OK);  // no files: still S_OK, and now available
  cleared->get_isAvailable(&available);
  EXPECT_EQ(downloaded, VARIANT_FALSE);
  EXPECT_EQ(available, VARIANT_TRUE);
  cleared->Release();
}

/*
 * Drives the score collection and its items through their COM interfaces, with no service or
 * server involved. The fixture builds a three-record list, copies it into a collection and keeps
 * one interface pointer, through which the tests count, index and enumerate. Enumeration has no
 * object of its own: the enumerator interface is queried from the collection, so its position is
 * shared by whoever holds the collection. Items come out one-based and in the reverse of the list
 * order. The last test goes through the class factory instead and watches the module's lock count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/module/ServiceModule.h"
#include "services/module/VlmsvcIds.h"
#include "services/scores/VLHighScore.h"
#include "services/scores/VLHighScores.h"

using namespace Vlmsvc;

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object);

namespace {

// Takes over the BSTR: it is freed here, so a caller must not use or free it afterwards.
std::string Text(BSTR b) {
  std::string s = AnsiFromBstr(b);
  SysFreeString(b);
  return s;
}

std::string NameOf(IVLHighScoreItem* item) {
  BSTR name = nullptr;
  EXPECT_EQ(item->get_name(&name), S_OK);
  return Text(name);
}

// A collection holding a copy of a service list with the scores A, B, C in
// document order (values 30, 20, -5).
class ScoreCollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScoreList service("alltime");
    const struct {
      const char* name;
      int64_t value;
    } scores[] = {{"A", 30}, {"B", 20}, {"C", -5}};
    // AddFront puts each in front: add them last first for document order.
    for (int i = 2; i >= 0; --i) {
      auto record = std::make_unique<ScoreRecord>();
      // The loop index doubles as the mode, so A, B and C carry 0, 1 and 2 and a test can tell
      // which record an item came from.
      record->Set(scores[i].name, scores[i].value, i, std::string("desc ") + scores[i].name);
      service.AddFront(std::move(record));
    }
    ASSERT_EQ(service.GetAt(0)->name, "A");
    auto* collection = new VLHighScores();
    // The local list dies at the end of SetUp, so the collection has to hold its own copy of the
    // records.
    collection->List().CopyFrom(service);
    ASSERT_EQ(collection->QueryInterface(IID_IVLHighScores, reinterpret_cast<void**>(&scores_)), S_OK);
  }
  void TearDown() override {
    // TearDown also runs when an assertion stops SetUp early, and then the pointer can still be
    // null.
    if (scores_) scores_->Release();
  }
  // Returns a second interface of the same collection with its own reference, which the caller
  // releases.
  IEnumVARIANT* Enumerator() {
    IEnumVARIANT* e = nullptr;
    EXPECT_EQ(scores_->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e)), S_OK);
    return e;
  }
  // The name of the next enumerated item, or "" with the result.
  std::string NextName(IEnumVARIANT* e, HRESULT& hr, ULONG ask = 1) {
    VARIANT v;
    v.vt = VT_I4;  // output only: must be overwritten, never freed
    // 99 is no possible result here, so the checks below prove that Next writes the count even
    // when it hands out nothing.
    ULONG fetched = 99;
    hr = e->Next(ask, &v, &fetched);
    if (hr != S_OK) {
      EXPECT_EQ(fetched, 0u);
      return "";
    }
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(v.vt, VT_DISPATCH);
    // The cast takes no reference. The one that came in the VARIANT now belongs to this method and
    // is given back by the Release below.
    IVLHighScoreItem* item = static_cast<IVLHighScoreItem*>(v.pdispVal);
    std::string name = NameOf(item);
    item->Release();
    return name;
  }

  IVLHighScores* scores_ = nullptr;
};

}  // namespace

TEST_F(ScoreCollectionTest, ItemsListTheServiceListInReverse) {
  int32_t count = 0;
  ASSERT_EQ(scores_->get_count(&count), S_OK);
  EXPECT_EQ(count, 3);
  const char* expected[] = {"C", "B", "A"};
  const int64_t values[] = {-5, 20, 30};
  for (int32_t i = 1; i <= 3; ++i) {
    IVLHighScoreItem* item = nullptr;
    ASSERT_EQ(scores_->get_Item(i, &item), S_OK);
    EXPECT_EQ(NameOf(item), expected[i - 1]);
    int64_t value = 0;
    int32_t mode = -1;
    BSTR description = nullptr;
    EXPECT_EQ(item->get_score(&value), S_OK);
    EXPECT_EQ(value, values[i - 1]);  // negative scores come through unchanged
    EXPECT_EQ(item->get_Mode(&mode), S_OK);
    // Item 1 is C, added with mode 2 = 3 - 1, and item 3 is A with mode 0 = 3 - 3.
    EXPECT_EQ(mode, 3 - i);
    EXPECT_EQ(item->get_Description(&description), S_OK);
    EXPECT_EQ(Text(description), std::string("desc ") + expected[i - 1]);
    item->Release();
  }
}

TEST_F(ScoreCollectionTest, ItemRefusesIndexesOutsideOneToCountAndNullPointers) {
  // With three scores the valid indexes are 1 to 3, so 0 and 4 are the nearest misses on either
  // side.
  for (int32_t index : {0, -1, 4}) {
    IVLHighScoreItem* item = reinterpret_cast<IVLHighScoreItem*>(0x1);
    EXPECT_EQ(scores_->get_Item(index, &item), E_FAIL) << index;
    EXPECT_EQ(item, reinterpret_cast<IVLHighScoreItem*>(0x1));  // not written
  }
  EXPECT_EQ(scores_->get_Item(1, nullptr), E_FAIL);
  EXPECT_EQ(scores_->get_count(nullptr), E_FAIL);
  EXPECT_EQ(scores_->get__NewEnum(nullptr), E_FAIL);

  IVLHighScoreItem *first = nullptr, *again = nullptr;
  ASSERT_EQ(scores_->get_Item(1, &first), S_OK);
  ASSERT_EQ(scores_->get_Item(1, &again), S_OK);
  // Two requests for one index give two objects with equal content, so clients cannot compare
  // items by pointer.
  EXPECT_NE(first, again);
  EXPECT_EQ(NameOf(first), NameOf(again));
  EXPECT_EQ(first->get_name(nullptr), E_FAIL);
  EXPECT_EQ(first->get_score(nullptr), E_FAIL);
  EXPECT_EQ(first->get_Mode(nullptr), E_FAIL);
  EXPECT_EQ(first->get_Description(nullptr), E_FAIL);
  IUnknown* other = nullptr;
  EXPECT_EQ(first->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&other)), E_NOINTERFACE);
  first->Release();
  again->Release();
}

TEST_F(ScoreCollectionTest, EnumerationStartsAtNewEnumAndHandsOutOneElementACall) {
  IEnumVARIANT* e = Enumerator();
  HRESULT hr;
  // Without _NewEnum or Reset the position is 0: nothing is handed out.
  EXPECT_EQ(NextName(e, hr), "");
  EXPECT_EQ(hr, S_FALSE);

  IUnknown* unknown = nullptr;
  ASSERT_EQ(scores_->get__NewEnum(&unknown), S_OK);
  // Releasing this pointer does not undo the rewind: the position lives in the collection, which e
  // still refers to.
  unknown->Release();
  EXPECT_EQ(NextName(e, hr, 5), "C");  // celt 5 still gives one element
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(NextName(e, hr), "B");
  EXPECT_EQ(NextName(e, hr), "A");
  EXPECT_EQ(NextName(e, hr), "");
  EXPECT_EQ(hr, S_FALSE);

  ULONG fetched = 7;
  VARIANT v;
  // Asking for zero elements succeeds even at the end, where asking for one gives S_FALSE.
  EXPECT_EQ(e->Next(0, &v, &fetched), S_OK);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(e->Next(1, nullptr, &fetched), S_FALSE);
  IEnumVARIANT* copy = reinterpret_cast<IEnumVARIANT*>(0x1);
  EXPECT_EQ(e->Clone(&copy), E_NOTIMPL);
  EXPECT_EQ(copy, reinterpret_cast<IEnumVARIANT*>(0x1));
  e->Release();
}

TEST_F(ScoreCollectionTest, SkipMovesWithinOneToCountPlusOne) {
  IEnumVARIANT* e = Enumerator();
  struct Case {
    ULONG skip;
    HRESULT result;
    const char* next;
  } cases[] = {{3, S_OK, ""}, {5, S_FALSE, ""}, {2, S_OK, "A"}, {0, S_OK, "C"}, {0xFFFFFFFFu, S_FALSE, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    // Reset puts the position at 1. Skipping 2 leads to 3, which is A; skipping 3 leads to 4, just
    // past the end but still allowed, so Skip succeeds and Next finds nothing. Skipping 5 would
    // pass 4 and gives S_FALSE. The largest ULONG must also fail: added to 1 in 32 bits it would
    // wrap to 0 and seem to be in range.
    ASSERT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Skip(c.skip), c.result);
    HRESULT hr;
    EXPECT_EQ(NextName(e, hr), c.next);
  }
  e->Release();
}

TEST(ScoreCollectionObjects, ClassFactoryMakesEmptyObjectsThatHoldTheModule) {
  long locks = ServiceModule::LockCount();
  IClassFactory* factory = nullptr;
  ASSERT_EQ(DllGetClassObject(CLSID_VLHighScores, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  IVLHighScores* scores = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IVLHighScores, reinterpret_cast<void**>(&scores)), S_OK);
  factory->Release();
  int32_t count = -1;
  EXPECT_EQ(scores->get_count(&count), S_OK);
  EXPECT_EQ(count, 0);
  IVLHighScoreItem* item = nullptr;
  EXPECT_EQ(scores->get_Item(1, &item), E_FAIL);
  // The factory is already released, so the one extra lock is the collection's own.
  EXPECT_EQ(ServiceModule::LockCount(), locks + 1);
  scores->Release();

  ASSERT_EQ(DllGetClassObject(CLSID_VLHighScore, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IVLHighScoreItem, reinterpret_cast<void**>(&item)), S_OK);
  factory->Release();
  int64_t value = -1;
  EXPECT_EQ(item->get_score(&value), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(NameOf(item), "");
  item->Release();
  // The count is compared with its value at the start, not with zero, so locks held elsewhere in
  // the process do not matter.
  EXPECT_EQ(ServiceModule::LockCount(), locks);
}

// The C++ declarations of the library's interfaces must put each member in
// the vtable slot the type library gives it, or calls through IDispatch (and
// from clients compiled against the type library) reach the wrong member.
#include <gtest/gtest.h>

#include "platform/com/TypeLibrary.h"
#include "services/module/VlmsvcInterfaces.h"
#include "services/module/VlmsvcTypeLibrary.h"

using namespace Vlmsvc;

namespace {

// A success code that names the member: its name and its kind.
HRESULT Code(const char* name, int kind) {
  // This is the 32-bit FNV-1a hash. It depends on letter case, so a probe's member must be spelled
  // exactly as in the type library.
  uint32_t h = 2166136261u;
  for (const char* p = name; *p; ++p) h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
  // Twenty bits of hash moved up by three leave the low bits for the kind, whose values here are
  // 1, 2 and 4. The result stays below 2^23, so the sign bit is clear and it counts as success. A
  // getter and setter of one name differ only in those low bits.
  return static_cast<HRESULT>(((h & 0xFFFFF) << 3) | static_cast<uint32_t>(kind));
}

// Fills the seven slots of IUnknown and IDispatch, 0 to 6, so that an interface's own members
// begin at 7. The counts are constant because the probes live on the stack and must never be
// deleted through Release.
#define DISPATCH_STUBS                                                                            \
  HRESULT QueryInterface(REFIID, void**) override { return E_NOTIMPL; }                          \
  ULONG AddRef() override { return 1; }                                                          \
  ULONG Release() override { return 1; }                                                         \
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }                                 \
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }                    \
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }   \
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { \
    return E_NOTIMPL;                                                                            \
  }
// The name is turned into text for the code. Since each stub is an override, its slot comes from
// the interface's declaration, and the order of lines in a probe has no effect.
#define M(name, ...) \
  HRESULT name(__VA_ARGS__) override { return Code(#name, INVOKE_FUNC); }
// The code uses the bare name without get_, because the type library tells accessors apart by kind
// and not by prefix.
#define G(name, ...) \
  HRESULT get_##name(__VA_ARGS__) override { return Code(#name, INVOKE_PROPERTYGET); }
#define P(name, ...) \
  HRESULT put_##name(__VA_ARGS__) override { return Code(#name, INVOKE_PROPERTYPUT); }

// Twenty members take slots 7 to 26; get_CompanyName, the tenth, belongs in 7 + 9 = 16 and its
// setter in 17.
struct ScoreServiceProbe final : IVLHighScoreService {
  DISPATCH_STUBS
  M(GetHighScores, BSTR, int32_t, int32_t, BSTR, BSTR)
  M(BeginGetHighScores, BSTR, int32_t, int32_t, BSTR, BSTR, int64_t, int32_t)
  M(ReportHighScore, BSTR, int32_t, int32_t, BSTR, int64_t, BSTR, BSTR, BSTR)
  M(BeginReportHighScore, BSTR, int32_t, int32_t, BSTR, int64_t, BSTR, BSTR, BSTR, int64_t, int32_t)
  M(AlltimeScores, IVLHighScores**)
  M(MonthlyScores, IVLHighScores**)
  M(WeeklyScores, IVLHighScores**)
  M(DailyScores, IVLHighScores**)
  M(ReportedScores, IVLHighScores**)
  G(CompanyName, BSTR*)
  P(CompanyName, BSTR)
  G(GameFolder, BSTR*)
  P(GameFolder, BSTR)
  G(Error, int32_t*)
  G(ErrorDescription, BSTR*)
  G(Version, BSTR*)
  M(LoadHighScores, BSTR, int32_t)
  M(StopGetHighScores)
  M(StopReportHighScore)
  G(Parameters, BSTR*)
};

// The leading underscore is part of the name, so the accessor becomes get__NewEnum while the code
// is made from _NewEnum.
struct ScoresProbe final : IVLHighScores {
  DISPATCH_STUBS
  G(_NewEnum, IUnknown**)
  G(Item, int32_t, IVLHighScoreItem**)
  G(count, int32_t*)
};

struct ScoreItemProbe final : IVLHighScoreItem {
  DISPATCH_STUBS
  G(name, BSTR*)
  G(score, int64_t*)
  G(Mode, int32_t*)
  G(Description, BSTR*)
};

// Shares several members with the score service but in other places: get_Error is the fourth here,
// slot 10, and the fourteenth there, slot 20.
struct ContentServiceProbe final : IVLUserContentService {
  DISPATCH_STUBS
  M(GetUserContent, BSTR, int32_t, int32_t, BSTR, BSTR)
  M(BeginGetUserContent, BSTR, int32_t, int32_t, BSTR, BSTR, int64_t, int32_t)
  M(LoadUserContent, BSTR, int32_t)
  G(Error, int32_t*)
  G(ErrorDescription, BSTR*)
  G(Version, BSTR*)
  G(CompanyName, BSTR*)
  P(CompanyName, BSTR)
  G(GameFolder, BSTR*)
  P(GameFolder, BSTR)
  M(UserContent, IVLUserContent**)
  M(DownloadedContent, IVLUserContent**)
  M(AvailableContent, IVLUserContent**)
  M(DownloadUserContent, BSTR, int32_t, int32_t, BSTR, BSTR)
  M(BeginDownloadUserContent, BSTR, int32_t, int32_t, BSTR, BSTR, int64_t, int32_t)
};

struct ContentProbe final : IVLUserContent {
  DISPATCH_STUBS
  G(Item, int32_t, IVLUserContentItem**)
  G(count, int32_t*)
};

// Remove is a method among getters, so its kind must be INVOKE_FUNC.
struct ContentItemProbe final : IVLUserContentItem {
  DISPATCH_STUBS
  G(name, BSTR*)
  G(Logo, BSTR*)
  G(File, BSTR*)
  G(Description, BSTR*)
  M(Remove)
  G(isDownloaded, VARIANT_BOOL*)
  G(isAvailable, VARIANT_BOOL*)
  G(Number, int32_t*)
};

}  // namespace

TEST(InterfaceLayout, EveryMemberSitsInItsTypeLibrarySlot) {
  ScoreServiceProbe scoreService;
  ScoresProbe scores;
  ScoreItemProbe scoreItem;
  ContentServiceProbe contentService;
  ContentProbe content;
  ContentItemProbe contentItem;
  // The array is indexed together with lib.interfaces and must keep the same order. Each address
  // is cast to its interface before it becomes void*, because the call reads the vtable pointer
  // straight from that address.
  void* probes[] = {static_cast<IVLHighScoreService*>(&scoreService), static_cast<IVLHighScores*>(&scores),
                    static_cast<IVLHighScoreItem*>(&scoreItem),
                    static_cast<IVLUserContentService*>(&contentService), static_cast<IVLUserContent*>(&content),
                    static_cast<IVLUserContentItem*>(&contentItem)};
  const TypeLibDescription& lib = VlmsvcTypeLibrary();
  // Fatal, because the loop below indexes both arrays up to six.
  ASSERT_EQ(lib.interfaceCount, 6);
  for (int i = 0; i < 6; ++i) {
    const TypeLibInterface& itf = lib.interfaces[i];
    for (uint16_t m = 0; m < itf.memberCount; ++m) {
      const TypeLibMember& member = itf.members[m];
      // Twelve zeroed arguments cover the longest member, which takes ten. Null pointers do no
      // harm because the stubs never look at their arguments.
      uint64_t args[12] = {};
      // Calls by slot number alone, as a type library client would. If two declarations were
      // swapped in the header, the slot would return the other member's code and the comparison
      // would name the member expected there.
      EXPECT_EQ(DispCallVtable(probes[i], member.slot, args, member.paramCount),
                Code(member.name, member.invokeKind))
          << itf.name << "::" << member.name << " slot " << member.slot;
    }
  }
}

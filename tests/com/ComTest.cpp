/*
 * Exercises the COM layer from the bottom up: strings and GUID text, VARIANT conversion, the class
 * registry kept in a file, and last a real server library. The server tests register that library
 * before each test, create its object through the registry and call it both directly and by name
 * through IDispatch. Calls by name depend on the registered type library, while direct calls do
 * not. Registry and loaded libraries are shared by the whole process, so references have to be
 * released for a library to unload.
 */
#include <gtest/gtest.h>

#include "ComTestSupport.h"
#include "fixture/Calc.h"
#include "platform/FileSystem.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/TypeLibrary.h"

using Platform::ClassRegistry;

TEST(ComText, BstrAndCodePageConversions) {
  // The explicit length keeps the zero in the middle: 7 units are counted, and a terminator that
  // is not counted follows at index 7.
  BSTR b = SysAllocStringLen(u"abc\0def", 7);
  EXPECT_EQ(SysStringLen(b), 7u);
  EXPECT_EQ(b[7], 0);
  SysFreeString(b);
  // A null BSTR stands for the empty string, so its length can be asked without a check.
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);

  struct Case {
    std::string ansi;
    std::u16string wide;
  } cases[] = {
      {"plain", u"plain"},
      {"\x80\x8A\x9F\xE9\xFF", u"\u20ac\u0160\u0178\u00e9\u00ff"},
      {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008d\u008f\u0090\u009d"},  // the code page's five unused bytes
  };
  // Checked in both directions: 0x80 becomes the euro sign U+20AC and comes back, and an unused
  // byte such as 0x81 becomes U+0081, so it is not lost on the way.
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16FromAnsi(c.ansi), c.wide);
    EXPECT_EQ(AnsiFromUtf16(c.wide), c.ansi);
  }
  // Characters the code page lacks become '?'; a surrogate pair is one character.
  EXPECT_EQ(AnsiFromUtf16(u"\u4e2d-\U0001F370-\xD800"), "?-?-?");
  EXPECT_EQ(AnsiFromBstr(nullptr), "");

  std::u16string wide = u"caf\u00e9 \u20ac \U0001F370";
  std::string utf8 = Utf8FromUtf16(wide);
  // The accented letter takes two bytes, the euro sign three, and the surrogate pair becomes one
  // four-byte sequence, not two of three bytes.
  EXPECT_EQ(utf8, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xB0");
  EXPECT_EQ(Utf16FromUtf8(utf8), wide);
  EXPECT_EQ(Utf16FromUtf8("a\xC3"), u"a\uFFFD");           // cut short
  // Each refused byte gives its own replacement character, two here and three in the next line.
  // The literal is split because a hex escape would otherwise take the following b as another
  // digit.
  EXPECT_EQ(Utf16FromUtf8("\xC0\xAF" "b"), u"\uFFFD\uFFFDb");  // over-long
  EXPECT_EQ(Utf16FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
}

TEST(ComText, GuidText) {
  GUID g{};
  ASSERT_TRUE(GuidFromString("{ab7839ae-d67f-405e-b744-888b0f4544f5}", g));
  // Text is read in either letter case and written in capitals.
  EXPECT_EQ(GuidToString(g), "{AB7839AE-D67F-405E-B744-888B0F4544F5}");
  EXPECT_EQ(g.Data1, 0xAB7839AEu);
  EXPECT_EQ(g.Data4[7], 0xF5);
  // In order: empty, without braces, a last digit that is not hexadecimal, and a hyphen one place
  // too late in a text of the right length.
  for (const char* bad : {"", "AB7839AE-D67F-405E-B744-888B0F4544F5", "{AB7839AE-D67F-405E-B744-888B0F4544FG}",
                          "{AB7839AE-D67F-405EB-744-888B0F4544F5}"})
    EXPECT_FALSE(GuidFromString(bad, g)) << bad;
}

TEST(ComVariant, ConversionsCopiesAndClears) {
  VARIANT v, out;
  VariantInit(&v);
  VariantInit(&out);
  // The text is used for VT_BSTR sources and the value for the others. The expected number is
  // compared only when the conversion succeeds.
  struct Case {
    VARTYPE from;
    int64_t value;
    const char16_t* text;
    VARTYPE to;
    HRESULT hr;
    int64_t expected;
  } cases[] = {
      {VT_BSTR, 0, u"123", VT_I4, S_OK, 123},
      {VT_BSTR, 0, u"-9000000000", VT_I8, S_OK, -9000000000LL},
      {VT_BSTR, 0, u"12x", VT_I4, DISP_E_TYPEMISMATCH, 0},
      {VT_I8, 5000000000LL, nullptr, VT_I4, DISP_E_OVERFLOW, 0},
      {VT_I4, 70000, nullptr, VT_I2, DISP_E_OVERFLOW, 0},
      {VT_BOOL, VARIANT_TRUE, nullptr, VT_I4, S_OK, -1},
      {VT_I4, 2, nullptr, VT_BOOL, S_OK, VARIANT_TRUE},
      {VT_I2, -3, nullptr, VT_I8, S_OK, -3},
  };
  for (const Case& c : cases) {
    // Frees the string of the previous case before its pointer is overwritten.
    VariantClear(&v);
    v.vt = c.from;
    if (c.from == VT_BSTR)
      v.bstrVal = SysAllocString(c.text);
    else if (c.from == VT_I8)
      v.llVal = c.value;
    else if (c.from == VT_I2 || c.from == VT_BOOL)
      v.iVal = static_cast<int16_t>(c.value);
    else
      v.lVal = static_cast<int32_t>(c.value);
    HRESULT hr = VariantChangeType(&out, &v, 0, c.to);
    EXPECT_EQ(hr, c.hr);
    if (SUCCEEDED(hr)) {
      EXPECT_EQ(out.vt, c.to);
      // Only the union member that fits the type is read. A VT_BOOL goes through iVal, which
      // shares its 16 bits, so true is seen as -1.
      int64_t got = c.to == VT_I8 ? out.llVal : c.to == VT_I4 ? out.lVal : out.iVal;
      EXPECT_EQ(got, c.expected);
    }
  }
  // The last case left a plain number in v, so there is nothing to free before the type is set.
  v.vt = VT_I4;
  v.lVal = 42;
  ASSERT_EQ(VariantChangeType(&out, &v, 0, VT_BSTR), S_OK);
  EXPECT_EQ(std::u16string(out.bstrVal), u"42");
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &out), S_OK);
  EXPECT_NE(copy.bstrVal, out.bstrVal);  // a copy of its own
  // The copy must still read "42" after the original is freed, which a shared pointer would not
  // survive.
  VariantClear(&out);
  EXPECT_EQ(std::u16string(copy.bstrVal), u"42");
  VariantClear(&copy);
  EXPECT_EQ(copy.vt, VT_EMPTY);
}

class ClassRegistryTest : public RegistryTest {};

TEST_F(ClassRegistryTest, KeysAndValuesSurviveAReload) {
  EXPECT_EQ(ClassRegistry::FilePath(), home_ + "/bakewhirl/com-classes.reg");
  // An empty value name means the default value of the key.
  ASSERT_TRUE(ClassRegistry::SetValue("CLSID\\{A}\\InprocServer32", "", "/lib/x.so"));
  ASSERT_TRUE(ClassRegistry::SetValue("CLSID\\{A}\\InprocServer32", "ThreadingModel", "Free"));
  // The name and data hold signs that a text format may use for itself, and a line break, and must
  // come back unchanged. The key extends "{A}" by one letter to test the deletion below.
  ASSERT_TRUE(ClassRegistry::SetValue("CLSID\\{A}x", "odd=name[@]", "line\nbreak 100% [x]"));
  ASSERT_TRUE(ClassRegistry::CreateKey("CLSID\\{A}\\Programmable"));
  std::string data;
  // Key and value names are found without regard to letter case, though SubKeyNames returns them
  // as they were written.
  ASSERT_TRUE(ClassRegistry::GetValue("clsid\\{a}\\inprocserver32", "threadingmodel", data));
  EXPECT_EQ(data, "Free");
  ASSERT_TRUE(ClassRegistry::GetValue("CLSID\\{A}x", "odd=name[@]", data));
  EXPECT_EQ(data, "line\nbreak 100% [x]");
  EXPECT_TRUE(ClassRegistry::KeyExists("CLSID\\{A}"));  // parents exist
  // Creating a key below it made this one exist, but gave it no default value.
  EXPECT_FALSE(ClassRegistry::GetValue("CLSID\\{A}", "", data));
  auto subkeys = ClassRegistry::SubKeyNames("CLSID\\{A}");
  EXPECT_EQ(subkeys, (std::vector<std::string>{"InprocServer32", "Programmable"}));

  ASSERT_TRUE(ClassRegistry::DeleteKeyTree("CLSID\\{A}"));
  EXPECT_FALSE(ClassRegistry::KeyExists("CLSID\\{A}\\InprocServer32"));
  EXPECT_TRUE(ClassRegistry::KeyExists("CLSID\\{A}x"));  // a sibling with the same prefix stays
  EXPECT_TRUE(ClassRegistry::KeyExists("CLSID"));
}

TEST_F(ClassRegistryTest, FailedWriteKeepsTheRegistry) {
  ASSERT_TRUE(ClassRegistry::SetValue("Key", "", "old"));
  // Only the rename fails, the step that puts a newly written file in place of the old one. The
  // failed call must also not leave "new" visible to later reads.
  Platform::SetFileFaultHook([](Platform::FileOp op, const std::string&) { return op == Platform::FileOp::Rename; });
  EXPECT_FALSE(ClassRegistry::SetValue("Key", "", "new"));
  Platform::SetFileFaultHook(nullptr);
  std::string data;
  ASSERT_TRUE(ClassRegistry::GetValue("Key", "", data));
  EXPECT_EQ(data, "old");
}

// Every test starts with the server registered. Create gives a reference that the test must
// release, and Call drives the same object by name as a script would.
class CalcServerTest : public RegistryTest {
 protected:
  void SetUp() override {
    // The base goes first, so that the registration is written to the registry under the test's
    // own home directory.
    RegistryTest::SetUp();
    ASSERT_EQ(RegisterServerLibrary(CALC_SERVER_PATH), S_OK);
  }
  ICalc* Create() {
    ICalc* calc = nullptr;
    // EXPECT is used because ASSERT cannot leave a function that returns a value; callers check
    // the pointer themselves.
    EXPECT_EQ(CoCreateInstance(CLSID_Calc, nullptr, CLSCTX_INPROC_SERVER, IID_ICalc, reinterpret_cast<void**>(&calc)),
              S_OK);
    return calc;
  }
  // Finds the id for the name, then invokes it. An unknown name returns before Invoke and leaves
  // the result untouched. Otherwise the result is initialised, not cleared, so a string from an
  // earlier call must be freed by the caller first.
  HRESULT Call(IDispatch* d, const char16_t* name, WORD flags, std::vector<VARIANT> args, VARIANT* result,
               UINT* argError = nullptr, bool put = false) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = d->GetIDsOfNames(IID_IUnknown, names, 1, 0x0409, &id);
    if (FAILED(hr)) return hr;
    // DISPPARAMS holds the last argument first: for Add(5, "37") the text sits at index 0.
    // Argument errors are counted in this order too.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID putId = DISPID_PROPERTYPUT;
    // A property put has to pass its new value as a named argument with the id DISPID_PROPERTYPUT.
    DISPPARAMS params{reversed.data(), put ? &putId : nullptr, static_cast<UINT>(reversed.size()), put ? 1u : 0u};
    VariantInit(result);
    hr = d->Invoke(id, IID_IUnknown, 0x0409, flags, &params, result, nullptr, argError);
    // Both vectors hold the same string pointers, so only one of them is cleared.
    for (auto& v : reversed) VariantClear(&v);
    return hr;
  }
  static VARIANT I4(int32_t v) {
    VARIANT x;
    VariantInit(&x);
    x.vt = VT_I4;
    x.lVal = v;
    return x;
  }
  // Allocates a string that Call frees after the invocation.
  static VARIANT Text(const char16_t* t) {
    VARIANT x;
    VariantInit(&x);
    x.vt = VT_BSTR;
    x.bstrVal = SysAllocString(t);
    return x;
  }
};

TEST_F(CalcServerTest, CreationByClassIdentifierAndProgId) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"Test.Calc", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Calc);
  EXPECT_EQ(CLSIDFromProgID(u"Test.Nothing", &clsid), CO_E_CLASSSTRING);
  ICalc* calc = Create();
  ASSERT_NE(calc, nullptr);
  int32_t sum = 0;
  EXPECT_EQ(calc->Add(2, 40, &sum), S_OK);
  EXPECT_EQ(sum, 42);
  void* other = nullptr;
  EXPECT_EQ(calc->QueryInterface(IID_ISupportErrorInfo, &other), E_NOINTERFACE);
  calc->Release();

  GUID unknown = CLSID_Calc;
  // One changed bit is enough to make an identifier that nobody registered.
  unknown.Data1 ^= 1;
  // Starts as a non-null value to show that a failed creation sets the pointer to null.
  IUnknown* none = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&none)),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(none, nullptr);
}

TEST_F(CalcServerTest, LibraryUnloadsWhenNoObjectOrLockRemains) {
  ICalc* calc = Create();
  ASSERT_NE(calc, nullptr);
  EXPECT_TRUE(IsServerLibraryLoaded(CALC_SERVER_PATH));
  // Asks for unloading but does not force it: the library goes only when it reports that it holds
  // no objects and no locks.
  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsServerLibraryLoaded(CALC_SERVER_PATH));  // an object is alive
  calc->Release();

  IClassFactory* factory = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_Calc, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  factory->LockServer(TRUE);
  factory->Release();
  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsServerLibraryLoaded(CALC_SERVER_PATH));  // a lock is held
  factory->LockServer(FALSE);
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsServerLibraryLoaded(CALC_SERVER_PATH));

  // Created again, it loads again.
  calc = Create();
  ASSERT_NE(calc, nullptr);
  calc->Release();
}

TEST_F(CalcServerTest, DispatchThroughTheRegisteredTypeLibrary) {
  ICalc* calc = Create();
  ASSERT_NE(calc, nullptr);
  UINT count = 0;
  EXPECT_EQ(calc->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  VARIANT r;
  // Names are found without regard to case; arguments convert to their types.
  ASSERT_EQ(Call(calc, u"add", DISPATCH_METHOD, {I4(5), Text(u"37")}, &r), S_OK);
  EXPECT_EQ(r.vt, VT_I4);
  EXPECT_EQ(r.lVal, 42);

  VARIANT big;
  VariantInit(&big);
  big.vt = VT_I8;
  // Too large for 32 bits, both as argument and as doubled result, so a cut anywhere on the way
  // would show.
  big.llVal = 3000000000LL;
  ASSERT_EQ(Call(calc, u"Twice", DISPATCH_METHOD, {big}, &r), S_OK);
  EXPECT_EQ(r.vt, VT_I8);
  EXPECT_EQ(r.llVal, 6000000000LL);

  VARIANT flag;
  VariantInit(&flag);
  flag.vt = VT_BOOL;
  flag.boolVal = VARIANT_TRUE;
  ASSERT_EQ(Call(calc, u"Negate", DISPATCH_METHOD, {flag}, &r), S_OK);
  EXPECT_EQ(r.vt, VT_BOOL);
  EXPECT_EQ(r.boolVal, VARIANT_FALSE);

  // Ten arguments: some travel on the stack.
  VARIANT nine;
  VariantInit(&nine);
  nine.vt = VT_I8;
  nine.llVal = -1;
  ASSERT_EQ(Call(calc, u"Weigh", DISPATCH_METHOD,
                 {I4(1), I4(1), I4(1), I4(1), I4(1), I4(1), I4(1), I4(1), nine, I4(-2)}, &r),
            S_OK);
  // Each argument is weighted by its position: 1 to 8 add up to 36, the ninth gives 9 x -1 and the
  // tenth 10 x -2, in total 7. An argument that is swapped or cut changes the sum.
  EXPECT_EQ(r.lVal, 36 - 9 - 20);

  ASSERT_EQ(Call(calc, u"Name", DISPATCH_PROPERTYPUT, {Text(u"Posy")}, &r, nullptr, true), S_OK);
  ASSERT_EQ(Call(calc, u"Name", DISPATCH_PROPERTYGET, {}, &r), S_OK);
  ASSERT_EQ(r.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(r.bstrVal), u"Posy");
  // Frees the returned name, since the next Call initialises r without clearing it.
  VariantClear(&r);

  // The method's own error code comes back as the result of the call.
  EXPECT_EQ(Call(calc, u"Fail", DISPATCH_METHOD, {}, &r), E_NOTIMPL);
  EXPECT_EQ(Call(calc, u"Nothing", DISPATCH_METHOD, {}, &r), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(Call(calc, u"Add", DISPATCH_METHOD, {I4(1)}, &r), DISP_E_BADPARAMCOUNT);
  // A value the call would not produce, so the 0 below shows that it was written.
  UINT argError = 99;
  EXPECT_EQ(Call(calc, u"Add", DISPATCH_METHOD, {I4(1), Text(u"two")}, &r, &argError), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argError, 0u);  // the last argument, counted from the end
  // Add is a method, so asking for it as a property finds no member although the name exists.
  EXPECT_EQ(Call(calc, u"Add", DISPATCH_PROPERTYPUT, {I4(1), I4(2)}, &r, nullptr, true), DISP_E_MEMBERNOTFOUND);
  // Arguments counted but no array to hold them: refused, not read.
  DISPID addId = DISPID_UNKNOWN;
  LPOLESTR addName[] = {const_cast<LPOLESTR>(u"Add")};
  ASSERT_EQ(calc->GetIDsOfNames(IID_IUnknown, addName, 1, 0x0409, &addId), S_OK);
  DISPPARAMS noArray{nullptr, nullptr, 2, 0};
  EXPECT_EQ(calc->Invoke(addId, IID_IUnknown, 0x0409, DISPATCH_METHOD, &noArray, &r, nullptr, nullptr), E_INVALIDARG);
  calc->Release();
}

TEST_F(CalcServerTest, DispatchFailsWithoutTheTypeLibraryWhileTheVtableWorks) {
  // Removes only the type library, version 1.2; the class stays registered, so the object can
  // still be created.
  ASSERT_EQ(UnRegisterTypeLib(LIBID_CalcLib, 1, 2), S_OK);
  ICalc* calc = Create();
  ASSERT_NE(calc, nullptr);
  VARIANT r;
  EXPECT_EQ(Call(calc, u"Add", DISPATCH_METHOD, {I4(1), I4(2)}, &r), TYPE_E_LIBNOTREGISTERED);
  int32_t sum = 0;
  EXPECT_EQ(calc->Add(1, 2, &sum), S_OK);
  EXPECT_EQ(sum, 3);
  calc->Release();
  // Registering again serves it (a failed load was not kept).
  ASSERT_EQ(RegisterServerLibrary(CALC_SERVER_PATH), S_OK);
  calc = Create();
  EXPECT_EQ(Call(calc, u"Add", DISPATCH_METHOD, {I4(1), I4(2)}, &r), S_OK);
  calc->Release();
}

TEST_F(CalcServerTest, TypeLibraryRegistrationAndVersions) {
  ITypeLib* lib = nullptr;
  ASSERT_EQ(LoadRegTypeLib(LIBID_CalcLib, 1, 0, &lib), S_OK);  // 1.2 satisfies 1.0
  EXPECT_STREQ(lib->Description()->name, "CalcLib");
  ITypeInfo* info = nullptr;
  ASSERT_EQ(lib->GetTypeInfoOfGuid(IID_ICalc, &info), S_OK);
  EXPECT_EQ(info->Description()->memberCount, 7);
  info->Release();
  lib->Release();
  // The major version must match and the registered minor must be at least the one asked for, so
  // 1.2 serves 1.0 but neither 1.3 nor 2.0.
  EXPECT_EQ(LoadRegTypeLib(LIBID_CalcLib, 1, 3, &lib), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(LoadRegTypeLib(LIBID_CalcLib, 2, 0, &lib), TYPE_E_LIBNOTREGISTERED);
  std::string data;
  // The interface key points back to its type library by identifier, and unregistering the server
  // below removes both keys.
  ASSERT_TRUE(ClassRegistry::GetValue("Interface\\" + GuidToString(IID_ICalc) + "\\TypeLib", "", data));
  EXPECT_EQ(data, GuidToString(LIBID_CalcLib));

  ASSERT_EQ(UnregisterServerLibrary(CALC_SERVER_PATH), S_OK);
  EXPECT_FALSE(ClassRegistry::KeyExists("TypeLib\\" + GuidToString(LIBID_CalcLib)));
  EXPECT_FALSE(ClassRegistry::KeyExists("Interface\\" + GuidToString(IID_ICalc)));
  // A file that cannot be loaded gives another error than a library that is not registered.
  EXPECT_EQ(LoadTypeLib("/nonexistent/library.so", &lib), TYPE_E_CANTLOADLIBRARY);
}

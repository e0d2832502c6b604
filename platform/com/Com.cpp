// GUIDs, BSTRs, text conversions and VARIANTs of the minimal COM.
#include "platform/com/Com.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

// A const object at namespace scope has internal linkage in C++ unless an extern declaration comes
// before it, so other source files can use these only through such a declaration.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IEnumVARIANT = {0x00020404, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_ISupportErrorInfo = {0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_ITypeInfo = {0x00020401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_ITypeLib = {0x00020402, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// --- GUID text ------------------------------------------------------------------

std::string GuidToString(const GUID& g) {
  // The text takes 38 characters plus the terminator.
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

// Accepts only the braced 38-character form, with hex digits in either case. The output is written
// only after the whole text has passed, so a failure leaves guid unchanged.
bool GuidFromString(const std::string& text, GUID& guid) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  static const int dashes[] = {9, 14, 19, 24};
  for (int d : dashes)
    if (text[d] != '-') return false;
  uint8_t bytes[16];
  int n = 0;
  for (size_t i = 1; i < 37; ++i) {
    if (text[i] == '-') continue;
    auto nibble = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    int hi = nibble(text[i]), lo = nibble(text[i + 1]);
    // Both digits of a byte must be adjacent. The last pair could at worst reach the closing
    // brace, which is not a hex digit and is refused.
    if (hi < 0 || lo < 0 || text[i + 1] == '-') return false;
    bytes[n++] = static_cast<uint8_t>(hi * 16 + lo);
    ++i;
  }
  // A dash in a wrong place is skipped by the loop but leaves fewer than 32 digits, so the count
  // comes out short.
  if (n != 16) return false;
  // The text shows the first three fields most significant digit first, so they are assembled by
  // shifts and do not depend on the host's byte order. The last eight bytes are copied in text
  // order.
  guid.Data1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
  guid.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  guid.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  std::memcpy(guid.Data4, bytes + 8, 8);
  return true;
}

// --- BSTR -----------------------------------------------------------------------

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // Keeps the byte count within the 32-bit prefix, with room for the prefix and terminator.
  if (length > (std::numeric_limits<uint32_t>::max() - 8) / 2) return nullptr;
  size_t bytes = sizeof(uint32_t) + (size_t(length) + 1) * sizeof(OLECHAR);
  auto* block = static_cast<uint8_t*>(std::malloc(bytes));
  if (!block) return nullptr;
  uint32_t byteLength = length * sizeof(OLECHAR);
  std::memcpy(block, &byteLength, sizeof byteLength);
  auto* chars = reinterpret_cast<OLECHAR*>(block + sizeof(uint32_t));
  if (text)
    std::memcpy(chars, text, size_t(length) * sizeof(OLECHAR));
  else
    std::memset(chars, 0, size_t(length) * sizeof(OLECHAR));
  chars[length] = 0;
  return chars;
}

// Null stays null, whereas an empty text gives an allocated string of length 0.
BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  UINT n = 0;
  while (text[n]) ++n;
  return SysAllocStringLen(text, n);
}

// The allocation begins at the length prefix, so the pointer is moved back before freeing. Only
// strings made by the allocators above may be passed.
void SysFreeString(BSTR text) {
  if (text) std::free(reinterpret_cast<uint8_t*>(text) - sizeof(uint32_t));
}

// Reads the stored length instead of looking for a terminator, so zero characters inside the text
// are counted.
UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  uint32_t byteLength;
  std::memcpy(&byteLength, reinterpret_cast<uint8_t*>(text) - sizeof(uint32_t), sizeof byteLength);
  return byteLength / sizeof(OLECHAR);
}

// --- text conversions -------------------------------------------------------------

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five the code page leaves unused.
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t CharFromAnsi(uint8_t b) {
  // Byte 0x80 becomes U+20AC, while an unused byte such as 0x81 keeps its value and becomes
  // U+0081.
  if (b >= 0x80 && b < 0xA0) return kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : char16_t(b);
  return b;
}

char AnsiFromChar(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  // A zero entry cannot match here, as characters below 0x80 have already returned.
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return static_cast<char>(0x80 + i);
  // The unused five map to themselves, so that they survive a round trip.
  if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return static_cast<char>(c);
  return '?';
}

}  // namespace

std::u16string Utf16FromAnsi(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (unsigned char b : text) out.push_back(CharFromAnsi(b));
  return out;
}

std::string AnsiFromUtf16(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // A surrogate pair is one character, which the code page lacks.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) ++i;
    // The variable still holds the first half after a pair was skipped, so a pair gives a single
    // '?', as does a lone surrogate.
    out.push_back(AnsiFromChar(c >= 0xD800 && c < 0xE000 ? char16_t('?') : c));
  }
  return out;
}

BSTR BstrFromAnsi(const std::string& text) {
  std::u16string wide = Utf16FromAnsi(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// Reads up to the first zero character and ignores any length prefix, so ordinary terminated text
// works as well as a BSTR.
std::string AnsiFromBstr(const OLECHAR* text) {
  if (!text) return {};
  std::u16string wide(text);
  return AnsiFromUtf16(wide);
}

// Decodes strictly and never fails: each byte that cannot start a valid sequence yields U+FFFD,
// and decoding resumes at the next byte. The bytes E2 82 41 therefore give two replacement
// characters and then 'A'.
std::u16string Utf16FromUtf8(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0, n = text.size();
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < n) {
    unsigned char b = byte(i);
    uint32_t cp;
    int extra;
    if (b < 0x80) {
      cp = b;
      extra = 0;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The last continuation byte is at i + extra, so this check has to come before the loop reads
    // any of them.
    bool ok = i + extra < n;
    for (int k = 1; ok && k <= extra; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest code point allowed for each number of extra bytes. It refuses overlong forms: C0 80
    // decodes to 0, below the 0x80 that a two-byte sequence must reach.
    static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    i += extra + 1;
    if (cp >= 0x10000) {
      // Splits the 20 bits left after the subtraction into two halves: U+1F600 leaves 0xF600,
      // which gives 0xD83D and 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf8FromUtf16(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // Reverses the split: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200, which is 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      // A surrogate without its partner has no valid UTF-8 form, so it is replaced.
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      // U+20AC takes this branch and becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// --- VARIANT ----------------------------------------------------------------------

void VariantInit(VARIANT* v) {
  if (!v) return;
  std::memset(v, 0, sizeof *v);
  v->vt = VT_EMPTY;
}

// Releases what the variant owns, a string or one interface reference, and leaves it empty.
// Clearing it twice is harmless, since the second call finds VT_EMPTY.
HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  switch (v->vt) {
    case VT_BSTR:
      SysFreeString(v->bstrVal);
      break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      if (v->punkVal) v->punkVal->Release();
      break;
    default:
      break;
  }
  VariantInit(v);
  return S_OK;
}

// Gives dest its own string or its own interface reference; other types are copied bit for bit.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* source) {
  if (!dest || !source) return E_INVALIDARG;
  if (dest == source) return S_OK;
  VARIANT copy = *source;
  if (source->vt == VT_BSTR && source->bstrVal) {
    copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
    // Returning here leaves dest as it was, because it has not been cleared yet.
    if (!copy.bstrVal) return E_OUTOFMEMORY;
  } else if ((source->vt == VT_UNKNOWN || source->vt == VT_DISPATCH) && source->punkVal) {
    source->punkVal->AddRef();
  }
  // The new reference is taken before the old one is released. If both variants hold the same
  // object, its count cannot drop to zero in between.
  VariantClear(dest);
  *dest = copy;
  return S_OK;
}

namespace {

// Widens the integer-like types to 64 bits so that one range check per target type is enough. Any
// nonzero boolean becomes -1, and an empty variant counts as 0.
bool IntegerOf(const VARIANT& v, int64_t& out) {
  switch (v.vt) {
    case VT_EMPTY: out = 0; return true;
    case VT_I2: out = v.iVal; return true;
    case VT_I4:
    case VT_INT: out = v.lVal; return true;
    case VT_I8: out = v.llVal; return true;
    case VT_UI1: out = v.bVal; return true;
    case VT_BOOL: out = v.boolVal ? -1 : 0; return true;
    default: return false;
  }
}

}  // namespace

// Converts through a 64-bit integer, after handling equal types by a plain copy. The unnamed flags
// argument has no effect. On an error dest keeps its old value, and source and dest may be the
// same variant because dest is cleared last.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, uint16_t, VARTYPE vt) {
  if (!dest || !source) return E_INVALIDARG;
  if (source->vt == vt) return VariantCopy(dest, source);
  int64_t value = 0;
  if (source->vt == VT_BSTR) {
    std::string text = AnsiFromBstr(source->bstrVal);
    // These words are recognised only for a boolean target and only in these four spellings; other
    // text must parse as a number, so "5" converts to true and "TRUE" is a type mismatch.
    if (vt == VT_BOOL && (text == "True" || text == "true" || text == "False" || text == "false")) {
      value = (text[0] == 'T' || text[0] == 't') ? -1 : 0;
    } else {
      char* end = nullptr;
      errno = 0;
      long long parsed = std::strtoll(text.c_str(), &end, 10);
      // The whole text must be consumed, so "12x" and an empty or null string are mismatches. This
      // is tested before the range, so an oversized number with trailing letters is also a
      // mismatch.
      if (text.empty() || *end != '\0') return DISP_E_TYPEMISMATCH;
      if (errno == ERANGE) return DISP_E_OVERFLOW;
      value = parsed;
    }
  } else if (!IntegerOf(*source, value)) {
    return DISP_E_TYPEMISMATCH;
  }
  VARIANT result;
  VariantInit(&result);
  result.vt = vt;
  switch (vt) {
    case VT_I2:
      // The text "70000" parses but exceeds 32767, so it overflows here, while VT_I4 accepts it.
      if (value < INT16_MIN || value > INT16_MAX) return DISP_E_OVERFLOW;
      result.iVal = static_cast<int16_t>(value);
      break;
    case VT_I4:
    case VT_INT:
      if (value < INT32_MIN || value > INT32_MAX) return DISP_E_OVERFLOW;
      result.lVal = static_cast<int32_t>(value);
      break;
    case VT_I8:
      result.llVal = value;
      break;
    case VT_UI1:
      if (value < 0 || value > 255) return DISP_E_OVERFLOW;
      result.bVal = static_cast<uint8_t>(value);
      break;
    case VT_BOOL:
      result.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_BSTR: {
      // Only a boolean source is written as a word; a number such as -1 becomes "-1".
      std::string text = source->vt == VT_BOOL ? (value ? "True" : "False") : std::to_string(value);
      result.bstrVal = BstrFromAnsi(text);
      if (!result.bstrVal) return E_OUTOFMEMORY;
      break;
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
  // The struct copy below hands any new string over to dest, so result must not be cleared
  // afterwards.
  VariantClear(dest);
  *dest = result;
  return S_OK;
}

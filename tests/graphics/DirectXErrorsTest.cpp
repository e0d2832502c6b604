/*
 * Checks the naming of DirectX result codes from two sides: lookups of chosen codes, including
 * shared and unknown ones, and a scan of the exported table for its size, uniqueness and sign.
 */
#include "framework/graphics/DirectXErrors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(DirectXErrorName, NamesKnownCodesAndPrintsOthersInHex) {
  const struct {
    uint32_t code;
    const char* name;
  } cases[] = {
      {0x887601C2u, "DDERR_SURFACELOST"},
      {0x88760005u, "DDERR_ALREADYINITIALIZED"},
      {0x8876021Cu, "DDERR_WASSTILLDRAWING"},
      {0x887602BBu, "DDERR_DEVICEDOESNTOWNSURFACE"},
      {0x887602BCu, "D3DERR_BADMAJORVERSION"},
      {0x88760800u, "D3DERR_INVALIDVERTEXFORMAT"},
      {0x88760836u, "D3DERR_NOTINBEGINSTATEBLOCK"},
      {0x88780096u, "DSERR_BUFFERLOST"},
      {0x8878000Au, "DSERR_ALLOCATED"},
      // Values several names share: the fixed choice.
      {0x80004001u, "DDERR_UNSUPPORTED"},
      {0x80004002u, "DSERR_NOINTERFACE"},
      {0x80004005u, "DSERR_GENERIC"},
      {0x80040110u, "DSERR_NOAGGREGATION"},
      {0x800401F0u, "DDERR_NOTINITIALIZED"},
      {0x8007000Eu, "E_OUTOFMEMORY"},
      {0x80070057u, "DDERR_INVALIDPARAMS"},
      // Not in the table.
      {0x12345u, "12345"},
      {0u, "0"},
      {0x8876FFFFu, "8876ffff"},
      {0x88760837u, "88760837"},
  };
  // The codes are written unsigned and cast, since those with the top bit set are negative as a
  // DXResult. A code without a name comes back as lowercase hex with no prefix or padding, so
  // 0x8876FFFF gives "8876ffff" and 0 gives "0".
  for (const auto& c : cases) EXPECT_EQ(Zuvi::DirectXErrorName(Zuvi::DXResult(c.code)), c.name) << std::hex << c.code;
}

TEST(DirectXErrorName, TableHasOneNameForEachOf193Codes) {
  size_t count = 0;
  const Zuvi::DirectXErrorEntry* table = Zuvi::DirectXErrorTable(&count);
  ASSERT_EQ(count, 193u);
  std::set<Zuvi::DXResult> codes;
  std::set<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    codes.insert(table[i].code);
    names.insert(table[i].name);
    EXPECT_LT(table[i].code, 0) << table[i].name;  // all failure codes
  }
  // A set drops duplicates, so one repeated code or name would leave 192 here.
  EXPECT_EQ(codes.size(), 193u);
  EXPECT_EQ(names.size(), 193u);
}

}  // namespace

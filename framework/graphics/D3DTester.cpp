/*
 * Decides whether the display's 3D device is fit for use and leaves the verdict as a failure text,
 * a warning text and a changed flag. Run calls Init, which opens the device, checks video memory
 * and looks for a stored verdict that still applies. Without one it creates the textures, and the
 * tests draw small pictures, read the target back and compare pixels. Device errors travel as
 * TestException and end as the failure text. The verdict is stored in the settings before Release,
 * which clears the key they are written under.
 */
#include "framework/graphics/D3DTester.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/TexturePixelFormat.h"
#include "platform/FileSystem.h"
#include "platform/FramePresenter.h"
#include "platform/SettingsStore.h"

namespace Zuvi {

using Platform::RenderBlend;

// ---------------------------------------------------------------------------
// D3DTestImage
// ---------------------------------------------------------------------------

void D3DTestImage::Create(int width, int height) {
  // Frees the old pixels first and starts the new ones at zero. A size of zero or less leaves an
  // empty picture with null mBits.
  delete[] mBits;
  mBits = nullptr;
  mWidth = mHeight = 0;
  if (width <= 0 || height <= 0) return;
  mBits = new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)];
  std::fill(mBits, mBits + static_cast<size_t>(width) * height, 0u);
  mWidth = width;
  mHeight = height;
}

namespace {

// Compares red, green and blue by the sum of squared differences and ignores alpha. All three
// channels may be off by 16 (3 * 256 = 768), or a single one by 27 (729) but not by 28 (784).
bool Matches(uint32_t pixel, uint32_t expected) {
  int d = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int c = static_cast<int>((pixel >> shift) & 255) - static_cast<int>((expected >> shift) & 255);
    d += c * c;
  }
  return d <= 768;
}

}  // namespace

// Looks at the top left square of the given size, cut to the picture. An empty picture has no
// mismatches.
int D3DTestImage::CountMismatches(uint32_t expected, int size) const {
  int n = 0;
  for (int y = 0; y < std::min(size, mHeight); ++y)
    for (int x = 0; x < std::min(size, mWidth); ++x)
      if (!Matches(mBits[y * mWidth + x], expected)) ++n;
  return n;
}

// Expects black in even columns and white in odd ones, the pattern RunClipTest draws.
int D3DTestImage::CountStripeMismatches(int size) const {
  int n = 0;
  for (int y = 0; y < std::min(size, mHeight); ++y)
    for (int x = 0; x < std::min(size, mWidth); ++x)
      if (!Matches(mBits[y * mWidth + x], (x & 1) ? 0xFFFFFFu : 0u)) ++n;
  return n;
}

// Exact, unlike Matches, and includes the alpha byte, which CopyPrimary sets to the same value in
// each pixel.
bool D3DTestImage::IsUniform(int size) const {
  for (int y = 0; y < std::min(size, mHeight); ++y)
    for (int x = 0; x < std::min(size, mWidth); ++x)
      if (mBits[y * mWidth + x] != mBits[0]) return false;
  return true;
}

// ---------------------------------------------------------------------------
// D3DTester
// ---------------------------------------------------------------------------

D3DTester::D3DTester(ZuviAppBase* app) : mApp(app) {}

D3DTester::~D3DTester() { Release(); }

// Textures are released before the device that made them. The pointers end up null, so repeated
// calls do no harm.
void D3DTester::Release() {
  if (mTexture1) mTexture1->Release();
  if (mTexture2) mTexture2->Release();
  mTexture1 = mTexture2 = nullptr;
  delete mDevice;
  mDevice = nullptr;
  mRegKey.clear();
}

void D3DTester::ThrowIfDXError(DXResult result, const std::string& step) {
  if (result < 0) throw TestException("DXError - " + step + ": " + DirectXErrorName(result));
}

void D3DTester::Run(Platform::WindowHandle window) {
  // While a demo plays no device is opened; the verdict is taken from the stream further down.
  if (!(mApp && mApp->playingDemo)) {
    mWriteCache = false;
    if (Init(window)) {
      RunTests();
    } else if (!mWriteCache) {
      std::vector<uint8_t> data;
      // Init has returned false with mWriteCache still unset: either the stored verdict applied,
      // or opening the device or the memory check failed. The result then counts as changed only
      // when no failure text, not even an empty one, was stored before.
      mResultsChanged = !ReadCacheValue("FailureReason", Platform::REG_SZ, data);
      mWriteCache = true;
    }
    if (mWriteCache) WriteCache();
    Release();
  }
  // The outcome goes through the demo stream: a recorded run keeps it, a
  // played one takes the recorded outcome, whatever this machine would say.
  if (mApp) {
    mApp->RecordOrReplayString(mFailureReason);
    mApp->RecordOrReplayString(mWarning);
    mApp->RecordOrReplayBool(mResultsChanged);
  }
}

// True means the tests should run. False covers both a failure and a stored verdict that was taken
// over, so the caller must look at mFailureReason to tell them apart.
bool D3DTester::Init(Platform::WindowHandle window) {
  try {
    Release();
    mDriverYear = 0;
    if (mApp) {
      std::string key = mApp->registryKey;
      // The key is set before the device is opened, so that a failure to open it can be stored
      // too.
      if (!key.empty() && (key.back() == '\\' || key.back() == '/')) key.pop_back();
      mRegKey = key;
    }

    DXResult created = DD_OK;
    mDevice = Platform::RenderDevice::Open(window, created);
    // Open may return null with a code that is not negative. ThrowIfDXError would let that pass,
    // so a generic error takes its place.
    if (!mDevice) ThrowIfDXError(created < 0 ? created : DDERR_GENERIC, "DirectDrawCreateEx");

    const Platform::RenderIdentity& identity = mDevice->Identity();
    std::memcpy(mDisplayGUID, identity.identifier, 16);
    mDescription = identity.description;

    uint64_t total = 0;
    DXResult memory = mDevice->GetVideoMemory(total);
    if (memory < 0) {
      mWarning = FormatString("GetAvailableVidMem failed: %s", DirectXErrorName(memory).c_str());
    } else {
      int desktopWidth = 0, desktopHeight = 0;
      Platform::GetDesktopSize(desktopWidth, desktopHeight);
      // Adds the memory of the desktop picture to the total: 1024 x 768 at 32 bits is 3 MB. The
      // cast makes the product 64 bits wide before it can overflow.
      uint64_t desktop = static_cast<uint64_t>(Platform::DesktopColorDepth() / 8) * desktopWidth * desktopHeight;
      uint64_t megabytes = (total + desktop) >> 20;
      if (megabytes < mMinVidMemory) {
        mFailureReason = "Not enough video memory.";
        return false;
      }
      if (megabytes < mRecVidMemory) mWarning = "Low video memory.";
    }

    if (ReadCache()) return false;
    // Set before the steps that can fail or throw, so that their outcome is stored as well.
    mWriteCache = true;

    // IsCardSupported reads this year, so it has to be set first.
    mDriverYear = identity.driverYear;
    if (!IsCardSupported(mDescription)) mWarning = FormatString("Unsupported video card: %s", mDescription.c_str());

    ThrowIfDXError(mDevice->CreateTarget(100, 100), "CreateSurface (Primary)");
    mTestImage.Create(mDevice->TargetWidth(), mDevice->TargetHeight());

    uint32_t formats = 0;
    for (const Platform::TexelLayout& layout : mDevice->TexelLayouts()) formats |= GetTexturePixelFormat(layout);
    TexturePixelFormat format = PixelFormat_A8R8G8B8;
    // The 32-bit format is preferred, the 16-bit one is accepted with a warning, and having
    // neither is a failure. mWarning holds one text, so this one replaces a warning set earlier.
    if (!(formats & PixelFormat_A8R8G8B8)) {
      mWarning = "A8R8G8B8 texture format not supported.";
      if (!(formats & PixelFormat_A4R4G4B4)) {
        mFailureReason = "A4R4G4B4 and A8R8G8B8 texture formats not supported.";
        return false;
      }
      format = PixelFormat_A4R4G4B4;
    }
    ThrowIfDXError(mDevice->CreateTexture(64, 64, MakeTexturePixelFormat(format), &mTexture1),
                   "CreateSurface (TextureSurface1)");
    ThrowIfDXError(mDevice->CreateTexture(64, 64, MakeTexturePixelFormat(format), &mTexture2),
                   "CreateSurface (TextureSurfacd2)");
    return true;
  } catch (const TestException& e) {
    mFailureReason = e.mMessage;
    return false;
  }
}

bool D3DTester::ReadCacheValue(const std::string& name, uint32_t type, std::vector<uint8_t>& data) {
  if (mRegKey.empty()) return false;
  uint32_t found = 0;
  return Platform::ReadSettingValue(mRegKey, "Test3D", name, found, data) && found == type;
}

// Takes over the stored verdict only when it was made by the same cache version, with the same
// memory limits and for the same display identifier. Until that is proven the result counts as
// changed.
bool D3DTester::ReadCache() {
  mResultsChanged = true;
  if (mRegKey.empty()) return false;
  auto readDword = [&](const char* name, uint32_t& value) {
    std::vector<uint8_t> data;
    if (!ReadCacheValue(name, Platform::REG_DWORD, data) || data.size() != 4) return false;
    // Lowest byte first, as WriteCache stores it: the bytes 0, 1, 0, 0 read as 256.
    value = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    return true;
  };
  auto readString = [&](const char* name, std::string& value) {
    std::vector<uint8_t> data;
    if (!ReadCacheValue(name, Platform::REG_SZ, data) || data.size() > 4096) return false;
    // Stops at the first zero byte, so the stored terminator stays out of the string; data without
    // one is taken whole.
    value.assign(data.begin(), std::find(data.begin(), data.end(), uint8_t{0}));
    return true;
  };
  uint32_t version = 0, minMemory = 0, recMemory = 0;
  std::vector<uint8_t> guid;
  // The entry's texts are taken only from a whole, matching entry: a part
  // that reads must not leave its failure reason behind.
  std::string failure, warning;
  // The chain stops at the first value that is missing or of the wrong type. The size check on the
  // identifier must pass before memcmp reads its 16 bytes.
  bool valid = readDword("Version", version) && readDword("MinVidMemory", minMemory) &&
               readDword("RecVidMemory", recMemory) && ReadCacheValue("DisplayGUID", Platform::REG_BINARY, guid) &&
               guid.size() == 16 && readString("FailureReason", failure) && readString("Warning", warning);
  if (!valid || version != kCacheVersion || minMemory != mMinVidMemory || recMemory != mRecVidMemory ||
      std::memcmp(guid.data(), mDisplayGUID, 16) != 0)
    return false;
  mFailureReason = failure;
  mWarning = warning;
  mResultsChanged = false;
  return true;
}

void D3DTester::WriteCache() {
  if (mRegKey.empty()) return;
  auto writeDword = [&](const char* name, uint32_t v) {
    uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
    Platform::WriteSettingValue(mRegKey, "Test3D", name, Platform::REG_DWORD, bytes, 4);
  };
  writeDword("Version", kCacheVersion);
  writeDword("MinVidMemory", mMinVidMemory);
  writeDword("RecVidMemory", mRecVidMemory);
  Platform::WriteSettingValue(mRegKey, "Test3D", "DisplayGUID", Platform::REG_BINARY, mDisplayGUID, 16);
  Platform::WriteSettingValue(mRegKey, "Test3D", "FailureReason", Platform::REG_SZ, mFailureReason.c_str(),
                              mFailureReason.size() + 1);
  Platform::WriteSettingValue(mRegKey, "Test3D", "Warning", Platform::REG_SZ, mWarning.c_str(), mWarning.size() + 1);
}

namespace {

// Whether a line of the card list opened from `name` names part of the
// description; false also when the list cannot be opened (`opened` tells).
bool ListMatches(const char* name, const std::string& lowerDescription, bool& opened) {
  std::ifstream in(Platform::ResolveFilePath(name));
  opened = static_cast<bool>(in);
  if (!opened) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() > 4000) line.resize(4000);
    // Blank lines have to be skipped, because an empty entry would be found in any description.
    std::string entry = ToLowerCase(TrimSpaces(line));
    if (!entry.empty() && lowerDescription.find(entry) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

// A match in the first list rejects the card. If the second list can be opened, it alone decides;
// otherwise a driver year of 2002 or later or a known name is enough. The space in the last name
// keeps a word like "compatible" from matching.
bool D3DTester::IsCardSupported(const std::string& description) {
  const std::string lower = ToLowerCase(description);
  bool opened = false;
  if (ListMatches("vhwb.dat", lower, opened)) return false;
  bool allowed = ListMatches("vhw.dat", lower, opened);
  if (opened) return allowed;
  return mDriverYear >= 2002 || lower.find("nvidia") != std::string::npos ||
         lower.find("radeon") != std::string::npos || lower.find("ati ") != std::string::npos;
}

// ---------------------------------------------------------------------------
// The test pictures
// ---------------------------------------------------------------------------

struct D3DTester::BlendTest {
  RenderBlend blend;
  // The first picture is drawn with white vertices, the second over it with its own vertex colour;
  // expected is the blended result, compared without alpha.
  uint32_t first, second, secondVertexColor, expected;
  const char* failure;
  const char* warning;
};

// Cuts the picture into 64 x 64 tiles. They share mTexture1, so each tile is filled and drawn
// before the next one is loaded.
void D3DTester::DrawTestImage(const D3DTestImage& picture, int x, int y, uint32_t vertexColor) {
  const bool wide = MakeTexturePixelFormat(PixelFormat_A8R8G8B8).bits == mTexture1->Layout().bits;
  for (int by = 0; by < picture.mHeight; by += 64)
    for (int bx = 0; bx < picture.mWidth; bx += 64) {
      void* pixels = nullptr;
      int pitch = 0;
      ThrowIfDXError(mTexture1->Lock(&pixels, &pitch), "Lock Texture");
      const int w = std::min(64, picture.mWidth - bx), h = std::min(64, picture.mHeight - by);
      // A partial tile still draws a full quad, so the rest is cleared of the previous tile's
      // pixels. In a picture 100 wide the second tile fills 36 columns.
      if (w < 64 || h < 64) std::memset(pixels, 0, static_cast<size_t>(pitch) * 64);
      for (int row = 0; row < h; ++row) {
        uint8_t* out = static_cast<uint8_t*>(pixels) + static_cast<size_t>(row) * pitch;
        const uint32_t* in = picture.mBits + static_cast<size_t>(by + row) * picture.mWidth + bx;
        for (int col = 0; col < w; ++col) {
          uint32_t c = in[col];
          if (wide)
            reinterpret_cast<uint32_t*>(out)[col] = c;
          else
            reinterpret_cast<uint16_t*>(out)[col] = ToA4R4G4B4(c);
        }
      }
      ThrowIfDXError(mTexture1->Unlock(), "Texture Unlock");
      // The half pixel shift lines texels up with pixels one to one, which the exact column
      // pattern of the clip test needs.
      const float px = static_cast<float>(x + bx) - 0.5f, py = static_cast<float>(y + by) - 0.5f;
      const Platform::RenderVertex corner[4] = {{px, py, vertexColor, 0, 0},
                                                {px, py + 64, vertexColor, 0, 1},
                                                {px + 64, py, vertexColor, 1, 0},
                                                {px + 64, py + 64, vertexColor, 1, 1}};
      const Platform::RenderVertex list[6] = {corner[0], corner[1], corner[2], corner[1], corner[2], corner[3]};
      ThrowIfDXError(mDevice->DrawTriangles(mTexture1, list, 6, mBlend, false), "DrawPrimitive");
    }
}

void D3DTester::CopyPrimary() {
  // The target reads back as 32-bit pixels with 8-bit channels; each
  // channel's top bit lands on the top bit of its byte.
  const uint32_t red = 0xFF0000, green = 0xFF00, blue = 0xFF;
  ThrowIfDXError(mDevice->ReadTarget(0, 0, mTestImage.mWidth, mTestImage.mHeight, 32, red, green, blue,
                                     mTestImage.mBits, mTestImage.mWidth * 4),
                 "CopyPrimary Lock");
  // The masks cover just the three colour channels, so the top byte is set to opaque here.
  for (int i = 0; i < mTestImage.mWidth * mTestImage.mHeight; ++i) mTestImage.mBits[i] |= 0xFF000000u;
}

bool D3DTester::RunBlendTest(const BlendTest& test) {
  try {
    // BeginTarget stays outside the inner try: a target that failed to open must not be ended,
    // while a failure after it must end the target before the error goes on.
    ThrowIfDXError(mDevice->BeginTarget(), "");
    try {
      ThrowIfDXError(mDevice->Clear(0xFF000000u), "Clear");
      mBlend = test.blend;
      D3DTestImage picture;
      picture.Create(64, 64);
      std::fill(picture.mBits, picture.mBits + 64 * 64, test.first);
      DrawTestImage(picture, 0, 0, 0xFFFFFFFFu);
      std::fill(picture.mBits, picture.mBits + 64 * 64, test.second);
      DrawTestImage(picture, 0, 0, test.secondVertexColor);
      CopyPrimary();
    } catch (...) {
      mDevice->EndTarget();
      throw;
    }
    mDevice->EndTarget();
    if (mTestImage.CountMismatches(test.expected) > 0) {
      mFailureReason = test.failure;
      return false;
    }
    // Pixels that are close enough but not identical give a warning and do not fail the test.
    if (!mTestImage.IsUniform()) mWarning = test.warning;
    return true;
  } catch (const TestException& e) {
    mFailureReason = e.mMessage;
    return false;
  }
}

bool D3DTester::RunClipTest() {
  try {
    ThrowIfDXError(mDevice->BeginTarget(), "");
    try {
      ThrowIfDXError(mDevice->Clear(0xFF000000u), "Clear");
      mBlend = RenderBlend::Alpha;
      D3DTestImage picture;
      picture.Create(64, 64);
      for (int i = 0; i < 64 * 64; ++i) picture.mBits[i] = (i % 64) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
      // The picture starts outside the target to make the device clip it. The shift is even, so
      // column 0 shows picture column 2 and black stays in the even columns.
      DrawTestImage(picture, -2, -2, 0xFFFFFFFFu);
      CopyPrimary();
    } catch (...) {
      mDevice->EndTarget();
      throw;
    }
    mDevice->EndTarget();
    // Wrong pixels are only a warning here; the test fails on device errors alone.
    if (mTestImage.CountStripeMismatches() > 0) mWarning = "Clip problem detected.";
    return true;
  } catch (const TestException& e) {
    mFailureReason = e.mMessage;
    return false;
  }
}

// In the first test, half transparent red over blue leaves about 127 of each. In the second, 0x40
// + 0x40 = 0x80. In the third, 0x80 weighed by alpha 0x80 is about 0x40, which again makes 0x80.
// The fourth repeats the first with the alpha coming from the vertices.
bool D3DTester::RunTests() {
  // The alpha-modulated test draws with the vertex alpha scaling the
  // picture's, as every draw of the device does.  Additive tests draw opaque
  // pictures, where the device's additive blend
  // (source weighed by its alpha, plus the destination) is the sum itself.
  static const BlendTest tests[] = {
      {RenderBlend::Alpha, 0xFF0000FF, 0x80FF0000, 0xFFFFFFFF, 0x7F007F,
       "Alpha blend Not Supported", "Alpha blend test not uniform."},
      {RenderBlend::Add, 0xFF404040, 0xFF404040, 0xFFFFFFFF, 0x808080,
       "Additive blend not supported.", "Additive blend test not uniform."},
      {RenderBlend::Add, 0xFF404040, 0x80808080, 0xFFFFFFFF, 0x808080,
       "AlphaAdd blend not supported.", "AlphaAdd blend test not uniform."},
      {RenderBlend::Alpha, 0xFF0000FF, 0xFFFF0000, 0x80FFFFFF, 0x7F007F,
       "AlphaModulated blend not supported.", "AlphaModulated blend test not uniform."},
  };
  // The first failed blend test ends the run, so its text is the one that stays in mFailureReason.
  for (const BlendTest& test : tests)
    if (!RunBlendTest(test)) return false;
  return RunClipTest();
}

}  // namespace Zuvi

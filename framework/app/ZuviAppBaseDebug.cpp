// Developer aids read while a demo plays (overlays, profiler, screenshots,
// the image report, video statistics, single-stepping) and the screensaver
// mode's input filter and error log.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "framework/app/LiveValueTable.h"
#include "framework/app/PrecisionTimer.h"
#include "framework/app/Profiler.h"
#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageTextures.h"
#include "framework/graphics/SysFont.h"
#include "framework/audio/DSoundManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ImageLib.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/ScreensaverMessages.h"
#include "platform/WindowMessages.h"

namespace Zuvi {

using namespace Platform;

namespace {

// Width of both overlay images; their height follows the font.
constexpr int kOverlayWidth = 50;
constexpr const char* kReparseChimeName = "sounds\\reparse";

// The overlays' process-wide state: fonts, images and the frame counter.
struct OverlayState {
  // Three fonts share two images: the frame rate and the mouse position both draw into fpsImage,
  // as only one of them shows at a time.
  std::unique_ptr<SysFont> fpsFont, mouseFont, demoTimeFont;
  std::unique_ptr<DDImage> fpsImage, demoTimeImage;
  PrecisionTimer timer;
  int frames = 0;
  int rate = 0;
  // Makes the next DrawFpsOverlay draw at once instead of waiting for a full second to pass.
  bool reset = true;
  // Means something only while demoTimeDrawn is true; the separate flag spares reserving a tick
  // value for "not drawn yet".
  uint32_t lastDemoTimeDraw = 0;
  bool demoTimeDrawn = false;
};

// The state is built on the first call and lasts until the process ends, so the images, which are
// tied to a display, have to be released earlier through FreeOverlays.
OverlayState& Overlays() {
  static OverlayState state;
  return state;
}

// The overlay image of the display for that font, made on first use.
DDImage* OverlayImage(ZuviAppBase* app, std::unique_ptr<DDImage>& image, Font* font) {
  // Without a display the result stays null, so callers test for it. The image keeps the height of
  // the font that first made it, which suits the shared fpsImage because OverlayFont gives every
  // overlay the same face and size.
  if (!image && app->display) {
    image = std::make_unique<DDImage>(app->display);
    image->Create(kOverlayWidth, font->GetHeight() + 4);
    image->SetTransparencyFlags(false, false);
    image->MarkVolatile(true);
  }
  return image.get();
}

SysFont* OverlayFont(ZuviAppBase* app, std::unique_ptr<SysFont>& font) {
  if (!font) font = std::make_unique<SysFont>(app, "Tahoma", 8);
  return font.get();
}

void DrawOverlayText(DDImage* image, Font* font, const std::string& text) {
  if (!image) return;
  Graphics g(image);
  g.SetColor(Color(0, 0, 0, 255));
  // The opaque fill wipes the previous text, which would otherwise show through the new one.
  g.FillRect(0, 0, image->mWidth, image->mHeight);
  g.SetFont(font);
  g.SetColor(Color(255, 255, 255, 255));
  g.DrawString(text, 2, font->GetAscent());
  // The text lives in the surface alone: the image is marked as changed
  // without letting the surface go, which would lose it.
  image->DropMemoryCopies();
  ++image->mBitsChangedCount;
}

// Wraps pixels the caller keeps: the writer neither copies nor frees them.
struct BorrowedPixels : ImageLib::Image {
  BorrowedPixels(uint32_t* bits, int w, int h) {
    pixels = bits;
    width = w;
    height = h;
  }
  // Clearing the pointer before the base destructor runs leaves that destructor nothing to free.
  // The pixels must outlive this object.
  ~BorrowedPixels() override { pixels = nullptr; }
};

// The text argument is built even when it is not shown, so callers must be able to form it for an
// absent item; the texture cell tests mD3DData for that reason.
std::string CellOrBlank(bool show, const std::string& text) { return show ? text : "&nbsp;"; }

const char* TextureFormatName(TexturePixelFormat format) {
  switch (format) {
    case PixelFormat_A8R8G8B8: return "A8R8G8B8";
    case PixelFormat_A4R4G4B4: return "A4R4G4B4";
    case PixelFormat_R5G6B5: return "R5G6B5";
    case PixelFormat_Palette8: return "Palette8";
    default: return "";
  }
}

// The byte counts of one image in the image report.
struct ImageBytes {
  MemoryImage* image = nullptr;
  int bits = 0, surface = 0, palette = 0, native = 0, rlAlpha = 0, rlAdditive = 0, texture = 0;
  int Total() const { return bits + surface + palette + native + rlAlpha + rlAdditive + texture; }
};

// Estimates memory from the pixel count n and from which buffers exist. A 64 x 32 image has n =
// 2048, so its mBits count 8192 bytes and a colour table counts 2048 + 1024 = 3072. Only the
// texture size is read from the data itself.
ImageBytes MeasureImage(MemoryImage* image) {
  ImageBytes b;
  b.image = image;
  const int n = image->mWidth * image->mHeight;
  if (image->mBits) b.bits = 4 * n;
  // Only a DDImage can own a surface; for other images the cast gives null and the count stays 0.
  if (auto* dd = dynamic_cast<DDImage*>(image); dd && dd->mSurface) b.surface = 4 * n;
  if (image->mColorTable) b.palette = n + 1024;
  if (image->mNativeAlphaData) b.native = image->mColorTable ? 1024 : 4 * n;
  if (image->mRLAlphaData) b.rlAlpha = n;
  if (image->mRLAdditiveData) b.rlAdditive = n;
  if (image->mD3DData) b.texture = image->mD3DData->mTexMemSize;
  return b;
}

// Picks one source pixel for each thumbnail pixel, without blending and without keeping the
// proportions. The image must be at least 1 x 1, which DumpImageList checks before calling.
void WriteThumbnail(const std::string& path, MemoryImage* image, const uint32_t* bits) {
  std::vector<uint32_t> thumb(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Adding 0.5 samples the middle of each cell and keeps the index in range: at width 128, x =
      // 0 reads column 1 and x = 63 reads column 127.
      int sx = static_cast<int>((x + 0.5) * image->mWidth / 64);
      int sy = static_cast<int>((y + 0.5) * image->mHeight / 64);
      thumb[size_t(y) * 64 + size_t(x)] = bits[size_t(sy) * size_t(image->mWidth) + size_t(sx)];
    }
  BorrowedPixels picture(thumb.data(), 64, 64);
  ImageLib::WriteJpeg(path, &picture);
}

}  // namespace

// ---------------------------------------------------------------------------
// Developer keys
// ---------------------------------------------------------------------------

void ZuviAppBase::PlayReparseChime() {
  if (!soundManager) return;
  // The chime is loaded on first use into the top sound id, which the
  // resource manager (counting up from 0) does not reach.
  const unsigned id = kMaxSoundIds - 1;
  // Remembering the manager rather than a plain flag makes the chime load again when the sound
  // manager is replaced. A failed load leaves the field alone, so the next call tries again.
  if (reparseChimeManager_ != soundManager) {
    DataPack* pack = resourceManager ? resourceManager->imagePack : nullptr;
    bool loaded = pack ? soundManager->LoadSoundFromPack(id, kReparseChimeName, pack)
                       : soundManager->LoadSound(id, kReparseChimeName);
    if (!loaded) return;
    reparseChimeManager_ = soundManager;
  }
  PlayEffect(static_cast<int>(id));
}

// The result does not tell whether the key did anything: F8, F10 and F11 return true, while Alt+R,
// F2 and F3 act and still return false.
bool ZuviAppBase::HandleDebugKey(int virtualKey) {
  // Without a widget manager every modifier reads as up, so only the plain form of each key works.
  auto down = [this](int key) { return widgetManager && widgetManager->IsKeyDown(key); };
  const bool shift = down(VK_SHIFT), ctrl = down(VK_CONTROL), alt = down(VK_MENU);
  // Drops the time gathered so far and counts from now, so that a pause such as an open message
  // box is not taken for elapsed running time.
  auto resetTiming = [this] {
    pendingTime = 0;
    lastTimingTime = TimeNow();
  };

  if (virtualKey == 'R' && alt) {
    // A chime confirms the re-read; a failed re-read clears the held keys,
    // as the message box took them.
    if (ReparseLiveValues())
      PlayReparseChime();
    else
      WidgetsClearKeyStates();
    return false;
  }
  switch (virtualKey) {
    case VK_F1 + 1:  // F2
      // The first press starts profiling, the second stops it and shows the report. The timing is
      // reset after the box closes, not before, so the time it stood open is left out.
      if (!IsProfiling()) {
        resetTiming();
        ProfileStart();
      } else {
        ProfileStop();
        ShowMessageBox(ProfileReport(), "Perf Results", 0);
        resetTiming();
      }
      return false;
    case VK_F1 + 2:  // F3
      if (shift) {
        // Shift+F3 swaps between frame rate and mouse position and also turns the overlay on, so
        // the swap is visible at once.
        showOverlay = true;
        overlayMode = overlayMode == 0 ? 1 : 0;
      } else {
        showOverlay = !showOverlay;
      }
      // When the overlay is switched off or changed, the widgets beneath it must be redrawn to
      // remove the old text.
      WidgetsMarkAllDirty();
      if (showOverlay) ResetFrameCounter();
      return false;
    case VK_F1 + 7:  // F8
      if (shift) {
        SetHardware3D(!IsHardware3DOn(), true);
        // Asks for the mode again instead of assuming the switch worked, so the box reports the
        // state actually in force.
        ShowMessageBox(FormatString("3D-Mode: %s", IsHardware3DOn() ? "ON" : "OFF"), "Mode Switch", 0);
      } else {
        ShowVideoStats();
      }
      return true;
    case VK_F1 + 9:  // F10
      if (ctrl) {
        // The exact comparison works because 0.25 has an exact binary form. Any other speed goes
        // to 0.25 first, and the way back leads to 1.0, not to the earlier speed.
        speed = speed == 0.25 ? 1.0 : 0.25;
      } else if (shift) {
        singleStepMode = 0;
        resetTiming();
      } else {
        singleStepMode = 1;
      }
      return true;
    case VK_F1 + 10:  // F11
      if (shift)
        DumpImageList();
      else
        TakeScreenshot();
      return true;
    default:
      return false;
  }
}

// Also needed on a change of overlay mode: the shared image may still hold mouse coordinates, and
// the reset flag has them overwritten on the next frame-rate draw.
void ZuviAppBase::ResetFrameCounter() {
  OverlayState& o = Overlays();
  o.timer.Start();
  o.frames = 0;
  o.rate = 0;
  o.reset = true;
}

// ---------------------------------------------------------------------------
// Overlays
// ---------------------------------------------------------------------------

void ZuviAppBase::DrawFpsOverlay() {
  // Counts one frame per call but redraws the text only after at least 1000 ms; in between,
  // DrawOverlays goes on showing the finished image.
  OverlayState& o = Overlays();
  SysFont* font = OverlayFont(this, o.fpsFont);
  ++o.frames;
  double elapsed = o.timer.GetDuration();
  if (elapsed < 1000 && !o.reset) return;
  if (o.reset) {
    // Right after a reset the count covers no full interval, so 0 is shown until the first second
    // has been measured.
    o.rate = 0;
    o.reset = false;
  } else {
    // Scales by the real interval, which can run past a second: 75 frames in 1250 ms give 75 *
    // 1000 / 1250 = 60.
    o.rate = static_cast<int>(std::lround(o.frames * 1000.0 / elapsed));
  }
  o.timer.Start();
  o.frames = 0;
  DrawOverlayText(OverlayImage(this, o.fpsImage, font), font, FormatString("FPS: %d", o.rate));
}

void ZuviAppBase::DrawMouseOverlay(int x, int y) {
  OverlayState& o = Overlays();
  SysFont* font = OverlayFont(this, o.mouseFont);
  // Unlike the frame rate, this text is redrawn on every call, so it follows the pointer without
  // delay.
  DrawOverlayText(OverlayImage(this, o.fpsImage, font), font, FormatString("%d,%d", x, y));
}

void ZuviAppBase::DrawDemoTimeOverlay() {
  OverlayState& o = Overlays();
  SysFont* font = OverlayFont(this, o.demoTimeFont);
  uint32_t now = TickCount();
  // The interval stretches with slow motion: at speed 0.25 it is 4000 ms. The unsigned subtraction
  // stays right when the tick count wraps to 0 between two draws.
  if (o.demoTimeDrawn && now - o.lastDemoTimeDraw < static_cast<uint32_t>(1000 / speed)) return;
  o.demoTimeDrawn = true;
  o.lastDemoTimeDraw = now;
  // Remaining updates times the length of one. With demoLength 10000, updateCount 4000 and
  // frameTime 10 this is 60000 ms, shown as 00:01:00. The 64-bit product avoids overflow in long
  // demos, and a negative rest is shown as zero.
  int64_t ms = static_cast<int64_t>(demoLength - updateCount) * frameTime;
  int seconds = static_cast<int>(std::max<int64_t>(ms, 0) / 1000);
  DrawOverlayText(OverlayImage(this, o.demoTimeImage, font), font,
                  FormatString("%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60));
}

void ZuviAppBase::FreeOverlays() {
  OverlayState& o = Overlays();
  o.fpsImage.reset();
  o.demoTimeImage.reset();
  o.fpsFont.reset();
  o.mouseFont.reset();
  o.demoTimeFont.reset();
  // Both flags go back to their starting values so that the next draw makes its image at once.
  // Otherwise the overlay would be missing until its interval had run out.
  o.reset = true;
  o.demoTimeDrawn = false;
}

void ZuviAppBase::DrawOverlays() {
  if (!display || !display->GetScreenImage()) return;
  OverlayState& o = Overlays();
  Graphics g(display->GetScreenImage());
  // y is the upper edge of what is already stacked in the bottom right corner; each overlay is
  // placed directly above it.
  int y = height;
  if (showOverlay) {
    if (overlayMode == 0) {
      DrawFpsOverlay();
    } else {
      int x = 0, my = 0;
      if (widgetManager) {
        x = widgetManager->mLastMouseX;
        my = widgetManager->mLastMouseY;
      }
      DrawMouseOverlay(x, my);
    }
    // The image is null if it could not be made; y then stays at the bottom and the demo time
    // takes that place.
    if (o.fpsImage) {
      y -= o.fpsImage->mHeight;
      g.DrawImage(o.fpsImage.get(), width - o.fpsImage->mWidth, y);
    }
  }
  if (playingDemo && showOverlay) {
    DrawDemoTimeOverlay();
    if (o.demoTimeImage) g.DrawImage(o.demoTimeImage.get(), width - o.demoTimeImage->mWidth, y - o.demoTimeImage->mHeight);
  }
}

// ---------------------------------------------------------------------------
// Screenshots, image report, video statistics
// ---------------------------------------------------------------------------

void ZuviAppBase::TakeScreenshot() {
  if (!display || !display->mDrawSurface) return;
  const std::string folder = "_screenshots";
  MakeFolders(folder);
  int highest = 0;
  std::error_code ec;
  // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
  // an exception, and numbering starts at 1.
  for (const auto& entry : std::filesystem::directory_iterator(ResolveFilePath(folder), ec)) {
    int n = 0;
    char tail = 0;
    const std::string name = entry.path().filename().string();
    // Rebuilding the name rejects what sscanf lets through, such as "image007.png" or
    // "image5.png.bak". Gaps are not filled: with image1.png and image7.png present, the next file
    // is image8.png.
    if (std::sscanf(name.c_str(), "image%d.pn%c", &n, &tail) == 2 && tail == 'g' &&
        name == FormatString("image%d.png", n))
      highest = std::max(highest, n);
  }
  const std::string path = folder + "/" + FormatString("image%d.png", highest + 1);
  SaveScreenTo(path);
  // Leaves the time spent on writing the file out of the update timing.
  pendingTime = 0;
  lastTimingTime = TimeNow();
}

bool ZuviAppBase::SaveScreenTo(const std::string& path) {
  if (!display || !display->mDrawSurface) return false;
  // The temporary image must stay alive until the writer is done, because the picture below only
  // borrows its pixels.
  DDImage shot(display);
  shot.SetSurface(display->mDrawSurface);
  uint32_t* bits = shot.GetBits();
  if (!bits) return false;
  BorrowedPixels picture(bits, shot.mWidth, shot.mHeight);
  return ImageLib::WritePng(path, &picture);
}

void ZuviAppBase::SaveDemoFrameIfDue() {
  // Files are named after the update number, so a second call within the same update writes to the
  // same name. A failed save is only reported and does not stop the demo.
  if (!playingDemo || !demoFrameUpdates.count(static_cast<int>(updateCount))) return;
  MakeFolders(demoFrameFolder);
  const std::string path = demoFrameFolder + "/" + FormatString("frame%d.png", static_cast<int>(updateCount));
  if (!SaveScreenTo(path)) Platform::OutputDebugText("The frame was not saved: " + path + "\n");
}

void ZuviAppBase::DumpImageList() {
  std::error_code ec;
  // Clears the earlier report first, since one with more images would leave files that no row of
  // the new page refers to.
  std::filesystem::remove_all(ResolveFilePath("_dump"), ec);
  MakeFolders("_dump");

  std::vector<ImageBytes> rows;
  int grandTotal = 0;
  for (MemoryImage* image : memoryImageSet) {
    // All sizes are taken before the loop below asks for pixels with GetBits, so the report shows
    // the images as they were, whatever that call allocates.
    rows.push_back(MeasureImage(image));
    grandTotal += rows.back().Total();
  }
  // Largest first; images of equal size keep the order of the set.
  std::stable_sort(rows.begin(), rows.end(), [](const ImageBytes& a, const ImageBytes& b) { return a.Total() > b.Total(); });

  char when[128] = "";
  std::time_t now = std::time(nullptr);
  if (std::tm* local = std::localtime(&now)) std::strftime(when, sizeof when, "%A, %B %d, %Y %H:%M:%S", local);

  std::string html = std::string("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>") + when + "</B></FONT><BR>";
  html += "Total Image Allocation: " + NumberWithCommas(grandTotal) + " bytes<BR>";
  html += "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>";
  ImageBytes sum;
  int totalSum = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ImageBytes& r = rows[i];
    MemoryImage* image = r.image;
    const int n = static_cast<int>(i);
    // The row index links the files to the table: img0000.png and thumb0000.jpg belong to the
    // largest image.
    const std::string imageName = FormatString("img%04d.png", n), thumbName = FormatString("thumb%04d.jpg", n);
    auto cell = [&html](const std::string& text) { html += "<TD>" + text + "</TD>"; };
    html += "<TR>";
    html += "<TD><A HREF=" + imageName + "><IMG SRC=" + thumbName + " WIDTH=64 HEIGHT=64></A></TD>";
    html += "<TD ALIGN=RIGHT>" +
            FormatString("%d x %d<BR>%s bytes", image->mWidth, image->mHeight, NumberWithCommas(r.Total()).c_str()) +
            "</TD>";
    cell(CellOrBlank(r.bits != 0, "mBits<BR>" + NumberWithCommas(r.bits)));
    cell(CellOrBlank(r.palette != 0, "Palletized<BR>" + NumberWithCommas(r.palette)));
    cell(CellOrBlank(r.surface != 0, "DDSurface<BR>" + NumberWithCommas(r.surface)));
    cell(CellOrBlank(r.texture != 0, std::string("Texture<BR>") +
                                         (image->mD3DData ? TextureFormatName(image->mD3DData->mFormat) : "") +
                                         "<BR>" + NumberWithCommas(r.texture)));
    cell(CellOrBlank(image->mIsVolatile, "Volatile"));
    cell(CellOrBlank(image->mForcedMode, "Forced"));
    cell(CellOrBlank(image->mHasAlpha, "HasAlpha"));
    cell(CellOrBlank(image->mHasTrans, "HasTrans"));
    cell(CellOrBlank(r.native != 0, "NativeAlpha<BR>" + NumberWithCommas(r.native)));
    cell(CellOrBlank(r.rlAlpha != 0, "RLAlpha<BR>" + NumberWithCommas(r.rlAlpha)));
    cell(CellOrBlank(r.rlAdditive != 0, "RLAdditive<BR>" + NumberWithCommas(r.rlAdditive)));
    html += "</TR>";

    // The size test protects WriteThumbnail, which reads source pixels even for an empty image.
    if (uint32_t* bits = image->GetBits(); bits && image->mWidth > 0 && image->mHeight > 0) {
      BorrowedPixels picture(bits, image->mWidth, image->mHeight);
      ImageLib::WritePng("_dump/" + imageName, &picture);
      WriteThumbnail("_dump/" + thumbName, image, bits);
    }
    totalSum += r.Total();
    sum.bits += r.bits;
    sum.palette += r.palette;
    sum.surface += r.surface;
    sum.texture += r.texture;
    sum.native += r.native;
    sum.rlAlpha += r.rlAlpha;
    sum.rlAdditive += r.rlAdditive;
  }
  html += "<TR><TD>Totals</TD>";
  // The cells must follow the column order of the rows above: five sums, four blanks under the
  // yes/no columns, then the last three sums.
  for (int v : {totalSum, sum.bits, sum.palette, sum.surface, sum.texture}) html += "<TD>" + NumberWithCommas(v) + "</TD>";
  for (int i = 0; i < 4; ++i) html += "<TD>&nbsp;</TD>";
  for (int v : {sum.native, sum.rlAlpha, sum.rlAdditive}) html += "<TD>" + NumberWithCommas(v) + "</TD>";
  html += "</TR></TABLE></CENTER></BODY></HTML>";
  WriteFileAtomic("_dump/imagelist.html", html);
}

void ZuviAppBase::ShowVideoStats() {
  // The display device keeps all surfaces in one memory: it reports no
  // separate video memory, so both figures are 0.
  const int videoTotal = 0, videoFree = 0;
  int textureBytes = 0;
  // The position in this list is also the index into counts and bytes and the order of the printed
  // lines.
  const TexturePixelFormat formats[] = {PixelFormat_A8R8G8B8, PixelFormat_A4R4G4B4, PixelFormat_R5G6B5,
                                        PixelFormat_Palette8};
  int counts[4] = {}, bytes[4] = {};
  for (MemoryImage* image : memoryImageSet) {
    if (!image->mD3DData) continue;
    // Counted before the format is looked up, so a texture in a format outside the list still
    // enters the total but none of the four lines.
    textureBytes += image->mD3DData->mTexMemSize;
    for (int i = 0; i < 4; ++i)
      if (image->mD3DData->mFormat == formats[i]) {
        ++counts[i];
        bytes[i] += image->mD3DData->mTexMemSize;
      }
  }
  const char* support = "Unsupported";
  if (display && display->mD3DTester) {
    const bool failed = !display->mD3DTester->mFailureReason.empty();
    const bool warned = !display->mD3DTester->mWarning.empty();
    // A failure outweighs a warning, and without a tester the initial "Unsupported" stands.
    // "Recommended" needs both texts empty, the same rule as IsHardware3DRecommended.
    support = failed ? "Unsupported" : warned ? "Supported" : "Recommended";
  }
  std::string text = FormatString("3D-Mode is %s (3D is %s on this system)\r\n\r\n", IsHardware3DOn() ? "ON" : "OFF", support);
  text += FormatString("Video Memory: %s/%s KB\r\n\r\n", NumberWithCommas((videoTotal - videoFree) / 1024).c_str(),
                       NumberWithCommas(videoTotal / 1024).c_str());
  text += FormatString("Texture Memory: %s KB\r\n", NumberWithCommas(textureBytes / 1024).c_str());
  for (int i = 0; i < 4; ++i)
    text += FormatString("%s: %d - %s KB\r\n", TextureFormatName(formats[i]), counts[i],
                         NumberWithCommas(bytes[i] / 1024).c_str());
  ShowMessageBox(text, "Video Stats", 0);
}

// ---------------------------------------------------------------------------
// Screensaver mode
// ---------------------------------------------------------------------------

void ZuviAppBase::LogToScrErrorFile(const std::string& text) {
  // The first line of a run starts the file afresh, later ones add to it;
  // the file is replaced whole each time, so it is never left half-written.
  std::string log;
  if (scrErrorFileWritten) ReadWholeFile("ScrError.txt", log);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the local time is not available, the zeroed structure prints 00:00:00 and the line is still
  // logged.
  if (std::tm* t = std::localtime(&now)) local = *t;
  log += FormatString("%s %02d:%02d:%02d %u\n", text.c_str(), local.tm_hour, local.tm_min, local.tm_sec, TickCount());
  // The flag is set only after a successful write, so if the first one fails, the next line again
  // starts a fresh file.
  if (WriteFileAtomic("ScrError.txt", log)) scrErrorFileWritten = true;
}

// Returns true when the message is used up, with result as its answer, and false to let normal
// handling go on. Input that ends the screensaver is not swallowed: it passes on while a WM_CLOSE
// is posted.
bool ZuviAppBase::ScreensaverMessageFilter(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                                           intptr_t& result) {
  ScreensaverFilterState& s = screensaverFilter;
  // Once closing has begun everything passes. Without this the posted WM_CLOSE would come back
  // through the filter and post another, without end.
  if (s.closing) return false;
  bool close = false;
  switch (message) {
    case WM_CREATE:
      // No system screen-saver password exists here to check.
      if (!s.created) {
        s.created = true;
        // Records where the pointer rests at the start, so that a first move message for that same
        // spot does not count as movement.
        GetCursorClientPos(window, s.cursorX, s.cursorY);
      }
      return false;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command internally, so they are masked off before
      // comparing.
      switch (wParam & 0xFFF0) {
        case SC_SCREENSAVE:
        case SC_CLOSE:
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
          result = 0;
          return true;
        default:
          return false;
      }
    case WM_MOUSEMOVE: {
      // The coordinates are signed 16-bit halves, negative on a monitor to the left or above:
      // 0xFFFF must read as -1, not 65535.
      int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
      if (x != s.cursorX || y != s.cursorY) {
        ++s.moves;
        s.cursorX = x;
        s.cursorY = y;
      }
      // The first three real moves are swallowed and the fourth asks to close, so a slight jolt
      // does not end the screensaver. The count is never reset here, so moves add up however far
      // apart they are.
      if (s.moves < 4) {
        result = 0;
        return true;
      }
      close = true;
      break;
    }
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
      // Only losing activation, where wParam is 0, counts as a reason to close.
      if (wParam != 0) return false;
      close = true;
      break;
    case WM_CLOSE:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      close = true;
      break;
    default:
      return false;
  }
  if (!close || window != mainWindow) return false;
  const bool soft = message == WM_ACTIVATE || message == WM_ACTIVATEAPP || message == WM_NCACTIVATE ||
                    message == WM_CLOSE || message == WM_MOUSEMOVE;
  // For one second after the recorded monitor power-off, these messages do not close, while keys
  // and buttons still do. With power-off at 5000, a move at 5600 is ignored and one at 6000
  // counts. A time of 0 means none was recorded.
  if (soft && monitorPowerOffTime != 0 && TimeNow() - monitorPowerOffTime < 1000) return false;
  s.closing = true;
  PostWindowMessage(window, WM_CLOSE, 0, 0);
  return false;
}

}  // namespace Zuvi

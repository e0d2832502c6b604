// A font of the operating system, drawn only into surface images: the
// standard widgets' default font.  Metrics come from the platform's font
// rasteriser at a fixed 96 pixels per logical inch.
#pragma once

#include <memory>
#include <string>

#include "framework/graphics/Font.h"

namespace Platform {
class SystemFont;
}

namespace Zuvi {

class ZuviAppBase;

class SysFont : public Font {
 public:
  SysFont(ZuviAppBase* app, const std::string& faceName, int pointSize, int charSet = 0, bool bold = false,
          bool italic = false, bool underline = false);
  SysFont(const SysFont& other);
  SysFont& operator=(const SysFont&) = delete;
  ~SysFont() override;

  int StringWidth(const std::string& text) override;
  // Draws into a surface image only; a memory image gets nothing.
  void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                  const Rect& clip) override;
  Font* Duplicate() override;

  std::unique_ptr<Platform::SystemFont> mHFont;  // null when the font could not be made
  ZuviAppBase* mApp;
};

}  // namespace Zuvi

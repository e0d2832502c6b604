// The bitmap font: draws each character from the layers of its font data
// that apply at its point size, scale and tags.  A string is drawn by queuing
// one draw a character and layer into a process-wide pool sorted by draw
// order (so that, say, every shadow glyph of a string lies under every face
// glyph), then drawing the pool in order.  The pool is shared, so drawing
// runs under the bitmap-font lock; measuring and preparing layers take none.
//
// Copies share one FontData; settings changes only mark the font unprepared,
// and the next measure or draw rebuilds its active layers.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "framework/graphics/ActiveFontLayer.h"
#include "framework/graphics/Font.h"

namespace Zuvi {

class FontData;
class Image;
class ZuviAppBase;

class ImageFont : public Font {
 public:
  // The size of the shared draw pool and its order buckets.
  static constexpr int kPoolSize = 4096;
  static constexpr int kNumBuckets = 256;

  ImageFont(ZuviAppBase* app, const std::string& descriptorPath);
  ImageFont(ZuviAppBase* app, const std::string& descriptorText, const std::string& name);
  ImageFont(Image* image, const std::string& widthsPath);
  ImageFont(Image* image, const std::string& widthsText, const std::string& name);
  ImageFont(const ImageFont& other);
  ImageFont& operator=(const ImageFont&) = delete;
  ~ImageFont() override;

  // The metrics are those of the current settings: a font whose point size,
  // scale or tags changed rebuilds its layers before it answers.
  int GetAscent() override;
  int GetAscentPadding() override;
  int GetDescent() override;
  int GetHeight() override;
  int GetLineSpacingOffset() override;
  int GetLineSpacing() override;
  int StringWidth(const std::string& text) override;
  int CharWidth(char c) override;
  int CharWidthKerned(char c, char previous) override;
  void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                  const Rect& clip) override;
  Font* Duplicate() override;

  virtual void PrepareLayers();
  // Draws the text with its baseline at y; optionally lists the rectangle of
  // every queued character draw and gives the width drawn.
  virtual void DrawStringEx(Graphics* g, int x, int y, const std::string& text, const Color& color,
                            const Rect& clip, std::list<Rect>* rects, int* width);
  virtual void SetPointSize(int pointSize);
  virtual int GetPointSize();
  virtual void SetScale(double scale);
  virtual int GetDefaultPointSize();
  virtual bool AddTag(const std::string& tag);
  virtual bool RemoveTag(const std::string& tag);
  virtual bool HasTag(const std::string& tag);
  virtual std::string GetDefine(const std::string& name);
  virtual void EnsurePrepared();

  FontData* mFontData;
  int mPointSize = 0;
  std::vector<std::string> mTagVector;  // upper-cased
  bool mPrepared = false;  // the active layers match the point size, scale and tags
  std::list<ActiveFontLayer> mActiveLayerList;
  double mScale = 1.0;

 private:
  void FinishConstruction();
  // The size factor of a layer at the font's point size and scale.
  double LayerScale(const FontLayer* layer) const;
};

}  // namespace Zuvi

// Images loaded from files or copied, for the display.
#include <memory>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/resources/ImageLib.h"

namespace Zuvi {

// Returns null if the file cannot be loaded. The decoded picture is freed on return, while the new
// image passes to the caller.
DDImage* ZuviAppBase::GetImage(const std::string& path) {
  std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageFile(path, true);
  if (!picture) return nullptr;
  auto* image = new DDImage(display);
  image->SetBits(picture->pixels, picture->width, picture->height);
  return image;
}

DDImage* ZuviAppBase::DuplicateImageRect(Image* image, const Rect& rect) {
  auto* copy = new DDImage(display);
  copy->Create(rect.mWidth, rect.mHeight);
  // The source is shifted so that the rectangle's corner lands on the origin: for a rectangle at
  // (10, 20) it is drawn at (-10, -20).
  Graphics g(copy);
  g.DrawImage(image, -rect.mX, -rect.mY);
  copy->CopyAttributes(image);
  return copy;
}

DDImage* ZuviAppBase::DuplicateImage(Image* image) {
  return DuplicateImageRect(image, Rect(0, 0, image->mWidth, image->mHeight));
}

}  // namespace Zuvi

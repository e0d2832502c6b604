/*
 * Stacks, prices, copies and draws cakes. AddLayer is the gate for new layers: it applies the
 * stacking rules and keeps width and height in step, and CopyFrom builds its layers through it.
 * The drawing methods differ only in scale, layer count and alpha, and share DrawStack, which
 * works upwards from (x, y). DepthScale ties the size of both the picture and ScaledBounds to y.
 */
#include "game/cakes/Cake.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/common/LevelUtils.h"

bool Cake::AddLayer(std::unique_ptr<CakeLayer>& layer) {
  if (!layer) return false;
  // The rules compare the new layer with the top one, so an empty cake accepts any kind.
  if (!layers.empty()) {
    const CakeLayerKind top = layers.back()->kind;
    const CakeLayerKind kind = layer->kind;
    if (top == kLayerDecoration) return false;
    if (top == kLayerBase && kind == kLayerBase) return false;
    if (top == kLayerFill && kind == kLayerFill) return false;
    if (kind == kLayerFrost && top != kLayerBase) return false;
  }
  const int32_t layerWidth = static_cast<int32_t>(layer->width);
  if (layers.empty()) {
    height = static_cast<int32_t>(layer->height);
    width = layerWidth;
  } else {
    // A further layer adds its step, not its picture height, because the pictures overlap: a base
    // 60 high and a frosting with step 20 make 80.
    height += layer->step;
    width = std::max(width, layerWidth);
  }
  layers.push_back(std::move(layer));
  return true;
}

int32_t Cake::Price() const {
  int32_t sum = 0;
  for (const auto& layer : layers) sum += layer->price;
  return sum;
}

// Leaves this cake unchanged and adds new layers to target, bottom first. Fills and cookies are
// skipped without touching the result. A frosting or decoration that is not offered sets the
// result to false, but the loop goes on, so a later layer can set it again.
bool Cake::CopyFrom(Cake& target, const CakeCatalogue& catalogue) const {
  if (!target.layers.empty() && target.layers.back()->kind != kLayerFrost) return false;
  int32_t currentType = target.layers.empty() || layers.empty() ? -1 : layers.front()->cakeTypeId;
  bool result = false;
  for (const auto& source : layers) {
    CakePart part;
    switch (source->kind) {
      case kLayerBase:
        part = catalogue.PartImage(source->cakeTypeId, kLayerBase, 0);
        currentType = source->cakeTypeId;
        break;
      case kLayerFrost:
      case kLayerDecoration: {
        // The last offered part drawn with this layer's image.
        bool matched = false;
        const int32_t count = catalogue.CountParts(currentType, source->kind);
        for (int32_t i = 0; i < count; ++i) {
          CakePart candidate = catalogue.PartImage(currentType, source->kind, i);
          if (source->image && (candidate.image == source->image || candidate.smallImage == source->image)) {
            part = candidate;
            matched = true;
          }
        }
        // A matched part without a small image counts as not found, even where the large image
        // would be used.
        if (!matched || !part.smallImage) {
          result = false;
          continue;
        }
        break;
      }
      default:
        continue;
    }

    auto layer = std::make_unique<CakeLayer>(source->kind);
    const size_t below = target.layers.size();
    // Large pictures belong to the bottom tier. On an empty target, base, frosting and decoration
    // land on 0, 1 and 2 layers and are large; on a target of base and frosting, a base finds 2
    // below it and is small.
    const bool large = (source->kind == kLayerBase && below == 0) || (source->kind == kLayerFrost && below == 1) ||
                       (source->kind == kLayerDecoration && below == 2);
    layer->SetImage(large ? part.image : part.smallImage);
    layer->step = large ? part.height : part.heightSm;
    layer->offsetY = large ? part.heightD : part.heightSmD;
    layer->UpdateSizeFromImage();
    layer->xDec = static_cast<float>(part.xDec);
    layer->price = source->price;
    layer->cakeTypeId = source->kind == kLayerBase ? source->cakeTypeId : layers.back()->cakeTypeId;
    result = target.AddLayer(layer);
  }
  return result;
}

float Cake::DepthScale() const { return LerpRounded(600.0f, 0.0f, nearScale, farScale, y); }

// The anchor is the bottom centre. With x 400, y 300, scale 0.5, width 100 and height 80, the
// rectangle starts at (375, 260) and measures 50 by 40.
Zuvi::Rect Cake::ScaledBounds() const {
  const float s = DepthScale();
  return Zuvi::Rect(static_cast<int>(x - s * static_cast<float>(width) * 0.5f),
                    static_cast<int>(y - s * static_cast<float>(height)), static_cast<int>(s * static_cast<float>(width)),
                    static_cast<int>(s * static_cast<float>(height)));
}

void Cake::DrawStack(Zuvi::Graphics* g, float s, size_t count, int topAlpha) const {
  count = std::min(count, layers.size());
  // The offset is kept unscaled and runs negative, which is upwards; it is multiplied by s at each
  // draw.
  float offset = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const CakeLayer& layer = *layers[i];
    const float w = s * layer.width;
    const float h = s * layer.height;
    const bool tinted = topAlpha >= 0 && i + 1 == count && layer.image;
    if (tinted) {
      g->SetTintImages(true);
      g->SetColor(Zuvi::Color(255, 255, 255, topAlpha));
    }
    // A part whose picture is not loaded draws nothing but still stacks.
    if (layer.image)
      g->DrawImage(layer.image, static_cast<int>(x - w * 0.5f),
                   static_cast<int>(y - h + s * static_cast<float>(layer.offsetY) + s * offset), static_cast<int>(w),
                   static_cast<int>(h));
    // Colour and tinting are put back so that the alpha does not carry over into later drawing.
    if (tinted) {
      g->SetColor(Zuvi::Color::White);
      g->SetTintImages(false);
    }
    offset -= static_cast<float>(layer.step);
    // A negative offsetY moves the layers above by the same amount: step 20 with offsetY -5 takes
    // 25 off the offset, so the next layer is drawn 25 * s higher.
    if (layer.offsetY < 0) offset += static_cast<float>(layer.offsetY);
  }
}

void Cake::DrawLower(Zuvi::Graphics* g, int skipTop) const {
  const size_t skip = skipTop > 0 ? static_cast<size_t>(skipTop) : 0;
  // The comparison keeps the unsigned subtraction from wrapping: three layers less one draws two,
  // and skipping three or more draws none.
  DrawStack(g, DepthScale(), layers.size() > skip ? layers.size() - skip : 0);
}

void Cake::DrawCarried(Zuvi::Graphics* g) const {
  // Rounds the scale to five decimals, so 0.123456 becomes 0.12346.
  const float s = std::floor(DepthScale() * 100000.0f + 0.5f) / 100000.0f;
  DrawStack(g, s, layers.size());
}

void Cake::Draw(Zuvi::Graphics* g, float factor, float topAlpha) const {
  // Clamping keeps the alpha at 0 or more, so the top layer goes through the tinted path even when
  // opaque; a negative value would switch tinting off in DrawStack.
  const int alpha = std::clamp(static_cast<int>(topAlpha), 0, 255);
  DrawStack(g, DepthScale() * factor, layers.size(), alpha);
}

/*
 * Runs a television through three phases told apart by timeLeft and switching: off (timeLeft 0),
 * switching (timeLeft above 0, switching true) and channel running (timeLeft above 0, switching
 * false). HitTest starts or restarts the switching phase, Update counts down and moves on to the
 * next phase, and Draw reads the same two fields to pick noise, grey preview or channel picture.
 * When a channel starts, Update leaves its guid in pendingGuid.
 */
#include "game/kitchen/TVSet.h"

#include <cstdint>
#include <memory>

#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/resources/XMLParser.h"
#include "game/common/ItemAttributes.h"
#include "game/common/LevelUtils.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/resources/ResourceIds.h"

namespace {

// How long a click keeps the set switching before the channel starts.
constexpr float kSwitchSeconds = 1.0f;

// Moves a per-draw frame on by step; past the strip's rows it starts over.
void StepFrame(float& frame, float step, int rows) {
  // The fraction is kept and callers truncate it to a cell, so a step of 0.2 holds a cell for
  // about five draws; the pace follows the draw rate, not seconds.
  const float next = frame + step;
  frame = next > static_cast<float>(rows) ? 0.0f : next;
}

}  // namespace

TVSet* TVSet::Create(const Zuvi::XMLItem& item) {
  auto* set = new TVSet();
  set->Read(item);
  return set;
}

void TVSet::Read(const Zuvi::XMLItem& item) {
  ReadCommon(item);
  ReadGlobalRect(item);
  ReadMainGroup(item);
  ReadCakePoint(item);
  if (HasAttribute(item, "noise_img")) secondImage = ImageByName(Attribute(item, "noise_img"));
  const int rows = IntAttribute(item, "noise_anim_count");
  // The row count is written into the image object itself, so whatever else draws that object gets
  // the new grid too.
  if (secondImage && rows >= 1) secondImage->mNumRows = rows;
}

Form* TVSet::Channel() const {
  if (channel < 0 || static_cast<size_t>(channel) >= options.size()) return nullptr;
  return options[static_cast<size_t>(channel)];
}

// Sets only the timer and the noise; the caller must set switching, without which Update would
// take the end of the second for the end of a channel.
void TVSet::StartSwitching() {
  timeLeft = kSwitchSeconds;
  PlaySound(SOUND_TV_NOISE);
}

bool TVSet::HitTest(float x, float y) {
  if (options.empty()) return false;
  const Form& button = *options.front();
  if (!PointInRect(xGlobal + button.x, yGlobal + button.y, button.width, button.height, x, y)) return false;
  if (switching) {
    // On to the channel after the first one with the current one's guid.
    if (const Form* current = Channel()) {
      for (size_t i = 0; i < options.size(); ++i) {
        if (options[i]->guid != current->guid) continue;
        // The remainder wraps the list: after index 2 of three channels comes (2 + 1) % 3 = 0.
        channel = static_cast<int>((i + 1) % options.size());
        break;
      }
    }
    StartSwitching();
  } else if (timeLeft == 0.0f) {
    channel = 0;
    switching = true;
    StartSwitching();
  }
  return true;
}

void TVSet::Update(CakeList&, float seconds) {
  if (timeLeft == 0.0f) return;
  timeLeft -= seconds;
  if (timeLeft > 0.0f) return;
  // Overshoot is dropped and the value set to exactly 0, because HitTest, Draw and the early
  // return above test for equality with 0.0f.
  timeLeft = 0.0f;
  if (!switching) {
    // The channel has ended; the set is off.
    channel = -1;
    return;
  }
  timeLeft = time;
  switching = false;
  const Form* current = Channel();
  if (!current) return;
  pendingGuid = current->guid;
  if (!current->sfx.empty()) {
    const int sound = SoundByName(current->sfx);
    if (sound >= 0) PlaySound(sound);
  }
}

void TVSet::DrawGreyPreview(Zuvi::Graphics& g, const Form& current, const Zuvi::Rect& screen) {
  if (current.workAnimation && Zuvi::gZuviApp) {
    // Greying works on a copy, made anew for each preview draw, since writing to workAnimation
    // itself would leave the running channel's picture grey.
    std::unique_ptr<Zuvi::DDImage> grey(Zuvi::gZuviApp->DuplicateImage(current.workAnimation));
    if (uint32_t* bits = grey->GetBits()) {
      const size_t count = static_cast<size_t>(grey->GetWidth()) * static_cast<size_t>(grey->GetHeight());
      for (size_t i = 0; i < count; ++i) {
        const uint32_t p = bits[i];
        // The weights sum to 1, so v fits in a byte: 0xFF204060 gives 0.11 * 96 + 0.59 * 64 + 0.3
        // * 32 = 57.92, cut to 57, and the pixel becomes 0xFF393939 with its alpha kept.
        const uint32_t v = static_cast<uint32_t>(0.11 * (p & 0xFF) + 0.59 * ((p >> 8) & 0xFF) +
                                                 0.3 * ((p >> 16) & 0xFF));
        bits[i] = (p & 0xFF000000u) | (v << 16) | (v << 8) | v;
      }
      grey->OnPixelsChanged();
      g.DrawImageCell(grey.get(), screen, 1);
    }
  }
  g.SetFont(FONT_CONTINUUM12);
  g.SetColor(Zuvi::Color(255, 0, 0));
  g.DrawString(Zuvi::FormatString("%d", current.id), static_cast<int>(screen.mX + 0.7f * screen.mWidth),
               static_cast<int>(screen.mY + 0.4f * screen.mHeight));
  g.SetColor(Zuvi::Color::White);
}

void TVSet::Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) {
  if (BlinksOff() || !mainImage) return;
  BeginDim(g);
  DrawImageIn(g, mainImage, Place(xGlobal, yGlobal, widthGlobal, heightGlobal, offsetX, offsetY, scaleX, scaleY));
  if (active) {
    const Zuvi::Rect screen(static_cast<int>(offsetX + scaleX * (xGlobal + mainX)),
                            static_cast<int>(offsetY + scaleY * (yGlobal + mainY)),
                            static_cast<int>(mainWidth * scaleX), static_cast<int>(mainHeight * scaleY));
    const Form* button = options.empty() ? nullptr : options.front();
    const Zuvi::Rect buttonRect =
        button ? Zuvi::Rect(xGlobal + button->x, yGlobal + button->y, button->width, button->height) : Zuvi::Rect();
    if (button && button->hover) DrawImageIn(g, button->hoverImage, buttonRect);
    const Form* current = Channel();
    if (switching) {
      // Holding the frame at 1 here makes the channel's strip start from there, not from wherever
      // the noise stopped.
      frame = 1.0f;
      if (current) DrawGreyPreview(g, *current, screen);
    } else if (timeLeft == 0.0f) {
      if (secondImage) {
        StepFrame(frame, 0.3f, secondImage->GetRows());
        g.DrawImageCell(secondImage, screen, static_cast<int>(frame));
      }
    } else if (current) {
      if (current->workAnimation) {
        StepFrame(frame, 0.2f, current->workAnimation->GetRows());
        g.DrawImageCell(current->workAnimation, screen, static_cast<int>(frame));
      }
      DrawImageIn(g, current->image, buttonRect);
    }
  }
  EndDim(g);
}

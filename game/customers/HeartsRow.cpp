// The row of patience hearts: which hearts come in, go out or fly, and their
// cel clocks.  Drawing is in HeartsRowDraw.cpp.
#include "game/customers/HeartsRow.h"

#include <algorithm>
#include <cstddef>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Image.h"
#include "game/common/GameSounds.h"
#include "game/resources/ResourceIds.h"

namespace {

bool IsGoing(HeartAnimationKind kind) { return kind == HEART_OUT || kind == HEART_FLY_OUT; }

}  // namespace

void HeartsRow::Start(Entry& entry, HeartAnimationKind kind) const {
  const HeartAnimation& animation = animations[kind];
  entry.kind = kind;
  entry.image = animation.image;
  // A row without that animation's picture still runs it for one cel, so
  // that a heart without pictures comes and goes like the others.
  entry.cel = animation.image ? animation.image->GetRows() : 1;
  entry.x = static_cast<int>(animation.x);
  entry.y = static_cast<int>(animation.y);
  entry.timer = 0.0f;
}

void HeartsRow::StartLast(int count, HeartAnimationKind kind) {
  // The last hearts still standing go, counted from the end; hearts already
  // on their way out are not taken twice.
  for (size_t i = entries.size(); i > 0 && count > 0; --i) {
    Entry& entry = entries[i - 1];
    if (IsGoing(entry.kind)) continue;
    Start(entry, kind);
    --count;
  }
}

void HeartsRow::SetShown(int n) {
  if (n < shown) {
    StartLast(shown - n, HEART_OUT);
    PlaySoundEffect(SOUND_POP);
  } else {
    for (int i = shown; i < n; ++i) {
      entries.emplace_back();
      Start(entries.back(), HEART_IN);
    }
  }
  shown = n;
}

void HeartsRow::FlyHearts(int n) {
  if (n > 0) {
    for (int i = 0; i < n; ++i) {
      entries.emplace_back();
      Start(entries.back(), HEART_FLY_IN);
    }
  } else if (n < 0) {
    StartLast(-n, HEART_FLY_OUT);
  }
  shown = std::max(0, shown + n);
}

void HeartsRow::Update(float dt) {
  for (Entry& entry : entries) {
    if (entry.cel == 0) continue;
    entry.timer += dt;
    if (entry.timer <= secondsPerCel) continue;
    entry.timer = 0.0f;
    if (entry.cel > 1) {
      --entry.cel;
      continue;
    }
    if (IsGoing(entry.kind)) {
      entry.image = nullptr;
      entry.cel = 0;  // gone: a going heart at cel 0 leaves below
    } else {
      Start(entry, HEART_REST);
      entry.cel = 0;
    }
  }
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [](const Entry& e) { return IsGoing(e.kind) && e.cel == 0; }),
                entries.end());
}

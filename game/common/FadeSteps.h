// The pieces the screen fades share: the first-draw start, the step with its
// one-time long-step drop, the end, and the overlay with its buttons.
#pragma once

#include <vector>

#include "game/common/GameTimer.h"

namespace Zuvi {
class ButtonWidget;
class Graphics;
}  // namespace Zuvi

namespace FadeSteps {
void Begin(GameTimer& timer, bool& started);
void Advance(GameTimer& timer, bool& skipLongStep, float& progress);
void End(GameTimer& timer);
void DrawOverlay(Zuvi::Graphics* g, int alpha, int colorAlpha, const std::vector<Zuvi::ButtonWidget*>* buttons);
}  // namespace FadeSteps

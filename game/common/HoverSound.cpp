/*
 * Plays the menu highlight effect through the running application, if any.
 */
#include "game/common/HoverSound.h"

#include "framework/app/ZuviAppBase.h"
#include "game/resources/ResourceCatalogue.h"

void PlayHoverSound() {
  if (Zuvi::gZuviApp) Zuvi::gZuviApp->PlayEffect(SOUND_HIGHLIGHT);
}

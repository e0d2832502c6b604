// A cake thief.  The customer catalogue keeps one record per kind of gnome,
// read from its file; a gnome in the kitchen is a copy of one.  The customer
// schedule sends one to a froster, decoration station or cake oven that holds
// a cake: it sits on the machine and plays its line animation once; at its
// steal frame the machine's cake is destroyed.  It is done once its stay has
// run out, or once the machine holds no cake and the animation has reached
// its end; the machine then deletes it.  A gnome cannot be smacked: a click
// on it only sends the heroine to its machine.
#pragma once

#include <string>

#include "game/kitchen/CharacterImage.h"

class KitchenElement;

namespace Zuvi {
class Graphics;
}

enum GnomeImage { GNOME_LINE = 0, GNOME_SMACK = 1 };

class Gnome {
 public:
  // Perches on the element unless it already has a gnome: the drawing
  // rectangle is the line image's cel at the element's main rectangle (a
  // cake oven's global one) moved by the image's offset.
  void AttachTo(KitchenElement* element);
  // Counts the stay down and steals the machine's cake when the frame counter
  // stands at the steal frame.  The cake leaves the board's list of cakes in
  // play, which frees it.
  void Update(float seconds);
  // Advances the frame once the current frame's time has passed, and draws
  // its cel; past the last frame nothing is drawn.
  void Draw(Zuvi::Graphics& g);
  bool HitTest(float px, float py) const;
  // Seconds per frame of an image: the last timing holding the frame, 0.1
  // without one; 0 for an image index outside 0..1.
  float FrameTime(int image, int frame) const;

  // --- the type's values --------------------------------------------------------------
  CharacterImage images[2];  // by GnomeImage; the gnome plays the line image
  std::string name;
  int id = 0;
  std::string guid;
  int kind = 0;  // the kitchen element kind it sits on: 1 froster, 2 decoration, 6 cake oven
  int stealFrame = 0;
  float smackTime = 0.0f;

  // --- a gnome in the kitchen ---------------------------------------------------------
  bool done = false;
  int drawX = 0, drawY = 0, drawW = 0, drawH = 0;
  float stayTime = 10.0f;  // seconds; counts down
  KitchenElement* element = nullptr;  // the machine it sits on, not owned
  float frameTimer = 0.0f;
  int frame = 0;
};

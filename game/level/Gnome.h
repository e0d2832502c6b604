// A cake thief.  The customer catalogue keeps one record per kind of gnome,
// read from its file; a gnome in the kitchen is a copy of one.  This record
// holds the values a type carries.
#pragma once

#include <string>

#include "game/level/CharacterImage.h"

enum GnomeImage { GNOME_LINE = 0, GNOME_SMACK = 1 };

class Gnome {
 public:
  CharacterImage images[2];  // by GnomeImage
  std::string name;
  int id = 0;
  std::string guid;
  int kind = 0;  // the kitchen element kind it sits on: 1 froster, 2 decoration, 6 cake oven
  int stealFrame = 0;
  float smackTime = 0.0f;
};

// What the main menu's players page does for the dialogs it opens: the
// confirm dialog deletes the player it was asked about, the name prompt adds
// the player it was given.  The main menu implements it.
#pragma once

#include <string>

class PlayersMenu {
 public:
  virtual ~PlayersMenu() = default;

  // Deletes the player shown at that place of the page.
  virtual void DeletePlayerAt(int index) = 0;
  // Adds a player of that name and makes it the current one.
  virtual void AddNamedPlayer(const std::string& name) = 0;
};

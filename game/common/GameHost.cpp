/*
 * Reads a data file through the host, or directly when there is none.
 */
#include "game/common/GameHost.h"

#include "framework/app/GameServices.h"

bool ReadGameDataFile(GameHost* host, const std::string& path, std::string& text) {
  return host ? host->ReadDataFile(path, text) : Zuvi::ReadWholeFile(path, text);
}

// The last thing a program does with the platform: ends its libraries (the
// media library with every part of it, the font libraries) and frees what
// they keep for the life of the process, so that a leak checker finds
// nothing left at a clean exit.  Nothing of the platform may be used after
// it; windows, fonts and sound must be gone before.
#pragma once

namespace Platform {

void ReleasePlatform();

}  // namespace Platform

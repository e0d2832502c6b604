// The services library's type library description (its resource TYPELIB 1).
#pragma once

#include "platform/com/TypeLibrary.h"

namespace Vlmsvc {

const TypeLibDescription& VlmsvcTypeLibrary();

}  // namespace Vlmsvc

// The class factory of one class of the library: the platform's class object
// counting for this library's module.  T starts without references, holds a
// module lock for its life and is made with new.
//
// The reference kept by the library's cache of factories does not keep the
// library loaded; a client's reference does.
#pragma once

#include "platform/com/ComClassFactory.h"
#include "services/module/ServiceModule.h"

namespace Vlmsvc {

template <typename T>
using ClassFactory = Platform::ComClassFactory<T, ServiceModule>;

}  // namespace Vlmsvc

// The COM a game built on the framework uses, without reaching the platform
// layer itself: GUIDs and HRESULTs, IUnknown and IDispatch, BSTR and VARIANT
// with their conversions, creation by class identifier (CoCreateInstance
// loads the registered in-process server with dlopen) and the registration
// of an in-process server library.  They are the platform's own COM types and
// calls, under their usual names in the global namespace.
#pragma once

#include "platform/com/Com.h"

// One func1 or func2 call of a service object on a proxy of its own: the
// proxy's host is rewritten from the game folder, and on a service's worker
// thread the transfer gives up as soon as the worker stops.
#pragma once

#include <string>

namespace Vlmsvc {

class SoapServiceProxy;

// operation 1 is func1, 2 is func2.  True with the result text converted to
// the 8-bit code page; false with the proxy's client error code when the call
// failed.  Exhausted memory is raised.
bool CallServiceOperation(SoapServiceProxy& proxy, int operation, const std::string& request,
                          const std::string& gameFolder, std::string& result, int& clientError);

}  // namespace Vlmsvc

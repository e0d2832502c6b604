/*
 * Runs one operation on a proxy, setting the host and the stop flag first because the proxy builds
 * its request from them, and hands back the answer as 8-bit text.
 */
#include "services/wire/ServiceCall.h"

#include "services/support/OwnedBstr.h"
#include "services/support/ServiceWorker.h"
#include "services/wire/ServiceHost.h"
#include "services/wire/SoapServiceProxy.h"

namespace Vlmsvc {

bool CallServiceOperation(SoapServiceProxy& proxy, int operation, const std::string& request,
                          const std::string& gameFolder, std::string& result, int& clientError) {
  ServiceHost::ApplyGameFolder(proxy, gameFolder);
  proxy.SetStopFlag(ServiceWorker::CurrentStopFlag());
  OwnedBstr xml(Utf16FromAnsi(request));
  BSTR answer = nullptr;
  // Any operation but 1 goes to func2.
  HRESULT hr = operation == 1 ? proxy.func1(xml, &answer) : proxy.func2(xml, &answer);
  if (FAILED(hr)) {
    clientError = proxy.ClientError();
    return false;
  }
  try {
    // The conversion can throw, and the answer has to be freed on that path too.
    result = AnsiFromUtf16(std::u16string(answer, SysStringLen(answer)));
  } catch (...) {
    SysFreeString(answer);
    throw;
  }
  SysFreeString(answer);
  return true;
}

}  // namespace Vlmsvc

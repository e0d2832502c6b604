// The client of the content web service ("/uc/ucsv1.asmx"): func1 fetches the
// content list, func2 one item's download data.
#pragma once

#include "services/wire/SoapServiceProxy.h"

namespace Vlmsvc {

class ContentServiceProxy : public SoapServiceProxy {
 public:
  ContentServiceProxy() : SoapServiceProxy("/uc/ucsv1.asmx", "/uc/") {}
};

}  // namespace Vlmsvc

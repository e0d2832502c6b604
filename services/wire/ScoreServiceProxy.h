// The client of the score web service ("/hs/hssv1.asmx"): func1 fetches the
// score lists, func2 reports a score.
#pragma once

#include "services/wire/SoapServiceProxy.h"

namespace Vlmsvc {

class ScoreServiceProxy : public SoapServiceProxy {
 public:
  ScoreServiceProxy() : SoapServiceProxy("/hs/hssv1.asmx", "/hs/") {}
};

}  // namespace Vlmsvc

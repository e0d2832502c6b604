// Where the web services live.  The service domain is a setting: the
// environment variable VLMSVC_SERVICE_DOMAIN, "velmoragames.com" when unset.
// The endpoints are "http://www." + domain + path; the namespaces are
// "http://" + domain + "/hs/" or "/uc/".
#pragma once

#include <string>

namespace Vlmsvc {

class SoapServiceProxy;

class ServiceHost {
 public:
  static std::string Domain();

  // The host rule every service call applies to its new proxy: the endpoint's
  // "http://www." becomes "http://" + the game folder in lower case without
  // spaces + ".".  The game folder becomes a host label, so only letters,
  // digits and '-' are accepted; any other game folder leaves the proxy
  // without an endpoint, and its call fails as an unreachable host does
  // (client code 5).  An endpoint without "http://www." is left as it is.
  static void ApplyGameFolder(SoapServiceProxy& proxy, const std::string& gameFolder);

  static bool IsSafeHostLabel(const std::string& label);
};

}  // namespace Vlmsvc

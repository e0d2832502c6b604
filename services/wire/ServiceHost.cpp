/*
 * Supplies the service domain and puts the game folder, once cleaned and checked, into the host
 * name of a proxy's endpoint.
 */
#include "services/wire/ServiceHost.h"

#include <cstdlib>

#include "services/wire/SoapServiceProxy.h"

namespace Vlmsvc {

std::string ServiceHost::Domain() {
  const char* domain = std::getenv("VLMSVC_SERVICE_DOMAIN");
  // A variable set to empty text counts as unset.
  return domain && *domain ? domain : "velmoragames.com";
}

bool ServiceHost::IsSafeHostLabel(const std::string& label) {
  if (label.empty()) return false;
  for (char c : label)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

void ServiceHost::ApplyGameFolder(SoapServiceProxy& proxy, const std::string& gameFolder) {
  char endpoint[SoapServiceProxy::kMaxUrlLength + 1];
  if (FAILED(proxy.Endpoint(endpoint, sizeof endpoint))) return;
  std::string url = endpoint;
  static const std::string www = "http://www.";
  if (url.find(www) == std::string::npos) return;

  std::string label;
  for (char c : gameFolder) {
    if (c == ' ') continue;
    // "My Game" gives "mygame". Only ASCII letters are lowered, whatever the locale.
    label += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (!IsSafeHostLabel(label)) {
    proxy.SetEndpoint("");
    return;
  }
  std::string prefix = "http://" + label + ".";
  // The search resumes behind the inserted prefix. With the label "www" the replacement equals the
  // searched text, and starting again at the same place would loop forever.
  for (size_t at = url.find(www); at != std::string::npos; at = url.find(www, at + prefix.size()))
    url.replace(at, www.size(), prefix);
  proxy.SetEndpoint(url.c_str());
}

}  // namespace Vlmsvc

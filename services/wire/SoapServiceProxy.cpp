/*
 * Sends one SOAP operation over HTTP and takes the string result out of the reply. Call escapes
 * the parameter into an envelope, posts it to endpoint_ and walks the reply through Envelope,
 * Body, the Response element and its Result. A failed exchange returns E_FAIL and leaves a number
 * in clientError_, which the caller reads before the next call resets it. Replacing the endpoint
 * puts the new URL through a syntax check, and an empty endpoint stops the call before anything is
 * sent.
 */
#include "services/wire/SoapServiceProxy.h"

#include <tinyxml.h>

#include <cstring>
#include <new>

#include "platform/HttpClient.h"
#include "platform/XmlNesting.h"
#include "services/wire/RequestXml.h"
#include "services/wire/ServiceHost.h"

namespace Vlmsvc {

namespace {

// The element's name without its namespace prefix.
std::string LocalName(const TiXmlElement* e) {
  // "soap:Body" and "Body" both give "Body", so a reply matches whatever prefix the server chose.
  std::string name = e->ValueStr();
  size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

const TiXmlElement* Child(const TiXmlNode* parent, const std::string& local) {
  // Passing null through lets lookups be chained and tested once at the end.
  if (!parent) return nullptr;
  for (const TiXmlElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement())
    if (LocalName(e) == local) return e;
  return nullptr;
}

// Envelope, then Body, from a parsed document.
const TiXmlElement* Body(const TiXmlDocument& doc) {
  const TiXmlElement* root = doc.RootElement();
  if (!root || LocalName(root) != "Envelope") return nullptr;
  return Child(root, "Body");
}

// An envelope is a few levels deep; a reply nested far deeper is broken or
// hostile and would only exhaust the stack of the recursive XML reader.
bool NestedTooDeeply(const std::string& text) { return Platform::XmlNestedDeeperThan(text, 64); }

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsHttpUrl(const std::string& url) {
  size_t pos;
  if (url.compare(0, 7, "http://") == 0)
    pos = 7;
  else if (url.compare(0, 8, "https://") == 0)
    pos = 8;
  else
    return false;
  size_t hostStart = pos;
  while (pos < url.size() && IsHostChar(url[pos])) ++pos;
  std::string host = url.substr(hostStart, pos - hostStart);
  if (host.empty() || host.front() == '.' || host.back() == '.' || host.find("..") != std::string::npos)
    return false;
  if (pos < url.size() && url[pos] == ':') {
    size_t digits = ++pos;
    while (pos < url.size() && url[pos] >= '0' && url[pos] <= '9') ++pos;
    if (pos == digits || pos - digits > 5) return false;
  }
  if (pos == url.size()) return true;
  if (url[pos] != '/') return false;
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
  // refused as control characters.
  for (; pos < url.size(); ++pos)
    if (static_cast<unsigned char>(url[pos]) <= ' ' || url[pos] == 0x7F) return false;
  return true;
}

}  // namespace

SoapServiceProxy::SoapServiceProxy(const char* servicePath, const char* namespacePath) {
  std::string domain = ServiceHost::Domain();
  endpoint_ = "http://www." + domain + servicePath;
  // The namespace keeps the bare domain; a later change of the endpoint does not touch it.
  namespace_ = "http://" + domain + namespacePath;
}

SoapServiceProxy::~SoapServiceProxy() = default;

HRESULT SoapServiceProxy::Endpoint(char* buffer, size_t size) const {
  if (!buffer) return E_INVALIDARG;
  // The extra byte is for the terminating zero, which the copy includes: 20 characters need a
  // buffer of 21.
  if (endpoint_.size() > kMaxUrlLength || endpoint_.size() + 1 > size) return E_FAIL;
  std::memcpy(buffer, endpoint_.c_str(), endpoint_.size() + 1);
  return S_OK;
}

HRESULT SoapServiceProxy::SetEndpoint(const char* url) {
  std::string text = url ? url : "";
  // A refused URL also clears the old one, so a later call fails instead of reaching the former
  // host. ApplyGameFolder relies on this when it passes empty text.
  if (text.size() > kMaxUrlLength || !IsHttpUrl(text)) {
    endpoint_.clear();
    return E_FAIL;
  }
  endpoint_ = text;
  return S_OK;
}

HRESULT SoapServiceProxy::Fail(int clientError) {
  clientError_ = clientError;
  return E_FAIL;
}

HRESULT SoapServiceProxy::Call(const char* operation, BSTR xml, BSTR* result) {
  if (!result) return E_POINTER;
  clientError_ = 0;

  std::string parameter;
  try {
    parameter = Utf8FromUtf16(xml ? std::u16string(xml, SysStringLen(xml)) : std::u16string());
  } catch (const std::bad_alloc&) {
    return Fail(2);
  }

  Platform::HttpRequest request;
  try {
    request.body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
        " xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\">"
        "<soap:Body><" +
        std::string(operation) + " xmlns=\"" + namespace_ + "\"><xml>" + RequestXml::Escape(parameter) + "</xml></" +
        operation + "></soap:Body></soap:Envelope>";
    request.url = endpoint_;
    request.headers = {"Content-Type: text/xml; charset=utf-8", "Accept: text/xml",
                       "SOAPAction: \"" + namespace_ + operation + "\""};
  } catch (const std::bad_alloc&) {
    return Fail(3);
  }
  if (endpoint_.empty()) return Fail(5);
  request.socketTimeoutMs = timeoutMs_;
  request.stop = stop_;

  Platform::HttpResponse response = Platform::HttpClient::Post(request);
  if (response.outcome != Platform::HttpResponse::Outcome::Answered) return Fail(5);
  long status = response.status;
  // SOAP over HTTP sends its faults with status 500. A body that parses and holds a Fault gives 7,
  // anything else 8.
  if (status == 500) {
    // The depth has to be tested before Parse, which recurses once for each level.
    if (NestedTooDeeply(response.body)) return Fail(8);
    TiXmlDocument fault;
    fault.Parse(response.body.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return Fail(!fault.Error() && Child(Body(fault), "Fault") ? 7 : 8);
  }
  // Must stand before the range test below, which also covers 202 and would answer 6.
  if (status == 202) return Fail(10);  // accepted, but there is no answer to read
  if ((status >= 201 && status <= 206) || status == 304 || status == 305) return Fail(6);
  if (status != 200) return Fail(5);

  if (NestedTooDeeply(response.body)) return Fail(10);
  try {
    TiXmlDocument doc;
    doc.Parse(response.body.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error()) return Fail(10);
    // For func1 this looks for func1Response and, inside it, func1Result. A missing level comes
    // through as null, so the one test of value covers the whole path.
    const TiXmlElement* wrapper = Child(Body(doc), std::string(operation) + "Response");
    const TiXmlElement* value = Child(wrapper, std::string(operation) + "Result");
    if (!value) return Fail(10);
    std::string text;
    // Text can be split into several nodes, for example by a comment or a CDATA section, so the
    // pieces are joined.
    for (const TiXmlNode* n = value->FirstChild(); n; n = n->NextSibling()) {
      if (const TiXmlText* t = n->ToText())
        text += t->ValueStr();
      else if (n->ToElement())
        return Fail(10);  // a string result holds text only
    }
    std::u16string wide = Utf16FromUtf8(text);
    BSTR out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    // On success the string passes to the caller, who frees it with SysFreeString; on failure
    // *result is not written.
    if (!out) return Fail(10);
    *result = out;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return Fail(10);
  }
}

}  // namespace Vlmsvc

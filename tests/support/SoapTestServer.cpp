/*
 * Answers SOAP posts and file downloads on the loopback address, with failures on demand.
 * AcceptLoop gives each connection its own thread, where Serve reads one request, takes the next
 * queued fault, gets a body from Answer and sends it, changed as the fault says. Answer checks the
 * path, method, envelope and action; ResultFor then decrypts the inner document and builds the
 * result from what the test stored. The test and the workers share that data under mutex_, which
 * Answer and ResultFor lock themselves, so it must not be held when they are called.
 */
#include "support/SoapTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "services/wire/RequestCodec.h"

using namespace Vlmsvc;

namespace {

std::string Lower(std::string s) {
  // The cast matters for bytes above 127: tolower is undefined for negative values other than EOF.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Enough for element text but not for attribute values, since quotes pass unchanged. "a<b" becomes
// "a&lt;b".
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c; break;
    }
  }
  return out;
}

// Drops the namespace prefix, so "soap:Body" and "Body" both give "Body" and a client may choose
// its own prefix.
std::string LocalName(const TiXmlElement* e) {
  std::string name = e->ValueStr();
  size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

const TiXmlElement* Child(const TiXmlNode* parent, const std::string& local) {
  // Taking null lets lookups be chained without a check at each step.
  if (!parent) return nullptr;
  for (const TiXmlElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement())
    if (LocalName(e) == local) return e;
  return nullptr;
}

std::string TextOf(const TiXmlElement* e) {
  if (!e) return {};
  std::string text;
  for (const TiXmlNode* n = e->FirstChild(); n; n = n->NextSibling())
    if (const TiXmlText* t = n->ToText()) text += t->ValueStr();
  return text;
}

// The child elements of the document's root, by name.
bool ReadFields(const std::string& document, std::map<std::string, std::string>& fields) {
  TiXmlDocument doc;
  // The parameter documents are parsed as legacy single-byte text, unlike the envelope, which
  // Answer parses as UTF-8. A repeated element keeps its last text.
  doc.Parse(document.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  if (doc.Error() || !doc.RootElement() || doc.RootElement()->ValueStr() != "parameters") return false;
  for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
    fields[e->ValueStr()] = TextOf(e);
  return true;
}

// The content goes in as markup, so callers have to escape any text within it.
std::string Envelope(const std::string& bodyContent) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soap:Body>" +
         bodyContent + "</soap:Body></soap:Envelope>";
}

std::string FaultEnvelope(const std::string& reason) {
  return Envelope("<soap:Fault><faultcode>soap:Client</faultcode><faultstring>" + Escape(reason) +
                  "</faultstring></soap:Fault>");
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 302: return "Found";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

bool SendAll(int socket, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
    // has hung up into an error return; otherwise SIGPIPE could end the test process.
    ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string SoapTestServer::Request::Header(const std::string& name) const {
  // Names match in any case and the first match wins. A missing header gives empty text, which
  // Serve reads as a Content-Length of 0.
  for (const auto& [n, v] : headers)
    if (Lower(n) == Lower(name)) return v;
  return {};
}

SoapTestServer::SoapTestServer(std::string certificate) : certificate_(std::move(certificate)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) throw std::runtime_error("socket");
  int one = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, so servers running side by side do not collide. The
  // number is known only after bind, hence the getsockname below.
  addr.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 16) != 0)
    throw std::runtime_error("bind");
  socklen_t len = sizeof addr;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

SoapTestServer::~SoapTestServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock so that a stalled worker cannot check the flag, miss the notification and
    // then sleep its full time.
    stopping_ = true;
  }
  stopSignal_.notify_all();
  // Joined before the workers are collected, as this thread is the one that adds them.
  acceptThread_.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Moved out so that the joins run without the lock; workers need it to finish, and holding it
    // here would deadlock.
    workers.swap(workers_);
  }
  for (auto& t : workers) t.join();
  ::close(listener_);
}

// The variable belongs to the whole process: a later server's call replaces it, and it stays set
// after this server is gone.
void SoapTestServer::SetEnvironment() const { ::setenv("VLMSVC_SERVICE_DOMAIN", Domain().c_str(), 1); }

void SoapTestServer::InjectFault(Fault fault, int times) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Faults are used up in the order added. With Status503 twice and then SoapFault500 once,
  // requests one and two get 503, the third 500 and the fourth a normal answer. A count of zero or
  // less still affects one request.
  faults_.emplace_back(fault, times);
}

void SoapTestServer::ForceStatus(int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  // This is the status inside the response document; HTTP still says 200. Zero turns it off.
  forcedStatus_ = status;
}

void SoapTestServer::SetResultOverride(const std::string& responseDocument) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Sent in place of a result for both services, before the request's contents or login are
  // checked. Empty text turns it off.
  resultOverride_ = responseDocument;
}

void SoapTestServer::AddGame(int32_t game) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The subscript alone creates the entry, so the game is known but has no scores, and is not
  // answered with status 50. Existing scores stay.
  scores_[game];
}

void SoapTestServer::AddScore(int32_t game, const std::string& list, const Score& score) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Also makes the game known. A list name other than the four in ScoresDocument is stored but not
  // written out.
  scores_[game][list].push_back(score);
}

void SoapTestServer::SetScoresDocument(const std::string& plainDocument) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Stands in for the scores of whatever game is asked for, even one never added.
  scoresOverride_ = plainDocument;
}

void SoapTestServer::RequireCredentials(const std::string& login, const std::string& password) {
  // An empty login turns the check off, whatever the password.
  std::lock_guard<std::mutex> lock(mutex_);
  login_ = login;
  password_ = password;
}

void SoapTestServer::SetContentList(const std::string& plainDocument) {
  std::lock_guard<std::mutex> lock(mutex_);
  contentList_ = plainDocument;
}

void SoapTestServer::SetDownloadData(int32_t number, const std::string& plainDocument) {
  std::lock_guard<std::mutex> lock(mutex_);
  downloads_[number] = plainDocument;
}

void SoapTestServer::SetFile(const std::string& name, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The name is the part after "/files/" in the request path.
  files_[name] = bytes;
}

std::vector<SoapTestServer::Request> SoapTestServer::Requests() const {
  // The lock covers the copy, so the caller can walk its own list while workers add to the
  // original.
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

SoapTestServer::Request SoapTestServer::LastRequest() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.empty() ? Request() : requests_.back();
}

size_t SoapTestServer::RequestCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.size();
}

std::vector<std::pair<int32_t, SoapTestServer::Score>> SoapTestServer::Reports() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reports_;
}

std::string SoapTestServer::ScoresDocument(int32_t game, const std::map<std::string, std::vector<Score>>& lists,
                                           int32_t count) {
  std::string doc = "<scores><game><id>" + std::to_string(game) + "</id></game>";
  // The four elements are written even when a list is missing, which then comes out empty.
  for (const char* name : {"alltime", "monthly", "weekly", "daily"}) {
    doc += std::string("<") + name + ">";
    auto it = lists.find(name);
    if (it != lists.end()) {
      std::vector<Score> sorted = it->second;
      // Highest value first; the stable sort keeps equal values in the order they were added.
      std::stable_sort(sorted.begin(), sorted.end(), [](const Score& a, const Score& b) { return a.value > b.value; });
      int32_t n = 0;
      for (const Score& s : sorted) {
        // The limit holds for each list by itself, and zero or less means no limit. With a count
        // of 2 and values 300, 200 and 100, n is 0 and 1 for the first two and the third stops the
        // loop.
        if (count > 0 && n++ >= count) break;
        doc += "<score><name>" + Escape(s.name) + "</name><value>" + std::to_string(s.value) + "</value><mode>" +
               std::to_string(s.mode) + "</mode><description>" + Escape(s.description) + "</description></score>";
      }
    }
    doc += std::string("</") + name + ">";
  }
  return doc + "</scores>";
}

void SoapTestServer::AcceptLoop() {
  while (!stopping_) {
    pollfd p{listener_, POLLIN, 0};
    // The short timeout lets the loop see stopping_ within about 50 ms when no client comes; a
    // blocking accept would hang the destructor.
    if (::poll(&p, 1, 50) <= 0) continue;
    int socket = ::accept(listener_, nullptr, nullptr);
    if (socket < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    workers_.emplace_back([this, socket] {
      Serve(socket);
      ::close(socket);
    });
  }
}

void SoapTestServer::Serve(int socket) {
  std::string data;
  char buf[8192];
  size_t headerEnd;
  for (;;) {
    // A head may arrive over several reads, so the whole text is searched again after each one.
    headerEnd = data.find("\r\n\r\n");
    if (headerEnd != std::string::npos) break;
    pollfd p{socket, POLLIN, 0};
    // Five seconds for each wait, not for the request as a whole. Giving up here returns without
    // an answer, and the caller closes the socket.
    if (::poll(&p, 1, 5000) <= 0) return;
    ssize_t n = ::recv(socket, buf, sizeof buf, 0);
    if (n <= 0 || data.size() > (1 << 20)) return;
    data.append(buf, static_cast<size_t>(n));
  }
  Request request;
  std::string head = data.substr(0, headerEnd);
  size_t lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
  if (sp1 == std::string::npos || sp2 <= sp1) return;
  request.method = requestLine.substr(0, sp1);
  // For "POST /hs/hssv1.asmx HTTP/1.1" the spaces are at 4 and 19, so the path is the 14
  // characters from 5.
  request.path = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    size_t end = head.find("\r\n", pos);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(pos, end - pos);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string value = line.substr(colon + 1);
      // A value of nothing but spaces finds no other character, and the erase then empties it.
      value.erase(0, value.find_first_not_of(' '));
      request.headers.emplace_back(line.substr(0, colon), value);
    }
    pos = end + 2;
  }
  size_t length = std::strtoul(request.Header("Content-Length").c_str(), nullptr, 10);
  // Part of the body may have come in the same read as the head; the loop below fetches only the
  // rest.
  request.body = data.substr(headerEnd + 4);
  while (request.body.size() < length) {
    pollfd p{socket, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return;
    ssize_t n = ::recv(socket, buf, sizeof buf, 0);
    if (n <= 0) return;
    request.body.append(buf, static_cast<size_t>(n));
  }

  Fault fault = Fault::None;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken only once a request is complete, so a connection dropped earlier does not use one up.
    if (!faults_.empty()) {
      fault = faults_.front().first;
      if (--faults_.front().second <= 0) faults_.erase(faults_.begin());
    }
  }

  int status = 200;
  std::string contentType = "text/xml; charset=utf-8";
  std::string extraHeaders;
  // Runs whatever the fault, so a score report is stored even when the client is told 503, and a
  // retry stores it again.
  std::string body = Answer(request, status, contentType, extraHeaders);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Logged after Answer, which fills in the operation and the documents, and before anything is
    // sent, so a client holding its answer finds the request already recorded.
    requests_.push_back(request);
  }
  switch (fault) {
    case Fault::None: break;
    // Keeps the normal body, while 202 sends none.
    case Fault::Status201: status = 201; break;
    case Fault::Status202: status = 202; body.clear(); break;
    case Fault::Status404: status = 404; contentType = "text/html"; body = "<html>not found</html>"; break;
    case Fault::Status503: status = 503; contentType = "text/html"; body = "<html>busy</html>"; break;
    case Fault::SoapFault500: status = 500; body = FaultEnvelope("Server was unable to process request."); break;
    case Fault::Garbage500: status = 500; contentType = "text/plain"; body = "this is not <xml"; break;
    case Fault::ForeignBody200: contentType = "text/html"; body = "<html><body>Welcome</body></html>"; break;
    case Fault::DeepBody200:
    case Fault::DeepBody500: {
      status = fault == Fault::DeepBody200 ? 200 : 500;
      std::string open, close;
      // Well-formed but nested 300000 deep, at 3 and 4 bytes a level about 2.1 MB, to try a parser
      // that recurses.
      for (int i = 0; i < 300000; ++i) {
        open += "<a>";
        close += "</a>";
      }
      body = open + close;
      break;
    }
    case Fault::Redirect302:
      status = 302;
      // Leads back to this server: "/hs/hssv1.asmx" becomes "/moved/hs/hssv1.asmx", and Answer
      // strips the prefix again.
      extraHeaders = "Location: http://" + request.Header("Host") + "/moved" + request.path + "\r\n";
      body.clear();
      break;
    case Fault::Stall:
    case Fault::StallMidBody: break;
  }
  // Built after the switch, because the length and type have to fit the body the fault left.
  std::string responseHead = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
                             "\r\nContent-Type: " + contentType + "\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n";
  if (fault == Fault::Stall || fault == Fault::StallMidBody) {
    // The head promises the full length but only half the body follows, so the client is left
    // waiting for the rest.
    if (fault == Fault::StallMidBody) SendAll(socket, responseHead + body.substr(0, body.size() / 2));
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait gives up the mutex, so other requests go on meanwhile. The destructor ends it
    // early.
    stopSignal_.wait_for(lock, std::chrono::seconds(60), [this] { return stopping_.load(); });
    return;
  }
  SendAll(socket, responseHead + body);
}

std::string SoapTestServer::Answer(Request& request, int& status, std::string& contentType, std::string&) {
  std::string path = request.path;
  if (path.compare(0, 6, "/moved") == 0) path = path.substr(6);
  if (path.compare(0, 7, "/files/") == 0 && request.method == "GET") {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = files_.find(path.substr(7));
    if (it == files_.end()) {
      status = 404;
      contentType = "text/html";
      return "<html>not found</html>";
    }
    contentType = "application/octet-stream";
    return it->second;
  }
  std::string service;
  if (path == "/hs/hssv1.asmx")
    service = "hs";
  else if (path == "/uc/ucsv1.asmx")
    service = "uc";
  if (service.empty()) {
    status = 404;
    contentType = "text/html";
    return "<html>not found</html>";
  }
  if (request.method != "POST") {
    status = 405;
    contentType = "text/html";
    return "<html>POST only</html>";
  }
  std::string ns = "http://" + Domain() + "/" + service + "/";
  TiXmlDocument doc;
  doc.Parse(request.body.c_str(), nullptr, TIXML_ENCODING_UTF8);
  const TiXmlElement* root = doc.RootElement();
  const TiXmlElement* body = root && LocalName(root) == "Envelope" ? Child(root, "Body") : nullptr;
  const TiXmlElement* op = body ? body->FirstChildElement() : nullptr;
  const char* xmlns = op ? op->Attribute("xmlns") : nullptr;
  // The order matters: op and xmlns are tested for null before they are used. The namespace has to
  // name this server's domain and the service of the path.
  if (doc.Error() || !op || (op->ValueStr() != "func1" && op->ValueStr() != "func2") || !xmlns || ns != xmlns ||
      !Child(op, "xml")) {
    status = 500;
    return FaultEnvelope("Unreadable request.");
  }
  request.operation = op->ValueStr();
  // The header value has to carry its quotation marks: a quoted namespace followed by the
  // operation name.
  if (request.Header("SOAPAction") != "\"" + ns + request.operation + "\"") {
    status = 500;
    return FaultEnvelope("Unknown SOAP action.");
  }
  request.requestDocument = TextOf(Child(op, "xml"));
  std::string result = ResultFor(request);
  // The result is an XML document itself, so it is escaped to travel as the text of one element.
  return Envelope("<" + request.operation + "Response xmlns=\"" + ns + "\"><" + request.operation + "Result>" +
                  Escape(result) + "</" + request.operation + "Result></" + request.operation + "Response>");
}

std::string SoapTestServer::ResultFor(Request& request) {
  RequestCodec codec;
  std::map<std::string, std::string> outer, inner;
  bool readable = ReadFields(request.requestDocument, outer);
  // A failed decryption shows in the next step, where the inner document does not parse as
  // parameters and the request counts as unreadable.
  if (readable) codec.DecryptFromHex(certificate_, outer["data"], request.innerDocument);
  readable = readable && ReadFields(request.innerDocument, inner);
  bool scores = request.path.find("/hs/") != std::string::npos;

  std::lock_guard<std::mutex> lock(mutex_);
  // The first reason that applies decides: override, forced status, unreadable request (52), wrong
  // login (51), and only then the lookups that may give 50.
  if (!resultOverride_.empty()) return resultOverride_;
  auto statusOnly = [](int status) { return "<response><status>" + std::to_string(status) + "</status></response>"; };
  if (forcedStatus_) return statusOnly(forcedStatus_);
  if (!readable) return statusOnly(52);
  // A field the client left out reads as empty text, so it fails the comparison.
  if (!login_.empty() && (inner["email"] != login_ || inner["password"] != password_)) return statusOnly(51);
  int32_t game = std::atoi(inner["id"].c_str());
  auto withData = [&](const std::string& plain) {
    std::string hex;
    codec.EncryptToHex(certificate_, plain, hex);
    return "<response><status>0</status><data>" + hex + "</data></response>";
  };
  if (scores) {
    auto it = scores_.find(game);
    // With a scores document set, an unknown game passes, so the iterator may be at the end below
    // and is used only where that is ruled out.
    if (it == scores_.end() && scoresOverride_.empty()) return statusOnly(50);
    if (request.operation == "func1") {
      return withData(!scoresOverride_.empty()
                          ? scoresOverride_
                          : ScoresDocument(game, it->second, std::atoi(inner["count"].c_str())));
    }
    Score s{inner["name"], std::strtoll(inner["value"].c_str(), nullptr, 10), std::atoi(inner["mode"].c_str()),
            inner["description"]};
    reports_.emplace_back(game, s);
    // A reported score joins all four lists, so a later fetch shows it in each one, as far as its
    // count allows.
    if (it != scores_.end())
      for (const char* list : {"alltime", "monthly", "weekly", "daily"}) it->second[list].push_back(s);
    return statusOnly(0);
  }
  if (request.operation == "func1") return contentList_.empty() ? statusOnly(50) : withData(contentList_);
  // A missing number reads as 0.
  auto it = downloads_.find(std::atoi(inner["number"].c_str()));
  return it == downloads_.end() ? statusOnly(50) : withData(it->second);
}

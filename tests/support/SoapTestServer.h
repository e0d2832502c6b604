// A local stand-in for the score and content web services, for tests.
//
// It listens on a free loopback port and answers POST /hs/hssv1.asmx and
// /uc/ucsv1.asmx (and the same paths under /moved, where a redirection
// leads), and GET of the content files put under /files/.  It checks the SOAP action, reads the envelope, deciphers the
// request's data with its certificate and answers with the status and data
// documents the library expects.  Scores and content are kept in memory.
// Every request is captured; faults can be injected for the next requests.
//
// Point the library at it with SetEnvironment() (VLMSVC_SERVICE_DOMAIN =
// "localhost:<port>"); a game folder then reaches it as
// "<folder>.localhost:<port>", which resolves to loopback.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class SoapTestServer {
 public:
  enum class Fault {
    None,
    Status201,       // 201 with a regular answer
    Status202,       // 202 without a body
    Status404,       // 404
    Status503,       // 503
    SoapFault500,    // 500 with a SOAP fault envelope
    Garbage500,      // 500 with a body that is no XML
    ForeignBody200,  // 200 with an HTML page
    DeepBody200,     // 200 with elements nested hundreds of thousands deep
    DeepBody500,     // the same with 500
    Redirect302,     // 302 to the same path under /moved
    Stall,           // reads the request and never answers (until shutdown)
    StallMidBody,    // sends the head and half the body, then nothing more
  };

  struct Request {
    std::string method, path, body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string Header(const std::string& name) const;  // "" when absent
    // What the server decoded from it ("" when it could not).
    std::string operation;  // "func1" / "func2"
    std::string requestDocument;  // the xml parameter, unescaped
    std::string innerDocument;    // the deciphered inner document
  };

  struct Score {
    std::string name;
    int64_t value = 0;
    int32_t mode = 0;
    std::string description;
  };

  explicit SoapTestServer(std::string certificate = "0123456789abcdef");
  ~SoapTestServer();

  int Port() const { return port_; }
  std::string Domain() const { return "localhost:" + std::to_string(port_); }
  // Sets VLMSVC_SERVICE_DOMAIN to Domain().
  void SetEnvironment() const;
  const std::string& Certificate() const { return certificate_; }

  // The next `times` requests get this fault.
  void InjectFault(Fault fault, int times = 1);
  // Every answer carries this status (and no data) until cleared with 0.
  void ForceStatus(int status);
  // func1Result text sent verbatim instead of the computed answer ("" ends it).
  void SetResultOverride(const std::string& responseDocument);

  // Scores of a game; a game with scores (or added) is known, others get 50.
  void AddGame(int32_t game);
  void AddScore(int32_t game, const std::string& list, const Score& score);
  // The plain scores document answered for every score fetch, instead of the
  // one made from the stored scores ("" ends it).
  void SetScoresDocument(const std::string& plainDocument);
  // Only this login and password are accepted (else status 51); empty: any.
  void RequireCredentials(const std::string& login, const std::string& password);
  // The plain payloads of the content service: the list, and per item number
  // the download data.
  void SetContentList(const std::string& plainDocument);
  void SetDownloadData(int32_t number, const std::string& plainDocument);
  // The bytes a GET of "/files/<name>" answers (200; unknown names 404).
  void SetFile(const std::string& name, const std::string& bytes);
  // "http://<domain>/files/<name>".
  std::string FileUrl(const std::string& name) const { return "http://" + Domain() + "/files/" + name; }

  std::vector<Request> Requests() const;
  Request LastRequest() const;
  size_t RequestCount() const;
  // Scores reported through func2 of the score service, in arrival order.
  std::vector<std::pair<int32_t, Score>> Reports() const;

  static std::string ScoresDocument(int32_t game, const std::map<std::string, std::vector<Score>>& lists,
                                    int32_t count);

 private:
  void AcceptLoop();
  void Serve(int socket);
  std::string Answer(Request& request, int& status, std::string& contentType, std::string& extraHeaders);
  std::string ResultFor(Request& request);

  std::string certificate_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;

  mutable std::mutex mutex_;
  std::condition_variable stopSignal_;
  std::vector<std::thread> workers_;
  std::vector<Request> requests_;
  std::vector<std::pair<Fault, int>> faults_;
  int forcedStatus_ = 0;
  std::string resultOverride_;
  std::string scoresOverride_;
  std::string login_, password_;
  std::map<int32_t, std::map<std::string, std::vector<Score>>> scores_;
  std::string contentList_;
  std::map<int32_t, std::string> downloads_;
  std::map<std::string, std::string> files_;
  std::vector<std::pair<int32_t, Score>> reports_;
};

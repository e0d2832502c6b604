// One running instance per user and name, with a notify channel.
//
// The first instance holds an exclusive lock on a lock file under the
// per-user settings folder and listens on a local socket (an abstract Unix
// socket named after the user and the name).  A second instance fails to
// take the lock, connects to the socket and sends a notify, then reports
// that another instance runs.  The first instance picks notifies up with
// PollNotify.  Only connections from the same user are accepted.
//
// The lock goes away with the process, however it ends.
#pragma once

#include <string>

namespace Platform {

class SingleInstance {
 public:
  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True: this process is now the instance of that name.  False: another
  // process is; it has been sent a notify.
  bool Acquire(const std::string& name);
  // True when at least one notify arrived since the last call.
  bool PollNotify();
  void Release();
  bool Held() const { return lockFd_ >= 0; }

 private:
  int lockFd_ = -1;
  int listenFd_ = -1;
};

}  // namespace Platform

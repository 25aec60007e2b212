#pragma once
// A one-connection HTTP endpoint on 127.0.0.1 for transport tests: it either
// answers the first request with a status (and an optional body) and keeps
// the request's target and body, or accepts the connection and never answers.

#include <winsock2.h>

#include <string>
#include <thread>

#include "common/UniqueHandle.h"

namespace velamen::test {

class TestHttpServer {
 public:
  // status 0: never answer.
  explicit TestHttpServer(int status, std::string answerBody = {});
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  bool ok() const { return listener_ != INVALID_SOCKET; }
  std::wstring Url() const;
  unsigned short Port() const { return port_; }
  // Waits until a client connected (a sender is in its send); false on time-out.
  bool WaitForConnection(DWORD timeoutMs) const;
  // The body of the request answered (after the answer was sent).
  std::string ReceivedBody();
  // The request line's target ("/path?query"), after the answer was sent.
  std::string ReceivedTarget();

 private:
  void Serve();

  int status_;
  std::string answerBody_;
  SOCKET listener_ = INVALID_SOCKET;
  SOCKET client_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::string body_;
  std::string target_;
  ScopedHandle connected_;
  std::thread thread_;
};

}  // namespace velamen::test

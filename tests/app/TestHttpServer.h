#pragma once
// A one-connection HTTP endpoint on 127.0.0.1 for transport tests: it either
// answers the first request with a status and keeps its body, or accepts the
// connection and never answers.

#include <winsock2.h>

#include <string>
#include <thread>

#include "common/UniqueHandle.h"

namespace velamen::test {

class TestHttpServer {
 public:
  // status 0: never answer.
  explicit TestHttpServer(int status);
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  bool ok() const { return listener_ != INVALID_SOCKET; }
  std::wstring Url() const;
  // Waits until a client connected (a sender is in its send); false on time-out.
  bool WaitForConnection(DWORD timeoutMs) const;
  // The body of the request answered (after the answer was sent).
  std::string ReceivedBody();

 private:
  void Serve();

  int status_;
  SOCKET listener_ = INVALID_SOCKET;
  SOCKET client_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::string body_;
  ScopedHandle connected_;
  std::thread thread_;
};

}  // namespace velamen::test

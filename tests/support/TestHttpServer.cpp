/*
 * Serves one loopback HTTP connection on a background thread. The constructor binds port 0 so the
 * system picks a free port, reads it back with getsockname, then starts Serve. Serve accepts one
 * client and signals connected_, then reads until the headers and Content-Length bytes arrived,
 * keeps the body and target, and answers. With status 0 it stops right after accepting, leaving
 * the client open so the sender hangs. ReceivedBody and ReceivedTarget join the thread, so they
 * block until Serve has returned.
 */
#include "tests/support/TestHttpServer.h"

#include <ws2tcpip.h>

#include <cstdlib>
#include <utility>

namespace velamen::test {

TestHttpServer::TestHttpServer(int status, std::string answerBody)
    : status_(status),
      answerBody_(std::move(answerBody)),
      connected_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  WSADATA data;
  // On any setup failure listener_ stays INVALID_SOCKET and ok() answers false.
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  if (listener_ == INVALID_SOCKET || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::closesocket(listener_);
    listener_ = INVALID_SOCKET;
    return;
  }
  port_ = ntohs(address.sin_port);
  // The thread starts only once the port is known, so Url() is right from the first call.
  thread_ = std::thread([this] { Serve(); });
}

TestHttpServer::~TestHttpServer() {
  ::closesocket(listener_);  // ends a pending accept
  if (thread_.joinable()) thread_.join();
  if (client_ != INVALID_SOCKET) ::closesocket(client_);
  ::WSACleanup();
}

std::wstring TestHttpServer::Url() const { return L"http://127.0.0.1:" + std::to_wstring(port_) + L"/usage"; }

bool TestHttpServer::WaitForConnection(DWORD timeoutMs) const {
  return ::WaitForSingleObject(connected_.get(), timeoutMs) == WAIT_OBJECT_0;
}

std::string TestHttpServer::ReceivedBody() {
  if (thread_.joinable()) thread_.join();
  return body_;
}

std::string TestHttpServer::ReceivedTarget() {
  if (thread_.joinable()) thread_.join();
  return target_;
}

void TestHttpServer::Serve() {
  client_ = ::accept(listener_, nullptr, nullptr);
  if (client_ == INVALID_SOCKET) return;
  ::SetEvent(connected_.get());
  if (status_ == 0) return;
  std::string request;
  char buffer[4096];
  size_t bodyStart = std::string::npos;
  size_t contentLength = 0;
  for (;;) {
    const int got = ::recv(client_, buffer, sizeof buffer, 0);
    // A client that closes or fails before the request is complete leaves body and target empty
    // and gets no answer.
    if (got <= 0) return;
    request.append(buffer, static_cast<size_t>(got));
    if (bodyStart == std::string::npos) {
      const size_t end = request.find("\r\n\r\n");
      if (end == std::string::npos) continue;
      bodyStart = end + 4;
      const size_t header = request.find("Content-Length:");
      // The header name is matched case-sensitively, 15 being its length with the colon; without
      // it the body is taken as empty.
      if (header != std::string::npos) contentLength = std::strtoul(request.c_str() + header + 15, nullptr, 10);
    }
    // For example, headers ending at offset 100 give bodyStart 104, so Content-Length 20 needs 124
    // bytes received.
    if (request.size() >= bodyStart + contentLength) break;
  }
  body_ = request.substr(bodyStart, contentLength);
  // "GET /target HTTP/1.1": the text between the first two spaces.
  const size_t targetStart = request.find(' ') + 1;
  target_ = request.substr(targetStart, request.find(' ', targetStart) - targetStart);
  // The reason phrase is a fixed "X", and Connection: close tells the client the server sends
  // nothing more.
  const std::string answer = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Length: " +
                             std::to_string(answerBody_.size()) + "\r\nConnection: close\r\n\r\n" + answerBody_;
  ::send(client_, answer.data(), static_cast<int>(answer.size()), 0);
}

}  // namespace velamen::test

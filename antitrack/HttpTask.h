#pragma once
// One-shot signed HTTP GET queries to the suite's cloud configuration
// service. A subclass supplies the address, the payload and the signing key;
// the base builds and signs the query, runs the transfer on a worker thread
// through the suite's network library, decodes the answer and hands the
// parsed JSON back to the subclass.
//
// Threads: the owner starts the query and destroys the task; the worker
// calls OnResponse or OnFailure and changes the state. The task must outlive
// its worker: a subclass's destructor calls WaitDone before its own members
// go. A second start while a worker runs is the owner's to avoid.

#include <windows.h>

#include <json/json.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <string>

#include "antitrack/NetBaseLibrary.h"
#include "common/UniqueHandle.h"

namespace velamen {

// How long WaitDone waits for the worker.
inline constexpr DWORD kHttpTaskWaitMs = 50000;
// The whole transfer's time limit.
inline constexpr long kHttpTransferTimeoutMs = 30000;

class CHttpTask {
 public:
  // The virtual operations keep the order of the task's slot table.
  virtual ~CHttpTask();
  // Records whether the network library offers its transfer entries (the
  // record is not consulted by the task).
  virtual void CheckLibrary();
  // Waits for a running worker (at most kHttpTaskWaitMs), then lets its
  // handle go; a worker still running then is abandoned.
  virtual void WaitDone();
  virtual std::wstring GetBaseUrl() = 0;
  virtual std::wstring GetQueryPrefix() = 0;
  // Holds its place in the table; the base never asks for it.
  virtual std::wstring GetQuerySuffix() = 0;
  virtual std::wstring GetSignKey() = 0;
  virtual void OnResponse(const Json::Value& root, LONG sequence);
  // Builds the query and starts the worker: S_OK, E_INVALIDARG when no query
  // or address can be built, E_FAIL when the worker cannot start.
  virtual HRESULT StartQuery();
  // Appends the signed parts ("&s=", "&k=", "&p=", "&t=") to `query`.
  virtual bool BuildQuery(std::wstring* query, LONG extra);
  virtual bool AcceptQuery(const std::wstring& query);
  virtual bool BuildPayload(std::wstring* payload, LONG extra, LONG* flag);
  virtual void OnFailure(LONG sequence, LONG code);

  // 1 after an applied answer, 0 after a failure.
  LONG State() const { return state_; }
  bool LibraryAvailable() const { return libraryFlag_ != 0; }
  // The worker's handle, for a caller that waits itself; null when none.
  HANDLE WorkerHandle() const { return thread_.get(); }

 protected:
  // `clock`: seconds since 1970.
  CHttpTask(NetBaseLibrary& network, std::function<std::time_t()> clock);
  void SetState(LONG state) { state_ = state; }
  std::time_t Now() const { return clock_(); }

 private:
  struct QueryContext;
  static DWORD WINAPI Worker(void* parameter);
  void RunTransfer(const QueryContext& context);
  void HandleResponse(LONG sequence, const std::string& body);

  ScopedHandle thread_;
  LONG sequence_ = 0;
  std::atomic<LONG> state_{0};
  LONG libraryFlag_ = 0;
  NetBaseLibrary& network_;
  std::function<std::time_t()> clock_;
};

}  // namespace velamen

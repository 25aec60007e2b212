/*
 * Runs one signed GET per StartQuery. The query string is built on the calling thread and handed,
 * with a sequence number, to a new worker thread. The worker drives the network library's
 * transfer, collects the body and passes the decoded answer to OnResponse or OnFailure. The base
 * hooks accept every query and add no payload.
 */
#include "antitrack/HttpTask.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "antitrack/AnsiText.h"
#include "antitrack/QuerySignature.h"

namespace velamen {
namespace {

// The service's name for this client.
const wchar_t kClientName[] = L"bdpjke_eybgxazmn";

// What a transfer answers when the library lacks the entry it needs.
constexpr int kTransferUnavailable = 2;

// Collects the body: everything up to a zero byte of each chunk.
size_t CollectBody(char* data, size_t size, size_t count, void* buffer) {
  // Only the bytes before a chunk's first zero byte are kept, yet the whole chunk is reported as
  // taken so libcurl goes on: "ab\0cd" appends "ab" and returns 5. Returning 0 makes libcurl
  // abort.
  if (buffer == nullptr) return 0;
  const size_t bytes = size * count;
  static_cast<std::string*>(buffer)->append(data, strnlen(data, bytes));
  return bytes;
}

}  // namespace

struct CHttpTask::QueryContext {
  std::string address;
  LONG sequence;
  CHttpTask* task;
};

CHttpTask::CHttpTask(NetBaseLibrary& network, std::function<std::time_t()> clock)
    : network_(network), clock_(std::move(clock)) {}

CHttpTask::~CHttpTask() { WaitDone(); }

void CHttpTask::CheckLibrary() {
  const NetBaseEntries& entries = network_.Entries();
  libraryFlag_ = entries.init != nullptr && entries.perform != nullptr ? 1 : 0;
}

void CHttpTask::WaitDone() {
  if (!thread_) return;
  ::WaitForSingleObject(thread_.get(), kHttpTaskWaitMs);
  thread_.reset();
}

void CHttpTask::OnResponse(const Json::Value&, LONG) {}

bool CHttpTask::AcceptQuery(const std::wstring&) { return true; }

bool CHttpTask::BuildPayload(std::wstring*, LONG, LONG*) { return true; }

void CHttpTask::OnFailure(LONG, LONG) { SetState(0); }

HRESULT CHttpTask::StartQuery() {
  std::wstring query = GetQueryPrefix();
  if (!BuildQuery(&query, 0)) return E_INVALIDARG;
  std::wstring address = GetBaseUrl();
  if (address.empty()) return E_INVALIDARG;
  address += query;
  // The sequence is counted before the worker starts, so the first query carries 1.
  auto context = std::unique_ptr<QueryContext>(new (std::nothrow) QueryContext{AnsiFromWide(address), ++sequence_, this});
  if (!context) return E_FAIL;
  // Until the thread exists, the context stays owned here and is freed if the start fails.
  ScopedHandle worker(::CreateThread(nullptr, 0, &CHttpTask::Worker, context.get(), 0, nullptr));
  if (!worker) return E_FAIL;
  (void)context.release();  // the worker frees it
  thread_ = std::move(worker);
  return S_OK;
}

bool CHttpTask::BuildQuery(std::wstring* query, LONG extra) {
  *query += std::wstring(L"&s=") + kClientName;
  std::wstring payload;
  LONG flag = 0;
  BuildPayload(&payload, extra, &flag);
  *query += L"&k=" + SignPayload(payload, GetSignKey());
  *query += L"&p=" + payload;
  // The parts go in the order s, k, p, t. The signature covers the payload alone, under the
  // subclass's key. The time is the clock's low 32 bits as a signed number, at most 11 characters,
  // which fits the buffer.
  wchar_t time[16];
  std::swprintf(time, std::size(time), L"&t=%d", static_cast<int>(static_cast<std::uint32_t>(clock_())));
  *query += time;
  return AcceptQuery(*query);
}

DWORD WINAPI CHttpTask::Worker(void* parameter) {
  const std::unique_ptr<QueryContext> context(static_cast<QueryContext*>(parameter));
  if (context && context->task) context->task->RunTransfer(*context);
  return 0;
}

void CHttpTask::RunTransfer(const QueryContext& context) {
  const NetBaseEntries& net = network_.Entries();
  // Without init, or without a transfer, nothing runs and the state stays as it was.
  void* transfer = net.init ? net.init() : nullptr;
  if (transfer == nullptr) return;
  std::string body;
  // Each option is set only when setOption exists. Numbers are passed as long, because libcurl
  // reads them through the variadic call.
  const auto set = [&](int option, auto value) { return net.setOption ? net.setOption(transfer, option, value) : 0; };
  set(kOptTimeoutMs, kHttpTransferTimeoutMs);
  set(kOptUrl, context.address.c_str());
  set(kOptWriteFunction, static_cast<WriteCallback>(&CollectBody));
  set(kOptWriteData, static_cast<void*>(&body));
  set(kOptHttpGet, 1L);
  // A missing perform counts as a failed transfer and clears the state.
  const int result = net.perform ? net.perform(transfer) : kTransferUnavailable;
  if (result == 0) {
    HandleResponse(context.sequence, body);
  } else {
    SetState(0);
  }
  if (net.cleanup) net.cleanup(transfer);
}

void CHttpTask::HandleResponse(LONG sequence, const std::string& body) {
  Json::Value root;
  const long code = DecodeAnswer(body, &root);
  if (code != 0) {
    OnFailure(sequence, code);
    return;
  }
  OnResponse(root, sequence);
}

}  // namespace velamen

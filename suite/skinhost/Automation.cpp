/*
 * Both sides of cross-process automation over WM_COPYDATA. On the client side, TheAutomation's
 * object sends each request from a temporary message-only window and waits at most five seconds.
 * On the host side, AnswerAutomationRequest either queues a click by path or walks the element
 * tree, serializes it to tab-separated lines and sends them to the reply window. That window's
 * ReplyProc stores the text in the waiting caller's string. The reply is sent while the host is
 * still handling the request, so Request already holds the answer when SendMessageTimeoutW
 * returns. ParseSnapshot then turns the text into entries that SnapshotObject serves.
 */
#include "suite/skinhost/Automation.h"

#include <cwchar>
#include <new>

#include "common/UniqueHandle.h"
#include "suite/skinhost/ComObject.h"
#include "suite/skinhost/HostWindow.h"

namespace velamen::skinhost {

namespace {

constexpr UINT kRequestTimeoutMs = 5000;
constexpr wchar_t kReplyClass[] = L"SkinHostAutomationReply";

// Carriage returns are dropped rather than escaped, so a text with "\r\n" comes back with "\n"
// only.
std::wstring Escape(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    if (c == L'\\') out += L"\\\\";
    else if (c == L'\t') out += L"\\t";
    else if (c == L'\n') out += L"\\n";
    else if (c != L'\r') out.push_back(c);
  }
  return out;
}

// After a backslash, 't' and 'n' become a tab and a newline, and any other character is kept as it
// is, so "\\" yields one backslash. A lone trailing backslash is kept literally.
std::wstring Unescape(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\\' && i + 1 < text.size()) {
      const wchar_t next = text[++i];
      out.push_back(next == L't' ? L'\t' : next == L'n' ? L'\n' : next);
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Keeps empty pieces and always yields at least one. For example, "a\t\tb" gives three fields and
// "" gives one empty field, which is why ParseSnapshot can require exactly 13 fields.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start));
    if (at == std::wstring::npos) return parts;
    start = at + 1;
  }
}

// Depth-first and pre-order: each element's entry comes before its children's entries, and depth
// counts from 0 at the top. An element counts as shown only when it is flagged shown and its
// visible pixels have width. Only then is its client-relative rectangle mapped to screen
// coordinates.
void Collect(Element& e, Element& top, HWND window, UINT depth, std::vector<SnapshotEntry>* entries) {
  SnapshotEntry entry;
  entry.info.id = e.GetId();
  entry.info.style = e.GetStyle();
  entry.info.check = e.GetCheck();
  entry.info.shown = e.shown && e.visiblePixels.right > e.visiblePixels.left;
  entry.info.depth = depth;
  if (entry.info.shown) {
    RECT r = e.visiblePixels;
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    entry.info.screenRect = r;
  }
  entry.kind = KindName(e.kind());
  entry.image = e.image();
  entry.path = PathOf(top, e);
  std::wstring text;
  // The first call only measures. The second call writes into a buffer with room for the
  // terminator, which is then cut off.
  const UINT length = e.GetText(nullptr, 0);
  text.resize(length + 1);
  e.GetText(text.data(), length + 1);
  text.resize(length);
  entry.text = text;
  entries->push_back(std::move(entry));
  for (const auto& child : e.children()) Collect(*child.Get(), top, window, depth + 1, entries);
}

// An immutable copy of one snapshot. Each string getter follows CopyOut and returns the full
// length, so a result of at least the capacity means the buffer was too small.
class SnapshotObject final : public ComObject<SnapshotObject, IElementSnapshot, IID_IElementSnapshot> {
 public:
  explicit SnapshotObject(std::vector<SnapshotEntry> entries) : entries_(std::move(entries)) {}
  UINT __stdcall GetCount() override { return static_cast<UINT>(entries_.size()); }
  BOOL __stdcall GetInfo(UINT index, SkinElementInfo* info) override {
    if (index >= entries_.size() || info == nullptr) return FALSE;
    *info = entries_[index].info;
    return TRUE;
  }
  UINT __stdcall GetKind(UINT index, LPWSTR buffer, UINT capacity) override { return Field(index, &SnapshotEntry::kind, buffer, capacity); }
  UINT __stdcall GetText(UINT index, LPWSTR buffer, UINT capacity) override { return Field(index, &SnapshotEntry::text, buffer, capacity); }
  UINT __stdcall GetImage(UINT index, LPWSTR buffer, UINT capacity) override { return Field(index, &SnapshotEntry::image, buffer, capacity); }
  UINT __stdcall GetPath(UINT index, LPWSTR buffer, UINT capacity) override { return Field(index, &SnapshotEntry::path, buffer, capacity); }
  // Returns the first entry with the id, in tree order, or -1 if none has it.
  LONG __stdcall FindById(LONG id) override {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].info.id == id) return static_cast<LONG>(i);
    }
    return -1;
  }

 private:
  // An out-of-range index yields an empty string and a length of 0.
  UINT Field(UINT index, std::wstring SnapshotEntry::*field, LPWSTR buffer, UINT capacity) {
    return CopyOut(index < entries_.size() ? entries_[index].*field : std::wstring(), buffer, capacity);
  }
  std::vector<SnapshotEntry> entries_;
};

// The window's user data points at the string of the Request that is waiting. A reply with another
// tag, or one that arrives after Request cleared the pointer, gets FALSE.
LRESULT CALLBACK ReplyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    auto* out = reinterpret_cast<std::wstring*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (data->dwData != kSnapshotReply || out == nullptr) return FALSE;
    // cbData counts bytes, so halving it gives UTF-16 characters; no terminator is expected.
    out->assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
    return TRUE;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// Finds the module holding this code from ReplyProc's address without taking a reference, so the
// class and window use the instance that owns the procedure.
HMODULE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ReplyProc), &module);
  return module;
}

// The reply class is registered once per process; a failed registration stays as atom 0 and is
// never retried. Each request gets its own message-only window, whose user data points at a local
// string only for the duration of the send. The pointer is cleared before the string goes out of
// scope.
bool Request(HWND window, ULONG_PTR kind, const std::wstring& payload, std::wstring* reply) {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ReplyProc;
    wc.hInstance = ThisModule();
    wc.lpszClassName = kReplyClass;
    return ::RegisterClassW(&wc);
  }();
  if (atom == 0 || !::IsWindow(window)) return false;
  ScopedWindow replyWindow(::CreateWindowExW(0, kReplyClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr));
  if (!replyWindow) return false;
  std::wstring answer;
  ::SetWindowLongPtrW(replyWindow.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&answer));
  COPYDATASTRUCT data{kind, static_cast<DWORD>(payload.size() * sizeof(wchar_t)), const_cast<wchar_t*>(payload.data())};
  DWORD_PTR result = 0;
  // SMTO_ABORTIFHUNG with the timeout keeps a hung host from blocking the caller. The host's
  // result must be nonzero: for a click it is the QueueClick outcome, and for a snapshot it is
  // ReplyProc's TRUE.
  const bool sent = ::SendMessageTimeoutW(window, WM_COPYDATA, reinterpret_cast<WPARAM>(replyWindow.get()),
                                          reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, kRequestTimeoutMs, &result) != 0;
  ::SetWindowLongPtrW(replyWindow.get(), GWLP_USERDATA, 0);
  if (!sent || result == 0) return false;
  if (reply != nullptr) *reply = std::move(answer);
  return true;
}

// Process-wide and without state: never freed.
class AutomationClient final : public UncountedComObject<ISkinAutomation, IID_ISkinAutomation> {
 public:
  // *snapshot stays null on every failure. On success, the new object comes with its first
  // reference for the caller.
  HRESULT __stdcall Snapshot(HWND window, IElementSnapshot** snapshot) override {
    if (snapshot == nullptr) return E_POINTER;
    *snapshot = nullptr;
    std::wstring reply;
    std::vector<SnapshotEntry> entries;
    if (!Request(window, kSnapshotRequest, L"", &reply) || !ParseSnapshot(reply, &entries)) return E_FAIL;
    *snapshot = new (std::nothrow) SnapshotObject(std::move(entries));
    return *snapshot ? S_OK : E_OUTOFMEMORY;
  }
  // Any failure, including an unreachable window, is reported as E_INVALIDARG.
  HRESULT __stdcall Click(HWND window, LPCWSTR path) override {
    if (path == nullptr) return E_POINTER;
    return Request(window, kClickRequest, path, nullptr) ? S_OK : E_INVALIDARG;
  }
  // Entries are tried in tree order until one click is accepted. A path of 256 or more characters
  // is skipped, since GetPath then reports a length not below the buffer size.
  HRESULT __stdcall ClickById(HWND window, LONG id) override {
    ComPtr<IElementSnapshot> snapshot;
    HRESULT hr = Snapshot(window, snapshot.Put());
    if (FAILED(hr)) return hr;
    // A layout may hold the id twice (a hidden default caption beside the
    // one in use): the click goes to the one that is shown and enabled.
    for (UINT index = 0; index < snapshot->GetCount(); ++index) {
      SkinElementInfo info{};
      wchar_t path[256];
      if (!snapshot->GetInfo(index, &info) || info.id != id || snapshot->GetPath(index, path, 256) >= 256) continue;
      if (SUCCEEDED(Click(window, path))) return S_OK;
    }
    return E_INVALIDARG;
  }
};

}  // namespace

// Only the two request tags count, so a kSnapshotReply is not taken for a request.
bool IsAutomationRequest(const COPYDATASTRUCT* data) {
  return data != nullptr && (data->dwData == kSnapshotRequest || data->dwData == kClickRequest);
}

// Lays out first, so path lookups and snapshot rectangles reflect the current tree. A click is
// only queued, and the result says whether its path was accepted. A snapshot is sent synchronously
// to replyTo, and that window's answer becomes the result.
LRESULT AnswerAutomationRequest(HostWindow& host, HWND replyTo, const COPYDATASTRUCT* data) {
  host.EnsureLayout();
  if (data->dwData == kClickRequest) {
    const std::wstring path(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
    return host.QueueClick(path) ? TRUE : FALSE;
  }
  std::vector<SnapshotEntry> entries;
  Collect(*host.top(), *host.top(), host.window(), 0, &entries);
  const std::wstring text = SerializeSnapshot(entries);
  COPYDATASTRUCT reply{kSnapshotReply, static_cast<DWORD>(text.size() * sizeof(wchar_t)), const_cast<wchar_t*>(text.data())};
  return ::SendMessageW(replyTo, WM_COPYDATA, reinterpret_cast<WPARAM>(host.window()), reinterpret_cast<LPARAM>(&reply));
}

// Each entry becomes one line of 13 tab-separated fields in the order the header describes. Image
// and text are escaped so their tabs and newlines cannot split fields.
std::wstring SerializeSnapshot(const std::vector<SnapshotEntry>& entries) {
  std::wstring out;
  wchar_t numbers[160];
  for (const SnapshotEntry& e : entries) {
    const RECT& r = e.info.screenRect;
    std::swprintf(numbers, 160, L"%u\t%ls\t%ls\t%ld\t%lu\t%ld\t%d\t%ld\t%ld\t%ld\t%ld\t", e.info.depth, e.path.c_str(),
                  e.kind.c_str(), static_cast<long>(e.info.id), static_cast<unsigned long>(e.info.style),
                  static_cast<long>(e.info.check), e.info.shown ? 1 : 0, static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom));
    out += numbers;
    out += Escape(e.image) + L"\t" + Escape(e.text) + L"\n";
  }
  return out;
}

// Blank lines are skipped. Any other line without exactly 13 fields fails the whole parse and
// leaves the entries read so far in place. Numbers are parsed in base 10, so a non-numeric field
// reads as 0 instead of failing.
bool ParseSnapshot(const std::wstring& text, std::vector<SnapshotEntry>* entries) {
  entries->clear();
  for (const std::wstring& line : Split(text, L'\n')) {
    if (line.empty()) continue;
    const std::vector<std::wstring> f = Split(line, L'\t');
    if (f.size() != 13) return false;
    SnapshotEntry e;
    auto number = [](const std::wstring& s) { return std::wcstol(s.c_str(), nullptr, 10); };
    e.info.depth = static_cast<UINT>(number(f[0]));
    e.path = f[1];
    e.kind = f[2];
    e.info.id = number(f[3]);
    e.info.style = static_cast<DWORD>(std::wcstoul(f[4].c_str(), nullptr, 10));
    e.info.check = number(f[5]);
    e.info.shown = number(f[6]) != 0;
    e.info.screenRect = RECT{number(f[7]), number(f[8]), number(f[9]), number(f[10])};
    e.image = Unescape(f[11]);
    e.text = Unescape(f[12]);
    entries->push_back(std::move(e));
  }
  return true;
}

// A function-local static: one client per process, created on the first call. Its reference
// counting never frees it.
ISkinAutomation* TheAutomation() {
  static AutomationClient client;
  return &client;
}

}  // namespace velamen::skinhost

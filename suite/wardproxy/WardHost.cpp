// WardHost.exe: the native-messaging host the browser extension starts
// (named in the manifests beside it). Each message the extension sends is
// answered with the anti-tracking settings it enforces: the browsers
// switched on, the browsers the cloud allows and the trusted sites. The
// framing is the browsers' own: a 32-bit length in native byte order, then
// that many bytes of UTF-8 JSON, on standard input and output.

#include <windows.h>

#include <json/json.h>

#include <cstdint>
#include <string>

#include "antitrack/AnsiText.h"
#include "antitrack/AntiTrackConfig.h"

namespace {

// Browsers send at most 4 GiB; the extension's requests are tiny, and a
// larger one means the stream is not what we expect.
constexpr std::uint32_t kMaxRequestBytes = 1024 * 1024;

bool ReadExactly(HANDLE input, void* buffer, DWORD size) {
  auto* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    DWORD got = 0;
    if (!::ReadFile(input, bytes, size, &got, nullptr) || got == 0) return false;
    bytes += got;
    size -= got;
  }
  return true;
}

bool WriteAll(HANDLE output, const void* buffer, DWORD size) {
  DWORD written = 0;
  return ::WriteFile(output, buffer, size, &written, nullptr) && written == size;
}

std::string Utf8FromAnsi(const std::string& ansi) {
  const std::wstring wide = velamen::WideFromAnsi(ansi);
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                          nullptr, nullptr);
  std::string utf8(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) {
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), bytes, nullptr,
                          nullptr);
  }
  return utf8;
}

std::string SettingsAnswer() {
  const velamen::AntiTrackConfig config(6);
  Json::Value answer(Json::objectValue);
  answer["antitrack_state"] = static_cast<Json::UInt64>(config.GetState());
  Json::UInt64 cloud = 0;
  for (int bit = 0; bit < 64; ++bit) {
    if (config.IsCloudEnabled(velamen::BrowserBit{1} << bit)) cloud |= Json::UInt64{1} << bit;
  }
  answer["cloud_antitrack_flag"] = cloud;
  Json::Value& sites = answer["trusted_sites"] = Json::Value(Json::arrayValue);
  for (const std::string& site : config.GetTrustedSites()) sites.append(Utf8FromAnsi(site));
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, answer);
}

}  // namespace

int main() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  std::string request;
  for (;;) {
    std::uint32_t length = 0;
    if (!ReadExactly(input, &length, sizeof length) || length > kMaxRequestBytes) return 0;
    request.resize(length);
    if (length > 0 && !ReadExactly(input, request.data(), length)) return 0;
    const std::string answer = SettingsAnswer();
    const auto answerLength = static_cast<std::uint32_t>(answer.size());
    if (!WriteAll(output, &answerLength, sizeof answerLength) ||
        !WriteAll(output, answer.data(), answerLength)) {
      return 0;
    }
  }
}

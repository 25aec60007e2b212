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

#include "common/Base64.h"
#include "common/RegKey.h"
#include "common/RegistryValues.h"
#include "common/Utf8Text.h"
#include "suite/wardproxy/AntiTrackKeys.h"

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
  const int chars = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(chars > 0 ? chars : 0), L'\0');
  if (chars > 0) ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), chars);
  return velamen::Utf8FromWide(wide);
}

// Trusted sites are value names holding the Base64 of the site's ANSI text;
// names that decode to nothing are not sites.
Json::Value TrustedSites() {
  Json::Value sites(Json::arrayValue);
  velamen::RegKey key;
  if (key.Open(HKEY_CURRENT_USER, velamen::kTrustedSitesKey, KEY_READ) != ERROR_SUCCESS) return sites;
  for (const std::wstring& name : key.ValueNames()) {
    std::string narrow;
    for (const wchar_t c : name) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    const std::string site = velamen::Base64Decode(narrow);
    if (!site.empty()) sites.append(Utf8FromAnsi(site));
  }
  return sites;
}

std::string SettingsAnswer() {
  using velamen::ReadRegistryQword;
  Json::Value answer(Json::objectValue);
  answer["antitrack_state"] =
      static_cast<Json::UInt64>(ReadRegistryQword(HKEY_LOCAL_MACHINE, velamen::kAntiTrackKey, velamen::kStateValue, 0));
  answer["cloud_antitrack_flag"] = static_cast<Json::UInt64>(
      ReadRegistryQword(HKEY_CURRENT_USER, velamen::kAntiTrackKey, velamen::kCloudFlagValue,
                        velamen::kCloudFlagDefault));
  answer["trusted_sites"] = TrustedSites();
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

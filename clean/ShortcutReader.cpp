/*
 * Makes one shell link object together with its IPersistFile side at construction, then reuses
 * both for every shortcut read.
 */
#include "clean/ShortcutReader.h"

#include <shlguid.h>

namespace velamen {
namespace {

// Long enough for an extended-length target.
constexpr size_t kTargetCapacity = 32768;

}  // namespace

CShortcutReader::CShortcutReader() : buffer_(kTargetCapacity) {
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link_.PutVoid()))) {
    return;
  }
  // Without the file interface, link_ is reset too, so Target answers empty for every shortcut.
  if (FAILED(link_->QueryInterface(IID_IPersistFile, file_.PutVoid()))) link_.Reset();
}

std::wstring CShortcutReader::Target(const std::wstring& shortcutPath) {
  if (!link_ || !file_) return {};
  if (FAILED(file_->Load(shortcutPath.c_str(), STGM_READ))) return {};
  // Cleared so that a target left over from the previous shortcut can never be returned.
  buffer_[0] = L'\0';
  // Only exactly S_OK counts; any other answer, such as S_FALSE, gives an empty target.
  if (link_->GetPath(buffer_.data(), static_cast<int>(buffer_.size()), nullptr, 0) != S_OK) return {};
  return buffer_.data();
}

}  // namespace velamen

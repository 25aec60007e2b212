// FilePrivacyAccess.exe: puts one file access to the file-privacy plug-in,
// as the kernel driver would, and prints the plug-in's answer. The suite
// image carries no driver; this is how an access reaches the plug-in's
// rules, counts and log on a test machine.
//
//   FilePrivacyAccess <plug-in path> <program path> <file path> <operation>
//
// operation: create, open, read, write, rename, delete, or a number.
// Exit code: 0 blocked, 1 let through, 2 bad arguments, 3 no plug-in.

#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "common/UniqueHandle.h"
#include "suite/fileprivacy/FilePrivacyContract.h"

namespace {

using namespace velamen::fileprivacy;

constexpr int kBadArguments = 2;
constexpr int kNoPlugin = 3;

// 0 when the text names no operation.
DWORD ParseOperation(const wchar_t* text) {
  const struct {
    const wchar_t* name;
    DWORD operation;
  } names[] = {{L"create", kOperationCreate}, {L"open", kOperationOpen},     {L"read", kOperationRead},
               {L"write", kOperationWrite},   {L"rename", kOperationRename}, {L"delete", kOperationDelete}};
  for (const auto& name : names) {
    if (::lstrcmpiW(text, name.name) == 0) return name.operation;
  }
  wchar_t* end = nullptr;
  const unsigned long number = std::wcstoul(text, &end, 10);
  return end != text && *end == L'\0' ? static_cast<DWORD>(number) : 0;
}

template <typename Fn>
Fn Entry(HMODULE module, WORD ordinal) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const DWORD operation = argc == 5 ? ParseOperation(argv[4]) : 0;
  if (operation == 0) {
    std::fputs("usage: FilePrivacyAccess <plug-in path> <program path> <file path> <operation>\n", stderr);
    return kBadArguments;
  }
  const velamen::ScopedModule plugin(::LoadLibraryExW(argv[1], nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  const auto create = plugin ? Entry<CreateEngineFn>(plugin.get(), kCreateEngineOrdinal) : nullptr;
  const auto release = plugin ? Entry<ReleaseEngineFn>(plugin.get(), kReleaseEngineOrdinal) : nullptr;
  IEngineObject* engine = create != nullptr && release != nullptr ? create() : nullptr;
  if (engine == nullptr) {
    std::fputs("the plug-in could not be loaded\n", stderr);
    return kNoPlugin;
  }
  const LONG result = engine->CheckAccess(argv[2], argv[3], operation);
  release(engine);
  if (result != kAccessBlocked && result != kAccessLetThrough) {
    std::fputs("the plug-in refused the access's description\n", stderr);
    return kBadArguments;
  }
  std::puts(result == kAccessBlocked ? "blocked" : "let through");
  return static_cast<int>(result);
}

/*
 * Walks a folder tree without recursion. A Walker keeps a stack of Frame records, one per open
 * folder, and two growing path strings: the form given by the caller and the extended-length form.
 * Each frame trims both strings back to its own recorded lengths. Run advances the top frame until
 * the stack is empty or the stop flag is set. Step reports files and pushes subfolders, and Leave
 * reports a folder only after all of its contents.
 */
#include "clean/FileWalk.h"

#include <utility>
#include <vector>

#include "clean/LongPath.h"
#include "common/UniqueHandle.h"

namespace velamen {
namespace {

// Empty, "*" and "*#*" all become "*.*", which the find calls match against every name, including
// names without a dot.
std::wstring_view EffectivePattern(std::wstring_view pattern) {
  if (pattern.empty() || pattern == L"*" || pattern == L"*#*") return L"*.*";
  return pattern;
}

// True only for exactly "." or ".."; a name such as "..a" is a real entry and is walked.
bool IsDotEntry(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Adds a backslash unless the path is empty or already ends in either separator, so "C:\" stays
// "C:\" while "C:\x" becomes "C:\x\".
void AppendSeparator(std::wstring& path) {
  if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
}

// One open folder of the walk.
struct Frame {
  ScopedFindHandle find;
  WIN32_FIND_DATAW data{};
  // True while data holds an entry not yet handled; once false, Run sends the frame to Leave.
  bool hasEntry = false;
  // Lengths of the folder's own path and of the prefix its children share,
  // in both forms of the path.
  size_t pathLength = 0;
  size_t extendedLength = 0;
  size_t childPathLength = 0;
  size_t childExtendedLength = 0;
  // The folder's own attributes, reported when it is listed; the starting folder has only plain
  // FILE_ATTRIBUTE_DIRECTORY.
  DWORD attributes = FILE_ATTRIBUTE_DIRECTORY;
  bool listSelf = false;
};

class Walker {
 public:
  Walker(const std::wstring& folder, const WalkOptions& options, const std::function<void(const FoundEntry&)>& onEntry)
      : options_(options),
        pattern_(EffectivePattern(options.pattern)),
        onEntry_(onEntry),
        path_(folder),
        extended_(ToExtendedPath(folder)) {}

  void Run() {
    // The starting folder is entered like any subfolder, but it is listed only when includeSelf
    // asks for it.
    Enter(FILE_ATTRIBUTE_DIRECTORY, options_.includeSelf);
    while (!frames_.empty()) {
      if (options_.stop != nullptr && options_.stop->load(std::memory_order_relaxed)) return;
      if (frames_.back().hasEntry) {
        Step();
      } else {
        Leave();
      }
    }
  }

 private:
  // Records the lengths to return to and appends the separator. The pattern goes onto the extended
  // path alone for the search and is then cut off, so children's names append at
  // childExtendedLength. For example, "C:\a" gives childPathLength 5 for "C:\a\".
  void Enter(DWORD attributes, bool listSelf) {
    Frame frame;
    frame.pathLength = path_.size();
    frame.extendedLength = extended_.size();
    frame.attributes = attributes;
    AppendSeparator(path_);
    AppendSeparator(extended_);
    frame.childPathLength = path_.size();
    frame.childExtendedLength = extended_.size();
    extended_ += pattern_;
    frame.find.reset(::FindFirstFileExW(extended_.c_str(), FindExInfoBasic, &frame.data, FindExSearchNameMatch,
                                        nullptr, FIND_FIRST_EX_LARGE_FETCH));
    // Read at once, before another call can overwrite the error code of the find.
    const DWORD error = ::GetLastError();
    extended_.resize(frame.childExtendedLength);
    frame.hasEntry = frame.find.valid();
    // A folder without a matching name is still listed; one that cannot be
    // read is not (it could not be removed either).
    frame.listSelf = listSelf && (frame.hasEntry || error == ERROR_FILE_NOT_FOUND);
    frames_.push_back(std::move(frame));
  }

  // listSelf and attributes are copied before pop_back destroys the frame. The paths go back to
  // the folder's own length without the separator, so the callback gets the folder's name.
  void Leave() {
    const Frame& frame = frames_.back();
    const bool listSelf = frame.listSelf;
    const DWORD attributes = frame.attributes;
    path_.resize(frame.pathLength);
    extended_.resize(frame.extendedLength);
    frames_.pop_back();
    if (listSelf) onEntry_(FoundEntry{path_, extended_, attributes, 0});
  }

  void Step() {
    Frame& frame = frames_.back();
    const WIN32_FIND_DATAW& data = frame.data;
    const DWORD attributes = data.dwFileAttributes;
    // Joins the two 32-bit halves; for example, high 1 and low 5 give 4294967301.
    const ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    const bool dotEntry = IsDotEntry(data.cFileName);
    if (!dotEntry) {
      path_.resize(frame.childPathLength);
      path_ += data.cFileName;
      extended_.resize(frame.childExtendedLength);
      extended_ += data.cFileName;
    }
    // Advanced before a subfolder is entered, which may move the frames.
    frame.hasEntry = ::FindNextFileW(frame.find.get(), &frame.data) != FALSE;
    if (dotEntry) return;

    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // Reparse-point folders fall through to onEntry as plain entries. skipFolder is asked only
    // about real folders, and a skipped folder is neither entered nor listed.
    if (folder && !link) {
      if (!options_.skipFolder || !options_.skipFolder(path_)) Enter(attributes, true);
      return;
    }
    // FoundEntry holds references to path_ and extended_, which change at the next step, so a
    // callback must copy whatever it keeps.
    onEntry_(FoundEntry{path_, extended_, attributes, size});
  }

  // References to the caller's arguments; the Walker lives only inside WalkFolder's call, so they
  // outlive it.
  const WalkOptions& options_;
  const std::wstring_view pattern_;
  const std::function<void(const FoundEntry&)>& onEntry_;
  std::wstring path_;
  std::wstring extended_;
  std::vector<Frame> frames_;
};

}  // namespace

void WalkFolder(const std::wstring& folder, const WalkOptions& options,
                const std::function<void(const FoundEntry&)>& onEntry) {
  // An empty folder returns before ToExtendedPath would try to resolve it.
  if (folder.empty()) return;
  Walker(folder, options, onEntry).Run();
}

}  // namespace velamen

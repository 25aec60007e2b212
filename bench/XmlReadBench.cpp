// Reading speed of the XML document reader on a generated 10 MB file: the
// file in UTF-8 and in UTF-16, read from disk (XmlDocument::Load) and parsed
// from memory (XmlDocument::Parse). Prints MB/s of input; best of several runs.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/UniqueHandle.h"
#include "common/Utf8Text.h"
#include "xml/XmlDocument.h"
#include "xml/XmlEncoding.h"

namespace {

using velamen::DecodeXmlText;
using velamen::XmlDocument;

// 10 × 2^20 = 10,485,760 bytes.
constexpr size_t kTargetBytes = 10u << 20;
constexpr int kRuns = 15;

// Items in the shape of the suite's configuration files: attributes,
// references, Chinese text, nesting, comments and CDATA.
std::string GenerateDocument() {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<pivacyitems>\n";
  // A group is always appended whole, so the text overshoots the target by up to one group plus
  // the closing tag.
  for (int group = 0; text.size() < kTargetBytes; ++group) {
    text += "  <!-- group " + std::to_string(group) + " -->\n  <traceclean id=\"" + std::to_string(group) + "\">\n";
    // Twenty items per group with ids group × 20 + i, all distinct: group 3, item 5 is 65.
    for (int i = 0; i < 20; ++i) {
      const std::string id = std::to_string(group * 20 + i);
      text += "    <item name=\"\xE6\xB5\x8F\xE8\xA7\x88\xE5\x99\xA8 " + id +
              " &amp; cache\" fullname=\"Browser cache &#x4E2D;&nbsp;" + id + "\" icon=\"IDI_TRACE_" + id + "\" id=\"" +
              id + "\" softid=\"soft" + id + "\" defcheck=\"1\">\n" +
              "      <app path=\"%APPDATA%\\Vendor\\Profiles\" exe=\"app" + id + ".exe\"/>\n" +
              "      <desc>Traces of program " + id + " &mdash; history, cookies &lt;and&gt; caches</desc>\n" +
              "      <raw><![CDATA[C:\\Users\\<name>\\AppData & more]]></raw>\n    </item>\n";
    }
    text += "  </traceclean>\n";
  }
  return text + "</pivacyitems>\n";
}

std::string ToUtf16(const std::string& utf8) {
  const std::wstring wide = velamen::WideFromUtf8(utf8);
  // wchar_t is two bytes on Windows, so the copy is the UTF-16 code units, placed after two
  // leading bytes.
  return "\xFF\xFE" + std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
}

// Overwrites any existing file. Fails when the file cannot be opened or fewer bytes were written
// than given.
bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  velamen::ScopedHandle file(
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

double Seconds(LARGE_INTEGER start, LARGE_INTEGER end) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <typename Read>
bool Measure(const char* what, size_t bytes, Read read) {
  // Starts far above any real time so the first run always replaces it.
  double best = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    // The timed call includes the lambda's whole work, checking the result as well as reading.
    const bool done = read();
    ::QueryPerformanceCounter(&end);
    // The first failed run ends the measure; no further runs are made.
    if (!done) {
      std::printf("%-22s FAILED: the document was not read\n", what);
      return false;
    }
    best = std::min(best, Seconds(start, end));
  }
  // Rates use the best run, for example 10.49 MB in 20.0 ms prints 524.3 MB/s.
  std::printf("%-22s %6.2f MB in %7.1f ms: %7.1f MB/s\n", what, bytes / 1e6, best * 1e3, bytes / 1e6 / best);
  return true;
}

}  // namespace

int main() {
  const std::string utf8 = GenerateDocument();
  const std::string utf16 = ToUtf16(utf8);
  wchar_t temp[MAX_PATH];
  if (::GetTempPathW(MAX_PATH, temp) == 0) return 1;
  const std::wstring utf8Path = std::wstring(temp) + L"velamen-xml-bench-utf8.xml";
  const std::wstring utf16Path = std::wstring(temp) + L"velamen-xml-bench-utf16.xml";
  // The files are written once, before any measure, so the load runs read the same bytes as the
  // parse runs.
  if (!WriteWholeFile(utf8Path, utf8) || !WriteWholeFile(utf16Path, utf16)) return 1;

  std::printf("XML reader, best of %d runs (MB = 10^6 bytes of input)\n", kRuns);
  // Counts as read only when the document parsed and its path to the first item resolves.
  const auto complete = [](const std::optional<XmlDocument>& document) {
    return document && document->Find(L"pivacyitems/traceclean/item");
  };
  // && stops at the first failed measure and skips the rest, while the temporary files below are
  // still deleted.
  bool ok = Measure("UTF-8 decode only", utf8.size(), [&] { return DecodeXmlText(utf8, CP_ACP).has_value(); }) &&
            Measure("UTF-8 parse (memory)", utf8.size(), [&] { return complete(XmlDocument::Parse(utf8)); }) &&
            Measure("UTF-8 load (file)", utf8.size(), [&] { return complete(XmlDocument::Load(utf8Path)); }) &&
            Measure("UTF-16 decode only", utf16.size(), [&] { return DecodeXmlText(utf16, CP_ACP).has_value(); }) &&
            Measure("UTF-16 parse (memory)", utf16.size(), [&] { return complete(XmlDocument::Parse(utf16)); }) &&
            Measure("UTF-16 load (file)", utf16.size(), [&] { return complete(XmlDocument::Load(utf16Path)); });
  ::DeleteFileW(utf8Path.c_str());
  ::DeleteFileW(utf16Path.c_str());
  return ok ? 0 : 1;
}

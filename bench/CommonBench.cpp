// Throughput of the common encoders and digests on one block of data, for
// comparison with the machine's own tools (bench/run-common-bench.sh).
//
//   common_bench <data file> [<file for the Base64 text>]
//
// Prints one "name MiB/s" line per operation (MiB of raw data per second,
// best of several runs) and the data's MD5 and SHA-256 texts; writes the Base64 text when
// a second file is named, so the script can check it against `base64`.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "common/Base64.h"
#include "common/Md5.h"
#include "common/Sha256.h"

namespace {

constexpr int kRuns = 5;

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Best time of kRuns calls of `work`.
template <typename Work>
double BestSeconds(Work&& work) {
  double best = 1e300;
  for (int run = 0; run < kRuns; ++run) {
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    work();
    ::QueryPerformanceCounter(&end);
    best = std::min(best, Seconds(start, end));
  }
  return best;
}

void Report(const char* name, size_t bytes, double seconds) {
  std::printf("%s %.1f\n", name, static_cast<double>(bytes) / (1024.0 * 1024.0) / seconds);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: common_bench <data file> [<file for the Base64 text>]\n");
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  if (!input.good() && !input.eof()) {
    std::fprintf(stderr, "cannot read the data file\n");
    return 1;
  }

  std::string text(velamen::Base64EncodedLength(data.size()), '\0');
  size_t length = 0;
  const double encode = BestSeconds([&] {
    if (!velamen::Base64Encode(data.data(), data.size(), text.data(), text.size(), &length)) std::abort();
  });

  std::string decoded(data.size(), '\0');
  const double decode = BestSeconds([&] {
    if (!velamen::Base64Decode(text, decoded.data(), decoded.size(), &length)) std::abort();
  });
  if (length != data.size() || decoded != data) {
    std::fprintf(stderr, "Base64 round trip failed\n");
    return 1;
  }

  velamen::Md5Digest digest{};
  const double md5 = BestSeconds([&] { digest = velamen::ComputeMd5(data); });

  Report("base64-encode", data.size(), encode);
  Report("base64-decode", data.size(), decode);
  velamen::Sha256Digest sha256Digest{};
  const double sha256 = BestSeconds([&] { sha256Digest = velamen::ComputeSha256(data); });

  Report("md5", data.size(), md5);
  Report("sha256", data.size(), sha256);
  const std::wstring digestText = velamen::DigestText(digest);
  std::printf("md5-text %ls\n", digestText.c_str());
  std::printf("sha256-text %s\n", velamen::Sha256Text(sha256Digest).c_str());

  if (argc >= 3) {
    std::ofstream output(argv[2], std::ios::binary);
    output.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!output) {
      std::fprintf(stderr, "cannot write the Base64 text\n");
      return 1;
    }
  }
  return 0;
}

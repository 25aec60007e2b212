/*
 * Specializes the cloud task for the anti-tracking question. The payload names one query path, and
 * the address comes from the deployment's host setting. The flag from a usable answer goes into
 * AntiTrackConfig and sets the state to 1.
 */
#include "antitrack/HttpTaskAntiTrack.h"

#include "antitrack/DeploymentSettings.h"
#include "antitrack/QuerySignature.h"

namespace velamen {
namespace {

const wchar_t kQueryPath[] = L"/client/queryvc?";
const wchar_t kSignKey[] = L"5d0a7e3b9c1f24688e2b6d4a0c9f1735";

}  // namespace

CHttpTaskAntiTrack::CHttpTaskAntiTrack(NetBaseLibrary& network, const AntiTrackConfig& config,
                                       std::function<std::time_t()> clock)
    : CHttpTask(network, std::move(clock)), config_(config) {}

CHttpTaskAntiTrack::~CHttpTaskAntiTrack() { WaitDone(); }

std::wstring CHttpTaskAntiTrack::GetBaseUrl() {
  // Empty without a configured service: the task then starts nothing.
  const std::wstring host = CloudServiceHost();
  return host.empty() ? std::wstring() : L"http://" + host + kQueryPath;
}

std::wstring CHttpTaskAntiTrack::GetSignKey() { return kSignKey; }

bool CHttpTaskAntiTrack::BuildPayload(std::wstring* payload, LONG, LONG* flag) {
  *payload = AntiTrackPayload(Now());
  *flag = 0;
  return true;
}

void CHttpTaskAntiTrack::OnResponse(const Json::Value& root, LONG) {
  const std::optional<std::uint64_t> flag = CloudFlagFromAnswer(root);
  // An answer without the flag leaves the state as it was; the result of SetCloudFlag is not
  // consulted.
  if (!flag) return;
  (void)config_.SetCloudFlag(*flag);
  SetState(1);
}

std::wstring AntiTrackPayload(std::time_t now) {
  Json::Value query(Json::objectValue);
  query["path"] = "/QL/AntiTrack";
  query["version"] = 1;
  Json::Value request(Json::objectValue);
  request["queries"].append(query);
  const int seconds = static_cast<int>(static_cast<std::uint32_t>(now));
  // Rounded to the minute by truncation: 125 becomes 120, and -125 becomes -120.
  request["timestamp"] = seconds / 60 * 60;
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  const std::string text = Json::writeString(writer, request);
  // The text is ASCII, so widening each byte keeps it intact.
  return std::wstring(text.begin(), text.end());
}

std::optional<std::uint64_t> CloudFlagFromAnswer(const Json::Value& root) {
  const Json::Value* node = &root;
  for (const char* step : {"data", "QL", "AntiTrack", "@self", "attributes"}) {
    if (!node->isObject()) return std::nullopt;
    // Each step must land on an object. A missing member reads as null, which stops the walk at
    // the next check.
    node = &(*node)[step];
  }
  if (!node->isObject()) return std::nullopt;
  const Json::Value& flag = (*node)["antitrack_flag"];
  if (flag.isNull()) return std::nullopt;
  long value = 0;
  if (flag.isString()) {
    value = LeadingInteger(flag.asString());
  } else if (flag.isNumeric() && flag.isConvertibleTo(Json::intValue)) {
    value = flag.asInt();
  }
  // A string goes through LeadingInteger, and a number in int range is read as an int; any other
  // type gives 0, which is still stored. Sign extension turns -1 into all 64 bits set.
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

}  // namespace velamen

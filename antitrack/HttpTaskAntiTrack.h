#pragma once
// The cloud query that asks which browsers may use anti-tracking and stores
// the answer as the cloud flag. Started once at start-up; nothing waits for
// the answer except the end of the run (see CHttpTask).

#include <optional>
#include <string>

#include "antitrack/AntiTrackConfig.h"
#include "antitrack/HttpTask.h"

namespace velamen {

class CHttpTaskAntiTrack final : public CHttpTask {
 public:
  // `network` and `config` must outlive the task.
  CHttpTaskAntiTrack(NetBaseLibrary& network, const AntiTrackConfig& config, std::function<std::time_t()> clock);
  // Waits for the worker while this object is still whole.
  ~CHttpTaskAntiTrack() override;

  std::wstring GetBaseUrl() override;
  std::wstring GetQueryPrefix() override { return {}; }
  std::wstring GetQuerySuffix() override { return {}; }
  std::wstring GetSignKey() override;
  void OnResponse(const Json::Value& root, LONG sequence) override;
  bool BuildPayload(std::wstring* payload, LONG extra, LONG* flag) override;

 private:
  const AntiTrackConfig& config_;
};

// The request: {"queries":[{"path":"/QL/AntiTrack","version":1}],"timestamp":T}
// with T the time's low 32 bits, signed, down to the minute.
std::wstring AntiTrackPayload(std::time_t now);

// The flag an answer carries under data.QL.AntiTrack.@self.attributes,
// sign-extended; nothing when the answer lacks it.
std::optional<std::uint64_t> CloudFlagFromAnswer(const Json::Value& root);

}  // namespace velamen

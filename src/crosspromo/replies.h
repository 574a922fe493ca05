#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "crosspromo/models.h"

namespace ZCrosspromo {

struct RegisterResponse {
    std::string player_id;
    std::string token;
};

struct CampaignsResponse {
    std::optional<Campaign> campaign;
};

struct ClickResponse {
    std::string store_url;
    std::string tracking_token;
};

struct Reward {
    std::string campaign_id;
    std::string reward_item_id;
    std::string tracking_token;
};

struct RewardsResponse {
    std::vector<Reward> rewards;
};

/// The verification's reply as DeeplinkHandler reads it.
struct TrackingResponse {
    bool success = false;
    std::string reward_status;
    std::string reward_item_id;
    std::string store_url;
    std::string tracking_token;
};

/// Nothing for a body that is not a JSON object; `problem` then says why, without quoting it. A member that is
/// missing, or of another type than its field, stays unset.
template <class Reply>
std::optional<Reply> ParseReply(std::string_view body, std::string* problem = nullptr);

/// An object of texts and nulls, in the order given.
using JsonMembers = std::vector<std::pair<std::string, std::optional<std::string>>>;
std::string ToJson(const JsonMembers& members);

}  // namespace ZCrosspromo

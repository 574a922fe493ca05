/*
 * Turns the server's reply bodies into typed structs and writes flat JSON objects for sending or
 * logging. ParseReply parses the body, refuses what is not an object, and hands the rest to the
 * Fill overload for the requested reply type. Fill copies members one at a time through Take,
 * which leaves a field at its default when the member is absent or of another type. A partly
 * understood reply is therefore still a reply, and callers have to check for the fields they need.
 */
#include "crosspromo/replies.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace ZCrosspromo {
namespace {

using Json = nlohmann::json;

// Gives a shared null for a missing name, so that the type checks of the callers cover absence as
// well. It is static because a reference to it is returned.
const Json& Member(const Json& object, const char* name) {
    static const Json missing;
    const auto found = object.find(name);
    return found == object.end() ? missing : *found;
}

void Take(const Json& object, const char* name, std::string& field) {
    if (const Json& member = Member(object, name); member.is_string()) field = member.get<std::string>();
}

// Nothing is converted: "true" in quotes or the number 1 leaves the field as it was.
void Take(const Json& object, const char* name, bool& field) {
    if (const Json& member = Member(object, name); member.is_boolean()) field = member.get<bool>();
}

// A number written with a fraction, such as 3.0, is not an integer to the parser and is not taken.
void Take(const Json& object, const char* name, int& field) {
    if (const Json& member = Member(object, name); member.is_number_integer()) field = member.get<int>();
}

void Fill(const Json& json, RegisterResponse& reply) {
    Take(json, "player_id", reply.player_id);
    Take(json, "token", reply.token);
}

void Fill(const Json& json, Campaign& campaign) {
    Take(json, "id", campaign.id);
    Take(json, "name", campaign.name);
    Take(json, "start_date", campaign.start_date);
    Take(json, "end_date", campaign.end_date);
    Take(json, "media_type", campaign.media_type);
    Take(json, "image_url", campaign.image_url);
    Take(json, "redirect_url", campaign.redirect_url);
    Take(json, "status", campaign.status);
    Take(json, "priority", campaign.priority);
    Take(json, "impressions", campaign.impressions);
    Take(json, "clicks", campaign.clicks);
    Take(json, "current_placement", campaign.current_placement);
    Take(json, "reward_enabled", campaign.reward_enabled);
    Take(json, "reward_item_id", campaign.reward_item_id);
    Take(json, "reward_type", campaign.reward_type);
    Take(json, "package_name", campaign.package_name);
}

// The campaign is created only for an object, so both a null and a missing "campaign" leave the
// optional empty. An empty object still yields a campaign, with its fields at their defaults.
void Fill(const Json& json, CampaignsResponse& reply) {
    if (const Json& campaign = Member(json, "campaign"); campaign.is_object()) Fill(campaign, reply.campaign.emplace());
}

void Fill(const Json& json, ClickResponse& reply) {
    Take(json, "store_url", reply.store_url);
    Take(json, "tracking_token", reply.tracking_token);
}

// Items that are not objects are skipped without failing the rest: [{}, 5] gives one reward, whose
// texts are empty.
void Fill(const Json& json, RewardsResponse& reply) {
    const Json& rewards = Member(json, "rewards");
    if (!rewards.is_array()) return;
    for (const Json& item : rewards) {
        if (!item.is_object()) continue;
        Reward& reward = reply.rewards.emplace_back();
        Take(item, "campaign_id", reward.campaign_id);
        Take(item, "reward_item_id", reward.reward_item_id);
        Take(item, "tracking_token", reward.tracking_token);
    }
}

void Fill(const Json& json, InstallVerifyResponse& reply) {
    Take(json, "campaign_id", reply.campaign_id);
    Take(json, "campaign_name", reply.campaign_name);
    Take(json, "success", reply.success);
    Take(json, "message", reply.message);
    Take(json, "reward_status", reply.reward_status);
    Take(json, "reward_item_id", reply.reward_item_id);
}

void Fill(const Json& json, TrackingResponse& reply) {
    Take(json, "success", reply.success);
    Take(json, "reward_status", reply.reward_status);
    Take(json, "reward_item_id", reply.reward_item_id);
    Take(json, "store_url", reply.store_url);
    Take(json, "tracking_token", reply.tracking_token);
}

}  // namespace

template <class Reply>
std::optional<Reply> ParseReply(std::string_view body, std::string* problem) {
    // The parser's own messages quote the text around the fault, which may be the bearer token.
    const Json json = Json::parse(body, nullptr, false);
    // A syntax error makes parse return a discarded value instead of throwing, and that is no
    // object either. Malformed text, an empty body and valid JSON such as [1] thus all end here.
    if (!json.is_object()) {
        if (problem) *problem = fmt::format("the {} bytes of the reply are not a JSON object", body.size());
        return std::nullopt;
    }
    Reply reply;
    Fill(json, reply);
    return reply;
}

// The template's body is visible only in this source, so a new reply type needs a Fill overload
// above and a line here; otherwise its callers do not link.
template std::optional<RegisterResponse> ParseReply(std::string_view, std::string*);
template std::optional<CampaignsResponse> ParseReply(std::string_view, std::string*);
template std::optional<ClickResponse> ParseReply(std::string_view, std::string*);
template std::optional<RewardsResponse> ParseReply(std::string_view, std::string*);
template std::optional<InstallVerifyResponse> ParseReply(std::string_view, std::string*);
template std::optional<TrackingResponse> ParseReply(std::string_view, std::string*);

// The ordered type keeps the given order, where the plain one would sort by name. An empty list
// gives {}, and a repeated name keeps its first place but takes the last value. Bytes that are not
// UTF-8 are replaced on output, where the default handler would throw.
std::string ToJson(const JsonMembers& members) {
    auto object = nlohmann::ordered_json::object();
    for (const auto& [name, value] : members) object[name] = value ? nlohmann::ordered_json(*value) : nullptr;
    // What a link unescapes to need not be UTF-8.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace ZCrosspromo

#include <cstdlib>

#include "crosspromo/attribution.h"
#include "engine/web/web.h"

using namespace ZCrosspromo;

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

template <class... Replies>
void ParseAs(std::string_view body) {
    std::string problem;
    (ParseReply<Replies>(body, &problem), ...);
}

}  // namespace

/// Takes each input as a link, as a referrer and as every kind of reply.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);

    if (const auto query = QueryOf(text)) {
        ParseQueryString(*query, false);
        // Whatever a link holds, it stays one field of the form that passes it on.
        const std::string token = TrackingTokenOf(ParseQueryString(*query));
        const std::string form = Engine::WebRequest::PostForm("", {{"tracking_token", token}}).body;
        Require(ParseQueryString(form) == Query{{"tracking_token", token}});
    }

    if (const auto attribution = ReadReferrer(text)) {
        Require(ParseReply<InstallVerifyResponse>(attribution->DataJson().value()).has_value());
    }

    ParseAs<RegisterResponse, CampaignsResponse, ClickResponse, RewardsResponse, InstallVerifyResponse,
            TrackingResponse>(text);
    return 0;
}

#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "crosspromo/replies.h"

namespace ZCrosspromo {

using Query = std::map<std::string, std::string>;

inline constexpr std::string_view crossPromotionSource = "zcrosspromo";

/// How an install came about, as it is told to the server.
struct Attribution {
    /// The value of a key of `data`, or empty.
    std::string Datum(std::string_view key) const;
    /// Nothing when there are no data.
    std::optional<std::string> DataJson() const;

    /// Empty unless the install came from one of our own campaigns.
    std::string trackingToken;
    std::string source;
    JsonMembers data;
};

std::string Lowered(std::string_view text);

/// A piece without exactly one "=" is skipped, and a later key replaces an earlier one.
Query ParseQueryString(std::string_view query, bool unescapeKeys = true);
/// What stands between "?" and "#". Nothing for a text that is not an address.
std::optional<std::string_view> QueryOf(std::string_view url);
/// The link's own, or else the one inside its referrer; empty when it has none.
std::string TrackingTokenOf(const Query& link);

std::string DetermineAttributionSource(std::string_view utmSource, std::string_view utmMedium);
/// Nothing for a referrer with neither a tracking token nor a source.
std::optional<Attribution> ReadReferrer(std::string_view referrer);

}  // namespace ZCrosspromo

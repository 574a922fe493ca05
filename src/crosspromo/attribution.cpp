/*
 * Works out where an install came from, using the referrer text alone and keeping no state.
 * ReadReferrer splits the text into keys and values and looks for a tracking token, which outranks
 * everything else; without one, the utm source and medium are turned into a source name. For
 * links, QueryOf cuts out the query, ParseQueryString splits it and TrackingTokenOf searches the
 * result.
 */
#include "crosspromo/attribution.h"

#include <algorithm>
#include <charconv>

#include "engine/web/web.h"

namespace ZCrosspromo {
namespace {

// A missing key and an empty value look the same to the callers.
std::string ValueOf(const Query& query, const std::string& key) {
    const auto found = query.find(key);
    return found == query.end() ? std::string() : found->second;
}

std::int64_t TimestampOf(const Query& query, const std::string& key) {
    const std::string text = ValueOf(query, key);
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    // The whole text has to be a number: "12a" gives 0, and so do a missing key and a number too
    // large for 64 bits, which leaves value untouched.
    return std::from_chars(text.data(), end, value).ptr == end ? value : 0;
}

}  // namespace

std::string Attribution::Datum(std::string_view key) const {
    const auto found = std::ranges::find(data, key, &JsonMembers::value_type::first);
    // The first entry with the key counts, and one without a value reads as empty.
    return found == data.end() ? std::string() : found->second.value_or("");
}

std::optional<std::string> Attribution::DataJson() const {
    return data.empty() ? std::nullopt : std::optional(ToJson(data));
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // A negative char passed to tolower is undefined behaviour, hence the step through unsigned
    // char.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

Query ParseQueryString(std::string_view query, bool unescapeKeys) {
    // Drops all leading question marks. For a text with nothing else the search gives npos, which
    // min turns into the full length.
    query.remove_prefix(std::min(query.find_first_not_of('?'), query.size()));
    Query values;
    while (!query.empty()) {
        const std::string_view piece = query.substr(0, query.find('&'));
        // The extra one is the "&". In "a=1&b=2" the first round removes 4 characters and the
        // second, with no "&" left, is held to the remaining 3.
        query.remove_prefix(std::min(piece.size() + 1, query.size()));
        // Counts before unescaping, so an "=" written as %3D inside a value does no harm.
        if (std::ranges::count(piece, '=') != 1) continue;
        const std::string_view key = piece.substr(0, piece.find('='));
        values[unescapeKeys ? Engine::Web::Unescape(key) : std::string(key)] =
            Engine::Web::Unescape(piece.substr(key.size() + 1));
    }
    return values;
}

// The result is a view into the caller's text, so that text has to outlive it. It still begins
// with "?", which ParseQueryString strips.
std::optional<std::string_view> QueryOf(std::string_view url) {
    const std::string_view scheme = url.substr(0, url.find(':'));
    const auto fitsScheme = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
    // A text without a colon is taken whole as the scheme, which the size comparison catches.
    if (scheme.empty() || scheme.size() == url.size() || !std::ranges::all_of(scheme, fitsScheme)) return std::nullopt;
    // The fragment goes first, so that a "?" behind the "#" is not taken for the start of the
    // query.
    url = url.substr(0, url.find('#'));
    // An address without a "?" gives an empty view, not nullopt.
    return url.substr(std::min(url.find('?'), url.size()));
}

std::string TrackingTokenOf(const Query& link) {
    const std::string token = ValueOf(link, "tracking_token");
    // The referrer is a query packed into one value. The outer parse has already unescaped it, so
    // it can be split like any other.
    return token.empty() ? ValueOf(ParseQueryString(ValueOf(link, "referrer")), "tracking_token") : token;
}

std::string DetermineAttributionSource(std::string_view utmSource, std::string_view utmMedium) {
    const std::string source = Lowered(utmSource);
    // The source is compared in lower case, but the medium has to match exactly: "Organic" does
    // not count as organic.
    const bool organic = utmMedium == "organic";
    if (source.empty()) return organic ? "playstore-organic" : "playstore-unknown";
    if (source == "crosspromo" || source == "game") return std::string(crossPromotionSource);
    // "GooglePlay" with the medium "organic" becomes "playstore-organic"; with any other medium it
    // becomes "playstore-paid".
    if (source == "googleplay" || source == "google-play") return organic ? "playstore-organic" : "playstore-paid";
    if (source == "facebook" || source == "fb" || source == "instagram") return "playstore-facebook";
    if (source == "google-ads" || source == "googleads" || source == "adwords") return "playstore-ads";
    // Unlisted sources keep their name in lower case, so "Newsletter" becomes
    // "playstore-newsletter".
    return "playstore-" + source;
}

std::optional<Attribution> ReadReferrer(std::string_view referrer) {
    const Query query = ParseQueryString(referrer);
    Attribution attribution{.trackingToken = ValueOf(query, "tracking_token")};
    const bool tracked = !attribution.trackingToken.empty();
    if (!tracked && ValueOf(query, "utm_source").empty()) return std::nullopt;

    const auto passOn = [&](const std::string& key) {
        if (std::string value = ValueOf(query, key); !value.empty()) attribution.data.emplace_back(key, value);
    };
    if (tracked) {
        attribution.source = crossPromotionSource;
        // With a token, these fixed values stand in the data whatever utm values the referrer has.
        attribution.data = {{"utm_source", "crosspromo"}, {"utm_medium", "game"}};
    } else {
        attribution.source = DetermineAttributionSource(ValueOf(query, "utm_source"), ValueOf(query, "utm_medium"));
        for (const char* key : {"utm_source", "utm_medium", "utm_campaign", "utm_term"}) passOn(key);
    }
    for (const char* key : {"referrer_click_timestamp", "install_begin_timestamp"}) {
        const std::int64_t time = TimestampOf(query, key);
        // A tracked install gets both timestamps, even as "0"; any other gets only those above
        // zero.
        if (tracked || time > 0) attribution.data.emplace_back(key, std::to_string(time));
    }
    passOn("installer_package");
    return attribution;
}

}  // namespace ZCrosspromo

/*
 * Checks addresses before they reach the system's opener, and keeps the link through which the
 * application was reached. Open passes an address through IsAllowed, which looks its scheme up in
 * a fixed table and checks the rest, then records it and, once switched on, hands it to SDL. Deep
 * links take a separate path that stores the link and raises an event. Both sides share one
 * LinkState, held by the Runtime.
 */
#include "engine/device/links.h"

#include <SDL_error.h>
#include <SDL_misc.h>
#include <strings.h>

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine::Links {
namespace {

struct LinkState : Object {
    bool openForReal = false;
    std::vector<std::string> opened;
    std::string startLink;
    Event<const std::string&> activated;
};

LinkState& state() {
    return Runtime::Get<LinkState>();
}

/// Only the characters that an address may hold, with every "%" starting an escape: a raw blank, a control or a
/// letter outside ASCII would be read differently by each opener.
bool IsWellFormed(std::string_view url) {
    constexpr std::string_view marks = "-._~:/?#[]@!$&'()*+,;=";
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        const auto isHex = [&](std::size_t at) {
            return at < url.size() && std::isxdigit(static_cast<unsigned char>(url[at]));
        };
        // An escape cut short fails through the bounds test in isHex: in "a%4" the second digit
        // would be at position 3, past the end.
        if (c == '%' && !(isHex(i + 1) && isHex(i + 2))) return false;
        // Testing c < 0x80 first keeps the C locale from letting in further letters.
        if (c != '%' && !(c < 0x80 && std::isalnum(c)) && marks.find(static_cast<char>(c)) == marks.npos) return false;
    }
    return true;
}

struct Scheme {
    std::string_view prefix;
    Kind kind;
};

constexpr Scheme schemes[] = {
    {"http://", Kind::web}, {"https://", Kind::web}, {"mailto:", Kind::mail}, {"market://", Kind::store}};

const Scheme* SchemeOf(std::string_view url) {
    for (const Scheme& scheme : schemes) {
        const std::string_view prefix = scheme.prefix;
        if (url.size() >= prefix.size() && strncasecmp(url.data(), prefix.data(), prefix.size()) == 0) return &scheme;
    }
    return nullptr;
}

bool IsAllowed(const std::string& url) {
    const Scheme* scheme = SchemeOf(url);
    if (!scheme || url.size() == scheme->prefix.size() || !IsWellFormed(url)) return false;
    const std::size_t after = scheme->prefix.size();
    return !scheme->prefix.ends_with("//") || url.find_first_of("/?#", after) != after;
}

}  // namespace

bool Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("Not opening '{}': only web, mail and store addresses are opened.", Log::Escaped(url));
        return false;
    }
    // Recorded before the attempt, so Opened also lists an address that SDL then fails to open.
    state().opened.push_back(url);
    if (!state().openForReal || SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("Could not open {}: {}", url, SDL_GetError());
    return false;
}

std::optional<Kind> KindOf(std::string_view url) {
    const Scheme* scheme = SchemeOf(url);
    return scheme ? std::optional(scheme->kind) : std::nullopt;
}

void SetOpenForReal(bool enabled) {
    state().openForReal = enabled;
}

const std::vector<std::string>& Opened() {
    return state().opened;
}

const std::string& StartLink() {
    return state().startLink;
}

void SetStartLink(std::string url) {
    state().startLink = std::move(url);
}

Event<const std::string&>& DeepLinkActivated() {
    return state().activated;
}

void ActivateDeepLink(std::string url) {
    // Stored first, so that a subscriber who reads StartLink already finds the new link.
    SetStartLink(url);
    state().activated.Raise(url);
}

}  // namespace Engine::Links

#include "engine/device/links.h"

#include <SDL_error.h>
#include <SDL_misc.h>
#include <strings.h>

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

bool IsAllowed(const std::string& url) {
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < ' ' || c == 0x7f; })) return false;
    for (const std::string_view scheme : {"http://", "https://", "mailto:", "market://"}) {
        if (url.size() > scheme.size() && strncasecmp(url.c_str(), scheme.data(), scheme.size()) == 0) return true;
    }
    return false;
}

}  // namespace

bool Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("Not opening '{}': only web, mail and store addresses are opened.", url);
        return false;
    }
    state().opened.push_back(url);
    if (!state().openForReal || SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("Could not open {}: {}", url, SDL_GetError());
    return false;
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
    SetStartLink(url);
    state().activated.Raise(url);
}

}  // namespace Engine::Links

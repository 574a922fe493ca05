#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace Engine::Links {

/// What an address is for, by its scheme: http or https, mailto, market.
enum class Kind { web, mail, store };

/// Hands a well-formed address of one of these kinds to the system, without a shell. Anything else is refused with a
/// warning.
bool Open(const std::string& url);
/// The kind that the address's scheme names, whether or not the rest of it is well formed.
std::optional<Kind> KindOf(std::string_view url);

/// Until the application switches this on, Open only records, so that no test or pilot starts a browser.
void SetOpenForReal(bool enabled);
/// Every address that Open has accepted.
const std::vector<std::string>& Opened();

/// The link that started the application or, since then, last reached it; empty when there is none.
const std::string& StartLink();
void SetStartLink(std::string url);

/// A link has reached the running application.
Event<const std::string&>& DeepLinkActivated();
void ActivateDeepLink(std::string url);

}  // namespace Engine::Links

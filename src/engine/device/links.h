#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"

namespace Engine::Links {

/// Hands a well-formed http, https, mailto or market address to the system, without a shell. Anything else is
/// refused with a warning.
bool Open(const std::string& url);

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

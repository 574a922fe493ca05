#pragma once

#include <string>

namespace Engine {

namespace Application {

/// The package identifier.
const std::string& Identifier();
std::string Version();

}  // namespace Application

/// What the machine says about itself. The `device` section of the services settings can say it instead.
namespace Device {

/// Drawn at random on the first start and kept in the data folder, so it tells nothing about the machine.
const std::string& UniqueIdentifier();

/// The user's language and region, such as "pt_BR"; "en" when none is set.
std::string Locale();

/// Whether a network other than the loopback is up. Nothing is sent to find out.
bool IsInternetReachable();
/// Stands in for the system's answer from now on.
void OverrideReachability(bool reachable);

}  // namespace Device
}  // namespace Engine

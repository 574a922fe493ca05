/*
 * Answers what the game asks about its build and the device it runs on. Values told by the
 * services settings or an override are kept in one system per runtime and come first. Where none
 * is given, the identifier comes from a file in the data folder, the locale from the environment
 * and reachability from the network interfaces.
 */
#include "engine/device/device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "engine/core/build_info.h"
#include "engine/core/content.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/storage/files.h"

namespace Engine {
namespace {

constexpr std::size_t identifierDigits = 32;

struct DeviceState : Object {
    DeviceState() { ReadInto(Content::Services()["device"], *this); }

    void Describe(Fields& fields) {
        fields("uniqueIdentifier", uniqueIdentifier);
        fields("locale", locale);
        fields("reachable", reachable);
    }

    // An empty optional means that nothing was told. For reachability this sets a told false apart
    // from no answer.
    std::optional<std::string> uniqueIdentifier;
    std::optional<std::string> locale;
    std::optional<bool> reachable;
};

std::string LoadOrMakeIdentifier() {
    const std::filesystem::path path = DataFolder() / "device-id";
    if (Files::Exists(path)) {
        // A file that cannot be read counts as empty, fails the check below and is set aside like
        // a damaged one.
        const std::string kept = Files::Read(path).value_or("");
        // Strict on purpose of form: upper-case digits or a trailing newline also make the file
        // invalid, and a new identifier replaces it.
        if (kept.size() == identifierDigits && kept.find_first_not_of("0123456789abcdef") == kept.npos) return kept;
        Files::SetAside(path, "it is not an identifier");
    }
    // Not the game's chance: two players with one seed are still two devices.
    std::random_device random;
    // Each round adds eight digits, padded with zeros so that a small number does not shorten the
    // result, and four rounds make 32.
    std::string made;
    while (made.size() < identifierDigits) made += fmt::format("{:08x}", random());
    Files::Replace(path, made);
    return made;
}

// Looks for a running interface other than loopback with an IPv4 or IPv6 address. No request is
// sent, so a yes tells of a connection, not of a server that answers.
bool HasOutwardInterface() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool found = false;
    for (const ifaddrs* each = interfaces; each && !found; each = each->ifa_next) {
        // An interface may come without an address, so the pointer is checked before the family is
        // read.
        const int family = each->ifa_addr ? each->ifa_addr->sa_family : AF_UNSPEC;
        found = (family == AF_INET || family == AF_INET6) && (each->ifa_flags & IFF_RUNNING) &&
                !(each->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(interfaces);
    return found;
}

}  // namespace

const std::string& Application::Identifier() {
    return Content::project().identifier;
}

std::string Application::Version() {
    return BuildInfo::version;
}

const std::string& Device::UniqueIdentifier() {
    std::optional<std::string>& identifier = Runtime::Get<DeviceState>().uniqueIdentifier;
    // Kept in the state once found, so later calls in this run do not touch the file and the
    // returned reference stays with the system.
    if (!identifier) identifier = LoadOrMakeIdentifier();
    return *identifier;
}

std::string Device::Locale() {
    if (const auto& locale = Runtime::Get<DeviceState>().locale) return *locale;
    // In the order of precedence that POSIX gives for messages. A variable set to an empty string
    // counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        // Cuts off the encoding and the modifier: "de_DE.UTF-8" becomes "de_DE", and "C.UTF-8"
        // becomes "C", which then gives "en".
        const std::string locale(value, std::strcspn(value, ".@"));
        return locale == "C" || locale == "POSIX" ? "en" : locale;
    }
    return "en";
}

bool Device::IsInternetReachable() {
    const std::optional<bool> told = Runtime::Get<DeviceState>().reachable;
    return told ? *told : HasOutwardInterface();
}

void Device::OverrideReachability(bool reachable) {
    // Replaces what the settings told and holds until the next override or the end of the runtime.
    Runtime::Get<DeviceState>().reachable = reachable;
}

}  // namespace Engine

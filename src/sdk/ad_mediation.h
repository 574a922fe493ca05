#pragma once

#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/named_enum.h"

namespace Sdk {

NAMED_ENUM(AdFormat, AppOpen, Interstitial, Rewarded);

struct Ad {
    std::string placement;
};

struct AdError {
    int Code = 0;
    std::string message;

    std::string Text() const { return message + " (" + std::to_string(Code) + ")"; }
};

/// What one impression earned.
struct AdValue {
    double revenue = 0;
    std::optional<std::string> currency;
    std::string revenuePrecision;
};

/// Keeps one loaded advertisement of its format. Its events come from the frame, never from inside a call.
class IAdFormat {
public:
    virtual ~IAdFormat() = default;

    virtual bool IsLoaded() const = 0;
    virtual void Load() = 0;
    virtual void Show(const std::string& placement) = 0;

    Engine::Event<const Ad&> loaded;
    Engine::Event<const Ad&, const AdError&> loadFailed;
    Engine::Event<const Ad&> opened;
    Engine::Event<const Ad&, const AdError&> openFailed;
    Engine::Event<const Ad&> closed;
    Engine::Event<const Ad&, const std::optional<AdValue>&> revenuePaid;
    /// Rewarded videos only. It may come before or after `closed`.
    Engine::Event<const Ad&> earned;
};

struct AdMediationSetup {
    bool ownPrivacyDialog = true;
    bool gdpr = false;
    bool coppa = false;
    bool ccpa = false;
};

class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    virtual void Start(const AdMediationSetup& setup) = 0;
    /// Null for a format that is not on offer.
    virtual IAdFormat* Format(AdFormat format) = 0;

    /// Raised once: whether the start succeeded, and why not.
    Engine::Event<bool, const AdError&> started;
};

/// The mediation in use. The local one shows house cards; `adMediation` in the services settings tunes it.
IAdMediation& AdMediation();

}  // namespace Sdk

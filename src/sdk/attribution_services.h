#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace Sdk {

/// How the two services below fail.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AdvertisingIdInfo {
    std::string id;
    bool limitAdTracking = false;
};

class IAdvertisingIdClient {
public:
    virtual ~IAdvertisingIdClient() = default;

    virtual AdvertisingIdInfo GetInfo() = 0;
};

/// Called on a thread of the service's.
class IInstallReferrerListener {
public:
    virtual ~IInstallReferrerListener() = default;

    /// 0 is success.
    virtual void OnSetupFinished(int responseCode) = 0;
    virtual void OnServiceDisconnected() = 0;
};

/// Tells by which link the store was reached when the game was installed.
class IInstallReferrerClient {
public:
    virtual ~IInstallReferrerClient() = default;

    virtual void StartConnection(std::shared_ptr<IInstallReferrerListener> listener) = 0;
    /// Any thread may ask once the set-up has succeeded.
    virtual std::string GetInstallReferrer() const = 0;
    virtual void EndConnection() = 0;
};

/// The services in use, made when first asked for. The local ones answer from the services settings.
IAdvertisingIdClient& AdvertisingIdClient();
IInstallReferrerClient& InstallReferrerClient();

}  // namespace Sdk

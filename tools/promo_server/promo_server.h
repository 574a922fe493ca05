#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/named_enum.h"

namespace Promo {

NAMED_ENUM(Route, registration, campaign, image, probe, video, impression, click, rewards, claim, verify, attribution);

/// `error` is a 500; `drop` and `stall` happen halfway through the body; `trickle` sends it a byte at a time, four a
/// second; `fileAddress` puts a local file where the reply has an address; `damaged` scrambles all but the body's
/// first bytes.
NAMED_ENUM(Fault, error, drop, stall, trickle, empty, malformed, wrongTypes, fileAddress, damaged);

/// `alternate` changes after each impression.
NAMED_ENUM(Offer, image, video, alternate);

/// The whole cross-promotion protocol on the loopback, for tests and for seeing an interstitial. Any thread may call.
class PromoServer {
public:
    static constexpr const char* bearerToken = "loopback-bearer-7c41";
    static constexpr int always = -1;

    struct Request {
        Route route;
        std::string method;
        /// The path and the query.
        std::string target;
        std::string authorization;
        std::string contentType;
        std::string body;
    };

    /// Port 0 takes a free one. Throws when the port is taken or the runtime's baked folder lacks the media.
    explicit PromoServer(int port = 0, std::function<void(const Request&)> onRequest = {});
    ~PromoServer();

    std::string Url(const std::string& path = {}) const;

    void SetOffer(Offer offer);
    /// For the route's next requests, in place of any earlier fault.
    void SetFault(Route route, Fault fault, int times = always);
    void ClearFaults();
    /// In place of the route's usual body.
    void SetReply(Route route, std::string body);
    /// Pending until it is claimed. A verified install adds one too.
    void AddReward(const std::string& trackingToken, const std::string& item);

    std::vector<Request> Requests(Route route) const;

private:
    class Service;
    std::unique_ptr<Service> service_;
};

}  // namespace Promo

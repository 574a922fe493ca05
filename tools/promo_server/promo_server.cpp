/*
 * Answers the promotion protocol over HTTP from a background thread, with state that tests can
 * change while it runs. Every protocol route goes through one function, which records the request,
 * takes a planned fault, checks the token, builds or looks up the body, and then spoils or breaks
 * off the reply as the fault demands. One mutex covers the state shared between the callers'
 * threads and the handlers. A second lock and a flag serve the shutdown, which has to wake replies
 * that are deliberately slow.
 */
#include "promo_server/promo_server.h"

#include <httplib.h>
#include <sys/socket.h>
#include <condition_variable>

#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/storage/files.h"

namespace Promo {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* host = "127.0.0.1";
constexpr std::chrono::milliseconds trickleGap{250};

std::string ReadBaked(std::string_view name) {
    const fs::path path = Engine::Content::Baked(name);
    if (auto bytes = Engine::Files::Read(path)) return std::move(*bytes);
    throw std::runtime_error("cannot read " + path.string() + "; build the game first");
}

// Keeps the shape and swaps the leaves: {"id": "poster", "clicks": 3} becomes {"id": [7],
// "clicks": "seven"}. The reply still parses, so it is the reader's type checks that are put to
// the test.
void Mistype(Json& value) {
    if (value.is_structured()) {
        for (Json& member : value) Mistype(member);
    } else {
        value = value.is_string() ? Json::array({7}) : Json("seven");
    }
}

// Goes down into nested objects because the campaign's addresses lie one level below the reply's
// root. Arrays are left as they are.
void PointAtFile(Json& object) {
    for (const auto& [name, member] : object.items()) {
        if (member.is_object()) PointAtFile(member);
        if (name.ends_with("_url")) member = "file:///etc/passwd";
    }
}

void Spoil(std::string& body, Fault fault) {
    constexpr std::size_t intactBytes = 16;
    if (fault == Fault::empty) body.clear();
    // Cutting two bytes turns {"success":true} into {"success":tru, which no longer parses. The
    // minimum keeps a one-byte body from wrapping the size around.
    if (fault == Fault::malformed && !body.empty()) body.resize(body.size() - std::min<std::size_t>(body.size(), 2));
    if (fault == Fault::damaged) {
        // The length stays the same and the opening bytes survive, so a media file still looks
        // like its format at the start. The pattern depends on the position alone, which makes the
        // damage the same on every run.
        for (std::size_t i = intactBytes; i < body.size(); ++i) body[i] = static_cast<char>(body[i] ^ (i * 131));
    }
    // A body that is not JSON, such as the poster, passes through these two faults unchanged.
    if ((fault == Fault::wrongTypes || fault == Fault::fileAddress) && Json::accept(body)) {
        Json json = Json::parse(body);
        fault == Fault::wrongTypes ? Mistype(json) : PointAtFile(json);
        body = json.dump();
    }
}

}  // namespace

class PromoServer::Service {
public:
    Service(int wantedPort, std::function<void(const Request&)> onRequest) : onRequest_(std::move(onRequest)) {
        server_.Post("/api/v2/register", Serving(Route::registration));
        // Matches any single path segment as the id; the answer depends on the current offer and
        // not on that id.
        server_.Get("/api/v3/campaign/[^/]+", Serving(Route::campaign));
        server_.Get("/media/poster.png", Serving(Route::image));
        server_.Get("/media/trailer.mp4", Serving(Route::video));
        server_.Post("/api/v2/track/impression", Serving(Route::impression));
        server_.Post("/api/v2/track/click", Serving(Route::click));
        server_.Get("/api/v2/rewards/pending", Serving(Route::rewards));
        server_.Post("/api/v2/rewards/claim", Serving(Route::claim));
        server_.Post("/api/v2/track/verify-install", Serving(Route::verify));
        server_.Post("/api/v2/track/attribution", Serving(Route::attribution));
        server_.Get("/store", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("The promoted game's store page would be here.\n", "text/plain");
        });
        // A connection that is kept open would hold up the server's end, and make the client repeat a dropped request.
        server_.set_keep_alive_max_count(1);
        // The library would share the port with a server that already has it, and each would see half the requests.
        server_.set_socket_options([](int socket) {
            const int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        });

        // Both ways of binding end in one number: the port in use, or -1 for failure. Binding here
        // and not on the thread lets the constructor throw, and settles the port before an address
        // is built from it.
        port_ = wantedPort == 0                          ? server_.bind_to_any_port(host)
                : server_.bind_to_port(host, wantedPort) ? wantedPort
                                                         : -1;
        if (port_ < 0) throw std::runtime_error(fmt::format("cannot listen on port {}", wantedPort));
        // The constructor returns once the server is running, because stopping one that has not
        // started yet has no effect, and the thread's join would then wait for good.
        thread_ = std::jthread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }

    ~Service() {
        {
            // Setting the flag under the lock keeps a trickling reply from checking it, missing
            // the notification and sleeping out its whole gap.
            const std::lock_guard lock(endingMutex_);
            ending_ = true;
        }
        // Stalled replies wait on the flag itself and trickling ones on the condition variable, so
        // both need waking. Otherwise their workers would hold up the join that follows the stop.
        ending_.notify_all();
        endingChanged_.notify_all();
        server_.stop();
    }

    std::string Url(const std::string& path) const { return fmt::format("http://{}:{}{}", host, port_, path); }

    // Guards the public fields below and also the two counters, which change while a request is
    // being answered.
    std::mutex mutex;
    Offer offer = Offer::image;
    std::map<Route, std::pair<Fault, int>> faults;
    std::map<Route, std::string> replies;
    /// The tracking token and the item.
    std::vector<std::pair<std::string, std::string>> rewards;
    std::vector<Request> requests;

private:
    httplib::Server::Handler Serving(Route route) {
        return [this, route](const httplib::Request& request, httplib::Response& response) {
            // The library hands HEAD requests to the GET handlers, so the probe is told apart
            // here, with its own faults, replies and records.
            Serve(route == Route::video && request.method == "HEAD" ? Route::probe : route, request, response);
        };
    }

    void Serve(Route route, const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        // Recorded before the token check, so refused requests are listed too. The reference stays
        // good because the lock keeps other requests from growing the vector.
        const Request& seen =
            requests.emplace_back(route, request.method, request.target, request.get_header_value("Authorization"),
                                  request.get_header_value("Content-Type"), request.body);
        // Runs with the mutex held: a callback that sets a fault or asks for the recorded requests
        // on this server would deadlock.
        if (onRequest_) onRequest_(seen);

        // Taken before the token check, so a refused request also uses up one of a limited fault's
        // times.
        const std::optional<Fault> fault = TakeFault(route);
        // Registration has to be open, since its reply is what hands out the token. The media
        // routes do ask for it.
        const bool open = route == Route::registration || route == Route::verify || route == Route::attribution;
        const bool admitted = open || seen.authorization == fmt::format("Bearer {}", bearerToken);
        if (!admitted || fault == Fault::error) {
            response.status = admitted ? 500 : 401;
            return;
        }

        // A preset reply skips the usual answer along with its effects: no impression is counted
        // and no reward is added or claimed. Faults still apply to it.
        std::string body = replies.contains(route) ? replies[route] : Answer(route, request);
        const bool video = route == Route::video || route == Route::probe;
        const char* type = video ? "video/mp4" : route == Route::image ? "image/png" : "application/json";
        if (fault) Spoil(body, *fault);
        if (fault == Fault::trickle) {
            // The library calls this again with a growing offset until the full size is sent, so a
            // 40-byte body takes ten seconds. It runs after the handler has returned and released
            // the mutex, hence the copy of the body.
            return response.set_content_provider(body.size(), type, [this, body](std::size_t offset, auto, auto& sink) {
                return Pause(trickleGap) && sink.write(body.data() + offset, 1);
            });
        }
        if (fault != Fault::drop && fault != Fault::stall) return response.set_content(body, type);
        // The header promises the full size, but of 100 bytes 50 are sent before returning false
        // breaks the connection off. A stall holds the connection open at that point until the
        // server ends.
        response.set_content_provider(body.size(), type, [this, body, fault](auto, auto, httplib::DataSink& sink) {
            sink.write(body.data(), body.size() / 2);
            if (fault == Fault::stall) ending_.wait(false);
            return false;
        });
    }

    /// False when the server is ending.
    bool Pause(std::chrono::milliseconds length) {
        std::unique_lock lock(endingMutex_);
        // The wait returns the flag's value: still false after a full gap, which gives true here
        // and lets the next byte go out.
        return !endingChanged_.wait_for(lock, length, [this] { return ending_.load(); });
    }

    std::optional<Fault> TakeFault(Route route) {
        const auto found = faults.find(route);
        // A fault set for two times serves two requests and then stays in the map with a count of
        // zero, which means none.
        if (found == faults.end() || found->second.second == 0) return std::nullopt;
        auto& [fault, times] = found->second;
        if (times != always) --times;
        return fault;
    }

    std::string Answer(Route route, const httplib::Request& request) {
        const std::string token = request.get_param_value("tracking_token");
        // Impressions, claims and attributions keep this plain success; a claim gets it even if no
        // reward had the token.
        Json reply = {{"success", true}};
        switch (route) {
            case Route::image: return poster_;
            case Route::probe:
            case Route::video: return trailer_;
            case Route::registration: reply = {{"player_id", "player-1"}, {"token", bearerToken}}; break;
            case Route::campaign: reply = {{"campaign", CampaignOnOffer()}}; break;
            case Route::impression: ++impressions_; break;
            case Route::click:
                reply = {{"store_url", Url("/store")}, {"tracking_token", fmt::format("click-{}", ++clicks_)}};
                break;
            case Route::rewards:
                reply = {{"rewards", Json::array()}};
                for (const auto& [pending, item] : rewards) {
                    reply["rewards"].push_back(
                        {{"campaign_id", "poster"}, {"reward_item_id", item}, {"tracking_token", pending}});
                }
                break;
            case Route::claim: std::erase_if(rewards, [&](const auto& reward) { return reward.first == token; }); break;
            case Route::verify:
                // Verifying the same token twice leaves two pending rewards, and one claim removes
                // both.
                rewards.emplace_back(token, "ITWORKS");
                reply = {{"campaign_id", "poster"}, {"campaign_name", "Sample poster"}, {"success", true},
                         {"message", ""},           {"reward_status", "rewarded"},      {"reward_item_id", "ITWORKS"}};
                break;
            case Route::attribution: break;
        }
        // Tokens come from requests and may hold invalid UTF-8, on which a default dump would
        // throw; here the bad bytes are replaced.
        return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    Json CampaignOnOffer() const {
        // With the alternating offer, 0 impressions give the poster, 1 the trailer and 2 the
        // poster again. Fetching the campaign repeatedly without an impression does not change it.
        const bool video = offer == Offer::video || (offer == Offer::alternate && impressions_ % 2 == 1);
        return {{"id", video ? "trailer" : "poster"},
                {"name", video ? "Sample trailer" : "Sample poster"},
                {"media_type", video ? "Video" : "image"},
                {"image_url", Url(video ? "/media/trailer.mp4" : "/media/poster.png")},
                {"redirect_url", Url("/store?from=redirect")},
                {"status", "active"},
                {"impressions", impressions_},
                {"clicks", clicks_},
                {"package_name", "com.zavrolen.sample"}};
    }

    // Read before the constructor's body runs, so a missing file throws before a port is bound or
    // a thread started.
    const std::string poster_ = ReadBaked("videos/sample_campaign.png");
    const std::string trailer_ = ReadBaked("videos/sample_campaign.mp4");
    std::function<void(const Request&)> onRequest_;
    int impressions_ = 0;
    int clicks_ = 0;
    int port_ = 0;
    std::atomic<bool> ending_ = false;
    std::mutex endingMutex_;
    std::condition_variable endingChanged_;
    httplib::Server server_;
    // Declared last so that it is destroyed, and thereby joined, first, while the server and the
    // state its handlers use still exist.
    std::jthread thread_;
};

PromoServer::PromoServer(int port, std::function<void(const Request&)> onRequest)
    : service_(std::make_unique<Service>(port, std::move(onRequest))) {}

// Defined here because the header only declares the service, and deleting it needs the complete
// type.
PromoServer::~PromoServer() = default;

std::string PromoServer::Url(const std::string& path) const {
    return service_->Url(path);
}

void PromoServer::SetOffer(Offer offer) {
    const std::lock_guard lock(service_->mutex);
    service_->offer = offer;
}

void PromoServer::SetFault(Route route, Fault fault, int times) {
    const std::lock_guard lock(service_->mutex);
    service_->faults[route] = {fault, times};
}

// Preset replies, rewards and recorded requests stay.
void PromoServer::ClearFaults() {
    const std::lock_guard lock(service_->mutex);
    service_->faults.clear();
}

void PromoServer::SetReply(Route route, std::string body) {
    const std::lock_guard lock(service_->mutex);
    service_->replies[route] = std::move(body);
}

void PromoServer::AddReward(const std::string& trackingToken, const std::string& item) {
    const std::lock_guard lock(service_->mutex);
    service_->rewards.emplace_back(trackingToken, item);
}

// Returns copies in order of arrival, so the caller can read them while new requests come in.
std::vector<PromoServer::Request> PromoServer::Requests(Route route) const {
    const std::lock_guard lock(service_->mutex);
    std::vector<Request> found;
    std::ranges::copy_if(service_->requests, std::back_inserter(found),
                         [&](const Request& each) { return each.route == route; });
    return found;
}

}  // namespace Promo

/*
 * Runs a small HTTP server on the local machine, which records requests and answers them as the
 * test has set up through On. The server calls Serve on threads of its own while the test calls On
 * and Requests, so both sides meet in State under its mutex. A reply marked as held is kept back
 * until the destructor lets it go.
 */
#include "support/loopback_server.h"

#include <httplib.h>

#include <condition_variable>

namespace Testing {
namespace {

std::string ValueOf(const std::map<std::string, std::string>& map, const std::string& name) {
    const auto found = map.find(name);
    // A missing name and an empty value both come back as an empty string.
    return found == map.end() ? std::string() : found->second;
}

std::string LowerCase(std::string text) {
    // Passing a negative char to tolower is undefined, hence the cast to unsigned first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string LoopbackServer::Request::Header(const std::string& name) const {
    return ValueOf(headers, LowerCase(name));
}

std::string LoopbackServer::Request::Parameter(const std::string& name) const {
    return ValueOf(parameters, name);
}

struct LoopbackServer::State {
    void Serve(const httplib::Request& in, httplib::Response& out) {
        Request request{in.method, in.path, in.body, {}, {in.params.begin(), in.params.end()}};
        // Names are lowered here and again in Header, so look-up ignores case. When a header is
        // repeated, the last value stays.
        for (const auto& [name, value] : in.headers) request.headers[LowerCase(name)] = value;

        std::unique_lock lock(mutex);
        // Recording comes before the handler is looked up, so requests that end in a 404 or are
        // held are listed too.
        requests.push_back(request);
        const auto found = handlers.find(request.path);
        // The handler is copied so that it can run without the lock. It may then call On or
        // Requests itself, and other requests need not wait for it.
        const Handler handler = found == handlers.end() ? Handler() : found->second;
        lock.unlock();

        const Reply reply = handler ? handler(request) : Reply{.status = 404};
        if (reply.held) {
            lock.lock();
            // The condition is checked before sleeping, so a request that arrives once closing is
            // set does not wait.
            released.wait(lock, [&] { return closing; });
        }
        out.status = reply.status;
        for (const auto& [name, value] : reply.headers) out.set_header(name, value);
        out.set_content(reply.body, reply.contentType);
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;

    // Guards handlers, requests and closing. The port is set before the thread starts and does not
    // change, so it is read without the lock.
    std::mutex mutex;
    std::condition_variable released;
    std::map<std::string, Handler> handlers;
    std::vector<Request> requests;
    bool closing = false;
};

LoopbackServer::LoopbackServer() : state_(std::make_unique<State>()) {
    const auto serve = [this](const httplib::Request& in, httplib::Response& out) { state_->Serve(in, out); };
    state_->server.Get(".*", serve).Post(".*", serve);
    // An idle connection would hold up the server's end.
    state_->server.set_keep_alive_max_count(1).set_tcp_nodelay(true);
    // Binding here, and not on the thread, means the port is known when the constructor returns.
    state_->port = state_->server.bind_to_any_port("127.0.0.1");
    if (state_->port <= 0) throw std::runtime_error("no free port on the loopback");
    state_->thread = std::thread([this] { state_->server.listen_after_bind(); });
    // A server that is stopped before it runs never ends.
    while (!state_->server.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->closing = true;
    }
    // Held requests are woken before the stop and the join, which would otherwise wait for them
    // without end.
    state_->released.notify_all();
    state_->server.stop();
    state_->thread.join();
}

void LoopbackServer::On(const std::string& path, Handler handler) {
    const std::lock_guard lock(state_->mutex);
    // A second call for the same path replaces the first.
    state_->handlers[path] = std::move(handler);
}

void LoopbackServer::On(const std::string& path, Reply reply) {
    On(path, [reply = std::move(reply)](const Request&) { return reply; });
}

int LoopbackServer::port() const {
    return state_->port;
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port()) + path;
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests(const std::string& path) const {
    const std::lock_guard lock(state_->mutex);
    std::vector<Request> found = state_->requests;
    // An empty path keeps every request, in the order in which they were recorded.
    std::erase_if(found, [&](const Request& request) { return !path.empty() && request.path != path; });
    return found;
}

}  // namespace Testing

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Testing {

/// A real HTTP server on a free port of the loopback. A path without a handler answers 404.
class LoopbackServer {
public:
    struct Request {
        /// Empty when it is missing. Header names are in lower case; parameters come from the query and the form.
        std::string Header(const std::string& name) const;
        std::string Parameter(const std::string& name) const;

        std::string method;
        std::string path;
        std::string body;
        std::map<std::string, std::string> headers;
        std::map<std::string, std::string> parameters;
    };

    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        std::map<std::string, std::string> headers;
        bool held = false;  ///< Not sent until the server's end.
    };

    /// Runs on one of the server's threads.
    using Handler = std::function<Reply(const Request&)>;

    LoopbackServer();
    ~LoopbackServer();

    /// Answers every method on this path, in place of any earlier handler.
    void On(const std::string& path, Handler handler);
    void On(const std::string& path, Reply reply);

    int port() const;
    /// "http://127.0.0.1:<port><path>"
    std::string Url(const std::string& path = {}) const;
    /// What has arrived so far: everything, or for one path.
    std::vector<Request> Requests(const std::string& path = {}) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Testing

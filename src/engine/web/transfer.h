#pragma once

#include <curl/curl.h>

#include <chrono>
#include <fstream>
#include <optional>

#include "engine/web/web.h"

namespace Engine::Web {

using WallClock = std::chrono::steady_clock;

/// One request on its way. Private to this folder.
class Transfer {
public:
    Transfer(CURLM* multi, WebRequest request);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    /// The library has ended the transfer.
    void Complete(CURLcode code);
    /// Ends it, unless it has ended.
    void Fail(WebResponse::Result result, std::string error);
    void FailIfStalled();

    bool done() const { return done_; }
    WebResponse TakeResponse() { return std::move(response_); }

private:
    /// Why the request cannot be sent, if it cannot.
    std::optional<std::string> Refusal() const;
    void Configure();
    bool Receive(std::string_view bytes);
    void Deliver();
    std::filesystem::path PartialFile() const;

    CURLM* multi_;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    WebRequest request_;
    WebResponse response_;
    std::ofstream file_;
    /// Since the last time enough bytes moved.
    curl_off_t bytesMoved_ = 0;
    WallClock::time_point lastMoved_ = WallClock::now();
    bool done_ = false;
};

}  // namespace Engine::Web

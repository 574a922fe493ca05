#include "engine/web/web.h"

#include <list>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/web/transfer.h"

namespace Engine::Web {
namespace {

/// Moves every transfer on, on the main thread, once a frame.
class Client : public Object {
public:
    Client() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        Runtime::On(Phase::Posted, this, [this] { Update(); });
    }

    ~Client() override {
        pending_.clear();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    Task<WebResponse> Send(WebRequest request, CancellationToken token) {
        if (pending_.empty()) frameDue_ = WallClock::now();
        Pending& pending = pending_.emplace_back(std::make_unique<Transfer>(multi_, std::move(request)), token);
        return pending.result.task();
    }

    WebResponse SendAndWait(WebRequest request) {
        Transfer transfer(multi_, std::move(request));
        while (!transfer.done()) {
            Pump(longestPollMilliseconds);
            transfer.FailIfStalled();
        }
        return transfer.TakeResponse();
    }

private:
    static constexpr int longestPollMilliseconds = 50;
    /// A real frame's length varies, so its clock may seem this far ahead without being stepped.
    static constexpr std::chrono::milliseconds jitter{2};

    struct Pending {
        std::unique_ptr<Transfer> transfer;
        CancellationToken token;
        CompletionSource<WebResponse> result;
    };

    void Update() {
        if (pending_.empty()) return;
        for (Pending& each : pending_) {
            if (each.token.IsCancelled()) each.transfer->Fail(WebResponse::Result::ConnectionError, "Cancelled");
        }
        PumpUntilFrameIsDue();

        // Taken out first: whoever awaits one may send another.
        std::list<Pending> ended;
        for (auto next = pending_.begin(); next != pending_.end();) {
            const auto each = next++;
            each->transfer->FailIfStalled();
            if (each->transfer->done()) ended.splice(ended.end(), pending_, each);
        }
        for (Pending& each : ended) {
            WebResponse response = std::exchange(each.transfer, nullptr)->TakeResponse();
            each.result.TrySetResult(std::move(response));
        }
    }

    /// Stepped clocks would race through every wait before a server could answer, so they are held to the wall
    /// clock while there is something to wait for. In a real frame that time has already passed.
    void PumpUntilFrameIsDue() {
        const auto frame = std::chrono::duration<float>(Time::RealDelta());
        frameDue_ += std::chrono::duration_cast<WallClock::duration>(frame);
        Pump(0);
        while (
            std::any_of(pending_.begin(), pending_.end(), [](const Pending& each) { return !each.transfer->done(); })) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(frameDue_ - WallClock::now());
            if (left <= jitter) break;
            Pump(std::min(static_cast<int>(left.count()), longestPollMilliseconds));
        }
    }

    void Pump(int waitMilliseconds) {
        int count = 0;
        curl_multi_poll(multi_, nullptr, 0, waitMilliseconds, nullptr);
        curl_multi_perform(multi_, &count);
        while (const CURLMsg* message = curl_multi_info_read(multi_, &count)) {
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (message->msg == CURLMSG_DONE) transfer->Complete(message->data.result);
        }
    }

    CURLM* multi_ = nullptr;
    std::list<Pending> pending_;
    WallClock::time_point frameDue_;
};

}  // namespace

Task<WebResponse> Send(WebRequest request, CancellationToken token) {
    return Runtime::Get<Client>().Send(std::move(request), std::move(token));
}

WebResponse SendAndWait(WebRequest request) {
    return Runtime::Get<Client>().SendAndWait(std::move(request));
}

}  // namespace Engine::Web

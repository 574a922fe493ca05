/*
 * Answers for the advertising identifier and the install referrer from the services settings,
 * including failures on request. The identifier is returned at once. The referrer takes a
 * listener, waits out a delay on the main loop, then answers on a thread of its own. Each service
 * is reached through Runtime::Get.
 */
#include "sdk/attribution_services.h"

#include <atomic>
#include <thread>

#include "engine/core/content.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace Sdk {
namespace {

using namespace Engine;

class LocalAdvertisingId : public Object, public IAdvertisingIdClient {
public:
    LocalAdvertisingId() { ReadInto(Content::Services()["advertisingId"], *this); }

    void Describe(Fields& fields) {
        fields("id", info_.id);
        fields("limitAdTracking", info_.limitAdTracking);
        fields("fails", fails_);
    }

    AdvertisingIdInfo GetInfo() override {
        if (fails_) throw PlatformError("the identifier service is not available");
        return info_;
    }

private:
    AdvertisingIdInfo info_;
    bool fails_ = false;
};

NAMED_ENUM(ReferrerFault, none, create, connect, disconnect, details, end);

class LocalInstallReferrer : public Object, public IInstallReferrerClient {
public:
    LocalInstallReferrer() {
        ReadInto(Content::Services()["installReferrer"], *this);
        // Has to follow ReadInto, since fault_ is none until the settings are read.
        FailAt(ReferrerFault::create);
        Runtime::On(Phase::Posted, this, [this] { Update(); });
    }

    void Describe(Fields& fields) {
        fields("referrer", referrer_);
        fields("responseCode", responseCode_);
        fields("delaySeconds", delaySeconds_);
        fields("fault", fault_);
    }

    void StartConnection(std::shared_ptr<IInstallReferrerListener> listener) override {
        FailAt(ReferrerFault::connect);
        waiting_ = std::move(listener);
        // With a delay of 2 seconds, a connection started at 10 is answered in the first update at
        // or after 12. Another call before then replaces the listener and restarts the wait.
        dueAt_ = Time::RealNow() + delaySeconds_;
    }

    std::string GetInstallReferrer() const override {
        // May run on the answering thread; fault_ and referrer_ are written only during
        // construction.
        FailAt(ReferrerFault::details);
        return referrer_;
    }

    void EndConnection() override {
        // Drops a listener that is still waiting. One already handed to the thread still gets its
        // answer.
        waiting_.reset();
        FailAt(ReferrerFault::end);
    }

private:
    // Throws only at the step named in the settings. The disconnect fault does not pass through
    // here; it is delivered to the listener instead.
    void FailAt(ReferrerFault step) const {
        if (fault_ == step) throw PlatformError("the referrer service failed at " + NameOf(step));
    }

    void Update() {
        // The thread gets one frame, or stepped clocks would outrun it. Relaxed, because handing the answer over
        // safely is the listener's job, as it is with a real store.
        while (answering_.load(std::memory_order_relaxed)) std::this_thread::yield();
        if (!waiting_ || Time::RealNow() < dueAt_) return;
        // Set before the thread starts, so the next Update cannot miss that an answer is under
        // way.
        answering_ = true;
        // The exchange empties waiting_, so each connection is answered once, and the thread's own
        // pointer keeps the listener alive meanwhile.
        thread_ = std::jthread([this, listener = std::exchange(waiting_, nullptr)] {
            if (fault_ == ReferrerFault::disconnect) {
                listener->OnServiceDisconnected();
            } else {
                listener->OnSetupFinished(responseCode_);
            }
            answering_.store(false, std::memory_order_relaxed);
        });
    }

    std::string referrer_;
    int responseCode_ = 0;
    float delaySeconds_ = 0;
    ReferrerFault fault_ = ReferrerFault::none;
    std::shared_ptr<IInstallReferrerListener> waiting_;
    double dueAt_ = 0;
    std::atomic<bool> answering_ = false;
    // Declared last and so destroyed first: its destructor joins the thread while the members it
    // uses still exist.
    std::jthread thread_;
};

}  // namespace

IAdvertisingIdClient& AdvertisingIdClient() {
    return Runtime::Get<LocalAdvertisingId>();
}

IInstallReferrerClient& InstallReferrerClient() {
    return Runtime::Get<LocalInstallReferrer>();
}

}  // namespace Sdk

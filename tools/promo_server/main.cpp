/*
 * Runs the promo server as a process of its own. The options are parsed first, then the runtime
 * comes up, then the server, which listens as soon as it is constructed; the chosen offer and
 * faults are set on it just after. The main thread then sleeps while the server's threads answer
 * requests and print them.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "engine/core/runtime.h"
#include "promo_server/promo_server.h"

namespace {

using namespace Promo;

template <class E>
std::string Choices() {
    std::vector<std::string> names;
    for (const E value : Engine::AllEnumerators<E>()) names.push_back(Engine::NameOf(value));
    return fmt::format("{}", fmt::join(names, ", "));
}

template <class E>
E Choose(std::string_view name) {
    if (const std::optional<E> value = Engine::FindEnumerator<E>(name)) return *value;
    throw std::runtime_error(fmt::format("'{}' is none of {}", name, Choices<E>()));
}

// Flushed per request, so that a program reading through a pipe sees each line as it comes.
void Print(const PromoServer::Request& request) {
    fmt::print("{} {} {}\n", request.method, request.target, request.body);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8642;
    std::string offer = "alternate";
    std::vector<std::pair<std::string, std::string>> faults;
    CLI::App options("Serves the cross-promotion protocol on the loopback, until it is interrupted.");
    options.add_option("--port", port)->capture_default_str();
    options.add_option("--offer", offer, "The campaign: " + Choices<Offer>())->capture_default_str();
    options.add_option("--fault", faults,
                       fmt::format("A route ({}) and its fault ({})", Choices<Route>(), Choices<Fault>()));
    CLI11_PARSE(options, argc, argv);

    try {
        // Has to come before the server, whose constructor reads the media from the runtime's
        // content.
        const Engine::Runtime runtime;
        PromoServer server(port, Print);
        server.SetOffer(Choose<Offer>(offer));
        // A route that is named twice keeps its last fault.
        for (const auto& [route, fault] : faults) server.SetFault(Choose<Route>(route), Choose<Fault>(fault));
        fmt::print("Serving on {}\n", server.Url());
        std::fflush(stdout);
        pause();
    } catch (const std::exception& error) {
        fmt::print(stderr, "promo_server: {}\n", error.what());
        return 1;
    }
}

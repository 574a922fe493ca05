#include "engine/web/transfer.h"

#include <strings.h>

#include <cstdlib>

#include <fmt/format.h>

#include "engine/render/image.h"

namespace Engine::Web {
namespace {

using Result = WebResponse::Result;

constexpr long maxRedirects = 8;
constexpr char protocols[] = "http,https";

bool BreaksLine(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos;
}

/// A proxy in the environment must not take a loopback request off the machine.
std::string HostsWithoutProxy() {
    const char* usual = std::getenv("no_proxy");
    if (usual && std::string_view(usual) == "*") return usual;
    return fmt::format("localhost,127.0.0.1,::1,{}", usual ? usual : "");
}

std::string WhyUnusable(std::string_view image) {
    const auto header = Image::ReadHeader(image);
    if (!header || header->longerSide() <= Image::largestSide) {
        return "The reply is not a PNG or JPEG image of a usable size";
    }
    return fmt::format("The reply is a {} image of {} x {} pixels, too large: its sides may be at most {}",
                       header->format, header->width, header->height, Image::largestSide);
}

}  // namespace

Transfer::Transfer(CURLM* multi, WebRequest request) : multi_(multi), request_(std::move(request)) {
    if (auto refusal = Refusal()) {
        Fail(Result::ConnectionError, std::move(*refusal));
        return;
    }
    if (request_.download == WebRequest::Download::File) {
        file_.open(PartialFile(), std::ios::binary);
        if (!file_) {
            Fail(Result::DataError, "Cannot write " + request_.file.string());
            return;
        }
    }
    easy_ = curl_easy_init();
    Configure();
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) Fail(Result::ConnectionError, "Cannot start the request");
}

Transfer::~Transfer() {
    if (easy_) curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
    std::error_code ignored;
    if (request_.download == WebRequest::Download::File) std::filesystem::remove(PartialFile(), ignored);
}

std::optional<std::string> Transfer::Refusal() const {
    const char* url = request_.url.c_str();
    if ((strncasecmp(url, "http://", 7) != 0 && strncasecmp(url, "https://", 8) != 0) || BreaksLine(request_.url)) {
        return "Not an http or https address";
    }
    for (const auto& [name, value] : request_.headers) {
        if (BreaksLine(name) || BreaksLine(value)) return "A header holds a line break";
    }
    return std::nullopt;
}

std::filesystem::path Transfer::PartialFile() const {
    // Two downloads may aim at one file.
    return fmt::format("{}.{}.part", request_.file.string(), fmt::ptr(this));
}

void Transfer::Configure() {
    const auto set = [this](CURLoption option, auto value) { curl_easy_setopt(easy_, option, value); };
    set(CURLOPT_PRIVATE, this);
    set(CURLOPT_URL, request_.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, protocols);
    set(CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, maxRedirects);
    set(CURLOPT_UNRESTRICTED_AUTH, 0L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_NOPROXY, HostsWithoutProxy().c_str());
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(0.0f, request_.timeoutSeconds) * 1000));

    // The empty header turns off the wait for a "100 Continue" before a large body.
    headers_ = curl_slist_append(headers_, "Expect:");
    for (const auto& [name, value] : request_.headers) {
        headers_ = curl_slist_append(headers_, fmt::format("{}: {}", name, value).c_str());
    }
    set(CURLOPT_HTTPHEADER, headers_);

    if (request_.method == WebRequest::Method::Head) set(CURLOPT_NOBODY, 1L);
    if (request_.method == WebRequest::Method::Post) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        set(CURLOPT_POSTFIELDS, request_.body.data());
    }

    set(CURLOPT_WRITEDATA, this);
    set(
        CURLOPT_WRITEFUNCTION, +[](char* bytes, std::size_t, std::size_t count, void* self) -> std::size_t {
            return static_cast<Transfer*>(self)->Receive({bytes, count}) ? count : 0;
        });
}

bool Transfer::Receive(std::string_view bytes) {
    response_.downloadedBytes += bytes.size();
    if (response_.downloadedBytes > request_.maxBytes) {
        Fail(Result::DataError, fmt::format("The reply is larger than {} bytes", request_.maxBytes));
    } else if (!file_.is_open()) {
        response_.body += bytes;
    } else if (!file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        Fail(Result::DataError, "Cannot write " + request_.file.string());
    }
    return !done_;
}

void Transfer::Complete(CURLcode code) {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    response_.status = static_cast<int>(status);

    if (code != CURLE_OK) Fail(Result::ConnectionError, curl_easy_strerror(code));
    if (status / 100 != 2) Fail(Result::ProtocolError, fmt::format("HTTP {}", status));
    if (!done_) Deliver();
}

void Transfer::Deliver() {
    if (request_.download == WebRequest::Download::File) {
        file_.close();
        std::error_code error;
        if (file_) std::filesystem::rename(PartialFile(), request_.file, error);
        if (!file_ || error) return Fail(Result::DataError, "Cannot write " + request_.file.string());
    }
    if (request_.download == WebRequest::Download::Image) {
        std::optional<Image> image = Image::Decode(response_.body);
        if (!image) return Fail(Result::DataError, WhyUnusable(response_.body));
        response_.image = std::make_shared<Image>(std::move(*image));
    }
    response_.result = Result::Success;
    done_ = true;
}

void Transfer::Fail(Result result, std::string error) {
    if (std::exchange(done_, true)) return;
    response_.result = result;
    response_.error = std::move(error);
}

void Transfer::FailIfStalled() {
    if (done_) return;
    curl_off_t uploaded = 0;
    curl_easy_getinfo(easy_, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    const curl_off_t moved = uploaded + static_cast<curl_off_t>(response_.downloadedBytes);
    const auto enough = std::max<curl_off_t>(
        1, static_cast<curl_off_t>(static_cast<float>(request_.lowestBytesPerSecond) * request_.stallSeconds));
    if (moved - bytesMoved_ >= enough) {
        bytesMoved_ = moved;
        lastMoved_ = WallClock::now();
    } else if (WallClock::now() - lastMoved_ > std::chrono::duration<float>(request_.stallSeconds)) {
        Fail(Result::ConnectionError, moved == bytesMoved_ ? "The connection stalled" : "The connection trickled");
    }
}

}  // namespace Engine::Web

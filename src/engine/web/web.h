#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/task.h"

namespace Engine {

struct Image;

using WebFields = std::vector<std::pair<std::string, std::string>>;

/// A plain value: it can be copied and sent any number of times.
struct WebRequest {
    enum class Method { Get, Head, Post };
    enum class Download { Memory, Image, File };

    static WebRequest Get(std::string url);
    static WebRequest Head(std::string url);
    static WebRequest GetImage(std::string url);
    /// The file appears only once the whole of a successful reply has arrived. Until then the reply goes to a file
    /// beside it, named after it and ending in ".part", which is left behind only when the process is killed.
    static WebRequest GetFile(std::string url, std::filesystem::path file);
    static WebRequest Post(std::string url, std::string body, std::string contentType);
    static WebRequest PostForm(std::string url, const WebFields& form);

    /// Header names ignore case.
    WebRequest& SetHeader(std::string name, std::string value);

    std::string url;
    Method method = Method::Get;
    WebFields headers;
    std::string body;
    Download download = Download::Memory;
    std::filesystem::path file;

    float timeoutSeconds = 0;  ///< For the whole request; 0 for none.
    /// Gives up when fewer than `lowestBytesPerSecond` times this many bytes, and at least one, have moved in this
    /// long: a server that trickles holds a request open as surely as one that falls silent.
    float stallSeconds = 15;
    std::size_t lowestBytesPerSecond = 0;
    std::size_t maxBytes = 16 << 20;
};

struct WebResponse {
    enum class Result {
        Success,
        ConnectionError,  ///< No complete reply: refused, stalled, timed out, cancelled, or not an http(s) address.
        ProtocolError,    ///< A status outside 2xx.
        DataError,        ///< Too large, no image, or the file could not be written.
    };

    bool ok() const { return result == Result::Success; }

    Result result = Result::ConnectionError;
    int status = 0;
    std::string error;
    std::string body;  ///< Empty for a download to a file.
    std::size_t downloadedBytes = 0;
    std::shared_ptr<Image> image;
};

/// Speaks http and https only, verifies TLS, and never carries Authorization across a redirect to another host.
/// While a request is under way, stepped clocks are held back to the pace of the wall clock, so a test needs no sleep.
namespace Web {

/// Ends in a later frame, and never with an exception: a token that fires gives a ConnectionError.
Task<WebResponse> Send(WebRequest request, CancellationToken token = {});

/// Blocks the frame until the request has ended.
WebResponse SendAndWait(WebRequest request);

/// Percent-encoding of one query or form value. Unescape also reads "+" as a blank.
std::string Escape(std::string_view text);
std::string Unescape(std::string_view text);

}  // namespace Web
}  // namespace Engine

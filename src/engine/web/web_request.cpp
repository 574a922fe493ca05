#include <strings.h>

#include <cctype>
#include <charconv>

#include <fmt/format.h>

#include "engine/web/web.h"

namespace Engine {
namespace {

constexpr std::size_t maxFileBytes = 256 << 20;

auto HasName(std::string_view name) {
    return [name](const WebFields::value_type& header) {
        return header.first.size() == name.size() && strncasecmp(header.first.data(), name.data(), name.size()) == 0;
    };
}

}  // namespace

WebRequest WebRequest::Get(std::string url) {
    return {.url = std::move(url)};
}

WebRequest WebRequest::Head(std::string url) {
    return {.url = std::move(url), .method = Method::Head};
}

WebRequest WebRequest::GetImage(std::string url) {
    return {.url = std::move(url), .download = Download::Image};
}

WebRequest WebRequest::GetFile(std::string url, std::filesystem::path file) {
    return {.url = std::move(url), .download = Download::File, .file = std::move(file), .maxBytes = maxFileBytes};
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    return {.url = std::move(url),
            .method = Method::Post,
            .headers = {{"Content-Type", std::move(contentType)}},
            .body = std::move(body)};
}

WebRequest WebRequest::PostForm(std::string url, const WebFields& form) {
    std::string body;
    for (const auto& [name, value] : form) {
        body += fmt::format("{}{}={}", body.empty() ? "" : "&", Web::Escape(name), Web::Escape(value));
    }
    return Post(std::move(url), std::move(body), "application/x-www-form-urlencoded");
}

WebRequest& WebRequest::SetHeader(std::string name, std::string value) {
    std::erase_if(headers, HasName(name));
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

std::string Web::Escape(std::string_view text) {
    std::string escaped;
    for (const unsigned char c : text) {
        const bool unreserved = c < 0x80 && (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~');
        escaped += unreserved ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
    }
    return escaped;
}

std::string Web::Unescape(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        const char* digits = text.data() + i + 1;
        if (text[i] == '%' && i + 2 < text.size() && std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            plain += static_cast<char>(byte);
            i += 2;
        } else {
            plain += text[i] == '+' ? ' ' : text[i];
        }
    }
    return plain;
}

}  // namespace Engine

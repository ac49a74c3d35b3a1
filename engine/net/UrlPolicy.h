#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Which addresses the game may talk to: https anywhere (certificates checked), plain http only
// to this machine (127.0.0.0/8, localhost, [::1]). The HTTP backend refuses every other request,
// the first one and every redirect alike.
class UrlPolicy {
public:
    struct Parts {
        std::string scheme;  // lower case
        std::string host;    // lower case; an IPv6 address keeps its brackets
        int port = 0;        // 0 when the URL names none
        std::string rest;    // path, query and fragment as written, possibly empty
    };

    // scheme "://" host [":" port] rest; nothing for anything else (user info included).
    static std::optional<Parts> Split(std::string_view url);
    static bool IsLoopbackHost(std::string_view host);
    // Why the URL may not be fetched, or nothing when it may.
    static std::optional<std::string> Refusal(std::string_view url);
    // A base URL: scheme, host and optional port, with at most a trailing "/", allowed by
    // Refusal. Settings are checked with it.
    static bool IsBaseUrl(std::string_view url);
};

}  // namespace engine

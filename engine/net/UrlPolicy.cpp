/*
 * Cuts a URL into scheme, host, port and rest, then decides from the pieces whether it may be
 * fetched. Split does the parsing and gives nothing on a malformed URL; Refusal and IsBaseUrl both
 * start from it, and IsBaseUrl asks Refusal as well. Split lowers scheme and host, so later
 * comparisons can be plain text equality. No state is kept between calls.
 */
#include "engine/net/UrlPolicy.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return out;
}

bool IsIpv4Loopback(std::string_view host) {
    // 127.x.y.z, each part 0..255 in decimal.
    int parts = 0;
    std::size_t at = 0;
    // With <= a trailing dot gets an empty part of its own: in "127.0.0.1." at reaches 10, the
    // size, and the empty part fails the host. Without a trailing dot, at ends one past the size
    // and the loop stops.
    while (at <= host.size()) {
        const std::size_t dot = std::min(host.find('.', at), host.size());
        const std::string_view part = host.substr(at, dot - at);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](char ch) {
                return ch >= '0' && ch <= '9';
            })) {
            return false;
        }
        // At most three digits get this far, so stoi cannot throw.
        const int value = std::stoi(std::string(part));
        if (value > 255 || (parts == 0 && value != 127)) {
            return false;
        }
        ++parts;
        at = dot + 1;
    }
    return parts == 4;
}

}  // namespace

std::optional<UrlPolicy::Parts> UrlPolicy::Split(std::string_view url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) {
        return std::nullopt;
    }
    Parts parts;
    parts.scheme = Lower(url.substr(0, schemeEnd));
    const std::string_view afterScheme = url.substr(schemeEnd + 3);
    const std::size_t authorityEnd = std::min(afterScheme.find_first_of("/?#"), afterScheme.size());
    const std::string_view authority = afterScheme.substr(0, authorityEnd);
    parts.rest = std::string(afterScheme.substr(authorityEnd));
    if (authority.empty() || authority.find('@') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view host = authority;
    std::string_view port;
    // An IPv6 address has colons of its own, so the port is looked for only after the closing
    // bracket: "[::1]:8080" gives host "[::1]" and port "8080".
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return std::nullopt;
            }
            port = after.substr(1);
        }
    } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) {
        return std::nullopt;
    }
    parts.host = Lower(host);
    // The check for a final ':' catches "example.com:", whose port text is as empty as when no
    // port is named; it is refused rather than taken as port 0. The five-digit limit keeps stoi in
    // range: 99999 converts, then fails the 65535 test.
    if (!port.empty() || authority.back() == ':') {
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char ch) {
                return ch >= '0' && ch <= '9';
            })) {
            return std::nullopt;
        }
        parts.port = std::stoi(std::string(port));
        if (parts.port < 1 || parts.port > 65535) {
            return std::nullopt;
        }
    }
    return parts;
}

bool UrlPolicy::IsLoopbackHost(std::string_view host) {
    const std::string lower = Lower(host);
    return lower == "localhost" || lower == "[::1]" || IsIpv4Loopback(lower);
}

std::optional<std::string> UrlPolicy::Refusal(std::string_view url) {
    const auto parts = Split(url);
    if (!parts) {
        return "refused \"" + std::string(url) + "\": not an http or https URL with a host";
    }
    if (parts->scheme == "https") {
        return std::nullopt;
    }
    if (parts->scheme == "http") {
        if (IsLoopbackHost(parts->host)) {
            return std::nullopt;
        }
        return "refused \"" + std::string(url) +
               "\": plain http is allowed only to this machine; use https";
    }
    return "refused \"" + std::string(url) + "\": only http and https are allowed";
}

bool UrlPolicy::IsBaseUrl(std::string_view url) {
    const auto parts = Split(url);
    return parts && (parts->rest.empty() || parts->rest == "/") && !Refusal(url);
}

}  // namespace engine

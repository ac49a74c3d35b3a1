#include "engine/net/Http.h"

#include "engine/core/MainThreadQueue.h"
#ifdef __EMSCRIPTEN__
#include "engine/net/FetchHttpBackend.h"
#else
#include "engine/net/CurlHttpBackend.h"
#endif

namespace engine {

std::shared_ptr<HttpBackend>& Http::Slot() {
    // The queue's storage must outlive the backend: a backend shut down during static
    // destruction still posts its cancelled completions. Touching the queue first makes its
    // statics older than this one, so they are destroyed after it.
    MainThreadQueue::HasPending();
    static std::shared_ptr<HttpBackend> backend;
    return backend;
}

void Http::SetBackend(std::shared_ptr<HttpBackend> backend) {
    // Swap first, destroy after: a dying backend completes its requests, which must not find the
    // slot half-replaced.
    std::shared_ptr<HttpBackend> old = std::exchange(Slot(), std::move(backend));
    old.reset();
}

HttpBackend& Http::Backend() {
    std::shared_ptr<HttpBackend>& backend = Slot();
    if (!backend) {
#ifdef __EMSCRIPTEN__
        backend = std::make_shared<FetchHttpBackend>();
#else
        backend = std::make_shared<CurlHttpBackend>();
#endif
    }
    return *backend;
}

AsyncResult<HttpResponse> Http::Get(const std::string& url) {
    AsyncResult<HttpResponse> result;
    // The request counts until its completion has run, or was dropped with the queue.
    InFlightCount().fetch_add(1);
    auto counted = std::shared_ptr<void>(nullptr, [](void*) { InFlightCount().fetch_sub(1); });
    Backend().Get(url, [result, counted = std::move(counted)](HttpResponse response) mutable {
        MainThreadQueue::Post(
            [result, counted = std::move(counted), response = std::move(response)]() mutable {
                result.Complete(std::move(response));
                counted.reset();
            });
    });
    return result;
}

std::atomic<int>& Http::InFlightCount() {
    static std::atomic<int> count{0};
    return count;
}

int Http::InFlight() {
    return InFlightCount().load();
}

std::string Http::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string Http::BuildUrl(std::string_view base, std::string_view path,
                           const QueryParameters& query) {
    std::string url(base);
    if (!path.empty()) {
        while (!url.empty() && url.back() == '/') {
            url.pop_back();
        }
        while (!path.empty() && path.front() == '/') {
            path.remove_prefix(1);
        }
        url += '/';
        url += path;
    }
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    if (!url.empty() && (url.back() == '?' || url.back() == '&')) {
        separator = '\0';
    }
    for (const auto& [name, value] : query) {
        if (separator != '\0') {
            url += separator;
        }
        url += PercentEncode(name);
        url += '=';
        url += PercentEncode(value);
        separator = '&';
    }
    return url;
}

}  // namespace engine

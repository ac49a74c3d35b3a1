#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AsyncResult.h"
#include "engine/net/HttpBackend.h"
#include "engine/net/HttpResponse.h"

namespace engine {

// Asynchronous HTTP GET. The transfer runs in the backend (libcurl on its own thread by
// default); the result is completed through MainThreadQueue, so `Then` continuations and
// routines awaiting it resume on the main thread when the frame loop drains the queue, never
// inside Get itself. Call from the main thread.
class Http {
public:
    using QueryParameters = std::vector<std::pair<std::string, std::string>>;

    static AsyncResult<HttpResponse> Get(const std::string& url);

    // Requests sent whose result has not yet been completed on the main thread.
    static int InFlight();

    // Replaces the backend (tests install a FakeHttpBackend); nullptr goes back to the default
    // libcurl backend, created on first use. Dropping a backend with requests in flight completes
    // them as ConnectionError.
    static void SetBackend(std::shared_ptr<HttpBackend> backend);
    static HttpBackend& Backend();

    // base + "/" + path (exactly one slash between them), then the query with every name and
    // value percent-encoded, so outside text can never add parameters or cut the URL short.
    // The path is ours and is taken as written.
    static std::string BuildUrl(std::string_view base, std::string_view path,
                                const QueryParameters& query = {});
    // RFC 3986: everything but unreserved characters becomes %XX (UTF-8 bytes, upper-case hex).
    static std::string PercentEncode(std::string_view text);

private:
    static std::shared_ptr<HttpBackend>& Slot();
    static std::atomic<int>& InFlightCount();
};

}  // namespace engine

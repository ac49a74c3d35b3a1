#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "engine/net/HttpBackend.h"

struct emscripten_fetch_t;

namespace engine {

// The backend of a web page: the browser's own requests through emscripten_fetch, without
// threads. Completions arrive later on the main thread, from the browser's event loop, never
// inside Get. A request must pass UrlPolicy first; the browser follows redirects itself and
// never from https to plain http. A reply with an error status keeps its body; a reply larger
// than maxBodyBytes, a timeout or no reply at all is a ConnectionError.
//
// The destructor aborts the requests still in flight; they complete as ConnectionError before
// it returns.
class FetchHttpBackend : public HttpBackend {
public:
    struct Options {
        unsigned timeoutMilliseconds = 20'000;  // the whole request; 0 means none
        std::size_t maxBodyBytes = 16 * 1024 * 1024;
    };

    FetchHttpBackend();
    explicit FetchHttpBackend(Options options);
    ~FetchHttpBackend() override;

    FetchHttpBackend(const FetchHttpBackend&) = delete;
    FetchHttpBackend& operator=(const FetchHttpBackend&) = delete;

    void Get(const std::string& url, Completion completion) override;

private:
    static void OnSuccess(emscripten_fetch_t* fetch);
    static void OnError(emscripten_fetch_t* fetch);
    void Finish(emscripten_fetch_t* fetch, bool succeeded);

    Options options_;
    std::map<emscripten_fetch_t*, Completion> inFlight_;
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/HttpBackend.h"
#include "engine/net/HttpResponse.h"

namespace engine {

// A scripted backend for unit tests. Replies are looked up by URL: an exact script wins, then
// the longest matching prefix; a URL with no script answers ConnectionError. Every request is
// recorded. Through Http the reply reaches the game only when MainThreadQueue drains, as with
// the real backend; with Delivery::Held it waits for Release() as well, so a test can look at
// the "still loading" state.
class FakeHttpBackend : public HttpBackend {
public:
    enum class Match { Exact, Prefix };
    enum class Delivery { Immediate, Held };

    FakeHttpBackend() = default;
    // Held replies still waiting complete as ConnectionError, as the real backend's would.
    ~FakeHttpBackend() override;

    // A later script for the same URL and match replaces the earlier one.
    void Script(const std::string& url, HttpResponse response, Match match = Match::Exact);
    void ScriptBody(const std::string& url, std::string body, Match match = Match::Exact);
    void ScriptStatus(const std::string& url, long statusCode, std::string body = {},
                      Match match = Match::Exact);
    void ScriptConnectionError(const std::string& url, std::string error,
                               Match match = Match::Exact);
    void ClearScripts();

    void SetDelivery(Delivery delivery);
    // Hands every held reply to its completion, in request order. Returns how many.
    std::size_t Release();
    std::size_t HeldCount() const;

    std::vector<std::string> Requests() const;
    void ClearRequests();

    void Get(const std::string& url, Completion completion) override;

private:
    struct ScriptEntry {
        std::string url;
        Match match;
        HttpResponse response;
    };
    struct HeldReply {
        Completion completion;
        HttpResponse response;
    };

    HttpResponse Lookup(const std::string& url) const;

    mutable std::mutex mutex_;
    std::vector<ScriptEntry> scripts_;
    std::vector<std::string> requests_;
    std::vector<HeldReply> held_;
    Delivery delivery_ = Delivery::Immediate;
};

}  // namespace engine

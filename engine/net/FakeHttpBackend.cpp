/*
 * Answers GET requests from a table of scripted replies instead of the network. Get records the
 * URL, picks a reply through Lookup, then either runs the completion before returning or parks
 * both in held_ until Release or the destructor runs it. mutex_ guards the scripts, request log,
 * held replies and delivery mode; Get and Release drop it before running a completion, so that
 * completion can call back into the backend without deadlock.
 */
#include "engine/net/FakeHttpBackend.h"

#include <utility>

namespace engine {

FakeHttpBackend::~FakeHttpBackend() {
    for (HeldReply& reply : held_) {
        reply.completion(
            HttpResponse::ConnectionFailure("request cancelled: fake backend destroyed"));
    }
}

void FakeHttpBackend::Script(const std::string& url, HttpResponse response, Match match) {
    std::lock_guard lock(mutex_);
    for (ScriptEntry& entry : scripts_) {
        if (entry.url == url && entry.match == match) {
            entry.response = std::move(response);
            return;
        }
    }
    scripts_.push_back({url, match, std::move(response)});
}

void FakeHttpBackend::ScriptBody(const std::string& url, std::string body, Match match) {
    Script(url, HttpResponse::Ok(std::move(body)), match);
}

void FakeHttpBackend::ScriptStatus(const std::string& url, long statusCode, std::string body,
                                   Match match) {
    Script(url, HttpResponse::FromStatus(statusCode, std::move(body)), match);
}

void FakeHttpBackend::ScriptConnectionError(const std::string& url, std::string error,
                                            Match match) {
    Script(url, HttpResponse::ConnectionFailure(std::move(error)), match);
}

void FakeHttpBackend::ClearScripts() {
    std::lock_guard lock(mutex_);
    scripts_.clear();
}

void FakeHttpBackend::SetDelivery(Delivery delivery) {
    std::lock_guard lock(mutex_);
    delivery_ = delivery;
}

std::size_t FakeHttpBackend::Release() {
    std::vector<HeldReply> held;
    {
        std::lock_guard lock(mutex_);
        // Emptying held_ under the lock means a reply is handed out once; a request held while the
        // completions below run waits for the next Release.
        held.swap(held_);
    }
    for (HeldReply& reply : held) {
        reply.completion(std::move(reply.response));
    }
    return held.size();
}

std::size_t FakeHttpBackend::HeldCount() const {
    std::lock_guard lock(mutex_);
    return held_.size();
}

std::vector<std::string> FakeHttpBackend::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void FakeHttpBackend::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// Takes no lock: Get calls it with mutex_ already held, and locking a std::mutex twice on one
// thread is undefined.
HttpResponse FakeHttpBackend::Lookup(const std::string& url) const {
    const ScriptEntry* best = nullptr;
    for (const ScriptEntry& entry : scripts_) {
        if (entry.match == Match::Exact) {
            if (entry.url == url) {
                return entry.response;
            }
        } else if (url.starts_with(entry.url) && (!best || entry.url.size() > best->url.size())) {
            // For "/a/b/c", prefix "/a/b" (4 characters) beats "/a" (2) in either order of
            // scripting. The loop goes on, since a later exact entry still wins.
            best = &entry;
        }
    }
    if (best) {
        return best->response;
    }
    return HttpResponse::ConnectionFailure("no scripted reply for " + url);
}

void FakeHttpBackend::Get(const std::string& url, Completion completion) {
    HttpResponse response;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(url);
        // The reply is fixed now, so changing the scripts later does not alter one already held.
        response = Lookup(url);
        if (delivery_ == Delivery::Held) {
            held_.push_back({std::move(completion), std::move(response)});
            return;
        }
    }
    completion(std::move(response));
}

}  // namespace engine

/*
 * Sends GET requests through emscripten_fetch and turns each outcome into an HttpResponse. Get
 * stores the completion in inFlight_ under its fetch handle; the static callbacks find the backend
 * through userData and hand over to Finish, which removes the entry, builds the response, closes
 * the fetch and runs the completion. An entry in inFlight_ is a completion still owed, so code
 * that removes one must also call it.
 */
#include "engine/net/FetchHttpBackend.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/UrlPolicy.h"

namespace engine {

FetchHttpBackend::FetchHttpBackend() : FetchHttpBackend(Options{}) {}

FetchHttpBackend::FetchHttpBackend(Options options) : options_(options) {}

FetchHttpBackend::~FetchHttpBackend() {
    // Closing a request in flight calls OnError at once; it finds the request gone and leaves
    // the completion to this loop.
    std::map<emscripten_fetch_t*, Completion> inFlight = std::exchange(inFlight_, {});
    for (auto& [fetch, completion] : inFlight) {
        emscripten_fetch_close(fetch);
        completion(HttpResponse::ConnectionFailure("cancelled: the HTTP backend was shut down"));
    }
}

void FetchHttpBackend::Get(const std::string& url, Completion completion) {
    if (auto refusal = UrlPolicy::Refusal(url)) {
        Log::Warning("HTTP: " + *refusal);
        completion(HttpResponse::ConnectionFailure(*refusal));
        return;
    }
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    // Makes the browser's reply available in fetch->data, where Finish reads the body.
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = options_.timeoutMilliseconds;
    attributes.userData = this;
    attributes.onsuccess = &FetchHttpBackend::OnSuccess;
    attributes.onerror = &FetchHttpBackend::OnError;
    emscripten_fetch_t* fetch = emscripten_fetch(&attributes, url.c_str());
    if (!fetch) {
        completion(HttpResponse::ConnectionFailure("the browser refused the request"));
        return;
    }
    inFlight_.emplace(fetch, std::move(completion));
}

void FetchHttpBackend::OnSuccess(emscripten_fetch_t* fetch) {
    static_cast<FetchHttpBackend*>(fetch->userData)->Finish(fetch, true);
}

void FetchHttpBackend::OnError(emscripten_fetch_t* fetch) {
    static_cast<FetchHttpBackend*>(fetch->userData)->Finish(fetch, false);
}

void FetchHttpBackend::Finish(emscripten_fetch_t* fetch, bool succeeded) {
    const auto found = inFlight_.find(fetch);
    if (found == inFlight_.end()) {
        return;  // being closed by the destructor
    }
    Completion completion = std::move(found->second);
    // Erased before the close and the completion below, so a repeated callback for this handle
    // finds nothing to complete.
    inFlight_.erase(found);

    // A status of 0 means no reply came (refused, offline, blocked, timed out); 65535 is a
    // request closed while under way.
    const long status = fetch->status;
    HttpResponse response;
    // Size is tested first, so an oversized error page is a ConnectionError too. After that a 404
    // arriving through OnError keeps its status and body, while a 200 arriving through OnError
    // counts as a failed transfer and takes the last branch.
    if (fetch->numBytes > options_.maxBodyBytes) {
        response = HttpResponse::ConnectionFailure(
            "response body larger than " + std::to_string(options_.maxBodyBytes) + " bytes");
    } else if (status >= 100 && status < 600 && (succeeded || status >= 300)) {
        std::string body;
        if (fetch->data) {
            body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
        response = HttpResponse::FromStatus(status, std::move(body));
    } else {
        std::string reason = fetch->statusText[0] != '\0' ? fetch->statusText : "no reply";
        response = HttpResponse::ConnectionFailure(reason + " (" + fetch->url + ")");
    }
    // Closing releases the fetch, so the body, status text and URL must have been copied by now.
    // The completion comes last because it may destroy this backend; no member is used after it.
    emscripten_fetch_close(fetch);
    completion(std::move(response));
}

}  // namespace engine

/*
 * Runs HTTP GET requests on one worker thread that drives a curl multi handle. Get checks the
 * address on the caller's thread, wraps the request in a Transfer and queues it; the worker takes
 * the queue in batches, starts each transfer, lets curl move the data and hands the result to the
 * completion. A mutex guards the queue, the options and the state, while the running transfers
 * belong to the worker thread alone. Shutting down joins the thread first, then cancels what is
 * still queued and frees the multi handle.
 */
#include "engine/net/CurlHttpBackend.h"

#include <curl/curl.h>

#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/BuildInfo.h"
#include "engine/core/FirstFrameGate.h"
#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/UrlPolicy.h"

namespace engine {

namespace {

constexpr const char* kCancelled = "request cancelled: the HTTP backend shut down";

// Only called once the worker has loaded the library.
const CurlLibrary& Curl() {
    return *CurlLibrary::Get();
}

// The set-up is for the whole process, while each backend has its own worker, so call_once lets
// only the first one do it. A failure is logged and not tried again.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const CURLcode code = Curl().global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) {
            Log::Error(std::string("curl_global_init failed: ") + Curl().easy_strerror(code));
        }
    });
}

// One request from Get to its answer, and the owner of its easy handle. It lives behind a
// unique_ptr because curl keeps raw pointers to it and to its error buffer: moving the pointer
// from the queue to the active map leaves those addresses valid.
struct Transfer {
    std::string url;
    HttpBackend::Completion completion;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    std::string refused;  // why a redirect's address was not allowed
    bool secure = false;  // the first address was https
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // A transfer that was never started has no easy handle and so makes no curl call, which
    // matters when the library could not be loaded. One that was added to the multi handle must be
    // removed from it before this runs.
    ~Transfer() {
        if (easy) {
            Curl().easy_cleanup(easy);
        }
    }

    // The completion is moved out and cleared before it is called, so it runs at most once, even
    // if Finish is reached again from inside it.
    void Finish(HttpResponse response) {
        if (completion) {
            auto done = std::move(completion);
            completion = nullptr;
            done(std::move(response));
        }
    }
};

// Runs before every request of a transfer, redirects included: the address must still be one we
// may talk to.
int CheckAddress(void* user, char*, char*, int, int) {
    auto* transfer = static_cast<Transfer*>(user);
    char* current = nullptr;
    if (Curl().easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &current) != CURLE_OK ||
        current == nullptr) {
        transfer->refused = "refused a request whose address is unknown";
        return CURL_PREREQFUNC_ABORT;
    }
    // The reason is kept in the transfer because curl itself will only report that a callback
    // aborted; Outcome reads it from there.
    if (auto refusal = UrlPolicy::Refusal(current)) {
        transfer->refused = *refusal;
        return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
}

// Curl delivers the body in pieces, so the limit is tested against the running total. With a limit
// of 1000 and 900 bytes held, a piece of 100 is still taken, but one of 200 stops the transfer and
// none of it is stored.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
        transfer->bodyTooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

}  // namespace

// Its state leaves Opening once, for Ready or Failed. Other threads only touch the members guarded
// by the mutex, and the multi handle after they have seen Ready or joined the thread.
class CurlHttpBackend::Worker {
public:
    // The thread starts at once; it loads libcurl itself, so no one else waits for that.
    explicit Worker(Options options) : options_(options) {
        // Started in the body, not in the initializer list, so that members declared after
        // thread_, such as active_, exist before the worker can use them.
        thread_ = std::thread([this] {
            // Until the worker gets past this and Open, the state stays Opening and Enqueue just
            // stores requests.
            FirstFrameGate::Wait();
            if (Open()) {
                Run();
            }
            if (const CurlLibrary* curl = CurlLibrary::Get(); curl && curl->tls_thread_stop) {
                curl->tls_thread_stop();
            }
        });
    }

    // The order matters: set the flag, wake the worker, join it, and only then fail the leftovers
    // and free the multi handle, which nobody else can be using by then. A worker that is still
    // opening needs no wake, since Run tests the flag before its first poll.
    ~Worker() {
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            wake = state_ == State::Ready;
        }
        if (wake) {
            Curl().multi_wakeup(multi_);
        }
        if (thread_.joinable()) {
            thread_.join();
        }
        // Without a worker (loading or init failed) requests can still sit here.
        CancelPending();
        // After a failed Open this is null, and there may be no library for Curl() to return.
        if (multi_) {
            Curl().multi_cleanup(multi_);
        }
    }

    // The choice is made under the lock but acted on after it, so a completion that calls Get
    // again does not deadlock. On a refusal the transfer has not been moved, so it is still here
    // to be finished, on the calling thread.
    void Enqueue(std::unique_ptr<Transfer> transfer) {
        bool wake = false;
        const char* refusal = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                refusal = kCancelled;
            } else if (state_ == State::Failed) {
                refusal = kUnavailable;
            } else {
                pending_.push_back(std::move(transfer));
                // Before the worker is ready it takes what is pending as soon as it is.
                wake = state_ == State::Ready;
            }
        }
        if (refusal) {
            transfer->Finish(HttpResponse::ConnectionFailure(refusal));
            return;
        }
        // A wake sent while the worker is busy is not lost: curl makes its next poll return at
        // once, so a new request need not sit out the 1000 ms.
        if (wake) {
            Curl().multi_wakeup(multi_);
        }
    }

    // Run copies the options once a round, so new values apply to transfers started from a later
    // copy; those already running keep theirs.
    void SetTimeouts(std::chrono::milliseconds connectTimeout,
                     std::chrono::milliseconds totalTimeout) {
        std::lock_guard lock(mutex_);
        options_.connectTimeout = connectTimeout;
        options_.totalTimeout = totalTimeout;
    }

private:
    enum class State { Opening, Ready, Failed };
    static constexpr const char* kUnavailable =
        "HTTP backend unavailable: libcurl could not be loaded or set up";

    // On the worker thread: loads libcurl and makes the multi handle. On failure, what is
    // pending fails, and so does everything asked later.
    bool Open() {
        CURLM* multi = nullptr;
        if (CurlLibrary::Get()) {
            InitCurlOnce();
            multi = Curl().multi_init();
            if (!multi) {
                Log::Error("curl_multi_init failed: HTTP requests will fail");
            }
        }
        {
            // The handle and the state change under one lock, so whoever sees Ready also sees the
            // handle.
            std::lock_guard lock(mutex_);
            multi_ = multi;
            state_ = multi ? State::Ready : State::Failed;
        }
        // Comes after the state is set to Failed: a request queued before that is swept up here,
        // and a later one is refused by Enqueue, so none is left waiting.
        if (!multi) {
            FailPending(kUnavailable);
        }
        return multi != nullptr;
    }

    void Run() {
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> incoming;
            Options options;
            {
                std::lock_guard lock(mutex_);
                // Leaves the queue as it is; the destructor cancels it after the join.
                if (stopping_) {
                    break;
                }
                // Taking the whole queue by swap keeps the lock short and lets Start and its
                // completions run without it.
                incoming.swap(pending_);
                options = options_;
            }
            for (auto& transfer : incoming) {
                Start(std::move(transfer), options);
            }
            int running = 0;
            Curl().multi_perform(multi_, &running);
            CollectFinished();
            // Wakes early for curl's own timers and for curl_multi_wakeup (new work, stop).
            Curl().multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Handles leave the multi handle here, before clear() destroys the transfers and with them
        // the easy handles. A completion that asks for another request is refused by Enqueue, so
        // the map doesn't change during the loop.
        for (auto& [easy, transfer] : active_) {
            Curl().multi_remove_handle(multi_, easy);
            transfer->Finish(HttpResponse::ConnectionFailure(kCancelled));
        }
        active_.clear();
    }

    // Owns the transfer: each early return finishes it with a reason and then destroys it, and
    // success moves it into active_.
    void Start(std::unique_ptr<Transfer> transfer, const Options& options) {
        CURL* easy = Curl().easy_init();
        if (!easy) {
            transfer->Finish(HttpResponse::ConnectionFailure("curl_easy_init failed"));
            return;
        }
        // Stored before the set-up, so the destructor frees the handle on the early returns below.
        transfer->easy = easy;
        transfer->maxBodyBytes = options.maxBodyBytes;
        static const std::string userAgent = std::string("Tirvandel/") + build::kVersion;

        Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // we are not the main thread
        Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // From https a redirect may only stay on https.
        transfer->secure =
            UrlPolicy::Split(transfer->url).value_or(UrlPolicy::Parts{}).scheme == "https";
        Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                           transfer->secure ? "https" : "http,https");
        Curl().easy_setopt(easy, CURLOPT_PREREQFUNCTION, &CheckAddress);
        Curl().easy_setopt(easy, CURLOPT_PREREQDATA, transfer.get());
        Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
        // Curl reads a long from its variable arguments, so the count, whose type may be wider, is
        // cast to exactly that.
        Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                           static_cast<long>(options.connectTimeout.count()));
        Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                           static_cast<long>(options.totalTimeout.count()));
        Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.trustedCertificatesPem.empty()) {
            // Curl must copy the certificates, because options is a local of one round in Run and
            // is gone while the transfer still runs.
            curl_blob blob{const_cast<char*>(options.trustedCertificatesPem.data()),
                           options.trustedCertificatesPem.size(), CURL_BLOB_COPY};
            Curl().easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
        }
        Curl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        Curl().easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
        Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
        Curl().easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());

        const CURLcode urlCode = Curl().easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
        if (urlCode != CURLE_OK) {
            transfer->Finish(HttpResponse::ConnectionFailure(std::string("bad URL: ") +
                                                             Curl().easy_strerror(urlCode)));
            return;
        }
        const CURLMcode addCode = Curl().multi_add_handle(multi_, easy);
        if (addCode != CURLM_OK) {
            transfer->Finish(HttpResponse::ConnectionFailure(
                std::string("curl_multi_add_handle failed: ") + Curl().multi_strerror(addCode)));
            return;
        }
        // Keyed by the easy handle, which is how curl names a transfer in its finished messages.
        active_.emplace(easy, std::move(transfer));
    }

    void CollectFinished() {
        int queued = 0;
        while (CURLMsg* message = Curl().multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // Both values are read out first, because the message is no longer valid once its
            // handle is removed from the multi handle.
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            auto found = active_.find(easy);
            if (found == active_.end()) {
                continue;
            }
            // Taking ownership out of the map keeps the transfer alive until the end of this pass,
            // after its handle has left the multi handle and its completion has run.
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            active_.erase(found);
            Curl().multi_remove_handle(multi_, easy);
            transfer->Finish(Outcome(*transfer, code));
        }
    }

    // Our own reasons go before curl's text, since a refused address or an oversized body reaches
    // curl only as a general abort or write error. It may move the body out, so it is called once
    // for a transfer.
    static HttpResponse Outcome(Transfer& transfer, CURLcode code) {
        if (code != CURLE_OK) {
            // Curl reports a redirect to a scheme outside the allowed list with this code, without
            // calling CheckAddress, so the reason is filled in here.
            if (transfer.refused.empty() && transfer.secure && code == CURLE_UNSUPPORTED_PROTOCOL) {
                transfer.refused =
                    "refused a redirect from https to plain http (" + transfer.url + ")";
            }
            if (!transfer.refused.empty()) {
                Log::Warning("HTTP: " + transfer.refused);
                return HttpResponse::ConnectionFailure(transfer.refused);
            }
            if (transfer.bodyTooLarge) {
                return HttpResponse::ConnectionFailure("response body larger than " +
                                                       std::to_string(transfer.maxBodyBytes) +
                                                       " bytes");
            }
            // The buffer holds the details of this failure when curl wrote any; otherwise the
            // general text for the code has to do.
            std::string error = transfer.errorBuffer[0] != '\0'
                                    ? std::string(transfer.errorBuffer)
                                    : std::string(Curl().easy_strerror(code));
            return HttpResponse::ConnectionFailure(std::move(error));
        }
        long status = 0;
        Curl().easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        if (status == 0) {
            return HttpResponse::ConnectionFailure("no HTTP status received");
        }
        // A status such as 404 also comes this way, because curl counts any complete response as
        // CURLE_OK here.
        return HttpResponse::FromStatus(status, std::move(transfer.body));
    }

    void CancelPending() { FailPending(kCancelled); }

    // Swaps the queue out under the lock and finishes the transfers without it, so their
    // completions may call Get again; Enqueue then refuses, as the state is Failed or the worker
    // is stopping.
    void FailPending(const char* why) {
        std::deque<std::unique_ptr<Transfer>> pending;
        {
            std::lock_guard lock(mutex_);
            pending.swap(pending_);
        }
        for (auto& transfer : pending) {
            transfer->Finish(HttpResponse::ConnectionFailure(why));
        }
    }

    std::mutex mutex_;
    Options options_;                                // guarded by mutex_
    std::deque<std::unique_ptr<Transfer>> pending_;  // guarded by mutex_
    bool stopping_ = false;                          // guarded by mutex_
    State state_ = State::Opening;                   // guarded by mutex_
    CURLM* multi_ = nullptr;                         // set once, with state_ Ready
    std::thread thread_;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active_;  // worker thread only
};

CurlHttpBackend::CurlHttpBackend() : CurlHttpBackend(Options{}) {}

CurlHttpBackend::CurlHttpBackend(Options options) : worker_(std::make_unique<Worker>(options)) {}

// Defined here, where Worker is a complete type. It blocks until the worker thread has ended, and
// requests still open get their completion with the cancelled message.
CurlHttpBackend::~CurlHttpBackend() = default;

// The completion may run before this returns, on the caller's thread, when the request is refused;
// otherwise it usually runs on the worker thread, so it must cope with both.
void CurlHttpBackend::Get(const std::string& url, Completion completion) {
    if (auto refusal = UrlPolicy::Refusal(url)) {
        Log::Warning("HTTP: " + *refusal);
        completion(HttpResponse::ConnectionFailure(*refusal));
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->url = url;
    transfer->completion = std::move(completion);
    worker_->Enqueue(std::move(transfer));
}

void CurlHttpBackend::SetTimeouts(std::chrono::milliseconds connectTimeout,
                                  std::chrono::milliseconds totalTimeout) {
    worker_->SetTimeouts(connectTimeout, totalTimeout);
}

}  // namespace engine

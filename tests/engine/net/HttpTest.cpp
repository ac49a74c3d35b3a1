#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AsyncResult.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/net/CurlHttpBackend.h"
#include "engine/net/FakeHttpBackend.h"
#include "engine/net/Http.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/LoopbackPort.h"

namespace engine {

// Readable failure messages for outcomes.
void PrintTo(HttpOutcome outcome, std::ostream* out) {
    // GoogleTest finds this function through the namespace of HttpOutcome, so it has to stay in
    // engine itself and not move into the unnamed namespace below. With no default branch, a
    // compiler can warn when an outcome is added and not handled.
    switch (outcome) {
        case HttpOutcome::ConnectionError:
            *out << "ConnectionError";
            return;
        case HttpOutcome::HttpError:
            *out << "HttpError";
            return;
        case HttpOutcome::Success:
            *out << "Success";
            return;
    }
}

namespace {

using namespace std::chrono_literals;

// A safety bound only: every wait below ends as soon as its condition holds.
constexpr auto kPatience = 10s;

template <class Condition>
bool WaitUntil(Condition condition) {
    // The steady clock does not jump when the system time is changed, so the bound holds.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The condition runs on the calling thread about once a millisecond and may have effects of
    // its own, as the draining one below does.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Plays the frame loop's part: drains the main-thread queue until the result is in.
bool DrainUntilDone(const AsyncResult<HttpResponse>& result) {
    // Each round drains before it looks, because a result does not become done by itself however
    // long the transfer has been over.
    return WaitUntil([&] {
        MainThreadQueue::Drain();
        return result.IsDone();
    });
}

class HttpTestBase : public ::testing::Test {
protected:
    // Completions left over from an earlier test must not run in this one.
    void SetUp() override { MainThreadQueue::Clear(); }
    // The order matters: dropping a backend posts failures for its open requests, so the queue is
    // drained after that, and what the drained work may have posted is then thrown away.
    void TearDown() override {
        Http::SetBackend(nullptr);
        MainThreadQueue::Drain();
        MainThreadQueue::Clear();
    }
};

// ---------------------------------------------------------------------------------------------
// URLs

TEST(HttpBuildUrl, JoinsBaseAndPathWithExactlyOneSlash) {
    struct Case {
        const char* base;
        const char* path;
        const char* expected;
    };
    // All slashes at the joint are reduced to one, whichever side they come from, while the rest
    // of the base, such as "/v1", is kept.
    const Case cases[] = {
        {"https://api.example", "/games/x", "https://api.example/games/x"},
        {"https://api.example/", "/games/x", "https://api.example/games/x"},
        {"https://api.example//", "games/x", "https://api.example/games/x"},
        {"https://api.example", "games/x", "https://api.example/games/x"},
        {"https://api.example/v1/", "//games/x", "https://api.example/v1/games/x"},
        {"https://api.example/v1", "", "https://api.example/v1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Http::BuildUrl(c.base, c.path, {}), c.expected) << c.base << " + " << c.path;
    }
}

TEST(HttpBuildUrl, EncodesQuerySoOutsideTextCannotChangeTheUrl) {
    struct Case {
        std::string name;
        std::string value;
        std::string encoded;
    };
    // Letters, digits and "_-.~" stay as they are and other bytes become percent escapes. A space
    // becomes %20, and a plus sign becomes %2B, since many servers read a bare plus as a space:
    // "1+1%" turns into "1%2B1%25". Names are encoded like values.
    const std::vector<Case> cases = {
        {"date", "2024-05-11", "date=2024-05-11"},
        {"packageName", "com.qavr.tirvandel", "packageName=com.qavr.tirvandel"},
        {"q", "a&b=c d", "q=a%26b%3Dc%20d"},
        {"q", "x?y#z/w", "q=x%3Fy%23z%2Fw"},
        {"q", "1+1%", "q=1%2B1%25"},
        {"a&b", "", "a%26b="},
        {"w", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "w=%D8%B3%D9%84%D8%A7%D9%85"},  // سلام
        {"tilde", "_-.~", "tilde=_-.~"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Http::BuildUrl("https://h", "/p", {{c.name, c.value}}),
                  "https://h/p?" + c.encoded)
            << c.name << "=" << c.value;
    }
}

TEST(HttpBuildUrl, JoinsSeveralParametersAndExtendsAnExistingQuery) {
    EXPECT_EQ(Http::BuildUrl("https://h", "/games/get",
                             {{"date", "2024-05-11"}, {"packageName", "com.qavr.tirvandel"}}),
              "https://h/games/get?date=2024-05-11&packageName=com.qavr.tirvandel");
    // The joint depends on what the path already holds: "&" after an existing parameter, nothing
    // more after a bare "?", and otherwise a new "?".
    EXPECT_EQ(Http::BuildUrl("https://h", "/p?fixed=1", {{"x", "2"}}), "https://h/p?fixed=1&x=2");
    EXPECT_EQ(Http::BuildUrl("https://h", "/p?", {{"x", "2"}}), "https://h/p?x=2");
    EXPECT_EQ(Http::BuildUrl("https://h", "/p", {}), "https://h/p");
}

// ---------------------------------------------------------------------------------------------
// Responses

TEST(HttpResponse, ClassifiesFinalStatusCodes) {
    struct Case {
        long status;
        HttpOutcome outcome;
    };
    // The line runs between 399 and 400. A 3xx that is final counts as success, since it is an
    // answer from the server and not an error status.
    const Case cases[] = {
        {200, HttpOutcome::Success},   {204, HttpOutcome::Success},   {304, HttpOutcome::Success},
        {399, HttpOutcome::Success},   {400, HttpOutcome::HttpError}, {404, HttpOutcome::HttpError},
        {500, HttpOutcome::HttpError}, {599, HttpOutcome::HttpError},
    };
    for (const Case& c : cases) {
        const HttpResponse response = HttpResponse::FromStatus(c.status, "body");
        EXPECT_EQ(response.outcome, c.outcome) << c.status;
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.body, "body") << "the body is kept for errors too";
        // The error text is empty exactly when the outcome is Success, so callers can log it
        // without looking at the code.
        EXPECT_EQ(response.error.empty(), c.outcome == HttpOutcome::Success) << c.status;
        if (c.outcome == HttpOutcome::HttpError) {
            EXPECT_NE(response.error.find(std::to_string(c.status)), std::string::npos)
                << response.error;
        }
    }
    const HttpResponse failed = HttpResponse::ConnectionFailure("");
    EXPECT_EQ(failed.outcome, HttpOutcome::ConnectionError);
    // Status 0 means that there was no final answer from a server.
    EXPECT_EQ(failed.statusCode, 0);
    EXPECT_FALSE(failed.error.empty()) << "a failure always has text for the log";
}

// ---------------------------------------------------------------------------------------------
// The fake backend

class FakeHttp : public HttpTestBase {
protected:
    void SetUp() override {
        HttpTestBase::SetUp();
        fake = std::make_shared<FakeHttpBackend>();
        // Both the fixture and Http now own the fake. A test that wants it destroyed has to reset
        // the member and replace the backend as well.
        Http::SetBackend(fake);
    }

    HttpResponse Fetch(const std::string& url) {
        AsyncResult<HttpResponse> result = Http::Get(url);
        // One drain is enough, as the fake posts its reply during Get unless delivery is set to
        // Held.
        MainThreadQueue::Drain();
        EXPECT_TRUE(result.IsDone()) << url;
        // A pending result is not asked for its value; the failed expectation above has already
        // recorded the problem.
        return result.IsDone() ? result.Value() : HttpResponse{};
    }

    std::shared_ptr<FakeHttpBackend> fake;
};

TEST_F(FakeHttp, AnswersByExactUrlThenLongestPrefix) {
    using Match = FakeHttpBackend::Match;
    // The short prefix is scripted before the long one, so a match by order of scripting would
    // give "short prefix" for date=2. The exact entry wins although both prefixes fit it too.
    fake->ScriptBody("https://h/games/daily?date=1", "exact");
    fake->ScriptBody("https://h/games/", "short prefix", Match::Prefix);
    fake->ScriptBody("https://h/games/daily", "long prefix", Match::Prefix);
    fake->ScriptStatus("https://h/missing", 404, "{\"success\":false}");
    fake->ScriptConnectionError("https://h/down", "Cannot resolve destination host");

    struct Case {
        std::string url;
        HttpOutcome outcome;
        long status;
        std::string body;
    };
    // A URL that nothing matches gives a connection error and not a 404, so a forgotten script
    // looks like a dead network.
    const std::vector<Case> cases = {
        {"https://h/games/daily?date=1", HttpOutcome::Success, 200, "exact"},
        {"https://h/games/daily?date=2", HttpOutcome::Success, 200, "long prefix"},
        {"https://h/games/version", HttpOutcome::Success, 200, "short prefix"},
        {"https://h/missing", HttpOutcome::HttpError, 404, "{\"success\":false}"},
        {"https://h/missing/more", HttpOutcome::ConnectionError, 0, ""},  // exact is exact
        {"https://h/down", HttpOutcome::ConnectionError, 0, ""},
        {"https://elsewhere/", HttpOutcome::ConnectionError, 0, ""},
    };
    for (const Case& c : cases) {
        const HttpResponse response = Fetch(c.url);
        EXPECT_EQ(response.outcome, c.outcome) << c.url;
        EXPECT_EQ(response.statusCode, c.status) << c.url;
        EXPECT_EQ(response.body, c.body) << c.url;
    }
    EXPECT_EQ(Fetch("https://h/down").error, "Cannot resolve destination host");

    // The fake records each request in order, answered or not, including the extra one made for
    // its error text above.
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        expected.push_back(c.url);
    }
    expected.push_back("https://h/down");
    EXPECT_EQ(fake->Requests(), expected);
}

TEST_F(FakeHttp, LaterScriptReplacesEarlierOneForRetries) {
    fake->ScriptConnectionError("https://h/word", "offline");
    EXPECT_EQ(Fetch("https://h/word").outcome, HttpOutcome::ConnectionError);
    // Scripting a URL again replaces its answer for the requests that follow, which lets a test go
    // from offline to online.
    fake->ScriptBody("https://h/word", "back");
    EXPECT_EQ(Fetch("https://h/word").body, "back");
}

TEST_F(FakeHttp, ContinuationRunsOnlyWhenTheQueueDrains) {
    fake->ScriptBody("https://h/a", "A");
    std::vector<std::string> seen;
    AsyncResult<HttpResponse> result = Http::Get("https://h/a");
    // Attached while the result is still pending, so it can show that Get itself did not run it.
    result.Then([&](const HttpResponse& response) { seen.push_back(response.body); });

    EXPECT_FALSE(result.IsDone()) << "never completed inside Get";
    EXPECT_TRUE(seen.empty());
    MainThreadQueue::Drain();
    EXPECT_EQ(seen, std::vector<std::string>{"A"});
}

TEST_F(FakeHttp, HeldRepliesWaitForReleaseAndKeepRequestOrder) {
    fake->ScriptBody("https://h/a", "A");
    fake->ScriptBody("https://h/b", "B");
    fake->SetDelivery(FakeHttpBackend::Delivery::Held);

    std::vector<std::string> seen;
    // Requested in the opposite order to the scripting. The expected "B", "A" therefore shows that
    // replies follow the requests.
    for (const char* url : {"https://h/b", "https://h/a"}) {
        Http::Get(url).Then([&](const HttpResponse& response) { seen.push_back(response.body); });
    }
    MainThreadQueue::Drain();
    EXPECT_TRUE(seen.empty()) << "still loading until released";
    EXPECT_EQ(fake->HeldCount(), 2u);

    // Release moves the held replies to the main-thread queue and returns how many there were; the
    // continuations wait for the drain.
    EXPECT_EQ(fake->Release(), 2u);
    EXPECT_TRUE(seen.empty()) << "released replies still go through the queue";
    MainThreadQueue::Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(fake->HeldCount(), 0u);
}

TEST_F(FakeHttp, DroppingTheBackendFailsHeldRequests) {
    fake->ScriptBody("https://h/a", "A");
    fake->SetDelivery(FakeHttpBackend::Delivery::Held);
    AsyncResult<HttpResponse> result = Http::Get("https://h/a");
    // Gives up the fixture's share first, so that replacing the backend on the next line destroys
    // the old fake. Its held request is then failed through the queue instead of staying pending
    // for ever.
    fake.reset();
    Http::SetBackend(std::make_shared<FakeHttpBackend>());
    MainThreadQueue::Drain();
    ASSERT_TRUE(result.IsDone());
    EXPECT_EQ(result.Value().outcome, HttpOutcome::ConnectionError);
}

// A request counts as in flight until its completion has run on the main thread, or was
// dropped with the queue; a dropped backend's requests count until their failures are drained.
TEST_F(FakeHttp, InFlightCountsRequestsUntilTheirCompletionRunsOrIsDropped) {
    fake->ScriptBody("https://h/a", "A");
    fake->SetDelivery(FakeHttpBackend::Delivery::Held);
    AsyncResult<HttpResponse> first = Http::Get("https://h/a");
    AsyncResult<HttpResponse> second = Http::Get("https://h/a");
    EXPECT_EQ(Http::InFlight(), 2);
    MainThreadQueue::Drain();
    // Draining cannot finish a held request, since its completion is not on the queue yet.
    EXPECT_EQ(Http::InFlight(), 2) << "held replies are still under way";
    fake->Release();
    EXPECT_EQ(Http::InFlight(), 2) << "arrived, but not yet taken in on the main thread";
    MainThreadQueue::Drain();
    EXPECT_EQ(Http::InFlight(), 0);
    EXPECT_TRUE(first.IsDone() && second.IsDone());

    AsyncResult<HttpResponse> dropped = Http::Get("https://h/a");
    fake->Release();
    EXPECT_EQ(Http::InFlight(), 1);
    // Clear throws the queued completion away without running it. The count has to go down all the
    // same, or a wait for zero requests would never end, and the result stays pending.
    MainThreadQueue::Clear();
    EXPECT_EQ(Http::InFlight(), 0) << "a completion dropped with the queue no longer counts";
    EXPECT_FALSE(dropped.IsDone());

    AsyncResult<HttpResponse> failed = Http::Get("https://h/a");
    // Delivery is still Held, so the third request is open when its backend goes away. It counts
    // until the failure has been drained.
    fake.reset();
    Http::SetBackend(std::make_shared<FakeHttpBackend>());
    EXPECT_EQ(Http::InFlight(), 1);
    MainThreadQueue::Drain();
    EXPECT_EQ(Http::InFlight(), 0);
    EXPECT_TRUE(failed.IsDone());
}

TEST_F(FakeHttp, RoutineAwaitingGetResumesWithTheReplyAfterDrain) {
    fake->ScriptBody("https://h/time", "{\"datetime\":\"2024-05-11T18:23:45\"}");
    std::string body;
    bool finished = false;
    // The coroutine reaches its captures through the lambda object, so routine has to outlive the
    // task. Calling a temporary lambda here would leave them dangling.
    auto routine = [&]() -> Task {
        const HttpResponse response = co_await Http::Get("https://h/time");
        body = response.body;
        finished = true;
    };
    Task task = routine();
    // Time is shared by all tests in the process; the old frame number is put back at the end.
    const std::int64_t startFrame = Time::frameCount;
    EXPECT_FALSE(task.Step()) << "suspends on the request";
    // No frame loop runs here, so the frame number is moved on by hand between the steps.
    ++Time::frameCount;
    // The fake has posted the reply already, but stepping the task does not drain the queue, so
    // the routine stays suspended.
    EXPECT_FALSE(task.Step()) << "the reply is queued, not yet delivered";
    MainThreadQueue::Drain();
    ++Time::frameCount;
    // The reply is in, so this step resumes the routine and runs it to its end.
    EXPECT_TRUE(task.Step());
    EXPECT_TRUE(finished);
    EXPECT_EQ(body, "{\"datetime\":\"2024-05-11T18:23:45\"}");
    Time::frameCount = startFrame;
}

// ---------------------------------------------------------------------------------------------
// The libcurl backend against a real server on loopback

// Runs a bound server's accept loop on its own thread. The constructor returns once the loop is
// listening: a stop() that comes before the loop has started is ignored, and the join after it
// would wait for ever.
class ListenThread {
public:
    explicit ListenThread(httplib::Server& server) : server_(server) {
        // Started in the body and not in the initialiser list: finished_ is declared after
        // thread_, and the new thread must not write to it before it is initialised.
        thread_ = std::thread([this] {
            server_.listen_after_bind();
            // Reached once the accept loop has returned, after a stop or because it could not run.
            // It keeps the waits in the constructor and the destructor from waiting for a loop
            // that is already over.
            finished_ = true;
        });
        // Ends when the loop runs or has given up. The second look at is_running tells the two
        // apart.
        listening_ =
            WaitUntil([this] { return server_.is_running() || finished_; }) && server_.is_running();
    }
    ~ListenThread() {
        // Needed again if the constructor's wait ran out of patience: stop must not come before
        // the loop has started.
        while (!finished_ && !server_.is_running()) {
            std::this_thread::sleep_for(1ms);
        }
        server_.stop();
        thread_.join();
    }
    // The thread holds a pointer to this object, so the object can be neither copied nor moved.
    ListenThread(const ListenThread&) = delete;
    ListenThread& operator=(const ListenThread&) = delete;

    bool Listening() const { return listening_; }

private:
    httplib::Server& server_;
    std::thread thread_;
    // Written by the listening thread and read by the one that owns this object, hence atomic.
    std::atomic<bool> finished_ = false;
    bool listening_ = false;
};

class LoopbackServer {
public:
    // The routes are set up before the listener starts, so the accept loop never sees a
    // half-filled table.
    LoopbackServer() {
        // Sends small replies at once instead of holding them back to be joined with later data.
        server_.set_tcp_nodelay(true);
        // An idle kept-alive connection ends after a second, so it cannot hold up the shutdown for
        // long.
        server_.set_keep_alive_timeout(1);
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"success\":false}", "application/json");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok");
        });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            // Redirects to itself, so a client that follows it never reaches a final answer.
            res.set_redirect("/loop");
        });
        // The same server under an address the policy does not count as loopback.
        server_.Get("/mapped", [this](const httplib::Request&, httplib::Response& res) {
            // port_ is still -1 when this handler is registered. The lambda captures this and
            // reads the port when a request arrives.
            res.set_redirect("http://[::ffff:127.0.0.1]:" + std::to_string(port_) + "/ok");
        });
        server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json params = nlohmann::json::object();
            for (const auto& [name, value] : req.params) {
                // Each name gets an array, so a parameter that arrived twice would show up as two
                // values and not be overwritten.
                params[name].push_back(value);
            }
            res.set_content(params.dump(), "application/json");
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // Counted and announced before the wait, so WaitForStalled returns once the request
            // has truly reached the server.
            ++stalled_;
            stallChanged_.notify_all();
            // Waiting lets go of the mutex, so several requests can stall side by side and Release
            // can get in. The time limit frees the handler even if nobody releases it.
            stallChanged_.wait_for(lock, kPatience, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        // Lets the system choose a free port, so tests running at the same time do not collide. If
        // it fails there is no listener, and Bound reports false.
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ > 0) {
            listener_.emplace(server_);
        }
    }

    ~LoopbackServer() {
        // Handlers stuck in /stall have to be let go first; otherwise stopping the server would
        // wait for them until their time limit.
        Release();
        listener_.reset();
    }

    // Bound and accepting connections.
    bool Bound() const { return port_ > 0 && listener_->Listening(); }
    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    bool WaitForStalled(int count) {
        std::unique_lock lock(mutex_);
        // stalled_ counts the requests that have ever reached /stall and never goes down, so count
        // is a total and not the number waiting at this moment.
        return stallChanged_.wait_for(lock, kPatience, [&] { return stalled_ >= count; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        // Stays set: a request to /stall after this is answered at once.
        released_ = true;
        stallChanged_.notify_all();
    }

private:
    httplib::Server server_;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable stallChanged_;
    int stalled_ = 0;
    bool released_ = false;
    std::optional<ListenThread> listener_;  // last: stops before anything it serves goes
};

// An HTTPS server on loopback whose certificate is self-signed, so no client should trust it.
class SelfSignedServer {
public:
    SelfSignedServer() {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        // Any early return leaves the server empty and Bound false, and the test's own assertion
        // then reports it.
        if (!key_ || !cert_) {
            return;
        }
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // Valid from an hour ago to an hour ahead, so the dates cannot be the cause of a refusal.
        X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name and the key signs its own certificate, which makes
        // it self-signed.
        X509_set_issuer_name(cert_, name);
        // Comes after all the fields are filled in, because the signature covers them. A result of
        // 0 means that signing failed.
        if (X509_sign(cert_, key_, EVP_sha256()) == 0) {
            return;
        }
        server_ = std::make_unique<httplib::SSLServer>(cert_, key_);
        server_->Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            // The client must not get to see this text; the test checks that the body stays empty.
            res.set_content("secret", "text/plain");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ > 0) {
            listener_.emplace(*server_);
        }
    }
    ~SelfSignedServer() {
        // Stops the thread, then destroys the server it ran, then frees the certificate and key
        // that the server was built from. Both free functions accept null, which covers an early
        // return in the constructor.
        listener_.reset();
        server_.reset();
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    // The listener is absent when any step of the constructor failed, so it is checked before use.
    bool Bound() const { return listener_ && listener_->Listening(); }
    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = -1;
    std::optional<ListenThread> listener_;
};

// An HTTPS server on loopback with a certificate for 127.0.0.1 that a test can choose to trust
// (TrustedPem). /to-http redirects to plain http, /to-https to its own /ok.
class TrustableTlsServer {
public:
    explicit TrustableTlsServer(std::string plainTarget) {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        if (!key_ || !cert_) {
            return;
        }
        // The field counts from zero, so 2 stands for X.509 version 3, the version that allows
        // extensions.
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 2);
        X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert_, name);
        X509_EXTENSION* san =
            X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
        if (san == nullptr) {
            return;
        }
        // The certificate takes a copy of the extension, so the one made here is freed right
        // after. It has to be added before the signing below.
        X509_add_ext(cert_, san, -1);
        X509_EXTENSION_free(san);
        if (X509_sign(cert_, key_, EVP_sha256()) == 0) {
            return;
        }
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert_);
        char* data = nullptr;
        // The pointer leads into the BIO's own memory, so the text is copied to pem_ before the
        // BIO is freed.
        const long size = BIO_get_mem_data(bio, &data);
        pem_.assign(data, static_cast<std::size_t>(size));
        BIO_free(bio);

        server_ = std::make_unique<httplib::SSLServer>(cert_, key_);
        server_->set_tcp_nodelay(true);
        server_->set_keep_alive_timeout(1);
        server_->Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secret", "text/plain");
        });
        // Takes the target by value, since the handler runs long after the constructor's parameter
        // is gone.
        server_->Get("/to-http", [plainTarget](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(plainTarget);
        });
        server_->Get("/to-https", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ > 0) {
            listener_.emplace(*server_);
        }
    }
    ~TrustableTlsServer() {
        listener_.reset();
        server_.reset();
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    // The PEM text is part of the condition because a test without it could not make the backend
    // trust this server.
    bool Bound() const { return port_ > 0 && !pem_.empty() && listener_->Listening(); }
    const std::string& TrustedPem() const { return pem_; }
    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    std::string pem_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = -1;
    std::optional<ListenThread> listener_;
};

class CurlHttp : public HttpTestBase {
protected:
    void SetUp() override {
        HttpTestBase::SetUp();
        // A fatal failure in SetUp keeps the test body from running against a server that is not
        // there.
        ASSERT_TRUE(server.Bound());
        CurlHttpBackend::Options options;
        // Both limits lie below the 10 s of kPatience, so a transfer that hangs comes back as a
        // ConnectionError before the test stops waiting.
        options.connectTimeout = 5s;
        options.totalTimeout = 8s;
        // Http holds the only reference, so replacing the backend later destroys this one on the
        // spot.
        Http::SetBackend(std::make_shared<CurlHttpBackend>(options));
    }

    HttpResponse Fetch(const std::string& url) {
        AsyncResult<HttpResponse> result = Http::Get(url);
        // The reply arrives from another thread at an unknown time, so this drains repeatedly
        // where the fake's Fetch needs a single drain.
        EXPECT_TRUE(DrainUntilDone(result)) << url;
        return result.IsDone() ? result.Value() : HttpResponse{};
    }

    // Being a member, it is destroyed after TearDown has dropped the backend, so the server is
    // still up while open transfers are cancelled.
    LoopbackServer server;
};

TEST_F(CurlHttp, ReportsBodyStatusAndRedirects) {
    struct Case {
        const char* path;
        HttpOutcome outcome;
        long status;
        const char* body;
    };
    const Case cases[] = {
        {"/ok", HttpOutcome::Success, 200, "hello"},
        {"/missing", HttpOutcome::HttpError, 404, "{\"success\":false}"},
        {"/broken", HttpOutcome::HttpError, 500, "oops"},
        {"/redirect", HttpOutcome::Success, 200, "hello"},
    };
    for (const Case& c : cases) {
        const HttpResponse response = Fetch(server.Url(c.path));
        EXPECT_EQ(response.outcome, c.outcome) << c.path << ": " << response.error;
        EXPECT_EQ(response.statusCode, c.status) << c.path;
        EXPECT_EQ(response.body, c.body) << c.path;
    }
}

TEST_F(CurlHttp, EndlessRedirectsEndAsConnectionError) {
    const HttpResponse response = Fetch(server.Url("/loop"));
    EXPECT_EQ(response.outcome, HttpOutcome::ConnectionError);
    // The redirect answers did carry a status, but none of them was final, so 0 is reported.
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_FALSE(response.error.empty());
}

TEST_F(CurlHttp, RefusedConnectionIsConnectionError) {
    // A loopback port that turns connections away, held for the length of the test.
    const testing_support::LoopbackPort closed(testing_support::LoopbackPort::Mode::Refusing);
    ASSERT_GT(closed.Port(), 0);
    const HttpResponse response = Fetch(closed.Url("/ok"));
    EXPECT_EQ(response.outcome, HttpOutcome::ConnectionError);
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(response.body.empty());
}

TEST_F(CurlHttp, StalledServerTimesOutAsConnectionError) {
    auto backend = std::make_shared<CurlHttpBackend>();
    // 5 s to connect but 200 ms in total. The connection succeeds and the handler keeps silent, so
    // the total limit is the one that ends the request.
    backend->SetTimeouts(5s, 200ms);
    Http::SetBackend(backend);
    const HttpResponse response = Fetch(server.Url("/stall"));
    EXPECT_EQ(response.outcome, HttpOutcome::ConnectionError);
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
}

TEST_F(CurlHttp, QueryValuesArriveIntact) {
    const std::string persian = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xAF\xD9\x86\xDB\x8C\xD8\xA7";
    // The values hold the characters that could cut a URL apart, and one name holds "&" and "="
    // too. If any were sent unescaped, the server would see other parameters.
    const Http::QueryParameters query = {
        {"date", "2024-05-11"},
        {"tricky", "a&b=c d+e?f#g%h"},
        {"word", persian},
        {"x&y=z", "1"},
    };
    const HttpResponse response = Fetch(Http::BuildUrl(server.Url(""), "/echo", query));
    ASSERT_EQ(response.outcome, HttpOutcome::Success) << response.error;

    // Values are arrays because /echo collects them by name.
    const nlohmann::json expected = {
        {"date", {"2024-05-11"}},
        {"tricky", {"a&b=c d+e?f#g%h"}},
        {"word", {persian}},
        {"x&y=z", {"1"}},
    };
    EXPECT_EQ(nlohmann::json::parse(response.body), expected) << response.body;
}

TEST_F(CurlHttp, CompletesOnTheMainThreadOnlyWhenDrained) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int runs = 0;
    AsyncResult<HttpResponse> result = Http::Get(server.Url("/ok"));
    result.Then([&](const HttpResponse&) {
        ranOn = std::this_thread::get_id();
        ++runs;
    });

    // Looks at the queue without draining it, which proves that the transfer is over while the
    // result is still pending.
    ASSERT_TRUE(WaitUntil([] { return MainThreadQueue::HasPending(); }));
    EXPECT_FALSE(result.IsDone()) << "the transfer is over but nothing was drained yet";
    EXPECT_EQ(runs, 0);

    MainThreadQueue::Drain();
    ASSERT_TRUE(result.IsDone());
    EXPECT_EQ(result.Value().body, "hello");
    EXPECT_EQ(runs, 1);
    // The transfer ran elsewhere, but the continuation ran on the thread that called Drain.
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(CurlHttp, SlowRequestDoesNotHoldBackOthers) {
    AsyncResult<HttpResponse> slow = Http::Get(server.Url("/stall"));
    // Without this wait /ok might be answered before the slow request had even been sent, and the
    // test would prove nothing.
    ASSERT_TRUE(server.WaitForStalled(1));

    EXPECT_EQ(Fetch(server.Url("/ok")).body, "hello");
    EXPECT_FALSE(slow.IsDone());

    // Lets the stalled handler answer, and the slow request then ends normally with its own body.
    server.Release();
    ASSERT_TRUE(DrainUntilDone(slow));
    EXPECT_EQ(slow.Value().outcome, HttpOutcome::Success);
    EXPECT_EQ(slow.Value().body, "late");
}

TEST_F(CurlHttp, DestroyingTheBackendMidRequestCancelsIt) {
    AsyncResult<HttpResponse> inFlight = Http::Get(server.Url("/stall"));
    AsyncResult<HttpResponse> second = Http::Get(server.Url("/stall"));
    // Both requests have reached their handlers, so the cancel meets transfers that are truly
    // under way.
    ASSERT_TRUE(server.WaitForStalled(2));

    Http::SetBackend(nullptr);  // the only owner: joins the worker before returning
    EXPECT_TRUE(MainThreadQueue::HasPending()) << "cancellations were posted before it returned";
    MainThreadQueue::Drain();
    // Cancelled requests are completed with an error and not forgotten, so code waiting on them
    // goes on.
    for (const auto* result : {&inFlight, &second}) {
        ASSERT_TRUE(result->IsDone());
        EXPECT_EQ(result->Value().outcome, HttpOutcome::ConnectionError);
        EXPECT_NE(result->Value().error.find("cancelled"), std::string::npos);
    }
}

TEST_F(CurlHttp, UntrustedCertificateIsConnectionError) {
    // The backend from SetUp was given no extra certificates, so nothing vouches for this server.
    SelfSignedServer secure;
    ASSERT_TRUE(secure.Bound());
    const HttpResponse response = Fetch(secure.Url("/ok"));
    EXPECT_EQ(response.outcome, HttpOutcome::ConnectionError) << "certificate checks must stay on";
    EXPECT_TRUE(response.body.empty());
    // The message shows that the certificate was the reason, and not, say, a failed connection.
    EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
}

TEST_F(CurlHttp, OversizedBodyIsConnectionError) {
    CurlHttpBackend::Options options;
    options.maxBodyBytes = 4;  // "hello" is five
    Http::SetBackend(std::make_shared<CurlHttpBackend>(options));
    const HttpResponse response = Fetch(server.Url("/ok"));
    EXPECT_EQ(response.outcome, HttpOutcome::ConnectionError);
    // The part that did fit is not handed over, so a cut-off body cannot be taken for a whole one.
    EXPECT_TRUE(response.body.empty());
}

TEST_F(CurlHttp, PlainHttpToAnotherMachineIsRefusedWithALogLine) {
    testing_support::ExpectLog expected(
        LogLevel::Warning,
        "HTTP: refused \"http://words.example.invalid/games/x\": plain http is allowed only to "
        "this machine");
    // Empties the capture, so the search below sees only what this request logged.
    Log::TakeCaptured();
    const HttpResponse response = Fetch("http://words.example.invalid/games/x");
    EXPECT_EQ(response.outcome, HttpOutcome::ConnectionError);
    // Names under .invalid never resolve, so an error about the lookup would be possible too. This
    // text shows that the policy refused the URL.
    EXPECT_NE(response.error.find("plain http is allowed only to this machine"), std::string::npos)
        << response.error;
    bool logged = false;
    for (const LogEntry& line : Log::TakeCaptured()) {
        logged = logged || (line.level == LogLevel::Warning &&
                            line.text.find("words.example.invalid") != std::string::npos);
    }
    EXPECT_TRUE(logged);
}

// Whether this machine reaches an IPv4 loopback port through an IPv4-mapped IPv6 address.
bool MappedLoopbackWorks(int port) {
    const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    // The braces zero the fields that are not set below.
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET6, "::ffff:127.0.0.1", &address.sin6_addr);
    // A real connection to the running server. It is closed at once, since only the fact that it
    // worked matters.
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

TEST_F(CurlHttp, EveryRedirectIsCheckedAgainstThePolicy) {
    // The redirect leads back to the same server, so where this works a client that did not check
    // the target would get "hello". Elsewhere the connection itself would fail and the test would
    // show less.
    if (!MappedLoopbackWorks(server.Port())) {
        GTEST_SKIP() << "no IPv4-mapped IPv6 here";
    }
    testing_support::ExpectLog expected(LogLevel::Warning,
                                        "HTTP: refused \"http://[::ffff:127.0.0.1]:");
    Log::TakeCaptured();
    // The first URL is allowed as loopback; it is the target of the redirect that has to be
    // refused.
    const HttpResponse response = Fetch(server.Url("/mapped"));
    EXPECT_EQ(response.outcome, HttpOutcome::ConnectionError);
    EXPECT_TRUE(response.body.empty());
    EXPECT_NE(response.error.find("plain http is allowed only to this machine"), std::string::npos)
        << response.error;
}

TEST_F(CurlHttp, ARedirectFromHttpsToHttpIsRefused) {
    testing_support::ExpectLog expected(LogLevel::Warning,
                                        "HTTP: refused a redirect from https to plain http");
    // The plain target is the fixture's own /ok, which may be fetched directly. What gets refused
    // is therefore the step down from https, and not the address.
    TrustableTlsServer secure(server.Url("/ok"));
    ASSERT_TRUE(secure.Bound());
    CurlHttpBackend::Options options;
    options.connectTimeout = 5s;
    options.totalTimeout = 8s;
    // Makes the backend accept this server's certificate, without which both fetches would fail
    // before any redirect.
    options.trustedCertificatesPem = secure.TrustedPem();
    Http::SetBackend(std::make_shared<CurlHttpBackend>(options));

    // A redirect that stays on https goes through. This shows that the certificate is accepted and
    // redirects are followed, so the failure below has another cause.
    const HttpResponse same = Fetch(secure.Url("/to-https"));
    EXPECT_EQ(same.outcome, HttpOutcome::Success) << same.error;
    EXPECT_EQ(same.body, "secret");

    const HttpResponse down = Fetch(secure.Url("/to-http"));
    EXPECT_EQ(down.outcome, HttpOutcome::ConnectionError);
    EXPECT_TRUE(down.body.empty());
    EXPECT_NE(down.error.find("https to plain http"), std::string::npos) << down.error;
}

TEST_F(CurlHttp, RejectsSchemesOtherThanHttp) {
    testing_support::ExpectLog expected(
        LogLevel::Warning, "HTTP: refused \"file:///etc/hostname\": not an http or https URL");
    // libcurl can read file URLs itself, so the scheme has to be refused before the transfer; an
    // empty body shows that no file content came back.
    const HttpResponse response = Fetch("file:///etc/hostname");
    EXPECT_EQ(response.outcome, HttpOutcome::ConnectionError);
    EXPECT_TRUE(response.body.empty());
}

}  // namespace
}  // namespace engine

// The daily word and the network date through the real libcurl backend, against a small
// fault-injecting server on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/CurlHttpBackend.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Data.h"
#include "game/flow/WordManagerDaily.h"
#include "game/online/WorldTimeAPI.h"
#include "game/services/BuildSettings.h"
#include "tests/support/ExpectLog.h"

namespace game {
namespace {

using namespace std::chrono_literals;
constexpr auto kPatience = 10s;  // a safety bound; every wait ends when its condition holds

// Picks the reply that Daily() gives. Its switch has no default, so a new value needs a case
// there, or the reply goes out without content.
enum class Fault { Word, ShortWord, NoWord, NoData, NotJson, NotFound, Reset, Slow };

// Answers the daily word and the world time as the test says, on a free loopback port.
class FaultServer {
public:
    // Routes are registered and the port is bound before the thread starts, so no request can
    // arrive before its handler exists and port_ is known to the test thread. If binding fails,
    // port_ is not positive, no thread starts and Listening() stays false, which the tests assert
    // on.
    FaultServer() {
        server_.set_tcp_nodelay(true);
        // An idle connection kept open by the client holds a worker for about a second at most,
        // which keeps shutdown short.
        server_.set_keep_alive_timeout(1);
        server_.Get(
            "/games/getDailyDataByPackageName",
            [this](const httplib::Request& req, httplib::Response& res) { Daily(req, res); });
        server_.Get("/api/ip", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.status = timeStatus_;
            res.set_content(timeBody_, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ > 0) {
            thread_ = std::thread([this] { server_.listen_after_bind(); });
            // stop() before the loop runs would be missed: wait until it listens.
            const auto deadline = std::chrono::steady_clock::now() + kPatience;
            while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(1ms);
            }
        }
    }
    // Release() comes first because a handler held in Fault::Slow would otherwise keep join()
    // waiting for up to kPatience. The thread has to be joined before the members it uses are
    // destroyed, and it does not exist if binding failed.
    ~FaultServer() {
        Release();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    bool Listening() const { return port_ > 0 && server_.is_running(); }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void SetFault(Fault fault) {
        std::lock_guard lock(mutex_);
        fault_ = fault;
    }
    void SetTime(int status, std::string body) {
        std::lock_guard lock(mutex_);
        timeStatus_ = status;
        timeBody_ = std::move(body);
    }
    std::string LastQuery() {
        std::lock_guard lock(mutex_);
        return lastQuery_;
    }
    // Returns true once a slow request has reached its handler, or false after kPatience.
    // slowWaiting_ is never set back, so this tells of the first slow request only; a fresh server
    // per test keeps that enough.
    bool WaitForSlow() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [this] { return slowWaiting_; });
    }
    // The flag is set under the lock so that a handler about to wait can't miss it. It stays set,
    // so later slow requests are answered at once.
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    // Runs on a server thread and holds the lock throughout, except while the slow case waits. The
    // query is rebuilt from its decoded parameters in a fixed order, so a test can compare it
    // without depending on the order or escaping in the URL.
    void Daily(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        lastQuery_ = "date=" + req.get_param_value("date") +
                     "&packageName=" + req.get_param_value("packageName");
        const std::string word =
            R"({"success":true,"status":200,"message":"ok","data":{"SecretWord":"ستاره"}})";
        switch (fault_) {
            case Fault::Word:
                res.set_content(word, "application/json");
                return;
            case Fault::ShortWord:
                res.set_content(R"({"success":true,"data":{"SecretWord":"ستا"}})",
                                "application/json");
                return;
            case Fault::NoWord:
                res.set_content(R"({"success":false,"status":404,"message":"no word today"})",
                                "application/json");
                return;
            case Fault::NoData:
                res.set_content(R"({"success":true,"status":200,"message":"empty"})",
                                "application/json");
                return;
            case Fault::NotJson:
                res.set_content("<html>maintenance</html>", "text/html");
                return;
            case Fault::NotFound:
                res.status = 404;
                res.set_content(R"({"success":false,"message":"unknown package"})",
                                "application/json");
                return;
            case Fault::Reset:
                // Promises a body and hangs up after a few bytes.
                res.set_content_provider(1000, "application/json",
                                         [](size_t, size_t, httplib::DataSink& sink) {
                                             // Six bytes of the promised 1000 go out, and
                                             // returning false then drops the connection, so the
                                             // client sees a transfer cut short and not a short
                                             // but complete body.
                                             sink.write("{\"succ", 6);
                                             return false;
                                         });
                return;
            case Fault::Slow:
                slowWaiting_ = true;
                changed_.notify_all();
                // The wait gives up the lock, without which Release() and the setters would block
                // on the test thread. If nobody releases it in time, the word is sent all the
                // same.
                changed_.wait_for(lock, kPatience, [this] { return released_; });
                res.set_content(word, "application/json");
                return;
        }
    }

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    // Guards the fault, the time reply, the last query and the two flags, which the test thread
    // and the server threads share.
    std::mutex mutex_;
    std::condition_variable changed_;
    Fault fault_ = Fault::Word;
    int timeStatus_ = 200;
    std::string timeBody_ = R"({"datetime":"2024-05-11T23:59:59.999+03:30"})";
    std::string lastQuery_;
    bool slowWaiting_ = false;
    bool released_ = false;
};

class DailyOverHttp : public ::testing::Test {
protected:
    // The address has to be in the environment before Reload(), and the settings reloaded before a
    // component asks for them. The log is emptied last, so lines from the setup are not taken for
    // a test's own.
    void SetUp() override {
        ASSERT_TRUE(server.Listening());
        setenv("TIRVANDEL_BACKEND_URL", server.Base().c_str(), 1);
        setenv("TIRVANDEL_WORLD_TIME_URL", server.Base().c_str(), 1);
        BuildSettings::Reload();
        engine::Engine::Reset();
        engine::PlayerPrefs::SetBackend(nullptr);
        Data::Reset();
        engine::CurlHttpBackend::Options options;
        options.connectTimeout = 5s;
        // Shorter than the 10 s of kPatience, so a stuck transfer ends as a failed request before
        // FramesUntil() gives up waiting.
        options.totalTimeout = 8s;
        engine::Http::SetBackend(std::make_shared<engine::CurlHttpBackend>(options));
        engine::Log::TakeCaptured();
    }
    // Runs while the server member still exists, since that is destroyed after TearDown(). The
    // variables are removed before Reload(), so later tests get the defaults and not the address
    // of a stopped server.
    void TearDown() override {
        engine::Engine::Reset();
        engine::Http::SetBackend(nullptr);
        unsetenv("TIRVANDEL_BACKEND_URL");
        unsetenv("TIRVANDEL_WORLD_TIME_URL");
        BuildSettings::Reload();
        engine::Log::TakeCaptured();
    }

    // Runs frames in real time until `done` holds.
    template <class Done>
    static bool FramesUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        // One tick runs before the first check, because a new component may not have begun its
        // request yet and a condition such as "not fetching" could hold too early.
        engine::Engine::Tick(1.0 / 60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            // Gives the transfer real time to move on. Game time advances 1/60 s per pass whatever
            // the real time taken, so the limit is measured on the steady clock and not in frames.
            std::this_thread::sleep_for(1ms);
            engine::Engine::Tick(1.0 / 60);
        }
        return true;
    }

    // Both popups start hidden, so one seen active later was shown by the component. They are
    // wired before the first tick, and the caller gets them back through the reference parameters.
    static WordManagerDaily* CreateWords(engine::GameObject*& loading,
                                         engine::GameObject*& errorPopup) {
        auto& world = engine::World::Current();
        loading = world.CreateObject("loading");
        errorPopup = world.CreateObject("error");
        loading->SetActive(false);
        errorPopup->SetActive(false);
        auto* words = world.CreateObject("words")->AddComponent<WordManagerDaily>();
        words->loadingWordPopup = loading;
        words->errorPopup = errorPopup;
        return words;
    }

    FaultServer server;
};

TEST_F(DailyOverHttp, EveryServerReplyEndsInItsWord) {
    struct Case {
        Fault fault;
        const char16_t* word;
        bool error;
        // The lines the reply gives: the word source's, and the JSON reader's before it.
        std::vector<std::pair<engine::LogLevel, const char*>> logged;
    };
    using engine::LogLevel;
    // Three outcomes are told apart by their word: the server's own, one for a proper reply
    // without a word (a warning), and one for a failure (an error). NoWord has 404 only inside a
    // body sent with HTTP 200, so it is the second kind; NotFound is a real HTTP 404 and the
    // third. ShortWord has three letters where five are needed.
    const Case cases[] = {
        {Fault::Word, u"ستاره", false, {}},
        {Fault::ShortWord,
         u"خطاطی",
         true,
         {{LogLevel::Error, "API Error: the daily word \"ستا\" is not five letters"}}},
        {Fault::NoWord, u"ندارد", true, {{LogLevel::Warning, "API Warning: no word today"}}},
        {Fault::NoData, u"ندارد", true, {{LogLevel::Warning, "API Warning: empty"}}},
        {Fault::NotJson,
         u"خطاطی",
         true,
         {{LogLevel::Warning, "JsonReader: malformed JSON"}, {LogLevel::Error, "Parsing Error: "}}},
        {Fault::NotFound, u"خطاطی", true, {{LogLevel::Error, "API Error: HTTP/1.1 404 Not Found"}}},
        {Fault::Reset, u"خطاطی", true, {{LogLevel::Error, "API Error: transfer closed with"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        // Registered before the request and kept until the end of the row, so they cover the lines
        // logged while frames run.
        std::vector<std::unique_ptr<testing_support::ExpectLog>> expected;
        for (const auto& [level, fragment] : c.logged) {
            expected.push_back(std::make_unique<testing_support::ExpectLog>(level, fragment));
        }
        engine::Engine::Reset();
        // Set before the component is created, because the request carries this date; the query
        // check at the end of the row expects it as 2024-05-11.
        Data::realTimeNow = {2024, 5, 11, 9, 0, 0};
        server.SetFault(c.fault);
        engine::GameObject* loading = nullptr;
        engine::GameObject* errorPopup = nullptr;
        WordManagerDaily* words = CreateWords(loading, errorPopup);
        ASSERT_TRUE(FramesUntil([&] { return !words->IsFetching(); }));
        EXPECT_EQ(words->secretWord, c.word);
        EXPECT_EQ(errorPopup->activeSelf(), c.error);
        EXPECT_FALSE(loading->activeSelf());
        EXPECT_EQ(server.LastQuery(), "date=2024-05-11&packageName=com.qavr.tirvandel");
    }
}

TEST_F(DailyOverHttp, TheLoadingPopupShowsWhileASlowReplyRuns) {
    Data::realTimeNow = {2024, 5, 11, 9, 0, 0};
    server.SetFault(Fault::Slow);
    engine::GameObject* loading = nullptr;
    engine::GameObject* errorPopup = nullptr;
    WordManagerDaily* words = CreateWords(loading, errorPopup);
    engine::Engine::Tick(1.0 / 60);
    // Makes sure the request is held at the server before the popup is checked; without it the
    // ticks below might run before the request had even arrived.
    ASSERT_TRUE(server.WaitForSlow());
    for (int i = 0; i < 5; ++i) {
        engine::Engine::Tick(1.0 / 60);
    }
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_TRUE(words->IsFetching());
    server.Release();
    ASSERT_TRUE(FramesUntil([&] { return !words->IsFetching(); }));
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(words->secretWord, u"ستاره");
}

TEST_F(DailyOverHttp, AnUnreachableBackendIsTheFailureScreen) {
    // The fixture's server would answer with a good word, so a request that went there by mistake
    // would show up as a wrong result.
    server.SetFault(Fault::Word);
    // A port nobody listens on: the server's own, once it has stopped.
    {
        FaultServer gone;
        ASSERT_TRUE(gone.Listening());
        // setenv copies the text, so the address outlives this block while the server behind it
        // stops at the closing brace. Reload() then has to run before the component is created.
        setenv("TIRVANDEL_BACKEND_URL", gone.Base().c_str(), 1);
    }
    BuildSettings::Reload();
    testing_support::ExpectLog refused(engine::LogLevel::Error, "Couldn't connect to server");
    engine::GameObject* loading = nullptr;
    engine::GameObject* errorPopup = nullptr;
    WordManagerDaily* words = CreateWords(loading, errorPopup);
    ASSERT_TRUE(FramesUntil([&] { return !words->IsFetching(); }));
    EXPECT_EQ(words->secretWord, u"خطاطی");
    EXPECT_TRUE(errorPopup->activeSelf());
}

TEST_F(DailyOverHttp, TheNetworkDateFromGoodAndBadTimeReplies) {
    struct Case {
        int status;
        const char* body;
        bool okay;
        bool malformed = false;  // the JSON reader warns of it
    };
    // Success needs HTTP 200, valid JSON and a datetime that parses; utc_datetime does not stand
    // in for it. The first row is a millisecond before midnight, so rounding up would give
    // 05/12/2024.
    const Case cases[] = {
        {200, R"({"datetime":"2024-05-11T23:59:59.999+03:30","utc_offset":"+03:30"})", true},
        {200, "it is late", false, true},
        {200, R"({"utc_datetime":"2024-05-11T20:29:59Z"})", false},
        {200, R"({"datetime":"tomorrow"})", false},
        {503, R"({"error":"busy"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::optional<testing_support::ExpectLog> malformed;
        if (c.malformed) {
            malformed.emplace(engine::LogLevel::Warning, "JsonReader: malformed JSON");
        }
        engine::Engine::Reset();
        // Clears the date and the success flag of the row before; otherwise the good first reply
        // could make the failing rows look successful.
        Data::Reset();
        server.SetTime(c.status, c.body);
        auto* api = engine::World::Current().CreateObject("time")->AddComponent<WorldTimeAPI>();
        ASSERT_TRUE(FramesUntil([&] { return !api->IsFirstFetchPending(); }));
        EXPECT_EQ(Data::isFetchingOkay, c.okay);
        // After a failed fetch the date remains at its minimum, 1 January of year 1, and does not
        // fall back to the device's date.
        EXPECT_EQ(WorldTimeAPI::GetCurrentDateString(), c.okay ? "05/11/2024" : "01/01/0001");
    }
}

}  // namespace
}  // namespace game

#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

namespace scenario {

// The daily mode's outside services for scenario tests, on 127.0.0.1 and a free port: the
// world time ("/api/ip"), the time file ("/sync.txt") and the backend's daily word. Each can be
// told to fail its first requests or to answer slowly.
class DailyServer {
public:
    struct Endpoint {
        int failFirst = 0;  // the first N requests answer 500
        std::chrono::milliseconds delay{0};
        std::atomic<int> requests{0};
    };

    DailyServer();
    ~DailyServer();
    DailyServer(const DailyServer&) = delete;
    DailyServer& operator=(const DailyServer&) = delete;

    std::string BaseUrl() const;
    // The environment that points the game here.
    std::string Environment() const;

    // The `datetime` member of the world-time reply.
    void SetDateTime(std::string datetime);
    // The word for a date ("yyyy-MM-dd"); other dates get the backend's "no word" reply.
    void SetWord(std::string date, std::string word);
    // Sets failures and delays before a run; clears the request counts.
    Endpoint& time() { return time_; }
    Endpoint& word() { return word_; }
    std::string LastWordQuery() const;

private:
    // Answers 500 while the endpoint is to fail, after its delay; true when it did.
    bool Fault(Endpoint& endpoint, httplib::Response& res);

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::string datetime_ = "2024-05-20T10:00:00.123456+03:30";
    std::map<std::string, std::string> words_;
    std::string lastWordQuery_;
    Endpoint time_;
    Endpoint word_;
};

}  // namespace scenario

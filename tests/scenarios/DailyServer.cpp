/*
 * Stands in for the daily mode's web services with an HTTP server that runs on its own thread
 * while the test drives the game. The handlers answer from the date and words the test has set,
 * and mutex_ guards these and the last query, since both sides use them. World-time and word
 * requests pass through Fault first, which counts them and may delay or fail them. Set failures
 * and delays before the game starts, as those two fields have no lock.
 */
#include "DailyServer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace scenario {

DailyServer::DailyServer() {
    server_.set_tcp_nodelay(true);
    server_.Get("/api/ip", [this](const httplib::Request&, httplib::Response& res) {
        if (Fault(time_, res)) {
            return;
        }
        std::lock_guard lock(mutex_);
        res.set_content(nlohmann::json{{"datetime", datetime_}, {"timezone", "Asia/Tehran"}}.dump(),
                        "application/json");
    });
    server_.Get("/sync.txt", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        // "yyyy-MM-dd HH:mm:ss" from the same time the world-time reply gives.
        std::string text = datetime_.substr(0, 19);
        // Cuts "2024-05-20T10:00:00.123456+03:30" to its first 19 characters and puts a space in
        // place of the T; the size check covers a shorter string set by a test.
        if (text.size() > 10) {
            text[10] = ' ';
        }
        res.set_content(text, "text/plain");
    });
    server_.Get("/games/getDailyDataByPackageName", [this](const httplib::Request& req,
                                                           httplib::Response& res) {
        {
            // The query is noted before Fault, so a request that fails still shows up in it. The
            // inner block frees the lock before Fault may sleep.
            std::lock_guard lock(mutex_);
            lastWordQuery_ = "date=" + req.get_param_value("date") +
                             "&packageName=" + req.get_param_value("packageName");
        }
        if (Fault(word_, res)) {
            return;
        }
        std::lock_guard lock(mutex_);
        const auto found = words_.find(req.get_param_value("date"));
        nlohmann::json reply;
        if (req.get_param_value("packageName") == "com.qavr.tirvandel" && found != words_.end()) {
            reply = {{"success", true},
                     {"status", 200},
                     {"message", "ok"},
                     {"data", {{"SecretWord", found->second}}}};
        } else {
            // The 404 is only in the JSON body; the HTTP status itself stays 200, unlike a failure
            // made by Fault.
            reply = {{"success", false}, {"status", 404}, {"message", "no word"}};
        }
        res.set_content(reply.dump(), "application/json");
    });
    // Binding here, before the thread starts, makes the port known to BaseUrl once the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        ADD_FAILURE() << "the daily test server cannot bind a loopback port";
        return;
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
}

DailyServer::~DailyServer() {
    server_.stop();
    // No thread was started if the bind failed. Otherwise it must be joined before the members its
    // handlers use are destroyed.
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::string DailyServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string DailyServer::Environment() const {
    const std::string base = BaseUrl();
    return "TIRVANDEL_BACKEND_URL=" + base + " TIRVANDEL_WORLD_TIME_URL=" + base +
           " TIRVANDEL_TIME_FILE_URL=" + base;
}

void DailyServer::SetDateTime(std::string datetime) {
    std::lock_guard lock(mutex_);
    datetime_ = std::move(datetime);
}

void DailyServer::SetWord(std::string date, std::string word) {
    std::lock_guard lock(mutex_);
    words_[std::move(date)] = std::move(word);
}

std::string DailyServer::LastWordQuery() const {
    std::lock_guard lock(mutex_);
    return lastWordQuery_;
}

bool DailyServer::Fault(Endpoint& endpoint, httplib::Response& res) {
    // The atomic post-increment gives each request its own index from 0: with failFirst 1, request
    // 0 gets the 500 and request 1 is answered.
    const int index = endpoint.requests++;
    if (endpoint.delay.count() > 0) {
        std::this_thread::sleep_for(endpoint.delay);
    }
    if (index < endpoint.failFirst) {
        res.status = 500;
        res.set_content(R"({"success":false,"message":"server error"})", "application/json");
        return true;
    }
    return false;
}

}  // namespace scenario

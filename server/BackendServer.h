#pragma once

#include <memory>
#include <optional>
#include <string>

#include "server/Replies.h"
#include "server/StaticFiles.h"

namespace httplib {
class Server;
}

namespace server {

// The HTTP front of the replies: routes, one log line per request on standard error, and a JSON
// body on every error. Bind, then Run on one thread; Stop may come from any other.
class BackendServer {
public:
    BackendServer(const Replies& replies, std::optional<StaticFiles> webRoot);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // The port bound (a free one when `port` is 0), or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when it could not serve at all.
    bool Run();
    void Stop();

private:
    const Replies& replies_;
    std::optional<StaticFiles> webRoot_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace server

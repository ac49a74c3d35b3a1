#include "server/BackendServer.h"

#include <httplib.h>

#include <cstdio>

namespace server {

namespace {

void Send(httplib::Response& res, const Reply& reply) {
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
}

// The API is public and read-only, so a page from any origin may call it (the game's own page is
// served from here, but a copy may live on a static host or a CDN).
void AllowAnyOrigin(httplib::Response& res) {
    res.set_header("Access-Control-Allow-Origin", "*");
}

void SendApi(httplib::Response& res, const Reply& reply) {
    AllowAnyOrigin(res);
    Send(res, reply);
}

// Request targets come from outside: keep them to printable ASCII in the log.
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text.substr(0, 512)) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return text.size() > 512 ? out + "..." : out;
}

}  // namespace

BackendServer::BackendServer(const Replies& replies, std::optional<StaticFiles> webRoot)
    : replies_(replies), webRoot_(std::move(webRoot)), http_(std::make_unique<httplib::Server>()) {
    httplib::Server& http = *http_;
    http.set_tcp_nodelay(true);
    // Without SO_REUSEPORT (the library's default) a second server on a taken port fails to
    // bind instead of sharing the port with the first.
    http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http.set_payload_max_length(64 * 1024);

    http.Get("/games/getDailyDataByPackageName",
             [this](const httplib::Request& req, httplib::Response& res) {
                 SendApi(res, replies_.DailyData(req.params));
             });
    http.Get("/games/getGameByPackageName",
             [this](const httplib::Request& req, httplib::Response& res) {
                 SendApi(res, replies_.Game(req.params));
             });
    http.Get("/api/ip", [this](const httplib::Request&, httplib::Response& res) {
        SendApi(res, replies_.WorldTime());
    });
    http.Get("/sync.txt", [this](const httplib::Request&, httplib::Response& res) {
        SendApi(res, replies_.SyncText());
    });
    http.Get("/remote-config", [this](const httplib::Request&, httplib::Response& res) {
        SendApi(res, replies_.RemoteConfig());
    });
    // Registered last, so it only sees what no endpoint took.
    http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        if (webRoot_) {
            // Asked again on every visit, so a new build is seen at once; an unchanged file is
            // not sent again.
            const std::string version = webRoot_->Version(req.path);
            if (!version.empty() &&
                StaticFiles::Matches(req.get_header_value("If-None-Match"), version)) {
                res.set_header("Cache-Control", "no-cache");
                res.set_header("ETag", version);
                res.status = 304;
                return;
            }
            if (const auto file = webRoot_->Serve(req.path)) {
                res.set_header("Cache-Control", "no-cache");
                if (!version.empty()) {
                    res.set_header("ETag", version);
                }
                Send(res, *file);
                return;
            }
        }
        SendApi(res, Replies::Error(404, "no such endpoint"));
    });
    // A browser asks first before a request it would not send on its own (another header, say).
    http.Options(".*", [](const httplib::Request&, httplib::Response& res) {
        AllowAnyOrigin(res);
        res.set_header("Access-Control-Allow-Methods", "GET, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", "*");
        res.set_header("Access-Control-Max-Age", "86400");
        res.status = 204;
    });

    // Whatever the HTTP layer refused on its own (a request it could not read, another method).
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            const int status = res.status;
            SendApi(res, Replies::Error(status, status == 404 ? "no such endpoint"
                                                              : "request not understood"));
        }
    });
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::fprintf(stderr, "%s \"%s %s\" %d %zu\n",
                     req.remote_addr.empty() ? "-" : Printable(req.remote_addr).c_str(),
                     Printable(req.method).c_str(), Printable(req.target).c_str(), res.status,
                     res.body.size());
    });
}

BackendServer::~BackendServer() = default;

int BackendServer::Bind(const std::string& host, int port) {
    if (port == 0) {
        return http_->bind_to_any_port(host);
    }
    return http_->bind_to_port(host, port) ? port : -1;
}

bool BackendServer::Run() {
    return http_->listen_after_bind();
}

void BackendServer::Stop() {
    http_->stop();
}

}  // namespace server

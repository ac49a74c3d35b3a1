/*
 * Runs the server program with real command-line options and talks to it over the loopback
 * address. A test writes its input files to a temporary folder, starts the server on port 0, and
 * makes sure it is listening before it uses the port. Requests go through an HTTP client, or as
 * raw bytes where a client would not send them as written. Stop() ends the program and gives its
 * exit status, and the error output collected in a file serves as the log to check. Exports and
 * refused starts run to their end instead.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ServerProcess.h"
#include "TempFolder.h"

namespace {

using nlohmann::json;
using servertest::ReadFile;
using servertest::ServerProcess;
using servertest::TempFolder;

const std::string kPackage = "com.qavr.tirvandel";

// Both parts go into the query as they are, without escaping, so a caller can pass percent codes
// and have them reach the server untouched.
std::string DailyPath(const std::string& date, const std::string& package = kPackage) {
    return "/games/getDailyDataByPackageName?date=" + date + "&packageName=" + package;
}

// GET on the server; the status and body, or status -1 when there was no answer.
std::pair<int, std::string> Get(const ServerProcess& server, const std::string& target) {
    // Each call makes its own client, so no connection is shared between requests. The timeouts
    // turn a server that hangs into a failed test instead of a stuck one.
    httplib::Client client("127.0.0.1", server.port());
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    const auto result = client.Get(target.c_str());
    if (!result) {
        return {-1, ""};
    }
    return {result->status, result->body};
}

// Sends raw bytes and returns the one answer: its head and as much body as it announces.
std::string RawExchange(int port, const std::string& request) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // After ten seconds without data recv fails, the loop ends, and whatever has arrived by then
    // is returned.
    const timeval patience{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    // A failed connection or a partial send leaves the answer empty. MSG_NOSIGNAL makes a closed
    // connection an error of send; otherwise SIGPIPE would end the test program.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0) {
            answer.append(buffer, static_cast<std::size_t>(got));
            // The head may arrive in pieces, so the whole answer is searched again after each
            // read. The 16 skips "Content-Length: " and the 4 skips the blank line: a head ending
            // at offset 100 with a length of 20 is complete at 124 bytes. If no length is
            // announced, reading goes on until the server closes or the wait runs out.
            const std::size_t headEnd = answer.find("\r\n\r\n");
            const std::size_t length = answer.find("Content-Length: ");
            if (headEnd != std::string::npos && length != std::string::npos &&
                answer.size() >= headEnd + 4 + std::stoul(answer.substr(length + 16))) {
                break;
            }
        }
    }
    close(fd);
    return answer;
}

// Counts newlines, so a last line that was not finished would be missed.
int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ServerBinary, AnswersEveryEndpointLogsEachRequestAndStopsCleanly) {
    TempFolder folder;
    const auto err = folder.path() / "err.txt";
    // Port 0 lets the system pick a free port, which the server then reports in its first line.
    // The clock given by --now stands still: the two time replies below both show exactly
    // midnight.
    ServerProcess server({"--host", "127.0.0.1", "--port", "0", "--now", "2024-05-11 20:30:00"},
                         err);
    ASSERT_TRUE(server.listening()) << server.line() << ReadFile(err);
    EXPECT_EQ(server.line(), "tirvandel-server: listening on http://127.0.0.1:" +
                                 std::to_string(server.port()) + "\n");

    // Midnight in Tehran is 20:30 UTC.
    auto [status, body] = Get(server, "/api/ip");
    ASSERT_EQ(status, 200);
    EXPECT_EQ(json::parse(body)["datetime"], "2024-05-12T00:00:00.000000+03:30");
    EXPECT_EQ(Get(server, "/sync.txt"), std::make_pair(200, std::string("2024-05-12 00:00:00")));

    std::tie(status, body) = Get(server, DailyPath("2024-05-12"));
    ASSERT_EQ(status, 200);
    json daily = json::parse(body);
    EXPECT_EQ(daily["success"], true);
    EXPECT_TRUE(daily["data"]["SecretWord"].is_string());

    // Bad queries are refused inside an HTTP 200 reply. In the last one %25 decodes to a percent
    // sign and %00 to a zero byte, so the date is odd but the request itself is readable.
    for (const std::string& bad :
         {DailyPath("2024-13-40"), DailyPath("2024-5-1"), DailyPath("2024-05-12", "com.other"),
          std::string("/games/getDailyDataByPackageName?packageName=") + kPackage,
          DailyPath("%25s%25n%00")}) {
        std::tie(status, body) = Get(server, bad);
        EXPECT_EQ(status, 200) << bad;
        const json rejected = json::parse(body);
        EXPECT_EQ(rejected["success"], false) << bad;
        EXPECT_TRUE(rejected["data"].is_null()) << bad;
    }

    std::tie(status, body) =
        Get(server, "/games/getGameByPackageName?packageName=" + kPackage + "&platform=android");
    ASSERT_EQ(status, 200);
    EXPECT_EQ(json::parse(body)["data"]["game"]["LastVersion"], TIRVANDEL_VERSION);
    std::tie(status, body) = Get(server, "/remote-config");
    ASSERT_EQ(status, 200);
    EXPECT_EQ(json::parse(body)["game_version"], TIRVANDEL_VERSION);

    // An unknown path is a real HTTP 404, unlike a refused query, but its body has the same JSON
    // form.
    std::tie(status, body) = Get(server, "/no/such/thing");
    EXPECT_EQ(status, 404);
    EXPECT_EQ(json::parse(body)["success"], false);
    // A request the HTTP layer cannot read still gets a JSON error.
    const std::string raw = RawExchange(server.port(), "NONSENSE\r\n\r\n");
    EXPECT_TRUE(raw.starts_with("HTTP/1.1 400")) << raw;
    EXPECT_NE(raw.find("\"success\":false"), std::string::npos) << raw;

    // The server has to be stopped before the log is read, or the closing line would not be there
    // yet.
    EXPECT_EQ(server.Stop(), 0);
    const std::string log = ReadFile(err);
    // The twelve are the two time replies, one good and five bad daily queries, the game, the
    // remote configuration, the unknown path and the unreadable request, which is logged as well.
    EXPECT_EQ(LineCount(log), 12 + 1) << log;  // one per request, then the stop line
    EXPECT_NE(log.find("\"GET /api/ip\" 200"), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("tirvandel-server: stopped\n")) << log;
}

TEST(ServerBinary, ExportWritesExactlyWhatTheServerServes) {
    TempFolder folder;
    // The first pin is in the word list and the second is not. The configuration names this file
    // by a relative path, which is found beside the configuration itself.
    const auto schedule = folder.Write("pins.txt", "2024-05-20 خیارک\n2024-05-21 nonsense\n");
    const auto config = folder.Write("server.json", R"({"lastVersion": "9.9.9", "gameVersion":
        "9.9.8", "schedule": "pins.txt", "utcOffset": "-05:00"})");
    const auto out = folder.path() / "static";
    // The export and the server get the same configuration, the condition for their replies to be
    // equal.
    const std::vector<std::string> common = {"--config", config.string()};

    std::vector<std::string> exportArgs = {"export",     out.string(), "--from",
                                           "2024-05-01", "--days",     "40"};
    exportArgs.insert(exportArgs.end(), common.begin(), common.end());
    ASSERT_EQ(ServerProcess::RunToEnd(exportArgs, folder.path() / "export-err.txt"), 0)
        << ReadFile(folder.path() / "export-err.txt");

    std::vector<std::string> serveArgs = {"--port", "0", "--now", "2024-05-11 03:00:00"};
    serveArgs.insert(serveArgs.end(), common.begin(), common.end());
    const auto err = folder.path() / "err.txt";
    ServerProcess server(serveArgs, err);
    ASSERT_TRUE(server.listening()) << ReadFile(err);
    // The bad pin is reported at start-up, naming its line.
    EXPECT_NE(ReadFile(err).find("pins.txt line 2:"), std::string::npos) << ReadFile(err);

    // Counting every file shows that nothing extra was written: one for each of the 40 days, one
    // for the game and one for the remote configuration.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 40 + 2);
    const auto dailyDir = out / "games" / "getDailyDataByPackageName" / kPackage;
    for (int day = 1; day <= 40; ++day) {
        char date[16];
        // Days 1 to 31 fall in May and the rest in June: 32 becomes 2024-06-01 and 40 becomes
        // 2024-06-09.
        std::snprintf(date, sizeof date, "2024-%02d-%02d", day <= 31 ? 5 : 6,
                      day <= 31 ? day : day - 31);
        const std::string file = ReadFile(dailyDir / (std::string(date) + ".json"));
        // The file must equal the served body byte for byte, so a static host can stand in for the
        // server.
        EXPECT_EQ(Get(server, DailyPath(date)), std::make_pair(200, file)) << date;
    }
    // The good pin decides the word of its date in the export too.
    EXPECT_EQ(json::parse(ReadFile(dailyDir / "2024-05-20.json"))["data"]["SecretWord"], "خیارک");
    const std::string game =
        ReadFile(out / "games" / "getGameByPackageName" / kPackage / "android.json");
    EXPECT_EQ(
        Get(server, "/games/getGameByPackageName?packageName=" + kPackage + "&platform=android"),
        std::make_pair(200, game));
    EXPECT_EQ(json::parse(game)["data"]["game"]["LastVersion"], "9.9.9");
    EXPECT_EQ(Get(server, "/remote-config"),
              std::make_pair(200, ReadFile(out / "remote-config.json")));
    // The configured offset, back across midnight.
    EXPECT_EQ(Get(server, "/sync.txt"), std::make_pair(200, std::string("2024-05-10 22:00:00")));
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ServerBinary, GivesTheSameWordsAfterARestart) {
    TempFolder folder;
    // One list for each run. The server of the first run is stopped before the second starts, so
    // equal lists mean that a date's word depends on nothing kept in memory. The dates reach from
    // 2023 to 2030.
    std::vector<std::string> words[2];
    for (auto& run : words) {
        ServerProcess server({"--port", "0"}, folder.path() / "err.txt");
        ASSERT_TRUE(server.listening()) << ReadFile(folder.path() / "err.txt");
        for (const char* date : {"2024-05-11", "2024-05-12", "2023-01-01", "2030-07-15"}) {
            const auto [status, body] = Get(server, DailyPath(date));
            ASSERT_EQ(status, 200);
            run.push_back(json::parse(body)["data"]["SecretWord"]);
        }
        EXPECT_EQ(server.Stop(), 0);
    }
    EXPECT_EQ(words[0], words[1]);
}

TEST(ServerBinary, ServesAWebRootWithoutLeavingIt) {
    TempFolder folder;
    folder.Write("web/index.html", "<p>play</p>");
    // This file lies beside the web root, one level above what may be served.
    folder.Write("secret.txt", "secret");
    ServerProcess server({"--port", "0", "--web-root", (folder.path() / "web").string()},
                         folder.path() / "err.txt");
    ASSERT_TRUE(server.listening()) << ReadFile(folder.path() / "err.txt");
    EXPECT_EQ(Get(server, "/"), std::make_pair(200, std::string("<p>play</p>")));
    EXPECT_EQ(Get(server, "/index.html"), std::make_pair(200, std::string("<p>play</p>")));
    // The same step upwards, written plainly, with encoded dots and with an encoded slash. Each is
    // also sent as raw bytes, because a client may tidy a path before sending it. The content is
    // what the raw answer is searched for, whatever its status.
    for (const char* escape : {"/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt"}) {
        EXPECT_EQ(Get(server, escape).first, 404) << escape;
        const std::string raw = RawExchange(server.port(), std::string("GET ") + escape +
                                                               " HTTP/1.1\r\nHost: x\r\n"
                                                               "Connection: close\r\n\r\n");
        EXPECT_EQ(raw.find("secret"), std::string::npos) << escape << "\n" << raw;
    }
    // The endpoints still win over files.
    EXPECT_EQ(Get(server, "/api/ip").first, 200);
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ServerBinary, ServesTheWebPageAndAnApiOtherOriginsMayCall) {
    TempFolder folder;
    folder.Write("web/index.html", "<p>play</p>");
    // The length is given because the text begins with a zero byte, which would otherwise end it
    // at once.
    folder.Write("web/tirvandel.wasm", std::string("\0asm", 4));
    ServerProcess server({"--port", "0", "--web-root", (folder.path() / "web").string()},
                         folder.path() / "err.txt");
    ASSERT_TRUE(server.listening()) << ReadFile(folder.path() / "err.txt");
    httplib::Client client("127.0.0.1", server.port());
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    // A browser sends this header when a page from another origin makes the request. The client is
    // used directly in this test because Get() drops the reply's headers.
    const httplib::Headers fromElsewhere{{"Origin", "https://elsewhere.invalid"}};

    // Every reply of the API, errors included, lets any page read it.
    for (const std::string& target :
         {std::string("/api/ip"), std::string("/sync.txt"), std::string("/remote-config"),
          DailyPath("2024-05-12"), DailyPath("not-a-date"), std::string("/games/nothing")}) {
        const auto result = client.Get(target.c_str(), fromElsewhere);
        ASSERT_TRUE(result) << target;
        EXPECT_EQ(result->get_header_value("Access-Control-Allow-Origin"), "*") << target;
    }
    // Browsers ask with OPTIONS before some requests to another origin and go on only if the reply
    // allows the method. 204 means that there is no body.
    const auto preflight = client.Options("/api/ip", fromElsewhere);
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("GET"),
              std::string::npos);

    // The page itself is for its own origin only, and the browser compiles the program as it
    // arrives only when it is labelled as WebAssembly.
    const auto page = client.Get("/", fromElsewhere);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_FALSE(page->has_header("Access-Control-Allow-Origin"));
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    const auto program = client.Get("/tirvandel.wasm");
    ASSERT_TRUE(program);
    EXPECT_EQ(program->get_header_value("Content-Type"), "application/wasm");
    EXPECT_EQ(program->body, std::string("\0asm", 4));

    // A returning player's browser asks whether its copy is current and downloads nothing.
    EXPECT_EQ(program->get_header_value("Cache-Control"), "no-cache");
    const std::string tag = program->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());
    const auto again = client.Get("/tirvandel.wasm", {{"If-None-Match", tag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    const auto stale = client.Get("/tirvandel.wasm", {{"If-None-Match", "\"0-0\""}});
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->status, 200);
    EXPECT_EQ(stale->body, std::string("\0asm", 4));
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ServerBinary, RefusesToStartOnBadOptionsOrATakenPort) {
    TempFolder folder;
    const auto err = folder.path() / "err.txt";
    const auto badConfig = folder.Write("bad.json", R"({"utcOffset": "Tehran"})");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Each start must end by itself with exit status 2 and name the option or problem in its error
    // output. An export without --days is refused as well; the number of days has no default.
    const Case cases[] = {
        {{"--port", "70000"}, "--port"},
        {{"--now", "2024-05-11T10:00:00"}, "--now"},
        {{"--bogus", "1"}, "unknown option"},
        {{"--config", badConfig.string()}, "utcOffset"},
        {{"--words", (folder.path() / "none.txt").string()}, "cannot read"},
        {{"export", (folder.path() / "x").string(), "--from", "2024-5-1", "--days", "3"}, "--from"},
        {{"export", (folder.path() / "x").string(), "--from", "2024-05-01"}, "--days"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServerProcess::RunToEnd(c.args, err), 2) << c.says;
        EXPECT_NE(ReadFile(err).find(c.says), std::string::npos) << ReadFile(err);
    }

    ServerProcess first({"--port", "0"}, folder.path() / "first.txt");
    ASSERT_TRUE(first.listening());
    // The first server has to stay alive here, since it holds the port the second one asks for.
    // Failing to listen gives exit status 1, apart from the 2 of bad options, and the first server
    // still stops normally afterwards.
    ServerProcess second({"--port", std::to_string(first.port())}, err);
    EXPECT_FALSE(second.listening());
    EXPECT_EQ(second.Stop(), 1);
    EXPECT_NE(ReadFile(err).find("cannot listen"), std::string::npos) << ReadFile(err);
    EXPECT_EQ(first.Stop(), 0);
}

}  // namespace

// tirvandel-server: the reference backend of the daily word, the latest version and the time.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "server/BackendServer.h"
#include "server/CommandLine.h"
#include "server/Exporter.h"
#include "server/PinnedWords.h"
#include "server/Replies.h"
#include "server/ServerClock.h"
#include "server/ServerConfig.h"
#include "server/WordList.h"
#include "server/WordSchedule.h"

namespace {

void Report(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "tirvandel-server: %s\n", problem.c_str());
    }
}

// The record-mode list beside the binary, else in the source tree it was built from.
std::filesystem::path DefaultWords() {
    const std::filesystem::path relative = std::filesystem::path("assets") / "words" / "record.txt";
    std::error_code error;
    // /proc/self/exe is Linux's link to the running binary, so the lookup does not depend on the
    // working directory.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && std::filesystem::exists(exe.parent_path() / relative, error)) {
        return exe.parent_path() / relative;
    }
    return std::filesystem::path(TIRVANDEL_SOURCE_DIR) / relative;
}

// Runs the backend until a signal arrives and returns the exit code: 2 for a bad web root, 1 when
// listening fails or serving ends by itself, 0 after SIGINT or SIGTERM.
int Serve(const server::CommandLine& line, const server::Replies& replies) {
    std::optional<server::StaticFiles> webRoot;
    if (line.webRoot) {
        std::error_code error;
        if (!std::filesystem::is_directory(*line.webRoot, error)) {
            std::fprintf(stderr, "tirvandel-server: --web-root %s is not a folder\n",
                         line.webRoot->c_str());
            return 2;
        }
        webRoot.emplace(*line.webRoot);
    }

    // Signals go to this thread only, through sigwait; the serving threads never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    // Must come before any thread starts: new threads inherit this mask. A thread without it could
    // take SIGINT with the default action and end the process before Stop runs.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed would otherwise end the process through
    // SIGPIPE.
    signal(SIGPIPE, SIG_IGN);

    server::BackendServer backend(replies, std::move(webRoot));
    const int port = backend.Bind(line.host, line.port);
    if (port < 0) {
        std::fprintf(stderr, "tirvandel-server: cannot listen on %s port %d\n", line.host.c_str(),
                     line.port);
        return 1;
    }
    // Prints the port Bind returned rather than the one asked for.
    std::printf("tirvandel-server: listening on http://%s:%d\n", line.host.c_str(), port);
    // Output to a pipe or file is buffered, so without the flush a program waiting for this line
    // would not see it yet.
    std::fflush(stdout);

    // Written by the serving thread and read here only after join, so it needs no lock.
    bool served = true;
    std::thread serving([&] {
        served = backend.Run();
        // Also sent after an ordinary Stop. By then sigwait has returned, so the blocked signal
        // just stays pending and received still holds SIGINT or SIGTERM.
        kill(getpid(), SIGUSR1);  // wakes the main thread if serving ended by itself
    });
    int received = 0;
    sigwait(&signals, &received);
    backend.Stop();
    serving.join();
    if (received == SIGUSR1 || !served) {
        std::fprintf(stderr, "tirvandel-server: stopped serving unexpectedly\n");
        return 1;
    }
    std::fprintf(stderr, "tirvandel-server: stopped\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto line = server::CommandLine::Parse({argv + 1, argv + argc}, error);
    if (!line) {
        std::fprintf(stderr, "tirvandel-server: %s\n%s", error.c_str(),
                     server::CommandLine::Usage());
        return 2;
    }

    std::vector<std::string> problems;
    server::ServerConfig config;
    if (line->configPath) {
        auto loaded = server::ServerConfig::Load(*line->configPath, problems);
        // Reported before the result is checked, so the notes appear whether loading succeeded or
        // failed. The list is cleared afterwards so that the next Report does not print them
        // again.
        Report(problems);
        if (!loaded) {
            return 2;
        }
        config = std::move(*loaded);
        problems.clear();
    }
    // The command line wins over the config file, which wins over the default list.
    const auto wordsPath = line->wordsPath.value_or(config.wordsPath.value_or(DefaultWords()));
    const auto words = server::WordList::Load(wordsPath, problems);
    Report(problems);
    if (!words) {
        return 2;
    }
    problems.clear();
    server::PinnedWords pins;
    // With no schedule on the command line or in the config, pins stays as constructed and no file
    // is read.
    if (const auto schedulePath = line->schedulePath ? line->schedulePath : config.schedulePath) {
        auto loaded = server::PinnedWords::Load(*schedulePath, problems);
        Report(problems);
        if (!loaded) {
            return 2;
        }
        pins = std::move(*loaded);
        problems.clear();
    }

    // The schedule, clock and replies live until main returns, so they outlast the export or the
    // serving threads that use them.
    const server::WordSchedule schedule(*words, pins, config.epoch);
    const server::ServerClock clock =
        line->nowMicros ? server::ServerClock::Frozen(*line->nowMicros) : server::ServerClock();
    const server::Replies replies(config, schedule, clock);

    if (line->mode == server::CommandLine::Mode::Export) {
        const server::Exporter exporter(replies, config.packageName);
        // problems is empty at this point, so a failed export reports just its own notes.
        if (!exporter.Write(line->exportDir, line->from, line->days, problems)) {
            Report(problems);
            return 1;
        }
        std::fprintf(stderr, "tirvandel-server: wrote %d days from %s to %s\n", line->days,
                     line->from.ToString().c_str(), line->exportDir.c_str());
        return 0;
    }
    return Serve(*line, replies);
}

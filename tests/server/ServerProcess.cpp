/*
 * Launches the server binary with posix_spawn, reads its port from the line it prints, and ends it
 * with a bounded wait. The constructor and RunToEnd both start the child through Spawn, one with a
 * pipe as its standard output, the other with /dev/null. Stop and RunToEnd collect the exit status
 * through WaitFor. A `pid_` above zero marks a child still to be reaped, which the destructor
 * kills if Stop did not run.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace servertest {

namespace {

constexpr auto kPatience = std::chrono::seconds(30);  // sanitizer builds under load start slowly

pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& errFile,
            int stdoutFd) {
    std::vector<std::string> all = {TIRVANDEL_SERVER_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, so `all` must not change or go away before
    // posix_spawn returns.
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) {
        // The pipe ends are close-on-exec, but the copy made by dup2 is not, so the child keeps
        // only its standard output.
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status, or -1 when it ended by a signal or did not end before the deadline.
int WaitFor(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (true) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (done < 0 || std::chrono::steady_clock::now() > deadline) {
            // Past the deadline the child is killed, and the blocking waitpid then reaps it so
            // that no zombie stays behind.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& args,
                             const std::filesystem::path& errFile) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return;
    }
    pid_ = Spawn(args, errFile, pipeFds[1]);
    // Without closing the parent's copy of the write end, read would never report end of file when
    // the child exits early.
    close(pipeFds[1]);
    out_ = pipeFds[0];
    if (pid_ < 0) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (line_.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        // Each poll lasts at most 100 ms, so the deadline is checked even while the child prints
        // nothing.
        pollfd fd{out_, POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) {
            continue;
        }
        char buffer[256];
        const ssize_t got = read(out_, buffer, sizeof buffer);
        if (got <= 0) {
            break;  // it ended without listening
        }
        line_.append(buffer, static_cast<std::size_t>(got));
    }
    const std::string prefix = "tirvandel-server: listening on http://127.0.0.1:";
    // With "...127.0.0.1:8080\n", atoi reads 8080 and stops at the newline. Any other text leaves
    // `port_` at 0, so listening() is false.
    if (line_.starts_with(prefix) && line_.ends_with("\n")) {
        port_ = std::atoi(line_.c_str() + prefix.size());
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (out_ >= 0) {
        close(out_);
    }
}

int ServerProcess::Stop() {
    if (pid_ <= 0) {
        return -1;
    }
    kill(pid_, SIGTERM);
    const int status = WaitFor(pid_);
    // The child is reaped by now and its id may be reused, so the destructor must not signal it.
    pid_ = -1;
    return status;
}

int ServerProcess::RunToEnd(const std::vector<std::string>& args,
                            const std::filesystem::path& errFile) {
    const pid_t pid = Spawn(args, errFile, -1);
    return pid < 0 ? -1 : WaitFor(pid);
}

}  // namespace servertest

#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace servertest {

// The real tirvandel-server binary, started on 127.0.0.1 and stopped with SIGTERM.
class ServerProcess {
public:
    // Starts it with `args` and waits for its listening line. `errFile` takes its standard error.
    ServerProcess(const std::vector<std::string>& args, const std::filesystem::path& errFile);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool listening() const { return port_ > 0; }
    int port() const { return port_; }
    const std::string& line() const { return line_; }
    // SIGTERM, then the exit status (-1 when it did not end by itself in time or was killed).
    int Stop();

    // Runs the binary to its end (for export and for refused start-ups); the exit status.
    static int RunToEnd(const std::vector<std::string>& args, const std::filesystem::path& errFile);

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
    std::string line_;
};

}  // namespace servertest

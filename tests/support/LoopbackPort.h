#pragma once

#include <string>

namespace testing_support {

// A port on 127.0.0.1 held for the life of a test. Refusing: bound but not listening, so a
// connection is refused. Silent: listening, so connections are taken into the kernel's backlog,
// and never answered.
class LoopbackPort {
public:
    enum class Mode { Refusing, Silent };

    explicit LoopbackPort(Mode mode);
    ~LoopbackPort();
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    // 0 when the port could not be had.
    int Port() const { return port_; }
    std::string Url(const std::string& path) const;

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace testing_support

/*
 * Binds a TCP socket to a free loopback port and holds it until destruction, listening or not
 * according to the mode.
 */
#include "tests/support/LoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

LoopbackPort::LoopbackPort(Mode mode) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The address still has port 0, which lets the kernel choose, so getsockname must follow bind.
    // If any step fails, port_ stays 0.
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        (mode == Mode::Refusing || ::listen(fd_, 4) == 0) &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port_ = ntohs(address.sin_port);
    }
}

LoopbackPort::~LoopbackPort() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string LoopbackPort::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace testing_support

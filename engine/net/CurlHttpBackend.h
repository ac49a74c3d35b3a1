#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/HttpBackend.h"

namespace engine {

// The real backend: libcurl over OpenSSL. One worker thread drives every transfer through a
// curl multi handle, so slow requests do not queue behind each other and shutdown does not wait
// for a stalled server. Redirects are followed (bounded) and certificate checks stay on. Every
// address, the first and each redirect's, must pass UrlPolicy (plain http only to this machine),
// and a redirect from https never goes to http; a refused request is logged and fails as a
// ConnectionError naming the reason. Completions are called on the worker thread.
//
// The destructor stops the worker and joins it; requests still in flight then complete as
// ConnectionError before it returns, so nothing is called after the backend is gone.
class CurlHttpBackend : public HttpBackend {
public:
    struct Options {
        std::chrono::milliseconds connectTimeout{10'000};
        std::chrono::milliseconds totalTimeout{20'000};  // whole transfer; 0 means none
        long maxRedirects = 5;
        std::size_t maxBodyBytes = 16 * 1024 * 1024;  // a larger reply is a ConnectionError
        // PEM certificates to trust instead of the system's store (tests); empty: the system's.
        std::string trustedCertificatesPem;
    };

    CurlHttpBackend();
    explicit CurlHttpBackend(Options options);
    ~CurlHttpBackend() override;

    CurlHttpBackend(const CurlHttpBackend&) = delete;
    CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

    void Get(const std::string& url, Completion completion) override;

    // Applies to requests started afterwards.
    void SetTimeouts(std::chrono::milliseconds connectTimeout,
                     std::chrono::milliseconds totalTimeout);

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine

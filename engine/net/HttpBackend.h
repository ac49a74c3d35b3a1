#pragma once

#include <functional>
#include <string>

#include "engine/net/HttpResponse.h"

namespace engine {

// Carries out GET requests for the Http facade. Implementations may run the transfer anywhere
// and call the completion on any thread, exactly once per request, including when the backend
// is destroyed with the request still in flight (then as a ConnectionError). The completion must
// not assume the backend is still alive after it returns.
class HttpBackend {
public:
    using Completion = std::function<void(HttpResponse)>;

    virtual ~HttpBackend() = default;
    virtual void Get(const std::string& url, Completion completion) = 0;
};

}  // namespace engine
